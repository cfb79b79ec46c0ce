#include "engine/navigation.h"

#include "engine/arming.h"
#include "engine/game_mc.h"
#include "shell/shell_api.h"

namespace vella {

void SceneNavigation::go(const std::string& label) {
    // A name the level clip has no label for leaves the screen as it is.
    if (g_.gameMc && !label.empty() && g_.gameMc->hasLabel(label)) g_.gameMc->gotoAndStop(label);
}

void SceneNavigation::zoomFun(PointerEvent& e) {
    if (!e.target) return;
    const std::string name = e.target->name;
    const std::string here = g_.gameMc->currentLabel();
    if (name == "downbtn") {
        g_.playsound("clicknew1");
        g_.GlowVisFalseFun();
        g_.clearHintRescroll();
        if (g_.tables.forms.backDropsGoBackHint) g_.hints.dropGoBack();
        g_.hintfuncom();
        g_.hideMessage();
        go(backFrame);
    } else if (name == "downbtn1") {
        g_.playsound("clicknew1");
        g_.GlowVisFalseFun();
        g_.clearHintRescroll();
        g_.hintfuncom();
        if (here != "zoom45") return go(backFrame);
        for (const auto& r : g_.tables.objectivesExits)
            if (g_.holds(r.when)) return go(r.label);
        go("main1");
    } else if (name == "closeBtn") {
        closeUp();
    } else if (name == "main1" || name == "main2" || name == "main3" || name == "main4" || name == "main5") {
        g_.hideMessage();
        if (name != "main5") g_.GlowVisFalseFun();
        g_.playsound("clicknew1");
        go(name);
    } else if (name.find("zoom") != std::string::npos && name[0] != 'f') {
        g_.hideMessage();
        go(name);
        if (Clip* fade = g_.mc("gamezoom")) showFade(fade);
        g_.GlowVisFalseFun();
        g_.clearHintRescroll();
        const auto& hubs = g_.tables.main2Arr;
        for (size_t k = 1; k < hubs.size(); ++k) {
            if (hubs[k] != name) continue;
            HID = static_cast<int>(k);
            if (g_.shell) g_.shell->addShownSceneHint(std::to_string(g_.walkNO) + std::to_string(k));
        }
    }
}

void SceneNavigation::showFade(Clip* fade) {
    fade->visible = true;
    Clip* anim = fade->find("animation");
    if (!anim) return;
    anim->gotoAndPlay(1);
    // The fade runs once, from dark to clear, then gets out of the way.
    const int64_t ms = anim->totalFrames() * g_.runtime().frameMs();
    std::weak_ptr<Clip> f = fade->weak_from_this();
    arm::delay(g_.runtime(), g_.levelOwner(), ms, [f] {
        if (ClipPtr c = f.lock()) {
            c->visible = false;
            if (Clip* a = c->find("animation")) a->gotoAndStop(a->totalFrames());
        }
    });
}

void SceneNavigation::closeUp() {
    g_.playsound("clicknew1");
    g_.clearHintRescroll();
    g_.strip.cellsToFrame1();
    g_.hideMessage();
    go(lastFrame);
    g_.GlowVisFalseFun();
    if (Clip* card = g_.mc("Invbox")) card->visible = false;
    g_.closeUpFollowUps();
    g_.hintfuncom();
}

void SceneNavigation::recordResume() {
    g_.state.set("currentlabel", g_.gameMc->currentLabel());
    g_.state.markSaved();
}

void SceneNavigation::bindStates(Clip* clip, std::map<std::string, std::function<void()>> scripts) {
    if (!clip) return;
    // The tables' pick-ups of this clip come after the level's script of
    // their state; a state the level has no script for gets the plain form.
    const std::string view = g_.gameMc->currentLabel();
    for (const PickUp& p : g_.tables.pickUps) {
        if (p.stage.empty() || p.view != view || g_.mc(p.scene()) != clip) continue;
        std::function<void()>& script = scripts[p.stage];
        script = [this, clip, p, before = std::move(script)] {
            if (before) {
                before();
            } else {
                clip->stop();
                g_.enabletrue();
            }
            if (clip->currentFrameLabel() == p.stage) g_.actions.takeOrArm(p);
        };
    }
    for (const auto& [label, fn] : scripts)
        if (clip->hasLabel(label)) clip->addFrameScript(label, g_.levelOwner(), fn);
    // The clip was placed before the scene's handler ran, so its own frame
    // has not run a script yet.
    auto it = scripts.find(clip->currentFrameLabel());
    if (it != scripts.end()) it->second();
}

void SceneNavigation::plainView(const std::string& back) {
    recordResume();
    if (!back.empty()) backFrame = back;
}

void SceneNavigation::spareHub() {
    recordResume();
    if (Clip* m = g_.mc("Mtxt")) m->gotoAndStop(10);
    g_.loaderinc();
    g_.hintloadfun();
}

void SceneNavigation::bindTemplateHandlers() {
    for (const char* hub : {"main1", "main2", "main3"}) g_.handle(hub, [this] { spareHub(); });
    for (int k = 1; k <= 6; ++k) g_.handle("zoom" + std::to_string(k), [this] { plainView("main1"); });
    const std::pair<int, const char*> views[] = {{7, "main2"},  {8, "main3"},  {9, "main3"},  {10, "main3"},
                                                 {11, "main3"}, {12, "main1"}, {13, "main3"}, {14, "main3"},
                                                 {15, "main2"}};
    for (const auto& [k, back] : views) g_.handle("zoom" + std::to_string(k), [this, b = std::string(back)] { plainView(b); });
    g_.handle("zoom60", [this] { plainView(""); });
    g_.handle("zoom44", [] {});
    g_.handle("iner3", [this] {
        if (Clip* h = g_.mc("hand1")) h->visible = false;
        if (Clip* panel = g_.mc("SIn")) {
            panel->visible = false;
            if (Clip* t = panel->find("txt")) t->localise(g_.language());
        }
        Clip* imc3 = g_.mc("imc3");
        bindStates(imc3, {{"a1",
                           [this, imc3] {
                               imc3->stop();
                               g_.enabletrue();
                               if (g_.state.num("ipuzzle3") >= 1) imc3->gotoAndStop("a2");
                           }},
                          {"a2", [this, imc3] {
                               imc3->stop();
                               g_.enabletrue();
                               g_.GlowVisFalseFun();
                               g_.actions.takeOrArm({"iner3", "imc3.obj10", 10, "ipuzzle3", 2, "a2"});
                           }}});
    });
    g_.handle("iner4", [this] { g_.state.set("ipuzzle4", 1); });
    g_.handle("iner5", [this] {
        Clip* imc5 = g_.mc("imc5");
        bindStates(imc5, {{"a1",
                           [this, imc5] {
                               imc5->stop();
                               g_.enabletrue();
                               int64_t v = g_.state.num("ipuzzle5");
                               if (v >= 1) imc5->gotoAndStop("a2");
                               else g_.actions.Click_Movefun(imc5, "ipuzzle5", "a1", "clicknew1", v);
                           }},
                          {"a2", [this, imc5] {
                               imc5->stop();
                               g_.enabletrue();
                               g_.GlowVisFalseFun();
                           }}});
    });
    g_.handle("iner6", [this] {
        Clip* imc6 = g_.mc("imc6");
        std::map<std::string, std::function<void()>> scripts;
        for (int k = 1; k <= 4; ++k) {
            scripts["a" + std::to_string(k)] = [this, imc6, k] {
                imc6->stop();
                g_.enabletrue();
                if (k >= 2) g_.GlowVisFalseFun();
                int64_t v = g_.state.num("ipuzzle6");
                if (v >= k) imc6->gotoAndStop("a" + std::to_string(k + 1));
                else g_.actions.Click_Movefun(imc6, "ipuzzle6", "a" + std::to_string(k), "clicknew1", v);
            };
        }
        scripts["a5"] = [this, imc6] {
            imc6->stop();
            g_.enabletrue();
            g_.GlowVisFalseFun();
            arm::delay(g_.runtime(), g_.levelOwner(), 1000, [this] {
                g_.enabletrue();
                go("zoom45");
            });
        };
        bindStates(imc6, scripts);
    });
}

}  // namespace vella

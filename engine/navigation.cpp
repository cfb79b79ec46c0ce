#include "engine/navigation.h"

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/scene_actions.h"

namespace vella {

void SceneNavigation::go(const std::string& label) {
    // A name the level clip has no label for leaves the screen as it is.
    if (scene_.gameClip() && !label.empty() && scene_.gameClip()->hasLabel(label)) scene_.gameClip()->gotoAndStop(label);
}

void SceneNavigation::zoomFun(PointerEvent& e) {
    if (!e.target) return;
    const std::string name = e.target->name;
    const std::string here = scene_.gameClip()->currentLabel();
    if (name == "downbtn") {
        scene_.playsound("clicknew1");
        hints_.GlowVisFalseFun();
        hints_.endScrollWait();
        if (tables_.forms.backDropsGoBackHint) hints_.dropGoBack();
        hints_.hintfuncom();
        scene_.hideMessage();
        go(backFrame);
    } else if (name == "downbtn1") {
        scene_.playsound("clicknew1");
        hints_.GlowVisFalseFun();
        hints_.endScrollWait();
        hints_.hintfuncom();
        if (here != "zoom45") return go(backFrame);
        for (const auto& r : tables_.objectivesExits)
            if (fields_.holds(r.when)) return go(r.label);
        go("main1");
    } else if (name == "closeBtn") {
        closeUp();
    } else if (name == "main1" || name == "main2" || name == "main3" || name == "main4" || name == "main5") {
        scene_.hideMessage();
        if (name != "main5") hints_.GlowVisFalseFun();
        scene_.playsound("clicknew1");
        go(name);
    } else if (name.find("zoom") != std::string::npos && name[0] != 'f') {
        scene_.hideMessage();
        go(name);
        if (Clip* fade = scene_.mc("gamezoom")) showFade(fade);
        hints_.GlowVisFalseFun();
        hints_.endScrollWait();
        const auto& hubs = tables_.main2Arr;
        for (size_t k = 1; k < hubs.size(); ++k) {
            if (hubs[k] != name) continue;
            HID = static_cast<int>(k);
            sceneHints_.addShownSceneHint(std::to_string(scene_.levelNo()) + std::to_string(k));
        }
    }
}

void SceneNavigation::showFade(Clip* fade) {
    fade->visible = true;
    Clip* anim = fade->find("animation");
    if (!anim) return;
    anim->gotoAndPlay(1);
    // The fade runs once, from dark to clear, then gets out of the way.
    const int64_t ms = anim->totalFrames() * scene_.runtime().frameMs();
    std::weak_ptr<Clip> f = fade->weak_from_this();
    arm::delay(scene_.runtime(), scene_.levelOwner(), ms, [f] {
        if (ClipPtr c = f.lock()) {
            c->visible = false;
            if (Clip* a = c->find("animation")) a->gotoAndStop(a->totalFrames());
        }
    });
}

void SceneNavigation::closeUp() {
    scene_.playsound("clicknew1");
    hints_.endScrollWait();
    strip_.cellsToFrame1();
    scene_.hideMessage();
    go(lastFrame);
    hints_.GlowVisFalseFun();
    if (Clip* card = scene_.mc("Invbox")) card->visible = false;
    hooks_.closeUpFollowUps();
    hints_.hintfuncom();
}

void SceneNavigation::recordResume() {
    fields_.setField("currentlabel", scene_.gameClip()->currentLabel());
    resume_.markSaved();
}

void SceneNavigation::bindStates(Clip* clip, std::map<std::string, std::function<void()>> scripts) {
    if (!clip) return;
    // The tables' pick-ups of this clip come after the level's script of
    // their state; a state the level has no script for gets the plain form.
    const std::string view = scene_.gameClip()->currentLabel();
    for (const PickUp& p : tables_.pickUps) {
        if (p.stage.empty() || p.view != view || scene_.mc(p.scene()) != clip) continue;
        std::function<void()>& script = scripts[p.stage];
        script = [this, clip, p, before = std::move(script)] {
            if (before) {
                before();
            } else {
                clip->stop();
                scene_.enabletrue();
            }
            if (clip->currentFrameLabel() == p.stage) actions_.takeOrArm(p);
        };
    }
    for (const auto& [label, fn] : scripts)
        if (clip->hasLabel(label)) clip->addFrameScript(label, scene_.levelOwner(), fn);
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
    if (Clip* m = scene_.mc("Mtxt")) m->gotoAndStop(10);
    hooks_.loaderinc();
    hooks_.hintloadfun();
}

void SceneNavigation::bindTemplateHandlers() {
    for (const char* hub : {"main1", "main2", "main3"}) handlers_.handle(hub, [this] { spareHub(); });
    for (int k = 1; k <= 6; ++k) handlers_.handle("zoom" + std::to_string(k), [this] { plainView("main1"); });
    const std::pair<int, const char*> views[] = {{7, "main2"},  {8, "main3"},  {9, "main3"},  {10, "main3"},
                                                 {11, "main3"}, {12, "main1"}, {13, "main3"}, {14, "main3"},
                                                 {15, "main2"}};
    for (const auto& [k, back] : views) handlers_.handle("zoom" + std::to_string(k), [this, b = std::string(back)] { plainView(b); });
    handlers_.handle("zoom60", [this] { plainView(""); });
    handlers_.handle("zoom44", [] {});
    handlers_.handle("iner3", [this] {
        if (Clip* h = scene_.mc("hand1")) h->visible = false;
        if (Clip* panel = scene_.mc("SIn")) {
            panel->visible = false;
            if (Clip* t = panel->find("txt")) t->localise(scene_.language());
        }
        Clip* imc3 = scene_.mc("imc3");
        bindStates(imc3, {{"a1",
                           [this, imc3] {
                               imc3->stop();
                               scene_.enabletrue();
                               if (fields_.num("ipuzzle3") >= 1) imc3->gotoAndStop("a2");
                           }},
                          {"a2", [this, imc3] {
                               imc3->stop();
                               scene_.enabletrue();
                               hints_.GlowVisFalseFun();
                               actions_.takeOrArm({"iner3", "imc3.obj10", 10, "ipuzzle3", 2, "a2"});
                           }}});
    });
    handlers_.handle("iner4", [this] { fields_.setField("ipuzzle4", 1); });
    handlers_.handle("iner5", [this] {
        Clip* imc5 = scene_.mc("imc5");
        bindStates(imc5, {{"a1",
                           [this, imc5] {
                               imc5->stop();
                               scene_.enabletrue();
                               int64_t v = fields_.num("ipuzzle5");
                               if (v >= 1) imc5->gotoAndStop("a2");
                               else actions_.Click_Movefun(imc5, "ipuzzle5", "a1", "clicknew1", v);
                           }},
                          {"a2", [this, imc5] {
                               imc5->stop();
                               scene_.enabletrue();
                               hints_.GlowVisFalseFun();
                           }}});
    });
    handlers_.handle("iner6", [this] {
        Clip* imc6 = scene_.mc("imc6");
        std::map<std::string, std::function<void()>> scripts;
        for (int k = 1; k <= 4; ++k) {
            scripts["a" + std::to_string(k)] = [this, imc6, k] {
                imc6->stop();
                scene_.enabletrue();
                if (k >= 2) hints_.GlowVisFalseFun();
                int64_t v = fields_.num("ipuzzle6");
                if (v >= k) imc6->gotoAndStop("a" + std::to_string(k + 1));
                else actions_.Click_Movefun(imc6, "ipuzzle6", "a" + std::to_string(k), "clicknew1", v);
            };
        }
        scripts["a5"] = [this, imc6] {
            imc6->stop();
            scene_.enabletrue();
            hints_.GlowVisFalseFun();
            arm::delay(scene_.runtime(), scene_.levelOwner(), 1000, [this] {
                scene_.enabletrue();
                go("zoom45");
            });
        };
        bindStates(imc6, scripts);
    });
}

}  // namespace vella

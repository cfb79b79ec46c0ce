#include "engine/play_hud.h"

#include <algorithm>

#include "engine/hint_engine.h"
#include "engine/level_tables.h"
#include "engine/puzzle_skip.h"
#include "engine/arming.h"
#include "shell/charging.h"

namespace vella {

namespace {
ClipPtr into(Clip* holder, ClipPtr made, const char* name = nullptr) {
    if (!made) return made;
    if (name) made->name = name;
    if (holder) {
        holder->removeChildren();  // built anew at every arrival
        holder->addChild(made);
    }
    return made;
}
}  // namespace

Clip* PlayHud::game(const std::string& path) const {
    Clip* g = scene_.gameClip();
    return g ? g->find(path) : nullptr;
}

void PlayHud::on(const char* child, PointerType t, const char* key, std::function<void()> fn) {
    if (Clip* c = hud(child))
        c->addEventListener(t, key, scene_.levelOwner(), [fn = std::move(fn)](PointerEvent&) { fn(); });
}

void PlayHud::gameHandler() {
    Clip* g = scene_.gameClip();
    if (!g) return;
    // The fade over the scene, hidden until a view change plays it.
    if (Clip* zoom = game("gamezoom")) {
        fade_ = into(zoom, scene_.getClass("fadein"));
        zoom->visible = false;
        zoom->setInput(false);
        if (Clip* a = fade_ ? fade_->find("animation") : nullptr) {
            a->gotoAndStop(1);
            a->visible = false;
        }
    }
    // The pick-up card, hidden until an item is picked up.
    if (Clip* card = game("Object_Mc")) {
        card->visible = false;
        if (Clip* box = card->find("Invbox")) box->gotoAndStop(2);
    }
    if (Clip* p = game("p_mc")) p->setInput(false);
    // The HUD.
    hud_ = into(game("mcGamePlayUiContainer"), scene_.getClass("fGamePlayUI"), "mcGamePlayUI");
    // The name tags of the strip.
    into(game("mcContent.mcContainer.inventoryUI"), scene_.getClass("invUI"), "invUI_mc");
    // The frame round the scene, which lets touches through.
    if (ClipPtr z = into(game("zoomUI"), scene_.getClass("gameZoom"))) z->setInput(false);
    // The settings panel, not shown yet; the pause overlay hidden on top.
    mcSettings = scene_.getClass("Settings_panel");
    if (mcSettings) mcSettings->name = "mcSettings";
    if (pauseMc) pauseMc->removeFromParent();
    if ((pauseMc = scene_.getClass("PauseUI"))) {
        pauseMc->name = "pauseMc";
        pauseMc->gotoAndStop(1);
        pauseMc->visible = false;
        g->addChild(pauseMc);
    }
    // The hint layers and the hint button.
    hints_.setUp();
    // The message strip, hidden and letting touches through.
    scene_.hideMessage();
    if (Clip* p = game("pobjMc")) p->setInput(false);
    // The progress meter starts empty.
    if (Clip* bar = hud("ProgressMc.lbar")) bar->gotoAndStop(1);
    // The settings button opens the in-level settings.
    on("settings_btn", PointerType::Click, "settings_fun", [this] { play_.settings_fun(); });
    // The strip's name-tag cells start empty and take no touch.
    for (int k = 1; k <= 30; ++k)
        if (Clip* cell = game("mcContent.mcContainer.inventoryUI.invUI_mc.cell" + std::to_string(k))) {
            cell->gotoAndStop(1);
            cell->setInput(false);
            if (Clip* tag = cell->find("txtmc")) tag->visible = false;
        }
    // No star shows before the star box is counted; the strip's hint zones take no touch.
    for (int k = 1; k <= 5; ++k)
        if (Clip* s = hud("star.s" + std::to_string(k))) s->visible = false;
    for (int k = 1; k <= 4; ++k)
        if (Clip* z = game("mcContent.Hhit" + std::to_string(k))) z->setInput(false);
    // The objectives and bag buttons.
    on("levelobj", PointerType::Click, "levelobjfun", [this] { levelobjfun(); });
    if (Clip* bag = hud("bag_btn")) bag->gotoAndStop(1);
    on("bag_btn", PointerType::Click, "baginvfun", [this] { play_.baginvfun(); });
    // The level's number on the meter and the stars the box holds.
    if (Clip* t = hud("ProgressMc.LTxt")) t->setText(std::to_string(scene_.levelNo()));
    Star_Visiblefun();
    // The star animation stops on its first and last frames.
    if (Clip* anim = game("starAnim")) {
        anim->setInput(false);
        anim->addFrameScript(1, scene_.levelOwner(), [this] { starfun1(); });
        anim->addFrameScript(anim->totalFrames(), scene_.levelOwner(), [this] { starfun2(); });
    }
    // The star box and the coin counter open their panels.
    on("star", PointerType::Click, "Starobjfun", [this] { Starobjfun(); });
    on("coinT", PointerType::Click, "gotoStore", [this] { gotoStore(); });
    updateCoins();
    // With the HUD in place the level starts.
    play_.startgame();
}

void PlayHud::updateCoins() {
    if (Clip* t = hud("coinT.txtCoins")) t->setText(std::to_string(charges_.coinBalance()));
    if (skip_ && isPuzzleView(scene_.gameClip() ? scene_.gameClip()->currentLabel() : "")) skip_->updateCoins();
}

void PlayHud::Star_Visiblefun() {
    Charging* pay = charges_.charging();
    int shown = std::clamp(pay ? pay->starBoxCount() : 3, 0, 5);
    for (int k = 1; k <= 5; ++k)
        if (Clip* s = hud("star.s" + std::to_string(k))) s->visible = k <= shown;
}

void PlayHud::starfun1() {
    if (Clip* a = game("starAnim")) a->stop();
}

void PlayHud::starfun2() {
    if (Clip* a = game("starAnim")) a->stop();
    arm::redelay(scene_.runtime(), starDelay_, scene_.levelOwner(), 1000, [this] {
        scene_.enabletrue();
        if (Clip* s = game("SIn")) s->visible = false;
        Star_Visiblefun();
    });
}

void PlayHud::levelobjfun() {
    hints_.GlowVisFalseFun();
    scene_.playsound("clicknew1");
    fields_.setField("puzzle45", 1);
    scene_.go("zoom45");
}

void PlayHud::Starobjfun() {
    hints_.GlowVisFalseFun();
    scene_.playsound("clicknew1");
    if (Charging* pay = charges_.charging()) pay->StarCheckFun();
}

void PlayHud::gotoStore() {
    scene_.playsound("clicknew1");
    if (Charging* pay = charges_.charging()) pay->earnCoins(0);
}

void PlayHud::pauseGame() {
    Clip* g = scene_.gameClip();
    if (!pauseMc || !g) return;
    // On top of everything the level shows.
    pauseMc->removeFromParent();
    g->addChild(pauseMc);
    pauseMc->visible = true;
    pauseMc->gotoAndStop(2);
    pause_.setPaused(true);
    scene_.soundoff();
    pauseMc->addEventListener(PointerType::Press, "HideGame", scene_.levelOwner(), [this](PointerEvent&) { HideGame(); });
}

void PlayHud::HideGame() {
    if (!pauseMc) return;
    pauseMc->removeEventListener(PointerType::Press, "HideGame");
    pause_.setPaused(false);
    sound_.levelMusic(scene_);
    pauseMc->gotoAndStop(1);
    pauseMc->visible = false;
}

}  // namespace vella

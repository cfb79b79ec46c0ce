#include "engine/level_settings.h"

#include "engine/hint_engine.h"
#include "shell/charging.h"
#include "shell/level_api.h"

namespace vella {

bool LevelSettings::isOpen() const { return mcSettings && mcSettings->parent() != nullptr; }

void LevelSettings::settings_fun() {
    hints_.GlowVisFalseFun();
    Clip* g = scene_.gameClip();
    Clip* holder = g ? g->find("Smc") : nullptr;
    if (!mcSettings || !holder) return;
    if (!isOpen()) holder->addChild(mcSettings);
    mcSettings->visible = true;
    scene_.playsound("clicknew1");
    pause_.setPaused(true);  // Menupausegame: the clock stops counting
    showToggles();
    // Keyed listeners: opening again adds no second handler.
    const Owner& o = scene_.levelOwner();
    if (Clip* b = mcSettings->find("btnMute"))
        b->addEventListener(PointerType::Click, "soundActions", o, [this](PointerEvent&) { soundActions(); });
    if (Clip* b = mcSettings->find("btnMute1"))
        b->addEventListener(PointerType::Click, "BgsoundActions", o, [this](PointerEvent&) { BgsoundActions(); });
    if (Clip* b = mcSettings->find("Levelskip"))
        b->addEventListener(PointerType::Press, "skiplevelAction", o, [this](PointerEvent&) { skiplevelAction(); });
    wirePanel();
}

void LevelSettings::showToggles() {
    if (Clip* b = mcSettings->find("btnMute")) b->gotoAndStop(sound_.effectsOn() ? 1 : 2);
    if (Clip* b = mcSettings->find("btnMute1")) b->gotoAndStop(sound_.musicOn() ? 1 : 2);
}

void LevelSettings::wirePanel() {
    const Owner& o = scene_.levelOwner();
    auto press = [&](const char* child, std::function<void()> fn) {
        if (Clip* c = mcSettings->find(child))
            c->addEventListener(PointerType::Press, child, o, [fn = std::move(fn)](PointerEvent&) { fn(); });
    };
    auto forward = [&](const char* child, const char* to) {
        press(child, [this, to] { sound_.bridge(to); });
    };
    press("close_sound", [this] { close_setting(); });
    press("rate_btn", [this] { Ratecall(); });
    forward("storebtn", "storepanel");
    forward("home_btn", "GotoTitle");
    forward("level_btn", "GotoLevels");
    forward("exit_btn1", "exit_FromGame");
    forward("mailqel", "EmailQel1");
    // The four social buttons lead crosswise, each to the page of another.
    forward("instaqel", "FbQel1");
    forward("fbqel", "InstaQel1");
    forward("watsappqel", "TweetQel1");
    forward("tweetqel", "WatsappQel1");
}

void LevelSettings::close_setting() {
    if (!isOpen() || !mcSettings->visible) return;
    pause_.setPaused(false);  // funpausegame
    mcSettings->removeFromParent();
    // The shell left the level paused for the panel (it went to the
    // background meanwhile): the close restarts the clock and the input.
    if (notInPlay(scene_.gameClip() ? scene_.gameClip()->currentLabel() : "") || clock_.clockRunning()) return;
    clock_.clearClock();
    clock_.startClock();
    clock_.attachInput();
    gamesound();
}

void LevelSettings::Ratecall() {
    close_setting();
    sound_.bridge("funRateUs");
}

void LevelSettings::soundActions() {
    scene_.playsound("clicknew1");
    effectfun();
}

void LevelSettings::effectfun() {
    sound_.setEffectsOn(!sound_.effectsOn());
    // Only one of the two clicks is heard: effects play only while on.
    scene_.playsound("clicknew1");
    if (Clip* b = mcSettings ? mcSettings->find("btnMute") : nullptr) b->gotoAndStop(sound_.effectsOn() ? 1 : 2);
}

void LevelSettings::BgsoundActions() {
    scene_.playsound("clicknew1");
    Bgsoundfun();
}

void LevelSettings::Bgsoundfun() {
    sound_.setMusicOn(!sound_.musicOn());
    scene_.playsound("clicknew1");
    if (Clip* b = mcSettings ? mcSettings->find("btnMute1") : nullptr) b->gotoAndStop(sound_.musicOn() ? 1 : 2);
    gamesound();
}

void LevelSettings::gamesound() { sound_.levelMusic(scene_); }

void LevelSettings::soundreset() { pause_.setPaused(false); }

void LevelSettings::skiplevelAction() {
    Charging* pay = charges_.charging();
    if (!pay) return;
    pay->skipThisLevel(charges_.chargeClient(), scene_.levelNo(), [this, alive = owner_.token()](bool granted) {
        if (!alive.expired()) level_skipfun(granted);
    });
}

void LevelSettings::level_skipfun(bool granted) {
    if (granted) {
        // The panel goes before the results it would cover; the results stop the clock.
        if (isOpen()) {
            pause_.setPaused(false);
            mcSettings->removeFromParent();
        }
        if (marksSkip) fields_.setField("level_skip_check", true);
        scene_.go("cong");
    }
    charges_.chargeClient().updateCoins();
}

void LevelSettings::recall_Supfun() { strip_.SupFun(); }

}  // namespace vella

#include "engine/scene_actions.h"

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/item_bag.h"

namespace vella {

namespace {
Clip* held(const std::weak_ptr<Clip>& w) { return w.lock().get(); }
std::weak_ptr<Clip> weak(Clip* c) { return c ? c->weak_from_this() : std::weak_ptr<Clip>(); }
}  // namespace

void SceneActions::refresh() {
    if (!tables_.refreshAfterActions) return;
    hooks_.loaderinc();
    hooks_.hintloadfun();
}

// --- tap step

void SceneActions::Click_Movefun(Clip* clip, const std::string& counter, const std::string& label,
                                 const std::string& sound, int64_t value) {
    if (!clip) return;
    tap_ = {weak(clip), counter, label, sound, value + 1};
    arm::listen(clip, PointerType::Click, "Movieclip_clk_fun", owner, [this](PointerEvent&) { Movieclip_clk_fun(); });
}

void SceneActions::Movieclip_clk_fun() {
    scene_.enablefalse();
    scene_.playsound(tap_.sound);
    fields_.setField(tap_.counter, tap_.value);
    hints_.GlowVisFalseFun();
    Clip* clip = held(tap_.clip);
    if (!clip) return;
    arm::unlisten(clip, PointerType::Click, "Movieclip_clk_fun");
    clip->gotoAndPlay(tap_.label);
    refresh();
}

void SceneActions::tapStepAt(Clip* clip, const std::string& counter, int64_t doneAt, const std::string& next,
                             const std::string& sound) {
    if (!clip) return;
    const int64_t v = fields_.num(counter);
    if (v >= doneAt) clip->gotoAndStop(next);
    else Click_Movefun(clip, counter, clip->currentFrameLabel(), sound, v);
}

// --- pick-ups

void SceneActions::armPickup(int slot, Clip* clip, int item, const std::string& counter) {
    if (!clip) return;
    pick_[slot] = {weak(clip), item, counter};
    static const char* keys[] = {"object_takenfunfalse", "object_takenfunfalse22", "object_takenfunfalse3"};
    arm::listen(clip, PointerType::Click, keys[slot], owner, [this, slot](PointerEvent&) { firePickup(slot); });
}

void SceneActions::takeOrArm(const PickUp& p) {
    Clip* clip = scene_.mc(p.clip);
    if (p.toBag) return bag_.armFind(clip, p.item);
    if (fields_.num(p.counter) >= p.takenAt) {
        if (clip) clip->visible = false;
        return;
    }
    if (p.slot >= 1 && p.slot <= 3) armPickup(p.slot - 1, clip, p.item, p.counter);
}

void SceneActions::entryPickUps(const std::string& view) {
    for (const PickUp& p : tables_.pickUps)
        if (p.stage.empty() && p.view == view) takeOrArm(p);
}

void SceneActions::firePickup(int slot) {
    static const char* keys[] = {"object_takenfunfalse", "object_takenfunfalse22", "object_takenfunfalse3"};
    const Pickup p = pick_[slot];
    Clip* clip = held(p.clip);
    if (!clip) return;
    if (slot == 0) scene_.playsound(tables_.pickupSound);
    clip->visible = false;
    hints_.GlowVisFalseFun();
    if (!strip_.clickFunction(p.item, p.counter)) {
        // The strip is full: the item stays where it lies, still armed.
        clip->visible = true;
        return;
    }
    arm::unlisten(clip, PointerType::Click, keys[slot]);
    refresh();
}

// --- dial lock

void SceneActions::openLock(Clip* clip, int n, const std::string& counter, const Value& answers, const std::string& clue,
                            const std::string& openLabel, const std::string& buttonPrefix, const std::string& sound,
                            Clip* lockButton, int64_t value, const std::string& /*spare*/, const std::string& dialPrefix) {
    if (!clip) return;
    clip->stop();
    lock_ = {weak(clip), weak(lockButton), n, counter, clue, openLabel, buttonPrefix, dialPrefix, sound, answers, value + 1};
    for (int k = 1; k <= n; ++k) {
        Clip* button = clip->find(buttonPrefix + std::to_string(k));
        Clip* dial = clip->find(dialPrefix + std::to_string(k));
        if (dial) dial->stop();
        if (!button) continue;
        button->stop();
        arm::listen(button, PointerType::Click, "clk_fun", owner, [this, button](PointerEvent&) { clk_fun(button); });
    }
    if (lockButton) {
        lockButton->stop();
        arm::listen(lockButton, PointerType::Click, "checkfun_open", owner, [this](PointerEvent&) { checkfun_open(); });
    }
}

void SceneActions::clueMessage() {
    const int k = tables_.forms.lockClueMessage;
    if (k > 0 && !lock_.clue.empty() && fields_.num(lock_.clue) == 0) Mcfun(k);
}

void SceneActions::clk_fun(Clip* button) {
    scene_.playsound("clicknew1");
    clueMessage();
    hints_.GlowVisFalseFun();
    int k = static_cast<int>(Value(button->name.substr(1)).toInt());
    scene_.enablefalse();
    button->gotoAndStop(button->currentFrame() + 1);
    std::weak_ptr<Clip> b = button->weak_from_this();
    arm::delay(scene_.runtime(), owner, 100, [this, b] {
        scene_.enabletrue();
        if (ClipPtr c = b.lock()) c->gotoAndStop(1);
    });
    Clip* clip = held(lock_.clip);
    Clip* dial = clip ? clip->find(lock_.dialPrefix + std::to_string(k)) : nullptr;
    if (!dial) return;
    dial->gotoAndStop(dial->currentFrame() + 1);
    if (dial->currentFrame() >= dial->totalFrames()) dial->gotoAndStop(1);
    if (!held(lock_.lockButton)) checkfun_open();
}

void SceneActions::checkfun_open() {
    clueMessage();
    Clip* clip = held(lock_.clip);
    Clip* lock = held(lock_.lockButton);
    if (!clip || (lock && !lock->visible)) return;
    for (int k = 1; k <= lock_.n; ++k) {
        Clip* dial = clip->find(lock_.dialPrefix + std::to_string(k));
        if (!dial || dial->currentFrame() != lock_.answers.at(static_cast<size_t>(k)).toInt()) return Mcfun(4);
    }
    if (!lock_.clue.empty() && fields_.num(lock_.clue) == 0) return;
    for (int k = 1; k <= lock_.n; ++k)
        arm::unlisten(clip->find(lock_.buttonPrefix + std::to_string(k)), PointerType::Click, "clk_fun");
    arm::unlisten(lock, PointerType::Click, "checkfun_open");
    scene_.playsound(lock_.sound);
    scene_.enablefalse();
    fields_.setField(lock_.counter, lock_.value);
    if (lock) lock->gotoAndStop(2);
    clip->gotoAndPlay(lock_.openLabel);
    refresh();
}

// --- message strip

void SceneActions::Mcfun(int k) {
    scene_.playsound(tables_.message.sound);
    Clip* strip = scene_.mc("Mtxt");
    if (!strip) return;
    strip->visible = true;
    strip->gotoAndStop(k);
    if (Clip* t = strip->find("txt")) t->localise(scene_.language());
    // Each message starts its own delay; none is cancelled.
    arm::delay(scene_.runtime(), owner, tables_.message.ms, [this] { scene_.hideMessage(); });
}

void SceneActions::messageOnTap(Clip* clip, int k, std::function<bool()> when) {
    arm::listen(clip, PointerType::Click, "messageOnTap", owner, [this, k, when = std::move(when)](PointerEvent&) {
        if (!when || when()) Mcfun(k);
    });
}

}  // namespace vella

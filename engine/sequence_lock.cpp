#include "engine/sequence_lock.h"

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/scene_actions.h"

namespace vella {

int SequenceLock::presses() const {
    return settings.counter.empty() ? entry_ : static_cast<int>(fields_.num(settings.counter));
}

void SequenceLock::setPresses(int n) {
    if (settings.counter.empty()) {
        entry_ = n;
        return;
    }
    fields_.setField(settings.counter, n);
    resume_.markSaved();
}

bool SequenceLock::solved() const { return fields_.num(settings.solvedCounter) >= settings.solvedValue; }

void SequenceLock::showLamps(Clip* clip, int on) {
    for (size_t k = 1; k <= settings.order.size(); ++k)
        if (Clip* lamp = clip->find(settings.lampPrefix + std::to_string(k)))
            lamp->gotoAndStop(static_cast<int>(k) <= on ? 2 : 1);
}

void SequenceLock::setUp(Clip* clip) {
    if (!clip) return;
    lock_ = clip->weak_from_this();
    // A saved count beyond the order (a damaged save) starts the order again.
    entry_ = 0;
    int done = presses();
    if (done < 0 || done >= static_cast<int>(settings.order.size())) {
        done = 0;
        setPresses(0);
    }
    showLamps(clip, done);
    for (size_t k = 1; k <= settings.order.size(); ++k) {
        Clip* b = clip->find(settings.buttonPrefix + std::to_string(k));
        if (!b) continue;
        b->gotoAndStop(1);
        const int n = static_cast<int>(k);
        arm::listen(b, PointerType::Click, "sequencePress", owner_, [this, n](PointerEvent&) { press(n); });
    }
}

void SequenceLock::press(int button) {
    Clip* clip = lock();
    if (!clip || solved()) return;
    scene_.playsound(settings.pressSound);
    hints_.GlowVisFalseFun();
    if (Clip* b = clip->find(settings.buttonPrefix + std::to_string(button))) {
        b->gotoAndStop(2);
        if (!settings.keepPressed) {
            std::weak_ptr<Clip> w = b->weak_from_this();
            arm::delay(scene_.runtime(), owner_, settings.litMs, [w] {
                if (ClipPtr c = w.lock()) c->gotoAndStop(1);
            });
        }
    }
    const int done = presses();
    const int n = static_cast<int>(settings.order.size());
    if (done < 0 || done >= n || settings.order[static_cast<size_t>(done)] != button) {
        setPresses(0);
        showLamps(clip, 0);
        if (settings.keepPressed)
            for (int k = 1; k <= n; ++k)
                if (Clip* b = clip->find(settings.buttonPrefix + std::to_string(k))) b->gotoAndStop(1);
        scene_.playsound(settings.wrongSound);
        if (settings.wrongMessage > 0) actions_.Mcfun(settings.wrongMessage);
        if (settings.progress) settings.progress(0);
        return;
    }
    setPresses(done + 1);
    showLamps(clip, done + 1);
    if (settings.progress) settings.progress(done + 1);
    if (done + 1 < n) return scene_.playsound(settings.rightSound);
    for (int k = 1; k <= n; ++k)
        arm::unlisten(clip->find(settings.buttonPrefix + std::to_string(k)), PointerType::Click, "sequencePress");
    scene_.enablefalse();
    if (settings.openDelayMs <= 0) return open(clip);
    std::weak_ptr<Clip> w = clip->weak_from_this();
    arm::delay(scene_.runtime(), owner_, settings.openDelayMs, [this, w] {
        if (ClipPtr c = w.lock()) open(c.get());
    });
}

void SequenceLock::open(Clip* clip) {
    fields_.setField(settings.solvedCounter, settings.solvedValue);
    resume_.markSaved();
    scene_.playsound(settings.openSound);
    if (settings.playOnOpen) clip->gotoAndPlay(clip->currentFrame() + 1);
    if (settings.opened) settings.opened();
}

}  // namespace vella

#include "engine/frame_dials.h"

#include "engine/arming.h"

namespace vella {

Clip* FrameDials::dial(int k) const {
    ClipPtr box = box_.lock();
    return box ? box->find(settings.dialPrefix + std::to_string(k)) : nullptr;
}

int FrameDials::frameOf(int k) const {
    Clip* d = dial(k);
    return d ? d->currentFrame() : 0;
}

bool FrameDials::solved() const { return fields_.num(settings.solvedCounter) >= settings.solvedValue; }

void FrameDials::setUp(Clip* box) {
    if (!box) return;
    box_ = box->weak_from_this();
    st1_ = 0;
    for (size_t k = 1; k <= settings.startFrames.size(); ++k) {
        const int n = static_cast<int>(k);
        Clip* d = dial(n);
        if (!d) continue;
        d->gotoAndStop(settings.startFrames[k - 1]);
        arm::listen(d, PointerType::Press, "dialPress", owner_, [this, n](PointerEvent&) { press(n); });
    }
}

void FrameDials::press(int k) {
    Clip* d = dial(k);
    if (!d || solved()) return;
    st1_ = k;
    d->gotoAndStop(d->currentFrame() + 1);
    // The last frame is only passed through: the dial wraps to its first
    // position, the one moment the solution is tested.
    if (d->currentFrame() == d->totalFrames()) {
        d->gotoAndStop(1);
        checkfun();
    }
}

void FrameDials::checkfun() {
    for (size_t k = 1; k <= settings.startFrames.size(); ++k)
        if (frameOf(static_cast<int>(k)) != 1) return;
    fields_.setField(settings.solvedCounter, settings.solvedValue);
    scene_.playsound(settings.openSound);
    if (ClipPtr box = box_.lock(); box && settings.openFrom > 0) box->gotoAndPlay(settings.openFrom);
}

}  // namespace vella

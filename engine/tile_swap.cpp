#include "engine/tile_swap.h"

#include <algorithm>

#include "engine/arming.h"
#include "platform/scene/tween.h"

namespace vella {

Clip* TileSwap::tile(int k) const {
    auto b = board_.lock();
    return b ? b->find(settings.prefix + std::to_string(k)) : nullptr;
}

void TileSwap::later(int ms, std::function<void()> fn) {
    // Dies with the level and with the next set-up of the board.
    auto alive = owner_.token();
    arm::delay(scene_.runtime(), scene_.levelOwner(), ms, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void TileSwap::setUp(Clip* board) {
    owner_.cancelAll();
    board_ = board ? board->weak_from_this() : std::weak_ptr<Clip>();
    first_ = second_ = slid_ = 0;
    locked_ = false;
    home_.assign(static_cast<size_t>(count()) + 1, {0, 0});
    if (!board) return;
    board->setInput(true);
    const PointerType t = settings.onPress ? PointerType::Press : PointerType::Click;
    for (int k = 1; k <= count(); ++k) {
        Clip* c = tile(k);
        if (!c) continue;
        c->gotoAndStop(settings.startFrames[static_cast<size_t>(k - 1)]);
        c->glow.on = false;
        c->glow.color = settings.glowColor;
        c->glow.alpha = 1.0;
        c->glow.blur = settings.glowBlur;
        c->visible = true;
        home_[static_cast<size_t>(k)] = {c->x, c->y};
        c->addEventListener(t, "tileSwap", scene_.levelOwner(), [this, k](PointerEvent&) { tap(k); });
    }
}

void TileSwap::lock(bool on) {
    if (settings.lockLevel) {
        if (on) scene_.enablefalse();
        else scene_.enabletrue();
    } else if (auto b = board_.lock()) {
        b->setInput(!on);
    }
}

void TileSwap::glowsOff() {
    for (int k = 1; k <= count(); ++k)
        if (Clip* c = tile(k)) c->glow.on = false;
}

void TileSwap::tap(int k) {
    Clip* c = tile(k);
    if (!c || locked_ || !fields_.holds(settings.canTap)) return;
    if (!settings.sound.empty()) scene_.playsound(settings.sound);
    if (settings.raiseTile && c->parent()) c->parent()->addChild(c->shared_from_this());
    if (!first_) {
        first_ = k;
        c->glow.on = true;
        return;
    }
    if (settings.repickDrops && (k == first_ || !neighbourOf(first_, k))) {
        first_ = 0;
        glowsOff();
        return;
    }
    if (k != first_) {
        second_ = k;
        c->glow.on = true;
        locked_ = true;
        lock(true);
        if (settings.swapDelayMs > 0) later(settings.swapDelayMs, [this] { slide(); });
        else slide();
        return;
    }
    if (settings.sameTileRestarts) {
        setUp(board_.lock().get());
        return;
    }
    glowsOff();
    locked_ = true;
    if (auto b = board_.lock()) b->setInput(false);
    later(100, [this] {
        first_ = second_ = 0;
        locked_ = false;
        if (auto b = board_.lock()) b->setInput(true);
    });
}

void TileSwap::slide() {
    Clip* a = tile(first_);
    Clip* b = tile(second_);
    if (!a || !b) return;
    slid_ = 0;
    const double ax = a->x, ay = a->y, bx = b->x, by = b->y;
    arm::tween(scene_.runtime(), owner_, a->shared_from_this(), TweenTo{.x = bx, .y = by}, settings.slideMs, [this] { slid(); }, Ease::Linear);
    arm::tween(scene_.runtime(), owner_, b->shared_from_this(), TweenTo{.x = ax, .y = ay}, settings.slideMs, [this] { slid(); }, Ease::Linear);
}

void TileSwap::slid() {
    glowsOff();
    if (++slid_ < 2) return;
    slid_ = 0;
    Clip* a = tile(first_);
    Clip* b = tile(second_);
    if (!a || !b) return;
    // The tiles keep their places; their pictures trade.
    for (auto [c, k] : {std::pair{a, first_}, std::pair{b, second_}}) {
        c->x = home_[static_cast<size_t>(k)].first;
        c->y = home_[static_cast<size_t>(k)].second;
    }
    const int fa = a->currentFrame();
    a->gotoAndStop(b->currentFrame());
    b->gotoAndStop(fa);
    if (!settings.lockUntilChecked) lock(false);
    later(settings.settleMs, [this] {
        first_ = second_ = 0;
        locked_ = false;
        check();
    });
}

bool TileSwap::neighbourOf(int first, int k) const {
    if (settings.neighbours.empty()) return true;
    const auto& near = settings.neighbours[static_cast<size_t>(first - 1)];
    return std::find(near.begin(), near.end(), k) != near.end();
}

bool TileSwap::isSolved() const {
    for (int k = 1; k <= count(); ++k) {
        Clip* c = tile(k);
        if (!c || c->currentFrame() != settings.solvedFrames[static_cast<size_t>(k - 1)]) return false;
    }
    return count() > 0;
}

void TileSwap::check() {
    if (auto b = board_.lock()) b->setInput(true);
    if (!isSolved() || !fields_.holds(settings.canFinish)) {
        if (settings.lockUntilChecked) lock(false);
        return;
    }
    const PointerType t = settings.onPress ? PointerType::Press : PointerType::Click;
    for (int k = 1; k <= count(); ++k)
        if (Clip* c = tile(k)) {
            c->removeEventListener(t, "tileSwap");
            if (settings.hideWhenSolved) c->visible = false;
        }
    locked_ = true;  // nothing more to exchange
    if (!settings.counter.empty()) fields_.setField(settings.counter, settings.solvedValue);
    if (!settings.solvedSound.empty()) scene_.playsound(settings.solvedSound);
    if (Clip* g = scene_.gameClip(); g && !settings.playOn.empty())
        if (Clip* c = g->find(settings.playOn)) c->gotoAndPlay(settings.playOnFrom);
    if (settings.solved) settings.solved();
}

}  // namespace vella

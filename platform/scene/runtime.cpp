#include "platform/scene/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/quit_signal.h"
#include "platform/scene/sound.h"
#include "platform/scene/tween.h"

namespace vella {

namespace {
thread_local Runtime* g_current = nullptr;
}

Runtime::Runtime(Clock& clock)
    : clock_(clock), scheduler_(clock), tweens_(std::make_unique<TweenSet>(clock)), stage_(std::make_shared<Clip>()) {
    previous_ = g_current;
    g_current = this;
    stage_->name = "stage";
    stage_->joinScene(*this);
    scheduler_.afterCallback = [this] { flushScripts(); };
    tweens_->afterCallback = [this] { flushScripts(); };
    lastFrameAt_ = clock_.nowMs();
}

Runtime::~Runtime() {
    // A clip that outlives the runtime finds no scene instead of a freed one.
    closeScene();
    // Clips may still hold listeners; they die with the stage, not after it.
    stage_->removeChildren();
    g_current = previous_;
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no runtime on this thread");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

SoundSystem& Runtime::sound() {
    if (!sound_) sound_ = std::make_unique<SoundSystem>(nullptr);
    return *sound_;
}

void Runtime::setSound(std::unique_ptr<SoundSystem> s) { sound_ = std::move(s); }

// --- frame scripts

void Runtime::noteArrival(Clip* c, int fromFrame) {
    for (auto& a : arrivals_)
        if (a.raw == c && !a.clip.expired()) {
            if (fromFrame == 0) a.from = 0;  // a new clip always runs its arrival
            return;
        }
    std::weak_ptr<Clip> w;
    try {
        w = c->weak_from_this();
    } catch (...) {
    }
    if (w.expired()) return;  // not owned by a shared_ptr yet: nothing can hold it
    arrivals_.push_back({w, c, fromFrame});
}

void Runtime::flushScripts() {
    if (flushing_) return;  // the outer flush picks up what inner handlers queue
    flushing_ = true;
    int runs = 0;
    while (!arrivals_.empty()) {
        Arrival a = arrivals_.front();
        arrivals_.erase(arrivals_.begin());
        ClipPtr c = a.clip.lock();
        if (!c || c->currentFrame() == a.from) continue;
        if (++runs > kMaxScriptRuns) {
            std::fprintf(stderr, "frame scripts keep re-arriving (last: %s); stopped\n", c->path().c_str());
            arrivals_.clear();
            break;
        }
        c->runFrameScript(c->currentFrame());
    }
    flushing_ = false;
}

void Runtime::handle(const std::function<void()>& fn) {
    fn();
    flushScripts();
}

// --- the loop

TimerId Runtime::addHook(std::vector<Hook>& hooks, const Owner& owner, std::function<void()> fn) {
    TimerId id = nextHook_++;
    hooks.push_back({id, owner.token(), std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Runtime::removeHook(std::vector<Hook>& hooks, TimerId id) {
    for (auto& h : hooks)
        if (h.id == id) h.fn.reset();
}

TimerId Runtime::addPoller(const Owner& owner, std::function<void()> fn) { return addHook(pollers_, owner, std::move(fn)); }
void Runtime::removePoller(TimerId id) { removeHook(pollers_, id); }
TimerId Runtime::onEnterFrame(const Owner& owner, std::function<void()> fn) {
    return addHook(enterFrames_, owner, std::move(fn));
}
void Runtime::removeEnterFrame(TimerId id) { removeHook(enterFrames_, id); }

bool Runtime::hasEnterFrame(TimerId id) const {
    for (const auto& h : enterFrames_)
        if (h.id == id) return h.fn && !h.owner.expired();
    return false;
}

void Runtime::runHooks(std::vector<Hook>& hooks) {
    std::erase_if(hooks, [](const Hook& h) { return !h.fn || h.owner.expired(); });
    auto snapshot = hooks;  // hooks may add or remove hooks
    for (auto& h : snapshot) {
        if (!h.fn || h.owner.expired()) continue;
        auto alive = h.owner.lock();
        auto fn = h.fn;
        // removed meanwhile?
        bool still = std::any_of(hooks.begin(), hooks.end(), [&](const Hook& o) { return o.fn == fn; });
        if (!still) continue;
        (*fn)();
        flushScripts();
    }
}

void Runtime::tickClips() {
    // Collect first: scripts run by advancing may reshape the tree.
    std::vector<std::weak_ptr<Clip>> order;
    std::vector<Clip*> stack{stage_.get()};
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        if (c->isPlaying()) order.push_back(c->weak_from_this());
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& w : order) {
        ClipPtr c = w.lock();
        if (!c || !c->isPlaying() || !stage_->contains(c.get())) continue;
        c->advanceFrame();
        flushScripts();
    }
}

void Runtime::tick() {
    if (sound_) sound_->reap();
    runHooks(pollers_);
    scheduler_.runDue();
    runHooks(enterFrames_);
    tickClips();
    tweens_->update();
    flushScripts();
    runPreparations();
    lastFrameAt_ = clock_.nowMs();
}

void Runtime::runPreparations() {
    if (toPrepare_.empty()) return;
    auto clips = std::move(toPrepare_);
    toPrepare_.clear();
    if (preparer_.owner.expired() || !preparer_.fn) return;
    for (auto& w : clips)
        if (ClipPtr c = w.lock(); c && stage_->contains(c.get())) preparer_.fn(*c);
}

void Runtime::advance(int64_t ms) {
    auto* vc = dynamic_cast<VirtualClock*>(&clock_);
    if (!vc) throw std::logic_error("Runtime::advance needs the virtual clock");
    const int64_t end = vc->nowMs() + std::max<int64_t>(ms, 0);
    for (;;) {
        // A signal to end cuts a long wait short; the clock stays where it stopped.
        if (quitSignalled()) return;
        int64_t nextFrame = lastFrameAt_ + frameMs();
        int64_t nextTimer = scheduler_.nextDue();
        int64_t next = nextFrame;
        if (nextTimer >= 0 && nextTimer < next) next = nextTimer;
        if (next > end) break;
        vc->setMs(std::max(next, vc->nowMs()));
        if (next == nextFrame) {
            tick();
        } else {
            runHooks(pollers_);
            scheduler_.runDue();
            runPreparations();
        }
    }
    vc->setMs(end);
}

// --- pointer input

Clip* Runtime::pick(double sx, double sy) {
    // A clip whose input is off passes touches through to what is under it;
    // a parent that takes no child input becomes the target itself.
    // Nothing a clip's window hides takes the touch.
    std::function<Clip*(Clip*)> walk = [&](Clip* c) -> Clip* {
        if (!c->visible) return nullptr;
        if (c->clipRect.get()) {
            double cx = sx, cy = sy;
            c->globalToLocal(cx, cy);
            if (!c->clipRect.get()->contains(cx, cy)) return nullptr;
        }
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Clip* child = it->get();
            if (!child->visible) continue;
            if (!c->mouseChildren) {
                if (child->hitTestPoint(sx, sy)) return c->mouseEnabled ? c : nullptr;
                continue;
            }
            if (Clip* t = walk(child)) return t;
        }
        double lx = sx, ly = sy;
        c->globalToLocal(lx, ly);
        if (c->mouseEnabled && c->ownBounds().contains(lx, ly)) return c;
        return nullptr;
    };
    Clip* t = walk(stage_.get());
    return t == stage_.get() ? nullptr : t;
}

void Runtime::dispatchPointer(PointerType t, Clip* target, double sx, double sy) {
    PointerEvent e{t, target, nullptr, sx, sy};
    // Hold the whole path: a handler may remove clips while the event bubbles.
    std::vector<ClipPtr> path;
    for (Clip* c = target; c; c = c->parent()) path.push_back(c->shared_from_this());
    if (target == nullptr) path.push_back(stage_);
    for (auto& c : path) {
        c->dispatch(e);
        if (e.stopped) break;
    }
    flushScripts();
}

void Runtime::pointerDown(double sx, double sy) {
    px_ = sx;
    py_ = sy;
    down_ = true;
    Clip* t = pick(sx, sy);
    pressed_ = t ? t->weak_from_this() : std::weak_ptr<Clip>();
    dispatchPointer(PointerType::Press, t ? t : stage_.get(), sx, sy);
}

void Runtime::pointerMove(double sx, double sy) {
    px_ = sx;
    py_ = sy;
    if (ClipPtr d = dragClip_.lock()) {
        double lx = sx, ly = sy;
        if (d->parent()) d->parent()->globalToLocal(lx, ly);
        double nx = dragLock_ ? lx : lx - dragDX_;
        double ny = dragLock_ ? ly : ly - dragDY_;
        if (dragBounds_) {
            nx = std::clamp(nx, dragBounds_->x, dragBounds_->x + std::max(0.0, dragBounds_->w));
            ny = std::clamp(ny, dragBounds_->y, dragBounds_->y + std::max(0.0, dragBounds_->h));
        }
        d->x = nx;
        d->y = ny;
    }
}

void Runtime::pointerUp(double sx, double sy) {
    pointerMove(sx, sy);
    down_ = false;
    Clip* t = pick(sx, sy);
    ClipPtr pressed = pressed_.lock();
    pressed_.reset();
    dispatchPointer(PointerType::Release, t ? t : stage_.get(), sx, sy);
    if (t && pressed && pressed.get() == t && stage_->contains(t)) dispatchPointer(PointerType::Click, t, sx, sy);
}

void Runtime::pointerLeave() {
    down_ = false;
    pressed_.reset();
    dispatchPointer(PointerType::StageLeave, stage_.get(), px_, py_);
}

void Runtime::startDrag(Clip* c, bool lockCenter, std::optional<Rect> bounds) {
    if (!c) return;
    dragClip_ = c->weak_from_this();
    dragLock_ = lockCenter;
    dragBounds_ = bounds;
    double lx = px_, ly = py_;
    if (c->parent()) c->parent()->globalToLocal(lx, ly);
    dragDX_ = lx - c->x;
    dragDY_ = ly - c->y;
    if (lockCenter) pointerMove(px_, py_);
}

void Runtime::stopDrag() { dragClip_.reset(); }

// --- application events

void Runtime::runAppHandler(const AppHandler& h) {
    auto alive = h.owner.lock();
    if (!alive || !h.fn) return;
    auto fn = h.fn;  // the handler may replace itself
    handle(fn);
}

void Runtime::back() { runAppHandler(onBack_); }
void Runtime::deactivate() {
    background_ = true;
    runAppHandler(onDeactivate_);
}
void Runtime::activate() {
    background_ = false;
    runAppHandler(onActivate_);
}

bool Runtime::closeRequested() const { return closeRequested_ || quitSignalled(); }

void Runtime::closeDown() {
    if (closedDown_) return;
    closedDown_ = true;
    if (!background_) deactivate();
}

}  // namespace vella

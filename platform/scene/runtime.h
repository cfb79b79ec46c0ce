// The event loop: one thread drives input, timers, the movie tick, tweens,
// per-frame handlers and deferred frame scripts. Everything in the game runs
// inside one of these callbacks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/scene.h"

namespace vella {

class TweenSet;
class SoundSystem;

// The scene clips move in: frame scripts queue here, and `language` is what
// localised clips show when created.
class Runtime final : public Scene {
public:
    explicit Runtime(Clock& clock);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this thread (the game has one; each test makes its own).
    static Runtime& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenSet& tweens() { return *tweens_; }
    SoundSystem& sound();
    void setSound(std::unique_ptr<SoundSystem> s);

    // The stage: the root of everything shown, 1220 x 868 units.
    Clip& stage() { return *stage_; }

    int frameRate = 30;
    int64_t frameMs() const { return 1000 / (frameRate > 0 ? frameRate : 30); }

    // --- the loop
    // One movie frame: pollers, due timers, per-frame handlers, playing
    // clips, tweens; frame scripts are flushed after each callback.
    void tick();
    // Virtual clock only: moves time on by ms, running every timer at its due
    // time and a movie frame every frameMs().
    void advance(int64_t ms);
    // Something polled every frame (HTTP transfers, loaders).
    TimerId addPoller(const Owner& owner, std::function<void()> fn);
    void removePoller(TimerId id);
    // Per-display-frame handlers; each runs until its owner dies or it is removed.
    TimerId onEnterFrame(const Owner& owner, std::function<void()> fn);
    void removeEnterFrame(TimerId id);
    bool hasEnterFrame(TimerId id) const;

    // --- frame scripts
    void noteArrival(Clip* c, int fromFrame) override;
    void flushScripts();
    // Runs fn as an event handler: scripts it caused run when it returns.
    void handle(const std::function<void()>& fn);

    // --- pointer input, in stage units
    void pointerDown(double sx, double sy);
    void pointerMove(double sx, double sy);
    void pointerUp(double sx, double sy);
    void pointerLeave();
    Clip* pick(double sx, double sy);  // the clip a press there would target
    double pointerX() const { return px_; }
    double pointerY() const { return py_; }
    bool pointerIsDown() const { return down_; }

    // Dragging: the clip follows the pointer, kept inside `bounds` (parent
    // coordinates of its x/y; a zero width or height pins that axis), until
    // stopDrag().
    void startDrag(Clip* c, bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();
    Clip* dragged() const { return dragClip_.lock().get(); }

    // --- application events (back key, background/foreground, close)
    // One handler each; a new one replaces the old, and it is silent once
    // its owner dies.
    void setOnBack(const Owner& owner, std::function<void()> fn) { onBack_ = {owner.token(), std::move(fn)}; }
    void setOnDeactivate(const Owner& owner, std::function<void()> fn) { onDeactivate_ = {owner.token(), std::move(fn)}; }
    void setOnActivate(const Owner& owner, std::function<void()> fn) { onActivate_ = {owner.token(), std::move(fn)}; }
    void back();
    void deactivate();
    void activate();
    // Whoever draws the stage may make a clip's pictures ready before it
    // first shows: prepareDrawing asks for it (a level at the end of its
    // loading), done once the tick's scripts have run, before the next draw.
    void setDrawingPreparer(const Owner& owner, std::function<void(const Clip&)> fn) {
        preparer_ = {owner.token(), std::move(fn)};
    }
    void prepareDrawing(const ClipPtr& clip) { toPrepare_.push_back(clip); }

    // Closing is asked by the game (quit), by the window or by a signal.
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const;
    // The last step before the program ends, however it ends: the game goes
    // to the background (which pauses and saves) unless it is there already.
    // Runs once.
    void closeDown();
    bool inBackground() const { return background_; }

    // Scripts that went round in circles more than this in one flush are
    // stopped and reported instead of hanging the loop.
    static constexpr int kMaxScriptRuns = 100000;

private:
    struct AppHandler {
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    void runAppHandler(const AppHandler& h);
    AppHandler onBack_, onDeactivate_, onActivate_;
    struct Preparer {
        std::weak_ptr<void> owner;
        std::function<void(const Clip&)> fn;
    } preparer_;
    std::vector<std::weak_ptr<Clip>> toPrepare_;
    void runPreparations();
    void tickClips();
    void dispatchPointer(PointerType t, Clip* target, double sx, double sy);

    Clock& clock_;
    Scheduler scheduler_;
    std::unique_ptr<TweenSet> tweens_;
    std::unique_ptr<SoundSystem> sound_;
    ClipPtr stage_;
    struct Hook {
        TimerId id;
        std::weak_ptr<void> owner;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> pollers_, enterFrames_;
    void runHooks(std::vector<Hook>& hooks);
    TimerId addHook(std::vector<Hook>& hooks, const Owner& owner, std::function<void()> fn);
    static void removeHook(std::vector<Hook>& hooks, TimerId id);
    TimerId nextHook_ = 1;
    struct Arrival {
        std::weak_ptr<Clip> clip;
        Clip* raw;
        int from;
    };
    std::vector<Arrival> arrivals_;
    bool flushing_ = false;
    int64_t lastFrameAt_ = 0;
    double px_ = 0, py_ = 0;
    bool down_ = false;
    std::weak_ptr<Clip> pressed_;
    std::weak_ptr<Clip> dragClip_;
    bool dragLock_ = false;
    std::optional<Rect> dragBounds_;
    double dragDX_ = 0, dragDY_ = 0;
    bool closeRequested_ = false;
    bool background_ = false;
    bool closedDown_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace vella

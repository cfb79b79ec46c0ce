// Tweens of a clip's position and scale over a time, with a completion
// callback. A tween runs until it completes, is cancelled, its owner dies or
// its clip dies; on or off the stage makes no difference.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, BackOut, BounceOut, ElasticOut, SineInOut };

struct TweenTo {
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
    std::optional<bool> visibleAtStart{}, visibleAtEnd{};
};

using TweenId = uint64_t;

class TweenSet {
public:
    explicit TweenSet(const Clock& clock) : clock_(clock) {}
    // Moves clip c to `to` over ms for the owner (a level tweening a shell
    // clip passes the level's owner).
    TweenId start(const Owner& owner, const ClipPtr& c, const TweenTo& to, int64_t ms, Ease ease = Ease::Linear,
                  std::function<void()> onComplete = {});
    void cancel(TweenId id);
    void cancelFor(const Clip* c);
    bool isActive(TweenId id) const;
    size_t activeCount() const;
    // Applies every live tween at the clock's time; completions run last.
    void update();
    std::function<void()> afterCallback;

private:
    struct Tween {
        TweenId id;
        std::weak_ptr<Clip> clip;
        std::weak_ptr<void> owner;
        double fx, fy, fsx, fsy, fa;
        TweenTo to;
        int64_t startMs, ms;
        Ease ease;
        std::function<void()> done;
        bool dead = false;
    };
    const Clock& clock_;
    std::vector<Tween> tweens_;
    TweenId next_ = 1;
};

}  // namespace vella

// A box of dials turned by presses: each press moves a dial to its next
// frame, and the last frame passes at once back to frame 1, where the
// solution is tested: all dials on frame 1 open the box. The dials start
// from fixed frames at every set-up, so positions already turned are not
// kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

struct FrameDialsSettings {
    std::string dialPrefix = "a";  // a1, a2, ... below the box clip
    std::vector<int> startFrames;  // dial k (1-based) at index k - 1
    std::string solvedCounter;     // := solvedValue when open (saved)
    int solvedValue = 1;
    std::string openSound;  // "" plays none
    int openFrom = 0;       // the box plays on from this frame once open (0: stays)
};

class FrameDials {
public:
    FrameDials(LevelScene& scene, LevelFields& fields) : scene_(scene), fields_(fields) {}
    template <HostOf<LevelScene, LevelFields> Host>
    explicit FrameDials(Host& h) : FrameDials(h, h) {}

    // Puts every dial on its start frame and arms its presses.
    void setUp(Clip* box);
    void press(int dial);
    int frameOf(int dial) const;
    bool solved() const;
    // The dial pressed last, 0 after a set-up.
    int lastPressed() const { return st1_; }

    FrameDialsSettings settings;

private:
    Clip* dial(int k) const;
    void checkfun();
    LevelScene& scene_;
    LevelFields& fields_;
    Owner owner_;
    std::weak_ptr<Clip> box_;
    int st1_ = 0;
};

}  // namespace vella

// A lock of buttons pressed in a shown order: each right press lights the
// next lamp; a wrong one puts the lamps out, shows the level's message and
// the order starts again; the last right press opens it. The presses so far
// are saved, so a lock left half-done is as far along on Continue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class SceneActions;

struct SequenceLockSettings {
    std::vector<int> order;           // the buttons (1-based) in the order to press
    std::string buttonPrefix = "b";   // b1, b2, ... : frame 1 up, 2 lit
    std::string lampPrefix = "l";     // l1, l2, ... : frame 1 off, 2 on
    // Right presses so far; "" keeps them only while the lock is shown, so
    // each visit starts the order afresh.
    std::string counter;
    std::string solvedCounter;        // := solvedValue when open
    int solvedValue = 1;
    int wrongMessage = 4;             // the message strip's frame for a wrong press (0: none)
    int litMs = 200;
    // A right press leaves its button down until a wrong press lifts them all.
    bool keepPressed = false;
    std::string pressSound = "clicknew1", rightSound, wrongSound, openSound;
    // After the last right press the lock clip plays on from its next frame.
    bool playOnOpen = true;
    // How long after the last right press the lock opens.
    int openDelayMs = 0;
    // After each press: the right presses so far (0 after a wrong one).
    std::function<void(int presses)> progress;
    std::function<void()> opened;
};

class SequenceLock {
public:
    SequenceLock(LevelScene& scene, LevelFields& fields, LevelResume& resume, HintEngine& hints, SceneActions& actions)
        : scene_(scene), fields_(fields), resume_(resume), hints_(hints), actions_(actions) {}
    template <HostOf<LevelScene, LevelFields, LevelResume> Host>
    SequenceLock(Host& h, HintEngine& hints, SceneActions& actions) : SequenceLock(h, h, h, hints, actions) {}

    // Arms the buttons of `lock` and lights as many lamps as presses saved.
    void setUp(Clip* lock);
    void press(int button);
    int presses() const;
    bool solved() const;

    SequenceLockSettings settings;

private:
    void showLamps(Clip* lock, int on);
    void setPresses(int n);
    void open(Clip* lock);
    Clip* lock() const { return lock_.lock().get(); }
    int entry_ = 0;  // right presses when no counter keeps them
    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
    HintEngine& hints_;
    SceneActions& actions_;
    Owner owner_;
    std::weak_ptr<Clip> lock_;
};

}  // namespace vella

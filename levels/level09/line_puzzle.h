// The figure drawn in one stroke on the cabinet's panel: six nodes q1..q6
// and ten lines l1..l10 in the clip `puz`. The stroke starts on q1 and moves
// one line a tap; a line drawn twice, a node not joined to the one the
// stroke stands on or the node itself sends the picture back to its start.
// Node frames: 1 untouched, 2 where the stroke stands, 3 left behind (q1's
// start mark). Line frames: 1 open, 2 drawn.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella::level09 {

class LinePuzzle {
public:
    explicit LinePuzzle(LevelScene& scene) : scene_(scene) {}

    // Each node's neighbours (index k - 1 for node k), and the two nodes
    // of each line (index k - 1 for line k).
    static const std::array<std::vector<int>, 6>& neighbours();
    static const std::array<std::pair<int, int>, 10>& lines();

    // Once all ten lines are drawn (the test runs 200 ms after each move).
    std::function<void()> solved;

    // The start position: nothing drawn, only q1 takes a tap.
    void setUp(Clip* puz);
    void tap(int node);
    int linesDrawn() const;
    bool started() const { return started_; }

private:
    Clip* node(int k) const;
    Clip* line(int k) const;
    void listen(int k, bool on);
    void judge(int from, int to);
    void check();

    LevelScene& scene_;
    std::weak_ptr<Clip> puz_;
    Owner owner_;  // the pending solved tests: ended by the next set-up
    bool started_ = false, drew_ = false, done_ = false;
    int standing_ = 0, last_ = 0;
};

}  // namespace vella::level09

// The row shift puzzle of "zoom42": twelve cells in four rows of three, piece
// k kept in row k, moving to another cell of its row down its column, along
// the passage row (10-11-12) and up the target's column, every cell on the
// way empty. Solved when cells 3, 6, 9 and 12 all hold a piece.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/tween.h"

namespace vella {

class RowShift {
public:
    static constexpr int kEmpty = 6;  // the frame of an empty cell
    static constexpr int64_t kLegMs = 300;

    explicit RowShift(LevelScene& scene) : scene_(scene) {}

    // The cells the path from `from` to `to` crosses after its start, the
    // target included.
    static std::vector<int> path(int from, int to);

    void fun42(Clip* board, std::function<void()> solved);
    void resetfun42();
    void onJKL(int cell);
    void compleFun();
    void stop();

    int content(int cell) const;  // 1..4, or 0 when empty
    bool lit(int cell) const;
    bool moving() const { return moveFin; }

    int Nstr1 = 0, Nstr2 = 0, tcount = 0, njk = 0;
    std::array<int, 3> SArr{0, 0, 0};
    bool moveFin = false;

private:
    Clip* cell(int k) const;
    Clip* mark(int k) const;
    void marksOff();
    void leg(const std::vector<int>& stops, size_t i);
    LevelScene& scene_;
    // The puzzle clip lives with its view's frames: held weakly.
    std::weak_ptr<Clip> puzRef_;
    Clip* puz() const { return puzRef_.lock().get(); }
    std::function<void()> solved_;
    std::array<std::pair<double, double>, 13> home_{};
    Owner owner_;
};

}  // namespace vella

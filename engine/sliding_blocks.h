// The sliding block puzzle of "zoom41": a selected block glides 5 units a
// display frame in the pressed arrow's direction until a wall marker of that
// direction, another block or the board's edge stops it; four goal lights
// light when the goal blocks sit on their markers.
#pragma once

#include <functional>
#include <memory>
#include <map>
#include <string>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class SlidingBlocks {
public:
    static constexpr int kBlocks = 35;
    static constexpr double kStep = 5;

    explicit SlidingBlocks(LevelScene& scene) : scene_(scene) {}

    // The puzzle clip puz41; `solved` runs once when all four lights are lit.
    void funz41(Clip* board, std::function<void()> solved);
    void resetbtn_fun();
    void z41listen(Clip* block);
    void z41nav(int direction);
    void z41_enterfrm();
    bool z41checkhitfun();  // the moving block hit something and stepped back
    void z41remove();
    // Ends the per-frame update and every binding (the view left or skipped).
    void stop();

    std::weak_ptr<Clip> z41_mc;
    int z41_num = 0;
    int z41_navnum = 0;
    bool lit(int k) const;
    bool allLit() const;

private:
    Clip* block(int k) const;
    void bind(bool on);
    void lights();
    LevelScene& scene_;
    // The puzzle clip lives with its view's frames: held weakly.
    std::weak_ptr<Clip> puzRef_;
    Clip* puz() const { return puzRef_.lock().get(); }
    std::function<void()> solved_;
    std::map<int, std::pair<double, double>> home_;
    TimerId frame_ = 0;
    Owner owner_;
};

}  // namespace vella

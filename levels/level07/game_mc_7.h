// Level 7, the study: the template filled with this room's tables and its
// scene scripts. The Key from the desk drawer opens the chest; the clue
// behind the painting lights the wall panel's three grids, under which the
// Magnifier finds the chest's three codes; the chest holds the cabinet's
// code, and the cabinet the Book, whose reading ends the level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/game_mc.h"

namespace vella {

class GameMc_7 : public GameMc {
public:
    GameMc_7();

    void setUpScenes() override;

    // --- scene handlers
    void main1Handler();
    void zoom3Handler();
    void zoom5Handler();
    void zoom6Handler();
    void zoom7Handler();
    void iner1Handler();

    // A grid of nine cells (`letter` 1 to 9) on `clip`, solved by `goal`
    // alone lit once the clue has been seen.
    struct Grid {
        char letter;
        int goal;
        std::string counter;
        int solvedAt;
        std::string sound;  // of a cell tap; "" none
    };
    // One setting of `wheels` wheels (a1, a2, ...) below a scene clip,
    // tried on a lock button; `open` runs on the right one.
    struct Wheels {
        int count;
        int positions;
        std::vector<int> code;
        std::function<bool()> ready;  // the right code counts only then
        std::function<void()> open;
    };

    void armGrid(Clip* clip, const Grid& grid);
    void armWheels(Clip* clip, Clip* lock, const Wheels& wheels);

private:
    // The drawer's tap and its Key, alike on the desk and in its view.
    void bindDrawer(Clip* mc1);
    void checkGrid(Clip* clip, const Grid& grid);
    void tryWheels(Clip* clip, Clip* lock, const Wheels& wheels);
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
};

}  // namespace vella

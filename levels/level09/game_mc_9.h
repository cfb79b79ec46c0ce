// Level 9, the locked study: the template filled with this room's tables
// (level09_data.h) and its scene scripts. The chest's three-wheel lock gives
// the Book, whose open pages hold the terminal's codes; the figure drawn in
// one stroke opens the cabinet on the PenDrive; the PenDrive starts the
// computer, which opens the terminal: two codes, then the picture of the
// painting put together from nine tiles. Behind the painting wall lies a
// second way out (sockets for the Knife and the Brush, a five-wheel lock, a
// door), which the room's own hotspots never open.
#pragma once

#include "engine/game_mc.h"
#include "engine/tile_swap.h"
#include "levels/level09/code_keypad.h"
#include "levels/level09/line_puzzle.h"

namespace vella {

class GameMc_9 : public GameMc {
public:
    GameMc_9();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers
    void main1Handler();
    void zoom1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void zoom4Handler();
    void zoom5Handler();
    void zoom6Handler();
    void zoom7Handler();
    void iner1Handler();

    // The terminal's three tasks, in their order.
    level09::CodeKeypad firstPad, secondPad;
    TileSwap tiles;
    // The cabinet's panel.
    level09::LinePuzzle lines;

private:
    // State labels share a form: stop, input on, then the label's own step.
    void stateStep(Clip* clip);
    // A socket of "zoom6" filled: both filled open the lock's state.
    void socketFilled(const char* mark, const char* other);
    void finished();
};

}  // namespace vella

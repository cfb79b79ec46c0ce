// Level 9's nine-tile board: the tiles a1..a9 of mc4.puzz65, set up when mc4
// stands at "a5" in "zoom4". Tile k is in place on frame k; the start frames
// 1 7 4 8 2 3 5 6 9 form the cycles (2 7 5) and (3 4 8 6), five exchanges
// at the least. A click selects (no sound, the tile stays where it is in
// the drawing order), the exchange starts at once, the board locks only
// itself, the same tile twice drops the selection, and the picture counts
// only once the clue view "zoom5" has been seen (puzzle5 >= 1); then mc4
// plays on from frame 8 and the tiles stay shown.
#pragma once

#include "engine/tile_swap.h"

namespace vella::level09 {

inline TileSwapSettings tileBoard() {
    TileSwapSettings s;
    s.prefix = "a";
    s.startFrames = {1, 7, 4, 8, 2, 3, 5, 6, 9};
    s.solvedFrames = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    s.glowBlur = 10;
    s.onPress = false;
    s.sound.clear();
    s.raiseTile = false;
    s.swapDelayMs = 0;
    s.settleMs = 100;
    s.lockLevel = false;
    s.sameTileRestarts = false;
    s.hideWhenSolved = false;
    s.canFinish = {atLeast("puzzle5", 1)};
    s.playOn = "mc4";
    s.playOnFrom = 8;
    return s;
}

}  // namespace vella::level09

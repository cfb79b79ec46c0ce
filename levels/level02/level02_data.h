// Level 2's data, in the engine's schema (engine/level_tables.h): its items,
// pick-ups, drop rules, bag tools, hub hints, sigil, story order, progress
// milestones, hint script and the nine-tile board. Every test is on the
// level's saved counters and flags, so the tables can be read, tested and
// checked against the package without running the level.
#pragma once

#include "engine/level_tables.h"
#include "engine/tile_swap.h"

namespace vella::level02 {

inline constexpr int kLevel = 2;
inline constexpr const char* kPackage = "VLM_2";

enum Item : int {
    kPhone = 1,
    kTrowel = 2,
    kKnife = 3,
    kBrush = 4,
    kGlue = 5,
    kMagnifier = 6,
    kKey = 7,
    kHandle = 8,
    kWheel = 9,
    kHammer = 10,
    kScroll = 11,
    kWheelWithHandle = 12,
};
inline constexpr int kItemCount = 12;

// Every table of the room, as GameMc_2 holds them.
LevelTables tables();

// The nine tiles q1..q9 of mc3, set up when mc3 stands at "a2" in "zoom3":
// tile qk starts on frame 10 - k, and the picture is whole at
// 5 3 7 9 8 4 2 1 6; solved, puzzle3 := 2 and mc3 plays on from frame 3.
TileSwapSettings tileBoard();

}  // namespace vella::level02

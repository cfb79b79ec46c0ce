// The Queen's chamber as data: the Sword, the Cutter, the Box with its four
// dials, the Ball, the Stone, the Buttons, the Opener, the Symbol and the
// Queen's locket with where they lie and go, the hub's hint order, the
// story's order, the eight milestones and the hint script, all in the
// engine's schema (engine/level_tables.h).
#pragma once

#include "engine/common_items.h"
#include "engine/level_tables.h"

namespace vella::level04 {

inline constexpr int kLevel = 4;
inline constexpr const char* kPackage = "VLM_4";
inline constexpr int kSigil = 2;

// The room's items keep the ids its pictures are drawn at: the six tools,
// then the Sword; the Key, never given here, sits between the locket and
// the Buttons.
enum Item : int {
    kSword = 7,
    kCutter,
    kBox,
    kBall,
    kStone,
    kLocket,
    kKey,
    kButtons,
    kOpener,
    kSymbol,
};
inline constexpr int kItemCount = kSymbol;

// The four dials of the Box: their start frames; all on frame 1 open it.
inline constexpr int kDialStarts[4] = {2, 2, 3, 3};

// Every table of the room, as GameMc_4 holds them.
LevelTables tables();

}  // namespace vella::level04

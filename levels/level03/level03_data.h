// Level 3's data, in the engine's schema (engine/level_tables.h): its items,
// pick-ups, drop rules, hub hints, story order, progress milestones and hint
// script. Every test is on the level's saved counters and flags (and, in the
// crane's view, the crane's state label), so the tables can be read, tested
// and checked against the package without running the level.
#pragma once

#include "engine/level_tables.h"

namespace vella::level03 {

inline constexpr int kLevel = 3;
inline constexpr const char* kPackage = "VLM_3";

enum Item : int {
    kPhone = 1,
    kKnife = 3,
    kKey = 7,
    kBox = 8,
    kCrowBar = 9,
    kGearWheel = 10,
    kLiftingHook = 11,
};
inline constexpr int kItemCount = 11;

// Every table of the room, as GameMc_3 holds them.
LevelTables tables();

}  // namespace vella::level03

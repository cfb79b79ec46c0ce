// The harbour warehouse as data: the Box, the Crow bar, the Gear Wheel and
// the Lifting hook with where they lie and go, the hub's hint order, the
// story's order, the six milestones and the hint script, all in the engine's
// schema (engine/level_tables.h). Its tests read the saved counters and
// flags, and in the crane's view the crane's state label.
#pragma once

#include "engine/common_items.h"
#include "engine/level_tables.h"

namespace vella::level03 {

inline constexpr int kLevel = 3;
inline constexpr const char* kPackage = "VLM_3";

// After the common items (the bag's tools and the Key, engine/common_items.h).
enum Item : int { kBox = kCommonItems + 1, kCrowBar, kGearWheel, kLiftingHook };
inline constexpr int kItemCount = kLiftingHook;

// Every table of the room, as GameMc_3 holds them.
LevelTables tables();

}  // namespace vella::level03

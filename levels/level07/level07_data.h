// The study as data: the Key and the Book with where they lie and go, the
// Magnifier's three targets, the hub's hint order, the six milestones and the
// hint script, all in the engine's schema (engine/level_tables.h). The
// script's tests read the saved counters and flags and, in the views whose
// hints follow their scene clip, that clip's state label.
#pragma once

#include "engine/common_items.h"
#include "engine/level_tables.h"

namespace vella::level07 {

inline constexpr int kLevel = 7;
inline constexpr const char* kPackage = "VLM_7";

// After the common items (the bag's tools and a Key this room never gives).
enum Item : int { kDrawerKey = kCommonItems + 1, kBook };
inline constexpr int kItemCount = kBook;

// Every table of the room, as GameMc_7 holds them.
LevelTables tables();

}  // namespace vella::level07

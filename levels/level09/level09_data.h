// The study as data: the Book and the PenDrive with where they lie and go,
// the hub's hint order, the seven milestones and the hint script, in the
// engine's schema (engine/level_tables.h). Most tests read the saved
// counters; "zoom4"'s hints read the state its screen clip rests at.
#pragma once

#include <string>
#include <vector>

#include "engine/common_items.h"
#include "engine/level_tables.h"

namespace vella::level09 {

inline constexpr int kLevel = 9;
inline constexpr const char* kPackage = "VLM_9";

// After the common items (the bag's tools and the Key, engine/common_items.h).
enum Item : int { kBook = kCommonItems + 1, kPenDrive };
inline constexpr int kItemCount = kPenDrive;

// The dial locks' answers: the frame each display must show.
inline const std::vector<int> kChestCode{2, 3, 5};
inline const std::vector<int> kSocketCode{3, 4, 1, 2, 5};
// The keypads' codes.
inline constexpr const char* kFirstCode = "8365";
inline constexpr const char* kSecondCode = "1225";

// Every table of the room, as GameMc_9 holds them (the hooks that need the
// running level are added by the class).
LevelTables tables();

}  // namespace vella::level09

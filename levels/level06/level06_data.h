// The study as data: the Phone, the two Books and the door key with where
// they lie and open, the hub's hint order, the story's order, the nine
// milestones and the hint script, in the engine's schema
// (engine/level_tables.h); and the settings of the room's four puzzles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/common_items.h"
#include "engine/level_tables.h"
#include "engine/tile_swap.h"

namespace vella::level06 {

inline constexpr int kLevel = 6;
inline constexpr const char* kPackage = "VLM_6";

// After the common items (the bag's tools and the Key, engine/common_items.h).
enum Item : int { kHandset = kCommonItems + 1, kRedBook, kBlueBook, kNotebook, kDoorKey };
inline constexpr int kItemCount = kDoorKey;

// The close-up a view was opened from (the hint script asks); the level
// passes its own, tests a stand-in.
using OpenedFrom = std::function<std::string()>;

// Every table of the room, as GameMc_6 holds them.
LevelTables tables(OpenedFrom openedFrom);

// The tile row under the clue of "zoom2": five pictures, neighbours trade.
TileSwapSettings tileRow();

// The phone's keys, in the order the open red Book gives them.
inline const std::string kPhoneOrder = "n1n4n7n5n6n9";
// The nine wheels of the dial lock, by wheel (index 0 unused).
inline const std::vector<int> kDialAnswer{0, 3, 4, 5, 7, 2, 9, 8, 1, 6};
// The keypad's code, as its four fields read it.
inline const std::vector<std::string> kKeypadCode{"2", "4", "6", "9"};

}  // namespace vella::level06

// The vault of symbols as data: the two Symbol Pieces, the three Symbols and
// where they lie and go, the two dial locks' answers, the hub's hint order,
// the story's order, the seven milestones and the hint script, all in the
// engine's schema (engine/level_tables.h). The tests read the saved counters
// and flags, the state labels of mc6 and imc1, and, in the sockets' view,
// which Symbol the strip shows first.
#pragma once

#include <functional>

#include "engine/common_items.h"
#include "engine/level_tables.h"

namespace vella::level05 {

inline constexpr int kLevel = 5;
inline constexpr const char* kPackage = "VLM_5";

// After the common items (the bag's tools and the Key, engine/common_items.h):
// the two halves of the stone Symbol, the bronze and the jade Symbol, and
// the stone Symbol glued from the halves.
enum Item : int { kPieceLeft = kCommonItems + 1, kPieceRight, kMoonSymbol, kSpiralSymbol, kStoneSymbol };
inline constexpr int kItemCount = kStoneSymbol;

// The frames wheels 1, 2, ... must show (index 0 unused): the chest's three
// wheels and the door's five.
inline const std::vector<int> kChestCode{0, 1, 3, 2};
inline const std::vector<int> kDoorCode{0, 4, 5, 2, 3, 6};

// The first Symbol for the sockets that a shown strip slot holds, searched
// from slot 1 (kMoonSymbol, kSpiralSymbol or 0).
using SocketSymbolInStrip = std::function<int()>;

// Every table of the room, as GameMc_5 holds them.
LevelTables tables(SocketSymbolInStrip socketSymbol);

}  // namespace vella::level05

// The astronomer's study as data: the three Symbols, the Box, the File and
// the Key with where they lie and go, the hub's hint order, the objectives,
// the cutscene, the seven milestones and the hint script, all in the
// engine's schema (engine/level_tables.h). Its tests read the saved counters
// and flags; two hint rows need more (the strip, the close-up's way back)
// and ask the level through `HintHooks`.
#pragma once

#include <functional>

#include "engine/common_items.h"
#include "engine/level_tables.h"
#include "engine/sequence_lock.h"

namespace vella::level08 {

inline constexpr int kLevel = 8;
inline constexpr const char* kPackage = "VLM_8";
inline constexpr int kSigil = 4;

// After the common items (the bag's tools and the Key, engine/common_items.h).
enum Item : int { kSun = kCommonItems + 1, kBox, kMoon, kFile, kKey, kStar };
inline constexpr int kItemCount = kStar;

// The Box's sixteen switches: the frame each must show (2 on, 1 off).
inline const std::vector<int>& switchAnswer() {
    static const std::vector<int> a{0, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1};
    return a;
}

struct HintHooks {
    // The Symbol in the first strip slot that shows one (0: none).
    std::function<int()> firstSymbol;
    // The close-up was opened from the wall panel's view.
    std::function<bool()> openedFromPanel;
};

// Every table of the room, as GameMc_8 holds them.
LevelTables tables(const HintHooks& hooks);
// The wall panel's seven buttons, pressed in the File's order.
SequenceLockSettings panelLock();

}  // namespace vella::level08

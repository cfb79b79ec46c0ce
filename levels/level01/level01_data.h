// Level 1's data, in the engine's schema (engine/level_tables.h): its items,
// pick-ups (the Key, the Note and the six bag tools, which go into the bag
// as they are found), the chest's drop rule, hub hints, story, progress,
// hint script, the door's lock and the tour's steps. Every test is on the
// level's saved counters and flags.
#pragma once

#include "engine/item_bag.h"
#include "engine/level_tables.h"
#include "engine/sequence_lock.h"
#include "engine/tutorial.h"

namespace vella::level01 {

inline constexpr int kLevel = 1;
inline constexpr const char* kPackage = "VLM_1";

// After the six bag tools (ItemBag's kPhone to kMagnifier), the room's own.
enum Item : int { kKey = 7, kNote = 8 };
inline constexpr int kItemCount = 8;

// Every table of the room, as GameMc_1 holds them.
LevelTables tables();

// The door's four buttons (b1 red, b2 blue, b3 green, b4 yellow) pressed in
// the note's order, green, red, yellow, blue: puzzle4 counts the right
// presses, puzzle5 := 1 opens the door.
SequenceLockSettings doorLock();

// The tour: one step for each gesture the later levels take for granted.
TutorialSettings tour();

}  // namespace vella::level01

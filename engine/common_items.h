// The items every level shares: the six bag tools (ids 1 to 6) and the Key
// (id 7), named in the game's 25 languages. A level names only its own items,
// from id 8 on, and joins them to these.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/item_bag.h"

namespace vella {

// The six bag tools (BagTool, engine/item_bag.h), then the Key.
inline constexpr int kCommonItems = 7;
inline constexpr int kItemLanguages = 25;

// Row n - 1 is language n of the game's language list (1 English); entry
// k - 1 is item k's name.
using CommonItemNames = std::array<std::array<const char*, kCommonItems>, kItemLanguages>;
const CommonItemNames& commonItemNames();

// The item-name lists of a level (tables.itemNames): per language "" at index
// 0, the common items, then the level's own (`own[n - 1]` for language n,
// its item 8 first). A language the level leaves out takes English.
std::vector<std::vector<std::string>> itemNamesWith(const std::vector<std::vector<std::string>>& own);

}  // namespace vella

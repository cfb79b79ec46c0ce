// The ten shard files that hold the levels' saves, ten levels a file (the last
// eleven), and which of them the save record carries too (levels 1 to 50).
#pragma once

#include <array>
#include <optional>
#include <string>

namespace vella {

struct ShardRange {
    int first, last;         // levels, inclusive
    const char* field;       // the shell field and, when mirrored, the record key
    const char* file;        // its file in private storage
    bool mirrored;           // carried by the save record as well
};

inline constexpr std::array<ShardRange, 10> kShardRanges{{
    {1, 10, "Object1to10", "File1to10.conf", true},
    {11, 20, "Object11to20", "File11to20.conf", true},
    {21, 30, "Object21to30", "File21to30.conf", true},
    {31, 40, "Object31to40", "File31to40.conf", true},
    {41, 50, "Object41to50", "File41to50.conf", true},
    {51, 60, "Object51to60", "File51to60.conf", false},
    {61, 70, "Object61to70", "File61to70.conf", false},
    {71, 80, "Object71to80", "File71to80.conf", false},
    {81, 90, "Object81to90", "File81to90.conf", false},
    {91, 101, "Object91to101", "File91to101.conf", false},
}};

inline constexpr int kLastLevel = 101;

// Index into kShardRanges of the shard that holds `level`; none outside 1..101.
inline std::optional<size_t> shardIndexFor(int level) {
    if (level < 1 || level > kLastLevel) return std::nullopt;
    return level <= 100 ? static_cast<size_t>((level - 1) / 10) : size_t{9};
}

// "Game" followed by the level number: the key of a level's save in its
// shard, and of a completed level in the record.
inline std::string gameKey(int level) { return "Game" + std::to_string(level); }

}  // namespace vella

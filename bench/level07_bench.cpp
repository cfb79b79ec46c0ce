// Level 7 as shipped, entered by a player who has finished levels 1 to 6.
// BM_EnterLevel7: from the tap on its map button to its title card, without
// the fixed time of the fake loading bar (its frames are run with the clock
// paused). Goal: under 20 ms.
// BM_Level7PeakMemory: the process's peak resident memory once the level has
// been played from the map to its results by its walkthrough. Goal: at most
// 150 MB. Both reported, never asserted.
#include <benchmark/benchmark.h>

#include "bench/level_entry.h"

using namespace vella::testing;

namespace {

void BM_EnterLevel7(benchmark::State& state) { enterLevelRepeatedly(state, 7); }
BENCHMARK(BM_EnterLevel7)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Level7PeakMemory(benchmark::State& state) { playLevelForPeakMemory(state, 7); }
BENCHMARK(BM_Level7PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Level 3 as shipped, entered by a player who has finished levels 1 and 2.
// BM_EnterLevel3: from the tap on its map button to its title card, without
// the fixed time of the fake loading bar (its frames are run with the clock
// paused). Goal: under 20 ms.
// BM_Level3PeakMemory: the process's peak resident memory once the level has
// been played from the map to its results by its walkthrough. Goal: at most
// 150 MB. Both reported, never asserted.
#include <benchmark/benchmark.h>

#include "bench/level_entry.h"
#include "bench/level_walk.h"

using namespace vella;
using namespace vella::testing;

namespace {

constexpr int kLevel = 3;

void BM_EnterLevel3(benchmark::State& state) {
    TempFolder data;
    Game game(reachedConfig(data, kLevel));
    if (!startToTitle(game)) {
        state.SkipWithError("the game did not reach its title");
        return;
    }
    AppShell& shell = game.shell();
    for (auto _ : state) {
        if (!enterTimed(state, game, kLevel) || !shell.runningLevel() || shell.runningLevel()->screenLabel() != "start") {
            state.SkipWithError(("level 3 did not reach its title card: " + shell.findPart<LevelHosting>()->loadError).c_str());
            break;
        }
        leaveTimed(state, game);
    }
}
BENCHMARK(BM_EnterLevel3)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Level3PeakMemory(benchmark::State& state) {
    for (auto _ : state)
        playWalkthroughFromMap(state, kLevel, [](Game& game) {
            // The achievement level 2's completion earned.
            if (Clip* msg = game.shell().find("achieveMsg1"); msg && msg->visible)
                game.driver().runLine("tap achieveMsg1.claimbtn");
        });
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Level3PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

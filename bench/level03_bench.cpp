// Level 3 as shipped, entered by a player who has finished levels 1 and 2.
// BM_EnterLevel3: from the tap on its map button to its title card, without
// the fixed time of the fake loading bar (its frames are run with the clock
// paused). Goal: under 20 ms.
// BM_Level3PeakMemory: the process's peak resident memory once the level has
// been played from the map to its results by its walkthrough. Goal: at most
// 150 MB. Both reported, never asserted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/level_entry.h"
#include "platform/scene/driver.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"
#include "tests/reached_record.h"
#include "tests/temp_folder.h"

using namespace vella;
using namespace vella::testing;

namespace {

constexpr int kLevel = 3;

bool startToTitle(Game& game) {
    if (!game.start()) return false;
    for (int t = 0; t < 30000 && game.shell().currentLabel() != "Title"; ++t) game.runtime().advance(1);
    return game.shell().currentLabel() == "Title";
}

void BM_EnterLevel3(benchmark::State& state) {
    TempFolder data;
    writeRecordReaching(data.path(), kLevel);
    GameConfig cfg;
    cfg.dataDir = data.path();
    cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
    Game game(cfg);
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

// The peak resident set of this process so far, in MB (VmHWM).
double peakMegabytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_Level3PeakMemory(benchmark::State& state) {
    std::vector<std::string> script;
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level03/walkthrough.play");
    for (std::string l; std::getline(in, l);) script.push_back(l);
    for (auto _ : state) {
        TempFolder data, shots;
        writeRecordReaching(data.path(), kLevel);
        GameConfig cfg;
        cfg.dataDir = data.path();
        cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
        Game game(cfg);
        if (!startToTitle(game)) {
            state.SkipWithError("the game did not reach its title");
            return;
        }
        game.driver().shotsDir = shots.path();
        bool onMap = false;
        for (const std::string& l : script) {
            // From the map on: the start-up and the achievement belong to
            // the run after level 2's.
            if (!onMap) {
                onMap = l == "tap lpan.a3";
                if (!onMap) continue;
                game.driver().runLine("tap start_mc");
                if (Clip* msg = game.shell().find("achieveMsg1"); msg && msg->visible)
                    game.driver().runLine("tap achieveMsg1.claimbtn");
            }
            if (!game.driver().runLine(l)) {
                state.SkipWithError(("walkthrough line \"" + l + "\": " + game.driver().error()).c_str());
                return;
            }
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Level3PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

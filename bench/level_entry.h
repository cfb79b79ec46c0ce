// The level benchmarks' shared parts. One entry into a level as they time
// it: from the tap on its map button to its first frame on "start", with the
// map and the fixed time of the fake loading bar run while the clock is
// paused; and a level's walkthrough played from the map for its peak memory.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/game.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"
#include "platform/scene/driver.h"
#include "tests/reached_record.h"
#include "tests/temp_folder.h"

namespace vella::testing {

// Leaves the timing paused on return: the caller checks what it needs, then
// calls leaveTimed. False when the level did not come up.
inline bool enterTimed(benchmark::State& state, Game& game, int level) {
    Runtime& rt = game.runtime();
    AppShell& shell = game.shell();
    auto* host = shell.findPart<LevelHosting>();
    auto* map = shell.findPart<LevelMap>();
    state.PauseTiming();
    rt.handle([&] { shell.gotoAndStop("gameselection"); });
    state.ResumeTiming();
    rt.handle([&] { map->onSlideChange(map->button(level)); });
    state.PauseTiming();
    while (host->stage() == LevelHosting::Stage::FakeBar) rt.advance(33);
    state.ResumeTiming();
    while (host->stage() == LevelHosting::Stage::Loading) rt.advance(33);
    state.PauseTiming();
    return host->stage() == LevelHosting::Stage::Shown;
}

// Back to the map, untimed, and the timing running again.
inline void leaveTimed(benchmark::State& state, Game& game) {
    game.runtime().handle([&] { game.shell().MainMenu(); });
    state.ResumeTiming();
}

// A game on the record of a player who has reached `level`, in `dataDir`.
inline GameConfig reachingConfig(const std::string& dataDir, int level) {
    writeRecordReaching(dataDir, level);
    GameConfig cfg;
    cfg.dataDir = dataDir;
    cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
    return cfg;
}

// Starts the game and runs it to its title; false when it never gets there.
inline bool startToTitle(Game& game) {
    if (!game.start()) return false;
    for (int t = 0; t < 30000 && game.shell().currentLabel() != "Title"; ++t) game.runtime().advance(1);
    return game.shell().currentLabel() == "Title";
}

// The peak resident set of this process so far, in MB (VmHWM).
inline double peakMegabytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Plays a shipped level's walkthrough from its tap on the map's button on,
// on a game at its title (the start-up lines belong to a chained run);
// "" when every line played, else the line and why it failed.
inline std::string playFromMap(Game& game, int level) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "level%02d", level);
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/" + folder + "/walkthrough.play");
    const std::string button = "tap lpan.a" + std::to_string(level);
    bool onMap = false;
    for (std::string l; std::getline(in, l);) {
        if (!onMap) {
            onMap = l == button;
            if (!onMap) continue;
            game.driver().runLine("tap start_mc");
            if (Clip* msg = game.shell().find("achieveMsg1"); msg && msg->visible)
                game.driver().runLine("tap achieveMsg1.claimbtn");
        }
        if (!game.driver().runLine(l)) return "walkthrough line \"" + l + "\": " + game.driver().error();
    }
    return onMap ? "" : "the walkthrough has no line " + button;
}

// The level-entry benchmark of a shipped level: each iteration one entry
// from its map button to its title card, then back to the map.
inline void enterLevelBench(benchmark::State& state, int level) {
    TempFolder data;
    Game game(reachingConfig(data.path(), level));
    if (!startToTitle(game)) {
        state.SkipWithError("the game did not reach its title");
        return;
    }
    AppShell& shell = game.shell();
    for (auto _ : state) {
        if (!enterTimed(state, game, level) || !shell.runningLevel() || shell.runningLevel()->screenLabel() != "start") {
            state.SkipWithError(("level " + std::to_string(level) + " did not reach its title card: " +
                                 shell.findPart<LevelHosting>()->loadError)
                                    .c_str());
            break;
        }
        leaveTimed(state, game);
    }
}

// The peak-memory benchmark of a shipped level: its walkthrough from the map
// to its results, then the process's peak resident set as "peak_MB".
inline void peakMemoryBench(benchmark::State& state, int level) {
    for (auto _ : state) {
        TempFolder data, shots;
        Game game(reachingConfig(data.path(), level));
        if (!startToTitle(game)) {
            state.SkipWithError("the game did not reach its title");
            return;
        }
        game.driver().shotsDir = shots.path();
        if (const std::string failed = playFromMap(game, level); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace vella::testing

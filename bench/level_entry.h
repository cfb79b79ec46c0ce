// One entry into a level as the benchmarks time it: from the tap on its map
// button to its first frame on "start", with the map and the fixed time of
// the fake loading bar run while the clock is paused; and a shipped level
// played by its walkthrough for the peak memory it takes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/scene/driver.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"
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

// A game on a data folder of a player who has reached `level`, started up
// to its title; null when it never got there.
inline std::unique_ptr<Game> gameReaching(const std::string& dataDir, int level) {
    writeRecordReaching(dataDir, level);
    GameConfig cfg;
    cfg.dataDir = dataDir;
    cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
    auto game = std::make_unique<Game>(cfg);
    if (!game->start()) return nullptr;
    for (int t = 0; t < 30000 && game->shell().currentLabel() != "Title"; ++t) game->runtime().advance(1);
    return game->shell().currentLabel() == "Title" ? std::move(game) : nullptr;
}

// Shipped level `level`, entered again and again from the map by a player
// who reached it: the time from the tap on its button to its title card.
inline void enterLevelRepeatedly(benchmark::State& state, int level) {
    TempFolder data;
    std::unique_ptr<Game> game = gameReaching(data.path(), level);
    if (!game) {
        state.SkipWithError("the game did not reach its title");
        return;
    }
    AppShell& shell = game->shell();
    for (auto _ : state) {
        if (!enterTimed(state, *game, level) || !shell.runningLevel() || shell.runningLevel()->screenLabel() != "start") {
            state.SkipWithError(("level " + std::to_string(level) + " did not reach its title card: " +
                                 shell.findPart<LevelHosting>()->loadError)
                                    .c_str());
            break;
        }
        leaveTimed(state, *game);
    }
}

// The peak resident set of this process so far, in MB (VmHWM).
inline double peakMegabytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Shipped level `level` played by its walkthrough from the map to its
// results, then the process's peak memory reported as peak_MB.
inline void playLevelForPeakMemory(benchmark::State& state, int level) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "level%02d", level);
    std::vector<std::string> script;
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/" + folder + "/walkthrough.play");
    for (std::string l; std::getline(in, l);) script.push_back(l);
    const std::string button = "tap lpan.a" + std::to_string(level);
    for (auto _ : state) {
        TempFolder data, shots;
        std::unique_ptr<Game> game = gameReaching(data.path(), level);
        if (!game) {
            state.SkipWithError("the game did not reach its title");
            return;
        }
        game->driver().shotsDir = shots.path();
        bool onMap = false;
        for (const std::string& l : script) {
            // From the map on: the start-up and an achievement to claim
            // belong to the run after the level before.
            if (!onMap) {
                onMap = l == button;
                if (!onMap) continue;
                game->driver().runLine("tap start_mc");
                if (Clip* msg = game->shell().find("achieveMsg1"); msg && msg->visible)
                    game->driver().runLine("tap achieveMsg1.claimbtn");
            }
            if (!game->driver().runLine(l)) {
                state.SkipWithError(("walkthrough line \"" + l + "\": " + game->driver().error()).c_str());
                return;
            }
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace vella::testing

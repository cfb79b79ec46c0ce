// What the level benchmarks share besides the timed entry: the game brought
// up to its title on a data folder of a player who reached the level, the
// level's walkthrough played from its map button on, and the peak memory.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/level_entry.h"
#include "platform/scene/driver.h"
#include "tests/reached_record.h"
#include "tests/temp_folder.h"

namespace vella::testing {

inline GameConfig reachedConfig(const TempFolder& data, int level) {
    writeRecordReaching(data.path(), level);
    GameConfig cfg;
    cfg.dataDir = data.path();
    cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
    return cfg;
}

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

// Plays levels/levelNN/walkthrough.play from its tap on the level's map
// button to its end, claiming first the achievement the finished levels
// earned. Reports a failing line through the state.
inline void playWalkthroughFromMap(benchmark::State& state, int level) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "level%02d", level);
    std::vector<std::string> script;
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/" + folder + "/walkthrough.play");
    for (std::string l; std::getline(in, l);) script.push_back(l);
    const std::string button = "tap lpan.a" + std::to_string(level);
    TempFolder data, shots;
    Game game(reachedConfig(data, level));
    if (!startToTitle(game)) return state.SkipWithError("the game did not reach its title");
    game.driver().shotsDir = shots.path();
    bool started = false;
    for (const std::string& l : script) {
        // From the map on: the start-up belongs to the run before.
        if (!started) {
            started = l == button;
            if (!started) continue;
            game.driver().runLine("tap start_mc");
            if (Clip* msg = game.shell().find("achieveMsg1"); msg && msg->visible)
                game.driver().runLine("tap achieveMsg1.claimbtn");
        }
        if (!game.driver().runLine(l))
            return state.SkipWithError(("walkthrough line \"" + l + "\": " + game.driver().error()).c_str());
    }
}

// Enters the level from its map button again and again, timing each entry
// up to its title card.
inline void enterRepeatedly(benchmark::State& state, int level) {
    TempFolder data;
    Game game(reachedConfig(data, level));
    if (!startToTitle(game)) return state.SkipWithError("the game did not reach its title");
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

}  // namespace vella::testing

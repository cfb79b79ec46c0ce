// One entry into a level as the benchmarks time it: from the tap on its map
// button to its first frame on "start", with the map and the fixed time of
// the fake loading bar run while the clock is paused; and a shipped level
// played by its walkthrough for the peak memory it takes, in a process of
// its own.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
// results, `afterLine` run after each line; what went wrong, or empty.
inline std::string playLevelFromMap(int level, const std::function<void(Game&)>& afterLine = {}) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "level%02d", level);
    std::vector<std::string> script;
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/" + folder + "/walkthrough.play");
    for (std::string l; std::getline(in, l);) script.push_back(l);
    const std::string button = "tap lpan.a" + std::to_string(level);
    TempFolder data, shots;
    std::unique_ptr<Game> game = gameReaching(data.path(), level);
    if (!game) return "the game did not reach its title";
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
        if (!game->driver().runLine(l)) return "walkthrough line \"" + l + "\": " + game->driver().error();
        if (afterLine) afterLine(*game);
    }
    return onMap ? "" : "the walkthrough never taps " + button;
}

// The peak memory of `work` (what went wrong, or empty) as peak_MB, in a
// process of its own: a process's peak counts all it ever held, so what ran
// before in this one would raise it. This program runs again filtered to
// the benchmark `name`, does the work there and hands the figure back.
inline void peakInOwnProcess(benchmark::State& state, const std::string& name,
                             const std::function<std::string()>& work) {
    constexpr const char* kOut = "VELLA_PEAK_OUT";
    if (const char* out = std::getenv(kOut)) {  // the run of its own
        std::string error;
        for (auto _ : state) error = work();
        std::ofstream(out) << (error.empty() ? "peak " + std::to_string(peakMegabytes()) : "error " + error);
        if (!error.empty()) state.SkipWithError(error.c_str());
        return;
    }
    TempFolder folder;
    const std::string file = folder.file("peak");
    std::string filter = "--benchmark_filter=^" + name + "(/|$)", var = std::string(kOut) + "=" + file;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(var.data());
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;  // its table of results is this one's row
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    std::string said;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, self, &quiet, nullptr, argv, env.data()) != 0 || waitpid(pid, &status, 0) != pid) {
            said = "error cannot run this program again";
            break;
        }
        std::ifstream in(file);
        std::getline(in, said);
    }
    posix_spawn_file_actions_destroy(&quiet);
    if (said.rfind("peak ", 0) == 0) state.counters["peak_MB"] = std::stod(said.substr(5));
    else state.SkipWithError(said.empty() ? "the run of its own reported nothing" : said.substr(6).c_str());
}

// Shipped level `level` played from the map to its results, for the peak
// memory it takes (the benchmark is named BM_Level<level>PeakMemory).
inline void playLevelForPeakMemory(benchmark::State& state, int level) {
    peakInOwnProcess(state, "BM_Level" + std::to_string(level) + "PeakMemory", [&] { return playLevelFromMap(level); });
}

}  // namespace vella::testing

// One entry into a level as the benchmarks time it: from the tap on its map
// button to its first frame on "start", with the map and the fixed time of
// the fake loading bar run while the clock is paused.
#pragma once

#include <benchmark/benchmark.h>

#include "app/game.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"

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

}  // namespace vella::testing

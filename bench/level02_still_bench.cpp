// What a still room costs: level 2's hub as its walkthrough reaches it, with
// nothing moving but its clock. Offscreen over 300 display frames at 60 Hz:
// the time of those frames against a full draw of the same screen
// (pct_of_draw). In a window of an X server (Xvfb), the hub and the title for
// 20 s each, on the game's clock moved by the real one: this process's CPU
// (goal cpu_pct_of_core < 2). And the peak resident memory of a process that
// plays the whole walkthrough from the map, headless and in a window (goal
// peak_MB <= 150 each). Reported, never asserted.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/level02_walk.h"
#include "bench/level_entry.h"
#include "bench/process_figures.h"
#include "platform/media/render.h"
#include "platform/media/window.h"
#include "tests/xvfb.h"

using namespace vella;
using namespace vella::testing;

namespace {

using Clock = std::chrono::steady_clock;

void BM_Level2StillHub(benchmark::State& state) {
    Level2Walk level("screenshot l2-hub.png");
    if (!level.ok()) return state.SkipWithError(level.error.c_str());
    Runtime& rt = level.game->runtime();
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    auto full = Renderer::offscreen(kStageWidth, kStageHeight);
    for (int i = 0; i < 3; ++i) full->draw(rt), renderer->draw(rt);
    auto t = Clock::now();
    for (int i = 0; i < 20; ++i) {
        full->invalidate();
        full->draw(rt);
    }
    const double fullMs = std::chrono::duration<double, std::milli>(Clock::now() - t).count() / 20;
    constexpr int kFrames = 300;
    double spent = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        const int64_t before = renderer->framesDrawn();
        t = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            rt.advance(16);
            renderer->drawIfChanged(rt);
        }
        spent += std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        drawn += renderer->framesDrawn() - before;
    }
    const double perFrame = spent / double(state.iterations()) / kFrames;
    state.counters["drawn_of_300"] = double(drawn) / double(state.iterations());
    state.counters["full_draw_ms"] = fullMs;
    state.counters["pct_of_draw"] = perFrame / fullMs * 100;
    state.SetLabel("the clock's seconds only");
}
BENCHMARK(BM_Level2StillHub)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window loop's work on a still screen for 20 s: events, the movie's
// ticks on time, a draw and a present only when the stage changed.
void stillInWindow(benchmark::State& state, const std::string& upTo) {
    vella::testing::Xvfb x;
    std::string why;
    if (!x.startForSdl(&why)) return state.SkipWithError(("no X server: " + why).c_str());
    for (auto _ : state) {
        Level2Walk level(upTo);
        if (!level.ok()) return state.SkipWithError(level.error.c_str());
        Runtime& rt = level.game->runtime();
        auto window = Window::open({}, &why);
        if (!window) return state.SkipWithError(why.c_str());
        Renderer& r = window->renderer();
        auto start = Clock::now();
        auto ms = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(); };
        int64_t moved = 0;
        double cpuFrom = 0, tickS = 0, drawS = 0, presentS = 0;
        int draws = 0;
        while (ms() < 22000) {
            if (cpuFrom == 0 && ms() >= 2000) cpuFrom = cpuSeconds();
            SDL_Event e;
            while (SDL_PollEvent(&e)) window->handle(e, rt);
            const int64_t now = ms();
            auto t0 = Clock::now();
            rt.advance(now - moved);
            auto t1 = Clock::now();
            moved = now;
            if (r.drawIfChanged(rt)) {
                auto t2 = Clock::now();
                r.present();
                presentS += std::chrono::duration<double>(Clock::now() - t2).count();
                drawS += std::chrono::duration<double>(t2 - t1).count();
                ++draws;
            }
            tickS += std::chrono::duration<double>(t1 - t0).count();
            SDL_WaitEventTimeout(nullptr, int(rt.frameMs() - (ms() - now) % rt.frameMs()));
        }
        state.counters["cpu_pct_of_core"] = (cpuSeconds() - cpuFrom) / 20.0 * 100;
        state.counters["ticks_ms"] = tickS * 1e3;
        state.counters["draws_ms"] = drawS * 1e3;
        state.counters["presents_ms"] = presentS * 1e3;
        state.counters["draws"] = draws;  // the ms above are wall time of all of them
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r.sdl(), &info) == 0) state.SetLabel(std::string("goal cpu_pct_of_core < 2; ") + info.name);
    }
}

void BM_Level2HubInWindow(benchmark::State& state) { stillInWindow(state, "screenshot l2-hub.png"); }
BENCHMARK(BM_Level2HubInWindow)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TitleInWindow(benchmark::State& state) { stillInWindow(state, "tap start_mc"); }
BENCHMARK(BM_TitleInWindow)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Level2PeakMemory(benchmark::State& state) { playLevelForPeakMemory(state, 2); }
BENCHMARK(BM_Level2PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same in a window of an X server, the frame of every line drawn and
// sent to it.
void BM_Level2PeakMemoryInWindow(benchmark::State& state) {
    peakInOwnProcess(state, "BM_Level2PeakMemoryInWindow", [] {
        vella::testing::Xvfb x;
        std::string why;
        if (!x.startForSdl(&why)) return "no X server: " + why;
        auto window = Window::open({}, &why);
        if (!window) return why;
        return playLevelFromMap(2, [&](Game& game) {
            // Its events are not the walkthrough's: a focus change would pause the level.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            Renderer& r = window->renderer();
            if (r.drawIfChanged(game.runtime())) r.present();
        });
    });
}
BENCHMARK(BM_Level2PeakMemoryInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

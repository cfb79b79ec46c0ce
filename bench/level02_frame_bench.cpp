// What a real room costs to draw: level 2's hub and its zoom2 view as its
// walkthrough reaches them (HUD, strip, clock), one movie tick plus a full
// software render, against the floor of one full-stage opaque copy timed in
// the same process (x_floor; goal <= 3). Also the level's title card drawn
// for the first time against the second time (first_over_second; goal
// <= 1.5), and the render time of a stage of 100 to 3,000 clips, each with
// its own text (us_per_clip stays flat: no step). Reported, never asserted.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/level02_walk.h"
#include "shell/level_api.h"
#include "platform/media/render.h"
#include "platform/scene/runtime.h"

using namespace vella;
using vella::testing::Level2Walk;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One full-stage opaque copy into the same kind of surface the renderer draws to.
struct Floor {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kStageWidth, kStageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, kStageWidth, kStageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    Floor() {
        SDL_FillRect(from, nullptr, 0xff336699u);
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    }
    ~Floor() {
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
    double once() {
        auto t = Clock::now();
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
        return secondsSince(t);
    }
};

void roomFrame(benchmark::State& state, const char* shot) {
    Level2Walk level("screenshot " + std::string(shot));
    if (!level.ok()) return state.SkipWithError(level.error.c_str());
    Runtime& rt = level.game->runtime();
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    renderer->setLanguage(level.game->shell().Language);
    Floor floor;
    for (int i = 0; i < 5; ++i) renderer->draw(rt.stage()), floor.once();  // caches warm
    double frames = 0, floors = 0, ticks = 0;
    for (auto _ : state) {
        renderer->invalidate();  // drawn whole, not only what changed
        auto t = Clock::now();
        rt.advance(rt.frameMs());
        ticks += secondsSince(t);
        renderer->draw(rt.stage());
        const double frame = secondsSince(t);
        state.SetIterationTime(frame);
        frames += frame;
        floors += floor.once();  // side by side, so drift hits both
    }
    state.counters["floor_ms"] = benchmark::Counter(floors * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["tick_ms"] = benchmark::Counter(ticks * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floors > 0 ? frames / floors : 0;
    state.SetLabel("goal x_floor <= 3");
}

void BM_Level2HubFrame(benchmark::State& state) { roomFrame(state, "l2-hub.png"); }
BENCHMARK(BM_Level2HubFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Level2Zoom2Frame(benchmark::State& state) { roomFrame(state, "l2-zoom2.png"); }
BENCHMARK(BM_Level2Zoom2Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The title card's first frame with the level as it is just loaded, against
// its second: what loading made ready shows here. The renderer draws the
// run from its start (after each line of the walkthrough), as a window's
// does, and makes the level's pictures when the runtime asks.
void BM_Level2TitleCardFirstFrame(benchmark::State& state) {
    double ratio = 0, first = 0;
    for (auto _ : state) {
        auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
        Owner owner;
        first = 0;
        auto prepare = [&](Game& game) {
            game.runtime().setDrawingPreparer(owner, [&](const Clip& c) {
                renderer->setLanguage(game.runtime().language);
                renderer->prepare(c);
            });
        };
        auto draw = [&](Game& game) {
            LevelApi* lv = game.shell().runningLevel();
            const bool card = first == 0 && lv && lv->screenLabel() == "start";
            auto t = Clock::now();
            renderer->draw(game.runtime());
            if (card) first = secondsSince(t);
        };
        Level2Walk level("screenshot l2-title.png", prepare, draw);
        if (!level.ok()) return state.SkipWithError(level.error.c_str());
        if (first == 0) return state.SkipWithError("the title card was never drawn");
        Runtime& rt = level.game->runtime();
        renderer->invalidate();
        auto t = Clock::now();
        renderer->draw(rt);
        const double second = secondsSince(t);
        state.SetIterationTime(first);
        ratio = second > 0 ? first / second : 0;
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["first_over_second"] = ratio;
    state.SetLabel("goal first_over_second <= 1.5");
}
BENCHMARK(BM_Level2TitleCardFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// N clips, each a small panel with a text of its own, drawn again and again.
void BM_ClipsWithTexts(benchmark::State& state) {
    VirtualClock clock;
    Runtime rt{clock};
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto c = std::make_shared<Clip>();
        Drawing d;
        d.kind = Drawing::Kind::Rect;
        d.box = {0, 0, 40, 16};
        d.fill = {40, 60, 90, 200};
        c->drawings.push_back(d);
        c->makeTextField({.size = 10}, {0, 0, 40, 16});
        c->setText("n" + std::to_string(i));
        c->x = (i * 41) % 1180;
        c->y = ((i * 41) / 1180 * 17) % 850;
        rt.stage().addChild(c);
    }
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    renderer->draw(rt.stage());
    double spent = 0;
    for (auto _ : state) {
        renderer->invalidate();  // drawn whole
        auto t = Clock::now();
        renderer->draw(rt.stage());
        spent += secondsSince(t);
    }
    state.counters["us_per_clip"] = spent * 1e6 / double(state.iterations()) / n;
    state.SetLabel("goal us_per_clip flat from 100 to 3000");
}
BENCHMARK(BM_ClipsWithTexts)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

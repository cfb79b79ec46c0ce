// One movie tick of a 300-clip scene with text, with and without a full
// software render at 1220 x 868. Goals: tick + render at most 3 times one
// full-stage opaque copy (measured in the same run), the tick alone below
// 0.1 ms. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"

using namespace vella;

namespace {

struct Tiles {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("bench");

    Tiles() {
        // A two-frame tile that blinks as it plays, so every tick moves clips.
        SymbolDef tile;
        tile.linkage = "Tile";
        tile.frames = 2;
        tile.autoplay = true;
        for (int f = 1; f <= 2; ++f) {
            Drawing d;
            d.kind = Drawing::Kind::RoundRect;
            d.box = {0, 0, 56, 52};
            d.radius = 6;
            d.fill = f == 1 ? Color{60, 90, 140, 255} : Color{70, 110, 160, 255};
            d.line = {255, 255, 255, 255};
            d.lineWidth = 1;
            d.from = d.to = f;
            tile.drawings.push_back(d);
        }
        space->define(tile);
        TextStyle style;
        style.size = 13;
        style.align = TextAlign::Center;
        for (int i = 0; i < 300; ++i) {
            ClipPtr c = space->create("Tile", rt);
            c->x = 10 + (i % 20) * 60;
            c->y = 10 + (i / 20) * 57;
            c->makeTextField(style, {2, 16, 52, 20});
            c->setText("Item " + std::to_string(i));
            c->glow.on = i % 50 == 0;
            rt.stage().addChild(c);
        }
        rt.flushScripts();
    }
};

using Ms = std::chrono::duration<double, std::milli>;

// The least a frame can cost: one opaque copy of a whole stage, median of many.
double fullStageCopyMs() {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kStageWidth, kStageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, kStageWidth, kStageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(from, nullptr, 0xff336699);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    std::vector<double> times;
    for (int i = 0; i < 101; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        SDL_BlitSurface(from, nullptr, to, nullptr);
        times.push_back(Ms(std::chrono::steady_clock::now() - t0).count());
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

void BM_TickAndSoftwareRender(benchmark::State& state) {
    Tiles scene;
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    renderer->draw(scene.rt.stage());  // text is laid out once, then cached
    const double floor = fullStageCopyMs();
    double spent = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.rt.tick();
        renderer->draw(scene.rt.stage());
        spent += Ms(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = spent / double(state.iterations()) / floor;
    state.SetLabel("goal x_floor <= 3");
}
BENCHMARK(BM_TickAndSoftwareRender)->Unit(benchmark::kMillisecond);

void BM_TickOnly(benchmark::State& state) {
    Tiles scene;
    for (auto _ : state) scene.rt.tick();
    state.SetLabel("goal < 0.1 ms");
}
BENCHMARK(BM_TickOnly)->Unit(benchmark::kMicrosecond);

// What a frame costs when every text must be laid out again (a language
// change, a resize): the text cache emptied each time.
void BM_RenderWithColdTextCache(benchmark::State& state) {
    Tiles scene;
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    for (auto _ : state) {
        renderer->setTextCacheLimit(1);
        renderer->setTextCacheLimit(512);
        renderer->draw(scene.rt.stage());
    }
}
BENCHMARK(BM_RenderWithColdTextCache)->Unit(benchmark::kMillisecond);

}  // namespace

// What a still screen costs. The title screen with nothing moving, over 300
// display frames: goal one frame drawn and each display frame under 2% of a
// full draw. The same title in a window of an X server (Xvfb): goal under 3%
// of one core. A full-stage screenshot written: goal under 12 ms.
// Reported, never asserted.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "app/game.h"
#include "bench/process_figures.h"
#include "platform/media/render.h"
#include "platform/media/window.h"
#include "tests/temp_folder.h"
#include "tests/xvfb.h"

using namespace vella;
using vella::testing::TempFolder;
using vella::testing::cpuSeconds;

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// The whole game at its title, every remote address a refused loopback port.
struct Title {
    TempFolder data, cloud;
    std::unique_ptr<Game> game;

    explicit Title(bool headless) {
        GameConfig cfg;
        cfg.headless = headless;
        cfg.dataDir = data.path();
        cfg.cloudDir = cloud.path();
        cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
        cfg.settingsFile = data.file("bench-settings.json");
        std::ofstream(cfg.settingsFile) << R"({
            "levels": {"remoteFolder": "http://127.0.0.1:1/levels/"},
            "feeds": {"newRelease": "http://127.0.0.1:1/a.xml", "promotionPackage": "http://127.0.0.1:1/p",
                      "offers": "http://127.0.0.1:1/o.xml", "comingSoon": "http://127.0.0.1:1/c.xml"},
            "network": {"probeAddress": "http://127.0.0.1:1/"}})";
        game = std::make_unique<Game>(cfg);
        if (!game->start()) game.reset();
    }
    bool atTitle() {
        return game && game->shell().currentLabel() == "Title" && game->shell().currentFrameLabel() == "Title";
    }
    // A first run asks for the language first: closed without a choice.
    void passLanguageScreen() {
        if (!game || game->shell().currentLabel() != "LangBg") return;
        Clip* close = game->driver().resolve("LanguagePanel.close_btn");
        if (!close) return;
        Rect b = close->stageBounds();
        game->runtime().pointerDown(b.x + b.w / 2, b.y + b.h / 2);
        game->runtime().pointerUp(b.x + b.w / 2, b.y + b.h / 2);
    }
    // Virtual clock: on until the title shows and has settled.
    bool reachTitle() {
        for (int t = 0; t < 60000 && !atTitle(); t += 10) {
            game->runtime().advance(10);
            passLanguageScreen();
        }
        if (!atTitle()) return false;
        game->runtime().advance(3000);
        return true;
    }
};

void BM_IdleTitleScreen(benchmark::State& state) {
    Title title(true);
    if (!title.reachTitle()) return state.SkipWithError("the title never showed");
    Runtime& rt = title.game->runtime();
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    // A full draw of the same screen, the yardstick.
    renderer->draw(rt);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        renderer->invalidate();  // whole, not only what changed
        renderer->draw(rt);
    }
    const double fullMs = Ms(std::chrono::steady_clock::now() - t0).count() / 20;
    renderer->invalidate();
    constexpr int kFrames = 300;
    int64_t drawn = 0;
    double spent = 0;
    for (auto _ : state) {
        const int64_t before = renderer->framesDrawn();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            rt.advance(16);  // a 60 Hz display: the movie ticks on its own frames
            renderer->drawIfChanged(rt);
        }
        spent += Ms(std::chrono::steady_clock::now() - start).count();
        drawn += renderer->framesDrawn() - before;
    }
    const double perFrame = spent / double(state.iterations()) / kFrames;
    state.counters["drawn_of_300"] = double(drawn) / double(state.iterations());
    state.counters["frame_us"] = perFrame * 1000;
    state.counters["full_draw_ms"] = fullMs;
    state.counters["pct_of_draw"] = perFrame / fullMs * 100;
    state.SetLabel("goal: 1 drawn, pct_of_draw < 2");
}
BENCHMARK(BM_IdleTitleScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The real loop in a real X server: CPU of this process over 10 s of a still title.
void BM_StillTitleInWindow(benchmark::State& state) {
    vella::testing::Xvfb x;
    std::string why;
    if (!x.startForSdl(&why)) return state.SkipWithError(("no X server: " + why).c_str());
    for (auto _ : state) {
        Title title(false);
        if (!title.game) return state.SkipWithError("the game did not start");
        auto window = Window::open({}, &why);
        if (!window) return state.SkipWithError(why.c_str());
        Runtime& rt = title.game->runtime();
        Owner owner;
        std::optional<int64_t> titleAt;
        double cpuFrom = 0, cpu = 0;
        rt.scheduler().delay(owner, 90000, [&] { rt.requestClose(); });
        rt.onEnterFrame(owner, [&] {
            const int64_t now = rt.clock().nowMs();
            if (!titleAt) {
                title.passLanguageScreen();
                if (title.atTitle()) titleAt = now;
            } else if (cpuFrom == 0 && now - *titleAt >= 2000) {
                cpuFrom = cpuSeconds();
            } else if (cpuFrom > 0 && now - *titleAt >= 12000) {
                cpu = cpuSeconds() - cpuFrom;
                rt.requestClose();
            }
        });
        runWindowLoop(rt, *window);
        if (cpu == 0 && !titleAt) return state.SkipWithError("the title never showed");
        state.counters["cpu_pct_of_core"] = cpu / 10.0 * 100;
    }
    state.SetLabel("goal cpu_pct_of_core < 3");
}
BENCHMARK(BM_StillTitleInWindow)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WriteScreenshot(benchmark::State& state) {
    Title title(true);
    if (!title.reachTitle()) return state.SkipWithError("the title never showed");
    auto renderer = Renderer::offscreen(kStageWidth, kStageHeight);
    renderer->draw(title.game->runtime());
    TempFolder out;
    for (auto _ : state)
        if (!renderer->savePng(out.file("title.png"))) return state.SkipWithError("cannot write the picture");
    state.SetLabel("goal < 12 ms");
}
BENCHMARK(BM_WriteScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

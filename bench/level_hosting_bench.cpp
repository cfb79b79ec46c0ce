// Entering a shipped level of about 1 MB: from the tap on its map button to
// the level's first frame on "start", without the fixed time of the fake
// loading bar (its frames are run with the clock paused). Goal: under 20 ms.
// Reported, never asserted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "platform/content/package.h"
#include "bench/level_entry.h"
#include "shell/level_hosting.h"
#include "tests/hosted_level.h"
#include "tests/temp_folder.h"

using namespace vella;
using namespace vella::testing;

VELLA_CLASS(HostedLevel, {"child:gameMc"});
VELLA_CLASS(HostedLevelRoot, {"child:gamecontainer"});

namespace {

const std::string kPackages = std::string(VELLA_DEFAULT_DATA) + "/packages";

// The test level as VLM_1, padded with drawings to about `bytes`.
std::string paddedLevel(size_t bytes) {
    PackageResult r = readCompiledFile(kPackages + "/HostedLevel.vpk");
    if (!r) return {};
    Package p = std::move(*r.package);
    p.name = LevelHosting::packageName(1);
    for (SymbolDef& s : p.symbols)
        if (s.linkage == "HostedLevelRoot") {
            s.linkage = p.name;
            s.className = "HostedLevelRoot";
        }
    SymbolDef art;
    art.linkage = "hl_art";
    std::string out = compilePackage(p);
    Drawing d;
    d.kind = Drawing::Kind::Rect;
    while (out.size() < bytes) {
        for (int i = 0; i < 2000; ++i) {
            d.box = {static_cast<double>(i % 1220), static_cast<double>(i % 868), 10, 10};
            art.drawings.push_back(d);
        }
        std::vector<SymbolDef> symbols = p.symbols;
        symbols.push_back(art);
        Package q = p;
        q.symbols = symbols;
        out = compilePackage(q);
    }
    return out;
}

void BM_EnterShippedLevel(benchmark::State& state) {
    TempFolder data, levels;
    const std::string bytes = paddedLevel(1u << 20);
    std::ofstream(levels.file("VLM_1.vpk"), std::ios::binary) << bytes;
    GameConfig cfg;
    cfg.dataDir = data.path();
    cfg.packagesDir = kPackages;
    cfg.levelsDir = levels.path();
    Game game(cfg);
    if (!game.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    Runtime& rt = game.runtime();
    AppShell& shell = game.shell();
    for (int t = 0; t < 30000 && shell.currentLabel() != "Title" && shell.currentLabel() != "LangBg"; ++t) rt.advance(1);
    for (auto _ : state) {
        if (!enterTimed(state, game, 1)) {
            state.SkipWithError(("the level did not load: " + shell.findPart<LevelHosting>()->loadError).c_str());
            break;
        }
        leaveTimed(state, game);
    }
    state.counters["package_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EnterShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// What laying out and drawing text costs: the eight pages of level 2's start
// text, as the build fitted them to their boxes, measured and drawn in every
// language and in a few of the hardest ones alone. Goal: no more than 1.5x
// the hand-written engine ICU replaced, which took (side by side, one run)
// 253 ms for all 200 texts, 3.8 ms for Thai, 25 ms Arabic, 8.5 ms Japanese,
// 17.7 ms Hindi, 4.9 ms German. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/content/package.h"
#include "platform/media/text.h"

using namespace vella;

namespace {

struct Page {
    std::string text, language;
    TextStyle style;
    double width = 0;
};

// Every language's text of every start page, from the compiled package.
const std::vector<Page>& startPages() {
    static const std::vector<Page> pages = [] {
        std::vector<Page> out;
        PackageResult r = readCompiledFile(std::string(VELLA_DEFAULT_DATA) + "/packages/VLM_2.vpk");
        if (!r) return out;
        const SymbolDef* start = nullptr;
        for (const auto& s : r.package->symbols)
            if (s.linkage == "l2_start_text") start = &s;
        if (!start) return out;
        for (const auto& p : start->placements) {
            if (p.name != "txt") continue;
            for (const auto& s : r.package->symbols) {
                if (s.linkage != p.symbol) continue;
                for (const auto& d : s.drawings) {
                    if (d.kind != Drawing::Kind::Text) continue;
                    for (const auto& l : s.labels)
                        if (l.frame == d.from) out.push_back({d.text, l.name, d.style, d.box.w});
                }
            }
        }
        return out;
    }();
    return pages;
}

void BM_StartText(benchmark::State& state, const char* only) {
    static TextEngine engine;
    std::vector<const Page*> pages;
    for (const auto& p : startPages())
        if (!only || p.language == only) pages.push_back(&p);
    if (!engine.ok() || pages.empty()) {
        state.SkipWithError("no fonts or no start text");
        return;
    }
    for (auto _ : state) {
        for (const Page* p : pages) {
            auto size = engine.measure(p->text, p->style, p->width, p->language);
            benchmark::DoNotOptimize(size);
            auto drawn = engine.render(p->text, p->style, p->style.size, int(p->width), p->language);
            if (drawn.surface) SDL_FreeSurface(drawn.surface);
        }
    }
    state.counters["texts"] = double(pages.size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartText, all, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartText, thai, "thai")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartText, arabic, "arabic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartText, japanese, "japanese")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartText, hindi, "Hindi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartText, german, "german")->Unit(benchmark::kMillisecond);

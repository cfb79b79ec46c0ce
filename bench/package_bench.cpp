// Reading a 1 MB compiled package and defining it in a fresh class space.
// Goal: under 20 ms for read + build. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/package.h"
#include "platform/scene/library.h"

using namespace vella;

namespace {

const char* const kLanguages[][2] = {
    {"english", "Open the door"}, {"arabic", "افتح الباب"}, {"french", "Ouvre la porte"},
    {"german", "Öffne die Tür"}, {"greek", "Άνοιξε την πόρτα"}, {"italian", "Apri la porta"},
    {"polish", "Otwórz drzwi"}, {"portuguese", "Abra a porta"}, {"russian", "Открой дверь"},
    {"turkish", "Kapıyı aç"}, {"chineses", "打开门"}, {"chineseT", "打開門"}, {"danish", "Åbn døren"},
    {"japanese", "ドアを開けて"}, {"korean", "문을 열어"}, {"malay", "Buka pintu"}, {"spanish", "Abre la puerta"},
    {"swedish", "Öppna dörren"}, {"vietnamese", "Mở cửa ra"}, {"dutch", "Open de deur"}, {"czech", "Otevři dveře"},
    {"Hindi", "दरवाज़ा खोलो"}, {"indonesia", "Buka pintunya"}, {"thai", "เปิดประตู"}, {"hungarian", "Nyisd ki az ajtót"},
};

// A level-like package: views with shapes, placed buttons, fields, and a
// localised label in 25 languages for each view.
std::string sourceOfSize(size_t bytes) {
    std::string src = "package bench_level\nsymbol button {\n roundrect 0 0 80 40 radius 6 fill 3050a0\n"
                      " text 0 0 80 40 \"OK\" size 20 align center\n}\n";
    for (int v = 0; src.size() < bytes; ++v) {
        const std::string n = std::to_string(v);
        src += "symbol zoom" + n + " {\n frames 3\n label 1 \"closed\"\n label 2 \"open\"\n label 3 \"done\"\n";
        src += " rect 0 0 1220 868 fill 202030\n ellipse 100 100 300 200 fill ffcc00 line 000000 width 2 on 2-end\n";
        for (int b = 0; b < 6; ++b)
            src += " child btn" + std::to_string(b) + " symbol button at " + std::to_string(100 + 90 * b) + " 700\n";
        src += " field score 10 10 200 30 \"0\" size 18 color ffffff\n";
        src += " child txt at 400 40 {\n  class LocalisedLabel\n  localised 0 0 400 40 size 24 align center {\n";
        for (const auto& l : kLanguages) src += std::string("   ") + l[0] + " \"" + l[1] + " " + n + "\"\n";
        src += "  }\n }\n}\n";
    }
    return src;
}

const std::string& compiled1MB() {
    static const std::string bytes = [] {
        // Scaled from a small sample: compiled bytes per source byte.
        auto compiled = [](size_t sourceBytes) {
            PackageResult r = parsePackageSource(sourceOfSize(sourceBytes), "bench.pkg");
            return r ? compilePackage(*r.package) : std::string();
        };
        const size_t sample = 1 << 18;
        const size_t small = compiled(sample).size();
        return small ? compiled(sample * (1u << 20) / small) : std::string();
    }();
    return bytes;
}

}  // namespace

static void BM_Package1MB_ReadAndBuild(benchmark::State& state) {
    const std::string& bytes = compiled1MB();
    size_t symbols = 0;
    for (auto _ : state) {
        auto space = std::make_shared<ClassSpace>("level");
        PackageResult r = readCompiledPackage(bytes, "bench.vpk");
        if (!r) {
            state.SkipWithError(r.error.describe().c_str());
            break;
        }
        auto report = installPackage(*space, std::move(*r.package), "");
        symbols = report ? report->symbols : 0;
        benchmark::DoNotOptimize(space);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_Package1MB_ReadAndBuild)->Unit(benchmark::kMillisecond);

// The read alone, to tell decoding from defining.
static void BM_Package1MB_ReadOnly(benchmark::State& state) {
    const std::string& bytes = compiled1MB();
    for (auto _ : state) benchmark::DoNotOptimize(readCompiledPackage(bytes, "bench.vpk"));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Package1MB_ReadOnly)->Unit(benchmark::kMillisecond);

// The build tool's side: parsing the text source of the same package.
static void BM_Package1MB_ParseSource(benchmark::State& state) {
    const std::string src = sourceOfSize(1 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(parsePackageSource(src, "bench.pkg"));
    state.counters["bytes"] = static_cast<double>(src.size());
}
BENCHMARK(BM_Package1MB_ParseSource)->Unit(benchmark::kMillisecond);

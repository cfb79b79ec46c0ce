// Closing the network client while its requests still look up their hosts,
// as quitting does: the close must not wait for the lookups (they may take
// the resolver's whole timeout). Goal: close_ms well under 100, whether the
// resolver answers at once or never. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/net/http.h"

using namespace vella;

namespace {

void BM_CloseWithLookupsInFlight(benchmark::State& state) {
    int round = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Owner owner;
        auto http = std::make_unique<HttpClient>();
        for (int k = 0; k < 4; ++k) {
            const std::string host = "h" + std::to_string(round) + "-" + std::to_string(k) + ".lookup.invalid";
            http->fetchText(owner, "https://" + host + "/feed.xml", [](std::string) {}, [](const HttpError&) {});
        }
        ++round;
        http->pump();  // the lookups start
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        http.reset();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    state.counters["worst_close_ms"] = worst;
    state.SetLabel("goal: no close waits on a lookup");
}
BENCHMARK(BM_CloseWithLookupsInFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

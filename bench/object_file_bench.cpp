// What the atomic write costs over a plain write+fsync of the same bytes, for
// a 64 KB object file. Goal: ratio below 1.5. Reported, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/object_file.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

Value objectOfSize(size_t bytes) {
    Value v = Value::newMap();
    for (int i = 0; encodeObject(v)->size() < bytes; ++i) {
        Value entry = Value::newMap({{"saved", "saved"}, {"labelname", "zoom12"}, {"timeCount", i * 7}});
        for (int k = 1; k <= 20; ++k) entry.set("puzzle" + std::to_string(k), k % 4);
        v.set("Game" + std::to_string(i), entry);
    }
    return v;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void plainWriteFsync(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Both writes run in each iteration, alternating, so disk weather hits both.
static void BM_ObjectFile64K_AtomicVsPlain(benchmark::State& state) {
    vella::testing::TempFolder tmp;
    ObjectStore store(tmp.path());
    const Value object = objectOfSize(64 * 1024);
    const std::string bytes = *encodeObject(object);
    double atomic = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = store.write("record.conf", object);
        auto t1 = std::chrono::steady_clock::now();
        plainWriteFsync(tmp.file("plain.conf"), bytes);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        atomic += seconds(t0, t1);
        plain += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["atomic_ms"] = benchmark::Counter(atomic * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain > 0 ? atomic / plain : 0;
}
BENCHMARK(BM_ObjectFile64K_AtomicVsPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The encoding alone, to tell CPU from disk in the figure above.
static void BM_ObjectFile64K_EncodeOnly(benchmark::State& state) {
    const Value object = objectOfSize(64 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(encodeObject(object));
}
BENCHMARK(BM_ObjectFile64K_EncodeOnly)->Unit(benchmark::kMicrosecond);

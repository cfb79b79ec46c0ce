// The save record at its largest: 50 levels linked into it, each with a save
// of a level in progress. How long MainStorage takes (with fsync) after a
// small change in place, against a plain write+fsync of the same bytes
// (ratio) and against the floor of an atomic write of the same bytes, its two
// syncs (x_floor; goal <= 1.15), and how long start-up takes to read and
// restore it (goal: under 5 ms).
// Reported, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/object_file.h"
#include "shell/save_record.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

// A level halfway through: every saved key of the level template written.
Value levelInProgress(int level) {
    Value s = Value::newMap({{"saved", "saved"}, {"labelname", "zoom7"}, {"timeCount", 400 + level}});
    for (int k = 1; k <= 33; ++k) s.set("puzzle" + std::to_string(k), k % 5);
    for (int k = 41; k <= 45; ++k) s.set("puzzle" + std::to_string(k), 1);
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15}) s.set("ipuzzle" + std::to_string(k), k % 3);
    for (int k = 1; k <= 20; ++k) s.set("puzzlesolved" + std::to_string(k), k < 9);
    Value shown = Value::newList(), frames = Value::newList();
    for (int k = 1; k <= 30; ++k) {
        bool held = k <= 7;
        s.set("inven" + std::to_string(k), held ? Value::newList({true, true, k + 6, "i" + std::to_string(k + 6)}) : Value::newList());
        if (held) {
            shown.push(k);
            frames.push(k + 6);
        }
    }
    s.set("invShownHint", shown);
    s.set("invFrameHint", frames);
    s.set("Gobj10", 30);
    for (int k = 1; k <= 6; ++k) s.set("pickbag_obj" + std::to_string(k), k % 2 == 0);
    s.set("pickbagobj", Value::newList({2, 4}));
    s.set("EneryObj1", true);
    s.set("arrShownHint", Value::newList({1, 2, 5}));
    s.set("pcount", 55);
    s.set("incval", 7.5);
    s.set("level_skip_check", false);
    return s;
}

struct FullRecord {
    vella::testing::TempFolder tmp;
    ObjectStore store{tmp.path()};
    ShellRecord rec{store};

    FullRecord() {
        rec.startUp();
        rec.firstTitleEntry();
        for (int level = 1; level <= 50; ++level) {
            rec.ssst = level;
            rec.arrWaitingRemove.push(level);
            rec.storeData1(levelInProgress(level));
            for (int hint = 1; hint <= 4; ++hint) rec.SarrShownHint.push(std::to_string(level) + std::to_string(hint));
            rec.CompletionMap().set(gameKey(level), true);  // after the link, as a finished level would
            rec.sharedobj3.set(gameKey(level), Value::newMap());
        }
        rec.MainStorage();
    }
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void plainWriteFsync(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

static void BM_MainStorage_FullRecord(benchmark::State& state) {
    FullRecord full;
    std::string bytes;
    double atomic = 0, plain = 0, floor = 0;
    int step = 0;
    for (auto _ : state) {
        // What play does between two saves: a coin spent and a level's clock
        // written through to its save, in place.
        ++step;
        full.rec.totalCoins = 30 + step % 1000;
        full.rec.Game[1 + step % 50].set("timeCount", step);
        auto t0 = std::chrono::steady_clock::now();
        full.rec.MainStorage();
        auto t1 = std::chrono::steady_clock::now();
        bytes = *full.store.readBytes(ShellRecord::kRecordFile);
        plainWriteFsync(full.tmp.file("plain.conf"), bytes);
        auto t2 = std::chrono::steady_clock::now();
        full.store.writeBytes("floor.conf", bytes);
        auto t3 = std::chrono::steady_clock::now();
        atomic += seconds(t0, t1);
        plain += seconds(t1, t2);
        floor += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["x_floor"] = floor > 0 ? atomic / floor : 0;
    state.counters["record_KB"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["MainStorage_ms"] = benchmark::Counter(atomic * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plain > 0 ? atomic / plain : 0;
}
BENCHMARK(BM_MainStorage_FullRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Frame 1 and "declaration": ten shard files read, the record read, checked
// and restored, the shards it carries put in place of the files' ones.
static void BM_StartUp_FullRecord(benchmark::State& state) {
    FullRecord full;
    for (auto _ : state) {
        ShellRecord rec(full.store);
        rec.startUp();
        benchmark::DoNotOptimize(rec.totalCoins);
        if (!rec.levelSaveInShard(50).has("saved")) state.SkipWithError("the record did not restore");
    }
    state.counters["record_KB"] = static_cast<double>(full.store.readBytes(ShellRecord::kRecordFile)->size()) / 1024;
}
BENCHMARK(BM_StartUp_FullRecord)->Unit(benchmark::kMillisecond);

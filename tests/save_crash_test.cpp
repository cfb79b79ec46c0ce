// A process killed at random moments while it saves: the record and the shards always load, as of before or after the last write.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/object_file.h"
#include "shell/save_record.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

constexpr int kLinkedLevel = 3;     // its shard is carried by the record
constexpr int kUnlinkedLevel = 57;  // its shard is not

struct Loaded {
    int64_t coins, linked, unlinked;
};

Loaded load(const std::string& dir, bool& clean) {
    ObjectStore store(dir);
    ShellRecord rec(store);
    rec.startUp();
    clean = rec.IEntered && rec.refusedKeys().empty() && !store.exists("vellamora.conf.bad") &&
            !store.exists("File1to10.conf.bad") && !store.exists("File51to60.conf.bad");
    return {rec.totalCoins, rec.levelSaveInShard(kLinkedLevel).get("step").toInt(-1),
            rec.levelSaveInShard(kUnlinkedLevel).get("step").toInt(-1)};
}

// The child: the game saving as fast as it can. Each round takes a new step
// into the coins (a coin change, saved), a level of an unlinked shard and
// then a level of a linked one, each stored as leaving the level stores it;
// the round ends with that store. Reports kStarted through `out` once started
// up, then each finished round.
constexpr int64_t kStarted = -1;

[[noreturn]] void saveForever(const std::string& dir, int out) {
    ObjectStore store(dir);
    ShellRecord rec(store);
    rec.startUp();
    if (::write(out, &kStarted, sizeof kStarted) != sizeof kStarted) ::_exit(3);
    for (int64_t k = rec.totalCoins + 1;; ++k) {
        rec.totalCoins = static_cast<int>(k);
        rec.MainStorage();
        rec.ssst = kUnlinkedLevel;
        Value unlinked = rec.takeLevelSaveOnPage();
        unlinked.set("step", k);
        rec.storeData1(unlinked);
        rec.ssst = kLinkedLevel;
        Value linked = rec.takeLevelSaveOnPage();
        linked.set("step", k);
        linked.set("saved", "saved");
        rec.storeData1(linked);
        if (::write(out, &k, sizeof k) != sizeof k) ::_exit(3);
    }
}

// Blocks until the child reports; false when it died first.
bool readReport(int fd, int64_t& k) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&k);
    while (got < sizeof k) {
        ssize_t n = ::read(fd, p + got, sizeof k - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// VELLA_CRASH_KILLS raises the number of kills for a long run.
int killCount() {
    const char* env = std::getenv("VELLA_CRASH_KILLS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

}  // namespace

TEST(SaveCrash, KilledWhileSavingAlwaysLeavesTheStateBeforeOrAfterTheLastWrite) {
    vella::testing::TempFolder tmp;
    {
        ObjectStore store(tmp.path());
        ShellRecord rec(store);
        rec.startUp();
        rec.firstTitleEntry();
        rec.totalCoins = 0;
        for (int level : {kLinkedLevel, kUnlinkedLevel}) {
            rec.ssst = level;
            rec.arrWaitingRemove.push(level);
            rec.storeData1(Value::newMap({{"step", 0}}));
        }
        rec.MainStorage();
        ASSERT_TRUE(rec.sharedobj3.get("Object1to10").sameRef(rec.Object1to10));
    }
    bool clean = false;
    Loaded prev = load(tmp.path(), clean);
    ASSERT_TRUE(clean);
    ASSERT_EQ(prev.coins, 0);

    std::mt19937 rng(20270101);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int64_t rounds = 0;
    int betweenWrites = 0;
    const auto began = std::chrono::steady_clock::now();
    int kills = 0;
    const int killsWanted = killCount();
    for (int kill = 0; kill < killsWanted; ++kill, ++kills) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(tmp.path(), fds[1]);
        }
        ::close(fds[1]);
        // Timed from the start of saving, not of the process, so a slow
        // start-up cannot use up the delay. Every fourth kill first lets a
        // round finish: later rounds are cut too, however slow the disk.
        int64_t k = 0;
        int64_t last = -1;
        bool started = readReport(fds[0], k) && k == kStarted;
        if (started && kill % 4 == 3 && readReport(fds[0], k)) {
            last = k;
            ++rounds;
        }
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
        ASSERT_TRUE(started) << "the saver never started";

        ssize_t n;
        while ((n = ::read(fds[0], &k, sizeof k)) == sizeof k) {
            last = k;
            ++rounds;
        }
        ::close(fds[0]);

        Loaded now = load(tmp.path(), clean);
        ASSERT_TRUE(clean) << "kill " << kill << ": something did not load whole";
        // Every finished round wrote one step everywhere; the round cut short
        // may have reached some files and not others.
        auto allowed = [&](int64_t before) {
            return last >= 0 ? std::set<int64_t>{last, last + 1} : std::set<int64_t>{before, prev.coins + 1};
        };
        EXPECT_TRUE(allowed(prev.coins).count(now.coins)) << "kill " << kill << " coins " << now.coins << " last " << last;
        EXPECT_TRUE(allowed(prev.linked).count(now.linked)) << "kill " << kill << " linked " << now.linked << " last " << last;
        EXPECT_TRUE(allowed(prev.unlinked).count(now.unlinked)) << "kill " << kill << " unlinked " << now.unlinked << " last " << last;
        EXPECT_TRUE(now.coins >= now.unlinked && now.unlinked >= now.linked)
            << "kill " << kill << ": writes landed out of order";
        if (now.coins != now.unlinked || now.linked != now.unlinked) ++betweenWrites;
        prev = now;
        if (::testing::Test::HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GT(rounds, 0) << "the saver never finished a round: the kills came too early to test anything";
    std::printf("%d kills in %.1f s, %lld saving rounds finished, %d kills between the writes of one round\n", kills,
                seconds, static_cast<long long>(rounds), betweenWrites);
}

// The program ended in the middle of a level, headless and in a window of a
// real X server, by the signals a system sends: it saves what the player did
// first, and the next start continues there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/runtime.h"
#include "temp_folder.h"
#include "tests/xvfb.h"

namespace vella::testing {
namespace {

// From a first start into level 2 (past its eight pages of start text), the
// Hammer taken, then a long wait in the hub: the moment the program is told to end.
std::string takeTheHammer() {
    std::string pages;
    for (int page = 0; page < 8; ++page) pages += "press nxtbtn\nrelease\n";
    return R"(wait 1400
wait 12500
wait 3000
expect shell LangBg
press LanguagePanel.close_btn
release
expect shell Title
tap start_mc
tap lpan.a2
expect shell game page
wait 4000
expect level start
press btnPlay
release
)" + pages + R"(tap downbtn1
expect level main1
tap zoom4
tap obj3
wait 2700
tap downbtn
expect level main1
wait 86400000
)";
}

// The next start: the level's title card offers to continue, and with the
// Hammer taken the hub no longer leads to the workbench.
const char* kComeBack = R"(wait 17000
expect shell Title
tap start_mc
tap lpan.a2
wait 4000
expect level start
press btnContinue
release
expect level main1
show zoom4
)";

// The program with its output read line by line, to be signalled mid-run.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    // Reads until the output holds `text`; false after `seconds` or at its end.
    bool waitForOutput(const std::string& text, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(int(left.count()))) return false;
        }
        return true;
    }
    void signal(int sig) { kill(pid_, sig); }
    // The exit status, or -1 when it has not ended within `seconds` (or died by a signal).
    int exitStatus(int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            readSome(50);
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                while (readSome(0)) {
                }
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            if (std::chrono::steady_clock::now() > until) return -1;
        }
    }
    std::string output;

private:
    bool readSome(int ms) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return false;
        output.append(buf, size_t(n));
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
};

nlohmann::json levelSave(const TempFolder& data) {
    std::ifstream in(data.file("File1to10.conf"));
    nlohmann::json shard = nlohmann::json::parse(in, nullptr, false);
    return shard.is_object() && shard.contains("Game2") ? shard["Game2"] : nlohmann::json();
}

struct Ending {
    const char* name;
    bool window;
    std::vector<int> signals;  // sent one right after the other
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

struct EndedMidLevel : ::testing::TestWithParam<Ending> {
    TempFolder data, cloud;
    Xvfb x;
    std::vector<std::string> env;

    std::vector<std::string> args(const std::string& script, bool headless) {
        std::vector<std::string> a = {VELLA_BINARY, "--data-dir", data.path(), "--cloud-dir", cloud.path(), "--play",
                                      script};
        if (headless) a.push_back("--headless");
        return a;
    }
};

TEST_P(EndedMidLevel, SavesTheLevelAndTheNextStartContinuesIt) {
    const Ending& ending = GetParam();
    if (ending.window) {
        std::string why;
        if (!x.start(&why)) GTEST_SKIP() << "no X server could start (" << why << ")";
        env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    }
    std::ofstream(data.file("hammer.play")) << takeTheHammer();
    std::ofstream(data.file("back.play")) << kComeBack;
    {
        Program game(args(data.file("hammer.play"), !ending.window), env);
        // Real time in a window: the start-up stages alone take 17 s.
        ASSERT_TRUE(game.waitForOutput("> wait 86400000", 240)) << game.output;
        for (int sig : ending.signals) game.signal(sig);
        EXPECT_EQ(game.exitStatus(30), 0) << game.output;
    }
    const nlohmann::json save = levelSave(data);
    ASSERT_TRUE(save.is_object()) << save.dump();
    EXPECT_EQ(save.value("saved", ""), "saved") << save.dump();
    EXPECT_EQ(save.value("puzzle4", 0), 1) << "the Hammer is taken: " << save.dump();

    // The next start runs as the first did (the wall clock of a window is
    // the real one); a window goes on after the script until it is closed.
    Program again(args(data.file("back.play"), !ending.window), env);
    ASSERT_TRUE(again.waitForOutput("gameMc.zoom4 frame", 240)) << again.output;
    if (ending.window) again.signal(SIGTERM);
    EXPECT_EQ(again.exitStatus(30), 0) << again.output;
    EXPECT_NE(again.output.find("gameMc.zoom4 frame 1 hidden"), std::string::npos) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Program, EndedMidLevel,
                         ::testing::Values(Ending{"HeadlessTerm", false, {SIGTERM}},
                                           Ending{"HeadlessTermTwiceInARow", false, {SIGTERM, SIGTERM}},
                                           Ending{"HeadlessInterrupt", false, {SIGINT}},
                                           Ending{"WindowTerm", true, {SIGTERM}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Whatever ends the run, the game goes to the background once on the way
// out: not again when it is there already, again when it came back.
TEST(CloseDown, GoesToTheBackgroundOnceUnlessItIsThereAlready) {
    struct Case {
        const char* before;  // b: to the background, f: back in front
        int deactivations;   // in all, after two close-downs
    };
    for (const Case c : {Case{"", 1}, Case{"b", 1}, Case{"bf", 2}}) {
        VirtualClock clock;
        Runtime rt(clock);
        Owner owner;
        int deactivations = 0;
        rt.setOnDeactivate(owner, [&] { ++deactivations; });
        for (const char* s = c.before; *s; ++s) *s == 'b' ? rt.deactivate() : rt.activate();
        rt.closeDown();
        rt.closeDown();
        EXPECT_EQ(deactivations, c.deactivations) << c.before;
    }
}

}  // namespace
}  // namespace vella::testing

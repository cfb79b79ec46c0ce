// Shell parts: the hooks the shell calls on them, in order, over a real start-up.
#include <gtest/gtest.h>

#include "game_harness.h"

using namespace vella;
using namespace vella::testing;

namespace {

struct ProbePart : ShellPart {
    std::vector<std::string>* trace;
    bool takeBack = false;
    ProbePart(ShellCore& core, std::vector<std::string>* t, std::string name) : ShellPart(core), trace(t), name_(std::move(name)) {}
    void arrived(int frame) override { trace->push_back(name_ + ":" + labelOn(core().timeline(), frame) + "@" + std::to_string(frame)); }
    void paused() override { trace->push_back(name_ + ":paused"); }
    void continued() override { trace->push_back(name_ + ":continued"); }
    bool backKey() override {
        trace->push_back(name_ + ":back");
        return takeBack;
    }
    std::string name_;
};

struct ShellParts : GameTest {
    std::vector<std::string> trace;
    ProbePart* first = nullptr;
    ProbePart* second = nullptr;
    void SetUp() override {
        addParts = [this](AppShell& s) {
            first = &s.addPart<ProbePart>(&trace, "a");
            second = &s.addPart<ProbePart>(&trace, "b");
        };
        boot();
        ASSERT_TRUE(waitFor("Title"));
        rt().advance(2000);
    }
    std::vector<std::string> since(size_t from) { return {trace.begin() + static_cast<long>(from), trace.end()}; }
};

TEST_F(ShellParts, ArriveOnEveryStageFrameInOrderAfterTheShellsOwnScript) {
    std::vector<std::string> ofFirst;
    for (const auto& t : trace)
        if (t.rfind("a:", 0) == 0) ofFirst.push_back(t);
    const std::vector<std::string> expected = {"a:@1",         "a:declaration@2", "a:purchase@3", "a:ganalytics@4", "a:admob@5",
                                               "a:promote@6",  "a:coremob@7",     "a:preloader@8", "a:Title@9",
                                               "a:LangBg@15"};
    EXPECT_EQ(ofFirst, expected);
    // The shell's script ran first: the title entry was already recorded.
    EXPECT_TRUE(shell().IEntered);
    EXPECT_EQ(shell().findPart<ProbePart>(), first);
}

TEST_F(ShellParts, PauseContinueAndBackKeyReachThePartsInOrder) {
    size_t mark = trace.size();
    rt().deactivate();
    rt().activate();
    ASSERT_TRUE(driver().runLine("tap shell.popupMc.continu"));
    EXPECT_EQ(since(mark), (std::vector<std::string>{"a:paused", "b:paused", "a:continued", "b:continued"}));

    mark = trace.size();
    first->takeBack = true;
    rt().back();
    EXPECT_EQ(since(mark), std::vector<std::string>{"a:back"}) << "a part that takes the back key stops it there";
    ASSERT_NE(pause().exit_panel, nullptr);
    EXPECT_FALSE(pause().exit_panel->visible);

    first->takeBack = false;
    rt().back();
    EXPECT_TRUE(pause().exit_panel->visible) << "untaken, the back key opens the exit panel";
}

}  // namespace

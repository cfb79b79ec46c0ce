// Level 1 played on the whole program, from a first start through the title
// and the map: its walkthrough with the tour, the tour declined or skipped
// (never offered again), leaving and continuing mid-tour and mid-lock, the
// tools found one by one into the bag, the door's sequence lock, the hint
// button on every stage, and its screens in English and Arabic.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "game_harness.h"
#include "levels/level01/game_mc_1.h"
#include "levels/level01/level01_data.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

constexpr int kLevel = 1;
constexpr int kSteps = 8;

struct Level1Play : LevelPlay<GameMc_1> {
    Level1Play() : LevelPlay(kLevel) {}
    std::vector<int> steps;  // the tour's saved step, each new value once

    void SetUp() override {
        ASSERT_FALSE(script.empty());
        boot();
        driver().shotsDir = shots.path();
    }
    Tutorial& tour() { return level()->tutorial; }

    void note() override {
        GameMc_1* l = level();
        // The finished room's save is emptied: only the play screens count.
        if (!l || !l->gameMc || !l->tutorial.settings.playScreens.count(l->gameMc->currentLabel())) return;
        const int s = l->tutorial.step();
        if (steps.empty() || steps.back() != s) steps.push_back(s);
    }
    // An achievement earned on the way waits on the map to be closed.
    void onTheMap() override {
        if (Clip* m = driver().resolve("achieveMsg1"); m && m->visible) line("tap achieveMsg1.closeBtn");
    }
    void leaveAndContinue() {
        LevelPlay::leaveAndContinue();
        line("wait 100");
    }
    // The program closed and started again on the same data folder, then
    // level 1 entered from the map.
    void restartInto(const char* button) {
        line("background");
        boot();
        driver().shotsDir = shots.path();
        ASSERT_TRUE(reachTitle());
        for (const char* l : {"tap start_mc", "tap lpan.a1", "wait 4000", "expect level start"}) line(l);
        line(std::string("press ") + button);
        line("release");
        line("wait 100");
    }
    bool shown(const std::string& path) {
        Clip* c = level()->mc(path);
        for (Clip* p = c; p; p = p->parent())
            if (!p->visible) return false;
        return c != nullptr;
    }
    std::vector<int> owned() {
        std::vector<int> out;
        const Value v = shell().bagOwned();
        // One-based: entry 0 is "".
        for (size_t i = 1; i < v.size(); ++i) out.push_back(static_cast<int>(v.at(i).toInt()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

// --- the walkthrough

TEST_F(Level1Play, WalkthroughFromAFirstStartFollowsTheTourToThreeStarsAndReachesLevel2) {
    playTo("tap tourYes");
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{}) << "the tables name what the package has";
    EXPECT_TRUE(tour().offered()) << "the tour is offered on the first entry";
    EXPECT_FALSE(shell().level_open1);
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    std::vector<int> every{0};
    for (int k = 1; k <= kSteps + 1; ++k) every.push_back(k);
    EXPECT_EQ(steps, every) << "every step shown, in order, none passed over";
    EXPECT_TRUE(shell().level_open1);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 2 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    // Next goes on to level 2, which the map then marks current.
    for (const char* l : {"wait 600", "tap mcGameCong.next_btn", "wait 4000"}) line(l);
    EXPECT_EQ(shell().ssst, kLevel + 1);
    EXPECT_EQ(shell().runningLevel()->levelNumber(), kLevel + 1);
    leave();
    EXPECT_EQ(driver().resolve("lpan.a2")->currentFrame(), 4) << "level 2 is the current button";
    EXPECT_EQ(driver().resolve("lpan.a1")->currentFrame(), 3) << "level 1 is done";
}

TEST(Level1Program, TheWalkthroughRunsHeadlessAndExitsZero) {
    TempFolder data, shots;
    Ran r = run("timeout 300 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " --shots " +
                shots.path() + " --play " + VELLA_SOURCE_DIR + "/levels/level01/walkthrough.play");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("> expect level cong"), std::string::npos) << r.output;
    EXPECT_GT(std::filesystem::file_size(shots.file("l1-results.png")), 1000u);
}

// --- declined, skipped: never offered again

TEST_F(Level1Play, DeclinedTheTourIsNeverOfferedAgainAndTheRoomIsFinishedWithoutIt) {
    passOver("tap tourYes");
    line("tap tourNo");
    EXPECT_FALSE(tour().offered());
    EXPECT_TRUE(shell().level_open1) << "declining sets level_open1";
    EXPECT_EQ(tour().step(), 0);
    playTo("# --- 4:");
    EXPECT_FALSE(shown("tutMsg"));
    EXPECT_FALSE(shown("tutHand"));
    // A restart and Continue: still no offer.
    restartInto("btnContinue");
    ASSERT_EQ(label(), "main1");
    line("wait 500");
    EXPECT_FALSE(shown("tutOffer"));
    EXPECT_FALSE(shown("tutMsg"));
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_TRUE(shell().levelCompleted(kLevel));
}

TEST_F(Level1Play, SkippedHalfWayTheTourEndsAtOnceAndStaysEndedAfterARestart) {
    playTo("# --- 4:");
    ASSERT_EQ(tour().step(), 4);
    ASSERT_TRUE(shown("tutMsg"));
    line("tap skipTour");
    EXPECT_FALSE(shown("tutMsg"));
    EXPECT_FALSE(shown("tutHand"));
    EXPECT_TRUE(shell().level_open1);
    playTo("# --- 6:");
    EXPECT_FALSE(shown("tutMsg")) << "a later step does not bring it back";
    restartInto("btnContinue");
    line("wait 500");
    EXPECT_FALSE(shown("tutOffer"));
    EXPECT_FALSE(shown("tutMsg"));
    playTo();
    EXPECT_EQ(label(), "cong");
    // Entered again from the map: a fresh room, and still no offer.
    leave();
    for (const char* l : {"tap lpan.a1", "wait 4000", "press btnPlay", "release"}) line(l);
    for (int i = 0; i < 8 && level() && label() != "main1"; ++i) {
        if (label() == "zoom55") line("press nxtbtn"), line("release");
        else if (label() == "zoom45") line("tap downbtn1");
        else line("wait 500");
    }
    ASSERT_EQ(label(), "main1");
    line("wait 200");
    EXPECT_FALSE(shown("tutOffer"));
    EXPECT_FALSE(shown("tutMsg"));
}

// --- leave and continue

TEST_F(Level1Play, LeftMidTourAndMidLockItResumesWhereItWas) {
    // Mid-tour: the Key in the strip, the chest still shut, step 4.
    playTo("drag i1 mc2");
    ASSERT_EQ(tour().step(), 4);
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom2");
    EXPECT_EQ(tour().step(), 4);
    EXPECT_TRUE(shown("tutMsg"));
    EXPECT_EQ(level()->mc("tutMsg")->currentFrame(), 4);
    ASSERT_TRUE(shown("tutHand"));
    EXPECT_EQ(tour().pointedAt()->name, "i1") << "the hand on the Key's slot again";
    EXPECT_EQ(level()->strip.itemIn(1), level01::kKey);
    // Mid-lock: two right presses, then away.
    playTo("tap b4");
    ASSERT_EQ(counter("puzzle4"), 2);
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom3");
    EXPECT_EQ(counter("puzzle4"), 2);
    EXPECT_EQ(level()->mc("mc3.l1")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("mc3.l2")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("mc3.l3")->currentFrame(), 1);
    EXPECT_EQ(tour().step(), 8);
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_TRUE(shell().level_open1);
}

// --- the tools

TEST_F(Level1Play, EachToolFoundGoesIntoTheBagAndStaysThereOnTheNextLevel) {
    playTo("# --- the tour is offered");
    EXPECT_EQ(owned(), std::vector<int>{}) << "level 1 grants no tools at reset";
    const std::vector<std::pair<std::string, int>> finds{{"tap tool1", 1}, {"tap tool5", 5}, {"tap tool4", 4},
                                                         {"tap tool2", 2}, {"tap tool3", 3}, {"tap tool6", 6}};
    std::vector<int> expected;
    for (const auto& [tap, tool] : finds) {
        SCOPED_TRACE(tap);
        playTo(tap);
        line(tap);
        expected.push_back(tool);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(owned(), expected) << "in the bag at once";
        EXPECT_FALSE(shown("tool" + std::to_string(tool)));
        EXPECT_TRUE(shown("Object_Mc")) << "the card names it";
        EXPECT_EQ(level()->mc("Object_Mc.Txt")->text(), level()->itemName(tool));
        ++next;
    }
    for (int k = 1; k <= InventoryStrip::kSlots; ++k)
        EXPECT_FALSE(level()->strip.itemIn(k) >= 1 && level()->strip.itemIn(k) <= 6) << "no tool in the strip, slot " << k;
    playTo();
    // The record keeps them: after a restart the shell still owns all six.
    line("background");
    boot();
    ASSERT_TRUE(reachTitle());
    EXPECT_EQ(owned(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Level1Play, AToolFoundAndLeftAtOnceIsInTheBagAndGoneFromTheRoomOnContinue) {
    playTo("tap tool1");
    line("tap tool1");
    leaveAndContinue();
    ASSERT_EQ(label(), "zoom1");
    EXPECT_EQ(owned(), std::vector<int>{1});
    EXPECT_FALSE(shown("tool1"));
    EXPECT_TRUE(shown("tool5"));
}

// A level that grants the tools grants all six at every reset, whatever
// level 1 found.
TEST_F(Level1Play, Level2StillGrantsAllSixAtReset) {
    playTo("tap tool1");
    line("tap tool1");
    leave();
    line("tap lpan.a2");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    line("wait 100");
    ASSERT_EQ(shell().runningLevel()->levelNumber(), 2);
    std::vector<int> o = owned();
    for (int k = 1; k <= 6; ++k) EXPECT_NE(std::find(o.begin(), o.end(), k), o.end()) << k;
}

// --- the sequence lock

struct Presses {
    const char* name;
    std::vector<int> buttons;  // pressed before the right order
    int litAfter;              // lamps on after them
    bool wrong;                // the message strip tells of a wrong order
};

TEST_F(Level1Play, TheLockOpensOnTheNotesOrderAndAWrongPressStartsItAgain) {
    passOver("tap tourYes");
    line("tap tourNo");
    playTo("tap b3");
    ASSERT_EQ(label(), "zoom3");
    line("wait 2000");  // the Magnifier's message gone
    const std::vector<Presses> cases{
        {"nothing", {}, 0, false},
        {"a wrong first press", {2}, 0, true},
        {"two right, then a wrong one", {3, 1, 2}, 0, true},
        {"the first right one twice", {3, 3}, 0, true},
        {"three right", {3, 1, 4}, 3, false},
    };
    for (const Presses& c : cases) {
        SCOPED_TRACE(c.name);
        level()->state.set("puzzle4", 0);
        level()->door.setUp(level()->mc("mc3"));
        level()->hideMessage();
        for (int b : c.buttons) line("tap b" + std::to_string(b)), line("wait 300");
        EXPECT_EQ(counter("puzzle4"), c.litAfter);
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(level()->mc("mc3.l" + std::to_string(k))->currentFrame(), k <= c.litAfter ? 2 : 1) << k;
        Clip* m = level()->mc("Mtxt");
        EXPECT_EQ(m->visible && m->currentFrame() == 4, c.wrong);
        if (c.wrong) {
            EXPECT_NE(m->find("txt"), nullptr);
        }
        EXPECT_EQ(counter("puzzle5"), 0) << "still shut";
    }
    // After any of it the whole order from the start opens the door.
    level()->state.set("puzzle4", 0);
    level()->door.setUp(level()->mc("mc3"));
    line("tap b2");
    for (int b : level01::doorLock().order) line("tap b" + std::to_string(b)), line("wait 300");
    EXPECT_EQ(counter("puzzle5"), 1);
    line("wait 2000");
    EXPECT_EQ(label(), "zoom90");
}

// --- hints

TEST_F(Level1Play, TheHintButtonHasSomethingToShowOnEveryStage) {
    passOver("tap tourYes");
    line("tap tourNo");
    shell().totalCoins = 1000;
    const std::vector<std::string> stages{"tap zoom1", "tap obj1",  "tap downbtn", "tap zoom2",   "drag i1 mc2",
                                          "tap obj2",  "press i1",  "tap imc1",    "tap closeBtn", "tap zoom3",
                                          "tap b3"};
    for (const std::string& s : stages) {
        SCOPED_TRACE(s + " on " + label());
        playTo(s);
        HintEngine& h = level()->hints;
        const int answered = h.requestsAnswered();
        line("tap Bg_hint");
        line("wait 300");
        const bool layer = shown("FreeZoomHintpath_mc") || shown("DownHintpath_mc") || shown("mcHintContainer") ||
                           shown("BGHintpath_mc") || shown("InvenHintpath_mc");
        EXPECT_TRUE(layer || h.requestsAnswered() > answered) << "the hint showed nothing";
        if (shown("mcHintContainer")) line("press mcHintContainer.but"), line("release");
        level()->GlowVisFalseFun();
        level()->hintfuncom();
        while (next < script.size() && script[next] != s) ++next;
    }
}

// --- what the player sees

struct Look {
    const char* language;
    const char* button;  // its button on the first start's language screen, or nullptr
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.language; }
};

// The walkthrough in a language, every screenshot looked at as it is taken:
// not blank, the tour's line in the language, and its hand on what the line
// names. VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level1Looks : Level1Play, ::testing::WithParamInterface<Look> {};

TEST_P(Level1Looks, EveryTourStepPointsAtWhatItsLineNames) {
    const Look look = GetParam();
    if (look.button) {
        auto close = std::find(script.begin(), script.end(), "press LanguagePanel.close_btn");
        ASSERT_NE(close, script.end());
        script.insert(close, std::string("tap LanguagePanel.") + look.button);
    }
    // Screenshot -> the step shown and the instance name the hand is on.
    const std::map<std::string, std::pair<int, std::string>> pointing{
        {"l1-tour-1-tap.png", {1, "zoom1"}},        {"l1-tour-2-pick-up.png", {2, "obj1"}},
        {"l1-tour-3-back.png", {3, "downbtn"}},     {"l1-tour-4-drag.png", {4, "zoom2"}},
        {"l1-tour-4-drag-slot.png", {4, "i1"}},     {"l1-tour-5-examine.png", {5, "i1"}},
        {"l1-tour-6-bag.png", {6, "bag_btn"}},      {"l1-bag.png", {7, "close_btn"}},
        {"l1-tour-7-hint.png", {7, "Bg_hint"}},     {"l1-tour-8-lock.png", {8, "zoom3"}},
        {"l1-zoom3.png", {8, "lockPanel"}},
    };
    int pictures = 0;
    for (; next < script.size(); ++next) {
        const std::string& l = script[next];
        line(l);
        if (l.rfind("screenshot ", 0) != 0) continue;
        const std::string name = l.substr(11);
        SCOPED_TRACE(name + " on " + label());
        ++pictures;
        const std::vector<double> shares = colourShares(shots.file(name));
        ASSERT_FALSE(shares.empty()) << IMG_GetError();
        int broad = 0;
        for (double c : shares)
            if (c >= 0.01) ++broad;
        EXPECT_LT(shares[0], 0.7);
        EXPECT_GE(broad, 3);
        vella::testing::keepScreenshot(shots.file(name), std::string(look.language) + "-" + name);
        auto p = pointing.find(name);
        if (p == pointing.end()) continue;
        EXPECT_EQ(tour().step(), p->second.first);
        ASSERT_TRUE(shown("tutMsg"));
        Clip* msg = level()->mc("tutMsg");
        EXPECT_EQ(msg->currentFrame(), p->second.first) << "the step's own line";
        EXPECT_EQ(msg->find("txt")->currentFrameLabel(), look.language);
        EXPECT_EQ(msg->find("skipTour.txt")->currentFrameLabel(), look.language);
        ASSERT_TRUE(shown("tutHand"));
        Clip* at = tour().pointedAt();
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->name, p->second.second);
        // The fingertip inside what it points at.
        Clip* hand = level()->mc("tutHand");
        double hx = 0, hy = 0;
        hand->localToGlobal(hx, hy);
        const Rect b = at->stageBounds();
        EXPECT_TRUE(hx >= b.x && hx <= b.x + b.w && hy >= b.y && hy <= b.y + b.h) << hx << "," << hy;
    }
    EXPECT_GE(pictures, 20);
    EXPECT_EQ(shell().Language, look.language);
    ASSERT_EQ(label(), "cong");
}

INSTANTIATE_TEST_SUITE_P(Languages, Level1Looks,
                         ::testing::Values(Look{"english", nullptr}, Look{"arabic", "l2"}),
                         ByLanguage());

}  // namespace

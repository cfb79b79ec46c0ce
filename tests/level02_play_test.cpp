// Level 2 played on the whole program, from a first start through the title
// and the map: its walkthrough to the results and the record it leaves,
// leaving and continuing in the middle, the story order's edge cases, the
// hint button on each stage, the sigil across restarts and a bag tool whose
// flight was cut short by leaving.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/screen_look.h"
#include "game_harness.h"
#include "levels/level02/game_mc_2.h"
#include "levels/level02/level02_data.h"
#include "run_command.h"
#include "shell/save_record.h"

using namespace vella;
using namespace vella::testing;

namespace {

constexpr int kLevel = 2;

struct Level2Play : LevelPlay<GameMc_2> {
    Level2Play() : LevelPlay(kLevel) {}

    void SetUp() override {
        ASSERT_FALSE(script.empty());
        boot();
        driver().shotsDir = shots.path();
    }
};

// --- the walkthrough

TEST_F(Level2Play, WalkthroughFromAFirstStartReachesThreeStarsAndLeavesTheRecordDone) {
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    EXPECT_EQ(level()->results.pcount, 100);
    // The meter counts at hub visits; the Scroll is read before the next one,
    // so 70 is passed over and the read shows 100 at once.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 14, 28, 42, 56, 84}));
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 3 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    for (const char* png : {"l2-hub.png", "l2-zoom3-tiles.png", "l2-iner2.png", "l2-results.png"})
        EXPECT_GT(std::filesystem::file_size(shots.file(png)), 1000u) << png;
}

// Skipped from the in-level settings before the clock's first tick: the
// results alone on screen, with the time the level took.
TEST_F(Level2Play, ALevelSkipFromTheSettingsShowsTheResultsUncoveredWithTheirTime) {
    playTo("tap downbtn1");
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    ASSERT_EQ(counter("timeCount"), 0);
    line("tap settings_btn");
    ASSERT_TRUE(level()->settings.isOpen());
    line("press Levelskip");
    line("release");
    line("tap Lskip.mcSkiplevelContainer.yesbtn");
    line("wait 1500");
    ASSERT_EQ(label(), "cong");
    EXPECT_FALSE(level()->settings.isOpen()) << "the settings panel is gone from over the results";
    Clip* panel = level()->resultsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->find("timeText")->text(), "00:00");
}

TEST(Level2Program, TheWalkthroughRunsHeadlessAndExitsZero) {
    TempFolder data, shots;
    Ran r = run("timeout 300 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " --shots " +
                shots.path() + " --play " + VELLA_SOURCE_DIR + "/levels/level02/walkthrough.play");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("> expect level cong"), std::string::npos) << r.output;
    EXPECT_GT(std::filesystem::file_size(shots.file("l2-results.png")), 1000u);
}

// --- what the player sees

struct Look {
    const char* language;
    const char* button;  // its button on the first start's language screen, or nullptr
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.language; }
};

// The walkthrough in a language, every screenshot looked at as it is taken.
// VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level2Looks : Level2Play, ::testing::WithParamInterface<Look> {};

TEST_P(Level2Looks, EveryScreenOfTheWalkthroughIsDrawnWithItsHudAndTheResultsTellTheRealTime) {
    const Look look = GetParam();
    if (look.button) {
        auto close = std::find(script.begin(), script.end(), "press LanguagePanel.close_btn");
        ASSERT_NE(close, script.end());
        script.insert(close, std::string("tap LanguagePanel.") + look.button);
    }
    const int pictures = playLooking([&](const std::string& name) {
        // Not blank: no colour covers most of the stage, and a few colours
        // each cover a fair part of it.
        const std::vector<double> shares = colourShares(shots.file(name));
        ASSERT_FALSE(shares.empty()) << IMG_GetError();
        int broad = 0;  // colours of at least 1 percent
        double covered = 0;
        for (double c : shares)
            if (c >= 0.01) ++broad, covered += c;
        EXPECT_LT(shares[0], 0.7);
        EXPECT_GE(broad, 3);
        EXPECT_GT(covered, 0.6);
        vella::testing::keepScreenshot(shots.file(name), std::string(look.language) + "-" + name);
        // The HUD, on every screen of the room: this level and its clock.
        const std::string at = label();
        if (at == "main1" || at.rfind("zoom", 0) == 0 || at.rfind("iner", 0) == 0) {
            Clip* hud = level()->mc("mcGamePlayUiContainer.mcGamePlayUI");
            ASSERT_NE(hud, nullptr);
            EXPECT_EQ(hud->find("ProgressMc.LTxt")->text(), std::to_string(kLevel));
            const int64_t t = counter("timeCount");
            EXPECT_EQ(hud->find("timeText")->text(), t == 0 ? "0:0" : twoDigits(t / 60) + ":" + twoDigits(t % 60));
        }
    });
    EXPECT_EQ(shell().Language, look.language);
    EXPECT_GE(pictures, 25);
    // The results: the time played, the stars and the score.
    ASSERT_EQ(label(), "cong");
    Clip* panel = level()->resultsPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->currentFrame(), 2);
    const int64_t played = shell().timeValue;
    EXPECT_GT(played, 20) << "the walkthrough takes half a minute";
    EXPECT_EQ(level()->clockTime(), twoDigits(played / 60) + ":" + twoDigits(played % 60));
    EXPECT_EQ(panel->find("timeText")->text(), twoDigits(played / 60) + ":" + twoDigits(played % 60));
    EXPECT_EQ(panel->find("txtCoins")->text(), std::to_string(shell().totalCoins));
    EXPECT_EQ(panel->find("score1")->text(), "10000");
    EXPECT_TRUE(panel->find("congMc.star")->visible);
    for (const char* st : {"st1", "st2", "st3"}) EXPECT_TRUE(panel->find(std::string("congMc.star.") + st)->visible) << st;
    // Its next button leads on to level 3.
    line("wait 600");
    line("tap mcGameCong.next_btn");
    line("wait 4000");
    EXPECT_EQ(shell().ssst, kLevel + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level2Looks,
                         ::testing::Values(Look{"english", nullptr}, Look{"russian", "l9"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level2Play, LeftInTheHubAViewAndACloseUpItResumesWithItsStripAndCounters) {
    // The hub after the Hammer; "zoom1" after the Trowel's use; inside the
    // Wheel's close-up (close-ups are never the resume label: its hub).
    const std::vector<LeaveStop> stops{{"# --- the Trowel and the Brush", "main1"},
                                  {"tap obj1", "zoom1"},
                                  {"drag i2 imc2", "main1"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        const std::vector<int> items = strip();
        std::map<std::string, int64_t> counters;
        for (const char* c : {"puzzle1", "puzzle3", "puzzle4", "puzzle5", "puzzle6", "ipuzzle2", "timeCount"})
            counters[c] = counter(c);
        leaveAndContinue();
        EXPECT_EQ(label(), s.resumes);
        EXPECT_EQ(strip(), items);
        for (const auto& [c, v] : counters) EXPECT_EQ(counter(c), v) << c;
        if (s.resumes == "zoom1") {
            EXPECT_EQ(level()->mc("mc1")->currentLabel(), "a2") << "the patch stays open";
        }
        if (s.marker == "drag i2 imc2") line("press i1"), line("release");  // back into the close-up
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// A tool taken out of the bag and the level left while it flies to the
// strip is put back on Continue, so the room can still be finished.
TEST_F(Level2Play, ABagToolLeftInFlightIsThereOnContinue) {
    playTo("tap u4");
    line("tap u4");
    line("wait 1000");  // the Brush is on its way
    leaveAndContinue();
    EXPECT_EQ(label(), "main1");
    std::vector<int> items = strip();
    EXPECT_NE(std::find(items.begin(), items.end(), level02::kBrush), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), level02::kTrowel), items.end());
    EXPECT_EQ(items.size(), 3u) << "the Hammer too, and nothing twice";
}

// --- story order

TEST_F(Level2Play, TheHammerUsedFirstBringsTheMidTextAtTheNextHubVisit) {
    playTo("# --- the Trowel and the Brush");
    for (const char* l : {"tap zoom5", "drag i1 mc5", "wait 600"}) line(l);
    EXPECT_EQ(counter("puzzle5"), 1);
    EXPECT_TRUE(level()->midDue());
    line("tap downbtn");
    EXPECT_EQ(label(), "zoom52");
}

TEST_F(Level2Play, TheSameTileTwiceAndLeavingTheViewStartTheTilesAfresh) {
    playTo("tap q1");
    auto frames = [&] {
        std::vector<int> f;
        for (int k = 1; k <= 9; ++k) f.push_back(level()->mc("mc3.q" + std::to_string(k))->currentFrame());
        return f;
    };
    const std::vector<int> start{9, 8, 7, 6, 5, 4, 3, 2, 1};
    ASSERT_EQ(frames(), start);
    for (const char* l : {"tap q1", "tap q5", "wait 800"}) line(l);
    EXPECT_NE(frames(), start);
    for (const char* l : {"tap q2", "tap q2", "wait 800"}) line(l);
    EXPECT_EQ(frames(), start) << "the same tile twice restarts the board";
    for (const char* l : {"tap q1", "tap q5", "wait 800", "tap downbtn", "tap zoom3", "wait 300"}) line(l);
    EXPECT_EQ(counter("puzzle3"), 1);
    EXPECT_EQ(frames(), start) << "an unsolved board left and entered again starts afresh";
}

TEST_F(Level2Play, TheScrollReadBeforeTheObjectivesGivesAHundredButTheEndingWaitsForTheTicks) {
    playTo("screenshot l2-iner1-read.png");
    EXPECT_EQ(counter("ipuzzle1"), 1);
    EXPECT_EQ(counter("puzzle16"), 0) << "objective 2 is not ticked yet";
    EXPECT_EQ(level()->results.pcount, 100);
    line("wait 1000");
    EXPECT_EQ(label(), "iner1") << "no ending before the objectives";
    for (const char* l : {"tap closeBtn", "tap downbtn"}) line(l);
    ASSERT_EQ(label(), "zoom45") << "the hub forces the objectives";
    EXPECT_EQ(counter("puzzle15"), 1);
    EXPECT_EQ(counter("puzzle16"), 1);
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("obj2e")->currentFrame(), 2);
    line("tap downbtn1");
    EXPECT_EQ(label(), "zoom50") << "and their exit to the hub the ending";
}

// --- hints

struct AskedHint {
    std::string stage;  // the walkthrough line before which the hint is asked
    HintChoice::Kind kind;
    int number;  // the paid key's number, 0 for a free hint
    int frame;   // a tap pointer's frame
};

TEST_F(Level2Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom4", K::HubScan, 21, 0},        // the Hammer's hotspot
        {"tap obj3", K::TapPointer, 0, 5},       // the Hammer
        {"drag i2 mc1", K::Item, 212, 0},        // the Trowel on the patch
        {"tap obj1", K::TapPointer, 0, 1},       // the Handle
        {"drag i2 mc6", K::Item, 214, 0},        // the Brush on the painting
        {"tap mc3", K::TapPointer, 0, 3},        // the cabinet
        {"tap q1", K::Text, 241, 0},             // the tiles' text
        {"tap obj2", K::TapPointer, 0, 4},       // the Wheel
        {"press i1", K::Item, 219, 0},           // the Wheel waits for its Handle
        {"drag i2 imc2", K::Item, 218, 0},       // the Handle on the Wheel
        {"tap obj5", K::TapPointer, 0, 9},       // the assembled Wheel
        {"drag i2 mc5", K::Item, 2110, 0},       // the Hammer
        {"drag i1 mc5", K::Item, 2112, 0},       // the assembled Wheel
        {"tap mc5", K::TapPointer, 0, 6},        // the machine
        {"tap obj4", K::TapPointer, 0, 7},       // the Scroll
        {"tap imc1", K::TapPointer, 0, 8},       // the Scroll read
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        GameMc_2& l = *level();
        const int before = shell().totalCoins;
        for (int twice = 0; twice < 2; ++twice) {
            line("tap Bg_hint");
            line("wait 100");
            if (a.kind == K::Text) {
                EXPECT_TRUE(l.mc("mcHintContainer")->visible);
            }
            if (l.mc("mcHintContainer")->visible) line("press mcHintContainer.but"), line("release");
        }
        HintEngine& h = l.hints;
        if (a.kind == K::TapPointer) {
            EXPECT_EQ(h.DummyNo, a.frame);
        }
        if (a.kind == K::Item) {
            EXPECT_EQ(h.ComeId, 1);
        }
        if (a.kind == K::Text) {
            EXPECT_EQ(h.ComeId, 4);
        }
        if (a.kind == K::HubScan) {
            EXPECT_EQ(h.HID, 1);
        }
        if (a.number) {
            const std::string key = std::to_string(a.number);
            const std::string list = a.kind == K::HubScan ? "SarrShownHint" : "ZSarrShownHint";
            EXPECT_TRUE(l.keyListed(list, key)) << key;
            const int cost = before - shell().totalCoins;
            EXPECT_EQ(cost > 0, !paid.count(a.number)) << "paid once: " << key;
            paid.insert(a.number);
        } else {
            EXPECT_EQ(shell().totalCoins, before) << "a free hint";
        }
        l.GlowVisFalseFun();
        l.hintfuncom();
    }
}

TEST_F(Level2Play, OnTheSigilsViewTheHintButtonGivesNothing) {
    playTo("# --- the Hammer on the workbench");
    line("tap zoom2");
    ASSERT_EQ(label(), "zoom2");
    const int before = shell().totalCoins;
    const int answered = level()->hints.requestsAnswered();
    line("tap Bg_hint");
    line("wait 500");
    EXPECT_EQ(shell().totalCoins, before);
    EXPECT_EQ(level()->hints.requestsAnswered(), answered);
    EXPECT_FALSE(level()->mc("FreeZoomHintpath_mc")->visible);
    EXPECT_FALSE(level()->mc("DownHintpath_mc")->visible);
}

// --- the sigil

TEST_F(Level2Play, TheSigilFoundOnceStaysFoundAcrossARestart) {
    playTo("# --- the Hammer on the workbench");
    line("tap zoom2");
    line("tap sigil");
    line("wait 1000");
    EXPECT_TRUE(level()->mc("sigil_panel")->visible);
    line("wait 3000");
    EXPECT_TRUE(shell().sigilHeld(1));
    line("tap downbtn");
    EXPECT_FALSE(level()->mc("zoom2")->visible) << "the view cannot be entered again";

    line("background");  // the program goes away and starts again on the same data folder
    boot();
    driver().shotsDir = shots.path();
    ASSERT_TRUE(reachTitle());
    for (const char* l : {"tap start_mc", "tap achieveMsg1.closeBtn", "tap lpan.a2", "wait 4000", "press btnContinue", "release"}) line(l);
    ASSERT_EQ(label(), "main1");
    EXPECT_TRUE(shell().sigilHeld(1));
    EXPECT_FALSE(level()->mc("zoom2")->visible);
    EXPECT_FALSE(level()->mc("sigil")->visible);
}

}  // namespace

// Level 9 played on the whole program, entered from the map as a player who
// has reached it: its walkthrough to the results and the record it leaves,
// what each screen looks like, leaving and continuing at three points, the
// hint button on each stage, each lock's and puzzle's wrong answers, the
// second way out behind the painting wall, and the edge cases of the
// room's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "levels/level09/game_mc_9.h"
#include "levels/level09/level09_data.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level09;

struct Level9Play : ReachedLevelPlay<GameMc_9> {
    Level9Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    int frameOf(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentFrame() : 0; }
    bool message(int k) {
        Clip* m = level()->mc("Mtxt");
        return m && m->visible && m->currentFrame() == k;
    }
    void go(const std::string& label) {
        rt().handle([&] { level()->go(label); });
    }
    void set(const std::string& counter, int64_t v) {
        rt().handle([&] { level()->state.set(counter, v); });
    }
    // The bag's tool k taken out into the strip (the shell owns it).
    void takeTool(int k) {
        rt().handle([&] { shell().bagOwned().push(k); });
        line("tap bag_btn");
        line("tap u" + std::to_string(k));
        line("wait 2700");
        line("tap close_btn");
    }
};

// --- the walkthrough

TEST_F(Level9Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // Six milestones on the road, each counted at the refresh after it;
    // the finished terminal shows 100.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 14, 28, 42, 57, 71, 85}));
    EXPECT_EQ(level()->results.pcount, 100);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 10 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    EXPECT_FALSE(level()->mc("Level_comc")->children().empty()) << "the level-complete clip stays under the results";
}

TEST(Level9Program, TheWalkthroughRunsHeadlessFromARecordThatReachedItAndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l9-results.png"});
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
// VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level9Looks : Level9Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level9Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures = playLookingIn(GetParam(), {"op1", "op2", "objective", "Mtxt.txt"});
    EXPECT_GE(pictures, 20);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level9Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"arabic", "2"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level9Play, LeftInTheHubAViewAndAPuzzleItResumesWithItsStripAndCounters) {
    // The hub with the Book held; the cabinet's figure half drawn (the
    // stroke is lost, the panel stays); the terminal's board (set up again
    // from its start, the Book gone).
    const std::vector<LeaveStop> stops{{"press i1", "main1"}, {"tap puz.q5", "zoom2"}, {"tap puzz65.a4", "zoom4"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "ipuzzle1", "puzzle2", "puzzle3",
                                                                "puzzle4", "puzzle5", "puzzle45", "timeCount"}));
        if (s.resumes == "zoom2") {
            EXPECT_EQ(at("mc2"), "a3");
            EXPECT_EQ(level()->lines.linesDrawn(), 0) << "the stroke starts again";
            EXPECT_EQ(frameOf("mc2.puz.q1"), 3);
            // The walkthrough's stroke again from its start.
            for (int q : {1, 2, 4, 6}) line("tap puz.q" + std::to_string(q));
        }
        if (s.resumes == "zoom4") {
            EXPECT_EQ(at("mc4"), "a5");
            for (int k = 1; k <= 9; ++k)
                EXPECT_EQ(frameOf(("mc4.puzz65.a" + std::to_string(k)).c_str()), (std::vector<int>{1, 7, 4, 8, 2, 3, 5, 6, 9})[k - 1]);
            // Back to the walkthrough's first exchanges.
            line("tap puzz65.a2");
            line("tap puzz65.a5");
            line("wait 750");
            line("tap puzz65.a5");
            line("tap puzz65.a7");
            line("wait 750");
            line("tap puzz65.a3");
            line("tap puzz65.a6");
            line("wait 750");
        }
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// --- hints

struct AskedHint {
    std::string stage;  // the walkthrough line before which the hint is asked
    HintChoice::Kind kind;
    int number;  // the key's number, 0 for a free hint
    int detail;  // a pointer's frame, an item hint's item, a hub hint's HID, a text panel's frame
};

TEST_F(Level9Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom5", K::HubScan, 91, 1},          // the painting first
        {"tap zoom1", K::HubScan, 92, 2},          // seen, on to the chest
        {"tap mc1", K::TapPointer, 0, 1},          // the chest's lid
        {"tap mc1.n1", K::Text, 9202, 1},          // the wheels
        {"tap obj1", K::TapPointer, 0, 2},         // the Book
        {"press i1", K::Item, 9103, kBook},        // the Book held, unopened
        {"tap imc1", K::TapPointer, 0, 8},         // its cover
        {"tap zoom2", K::HubScan, 93, 3},          // the cabinet
        {"tap mc2", K::TapPointer, 0, 3},          // its doors
        {"tap mc2", K::TapPointer, 0, 4},          // its panel
        {"tap puz.q1", K::Text, 9203, 2},          // the figure
        {"tap obj2", K::TapPointer, 0, 5},         // the PenDrive
        {"tap zoom3", K::HubScan, 94, 4},          // the computer
        {"tap mc3a", K::TapPointer, 0, 6},         // the slot's cover
        {"drag i1 mc3", K::Item, 97, kPenDrive},   // the PenDrive, with a hand
        {"tap mc4", K::TapPointer, 0, 7},          // the terminal's power
        {"press conn.b8", K::Text, 9204, 3},       // the first keypad
        {"tap mc4", K::Nothing, 0, 0},             // the tap between the keypads
        {"press conn2.b1", K::Text, 9205, 4},      // the second keypad
        {"tap puzz65.a2", K::Text, 9206, 5},       // the board
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    std::string previous;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        // A stage at the same line as the one before is its next occurrence.
        if (a.stage == previous) line(script[next++]);
        previous = a.stage;
        playTo(a.stage);
        const int cost = askHint(2, 400);
        GameMc_9& l = *level();
        HintEngine& h = l.hints;
        expectHintHand(a.kind, a.detail);
        if (a.kind == K::TapPointer) {
            EXPECT_EQ(frameOf("FreeZoomHintpath_mc"), a.detail);
        }
        if (a.kind == K::Item && a.detail == kPenDrive) {
            EXPECT_EQ(frameOf("InvenHintpath_mc"), 11) << "the hand's path to the slot";
        }
        if (a.kind == K::Text) {
            EXPECT_EQ(h.ComeId, 4);
            EXPECT_TRUE(l.mc("mcHintContainer")->visible);
            EXPECT_EQ(frameOf("mcHintContainer"), a.detail);
        }
        if (a.number) {
            const std::string key = std::to_string(a.number);
            const std::string list = a.kind == K::HubScan ? "SarrShownHint" : "ZSarrShownHint";
            EXPECT_TRUE(l.keyListed(list, key)) << key;
            EXPECT_EQ(cost, paid.count(a.number) ? 0 : 1) << "paid once: " << key;
            paid.insert(a.number);
        } else {
            EXPECT_EQ(cost, 0) << "a free hint";
        }
        if (a.kind == K::Nothing) {
            for (const char* layer : {"BGHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc", "InvenHintpath_mc"})
                EXPECT_FALSE(l.mc(layer)->visible) << layer;
            EXPECT_FALSE(l.mc("mcHintContainer")->visible);
        }
        rt().handle([&] {
            l.GlowVisFalseFun();
            l.mc("mcHintContainer")->visible = false;
        });
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// The views off the road: the first rule that holds for the counters, read
// from the tables alone.
TEST(Level9Hints, OffTheRoadEachViewSendsThePlayerToWhatIsStillUndone) {
    using K = HintChoice::Kind;
    const LevelTables t = level09::tables();
    struct Case {
        const char* view;
        std::map<std::string, int> fields;
        std::string mc4;  // the terminal's state, for "zoom4"
        K kind;
        int number, hub;
    };
    const std::vector<Case> cases{
        {"zoom5", {}, "", K::GoBack, 22, 2},
        {"zoom5", {{"puzzle1", 3}}, "", K::Item, 11, 0},
        {"zoom5", {{"puzzle1", 3}, {"ipuzzle1", 2}}, "", K::GoBack, 32, 3},
        {"zoom5", {{"puzzle1", 3}, {"ipuzzle1", 2}, {"puzzle2", 4}}, "", K::GoBack, 42, 4},
        {"zoom5", {{"puzzle1", 3}, {"ipuzzle1", 2}, {"puzzle2", 4}, {"puzzle3", 3}}, "", K::GoBack, 52, 5},
        {"zoom5", {{"puzzle4", 6}}, "", K::BackGlow, 0, 0},
        {"zoom3", {{"puzzle3", 1}}, "", K::GoBack, 32, 3},
        {"zoom3", {{"puzzle3", 3}}, "", K::BackGlow, 0, 0},
        {"zoom4", {{"puzzle4", 1}}, "a2", K::GoBack, 22, 2},
        {"zoom4", {{"puzzle4", 1}, {"puzzle1", 3}}, "a2", K::Item, 11, 0},
        {"zoom4", {{"puzzle4", 4}, {"puzzle1", 3}, {"ipuzzle1", 2}}, "a5", K::GoBack, 12, 1},
        {"zoom4", {{"puzzle4", 6}}, "a6", K::BackGlow, 0, 0},
        {"zoom1", {{"puzzle1", 3}}, "", K::BackGlow, 0, 0},
        {"zoom2", {{"puzzle2", 4}}, "", K::BackGlow, 0, 0},
        {"iner1", {{"ipuzzle1", 2}}, "", K::GoBack, 32, 3},
        {"iner1", {{"ipuzzle1", 2}, {"puzzle2", 4}}, "", K::GoBack, 42, 4},
        {"iner1", {{"ipuzzle1", 2}, {"puzzle2", 4}, {"puzzle3", 3}}, "", K::GoBack, 52, 5},
        {"iner1", {{"ipuzzle1", 2}, {"puzzle2", 4}, {"puzzle3", 3}, {"puzzle4", 2}}, "", K::GoBack, 525, 5},
        {"iner1", {{"ipuzzle1", 2}, {"puzzle4", 4}}, "", K::BackGlow, 0, 0},
        // The Book held and unopened outweighs every hotspot of the hub.
        {"main1", {{"puzzle1", 3}}, "", K::Item, 103, 0},
        {"main1", {{"puzzle1", 3}, {"ipuzzle1", 2}}, "", K::HubScan, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.number));
        const HintChoice* h =
            chooseHint(t.hints, c.view, fieldsOf(c.fields), [&](const std::string& clip) { return clip == "mc4" ? c.mc4 : ""; });
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        EXPECT_EQ(h->number, c.number);
        if (c.kind == K::GoBack) {
            EXPECT_EQ(h->hub, c.hub);
            EXPECT_EQ(h->label, "main1");
        }
    }
    // Views without rules give nothing.
    for (const char* v : {"zoom45", "zoom6", "zoom7", "zoom90"})
        EXPECT_EQ(chooseHint(t.hints, v, [](const std::string&) { return 0; }), nullptr) << v;
}

TEST_F(Level9Play, TheBookOpenedFromTheTerminalOnlyPointsTheWayBackAndGoBacksJumpToTheHub) {
    shell().totalCoins = 1000;
    playTo("tap mc4");
    line("tap mc4");
    line("wait 300");
    ASSERT_EQ(at("mc4"), "a2");
    // The Book from the terminal: its codes are the point, so no way back
    // is drawn but the back glow.
    line("press i1");
    line("release");
    ASSERT_EQ(label(), "iner1");
    EXPECT_EQ(askHint(1, 300), 0);
    EXPECT_TRUE(level()->mc("DownHintpath_mc")->visible);
    line("tap closeBtn");
    ASSERT_EQ(label(), "zoom4");
    // From the hub the same Book points to the terminal, keyed 525 once
    // the first code is in.
    line("tap downbtn");
    line("press i1");
    line("release");
    ASSERT_EQ(label(), "iner1");
    EXPECT_EQ(askHint(1, 300), 1);
    EXPECT_EQ(label(), "main1") << "the way back jumps without the close button";
    EXPECT_EQ(level()->hints.HID, 5);
    EXPECT_TRUE(level()->keyListed("ZSarrShownHint", "952"));
    set("puzzle4", 2);
    line("press i1");
    line("release");
    EXPECT_EQ(askHint(1, 300), 1);
    EXPECT_TRUE(level()->keyListed("ZSarrShownHint", "9525")) << "a key of its own";
}

// --- the locks and puzzles: wrong answers

TEST_F(Level9Play, TheChestsLockTakesOnlyItsCodeAndItsButtonIsDeadBeforeAndAfter) {
    playTo("tap mc1");
    line("tap lock1");  // shut lid: the lock is not armed yet
    EXPECT_EQ(counter("puzzle1"), 0);
    EXPECT_FALSE(message(4));
    line("tap mc1");
    line("wait 500");
    ASSERT_EQ(at("mc1"), "a2");
    const int before = static_cast<int>(counter("pcount"));
    line("tap mc1.n1");
    line("wait 150");
    line("tap lock1");
    EXPECT_TRUE(message(4)) << "a wrong code";
    EXPECT_EQ(counter("puzzle1"), 1);
    EXPECT_EQ(counter("pcount"), before) << "a wrong code refreshes nothing";
    EXPECT_EQ(frameOf("mc1.a1"), 2) << "the displays keep their frames";
    // The displays skip their last frame: five steps bring the first back.
    for (int k = 0; k < 5; ++k) line("tap mc1.n1"), line("wait 150");
    EXPECT_EQ(frameOf("mc1.a1"), 2);
    for (int k = 0; k < 2; ++k) line("tap mc1.n2"), line("wait 150");
    for (int k = 0; k < 4; ++k) line("tap mc1.n3"), line("wait 150");
    line("tap lock1");
    line("wait 600");
    EXPECT_EQ(counter("puzzle1"), 2);
    EXPECT_EQ(at("mc1"), "a3");
    EXPECT_EQ(frameOf("lock1"), 2);
    line("tap lock1");
    EXPECT_FALSE(message(4)) << "opened, the button does nothing";
}

TEST_F(Level9Play, EveryWrongStrokeSendsTheFigureBackToItsStart) {
    playTo("tap puz.q1");
    const std::vector<std::vector<int>> wrong{
        {2},           // before the start only q1 takes a tap
        {1, 1},        // q1 twice
        {1, 2, 2},     // the node it stands on
        {1, 6},        // no line between
        {1, 2, 1},     // back along a drawn line
        {1, 2, 4, 6, 5, 4, 2},  // a drawn line again, deep in the stroke
    };
    for (const auto& taps : wrong) {
        SCOPED_TRACE(taps.size());
        for (int q : taps) line("tap puz.q" + std::to_string(q));
        line("wait 250");
        EXPECT_EQ(level()->lines.linesDrawn(), 0);
        EXPECT_FALSE(level()->lines.started());
        EXPECT_EQ(frameOf("mc2.puz.q1"), 3);
        for (int q = 2; q <= 6; ++q) EXPECT_EQ(frameOf(("mc2.puz.q" + std::to_string(q)).c_str()), 1) << q;
    }
    EXPECT_EQ(counter("puzzle2"), 2);
    // A tap within 200 ms of the tenth line is judged as a move: every line
    // is drawn, so it restarts the figure, and the test finds nothing.
    rt().handle([&] {
        for (int q : {1, 2, 4, 6, 5, 4, 3, 5, 2, 3, 1, 2}) level()->lines.tap(q);
    });
    line("wait 400");
    EXPECT_EQ(counter("puzzle2"), 2);
    EXPECT_EQ(level()->lines.linesDrawn(), 0);
    for (int q : {1, 2, 4, 6, 5, 4, 3, 5, 2, 3, 1}) line("tap puz.q" + std::to_string(q));
    line("wait 400");
    EXPECT_EQ(counter("puzzle2"), 3);
    line("wait 400");
    EXPECT_EQ(at("mc2"), "a4");
    rt().handle([&] { level()->lines.tap(1); });  // solved, the nodes take nothing
    EXPECT_EQ(counter("puzzle2"), 3);
}

TEST_F(Level9Play, TheKeypadsRefuseEveryOtherEntryAndTheRightOneBeforeTheBookIsOpen) {
    playTo("tap mc4");
    line("tap mc4");
    line("wait 300");
    ASSERT_EQ(at("mc4"), "a2");
    Clip* field = level()->mc("mc4.conn.txt1");
    auto type = [&](const std::string& keys) {
        for (char k : keys) line(std::string("press conn.b") + k), line("release"), line("wait 150");
    };
    struct Entry {
        std::string keys;
        const char* why;
    };
    for (const Entry& e : {Entry{"83651", "one too many"}, Entry{"836", "one short"}, Entry{"", "empty"},
                           Entry{"1225", "the other code"}, Entry{"Q", "a letter"}}) {
        SCOPED_TRACE(e.why);
        type(e.keys);
        EXPECT_EQ(field->text(), std::string(e.keys));
        line("tap conn.btn_submit1");
        EXPECT_TRUE(message(4));
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(counter("puzzle4"), 1);
        line("wait 2100");
    }
    // Two presses within 100 ms take one character.
    line("press conn.b8");
    line("release");
    line("press conn.b3");
    line("release");
    EXPECT_EQ(field->text(), "8");
    line("tap conn.clr");
    EXPECT_EQ(field->text(), "");
    // Typed half and left: the entry is gone on return.
    type("83");
    line("tap downbtn");
    line("tap zoom4");
    EXPECT_EQ(level()->mc("mc4.conn.txt1")->text(), "");
    EXPECT_EQ(level()->firstPad.entry(), "");
    line("wait 2100");
    // The right code before the Book has been opened.
    set("ipuzzle1", 0);
    line("tap downbtn");
    line("tap zoom4");
    EXPECT_TRUE(message(2)) << "the missing clue";
    type("8365");
    line("tap conn.btn_submit1");
    EXPECT_TRUE(message(4));
    EXPECT_EQ(counter("puzzle4"), 1);
    set("ipuzzle1", 2);
    type("8365");
    line("tap conn.btn_submit1");
    EXPECT_EQ(counter("puzzle4"), 2);
    EXPECT_EQ(at("mc4"), "a3");
    line("tap downbtn");
    line("tap zoom4");
    EXPECT_EQ(at("mc4"), "a3") << "a later visit lands on its stage";
    EXPECT_FALSE(message(2));
}

TEST_F(Level9Play, TheBoardDropsASelectionTappedTwiceAndCountsOnlyOnceThePaintingWasSeen) {
    playTo("tap puzz65.a2");
    // The same tile twice: no exchange, the board deaf for 100 ms.
    line("tap puzz65.a2");
    line("tap puzz65.a2");
    EXPECT_FALSE(level()->mc("mc4.puzz65.a2")->glow.on);
    EXPECT_FALSE(level()->mc("mc4.puzz65")->mouseChildren) << "the board deaf for 100 ms";
    rt().handle([&] { level()->tiles.tap(5); });  // ignored as well
    line("wait 150");
    EXPECT_EQ(level()->tiles.selected(), 0);
    EXPECT_EQ(frameOf("mc4.puzz65.a2"), 7) << "nothing exchanged";
    EXPECT_EQ(frameOf("mc4.puzz65.a5"), 2);
    // Solved without the clue: nothing happens; seen, it counts.
    set("puzzle5", 0);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 5}, {5, 7}, {3, 6}, {4, 6}, {6, 8}}) {
        line("tap puzz65.a" + std::to_string(x));
        line("tap puzz65.a" + std::to_string(y));
        line("wait 750");
    }
    EXPECT_TRUE(level()->tiles.isSolved());
    EXPECT_EQ(label(), "zoom4");
    EXPECT_EQ(counter("puzzle4"), 4);
    set("puzzle5", 1);
    line("tap downbtn");
    line("tap zoom4");
    ASSERT_EQ(at("mc4"), "a5");
    EXPECT_FALSE(level()->tiles.isSolved()) << "the board starts again";
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 5}, {5, 7}, {3, 6}, {4, 6}, {6, 8}}) {
        line("tap puzz65.a" + std::to_string(x));
        line("tap puzz65.a" + std::to_string(y));
        line("wait 750");
    }
    line("wait 600");
    EXPECT_EQ(label(), "zoom45");
    EXPECT_EQ(counter("puzzle4"), 6);
    EXPECT_EQ(frameOf("obj1e"), 2);
    EXPECT_EQ(frameOf("bg"), 2);
    EXPECT_EQ(frameOf("obj2e"), 1);
}

// --- the second way out, which no hotspot of the room opens

TEST_F(Level9Play, BehindThePaintingWallTheSocketsTheFiveWheelLockAndTheDoorEndTheLevel) {
    playTo("tap zoom5");
    takeTool(kKnife);
    takeTool(kBrush);
    EXPECT_TRUE(level()->state.flag("pickbag_obj3")) << "the Knife's take button";
    ASSERT_EQ(strip(), (std::vector<int>{kBrush, kKnife}));
    go("zoom6");
    ASSERT_EQ(label(), "zoom6");
    EXPECT_FALSE(level()->mc("lock1")->visible);
    EXPECT_FALSE(level()->mc("mc6.aa1")->visible);
    line("drag i2 mc6");
    EXPECT_EQ(counter("puzzle6"), 1);
    EXPECT_TRUE(level()->mc("mc6.aa1")->visible);
    EXPECT_EQ(at("mc6"), "a1");
    // Left and back: the Knife's mark, not the Brush's.
    line("tap downbtn");
    go("zoom6");
    EXPECT_TRUE(level()->mc("mc6.aa1")->visible);
    EXPECT_FALSE(level()->mc("mc6.aa2")->visible);
    line("drag i1 mc6");
    EXPECT_EQ(counter("puzzle9"), 1);
    EXPECT_EQ(at("mc6"), "a2");
    line("screenshot l9-zoom6.png");
    EXPECT_TRUE(looksDrawn(colourShares(shots.file("l9-zoom6.png"))));
    keepScreenshot(shots.file("l9-zoom6.png"), "english-l9-zoom6.png");
    EXPECT_TRUE(message(2)) << "the painting not yet seen";
    EXPECT_TRUE(strip().empty());
    // The right code before the painting was seen does nothing.
    const std::vector<int> steps{2, 3, 0, 1, 4};  // to frames 3 4 1 2 5
    auto dial = [&] {
        for (int k = 1; k <= 5; ++k)
            for (int s = 0; s < steps[static_cast<size_t>(k - 1)]; ++s)
                line("tap mc6.n" + std::to_string(k)), line("wait 150");
    };
    dial();
    line("tap lock1");
    EXPECT_EQ(counter("puzzle6"), 1);
    EXPECT_FALSE(message(4));
    line("tap downbtn");
    line("tap zoom5");
    line("tap downbtn");
    go("zoom6");
    ASSERT_EQ(at("mc6"), "a2");
    dial();
    line("tap lock1");
    EXPECT_EQ(counter("puzzle6"), 2);
    line("wait 200");
    ASSERT_EQ(label(), "zoom7");
    line("screenshot l9-zoom7.png");
    EXPECT_TRUE(looksDrawn(colourShares(shots.file("l9-zoom7.png"))));
    keepScreenshot(shots.file("l9-zoom7.png"), "english-l9-zoom7.png");
    line("wait 1300");
    // The open panel led on to the door, the door to the level's end.
    EXPECT_EQ(counter("puzzle6"), 3);
    EXPECT_EQ(counter("puzzle7"), 1);
    EXPECT_EQ(label(), "zoom90");
    EXPECT_EQ(level()->results.pcount, 100);
    line("wait 2500");
    EXPECT_EQ(label(), "cong");
}

// --- the room's order

TEST_F(Level9Play, ANewGameOpensOnTheObjectivesWhoseButtonLeadsToTheHubUntilTheTerminalIsDone) {
    const Value ownedBefore = shell().bagOwned();
    line("tap lpan.a9");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(frameOf("downbtn1"), 1) << "the play face";
    Value save = level()->state.data;
    EXPECT_EQ(save.get("saved").toText(), "saved");
    EXPECT_EQ(save.get("labelname").toText(), "main1");
    EXPECT_TRUE(save.get("puzzlesolved13").truthy());
    EXPECT_EQ(save.get("puzzle45").toInt(), 1);
    EXPECT_EQ(shell().bagOwned(), ownedBefore) << "level 9 grants no tools";
    EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(), "0");
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
    for (const char* c : {"zoom1", "zoom2", "zoom3", "zoom5", "aashe"}) EXPECT_TRUE(level()->mc(c)->visible) << c;
    EXPECT_FALSE(level()->mc("zoom4")->visible);
    // From a view the objectives' button goes to the hub, not back.
    line("tap zoom1");
    line("tap levelobj");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(frameOf("downbtn1"), 2);
    line("tap downbtn1");
    EXPECT_EQ(label(), "main1");
    // Continue on a game left at "zoom5" opens there.
    line("tap zoom5");
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom5");
}

TEST_F(Level9Play, AGameSavedAtTheComputerPassesOnToTheTerminal) {
    playTo("tap mc4");
    ASSERT_EQ(label(), "zoom4");
    line("tap downbtn");
    line("tap zoom4");
    line("tap downbtn");
    go("zoom3");
    EXPECT_EQ(label(), "zoom4") << "the placed PenDrive passes straight through";
    EXPECT_EQ(level()->currentlabel(), "zoom4");
    EXPECT_EQ(counter("puzzle3"), 3);
}

TEST_F(Level9Play, TheTrowelOpensTheBookAsATapDoesAndLeavesTheStrip) {
    playTo("press i1");
    takeTool(kTrowel);
    ASSERT_EQ(strip(), (std::vector<int>{kTrowel, kBook}));
    line("press i2");
    line("release");
    ASSERT_EQ(label(), "iner1");
    line("drag i1 imc1");
    line("wait 400");
    EXPECT_EQ(counter("ipuzzle1"), 2);
    EXPECT_EQ(at("imc1"), "a2");
    EXPECT_EQ(strip(), (std::vector<int>{kBook}));
    line("press i1");  // the Book pressed in its own close-up
    line("release");
    EXPECT_EQ(label(), "iner1");
}

TEST_F(Level9Play, ThePhoneLeavesTheStripOnceTheTerminalIsDone) {
    playTo("tap downbtn1");
    line("tap downbtn1");  // the first showing: to the hub
    takeTool(kPhone);
    ASSERT_EQ(strip(), (std::vector<int>{kPhone}));
    line("tap levelobj");
    set("puzzle4", 6);
    line("tap downbtn1");
    EXPECT_EQ(label(), "zoom90") << "the terminal done, the objectives end the room";
    // A game resumed with the Phone held and the terminal done loses it at
    // the start of play.
    leave();
    line("tap lpan.a9");
    line("wait 4000");
    line("press btnContinue");
    line("release");
    EXPECT_TRUE(strip().empty());
}

}  // namespace

// Level 5 played on the whole program, entered from the map as a player who
// has finished levels 1 to 4: its walkthrough to the results, the cube and
// the rating prompt, and on to chapter 2 opened on the map; what each
// screen looks like; leaving and continuing at three points; the hint
// button on each stage and the hint script as data; the two dial locks, the
// sockets and the close-up's wrong drops; the level skip; and the story
// order's edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "levels/level05/game_mc_5.h"
#include "levels/level05/level05_data.h"
#include "run_command.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level05;

struct Level5Play : ReachedLevelPlay<GameMc_5> {
    Level5Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    bool shown(const char* clip) { return level()->mc(clip) && level()->mc(clip)->isShown(); }
    bool message(int frame) { return shown("Mtxt") && level()->mc("Mtxt")->currentFrame() == frame; }
    void press(const std::string& clip) {
        line("press " + clip);
        line("release");
    }
    // Taps a wheel's button `times` times, as a player does.
    void turn(int wheel, int times) {
        for (int k = 0; k < times; ++k) {
            line("tap n" + std::to_string(wheel));
            line("wait 150");
        }
    }
    size_t heard(const std::string& sound) {
        const auto played = soundsPlayed();
        return static_cast<size_t>(std::count(played.begin(), played.end(), sound));
    }
    // The rating prompt over level 5's results, put away.
    void closeRating() {
        line("tap FeedPanel.email_btn");
        line("tap RatePanel.closeBtn");
    }
};

// --- the walkthrough

TEST_F(Level5Play, WalkthroughReachesThreeStarsGivesTheCubeAsksForARatingAndOpensChapter2) {
    playTo("tap FeedPanel.email_btn");
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // 14.28 a milestone at each hub visit; the door's opening fills the
    // meter on screen, away from the hub.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 14, 28, 42, 57, 71, 85}));
    EXPECT_EQ(level()->results.pcount, 100);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 6 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    // The cube found, chapter 2 openable, the rating asked for over the
    // results, which take taps at once and played no results sound.
    EXPECT_EQ(shell().totalCube, 1);
    EXPECT_EQ(shell().sharedobj3.get("totalCube"), Value(1));
    EXPECT_TRUE(shell().chapterArr_lock.contains(Value(2)));
    EXPECT_FALSE(shell().chapterArr.contains(Value(2)));
    EXPECT_TRUE(shell().find("FeedPanel")->isShown());
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_EQ(heard("congs_1"), 0u);
    // The next button leads to the map, where the cube opens chapter 2.
    playTo();
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_TRUE(shell().chapterArr.contains(Value(2)));
    EXPECT_EQ(shell().totalCube, 0);
    EXPECT_EQ(shell().ssst, kLevel + 1);
}

TEST(Level5Program, TheWalkthroughRunsHeadlessFromARecordThatReachedItAndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l5-results.png", "l5-chapter2-open.png"});
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
struct Level5Looks : Level5Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level5Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures =
        playLookingIn(GetParam(), {"starttext.txt", "endtext.txt", "endtext2.txt", "op1", "op2", "objective"});
    EXPECT_GE(pictures, 30);
    EXPECT_TRUE(shell().chapterArr.contains(Value(2)));
}

INSTANTIATE_TEST_SUITE_P(Languages, Level5Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"arabic", "2"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level5Play, LeftInTheHubTheDoorPanelAndTheCloseUpItResumesWithItsStripAndCounters) {
    // The Symbol Piece's close-up with the halves joined (a close-up is
    // never the resume label: the hub); the hub with the stone Symbol in
    // hand; the door panel on its lock.
    const std::vector<LeaveStop> stops{{"tap bag_btn", "main1"}, {"tap zoom3", "main1"}, {"tap n1", "zoom6"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                                                                "puzzle6", "puzzle8", "puzzle9", "ipuzzle1", "puzzle45",
                                                                "timeCount"}));
        if (s.marker == "tap bag_btn") {
            // Back into the close-up, which stands with its halves joined.
            press("i1");
            ASSERT_EQ(label(), "iner1");
            EXPECT_EQ(at("imc1"), "a2");
        }
        if (s.resumes == "zoom6") {
            EXPECT_EQ(at("mc6"), "a2") << "both Symbols stay in, the lock in view";
        }
    }
    playTo();
    EXPECT_TRUE(shell().chapterArr.contains(Value(2)));
}

// --- hints

struct AskedHint {
    std::string stage;  // the walkthrough line before which the hint is asked
    HintChoice::Kind kind;
    int number;  // the key's number, 0 for a free hint
    int detail;  // a tap pointer's frame, an item hint's item, a scene hint's HID, a text's frame
};

TEST_F(Level5Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> toTheGlue{
        {"tap zoom1", K::HubScan, 51, 1},                  // the loose stone's hotspot first
        {"tap mc2", K::TapPointer, 0, 1},                  // the chest's lid
        {"tap n2", K::Text, 5202, 1},                      // the chest's lock: its text
        {"tap obj1", K::TapPointer, 0, 2},                 // the left half
        {"tap obj2", K::TapPointer, 0, 3},                 // the right half
        {"press i2", K::Item, 5103, kPieceLeft},           // both halves: look at them
        {"drag i1 imc1", K::Item, 572, kPieceRight},       // the right half onto the left
        {"tap bag_btn", K::Bag, 0, kGlue},                 // the Glue from the bag
    };
    const std::vector<AskedHint> fromTheGlue{
        {"tap obj5", K::TapPointer, 0, 7},                 // the glued stone Symbol
        {"drag i1 mc3", K::Item, 576, kStoneSymbol},       // the stone Symbol into the recess
        {"tap obj3", K::TapPointer, 0, 4},                 // the bronze Symbol
        {"tap mc4a", K::TapPointer, 0, 5},                 // the loose stone
        {"tap obj4", K::TapPointer, 0, 6},                 // the jade Symbol
        {"drag i2 mc6", K::Item, 5211, kSpiralSymbol},     // the first Symbol the strip shows
        {"drag i1 mc6", K::Item, 5211, kSpiralSymbol},     // the same key, free
        {"tap n1", K::Text, 5204, 2},                      // the door's lock: its text
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    auto ask = [&](const AskedHint& a) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        const int cost = askHint(2, 1000);
        GameMc_5& l = *level();
        expectHintHand(a.kind, a.detail);
        if (a.kind == K::Text) {
            EXPECT_TRUE(l.mc("mcHintContainer")->visible);
            EXPECT_EQ(l.mc("mcHintContainer")->currentFrame(), a.detail);
            line("tap mcHintContainer.but");
        }
        if (a.kind == K::Bag) {
            EXPECT_TRUE(l.mc("hand1")->visible);
            EXPECT_EQ(l.bag.pickval, kGlue);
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
        l.GlowVisFalseFun();
    };
    for (const AskedHint& a : toTheGlue) ask(a);
    playTo("tap u5");
    // The bag opened on the close-up points its own hand at the Glue.
    ASSERT_NE(level()->bag.panel(), nullptr);
    Clip* bagHand = level()->bag.panel()->find("handmc");
    EXPECT_TRUE(bagHand->visible);
    EXPECT_EQ(bagHand->x, level()->bag.panel()->find("u5")->x - 5);
    // The Glue taken: its hint is the paid hand onto the seam.
    playTo("drag i1 imc1");
    EXPECT_EQ(askHint(1, 1000), 1);
    EXPECT_EQ(level()->hints.invDisNo, kGlue);
    EXPECT_EQ(level()->mc("InvenHintpath_mc")->currentFrame(), 14);
    level()->GlowVisFalseFun();
    for (const AskedHint& a : fromTheGlue) ask(a);
    playTo();
}

// The hint script as data: for each state of the fields (and of the scene
// clips it reads) the hint the rows give, without running the level.
TEST(Level5Hints, EachStateOfTheRoomGetsTheHintOfItsRule) {
    int symbolInStrip = 0;
    const LevelTables t = tables([&] { return symbolInStrip; });
    using K = HintChoice::Kind;
    struct Case {
        const char* name;
        std::string view;
        std::map<std::string, int> fields;
        std::map<std::string, std::string> states;
        int strip;  // the first socket Symbol the strip shows
        K kind;
        int number;
    };
    const std::map<std::string, int> piecesTaken{{"puzzle1", 1}, {"puzzle2", 3}, {"puzzle8", 1}};
    auto plus = [](std::map<std::string, int> a, std::map<std::string, int> b) {
        for (auto& [k, v] : b) a[k] = v;
        return a;
    };
    const std::vector<Case> cases{
        {"a new game's hub scans its hotspots", "main1", {}, {}, 0, K::HubScan, 0},
        {"both halves in hand: look at them", "main1", piecesTaken, {}, 0, K::Item, 103},
        {"the halves glued: the scan again", "main1", plus(piecesTaken, {{"ipuzzle1", 3}}), {}, 0, K::HubScan, 0},
        {"the first clue sends to the chest", "zoom1", {}, {}, 0, K::GoBack, 26},
        {"its lock opened: nothing left there", "zoom1", {{"puzzle2", 2}}, {}, 0, K::BackGlow, 0},
        {"the chest's lid", "zoom2", {}, {}, 0, K::TapPointer, 0},
        {"the chest's lock before its clue", "zoom2", {{"puzzle2", 1}}, {}, 0, K::GoBack, 24},
        {"the chest's lock after its clue", "zoom2", {{"puzzle2", 1}, {"puzzle1", 1}}, {}, 0, K::Text, 202},
        {"the stone box before the first clue", "zoom3", {}, {}, 0, K::GoBack, 22},
        {"the stone box before the halves", "zoom3", {{"puzzle1", 1}}, {}, 0, K::GoBack, 21},
        {"the stone box before the glue", "zoom3", piecesTaken, {}, 0, K::Item, 7},
        {"the stone box with the Symbol made", "zoom3", plus(piecesTaken, {{"ipuzzle1", 3}}), {}, 0, K::Item, 76},
        {"the second clue sends to the loose stone", "zoom5", {}, {}, 0, K::GoBack, 42},
        {"the second clue, all Symbols taken", "zoom5",
         plus(piecesTaken, {{"ipuzzle1", 3}, {"puzzle3", 2}, {"puzzle4", 2}}), {}, 0, K::GoBack, 62},
        {"a socket Symbol in the strip", "zoom6", {}, {{"mc6", "a1"}}, kMoonSymbol, K::Item, 210},
        {"the sockets wait for the loose stone", "zoom6", {}, {{"mc6", "a1"}}, 0, K::GoBack, 42},
        {"the door's lock before its clue", "zoom6", {{"puzzle6", 1}, {"puzzle9", 1}}, {{"mc6", "a2"}}, 0, K::GoBack, 52},
        {"the door's lock after its clue", "zoom6", {{"puzzle6", 1}, {"puzzle9", 1}, {"puzzle5", 1}}, {{"mc6", "a2"}}, 0,
         K::Text, 204},
        {"the panel sliding: nothing", "zoom6", {{"puzzle6", 1}, {"puzzle9", 1}}, {{"mc6", ""}}, 0, K::Nothing, 0},
        {"the lock open: nothing left", "zoom6", {{"puzzle6", 2}}, {{"mc6", "a2"}}, 0, K::BackGlow, 0},
        {"the close-up without the other half", "iner1", {}, {{"imc1", "a1"}}, 0, K::GoBack, 22},
        {"the close-up with it in hand", "iner1", {{"puzzle8", 1}}, {{"imc1", "a1"}}, 0, K::Item, 72},
        {"the glue still in the bag", "iner1", {{"ipuzzle1", 1}}, {{"imc1", "a2"}}, 0, K::Bag, 0},
        {"the glue taken out", "iner1", {{"ipuzzle1", 1}, {"pickbag_obj5", 1}}, {{"imc1", "a2"}}, 0, K::Item, 125},
        {"the Symbol to take", "iner1", {{"ipuzzle1", 2}}, {{"imc1", "a3"}}, 0, K::TapPointer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        symbolInStrip = c.strip;
        const HintChoice* h = chooseHint(t.hints, c.view, fieldsOf(c.fields), statesOf(c.states));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        EXPECT_EQ(h->number, c.number);
    }
    // Hub hint k is the hotspot the rules name, and no screen of the story
    // has a rule.
    EXPECT_EQ(t.main2Arr, (std::vector<std::string>{"", "zoom4", "zoom1", "zoom2", "zoom3", "zoom5", "zoom6"}));
    for (const char* story : {"zoom7", "zoom45", "zoom52", "zoom53", "zoom50", "zoom91"})
        EXPECT_EQ(chooseHint(t.hints, story, [](const std::string&) { return 0; }), nullptr) << story;
}

// --- the locks

TEST_F(Level5Play, TheChestsLockWantsItsClueFirstAndRefusesAWrongCode) {
    playTo("tap zoom1");
    line("tap zoom2");
    line("tap mc2");
    line("wait 600");
    ASSERT_EQ(at("mc2"), "a2");
    EXPECT_TRUE(message(2)) << "the lock asks for its clue";
    turn(2, 2);
    turn(3, 1);
    line("tap lock1");
    EXPECT_EQ(counter("puzzle2"), 1) << "the right signs do nothing before the clue";
    line("wait 2100");
    line("tap downbtn");
    line("tap zoom1");
    line("tap downbtn");
    line("tap zoom2");
    ASSERT_EQ(at("mc2"), "a2");
    EXPECT_FALSE(message(2));
    EXPECT_EQ(level()->mc("mc2.a1")->currentFrame(), 1) << "the wheels start again from the sun";
    turn(2, 2);
    line("tap lock1");
    EXPECT_TRUE(message(4)) << "sun, star, sun is wrong";
    EXPECT_EQ(counter("puzzle2"), 1);
    EXPECT_EQ(level()->mc("mc2.a2")->currentFrame(), 3) << "the wheels stay where they are";
    turn(3, 1);
    line("tap lock1");
    line("wait 600");
    EXPECT_EQ(counter("puzzle2"), 2);
    EXPECT_EQ(at("mc2"), "a3");
    EXPECT_EQ(level()->mc("lock1")->visible, false);
}

TEST_F(Level5Play, TheSocketsTakeTheSymbolsInEitherOrderAndOnlyTheSecondSlidesThePanel) {
    playTo("tap zoom6");  // strip: the jade Symbol, the bronze Symbol
    line("tap zoom6");
    ASSERT_EQ(at("mc6"), "a1");
    EXPECT_FALSE(shown("mc6.aa1"));
    EXPECT_FALSE(shown("mc6.aa2"));
    // The jade one first, into its socket: the panel stays, input on.
    line("drag i1 mc6");
    EXPECT_EQ(counter("puzzle9"), 1);
    EXPECT_EQ(counter("puzzle6"), 0);
    EXPECT_TRUE(shown("mc6.aa2"));
    EXPECT_FALSE(shown("mc6.aa1"));
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_EQ(at("mc6"), "a1");
    // One Symbol in: the view shows it so after a way out and back.
    line("tap downbtn");
    line("tap zoom6");
    EXPECT_TRUE(shown("mc6.aa2"));
    EXPECT_FALSE(shown("mc6.aa1"));
    EXPECT_FALSE(shown("lock1"));
    // The second slides the panel up onto the lock, with no tap meanwhile.
    line("drag i1 mc6");
    EXPECT_EQ(counter("puzzle6"), 1);
    EXPECT_TRUE(level()->inputLocked());
    EXPECT_EQ(heard("slide_1"), 1u);
    line("wait 600");
    EXPECT_EQ(at("mc6"), "a2");
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_TRUE(shown("lock1"));
    EXPECT_FALSE(message(2)) << "the door's clue has been seen";
    EXPECT_TRUE(strip().empty());
}

TEST_F(Level5Play, TheDoorsLockOpensOnItsFiveSignsOnlyAndThenTheDoorLeadsToTheObjectives) {
    playTo("tap n1");
    turn(1, 3);
    turn(2, 4);
    turn(3, 1);
    turn(4, 2);
    turn(5, 4);  // star, not flame
    line("tap lock1");
    EXPECT_TRUE(message(4));
    EXPECT_EQ(counter("puzzle6"), 1);
    turn(5, 1);
    line("tap lock1");
    line("wait 700");
    ASSERT_EQ(label(), "zoom7");
    EXPECT_EQ(counter("puzzle6"), 3);
    EXPECT_EQ(level()->results.pcount, 100) << "the way open shows 100 at once";
    EXPECT_TRUE(level()->inputLocked()) << "the door opens";
    line("wait 1400");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(counter("puzzle7"), 1);
    EXPECT_EQ(counter("puzzle16"), 1);
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 2) << "the first objective ticked";
    EXPECT_EQ(level()->mc("obj2e")->currentFrame(), 1) << "the second never is";
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2) << "the continue face";
}

// --- the close-up

TEST_F(Level5Play, TheCloseUpTakesTheHalfThenTheGlueAndTheSymbolPieceLeavesWithTheGluedSymbol) {
    playTo("press i2");  // strip: the right half, the left half
    press("i2");
    ASSERT_EQ(label(), "iner1");
    // Pressed in its own close-up, the piece only shows its name.
    press("i2");
    EXPECT_EQ(label(), "iner1");
    EXPECT_EQ(level()->nav.lastFrame, "main1");
    // The Glue before the other half is joined does nothing.
    line("tap bag_btn");
    line("tap u5");
    line("wait 2700");
    line("tap close_btn");
    EXPECT_TRUE(counter("pickbag_obj5"));
    EXPECT_EQ(strip(), (std::vector<int>{kGlue, kPieceRight, kPieceLeft}));
    line("drag i1 imc1");
    EXPECT_EQ(counter("ipuzzle1"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kGlue, kPieceRight, kPieceLeft}));
    line("drag i2 imc1");
    line("wait 600");
    EXPECT_EQ(counter("ipuzzle1"), 1);
    EXPECT_EQ(at("imc1"), "a2");
    line("drag i1 imc1");
    line("wait 600");
    EXPECT_EQ(counter("ipuzzle1"), 2);
    EXPECT_EQ(at("imc1"), "a3");
    EXPECT_EQ(strip(), (std::vector<int>{kPieceLeft}));
    line("tap obj5");
    line("wait 2700");
    EXPECT_EQ(counter("ipuzzle1"), 3);
    EXPECT_EQ(strip(), (std::vector<int>{kStoneSymbol})) << "the Symbol Piece went as the Symbol landed";
    line("tap closeBtn");
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(strip(), (std::vector<int>{kStoneSymbol})) << "closing takes nothing else";
}

TEST_F(Level5Play, APhoneTakenOutOfTheBagIsGoneAtTheNextStartOnceTheGlueIsOn) {
    playTo("tap obj5");
    line("tap bag_btn");
    line("tap u1");
    line("wait 2700");
    line("tap close_btn");
    ASSERT_EQ(strip().front(), kPhone);
    leaveAndContinue();
    EXPECT_EQ(strip(), (std::vector<int>{kPieceLeft})) << "the Phone is taken away as play starts";
}

// --- the level's start, its skip and its end

TEST_F(Level5Play, ANewGameGrantsTheSixToolsAtEveryResetAndTheBagShowsEachOnce) {
    Value owned = shell().Bagobj_Arr;
    const size_t before = owned.isList() ? owned.size() : 0;
    // The hand-over tests the empty save twice, then the title card resets.
    playTo("press btnPlay");
    EXPECT_EQ(shell().Bagobj_Arr.size(), before + 18);
    playTo("expect level zoom55");
    EXPECT_EQ(shell().Bagobj_Arr.size(), before + 24);
    playTo("tap zoom1");
    line("tap bag_btn");
    Clip* panel = level()->bag.panel();
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(panel->find("b" + std::to_string(k))->currentFrame(), 1) << k;
    line("tap close_btn");
    EXPECT_FALSE(level()->state.data.has("level_skip_check"));
}

TEST_F(Level5Play, APaidLevelSkipEndsWithoutStarsAndTheResultsGiveTheCubeTheFinishDidNot) {
    shell().totalCoins = 100;
    playTo("tap zoom2");
    line("tap settings_btn");
    press("Levelskip");
    line("tap yesbtn");
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.lastStars, 0);
    EXPECT_EQ(shell().totalCube, 1) << "the results give the cube";
    EXPECT_TRUE(shell().chapterArr_lock.contains(Value(2)));
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    // Played again with chapter 2 already openable, the results give none.
    shell().totalCube = 0;
    closeRating();
    line("tap mcGameCong.playagnbtn1");
    ASSERT_EQ(label(), "start");
    rt().handle([&] { level()->go("cong"); });
    EXPECT_EQ(shell().totalCube, 0);
}

TEST_F(Level5Play, TheStoryEndsInTheCubeEveryTimeAndAScreenLeftPlaysAgainOnReturn) {
    passOver("# --- the story's end");
    // The objectives after the door lead to the mid text once; past it,
    // to the ending, never to the emptied hub.
    line("tap downbtn1");
    ASSERT_EQ(label(), "zoom52");
    for (int p = 1; p <= 4; ++p) press("nxtbtn");
    line("wait 400");
    ASSERT_EQ(label(), "zoom53");
    rt().handle([&] { level()->go("zoom45"); });
    line("tap downbtn1");
    ASSERT_EQ(label(), "zoom50");
    for (int p = 1; p <= 2; ++p) press("nxtbtn");
    line("wait 100");
    ASSERT_EQ(label(), "zoom91");
    // Left on the cube: it is found again on return.
    leaveAndContinue();
    ASSERT_EQ(label(), "zoom91");
    EXPECT_EQ(shell().totalCube, 0);
    line("wait 1300");
    EXPECT_EQ(shell().totalCube, 1);
    EXPECT_TRUE(shell().chapterArr_lock.contains(Value(2)));
    ASSERT_EQ(label(), "zoom90");
    line("wait 2000");
    ASSERT_EQ(label(), "cong");
    // Chapter 2 opened with the cube, a replay finds a cube once more.
    rt().handle([&] {
        shell().totalCube = 0;
        shell().chapterArr.push(2);
    });
    closeRating();
    line("tap mcGameCong.playagnbtn1");
    press("btnPlay");
    rt().handle([&] { level()->go("zoom91"); });
    line("wait 1300");
    EXPECT_EQ(shell().totalCube, 1);
    EXPECT_EQ(label(), "zoom90");
}

}  // namespace

// Level 7 played on the whole program, entered from the map as a player who
// has finished levels 1 to 6: its walkthrough to the results and the record
// it leaves, what each screen looks like, leaving and continuing at three
// points, the hint button on each stage, the grids', codes' and lock's right
// and wrong answers and the story order's edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "levels/level07/game_mc_7.h"
#include "levels/level07/level07_data.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level07;

struct Level7Play : ReachedLevelPlay<GameMc_7> {
    Level7Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    bool message(int frame) { return level()->mc("Mtxt")->visible && level()->mc("Mtxt")->currentFrame() == frame; }
};

// --- the walkthrough

TEST_F(Level7Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // The meter counts at hub visits, 16.7 a milestone cut to a whole
    // number; the read Book shows 100.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 8 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
}


TEST(Level7Program, TheWalkthroughRunsHeadlessOnARecordThatReachedLevel7AndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l7-results.png"});
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
// VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level7Looks : Level7Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level7Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures = playLookingIn(GetParam(), {"endtext.txt", "op1", "op2", "objective", "imc1.txt"});
    EXPECT_GE(pictures, 25);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level7Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"russian", "9"}, LookLanguage{"thai", "24"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level7Play, LeftInTheHubAViewAndTheCloseUpItResumesWithItsStripAndCounters) {
    // The hub with the Key and the clue seen; the chest between its first
    // and second code; the Book's close-up (a close-up is never the resume
    // label: the hub it was opened from).
    const std::vector<LeaveStop> stops{{"tap zoom3", "main1"}, {"screenshot l7-zoom6-code2.png", "zoom6"}, {"tap imc1", "main1"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "puzzle2", "puzzle3", "puzzle6", "puzzle7",
                                                                "ipuzzle1", "puzzle45", "timeCount"}));
        if (s.resumes == "zoom6") {
            // The second code afresh: both wheels at 1, the first code asked
            // no more.
            EXPECT_EQ(at("mc6"), "a5");
            EXPECT_EQ(level()->mc("mc6.a1")->currentFrame(), 1);
            EXPECT_TRUE(level()->mc("lock1")->visible);
        }
        if (s.marker == "tap imc1") {
            // Back into the Book from the hub.
            line("press i1");
            line("release");
            ASSERT_EQ(label(), "iner1");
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
    int detail;  // a tap pointer's frame, an item hint's item, a scene hint's HID, a text's panel frame
};

TEST_F(Level7Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom1", K::HubScan, 71, 1},                      // the desk
        {"tap mc1", K::TapPointer, 0, 1},                      // the drawer
        {"tap obj8", K::TapPointer, 0, 2},                     // its Key
        {"tap zoom2", K::HubScan, 72, 2},                      // the painting
        {"tap mc2", K::TapPointer, 0, 3},                      // the painting itself
        {"tap zoom3", K::HubScan, 73, 3},                      // the wall panel
        {"tap mc3", K::TapPointer, 0, 4},                      // its cover
        {"tap mc3.a5", K::Text, 7201, 1},                      // the grids' text
        {"screenshot l7-zoom3-lever.png", K::TapPointer, 0, 5},  // the lever
        {"tap mc3.b4", K::Text, 7201, 1},                      // the same text, free
        {"screenshot l7-zoom3-lever2.png", K::TapPointer, 0, 6},
        {"tap mc3.c9", K::Text, 7201, 1},
        {"tap bag_btn", K::Bag, 0, kMagnifier},                // the Magnifier still in the bag
        {"drag i1 mc3", K::Item, 7106, kMagnifier},            // out: its hand to the plate
        {"tap zoom6", K::HubScan, 74, 4},                      // the chest
        {"drag i2 mc6", K::Item, 7108, kDrawerKey},            // the Key to its lock
        {"tap mc6", K::TapPointer, 0, 7},                      // the first latch
        {"screenshot l7-zoom6-code1.png", K::Text, 7202, 2},   // the codes' text, its first page
        {"screenshot l7-zoom6-latch2.png", K::TapPointer, 0, 8},
        {"screenshot l7-zoom6-code2.png", K::Text, 7202, 11},  // free, its second page
        {"screenshot l7-zoom6-latch3.png", K::TapPointer, 0, 9},
        {"screenshot l7-zoom6-code3.png", K::Text, 7202, 12},
        {"tap box", K::TapPointer, 0, 10},                     // the lid
        {"tap zoom7", K::HubScan, 75, 5},                      // the cabinet
        {"tap mc7", K::TapPointer, 0, 11},                     // its cloth
        {"screenshot l7-zoom7-lock.png", K::Text, 7204, 13},   // the lock's text
        {"tap obj9", K::TapPointer, 0, 12},                    // the Book
        {"press i1", K::Item, 7109, kBook},                    // on the hub: the Book's slot glows
        {"tap imc1", K::TapPointer, 0, 13},                    // its cover
    };
    shell().totalCoins = 1000;
    std::set<std::pair<bool, int>> paid;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        const int cost = askHint(2, 1000);
        GameMc_7& l = *level();
        HintEngine& h = l.hints;
        switch (a.kind) {
        case K::TapPointer:
            EXPECT_EQ(h.DummyNo, a.detail);
            EXPECT_TRUE(l.mc("FreeZoomHintpath_mc")->visible);
            EXPECT_EQ(l.mc("FreeZoomHintpath_mc")->currentFrame(), a.detail);
            break;
        case K::Item: {
            EXPECT_EQ(h.ComeId, 1);
            EXPECT_EQ(h.invDisNo, a.detail);
            const std::map<int, int> paths{{kMagnifier, 11}, {kDrawerKey, 14}, {kBook, 8}};
            EXPECT_EQ(l.mc("InvenHintpath_mc")->currentFrame(), paths.at(a.detail)) << "the hand's path";
            break;
        }
        case K::HubScan:
            EXPECT_EQ(h.ComeId, 0);
            EXPECT_EQ(h.HID, a.detail);
            EXPECT_EQ(l.mc("BGHintpath_mc")->currentFrame(), a.detail);
            break;
        case K::Text:
            EXPECT_EQ(h.ComeId, 4);
            EXPECT_TRUE(l.mc("mcHintContainer")->visible);
            EXPECT_EQ(l.mc("mcHintContainer")->currentFrame(), a.detail) << "the panel's page";
            break;
        case K::Bag:
            EXPECT_TRUE(l.mc("hand1")->visible) << "the hand on the bag button";
            EXPECT_EQ(l.bag.pickval, kMagnifier);
            break;
        default:
            break;
        }
        if (a.number) {
            const bool scene = a.kind == K::HubScan;
            const std::string key = std::to_string(a.number);
            EXPECT_TRUE(l.keyListed(scene ? "SarrShownHint" : "ZSarrShownHint", key)) << key;
            EXPECT_EQ(cost, paid.count({scene, a.number}) ? 0 : 1) << "paid once: " << key;
            paid.insert({scene, a.number});
        } else {
            EXPECT_EQ(cost, 0) << "a free hint";
        }
        l.GlowVisFalseFun();
        l.hints.hideHint();
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// The bag hint is finished by the bag itself: on the grid views its hand
// points at the Magnifier's take button; on the hub it shows none, and the
// tool asked for stays asked for until the bag closes.
TEST_F(Level7Play, TheBagHintPointsTheBagsHandAtTheMagnifierOnlyOnTheGridViews) {
    playTo("tap bag_btn");
    ASSERT_EQ(at("mc3"), "a7");
    EXPECT_TRUE(message(6)) << "the plate asks for an item";
    askHint(1, 300);
    ASSERT_TRUE(level()->mc("hand1")->visible);
    line("tap downbtn");
    line("tap bag_btn");
    Clip* panel = level()->bag.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->find("handmc")->visible) << "no hand on the hub";
    EXPECT_EQ(level()->bag.pickval, kMagnifier);
    line("tap close_btn");
    EXPECT_EQ(level()->bag.pickval, 0);
    line("tap zoom3");
    askHint(1, 300);
    line("tap bag_btn");
    panel = level()->bag.panel();
    EXPECT_TRUE(panel->find("handmc")->visible) << "the hand over the Magnifier's button";
    EXPECT_FALSE(level()->mc("hand1")->visible);
    EXPECT_TRUE(level()->state.list("pickbagobj").contains(Value(kMagnifier)));
    line("tap u6");
    EXPECT_TRUE(level()->state.flag("pickbag_obj6"));
    EXPECT_TRUE(level()->state.flag("puzzlesolved20"));
    line("wait 2700");
    line("tap close_btn");
    // Out of the bag, the same state gives the paid hand from its slot.
    shell().totalCoins = 10;
    EXPECT_EQ(askHint(1, 300), 1);
    EXPECT_EQ(level()->hints.zoomID, 106);
    // A second take of the tool already out adds nothing.
    line("tap bag_btn");
    line("tap u6");
    line("wait 2700");
    line("tap close_btn");
    EXPECT_EQ(strip(), (std::vector<int>{kMagnifier, kDrawerKey}));
}

// The second stage's rules off the walkthrough's road, read from the tables
// alone: each state a field map (and a clip state), the hint it gives.
TEST(Level7Hints, EachViewsRulesGiveTheHintOfItsState) {
    const LevelTables t = tables();
    using K = HintChoice::Kind;
    struct Case {
        const char* name;
        const char* view;
        std::map<std::string, int> fields;
        std::map<std::string, std::string> clips;
        K kind;
        int number;  // zoomID, a pointer's frame or the tool asked for
    };
    const std::map<std::string, int> done{{"puzzle1", 2}, {"puzzle2", 1}, {"puzzle3", 7}, {"puzzle6", 8}};
    auto with = [&](std::map<std::string, int> more) {
        std::map<std::string, int> f = done;
        for (auto& [k, v] : more) f[k] = v;
        return f;
    };
    const std::vector<Case> cases{
        {"clue seen, grids undone: back to the panel", "zoom2", {{"puzzle2", 1}}, {}, K::GoBack, 3},
        {"clue seen, grids done", "zoom2", {{"puzzle2", 1}, {"puzzle3", 6}}, {}, K::BackGlow, 0},
        {"grid without the clue: back to the painting", "zoom3", {{"puzzle3", 1}}, {}, K::GoBack, 2},
        {"grid with the clue", "zoom3", {{"puzzle3", 3 + 2}, {"puzzle2", 1}}, {}, K::Text, 201},
        {"plate, Magnifier in the bag", "zoom3", {{"puzzle3", 6}}, {{"mc3", "a7"}}, K::Bag, kMagnifier},
        {"plate, Magnifier out", "zoom3", {{"puzzle3", 6}, {"puzzlesolved20", 1}}, {{"mc3", "a7"}}, K::Item, 106},
        {"plate while the clip moves", "zoom3", {{"puzzle3", 6}}, {{"mc3", "a6"}}, K::Nothing, 0},
        {"panel done, no Key yet", "zoom3", {{"puzzle3", 7}}, {}, K::GoBack, 1},
        {"panel done, chest's codes undone", "zoom3", {{"puzzle3", 7}, {"puzzle1", 2}}, {}, K::GoBack, 4},
        {"panel and chest done", "zoom3", with({{"puzzle6", 7}}), {}, K::BackGlow, 0},
        {"window untouched", "zoom4", {}, {}, K::TapPointer, 5},
        {"window done", "zoom4", {{"puzzle4", 3}}, {}, K::BackGlow, 0},
        {"hatch's rug", "zoom5", {}, {}, K::TapPointer, 6},
        {"hatch's grid without the clue", "zoom5", {{"puzzle5", 1}}, {{"mc5", "a2"}}, K::GoBack, 2},
        {"hatch's grid", "zoom5", {{"puzzle5", 1}, {"puzzle2", 1}}, {{"mc5", "a2"}}, K::Text, 201},
        {"hatch's mark, Magnifier in the bag", "zoom5", {{"puzzle5", 2}}, {{"mc5", "a3"}}, K::Bag, kMagnifier},
        {"hatch done", "zoom5", {{"puzzle5", 3}}, {{"mc5", "a4"}}, K::BackGlow, 0},
        {"chest, no Key yet", "zoom6", {}, {{"mc6", "a1"}}, K::GoBack, 1},
        {"chest's first code, no clue", "zoom6", {{"puzzle6", 2}}, {{"mc6", "a3"}}, K::GoBack, 2},
        {"chest's first code, panel undone", "zoom6", {{"puzzle6", 2}, {"puzzle2", 1}}, {{"mc6", "a3"}}, K::GoBack, 3},
        {"chest's second code, panel undone", "zoom6", {{"puzzle6", 4}, {"puzzle2", 1}}, {{"mc6", "a5"}}, K::GoBack, 3},
        {"chest open, cabinet shut", "zoom6", with({}), {{"mc6", "a9"}}, K::GoBack, 5},
        {"chest open, cabinet open", "zoom6", with({{"puzzle7", 2}}), {{"mc6", "a9"}}, K::BackGlow, 0},
        {"chest between labels", "zoom6", {}, {{"mc6", ""}}, K::Nothing, 0},
        {"lock, no Key yet", "zoom7", {{"puzzle7", 1}}, {{"mc7", "a2"}}, K::GoBack, 1},
        {"lock, no clue", "zoom7", {{"puzzle7", 1}, {"puzzle1", 2}}, {{"mc7", "a2"}}, K::GoBack, 2},
        {"lock, panel undone", "zoom7", {{"puzzle7", 1}, {"puzzle1", 2}, {"puzzle2", 1}}, {{"mc7", "a2"}}, K::GoBack, 3},
        {"lock, chest shut", "zoom7", {{"puzzle7", 1}, {"puzzle1", 2}, {"puzzle2", 1}, {"puzzle3", 7}}, {{"mc7", "a2"}}, K::GoBack, 4},
        {"cabinet emptied", "zoom7", with({{"puzzle7", 3}}), {{"mc7", "a3"}}, K::BackGlow, 0},
        {"Book read", "iner1", {{"ipuzzle1", 1}}, {{"imc1", "a2"}}, K::BackGlow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HintChoice* h = chooseHint(t.hints, c.view, fieldsOf(c.fields), statesOf(c.clips));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        if (c.kind == K::GoBack) {
            EXPECT_EQ(h->hub, c.number);
            EXPECT_EQ(h->number, c.number) << "a go-back hint is keyed by the hotspot it leads to";
            EXPECT_EQ(h->label, "main1");
        } else if (c.kind == K::TapPointer) {
            EXPECT_EQ(h->frame, c.number);
        } else if (c.kind == K::Bag) {
            EXPECT_EQ(h->tool, c.number);
        } else if (c.kind != K::BackGlow && c.kind != K::Nothing) {
            EXPECT_EQ(h->number, c.number);
        }
    }
    EXPECT_EQ(chooseHint(t.hints, "zoom45", [](const std::string&) { return 0; }), nullptr) << "no hint on the objectives";
}

// A hub hint paid once stays paid, a visit frees it, and the hub offers
// each hotspot only while it is undone.
TEST_F(Level7Play, AVisitFreesTheHubHintOfItsHotspotAndADoneHotspotIsOfferedNoMore) {
    playTo("tap zoom1");
    shell().totalCoins = 10;
    line("tap zoom1");
    line("tap downbtn");
    EXPECT_EQ(askHint(1, 300), 0) << "visited, the hint of zoom1 is free";
    EXPECT_EQ(level()->hints.HID, 1);
    playTo("tap zoom3");
    EXPECT_FALSE(level()->mc("zoom1")->visible) << "the Key taken, the desk's hotspot is gone";
    EXPECT_TRUE(level()->mc("zoom2")->visible);
    askHint(1, 300);
    EXPECT_EQ(level()->hints.HID, 3) << "the clue seen, the painting is offered no more";
    // In the painting's view the hint sends back towards the panel.
    level()->GlowVisFalseFun();
    line("tap zoom2");
    EXPECT_EQ(askHint(1, 300), 1);
    EXPECT_EQ(label(), "main1") << "a go-back hint leads to the hub";
    EXPECT_EQ(level()->hints.zoomID, 3);
    EXPECT_TRUE(level()->mc("BGHintpath_mc")->visible);
    EXPECT_EQ(level()->mc("BGHintpath_mc")->currentFrame(), 3);
}

// --- the puzzles

struct Level7Puzzles : Level7Play {
    // Straight into the view with the counters given, the rest as a new
    // game leaves them.
    void enter(const std::string& view, const std::map<std::string, int>& counters) {
        if (!level()) playTo("tap zoom1");
        rt().handle([&] {
            for (const auto& [c, v] : counters) level()->state.set(c, v);
            level()->go("main1");
        });
        rt().advance(100);
        rt().handle([&] { level()->go(view); });
        rt().advance(100);
    }
    void taps(const std::string& clip, int n) {
        for (int k = 0; k < n; ++k) line("tap " + clip);
    }
    int frame(const std::string& clip) { return level()->mc(clip)->currentFrame(); }
};

TEST_F(Level7Puzzles, AGridTakesItsOneCellAloneAndOnlyOnceTheClueIsSeen) {
    struct Case {
        char letter;
        int goal;
        int counterBefore;  // puzzle3 when its grid shows
    } cases[] = {{'a', 5, 1}, {'b', 4, 3}, {'c', 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        enter("zoom3", {{"puzzle3", c.counterBefore}, {"puzzle2", 1}});
        const std::string cell = std::string("mc3.") + c.letter;
        const std::string goal = cell + std::to_string(c.goal), other = cell + std::to_string(c.goal == 9 ? 1 : 9);
        line("tap " + other);
        line("tap " + other);
        EXPECT_EQ(frame(other), 1) << "a cell tapped twice is off again";
        line("tap " + other);
        line("tap " + goal);
        EXPECT_EQ(counter("puzzle3"), c.counterBefore) << "the goal with another cell lit";
        line("tap " + other);
        EXPECT_EQ(counter("puzzle3"), c.counterBefore + 1) << "solved on the tap that turns the other off";
        EXPECT_TRUE(level()->inputLocked()) << "until the panel's next state";
        line("wait 400");
        EXPECT_FALSE(level()->inputLocked());
        EXPECT_EQ(at("mc3"), c.letter == 'c' ? "a7" : "a" + std::to_string(c.counterBefore + 2));
    }
}

TEST_F(Level7Puzzles, AGridSetBeforeTheClueWaitsAndIsTakenAtTheNextTapAfterIt) {
    enter("zoom3", {{"puzzle3", 1}});
    EXPECT_TRUE(message(2)) << "the clue not yet seen";
    line("tap mc3.a5");
    EXPECT_EQ(counter("puzzle3"), 1);
    EXPECT_FALSE(level()->inputLocked());
    rt().handle([&] { level()->state.set("puzzle2", 1); });
    line("tap mc3.a1");
    EXPECT_EQ(counter("puzzle3"), 1);
    line("tap mc3.a1");
    EXPECT_EQ(counter("puzzle3"), 2);
}

TEST_F(Level7Puzzles, AGridSolvedAgainNeverLowersThePanelsCounter) {
    enter("zoom3", {{"puzzle3", 1}, {"puzzle2", 1}});
    Clip* mc3 = level()->mc("mc3");
    rt().handle([&] { level()->state.set("puzzle3", 5); });
    line("tap mc3.a5");
    EXPECT_EQ(counter("puzzle3"), 5);
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_EQ(mc3->currentLabel(), "a2") << "an old grid does not move the panel on";
}

TEST_F(Level7Puzzles, TheChestsCodesGoOneByOneAndTheThirdTakesTheMagnifier) {
    enter("zoom6", {{"puzzle6", 2}, {"puzzle3", 7}});
    ASSERT_EQ(at("mc6"), "a3");
    EXPECT_TRUE(level()->mc("lock1")->visible);
    // A wheel turns one position a tap and goes round from 10 to 1.
    taps("mc6.a1", 10);
    EXPECT_EQ(frame("mc6.a1"), 1);
    line("tap mc6.a1");
    line("tap lock1");
    EXPECT_TRUE(message(4)) << "2 and 1 is wrong";
    EXPECT_EQ(frame("mc6.a1"), 2) << "the wheels keep their places";
    line("wait 2100");
    EXPECT_FALSE(level()->mc("Mtxt")->visible);
    taps("mc6.a2", 2);
    line("tap lock1");
    EXPECT_EQ(counter("puzzle6"), 3);
    EXPECT_EQ(at("mc6"), "a4") << "at once, without playing";
    EXPECT_FALSE(level()->mc("lock1")->visible);
    // The second code needs no tap on its second wheel.
    line("tap mc6");
    line("wait 400");
    ASSERT_EQ(at("mc6"), "a5");
    taps("mc6.a1", 6);
    line("tap lock1");
    EXPECT_EQ(at("mc6"), "a6");
    line("tap mc6");
    line("wait 400");
    // The Magnifier goes with the third and the strip closes up.
    rt().handle([&] {
        level()->strip.setSlot(1, kDrawerKey);
        level()->strip.setSlot(2, kMagnifier);
        level()->strip.setSlot(3, kBook);
        level()->strip.restore();
    });
    taps("mc6.a1", 2);
    taps("mc6.a2", 5);
    line("tap lock1");
    EXPECT_EQ(counter("puzzle6"), 7);
    EXPECT_EQ(strip(), (std::vector<int>{kDrawerKey, kBook}));
    line("wait 400");
    EXPECT_EQ(at("mc6"), "a8") << "the third plays on to the lid";
    line("tap box");
    line("wait 600");
    EXPECT_EQ(counter("puzzle6"), 8);
    EXPECT_EQ(at("mc6"), "a9");
    // Resumed later, the Magnifier is not handed back from the bag's record.
    leaveAndContinue();
    EXPECT_EQ(strip(), (std::vector<int>{kDrawerKey, kBook}));
}

TEST_F(Level7Puzzles, TheCabinetsLockRefusesEveryCodeUntilTheChestIsOpen) {
    enter("zoom7", {{"puzzle7", 1}, {"puzzle6", 7}});
    ASSERT_EQ(at("mc7"), "a2");
    EXPECT_TRUE(message(2)) << "the chest still shut";
    line("wait 2100");
    taps("mc7.a1", 3);
    taps("mc7.a2", 2);
    taps("mc7.a3", 4);
    line("tap lock4");
    EXPECT_TRUE(message(4)) << "the right code before the chest is open";
    EXPECT_EQ(counter("puzzle7"), 1);
    taps("mc7.a3", 1);
    EXPECT_EQ(frame("mc7.a3"), 1) << "a wheel goes round from 5 to 1";
    taps("mc7.a3", 4);
    rt().handle([&] { level()->state.set("puzzle6", 8); });
    line("tap lock4");
    EXPECT_EQ(counter("puzzle7"), 2);
    line("wait 600");
    EXPECT_EQ(at("mc7"), "a3");
    EXPECT_FALSE(level()->inputLocked());
}

// The window and the hatch, off the road: the Magnifier is used up by the
// second of them, and input comes back after each.
TEST_F(Level7Puzzles, TheMagnifierServesTheWindowAndTheHatchAndGoesWithTheSecond) {
    enter("zoom5", {{"puzzle2", 1}});
    rt().handle([&] {
        level()->strip.setSlot(1, kMagnifier);
        level()->strip.restore();
    });
    line("tap mc5");
    line("wait 300");
    ASSERT_EQ(at("mc5"), "a2");
    line("tap mc5.c9");
    EXPECT_EQ(counter("puzzle5"), 2);
    line("wait 300");
    ASSERT_EQ(at("mc5"), "a3");
    line("drag i1 mc5");
    EXPECT_EQ(counter("puzzle5"), 3);
    EXPECT_EQ(strip(), std::vector<int>{kMagnifier}) << "the window still wants it";
    line("wait 600");
    EXPECT_EQ(at("mc5"), "a4");
    EXPECT_FALSE(level()->inputLocked());
    line("tap downbtn");
    line("tap zoom4");
    ASSERT_EQ(at("mc4"), "a3");
    line("drag i1 mc4");
    EXPECT_EQ(counter("puzzle4"), 3);
    EXPECT_TRUE(strip().empty()) << "used up by the second";
    line("wait 800");
    EXPECT_EQ(at("mc4"), "a4");
    EXPECT_FALSE(level()->inputLocked()) << "input back after the window's step";
}

// --- the story order

TEST_F(Level7Play, TheReadBookLeadsToTheTickedObjectivesAndEveryHubVisitToTheEnd) {
    playTo("press i1");
    line("press i1");
    line("release");
    line("tap imc1");
    line("wait 300");
    EXPECT_EQ(level()->results.pcount, 100) << "passing the cover's \"a11\"";
    line("wait 500");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("obj2e")->currentFrame(), 1) << "the second line waits on a close-up the room lacks";
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2) << "the continue face";
    line("tap downbtn1");
    ASSERT_EQ(label(), "zoom50");
    line("press prevbtn");
    line("release");
    EXPECT_EQ(level()->mc("endtext")->currentFrame(), 1) << "previous on page 1 stays";
    rt().handle([&] { level()->go("main1"); });
    EXPECT_EQ(label(), "zoom50") << "read, the hub leads on to the end";
    line("press skipbtn");
    line("release");
    EXPECT_TRUE(level()->state.flag("puzzlesolved2"));
    line("wait 60");
    EXPECT_EQ(label(), "zoom90");
    line("wait 2500");
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level7Play, ANewGameOpensOnTheObjectivesAndResumesWhereItWasLeft) {
    line("tap lpan.a7");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 1) << "the play face";
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 1);
    // A new game has all six tools in the bag.
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(level()->bag.owned(k)) << k;
    line("tap zoom2");
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom2") << "the last view, not the objectives";
    line("tap levelobj");
    EXPECT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2);
    line("tap downbtn1");
    EXPECT_EQ(label(), "main1");
}

}  // namespace

// Level 3 played on the whole program, entered from the map as a player who
// has finished levels 1 and 2: its walkthrough to the results and the record
// it leaves, what each screen looks like, leaving and continuing at three
// points, the hint button on each stage, the mechanisms' wrong answers and
// the story order's edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "levels/level03/game_mc_3.h"
#include "levels/level03/level03_data.h"
#include "run_command.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level03;

// Whether the clip or one below it is an instance of the symbol.
bool holds(const Clip* c, const std::string& linkage) {
    if (c->symbol() && c->symbol()->linkage == linkage) return true;
    for (const ClipPtr& k : c->children())
        if (holds(k.get(), linkage)) return true;
    return false;
}

struct Level3Play : ReachedLevelPlay<GameMc_3> {
    Level3Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
};

// --- the walkthrough

TEST_F(Level3Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    EXPECT_EQ(level()->results.pcount, 100);
    // The meter counts at hub visits, 20 a milestone; the last two are
    // reached away from the hub, where the last step shows 100 at once.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 20, 40, 60, 80}));
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 4 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    EXPECT_FALSE(holds(level()->gameMc, "level_completed")) << "the level-complete clip is gone from the results";
    // Its next button leads on to level 4.
    line("wait 600");
    line("tap mcGameCong.next_btn");
    EXPECT_EQ(shell().ssst, kLevel + 1);
}

TEST(Level3Program, TheWalkthroughRunsHeadlessAfterLevel2sAndExitsZero) {
    TempFolder data, shots;
    const std::string play = "timeout 300 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() +
                             " --shots " + shots.path() + " --play " + VELLA_SOURCE_DIR;
    Ran r2 = run(play + "/levels/level02/walkthrough.play");
    ASSERT_EQ(r2.status, 0) << r2.output;
    Ran r3 = run(play + "/levels/level03/walkthrough.play");
    EXPECT_EQ(r3.status, 0) << r3.output;
    EXPECT_NE(r3.output.find("> expect level cong"), std::string::npos) << r3.output;
    EXPECT_GT(std::filesystem::file_size(shots.file("l3-results.png")), 1000u);
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
struct Level3Looks : Level3Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level3Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures = playLookingIn(GetParam(), {"starttext.txt", "endtext.txt", "endtext2.txt", "op1", "objective"});
    EXPECT_GE(pictures, 20);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level3Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"arabic", "2"}, LookLanguage{"japanese", "14"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level3Play, LeftInTheHubAViewAndTheCloseUpItResumesWithItsStripAndCounters) {
    // The hub with the Box; "zoom2" with its panel slid and the Crow bar in
    // hand; the Box's close-up opened (a close-up is never the resume label:
    // the hub it was opened from).
    const std::vector<LeaveStop> stops{{"# --- the Box opened", "main1"}, {"tap obj2", "main1"}, {"drag i2 mc2", "zoom2"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "ipuzzle1", "puzzle2", "puzzle3",
                                                                "puzzle4", "puzzle5", "puzzle45", "timeCount"}));
        if (s.resumes == "zoom2") {
            EXPECT_EQ(at("mc2"), "a2") << "the panel stays slid";
        }
        if (s.marker == "tap obj2") {
            // Back into the Box, which stands open on its Crow bar.
            line("press i1");
            line("release");
            EXPECT_EQ(label(), "iner1");
            EXPECT_EQ(at("imc1"), "a2");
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
    int detail;  // a tap pointer's frame, an item hint's item, a scene hint's HID
};

TEST_F(Level3Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom1", K::HubScan, 31, 1},           // the Box's hotspot
        {"tap obj1", K::TapPointer, 0, 1},          // the Box
        {"press i1", K::HubScan, 32, 2},            // the Lifting hook's hotspot, not yet visited
        {"tap imc1", K::TapPointer, 0, 5},          // the lid
        {"tap obj2", K::TapPointer, 0, 6},          // the Crow bar
        {"tap obj4", K::TapPointer, 0, 3},          // the Lifting hook
        {"tap zoom2", K::HubScan, 33, 3},           // the slide's hotspot
        {"tap mc2", K::TapPointer, 0, 2},           // the slide
        {"drag i2 mc2", K::Item, 312, kCrowBar},    // the Crow bar on the flap
        {"tap obj3", K::TapPointer, 0, 7},          // the Gear Wheel
        {"tap zoom4", K::HubScan, 34, 4},           // the gear box's hotspot
        {"drag i1 mc4", K::Item, 313, kGearWheel},  // the Gear Wheel on the axle
        {"tap mc4", K::TapPointer, 0, 7},           // the handle
        {"drag i1 mc5", K::Item, 314, kLiftingHook},  // the hook on the cable
        {"tap mc5", K::TapPointer, 0, 4},           // the lever
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        const int cost = askHint(2, 1000);
        GameMc_3& l = *level();
        HintEngine& h = l.hints;
        if (a.kind == K::TapPointer) {
            EXPECT_EQ(h.DummyNo, a.detail);
            EXPECT_TRUE(l.mc("FreeZoomHintpath_mc")->visible);
        }
        if (a.kind == K::Item) {
            EXPECT_EQ(h.ComeId, 1);
            EXPECT_EQ(h.invDisNo, a.detail);
            EXPECT_EQ(l.mc("InvenHintpath_mc")->currentFrame(), 10 + (a.detail - kCrowBar) + 1) << "the hand's path";
        }
        if (a.kind == K::HubScan) {
            EXPECT_EQ(h.ComeId, 0);
            EXPECT_EQ(h.HID, a.detail);
            EXPECT_EQ(l.mc("BGHintpath_mc")->currentFrame(), a.detail);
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
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// Off the main road: the Box's glow-only hint, keyed 37 in the slide's and
// the gear box's views alike and 311 in the crane's; go-back hints to the
// hotspot still undone; nothing on the story screens.
TEST_F(Level3Play, OffTheRoadTheViewsSendThePlayerToWhatIsStillUndone) {
    shell().totalCoins = 1000;
    using K = HintChoice::Kind;
    auto ask = [&](int cost, K kind, int detail, const std::string& key = "") {
        EXPECT_EQ(askHint(1, 300), cost) << key;
        HintEngine& h = level()->hints;
        if (kind == K::Item) {
            EXPECT_EQ(h.invDisNo, detail);
        }
        if (kind == K::GoBack) {
            EXPECT_EQ(label(), "main1") << "a go-back hint leads to the hub";
            EXPECT_EQ(h.HID, detail);
            EXPECT_TRUE(level()->mc("BGHintpath_mc")->visible);
        }
        if (!key.empty()) {
            EXPECT_TRUE(level()->keyListed(kind == K::Item || kind == K::GoBack ? "ZSarrShownHint" : "SarrShownHint", key));
        }
        level()->GlowVisFalseFun();
    };
    playTo("press i1");  // the Box in the strip, unopened
    line("tap zoom2");
    line("tap mc2");
    line("wait 600");
    ask(1, K::Item, kBox, "37");
    EXPECT_EQ(level()->mc("InvenHintpath_mc")->currentFrame(), 8) << "the Box glows, no hand";
    line("tap downbtn");
    line("tap zoom4");
    ask(0, K::Item, kBox, "37");  // the same key, free
    line("tap downbtn");
    // The crane's view before the hook is taken: back to its hotspot.
    line("tap zoom5");
    ask(1, K::GoBack, 2, "322");
    line("tap zoom3");
    line("tap obj4");
    line("wait 2700");
    line("tap downbtn");
    line("tap zoom5");
    line("drag i1 mc5");
    line("wait 600");
    ASSERT_EQ(at("mc5"), "a2") << "the crane waits for the gear box";
    ask(1, K::Item, kBox, "311");  // the Box, unopened, keyed again
    // Once the Box is open the hint goes on to the slide's hotspot.
    line("press i1");
    line("release");
    line("tap imc1");
    line("wait 600");
    line("tap closeBtn");
    ASSERT_EQ(label(), "zoom5");
    ask(1, K::GoBack, 3, "323");
    // On a story screen (which covers the HUD) the hint script gives nothing.
    rt().handle([&] { level()->go("zoom45"); });
    const int before = shell().totalCoins;
    rt().handle([&] { level()->hints.HintCountFun1(); });
    rt().advance(300);
    EXPECT_EQ(shell().totalCoins, before);
    for (const char* layer : {"BGHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc", "InvenHintpath_mc"})
        EXPECT_FALSE(level()->mc(layer)->visible) << layer;
}

// --- the mechanisms: wrong answers and the item-needed message

TEST_F(Level3Play, WrongItemsGoBackAndEachMechanismAsksForItsItemUntilItHasIt) {
    playTo("# --- the Gear Wheel on the gear box's axle");  // strip: Gear Wheel, Lifting hook
    auto message = [&] { return level()->mc("Mtxt")->visible && level()->mc("Mtxt")->currentFrame() == 6; };
    // The gear box without its wheel asks for it; the hook is no answer.
    line("tap zoom4");
    line("tap mc4");
    EXPECT_TRUE(message());
    line("wait 2100");
    EXPECT_FALSE(message()) << "the message hides after 2000 ms";
    line("drag i2 mc4");
    EXPECT_EQ(counter("puzzle4"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kGearWheel, kLiftingHook})) << "the hook went back to its slot";
    line("drag i1 mc4");
    line("wait 600");
    EXPECT_EQ(counter("puzzle4"), 1);
    EXPECT_EQ(at("mc4"), "a2");
    line("tap mc4");
    EXPECT_FALSE(message()) << "placed, the wheel is no longer asked for";
    line("wait 1200");
    ASSERT_EQ(label(), "zoom5");
    // The crane without its hook asks for it.
    line("tap mc5");
    EXPECT_TRUE(message());
    line("wait 2100");
    line("drag i1 mc5");
    line("wait 1200");
    EXPECT_EQ(at("mc5"), "a3");
    line("tap mc5");
    EXPECT_FALSE(message()) << "hooked, the crane asks for nothing";
    line("wait 800");
    EXPECT_EQ(label(), "zoom53") << "the lever's tap ends the room's task";
}

TEST_F(Level3Play, TheCrowBarOpensTheFlapOnlyOnceThePanelIsSlid) {
    playTo("# --- the sliding panel");  // strip: Lifting hook, Crow bar
    line("tap zoom2");
    line("drag i2 mc2");  // the panel still shut
    EXPECT_EQ(counter("puzzle2"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kLiftingHook, kCrowBar}));
    line("tap mc2");
    line("wait 600");
    ASSERT_EQ(at("mc2"), "a2");
    line("tap mc2");
    EXPECT_EQ(level()->mc("Mtxt")->currentFrame(), 6) << "the flap asks for a bar";
    line("wait 2100");
    line("drag i1 mc2");  // the hook is no bar
    EXPECT_EQ(counter("puzzle2"), 1);
    line("drag i2 mc2");
    line("wait 600");
    EXPECT_EQ(counter("puzzle2"), 2);
    EXPECT_EQ(at("mc2"), "a3");
    EXPECT_EQ(strip(), (std::vector<int>{kLiftingHook}));
}

// --- the story order and the crane's timing

TEST_F(Level3Play, TheHookPlacedFirstWaitsUntilTheGearBoxTurnsThenTheCraneStarts) {
    playTo("# --- the Gear Wheel on the gear box's axle");  // strip: Gear Wheel, Lifting hook
    line("tap zoom5");
    line("drag i2 mc5");
    line("wait 1500");
    EXPECT_EQ(counter("puzzle5"), 1);
    EXPECT_EQ(at("mc5"), "a2") << "no power yet: it waits";
    EXPECT_FALSE(level()->inputLocked());
    line("tap downbtn");
    line("tap zoom4");
    line("drag i1 mc4");
    line("wait 600");
    line("tap mc4");
    line("wait 700");  // mc4 reaches "a3"
    ASSERT_EQ(counter("puzzle4"), 3);
    line("wait 310");
    ASSERT_EQ(label(), "zoom5") << "300 ms after the gear box's end";
    // Passing "a2" starts it, the two steps of "a2" apart: it sets the
    // crane going and stays at "a2" until the delay plays it on.
    EXPECT_EQ(counter("puzzle5"), 2);
    EXPECT_EQ(at("mc5"), "a2");
    line("wait 310");
    EXPECT_TRUE(level()->mc("mc5")->currentFrame() > level()->mc("mc5")->frameOf("a2"));
    line("wait 600");
    EXPECT_EQ(at("mc5"), "a3");
    EXPECT_FALSE(level()->inputLocked());
}

// The crane's delayed start when its screen has gone by then: on the hub it
// starts the hub's copy; in the Box's close-up, which has no crane, it does
// nothing and the input stays on; a level left meanwhile never sees it.
TEST_F(Level3Play, TheCranesDelayedStartActsOnlyOnACraneThatIsThere) {
    playTo("drag i1 mc5");
    line("drag i1 mc5");
    line("wait 400");  // the crane passes "a2" about now
    ASSERT_EQ(counter("puzzle5"), 2);
    line("tap downbtn");
    line("wait 400");
    EXPECT_EQ(label(), "main1");
    EXPECT_GT(level()->mc("mc5")->currentFrame(), level()->mc("mc5")->frameOf("a2")) << "the hub's copy started";
    line("wait 1000");
    EXPECT_FALSE(level()->inputLocked());
    // Left within the delay: nothing runs once the level has gone.
    line("tap zoom5");
    ASSERT_EQ(at("mc5"), "a3");
    rt().handle([&] {
        level()->state.set("puzzle5", 1);
        level()->mc("mc5")->gotoAndStop("a2");
    });
    ASSERT_EQ(counter("puzzle5"), 2) << "the crane set going again";
    rt().handle([&] {
        shell().MenuVar = false;
        shell().LevelVar = true;
        shell().MainMenu();
    });
    rt().advance(1000);
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_EQ(level(), nullptr);
}

TEST_F(Level3Play, TheStoryRunsCutsceneMidTextTickedObjectiveEndingResults) {
    playTo("tap mc5");
    line("tap mc5");
    line("wait 400");
    EXPECT_EQ(counter("puzzle5"), 4);
    EXPECT_EQ(level()->results.pcount, 100) << "the last step shows 100 at once";
    line("wait 400");
    ASSERT_EQ(label(), "zoom53");
    line("wait 2000");
    ASSERT_EQ(label(), "zoom52");
    line("press prevbtn");
    line("release");
    EXPECT_EQ(label(), "zoom52") << "previous on the only page stays";
    line("press nxtbtn");
    line("release");
    line("wait 400");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(counter("puzzle45"), 2);
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("bg")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2) << "the continue face";
    // The hub sends on to the ending while it is unread, then to the end.
    line("tap downbtn1");
    ASSERT_EQ(label(), "zoom50");
    rt().handle([&] { level()->go("main1"); });
    EXPECT_EQ(label(), "zoom50");
    for (int p = 1; p <= 4; ++p) line("press nxtbtn"), line("release");
    EXPECT_EQ(level()->mc("endtext")->currentFrame(), 5);
    line("press nxtbtn");
    line("release");
    line("wait 100");
    ASSERT_EQ(label(), "zoom90");
    rt().handle([&] { level()->go("main1"); });
    EXPECT_EQ(label(), "zoom90") << "read, the hub leads to the level's end";
    line("wait 2500");
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level3Play, ANewGameOpensOnTheTextWhoseSkipLeadsToTheObjectivesAndAFullHub) {
    line("tap lpan.a3");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    ASSERT_EQ(label(), "zoom55");
    EXPECT_EQ(level()->mc("starttext")->currentFrame(), 1);
    line("press prevbtn");
    line("release");
    EXPECT_EQ(level()->mc("starttext")->currentFrame(), 1) << "previous on page 1 stays";
    for (int p = 1; p <= 4; ++p) line("press nxtbtn"), line("release");
    line("press skipbtn");
    line("release");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 1) << "the play face";
    EXPECT_TRUE(level()->state.flag("puzzlesolved1"));
    EXPECT_TRUE(level()->state.flag("puzzlesolved7")) << "the next start passes the objectives by";
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    for (const char* c : {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "obj1", "obj4"})
        EXPECT_TRUE(level()->mc(c)->visible) << c;
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
    // The objectives button shows the continue face from then on.
    line("tap levelobj");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2);
    // A new game gives the bag's six tools, all ready; the Phone taken out
    // lands in the strip, and a second tap on it does nothing.
    line("tap downbtn1");
    auto bagPicture = [&](int k) {
        Clip* bagUI = level()->mc("bagUI");
        return bagUI->children().empty() ? nullptr : bagUI->children().back()->find("b" + std::to_string(k));
    };
    line("tap bag_btn");
    for (int k = 1; k <= 6; ++k) {
        ASSERT_NE(bagPicture(k), nullptr) << k;
        EXPECT_EQ(bagPicture(k)->currentFrame(), 1) << k;
    }
    line("tap u1");
    line("wait 2700");
    line("tap close_btn");
    EXPECT_EQ(strip(), (std::vector<int>{kPhone}));
    line("tap bag_btn");
    EXPECT_EQ(bagPicture(1)->currentFrame(), 2);
    line("tap u1");
    line("wait 2700");
    line("tap close_btn");
    EXPECT_EQ(strip(), (std::vector<int>{kPhone}));
    EXPECT_EQ(level()->mc("bagUI")->children().size(), 0u) << "at most one bag panel";
}

// Resumed after the last step, the meter shows what its counters give and
// never saves more than 100, though six milestones of 20 would make 120.
TEST_F(Level3Play, AResumedGameShowsItsMeterAndItNeverReadsAbove100) {
    playTo("tap mc5");
    line("tap mc5");
    line("wait 800");
    ASSERT_EQ(label(), "zoom53");
    rt().handle([&] {
        shell().MenuVar = false;
        shell().LevelVar = true;
        shell().MainMenu();
    });
    onTheMap();
    line("tap lpan.a3");
    line("wait 4000");
    line("press btnContinue");
    line("release");
    EXPECT_EQ(label(), "zoom53") << "the cutscene resumes";
    EXPECT_EQ(counter("pcount"), 100);
    EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(), "100");
    line("wait 2500");
    EXPECT_EQ(label(), "zoom52");
}

}  // namespace

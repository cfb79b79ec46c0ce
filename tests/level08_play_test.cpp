// Level 8 played on the whole program, entered from the map as a player who
// has finished levels 1 to 7: its walkthrough to the results and the record
// it leaves, what each screen looks like, leaving and continuing at three
// points, the hint script (as data and on each stage of play), the switch
// lock and the sequence lock with their wrong answers, and the story order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "levels/level08/game_mc_8.h"
#include "levels/level08/level08_data.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level08;
using K = HintChoice::Kind;

struct Level8Play : ReachedLevelPlay<GameMc_8> {
    Level8Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    int frameOf(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentFrame() : 0; }
    bool message(int k) { return level()->mc("Mtxt")->visible && level()->mc("Mtxt")->currentFrame() == k; }
    // Switch taps: each holds the input for 100 ms.
    void switches(std::initializer_list<int> ks) {
        for (int k : ks) {
            line("tap imc1.n" + std::to_string(k));
            line("wait 150");
        }
    }
    std::string meter() { return level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(); }
};

// --- the walkthrough

TEST_F(Level8Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    EXPECT_TRUE(level() == nullptr || level()->checkTables().empty());
    playTo("expect level zoom51");
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->checkTables().empty());
    EXPECT_TRUE(level()->state.unknownNames().empty());
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // The meter counts at hub visits, 14 a milestone (six of its seven
    // slots can be reached); the opened door only shows 100.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 14, 28, 42, 56, 70, 84}));
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 9 is reached";
    EXPECT_TRUE(shell().sigilHeld(kSigil));
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    line("wait 600");
    line("tap mcGameCong.next_btn");
    EXPECT_EQ(shell().ssst, kLevel + 1);
}

TEST(Level8Program, TheWalkthroughRunsHeadlessOnAPlayerWhoReachedItAndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l8-results.png"});
}

// --- what the player sees

struct Look {
    const char* language;
    const char* number;  // Langstr
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.language; }
};

// VELLA_KEEP_SCREENSHOTS=DIR keeps the screenshots as LANGUAGE-NAME.png.
struct Level8Looks : Level8Play, ::testing::WithParamInterface<Look> {};

TEST_P(Level8Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const Look look = GetParam();
    rt().handle([&] {
        shell().Language = look.language;
        shell().Langstr = look.number;
    });
    const int pictures = playLooking([&](const std::string& name) {
        EXPECT_TRUE(looksDrawn(colourShares(shots.file(name))));
        keepScreenshot(shots.file(name), std::string(look.language) + "-" + name);
        const std::string here = label();
        if (here == "main1" || here.rfind("iner", 0) == 0 || (here.rfind("zoom", 0) == 0 && here != "zoom45" && here != "zoom51")) {
            Clip* hud = level()->mc("mcGamePlayUiContainer.mcGamePlayUI");
            ASSERT_NE(hud, nullptr);
            EXPECT_EQ(hud->find("ProgressMc.LTxt")->text(), std::to_string(kLevel));
        }
        for (const char* text : {"op1", "op2", "objective", "cutscene8.caption", "Mtxt.txt"})
            if (Clip* t = level()->mc(text); t && t->isShown() && here != "cong") {
                EXPECT_EQ(t->currentLabel(), look.language) << text;
            }
    });
    EXPECT_GE(pictures, 25);
    ASSERT_EQ(label(), "cong");
}

INSTANTIATE_TEST_SUITE_P(Languages, Level8Looks, ::testing::Values(Look{"english", ""}, Look{"arabic", "2"}, Look{"japanese", "14"}),
                         ByLanguage());

TEST(Level8Items, EveryLanguageNamesTheRoomsItemsAndLanguageTwelveIsElevensSister) {
    const LevelTables t = tables({});
    ASSERT_EQ(t.itemNames.size(), 25u);
    for (const auto& names : t.itemNames) {
        ASSERT_EQ(names.size(), static_cast<size_t>(kItemCount + 1));
        for (int id = 1; id <= kItemCount; ++id) EXPECT_FALSE(names[id].empty()) << id;
    }
    EXPECT_EQ(t.itemNames[0][kBox], "Box");
    EXPECT_EQ(t.itemNames[0][kFile], "File");
    EXPECT_EQ(t.itemNames[0][kKey], t.itemNames[0][7]) << "the room's Key is named as every level's";
    // Three different Symbols: each has a name of its own in every language.
    for (const auto& names : t.itemNames) {
        EXPECT_NE(names[kSun], names[kMoon]);
        EXPECT_NE(names[kMoon], names[kStar]);
    }
}

// --- leave and continue

TEST_F(Level8Play, LeftInTheHubAViewAndACloseUpItResumesWithItsStripAndCounters) {
    // The hub with the Sun; the panel with one socket filled; the Box's
    // close-up with two switches set (a close-up is never the resume label:
    // the hub it was opened from).
    const std::vector<LeaveStop> stops{
        {"# --- the Box on the desk", "main1"}, {"tap imc1.n12", "main1"}, {"drag i2 mc6.s3", "zoom6"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                                                                "puzzle6", "puzzle10", "puzzle12", "puzzle13",
                                                                "puzzle16", "ipuzzle1", "ipuzzle2", "timeCount"}));
        EXPECT_FALSE(level()->mc("Mtxt")->visible) << "no message left over";
        if (s.resumes == "zoom6") {
            EXPECT_EQ(at("mc6"), "a3") << "the plate stays raised";
            EXPECT_EQ(frameOf("mc6.s2"), 1) << "the Moon stays in its socket";
            EXPECT_EQ(frameOf("mc6.s3"), 2);
        }
        if (s.marker == "tap imc1.n12") {
            // Back into the Box: its lid open, every switch off again.
            line("press i1");
            line("release");
            ASSERT_EQ(label(), "iner1");
            EXPECT_EQ(at("imc1"), "a2");
            for (int k = 1; k <= 16; ++k) EXPECT_EQ(level()->mc("imc1.a" + std::to_string(k))->currentFrame(), 1) << k;
            switches({2, 9});
        }
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level8Play, TheCutsceneIsShownOnceAndTheObjectivesBeforePlayWhereverTheGameWasLeft) {
    line("tap lpan.a8");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    ASSERT_EQ(label(), "zoom51");
    EXPECT_TRUE(level()->inputLocked()) << "the cutscene takes no touches";
    EXPECT_TRUE(level()->state.flag("puzzlesolved17")) << "set as it starts";
    EXPECT_EQ(meter(), "0");
    // Left during the cutscene: back on the objectives, without it.
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom45");
    EXPECT_FALSE(level()->inputLocked());
    // Left on that first showing: the resume label is still the cutscene's,
    // which passes straight on to the objectives.
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->state.text("currentlabel"), "zoom51");
    line("tap downbtn1");
    EXPECT_EQ(label(), "main1");
    leaveAndContinue();
    EXPECT_EQ(label(), "main1");
}

// --- hints, as data

struct HintCase {
    const char* view;
    std::map<std::string, int> fields;
    int firstSymbol;  // the Symbol in the strip's first symbol slot
    bool fromPanel;   // the close-up was opened from "zoom6"
    K kind;
    int number;  // key, or a pointer's frame
    int item;    // item of an item hint, HID of a go-back hint
};

TEST(Level8Hints, EachViewGivesTheHintItsStateCallsFor) {
    const std::map<std::string, int> clueDone{{"puzzle2", 1}, {"puzzle3", 2}};
    std::map<std::string, int> collected{{"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 2}, {"puzzle4", 1},
                                         {"puzzle5", 2}, {"puzzle10", 1}, {"puzzle16", 1}, {"ipuzzle1", 3}};
    auto with = [](std::map<std::string, int> m, std::map<std::string, int> more) {
        for (auto& [k, v] : more) m[k] = v;
        return m;
    };
    const std::vector<HintCase> cases{
        // the hub: the File first, then the Box once its clue is known, else the scan
        {"main1", {{"puzzle10", 1}, {"puzzle4", 1}, {"puzzle16", 1}}, 0, false, K::Item, 111, kFile},
        {"main1", {{"puzzle4", 1}, {"puzzle16", 1}}, 0, false, K::Item, 19, kBox},
        {"main1", {{"puzzle4", 1}}, 0, false, K::HubScan, 0, 0},
        {"zoom1", {}, 0, false, K::TapPointer, 1, 0},
        {"zoom1", {{"puzzle1", 1}}, 0, false, K::BackGlow, 0, 0},
        {"zoom2", clueDone, 0, false, K::GoBack, 22, 2},
        {"zoom2", with(clueDone, {{"puzzle4", 1}}), 0, false, K::Item, 19, kBox},
        {"zoom2", with(clueDone, {{"puzzle4", 1}, {"ipuzzle1", 2}}), 0, false, K::BackGlow, 0, 0},
        {"zoom3", {}, 0, false, K::TapPointer, 2, 0},
        {"zoom3", {{"puzzle3", 1}}, 0, false, K::TapPointer, 3, 0},
        {"zoom3", {{"puzzle3", 2}}, 0, false, K::BackGlow, 0, 0},
        {"zoom4", {}, 0, false, K::TapPointer, 4, 0},
        {"zoom5", {{"puzzle5", 1}}, 0, false, K::TapPointer, 6, 0},
        {"zoom5", {{"puzzle5", 2}}, 0, false, K::TapPointer, 7, 0},
        // the panel: its taps, a Symbol in the strip, the missing ones, the sequence, the Key
        {"zoom6", {{"puzzle6", 1}}, 0, false, K::TapPointer, 9, 0},
        {"zoom6", {{"puzzle6", 2}}, kMoon, false, K::Item, 110, kMoon},
        {"zoom6", {{"puzzle6", 2}}, 0, false, K::GoBack, 21, 1},
        {"zoom6", with(collected, {{"puzzle6", 3}, {"puzzle12", 1}, {"puzzle5", 1}}), 0, false, K::GoBack, 25, 5},
        {"zoom6", with(collected, {{"puzzle6", 3}, {"puzzle12", 1}, {"ipuzzle1", 2}}), 0, false, K::Item, 19, kBox},
        {"zoom6", with(collected, {{"puzzle6", 3}, {"puzzle12", 1}}), 0, false, K::Nothing, 0, 0},
        {"zoom6", with(collected, {{"puzzle6", 3}, {"puzzle12", 1}, {"puzzle13", 1}}), 0, false, K::Item, 111, kFile},
        {"zoom6", with(collected, {{"puzzle6", 3}, {"puzzle12", 1}, {"puzzle13", 1}, {"ipuzzle2", 2}}), 0, false,
         K::Text, 42, 0},
        {"zoom6", {{"puzzle6", 4}, {"puzzle12", 1}, {"puzzle13", 1}}, 0, false, K::TapPointer, 9, 0},
        {"zoom6", {{"puzzle6", 5}, {"puzzle12", 1}, {"puzzle13", 1}}, 0, false, K::BackGlow, 0, 0},
        // the door: what is still undone, else the Key's hand; nothing once used
        {"zoom7", {{"puzzle1", 1}}, 0, false, K::GoBack, 25, 5},
        {"zoom7", with(collected, {{"ipuzzle2", 2}}), 0, false, K::GoBack, 26, 6},
        {"zoom7", with(collected, {{"ipuzzle2", 2}, {"puzzle6", 5}}), 0, false, K::Item, 112, kKey},
        {"zoom7", {{"puzzle7", 1}}, 0, false, K::Nothing, 0, 0},
        // the close-ups
        {"iner1", {}, 0, false, K::TapPointer, 10, 0},
        {"iner1", {{"ipuzzle1", 1}, {"puzzle2", 1}}, 0, false, K::GoBack, 24, 4},
        {"iner1", with(clueDone, {{"ipuzzle1", 1}}), 0, false, K::Text, 41, 0},
        {"iner1", {{"ipuzzle1", 2}}, 0, false, K::TapPointer, 11, 0},
        {"iner2", {{"ipuzzle2", 1}}, 0, false, K::TapPointer, 13, 0},
        {"iner2", {{"ipuzzle2", 2}}, 0, true, K::BackGlow, 0, 0},
        {"iner2", with(collected, {{"ipuzzle2", 2}, {"ipuzzle1", 2}}), 0, false, K::Defer, 0, 0},
        {"iner2", with(collected, {{"ipuzzle2", 2}}), 0, false, K::GoBack, 26, 6},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " case " + std::to_string(&c - cases.data()));
        const LevelTables t = tables({[&c] { return c.firstSymbol; }, [&c] { return c.fromPanel; }});
        const HintChoice* h = chooseHint(t.hints, c.view, fieldsOf(c.fields));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        if (c.kind == K::TapPointer) {
            EXPECT_EQ(h->frame, c.number);
        } else {
            EXPECT_EQ(h->number, c.number);
        }
        if (c.kind == K::Item) {
            EXPECT_EQ(h->item, c.item);
        }
        if (c.kind == K::GoBack) {
            EXPECT_EQ(h->hub, c.item);
            EXPECT_EQ(h->label, "main1");
        }
    }
}

// --- hints, in play

struct AskedHint {
    std::string stage;  // the walkthrough line before which the hint is asked
    K kind;
    int number;  // the key's number, 0 for a free hint
    int detail;  // a tap pointer's frame, an item hint's item, a scene hint's HID
};

TEST_F(Level8Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    const std::vector<AskedHint> asks{
        {"tap zoom1", K::HubScan, 81, 1},        // the shelf's hotspot
        {"tap obj1", K::TapPointer, 0, 1},       // the Sun
        {"tap zoom4", K::HubScan, 82, 2},        // the desk's hotspot
        {"tap obj2", K::TapPointer, 0, 4},       // the Box
        {"tap zoom2", K::HubScan, 83, 3},        // the chart's hotspot
        {"tap zoom3", K::HubScan, 84, 4},        // the cabinet's hotspot
        {"press i1", K::Item, 819, kBox},        // the clue is known: the Box
        {"tap imc1", K::TapPointer, 0, 10},      // its lid
        {"tap imc1.n2", K::Text, 841, 1},        // the switch pattern
        {"tap imc1.obj6", K::TapPointer, 0, 11}, // the Star
        {"tap mc5", K::TapPointer, 0, 5},        // the chest
        {"tap mc5.obj3", K::TapPointer, 0, 6},   // the Moon
        {"tap mc5.obj4", K::TapPointer, 0, 7},   // the File
        {"press i1", K::Item, 8111, kFile},      // the File, to be read
        {"tap mc6", K::TapPointer, 0, 8},        // the cover
        {"drag i2 mc6.s2", K::Item, 8110, kMoon},  // the Moon, first Symbol in the strip
        {"tap mc6.q1", K::Text, 842, 2},         // the sequence
        {"tap mc6.obj5", K::TapPointer, 0, 9},   // the Key
        {"drag i1 mc7", K::Item, 8112, kKey},    // the Key on the lock
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    std::map<std::string, int> seen;
    for (const AskedHint& a : asks) {
        const std::string stage = a.stage + "#" + std::to_string(seen[a.stage]++);
        SCOPED_TRACE(stage);
        playTo(a.stage);
        const int cost = askHint(2, 1000);
        GameMc_8& l = *level();
        expectHintHand(a.kind, a.detail);
        if (a.kind == K::Text) {
            EXPECT_TRUE(l.mc("mcHintContainer")->visible);
            EXPECT_EQ(l.mc("mcHintContainer")->currentFrame(), a.detail);
            line("tap mcHintContainer.but");
            EXPECT_FALSE(l.mc("mcHintContainer")->visible) << "its close button hides it";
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
        // Past the stage's line, so that a later stage on the same line
        // finds its next occurrence.
        ASSERT_LT(next, script.size());
        line(script[next]);
        ++next;
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

// The File read from the hub while the Box is still shut: the back glow
// now, and on closing the Box's item hint, charged once as "819".
TEST_F(Level8Play, TheFileOpenedFromTheHubDefersTheBoxsHintUntilItIsClosed) {
    shell().totalCoins = 1000;
    playTo("# --- the Box up close");  // the clue known, the Box held shut
    line("tap zoom5");
    line("tap mc5");
    line("wait 600");
    line("tap mc5.obj3");
    line("wait 2700");
    line("tap mc5.obj4");
    line("wait 2700");
    line("tap downbtn");
    line("press i1");  // the File
    line("release");
    ASSERT_EQ(label(), "iner2");
    line("tap imc2");
    line("wait 300");
    line("tap imc2");
    line("wait 400");
    EXPECT_EQ(counter("ipuzzle2"), 2);
    const int before = shell().totalCoins;
    line("tap Bg_hint");
    line("wait 300");
    EXPECT_TRUE(level()->mc("DownHintpath_mc")->visible) << "the way back glows";
    EXPECT_EQ(shell().totalCoins, before);
    line("tap closeBtn");
    line("wait 300");
    ASSERT_EQ(label(), "main1");
    EXPECT_EQ(level()->hints.invDisNo, kBox);
    EXPECT_EQ(shell().totalCoins, before - 1);
    EXPECT_TRUE(level()->keyListed("ZSarrShownHint", "819"));
    EXPECT_FALSE(level()->hints.deferredWaiting(0));
    // Closing again gives nothing more.
    line("press i1");
    line("release");
    line("tap closeBtn");
    EXPECT_EQ(shell().totalCoins, before - 1);
}

// --- the switch lock

TEST_F(Level8Play, TheSwitchLockOpensOnlyOnTheStarsPatternWithItsClueKnown) {
    playTo("# --- the star chart");  // the Box held, no clue yet
    line("press i1");
    line("release");
    line("tap imc1");
    line("wait 400");
    ASSERT_EQ(at("imc1"), "a2");
    EXPECT_TRUE(message(2)) << "the clue is missing";
    line("wait 1100");
    // Tapped three times a switch is on, four times off.
    switches({1, 1, 1});
    EXPECT_EQ(frameOf("imc1.a1"), 2);
    switches({1});
    EXPECT_EQ(frameOf("imc1.a1"), 1);
    switches({2, 9, 12});
    line("tap imc1.n15");
    EXPECT_TRUE(message(2)) << "each switch tap says the clue is missing";
    line("wait 150");
    line("wait 1100");
    line("tap lock1");
    EXPECT_TRUE(message(2)) << "the right pattern without the clue";
    EXPECT_EQ(counter("ipuzzle1"), 1);
    EXPECT_EQ(at("imc1"), "a2");
    line("wait 1100");
    EXPECT_FALSE(level()->mc("Mtxt")->visible) << "a message shows for 1000 ms";
    line("tap closeBtn");
    // The clue, the chart and the cabinet, in the other order than the
    // walkthrough's: the cabinet's "a3" completes it.
    line("tap zoom2");
    EXPECT_EQ(counter("puzzle16"), 0);
    line("tap downbtn");
    line("tap zoom3");
    line("tap mc3");
    line("wait 400");
    line("tap mc3");
    line("wait 400");
    EXPECT_EQ(counter("puzzle16"), 1);
    line("tap downbtn");
    line("press i1");
    line("release");
    ASSERT_EQ(at("imc1"), "a2");
    switches({2, 9, 12});
    line("tap lock1");
    EXPECT_TRUE(message(4)) << "one switch wrong";
    EXPECT_EQ(counter("ipuzzle1"), 1);
    switches({15});
    line("tap lock1");
    line("wait 600");
    EXPECT_EQ(counter("ipuzzle1"), 2);
    EXPECT_EQ(at("imc1"), "a3");
    EXPECT_EQ(strip(), (std::vector<int>{kBox, kSun}));
    // Closed without taking the Star, the Box stays, opens on it again, and
    // leaves when the Star lands.
    line("tap closeBtn");
    leaveAndContinue();
    EXPECT_EQ(strip(), (std::vector<int>{kBox, kSun}));
    line("press i1");
    line("release");
    EXPECT_EQ(at("imc1"), "a3");
    line("tap imc1.obj6");
    line("wait 2700");
    EXPECT_EQ(strip(), (std::vector<int>{kStar, kSun}));
    EXPECT_EQ(counter("ipuzzle1"), 3);
}

// --- the wall panel

TEST_F(Level8Play, TheSocketsTakeOnlyTheirOwnSymbolAndOnlyWithThePlateRaised) {
    playTo("# --- the wall panel");  // strip: File, Moon, Star, Sun
    line("tap zoom6");
    EXPECT_TRUE(message(1));
    line("drag i2 mc6");  // the Moon on the panel, its plate still down
    EXPECT_EQ(counter("puzzle12"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kFile, kMoon, kStar, kSun}));
    line("tap mc6");
    line("wait 400");
    line("tap mc6");
    line("wait 300");
    ASSERT_EQ(at("mc6"), "a3");
    for (const char* s : {"mc6.s1", "mc6.s2", "mc6.s3"}) EXPECT_EQ(frameOf(s), 2) << s;
    line("drag i2 mc6.s1");  // the Moon on the Sun's socket
    EXPECT_EQ(counter("puzzle6"), 2);
    EXPECT_EQ(strip(), (std::vector<int>{kFile, kMoon, kStar, kSun}));
    // In the order s3, s1, s2: the panel plays on only after the third.
    line("drag i3 mc6.s3");
    line("drag i3 mc6.s1");
    EXPECT_EQ(at("mc6"), "a3");
    EXPECT_FALSE(level()->inputLocked()) << "a socket drop keeps the input";
    line("drag i2 mc6.s2");
    line("wait 300");
    EXPECT_EQ(at("mc6"), "a4");
    EXPECT_EQ(strip(), (std::vector<int>{kFile}));
}

TEST_F(Level8Play, TheSequenceWaitsForTheFileAndAWrongButtonStartsItAgain) {
    // The panel reached before the File is read.
    playTo("# --- the File up close");  // strip: File, Moon, Star, Sun
    line("tap zoom6");
    line("tap mc6");
    line("wait 400");
    line("tap mc6");
    line("wait 300");
    for (const char* d : {"drag i2 mc6.s2", "drag i2 mc6.s3", "drag i2 mc6.s1"}) line(d);
    line("wait 300");
    ASSERT_EQ(at("mc6"), "a4");
    EXPECT_TRUE(message(2)) << "the File is not read";
    line("tap mc6.q1");
    EXPECT_EQ(frameOf("mc6.q1"), 1) << "the buttons do not respond";
    // Read over the panel, the File's close-up returns here and arms them.
    line("press i1");
    line("release");
    line("tap imc2");
    line("wait 300");
    line("tap imc2");
    line("wait 400");
    line("tap closeBtn");
    ASSERT_EQ(label(), "zoom6");
    ASSERT_EQ(at("mc6"), "a4");
    line("tap mc6.q1");
    line("tap mc6.q2");
    EXPECT_EQ(frameOf("loadMc"), 10);
    EXPECT_EQ(frameOf("mc6.q2"), 2) << "a right press stays down";
    line("tap mc6.q2");  // wrong: all back to the start
    EXPECT_EQ(frameOf("loadMc"), 1);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(frameOf(("mc6.q" + std::to_string(k)).c_str()), 1) << k;
    line("tap mc6.q2");  // the wrong press began no new entry
    EXPECT_EQ(frameOf("loadMc"), 1);
    for (int k = 1; k <= 7; ++k) {
        line("tap mc6.q" + std::to_string(k));
        if (k < 7) {
            EXPECT_EQ(frameOf("loadMc"), 5 * k) << k;
        }
    }
    EXPECT_EQ(counter("puzzle6"), 3) << "the lock opens 100 ms after the last press";
    line("wait 120");
    EXPECT_EQ(counter("puzzle6"), 4);
    EXPECT_EQ(frameOf("loadMc"), 36);
    line("wait 600");
    EXPECT_EQ(at("mc6"), "a5");
    EXPECT_EQ(strip(), std::vector<int>{}) << "the File is used up";
    // Left with the Key still waiting, the panel comes back open on it.
    leaveAndContinue();
    ASSERT_EQ(label(), "zoom6");
    EXPECT_EQ(at("mc6"), "a5");
    EXPECT_TRUE(level()->mc("mc6.obj5")->visible);
}

// --- the door and the end

TEST_F(Level8Play, TheDoorTakesOnlyTheKeyAndAGameLeftOpenEndsWithoutATap) {
    playTo("# --- the Box on the desk");  // strip: Sun
    line("tap zoom7");
    EXPECT_TRUE(message(6)) << "the door asks for its key";
    line("drag i1 mc7");
    EXPECT_EQ(counter("puzzle7"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kSun}));
    line("tap downbtn");
    playTo("drag i1 mc7");
    line("drag i1 mc7");
    ASSERT_EQ(counter("puzzle7"), 1);
    EXPECT_TRUE(level()->inputLocked()) << "until the door's next state";
    EXPECT_EQ(meter(), "84") << "the door is the last step, shown beyond the hub";
    line("wait 600");
    ASSERT_EQ(label(), "zoom8");
    EXPECT_EQ(meter(), "100");
    // Left on the door view: back there, it opens and the level ends.
    leaveAndContinue();
    EXPECT_EQ(meter(), "100");
    line("wait 2400");
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level8Play, APaidLevelSkipGoesStraightToTheResultsWithNoStars) {
    shell().totalCoins = 100;
    playTo("# --- the bookshelf");
    rt().handle([&] { level()->settings.skiplevelAction(); });
    line("tap Lskip.mcSkiplevelContainer.yesbtn");
    line("wait 200");
    EXPECT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.lastStars, 0);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
}

// The File takes no Symbol: a Sun dropped on it goes back, and the panel
// can still be finished.
TEST_F(Level8Play, TheFileTakesNoSymbolSoTheSunsSocketStaysReachable) {
    playTo("# --- the File up close");  // strip: File, Moon, Star, Sun
    line("press i1");
    line("release");
    ASSERT_EQ(at("imc2"), "a1");
    line("drag i4 imc2");
    EXPECT_EQ(counter("ipuzzle2"), 0);
    EXPECT_EQ(strip(), (std::vector<int>{kFile, kMoon, kStar, kSun}));
    line("tap closeBtn");
    playTo();
    EXPECT_EQ(label(), "cong");
}

}  // namespace

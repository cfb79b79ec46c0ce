// Level 6 played on the whole program, entered from the map as a player who
// has finished levels 1 to 5 and opened chapter 2: its walkthrough to the
// results and the record it leaves, what each screen looks like, leaving and
// continuing at three points, the hint button on each stage and the hints a
// close-up defers, the four puzzles' wrong answers, the door and the story
// order's edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "levels/level06/game_mc_6.h"
#include "levels/level06/level06_data.h"
#include "run_command.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level06;

struct Level6Play : ReachedLevelPlay<GameMc_6> {
    Level6Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    int frameOf(const std::string& clip) { return level()->mc(clip) ? level()->mc(clip)->currentFrame() : 0; }
    bool message(int k) {
        Clip* m = level()->mc("Mtxt");
        return m && m->visible && m->currentFrame() == k;
    }
    std::string hudPercent() { return level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(); }
};

// --- the walkthrough

TEST_F(Level6Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    passOver("tap imc2");
    line("tap imc2");
    EXPECT_EQ(hudPercent(), "44") << "the Book's tap raises the meter before the Book has opened";
    EXPECT_EQ(at("imc2"), "a1");
    playTo("drag i1 mc6");
    EXPECT_EQ(hudPercent(), "88") << "every milestone but the door";
    playTo("screenshot l6-door-open.png");
    EXPECT_EQ(hudPercent(), "100") << "the open door shows 100 at once";
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // 10 a milestone at the first refresh of a new game, 11.11 from then on,
    // cut to a whole number.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 11, 22, 33, 44, 55, 66, 77, 88}));
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 7 is reached";
    EXPECT_TRUE(shell().sigilHeld(3)) << "the sigil found on the way";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
}

TEST(Level6Program, TheWalkthroughRunsHeadlessForAPlayerWhoReachedLevel6AndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l6-results.png"});
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
struct Level6Looks : Level6Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level6Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures =
        playLookingIn(GetParam(), {"starttext.txt", "endtext.txt", "op1", "objective", "sigil_panel.txt", "Mtxt.txt"});
    EXPECT_GE(pictures, 25);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level6Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"arabic", "2"}, LookLanguage{"thai", "24"}),
                         ByLanguage());

// --- item names

TEST(Level6Items, NamesFollowTheLanguageNumberWithEnglishForNone) {
    const LevelTables t = tables([] { return std::string(); });
    struct Case {
        int language;  // 1 English
        int item;
        const char* name;
    } cases[] = {
        {1, kDoorKey, "key"}, {1, kHandset, "Phone"}, {1, kKnife, "Knife"}, {3, kHandset, "Téléphone"},
        {16, kTrowel, "Sudip"}, {23, kRedBook, "Buku"}, {24, kDoorKey, "กุญแจ"}, {13, kBlueBook, "Bog"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.itemNames[size_t(c.language - 1)][size_t(c.item)], c.name) << c.language;
    for (const auto& names : t.itemNames) EXPECT_EQ(names.size(), size_t(kItemCount + 1));
}

// --- leave and continue

TEST_F(Level6Play, LeftInTheHubAViewAndACloseUpItResumesWithItsStripAndCounters) {
    // The hub with the Phone and the clue seen; the lock box's wheels
    // shown; the Phone's close-up switched on (a close-up is never the
    // resume label: the hub it was opened from).
    const std::vector<LeaveStop> stops{{"tap zoom3", "main1"}, {"tap imc1.n1", "main1"}, {"screenshot l6-zoom4.png", "zoom4"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                                                                "puzzle6", "ipuzzle1", "ipuzzle2", "ipuzzle3",
                                                                "puzzle45", "timeCount"}));
        if (s.resumes == "zoom4") {
            line("wait 100");
            EXPECT_EQ(at("mc4"), "a2") << "the cover stays lifted";
            EXPECT_TRUE(level()->mc("lock1")->visible);
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(frameOf("mc4.a" + std::to_string(k)), 1) << "wheel " << k;
        }
        if (s.marker == "tap imc1.n1") {
            // Back into the Phone, which is on and takes its keys afresh.
            line("press i2");
            line("release");
            line("wait 100");
            ASSERT_EQ(label(), "iner1");
            EXPECT_EQ(at("imc1"), "a2");
        }
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level6Play, ANewGameOpensOnTheCutsceneAndOneLeftAfterItsStartOpensOnTheText) {
    line("tap lpan.a6");
    line("wait 4000");
    line("press btnPlay");
    line("release");
    ASSERT_EQ(label(), "zoom53");
    EXPECT_TRUE(level()->state.flag("puzzlesolved3")) << "set at the cutscene's first state";
    EXPECT_TRUE(level()->inputLocked()) << "the cutscene cannot be skipped";
    // Left once the clock has marked the game in progress.
    line("wait 1100");
    ASSERT_EQ(label(), "zoom53");
    leave();
    line("tap lpan.a6");
    line("wait 4000");
    line("press btnContinue");
    line("release");
    ASSERT_EQ(label(), "zoom55");
    // Skipping on page 3 is passing page 7: the objectives with "Play".
    for (int p = 1; p <= 2; ++p) line("press nxtbtn"), line("release");
    EXPECT_EQ(frameOf("starttext"), 3);
    line("press skipbtn");
    line("release");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(frameOf("downbtn1"), 1) << "the play face";
    EXPECT_EQ(level()->state.text("currentlabel"), "main1");
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
    line("tap levelobj");
    EXPECT_EQ(frameOf("downbtn1"), 2) << "the continue face from then on";
    line("tap downbtn1");
    EXPECT_EQ(label(), "main1");
}

// --- hints

// The script's choice by view, counters and clip states, read as the
// tables hold it.
TEST(Level6Hints, TheScriptChoosesEachStagesHint) {
    using K = HintChoice::Kind;
    std::string openedFrom = "main1";
    const LevelTables t = tables([&] { return openedFrom; });
    struct Case {
        const char* what;
        const char* view;
        std::map<std::string, int> fields;
        std::map<std::string, std::string> states;
        const char* from;
        K kind;
        int number;  // zoomID, HID of a scene hint, a pointer's frame, a deferred hint's index
        int item;
    };
    const std::vector<Case> cases{
        {"the Phone first", "main1", {}, {}, "main1", K::HubScan, 0, 0},
        {"Book 9 read, the Phone unused", "main1", {{"puzzle1", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}}, {}, "main1", K::Item, 18, kHandset},
        {"Book 9 taken, unread", "main1", {{"puzzle1", 1}, {"puzzle3", 3}}, {}, "main1", K::Item, 19, kRedBook},
        {"Book 10 taken, unread", "main1", {{"puzzle1", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}, {"puzzle4", 3}}, {}, "main1", K::Item, 10, kBlueBook},
        {"the clue view still to see", "zoom2", {}, {}, "main1", K::GoBack, 23, 0},
        {"the cabinet shut", "zoom3", {}, {{"mc3", "a1"}}, "main1", K::TapPointer, 2, 0},
        {"the tiles before the clue", "zoom3", {}, {{"mc3", "a2"}}, "main1", K::GoBack, 22, 0},
        {"the tiles", "zoom3", {{"puzzle2", 1}}, {{"mc3", "a2"}}, "main1", K::Text, 42, 0},
        {"the lock before the Phone", "zoom4", {{"puzzle4", 1}}, {}, "main1", K::GoBack, 24, 0},
        {"the lock with Book 9 unread", "zoom4", {{"puzzle4", 1}, {"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}}, {}, "main1", K::Item, 19, kRedBook},
        {"the lock with the Phone unused", "zoom4", {{"puzzle4", 1}, {"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}}, {}, "main1", K::Item, 19, kHandset},
        {"the lock", "zoom4", {{"puzzle4", 1}, {"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}}, {}, "main1", K::Text, 44, 0},
        {"the Book 10 in the box", "zoom4", {{"puzzle4", 2}}, {}, "main1", K::TapPointer, 5, 0},
        {"the keypad before the box", "zoom5", {{"puzzle5", 1}, {"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}}, {{"mc5", "a2"}}, "main1", K::GoBack, 24, 0},
        {"the keypad with Book 10 unread", "zoom5", {{"puzzle5", 1}, {"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}, {"puzzle4", 3}}, {{"mc5", "a2"}}, "main1", K::Item, 110, kBlueBook},
        {"the door without the key", "zoom6", {{"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}, {"puzzle4", 3}, {"ipuzzle3", 1}}, {{"mc6", "a1"}}, "main1", K::GoBack, 25, 0},
        {"the door", "zoom6", {{"puzzle1", 1}, {"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}, {"ipuzzle1", 2}, {"puzzle4", 3}, {"ipuzzle3", 1}, {"puzzle5", 3}}, {{"mc6", "a1"}}, "main1", K::Item, 112, kDoorKey},
        {"the Phone's keys, Book 9 unread", "iner1", {{"puzzle2", 1}, {"puzzle3", 3}}, {{"imc1", "a2"}}, "main1", K::Defer, 0, 0},
        {"the Phone's keys", "iner1", {{"puzzle2", 1}, {"puzzle3", 3}, {"ipuzzle2", 1}}, {{"imc1", "a2"}}, "main1", K::Text, 441, 0},
        {"the Phone done, the lock shut", "iner1", {{"ipuzzle1", 2}}, {{"imc1", "a3"}}, "main1", K::GoBack, 24, 0},
        {"the Phone done, opened at the lock", "iner1", {{"ipuzzle1", 2}}, {{"imc1", "a3"}}, "zoom4", K::BackGlow, 0, 0},
        {"Book 9 open, the Phone not found", "iner2", {{"ipuzzle2", 1}}, {{"imc2", "a2"}}, "main1", K::GoBack, 21, 0},
        {"Book 9 open, the Phone unused", "iner2", {{"ipuzzle2", 1}, {"puzzle1", 1}}, {{"imc2", "a2"}}, "main1", K::Defer, 1, 0},
        {"Book 10 open, the keypad unsolved", "iner3", {{"ipuzzle3", 1}}, {{"imc3", "a2"}}, "main1", K::GoBack, 25, 0},
        {"Book 10 open at the keypad", "iner3", {{"ipuzzle3", 1}}, {{"imc3", "a2"}}, "zoom5", K::BackGlow, 0, 0},
        {"Book 10 shut", "iner3", {}, {{"imc3", "a1"}}, "main1", K::TapPointer, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openedFrom = c.from;
        const HintChoice* h = chooseHint(t.hints, c.view, fieldsOf(c.fields), statesOf(c.states));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        if (c.kind == K::TapPointer) {
            EXPECT_EQ(h->frame, c.number);
        } else if (c.kind != K::HubScan && c.kind != K::BackGlow) {
            EXPECT_EQ(h->number, c.number);
        }
        if (c.kind == K::Item) {
            EXPECT_EQ(h->item, c.item);
        }
        if (c.kind == K::GoBack) {
            EXPECT_EQ(h->label, "main1");
        }
    }
    // The deferred hints: Book 9's under 19, the Phone's under 18.
    ASSERT_EQ(t.hints.deferred.size(), 2u);
    EXPECT_EQ(t.hints.deferred[0].hint.item, kRedBook);
    EXPECT_EQ(t.hints.deferred[0].hint.number, 19);
    EXPECT_EQ(t.hints.deferred[1].hint.item, kHandset);
    EXPECT_EQ(t.hints.deferred[1].hint.number, 18);
}

struct AskedHint {
    std::string stage;  // the walkthrough line before which the hint is asked
    HintChoice::Kind kind;
    int number;  // the key's number, 0 for a free hint
    int detail;  // a tap pointer's frame, an item hint's item, a scene hint's HID
};

TEST_F(Level6Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom1", K::HubScan, 1, 1},          // the Phone's hotspot
        {"tap obj1", K::TapPointer, 0, 1},        // the Phone
        {"tap zoom2", K::HubScan, 2, 2},          // the painting, unseen
        {"tap zoom3", K::HubScan, 3, 3},          // the clue seen: the cabinet
        {"tap mc3", K::TapPointer, 0, 2},         // the cabinet shut
        {"tap mc3.a4", K::Text, 42, 0},           // the tiles
        {"tap obj3", K::TapPointer, 0, 3},        // the red Book
        {"press i1", K::Item, 19, kRedBook},      // Book 9 unread
        {"tap imc2", K::TapPointer, 0, 7},        // Book 9 shut
        {"press i2", K::Item, 18, kHandset},      // the Phone unused
        {"tap imc1.r", K::TapPointer, 0, 6},      // its power button
        {"tap imc1.n1", K::Text, 441, 0},         // its keys
        {"tap zoom4", K::HubScan, 4, 4},          // the lock box's hotspot
        {"tap mc4", K::TapPointer, 0, 4},         // the box shut
        {"tap lock1", K::Text, 44, 0},            // the wheels
        {"tap obj4", K::TapPointer, 0, 5},        // the blue Book
        {"tap imc3", K::TapPointer, 0, 8},        // Book 10 shut
        {"tap zoom5", K::HubScan, 5, 5},          // the safe's hotspot
        {"tap mc5", K::TapPointer, 0, 9},         // the safe shut
        {"tap mc5.s2", K::Text, 45, 0},           // the keypad
        {"tap obj5", K::TapPointer, 0, 10},       // the key
        {"drag i1 mc6", K::Item, 112, kDoorKey},  // the key with its hand
    };
    shell().totalCoins = 1000;
    std::set<std::string> paid;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        const int cost = askHint(2, 1000);
        GameMc_6& l = *level();
        HintEngine& h = l.hints;
        expectHintHand(a.kind, a.detail);
        if (a.kind == K::Text) {
            EXPECT_EQ(h.ComeId, 4);
            EXPECT_EQ(h.zoomID, a.number);
            EXPECT_TRUE(l.mc("mcHintContainer")->visible);
        }
        if (a.number) {
            const std::string key = "6" + std::to_string(a.number);
            const std::string list = a.kind == K::HubScan ? "SarrShownHint" : "ZSarrShownHint";
            EXPECT_TRUE(l.keyListed(list, key)) << key;
            EXPECT_EQ(cost, paid.count(list + key) ? 0 : 1) << "paid once: " << key;
            paid.insert(list + key);
        } else {
            EXPECT_EQ(cost, 0) << "a free hint";
        }
        l.GlowVisFalseFun();
        if (Clip* panel = l.mc("mcHintContainer")) panel->visible = false;
    }
    playTo();
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level6Play, AHintAtThePhonesKeysWithBook9UnreadIsFreeAndItsItemHintComesOnClosing) {
    shell().totalCoins = 1000;
    playTo("press i1");  // strip: Book 9, the Phone
    line("press i2");
    line("release");
    line("tap imc1.r");
    line("wait 300");
    ASSERT_EQ(at("imc1"), "a2");
    EXPECT_TRUE(message(2)) << "the keys wait for the red Book";
    // Its keys take nothing while the veil is up.
    EXPECT_TRUE(level()->mc("imc1.r")->visible);
    rt().handle([&] { level()->phone.press(1); });
    EXPECT_EQ(level()->phone.entry(), "");
    EXPECT_EQ(askHint(1, 300), 0);
    EXPECT_TRUE(level()->mc("DownHintpath_mc")->visible) << "the back glow";
    EXPECT_TRUE(level()->hints.deferredWaiting(0));
    line("tap closeBtn");
    line("wait 300");
    EXPECT_EQ(shell().totalCoins, 999) << "the deferred item hint is paid on closing";
    EXPECT_EQ(level()->hints.invDisNo, kRedBook);
    EXPECT_TRUE(level()->keyListed("ZSarrShownHint", "619"));
    EXPECT_FALSE(level()->hints.deferredWaiting(0));
    // Closed again, nothing more comes.
    level()->GlowVisFalseFun();
    line("press i2");
    line("release");
    line("tap closeBtn");
    line("wait 300");
    EXPECT_EQ(shell().totalCoins, 999);
}

// --- the puzzles: wrong answers and what they wait for

TEST_F(Level6Play, TheTileRowTradesNeighboursOnlyAndStartsAfreshOnEveryEntry) {
    playTo("tap mc3.a4");  // the row shown, the clue seen
    auto frames = [&] {
        std::vector<int> f;
        for (int k = 1; k <= 5; ++k) f.push_back(frameOf("mc3.a" + std::to_string(k)));
        return f;
    };
    ASSERT_EQ(frames(), (std::vector<int>{1, 2, 3, 4, 5}));
    struct Move {
        int first, second;
        std::vector<int> after;
    } moves[] = {
        {1, 3, {1, 2, 3, 4, 5}},  // not neighbours: dropped
        {2, 2, {1, 2, 3, 4, 5}},  // the same tile: dropped
        {2, 1, {2, 1, 3, 4, 5}},  // tile 2's neighbours hold 1
        {5, 4, {2, 1, 3, 5, 4}},
    };
    for (const Move& m : moves) {
        line("tap mc3.a" + std::to_string(m.first));
        line("tap mc3.a" + std::to_string(m.second));
        EXPECT_EQ(level()->inputLocked(), m.after != frames()) << m.first << m.second;
        line("wait 600");
        EXPECT_TRUE(level()->inputLocked() || m.after == frames()) << "judged 200 ms after both slides";
        line("wait 200");
        EXPECT_EQ(frames(), m.after) << m.first << m.second;
        EXPECT_FALSE(level()->inputLocked());
        EXPECT_EQ(level()->tiles.selected(), 0);
        for (int k = 1; k <= 5; ++k) EXPECT_FALSE(level()->mc("mc3.a" + std::to_string(k))->glow.on) << k;
    }
    EXPECT_EQ(counter("puzzle3"), 1);
    line("tap downbtn");
    line("tap zoom3");
    line("wait 100");
    EXPECT_EQ(frames(), (std::vector<int>{1, 2, 3, 4, 5})) << "afresh";
}

TEST_F(Level6Play, BeforeTheClueTheTileRowShowsMessage2AndTakesNoMove) {
    playTo("tap zoom2");  // the Phone taken, the painting unseen
    line("tap zoom3");
    line("tap mc3");
    line("wait 200");
    ASSERT_EQ(at("mc3"), "a2");
    EXPECT_TRUE(message(2));
    line("wait 2100");
    line("tap mc3.r");
    EXPECT_TRUE(message(2)) << "each tap on the veil says it again";
    rt().handle([&] { level()->tiles.tap(1); });
    EXPECT_EQ(level()->tiles.selected(), 0) << "no pick while the clue is missing";
    line("tap downbtn");
    line("tap zoom2");
    line("tap downbtn");
    line("tap zoom3");
    line("wait 100");
    EXPECT_FALSE(level()->mc("mc3.r")->visible) << "the clue seen, the veil is gone";
}

TEST_F(Level6Play, TheWheelsStartAtOneAWrongSettingSaysSoAndTheRightOneOpens) {
    playTo("screenshot l6-zoom4.png");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(frameOf("mc4.a" + std::to_string(k)), 1) << k;
    EXPECT_EQ(frameOf("lock1"), 1);
    line("tap lock1");
    EXPECT_TRUE(message(4)) << "the wrong code";
    EXPECT_EQ(counter("puzzle4"), 1);
    // A wheel goes round 1 to 9 and back to 1.
    for (int n = 0; n < 9; ++n) line("tap mc4.n1"), line("wait 150");
    EXPECT_EQ(frameOf("mc4.a1"), 1);
    line("wait 2100");
    playTo("tap lock1");
    line("tap lock1");
    EXPECT_FALSE(message(4));
    EXPECT_EQ(counter("puzzle4"), 2);
    EXPECT_EQ(frameOf("lock1"), 2);
    line("wait 600");
    EXPECT_EQ(at("mc4"), "a3");
    EXPECT_FALSE(level()->mc("lock1")->visible);
    EXPECT_EQ(strip(), std::vector<int>{}) << "the Phone is used up";
}

TEST_F(Level6Play, TheKeypadClearsAWrongCodeAfter200MsAndTheRightOneOpensTheSafe) {
    playTo("tap mc5.s2");
    const std::vector<std::vector<int>> wrong{{2, 4, 6, 6}, {2, 2, 4, 6}};
    for (const auto& entry : wrong) {
        for (int d : entry) line("tap mc5.s" + std::to_string(d));
        EXPECT_EQ(level()->mc("mc5.Text3")->text(), std::to_string(entry[3]));
        EXPECT_TRUE(level()->inputLocked()) << "judged after 200 ms";
        line("wait 150");
        EXPECT_TRUE(level()->inputLocked());
        line("wait 100");
        EXPECT_FALSE(level()->inputLocked());
        EXPECT_EQ(level()->mc("mc5.Text")->text(), "");
        EXPECT_EQ(frameOf("mc5.s2"), 1);
        EXPECT_EQ(counter("puzzle5"), 1);
    }
    for (int d : {2, 4, 6, 9}) line("tap mc5.s" + std::to_string(d));
    EXPECT_EQ(counter("puzzle5"), 2);
    line("wait 800");
    EXPECT_EQ(at("mc5"), "a3");
    EXPECT_EQ(strip(), std::vector<int>{}) << "Book 10 is used up";
}

TEST_F(Level6Play, AWrongPhoneKeyClearsTheEntryAndTheNextKeyStartsANewOne) {
    playTo("tap imc1.n1");
    for (int k : {1, 4}) line("tap imc1.n" + std::to_string(k));
    EXPECT_EQ(frameOf("imc1.loadmc"), 2);
    line("tap imc1.n5");
    EXPECT_EQ(level()->phone.entry(), "");
    EXPECT_EQ(frameOf("imc1.loadmc"), 1);
    EXPECT_EQ(frameOf("imc1.n1"), 1);
    line("tap imc1.n1");
    EXPECT_EQ(level()->phone.entry(), "n1") << "judged as the first key";
    for (int k : {4, 7, 5, 6, 9}) line("tap imc1.n" + std::to_string(k));
    EXPECT_EQ(counter("ipuzzle1"), 2);
    // Closed within its 200 ms, the Phone stays entered and opens on its code.
    line("tap closeBtn");
    line("wait 300");
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(strip(), std::vector<int>{kHandset}) << "Book 9 is used up";
    line("press i1");
    line("release");
    line("wait 100");
    EXPECT_EQ(at("imc1"), "a3");
}

TEST_F(Level6Play, AKeyPressedAfterTheWholeOrderClearsTheDisplayButTheEntryStands) {
    passOver("tap imc1.n9");
    line("tap imc1.n9");
    ASSERT_EQ(counter("ipuzzle1"), 2);
    line("tap imc1.n2");
    EXPECT_EQ(level()->phone.entry(), "");
    EXPECT_EQ(frameOf("imc1.loadmc"), 1);
    line("wait 300");
    EXPECT_EQ(counter("ipuzzle1"), 2);
    EXPECT_EQ(at("imc1"), "a3") << "the phone still moves on to its code";
    playTo();
    EXPECT_EQ(label(), "cong");
}

// The room's one paid skip is the level's own, from the settings panel.
TEST_F(Level6Play, APaidLevelSkipEndsTheLevelWithNoStarsAndReachesLevel7) {
    playTo("tap zoom3");
    shell().totalCoins = 40;
    line("tap settings_btn");
    line("press Levelskip");
    line("release");
    line("tap Lskip.mcSkiplevelContainer.yesbtn");
    line("wait 1000");
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(shell().totalCoins, 15);
    EXPECT_EQ(level()->results.lastStars, 0);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1)));
}

// --- the door, the sigil and the story's end

TEST_F(Level6Play, TheDoorAsksForItsKeyAndTakesItOnlyOverItsArea) {
    playTo("tap zoom5");  // on the hub, the key still in the safe
    line("tap zoom6");
    EXPECT_TRUE(message(6)) << "an item is needed";
    line("wait 2100");
    line("tap mc6.r");
    EXPECT_TRUE(message(6)) << "each tap on the door says it again";
    line("wait 2100");
    line("tap downbtn");
    passOver("tap zoom6");  // the key in hand
    line("tap zoom6");
    EXPECT_FALSE(level()->mc("mc6.r")->visible);
    EXPECT_FALSE(message(6));
    line("drag i1 downbtn");
    EXPECT_EQ(counter("puzzle6"), 0);
    EXPECT_EQ(strip(), std::vector<int>{kDoorKey}) << "away from the door it flies back";
    line("drag i1 mc6");
    EXPECT_EQ(counter("puzzle6"), 1) << "over the hidden area";
    line("wait 400");
    EXPECT_EQ(at("mc6"), "a2");
    line("wait 400");
    EXPECT_EQ(label(), "zoom50");
    // Left on the ending, the level resumes there.
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom50");
    line("press nxtbtn");
    line("release");
    line("wait 100");
    EXPECT_EQ(label(), "zoom90");
    line("wait 2500");
    EXPECT_EQ(label(), "cong");
}

TEST_F(Level6Play, TheSigilIsFoundOnceWithItsPanelAndStaysFoundInTheNextGame) {
    passOver("tap sigil");
    line("tap sigil");
    line("wait 600");
    EXPECT_TRUE(level()->mc("sigil_panel")->visible);
    EXPECT_TRUE(level()->inputLocked());
    EXPECT_TRUE(shell().sigilHeld(3));
    line("wait 3000");
    EXPECT_FALSE(level()->mc("sigil_panel")->visible);
    EXPECT_FALSE(level()->inputLocked());
    playTo();
    ASSERT_EQ(label(), "cong");
    // Play again: a new game from the cutscene, the sigil hidden.
    line("wait 600");
    line("tap mcGameCong.playagnbtn1");
    line("wait 600");
    ASSERT_EQ(label(), "start");
    line("press btnPlay");
    line("release");
    EXPECT_EQ(label(), "zoom53");
    rt().handle([&] {
        for (const char* f : {"puzzlesolved3", "puzzlesolved1", "puzzlesolved7"}) level()->state.set(f, true);
        level()->go("main1");
    });
    EXPECT_FALSE(level()->mc("sigil")->visible);
    rt().handle([&] { level()->go("zoom6"); });
    EXPECT_FALSE(level()->mc("sigil")->visible);
}

// --- the bag in a level that grants no tool

TEST_F(Level6Play, ANewGameGrantsNoToolAndTheBagOffersEachToolOwnedOnce) {
    playTo("tap zoom1");
    auto picture = [&](int k) {
        Clip* bagUI = level()->mc("bagUI");
        return bagUI->children().empty() ? 0 : bagUI->children().back()->find("b" + std::to_string(k))->currentFrame();
    };
    EXPECT_FALSE(shell().Bagobj_Arr.contains(Value(kKnife))) << "the record's player owns no tool";
    line("tap bag_btn");
    EXPECT_EQ(picture(kKnife), 3) << "not owned";
    line("tap u3");
    EXPECT_TRUE(level()->state.flag("pickbag_obj3")) << "pressed, though not owned";
    EXPECT_EQ(strip(), std::vector<int>{});
    line("tap close_btn");
    // Owned twice over from earlier levels: each tool once, ready; taken
    // out, it shows greyed.
    rt().handle([&] {
        for (int round = 0; round < 2; ++round)
            for (int k = 1; k <= 6; ++k) shell().Bagobj_Arr.push(k);
    });
    line("tap bag_btn");
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(picture(k), 1) << k;
    line("tap u1");
    line("wait 2700");
    EXPECT_EQ(strip(), std::vector<int>{kPhone});
    line("tap close_btn");
    line("tap bag_btn");
    EXPECT_EQ(picture(kPhone), 2);
    EXPECT_EQ(level()->mc("bagUI")->children().size(), 1u) << "one panel, however often it opens";
}

}  // namespace

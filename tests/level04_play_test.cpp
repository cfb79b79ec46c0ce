// Level 4 played on the whole program, entered from the map as a player who
// has finished levels 1 to 3: its walkthrough to the results and the record
// it leaves, what each screen looks like, leaving and continuing at three
// points, the hint button on each stage, the four dials, the socket's two
// pieces and the wrong drops, and the story order's edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "levels/level04/game_mc_4.h"
#include "levels/level04/level04_data.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"
#include "tests/reached_record.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

using namespace vella::level04;

struct Level4Play : ReachedLevelPlay<GameMc_4> {
    Level4Play() : ReachedLevelPlay(kLevel) {}

    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }
    bool shown(const char* clip) { return level()->mc(clip) && level()->mc(clip)->isShown(); }
    int sigilsOf(int n) {
        int found = 0;
        const Value& list = shell().sigil_count;
        for (size_t k = 0; list.isList() && k < list.size(); ++k) found += list.at(k) == Value(n);
        return found;
    }
    void press(const std::string& clip) {
        line("press " + clip);
        line("release");
    }
};

// --- the walkthrough

TEST_F(Level4Play, WalkthroughFromTheMapReachesThreeStarsAndLeavesTheRecordDone) {
    playTo();
    EXPECT_EQ(label(), "cong");
    EXPECT_LT(counter("timeCount"), 600);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_EQ(level()->results.scoreValue, 10000);
    // Ten a milestone as each of the eight lands; the locket fills the
    // meter.
    EXPECT_EQ(savedProgress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(level()->results.pcount, 100);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(kLevel + 1))) << "level 5 is reached";
    Value save = shell().levelSaveInShard(kLevel);
    EXPECT_FALSE(save.isMap() && save.has("saved")) << "the finished level's save is emptied";
    EXPECT_EQ(sigilsOf(kSigil), 1) << "the sigil is in the record once";
    line("wait 600");
    line("tap mcGameCong.next_btn");
    EXPECT_EQ(shell().ssst, kLevel + 1);
}

TEST(Level4Program, TheWalkthroughRunsHeadlessOnTheRecordOfAPlayerWhoReachedItAndExitsZero) {
    expectWalkthroughPlaysWhole(kLevel, {"l4-results.png"});
}

// --- what the player sees

// The walkthrough in a language, every screenshot looked at as it is taken.
// VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level4Looks : Level4Play, ::testing::WithParamInterface<LookLanguage> {};

TEST_P(Level4Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const int pictures = playLookingIn(GetParam(), {"starttext.txt", "endtext2.txt", "op1", "objective", "sigil_panel.txt", "Mtxt.txt"});
    EXPECT_GE(pictures, 25);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level4Looks, ::testing::Values(LookLanguage{"english", ""}, LookLanguage{"russian", "9"}),
                         ByLanguage());

// --- leave and continue

TEST_F(Level4Play, LeftInTheHubTheBoxsDialsAndTheSocketItResumesWithItsStripAndCounters) {
    // The hub with the Sword; the Box's dials shown (a close-up is never the
    // resume label: the hub it was opened from); the socket with the Symbol
    // in and the Buttons still to come.
    const std::vector<LeaveStop> stops{{"# --- the Cutter", "main1"},
                                  {"tap imc2.a1", "main1"},
                                  {"screenshot l4-zoom6-symbol.png", "zoom6"}};
    for (const LeaveStop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        ASSERT_NO_FATAL_FAILURE(expectResumesAsLeft(s.resumes, {"puzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5",
                                                                "puzzle6", "puzzle6a", "puzzle17", "ipuzzle1",
                                                                "ipuzzle2", "ipuzzle15", "ipuzzle3", "puzzle45",
                                                                "timeCount"}));
        EXPECT_FALSE(shown("Mtxt.txt") && s.resumes == "main1") << "the hub's strip is blank";
        if (s.marker == "tap imc2.a1") {
            // Back into the Box: straight at its dials, set afresh.
            press("i1");
            ASSERT_EQ(label(), "iner2");
            EXPECT_EQ(at("imc2"), "a2");
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(level()->dials.frameOf(k), kDialStarts[k - 1]) << k;
        }
        if (s.resumes == "zoom6") {
            EXPECT_EQ(at("mc6"), "a1");
            EXPECT_TRUE(shown("mc6.k")) << "the Symbol stays in the socket";
            EXPECT_FALSE(shown("mc6.t1"));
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
    int detail;  // a tap pointer's frame, an item's id, a go-back hint's HID
};

TEST_F(Level4Play, TheHintButtonGivesEachStageItsHintAndPaysEachKeyOnce) {
    using K = HintChoice::Kind;
    const std::vector<AskedHint> asks{
        {"tap zoom1", K::GoBack, 420, 1},         // the cabinet
        {"tap mc1", K::TapPointer, 0, 1},         // its doors
        {"tap obj1", K::TapPointer, 0, 2},        // the Sword
        {"tap zoom2", K::GoBack, 421, 2},         // the table
        {"tap obj2", K::TapPointer, 0, 3},        // the Cutter
        {"press i2", K::Item, 4114, kSword},      // the Sword to examine
        {"drag i1 imc1", K::Item, 4112, kCutter}, // the Cutter on the cord
        {"tap obj8", K::TapPointer, 0, 18},       // the Buttons
        {"tap zoom3", K::GoBack, 422, 4},         // the bookshelf
        {"tap sigil", K::TapPointer, 0, 4},       // the Box
        {"press i1", K::Item, 4115, kBox},        // the Box to examine
        {"tap imc2", K::TapPointer, 0, 15},       // its lid
        {"tap imc2.a1", K::Text, 4202, 1},        // the dials' clue
        {"tap obj9", K::TapPointer, 0, 16},       // the Opener
        {"tap zoom4", K::GoBack, 423, 3},         // the pedestal
        {"drag i1 mc4", K::Item, 4104, kOpener},  // the Opener in the lock
        {"tap obj4", K::TapPointer, 0, 6},        // the Ball
        {"tap zoom5", K::GoBack, 424, 5},         // the fireplace
        {"tap obj5", K::TapPointer, 0, 7},        // the Stone
        {"press i2", K::Item, 4116, kBall},       // the Ball to examine
        {"drag i1 imc3", K::Item, 4113, kStone},  // the Stone on the Ball
        {"tap obj10", K::TapPointer, 0, 17},      // the Symbol
        {"tap zoom6", K::GoBack, 427, 6},         // the throne
        {"drag i1 mc6", K::Item, 4108, kSymbol},  // the Symbol in the socket
        {"screenshot l4-zoom6-symbol", K::Item, 4111, kButtons},  // then the Buttons
        {"tap obj6", K::TapPointer, 0, 8},        // the locket
    };
    shell().totalCoins = 1000;
    std::set<int> paid;
    for (const AskedHint& a : asks) {
        SCOPED_TRACE(a.stage);
        playTo(a.stage);
        const std::string before = label();
        const int cost = askHint(2, 1000);
        GameMc_4& l = *level();
        HintEngine& h = l.hints;
        switch (a.kind) {
            case K::TapPointer:
                EXPECT_EQ(h.DummyNo, a.detail);
                EXPECT_TRUE(l.mc("FreeZoomHintpath_mc")->visible);
                break;
            case K::Item: {
                EXPECT_EQ(h.ComeId, 1);
                EXPECT_EQ(h.invDisNo, a.detail);
                // A hand where the item is used right here, else a glow.
                const bool hand = a.detail != kSword && a.detail != kBox && a.detail != kBall;
                EXPECT_EQ(l.mc("InvenHintpath_mc")->currentFrame(), hand ? (a.detail == kCutter ? 11 : 12) : 8);
                break;
            }
            case K::GoBack:
                EXPECT_EQ(h.ComeId, 2);
                EXPECT_EQ(label(), "main1");
                EXPECT_EQ(h.HID, a.detail);
                EXPECT_EQ(l.mc("BGHintpath_mc")->currentFrame(), a.detail);
                break;
            case K::Text:
                EXPECT_EQ(h.ComeId, 4);
                EXPECT_TRUE(l.mc("mcHintContainer")->visible);
                EXPECT_EQ(l.mc("mcHintContainer")->currentFrame(), a.detail);
                EXPECT_EQ(l.mc("mcHintContainer.txt")->currentLabel(), "english");
                line("tap mcHintContainer.but");
                EXPECT_FALSE(l.mc("mcHintContainer")->visible) << "its close button hides it";
                break;
            default:
                break;
        }
        if (a.kind != K::GoBack) {
            EXPECT_EQ(label(), before);
        }
        if (a.number) {
            const std::string key = std::to_string(a.number);
            EXPECT_TRUE(l.keyListed("ZSarrShownHint", key)) << key;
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

// The script's choice off the walkthrough's road, read from the tables
// alone: the state's counters and the scene clip's state label.
TEST(Level4Hints, TheScriptChoosesByTheCountersAndTheSceneClip) {
    using K = HintChoice::Kind;
    struct Case {
        const char* what;
        std::string view;
        std::map<std::string, int> fields;
        std::map<std::string, std::string> states;
        K kind;
        int number;  // zoomID (0 for free hints)
        int detail;  // HID of a go-back hint, item of an item hint, frame of a pointer
    };
    const std::map<std::string, int> sword{{"puzzle1", 2}}, cutter{{"puzzle1", 2}, {"puzzle2", 1}},
        buttons{{"puzzle1", 2}, {"puzzle2", 1}, {"ipuzzle1", 2}},
        opener{{"puzzle1", 2}, {"puzzle2", 1}, {"ipuzzle1", 2}, {"puzzle3", 1}, {"ipuzzle2", 2}, {"ipuzzle15", 1}};
    auto with = [](std::map<std::string, int> f, std::map<std::string, int> more) {
        for (auto& [k, v] : more) f[k] = v;
        return f;
    };
    const std::map<std::string, int> symbol =
        with(opener, {{"puzzle4", 2}, {"puzzle5", 1}, {"ipuzzle3", 2}});
    const std::vector<Case> cases{
        {"a fresh hub", "main1", {}, {}, K::GoBack, 20, 1},
        {"the Sword taken, zoom2 visited", "main1", sword, {}, K::GoBack, 21, 2},
        {"the Sword and the Cutter", "main1", cutter, {}, K::Item, 114, kSword},
        {"the Buttons, the Box not yet", "main1", buttons, {}, K::GoBack, 22, 4},
        {"the Box before its dials", "main1", with(buttons, {{"puzzle3", 1}}), {}, K::Item, 115, kBox},
        {"the Opener, the Ball not yet", "main1", opener, {}, K::GoBack, 23, 3},
        {"the Ball and the Stone", "main1", with(opener, {{"puzzle4", 2}, {"puzzle5", 1}}), {}, K::Item, 116, kBall},
        {"the locket taken", "main1", with(symbol, {{"puzzle6", 2}, {"puzzle17", 1}}), {}, K::HubScan, 0, 0},
        {"the Sword's close-up, no Cutter", "iner1", sword, {{"imc1", "a1"}}, K::GoBack, 11, 2},
        {"the Sword's close-up, the Cutter held", "iner1", cutter, {{"imc1", "a1"}}, K::Item, 112, kCutter},
        {"the cord cut", "iner1", with(cutter, {{"ipuzzle1", 1}}), {{"imc1", "a2"}}, K::TapPointer, 0, 18},
        {"the Buttons taken", "iner1", buttons, {{"imc1", "a2"}}, K::BackGlow, 0, 0},
        {"the dials", "iner2", with(buttons, {{"ipuzzle2", 1}}), {{"imc2", "a2"}}, K::Text, 202, 0},
        {"the open Box, emptied", "iner2", opener, {{"imc2", "a3"}}, K::BackGlow, 0, 0},
        {"the socket, the Symbol and the Buttons held", "zoom6", symbol, {{"mc6", "a1"}}, K::Item, 108, kSymbol},
        {"the socket, the Symbol set", "zoom6", with(symbol, {{"puzzle6", 1}}), {{"mc6", "a1"}}, K::Item, 111, kButtons},
        {"the socket before the Sword", "zoom6", {}, {{"mc6", "a1"}}, K::GoBack, 8, 1},
        {"the socket, the Box unopened", "zoom6", with(buttons, {{"puzzle3", 1}, {"puzzle17", 1}}), {{"mc6", "a1"}},
         K::Item, 105, kBox},
        {"the socket, the dials solved, the Opener not taken", "zoom6",
         with(buttons, {{"puzzle3", 1}, {"ipuzzle2", 2}, {"puzzle17", 1}}), {{"mc6", "a1"}}, K::Item, 105, kBox},
        {"the socket opening", "zoom6", with(symbol, {{"puzzle6", 1}, {"puzzle17", 1}}), {{"mc6", "a2"}}, K::Nothing, 0,
         0},
        {"the pedestal before the Box", "zoom4", sword, {{"mc4", "a1"}}, K::GoBack, 2, 4},
        {"the pedestal, the Box unopened", "zoom4", with(buttons, {{"puzzle3", 1}}), {{"mc4", "a1"}}, K::Item, 102, kBox},
        {"the pedestal, the Opener held", "zoom4", opener, {{"mc4", "a1"}}, K::Item, 104, kOpener},
        {"the pedestal elsewhere", "zoom4", opener, {{"mc4", "a2"}}, K::Nothing, 0, 0},
        {"the pedestal open on the Ball", "zoom4", with(opener, {{"puzzle4", 1}}), {{"mc4", "a2"}}, K::TapPointer, 0, 6},
        {"the Ball's close-up, no Stone", "iner3", with(opener, {{"puzzle4", 2}}), {{"imc3", "a1"}}, K::GoBack, 12, 5},
        {"the Ball's close-up, the Stone held", "iner3", with(opener, {{"puzzle4", 2}, {"puzzle5", 1}}), {{"imc3", "a1"}},
         K::Item, 113, kStone},
        {"the cabinet shut", "zoom1", {}, {{"mc1", "a1"}}, K::TapPointer, 0, 1},
        {"the cabinet emptied", "zoom1", sword, {{"mc1", "a2"}}, K::BackGlow, 0, 0},
    };
    const LevelTables t = tables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HintChoice* h = chooseHint(t.hints, c.view, fieldsOf(c.fields), statesOf(c.states));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->kind, c.kind);
        EXPECT_EQ(h->number, c.number);
        if (c.kind == K::GoBack) {
            EXPECT_EQ(h->hub, c.detail);
            EXPECT_EQ(h->label, "main1");
        }
        if (c.kind == K::Item) {
            EXPECT_EQ(h->item, c.detail);
        }
        if (c.kind == K::TapPointer) {
            EXPECT_EQ(h->frame, c.detail);
        }
    }
    // The objectives and the story screens have no rows: nothing is shown
    // or charged there.
    for (const char* screen : {"zoom45", "zoom52", "zoom53", "zoom55", "zoom41"})
        EXPECT_EQ(chooseHint(t.hints, screen, [](const std::string&) { return 0; }), nullptr) << screen;
}

// Every language names all sixteen items, each apart from the others (a
// Knife and a Cutter called alike would be two items of one name), the Key
// at 13 between the locket and the Buttons.
TEST(Level4Items, EachLanguageNamesEveryItemOnceAtItsId) {
    const LevelTables t = tables();
    ASSERT_EQ(t.itemNames.size(), 25u);
    for (size_t n = 0; n < t.itemNames.size(); ++n) {
        SCOPED_TRACE("language " + std::to_string(n + 1));
        const auto& names = t.itemNames[n];
        ASSERT_EQ(names.size(), static_cast<size_t>(kItemCount) + 1);
        EXPECT_EQ(names[0], "");
        std::set<std::string> seen;
        for (int k = 1; k <= kItemCount; ++k) {
            EXPECT_FALSE(names[k].empty()) << k;
            EXPECT_TRUE(seen.insert(names[k]).second) << names[k];
        }
        EXPECT_EQ(names[kKey], commonItemNames()[n][6]);
        EXPECT_EQ(names[kKnife], commonItemNames()[n][kKnife - 1]);
    }
    EXPECT_EQ(t.itemNames[0][kLocket], "Queen s locket");
    EXPECT_EQ(t.itemNames[0][kSymbol], "Symbol");
}

// --- the Box's four dials

TEST_F(Level4Play, TheDialsOpenOnlyWhenAllFourWrapToTheSunAndForgetTheirTurnsOnLeaving) {
    playTo("tap imc2.a1");
    ASSERT_EQ(at("imc2"), "a2");
    GameMc_4& l = *level();
    auto frames = [&] {
        std::vector<int> f;
        for (int k = 1; k <= 4; ++k) f.push_back(l.dials.frameOf(k));
        return f;
    };
    EXPECT_EQ(frames(), (std::vector<int>{2, 2, 3, 3}));
    // Dial 3 wraps to the sun at once; tested then, the others are elsewhere.
    line("tap imc2.a3");
    EXPECT_EQ(frames(), (std::vector<int>{2, 2, 1, 3}));
    EXPECT_EQ(l.dials.lastPressed(), 3);
    EXPECT_EQ(counter("ipuzzle2"), 1);
    EXPECT_EQ(at("imc2"), "a2");
    // Past the sun it needs three more presses to come back.
    line("tap imc2.a3");
    EXPECT_EQ(frames()[2], 2);
    line("tap imc2.a3");
    line("tap imc2.a3");
    EXPECT_EQ(frames()[2], 1) << "frame 4 is never left showing";
    // Left and opened again: the dials are back where they started.
    line("tap imc2.a1");
    line("tap closeBtn");
    press("i1");
    ASSERT_EQ(label(), "iner2");
    EXPECT_EQ(frames(), (std::vector<int>{2, 2, 3, 3}));
    EXPECT_EQ(l.dials.lastPressed(), 0);
    // The fewest presses: 2, 2, 1, 1; the last wrap opens it.
    for (const char* d : {"imc2.a1", "imc2.a1", "imc2.a2", "imc2.a2", "imc2.a3"}) line(std::string("tap ") + d);
    EXPECT_EQ(counter("ipuzzle2"), 1);
    line("tap imc2.a4");
    EXPECT_EQ(counter("ipuzzle2"), 2);
    line("wait 600");
    EXPECT_EQ(at("imc2"), "a3");
    EXPECT_TRUE(shown("imc2.obj9"));
    // Solved, the Box opens straight on its Opener.
    line("tap closeBtn");
    press("i1");
    EXPECT_EQ(at("imc2"), "a3");
}

// --- the drops

TEST_F(Level4Play, WrongDropsGoBackAndTheSocketTakesItsPiecesInEitherOrder) {
    playTo("# --- the throne's socket");  // strip: Symbol, Buttons
    line("tap bag_btn");
    line("tap u3");  // the Knife
    line("wait 2700");
    line("tap close_btn");
    EXPECT_TRUE(level()->state.flag("pickbag_obj3"));
    const int64_t meter = counter("pcount");
    EXPECT_EQ(strip(), (std::vector<int>{kKnife, kSymbol, kButtons})) << "the meter and the screen stay";
    EXPECT_EQ(counter("pcount"), meter);
    // The Symbol on the pedestal, a tool on the socket: nothing.
    line("tap zoom6");
    auto message = [&] { return shown("Mtxt") && level()->mc("Mtxt")->currentFrame() == 6; };
    EXPECT_FALSE(message()) << "the Symbol is taken: the socket asks for nothing";
    line("drag i1 mc6");
    EXPECT_EQ(strip(), (std::vector<int>{kKnife, kSymbol, kButtons}));
    // The Buttons first: they show, the socket stays shut and input on.
    line("drag i3 mc6");
    EXPECT_EQ(counter("puzzle17"), 1);
    EXPECT_TRUE(shown("mc6.t1") && shown("mc6.t2") && shown("mc6.t3"));
    EXPECT_FALSE(shown("mc6.k"));
    EXPECT_EQ(at("mc6"), "a1");
    EXPECT_FALSE(level()->inputLocked());
    // Back on the hub the Buttons stay shown on the throne.
    line("tap downbtn");
    EXPECT_TRUE(shown("mc6.t1"));
    line("tap zoom6");
    EXPECT_TRUE(shown("mc6.t2"));
    line("drag i2 mc6");
    EXPECT_EQ(counter("puzzle6"), 1);
    EXPECT_EQ(counter("puzzle6a"), 1);
    line("wait 600");
    EXPECT_EQ(at("mc6"), "a3");
    EXPECT_TRUE(level()->state.flag("puzzlesolved10"));
    EXPECT_EQ(strip(), (std::vector<int>{kKnife}));
}

TEST_F(Level4Play, EachTargetAsksForItsItemOnArrivalAndTakesNoOther) {
    playTo("# --- the Box's close-up");  // strip: Box, Buttons
    auto message = [&] { return shown("Mtxt") && level()->mc("Mtxt")->currentFrame() == 6; };
    // The pedestal asks for the Opener on every arrival until it is taken.
    for (int visit = 0; visit < 2; ++visit) {
        line("tap zoom4");
        EXPECT_TRUE(message()) << visit;
        line("wait 2100");
        EXPECT_FALSE(message()) << "hidden after 2000 ms";
        line("drag i2 mc4");  // the Buttons are no opener
        EXPECT_EQ(counter("puzzle4"), 0);
        line("tap downbtn");
    }
    EXPECT_EQ(strip(), (std::vector<int>{kBox, kButtons}));
    // The Box can be examined from a view, and back to it; inside a
    // close-up the Buttons go nowhere.
    line("tap zoom6");
    EXPECT_TRUE(message()) << "no Symbol yet";
    press("i1");
    ASSERT_EQ(label(), "iner2");
    line("drag i2 imc2");
    EXPECT_EQ(strip(), (std::vector<int>{kBox, kButtons}));
    line("tap closeBtn");
    EXPECT_EQ(label(), "zoom6");
    EXPECT_EQ(strip(), (std::vector<int>{kBox, kButtons})) << "the unopened Box stays";
    // Once the Opener is in hand, the pedestal asks no more, though it is
    // still to be used.
    line("tap downbtn");
    playTo("# --- the Opener in the pedestal's lock");
    line("tap zoom4");
    EXPECT_FALSE(message());
    // The bag leaves a showing message to hide itself.
    line("tap downbtn");
    line("tap zoom6");
    ASSERT_TRUE(message());
    line("tap bag_btn");
    EXPECT_TRUE(message()) << "opening the bag";
    line("tap u3");
    EXPECT_TRUE(message()) << "taking the Knife";
    EXPECT_TRUE(level()->state.flag("pickbag_obj3"));
    line("wait 2700");  // the Knife flies into the strip
    EXPECT_FALSE(message()) << "hidden after its own 2000 ms";
    EXPECT_EQ(strip().front(), kKnife);
    line("tap close_btn");
}

// --- the story order and the sigil

TEST_F(Level4Play, TheObjectivesFromTheHudLeadBackToTheHubUntilTheLocketIsInHand) {
    playTo("tap zoom2");
    line("tap zoom2");
    line("tap levelobj");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 2) << "seen before: the continue face";
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 1);
    EXPECT_FALSE(level()->state.data.has("puzzlesolved7")) << "no first screen here waits on the objectives";
    line("tap downbtn1");
    EXPECT_EQ(label(), "main1") << "to the hub, not to the view it was opened from";
    EXPECT_EQ(level()->state.data.get("labelname").toText(), "main1");
}

TEST_F(Level4Play, ALevelLeftAfterTheLocketResumesOnTheStoryRoad) {
    playTo("tap obj6");
    line("tap obj6");
    line("wait 2700");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(counter("puzzle16"), 1);
    EXPECT_EQ(level()->mc("obj1e")->currentFrame(), 2);
    EXPECT_EQ(level()->mc("bg")->currentFrame(), 2);
    EXPECT_EQ(level()->results.pcount, 100);
    // Left on the objectives screen: the view before it, whose socket runs
    // through to its end and sends on to the objectives again.
    leaveAndContinue();
    EXPECT_EQ(label(), "zoom45");
    EXPECT_EQ(strip(), (std::vector<int>{kLocket})) << "the locket is kept and not offered again";
    EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(), "100");
    line("tap downbtn1");
    ASSERT_EQ(label(), "zoom52");
    press("prevbtn");
    EXPECT_EQ(level()->mc("endtext2")->currentFrame(), 1) << "previous on page 1 stays";
    press("nxtbtn");
    press("nxtbtn");
    EXPECT_EQ(level()->mc("endtext2")->currentFrame(), 3);
    // Left during the mid text: it starts again on page 1.
    leaveAndContinue();
    ASSERT_EQ(label(), "zoom52");
    EXPECT_EQ(level()->mc("endtext2")->currentFrame(), 1);
    press("skipbtn");
    line("wait 100");
    EXPECT_EQ(label(), "zoom52") << "the cutscene waits 300 ms";
    line("wait 300");
    ASSERT_EQ(label(), "zoom53");
    EXPECT_TRUE(level()->state.flag("puzzlesolved6"));
    line("wait 1600");
    ASSERT_EQ(label(), "zoom90") << "the cutscene ends in the level's end";
    line("wait 2500");
    EXPECT_EQ(label(), "cong");
}

// The hub, entered with the locket in hand and the objective not ticked,
// only sends on to the objectives; once ticked it stays.
TEST_F(Level4Play, TheHubSendsOnToTheObjectivesWhileTheLocketsObjectiveIsUnticked) {
    playTo("tap obj6");
    line("tap obj6");
    line("wait 2700");
    ASSERT_EQ(label(), "zoom45");
    rt().handle([&] {
        level()->state.set("puzzle16", 0);
        level()->go("main1");
    });
    EXPECT_EQ(label(), "zoom45");
    EXPECT_EQ(counter("puzzle16"), 1);
    rt().handle([&] { level()->go("main1"); });
    EXPECT_EQ(label(), "main1");
    for (const char* spot : {"zoom1", "zoom2", "zoom4", "zoom5", "zoom6"}) EXPECT_FALSE(shown(spot)) << spot;
}

// Left in a close-up once the thing inside the item has landed: play
// starts without the examined item.
TEST_F(Level4Play, LeftInACloseUpAfterItsFindTheExaminedItemIsGoneOnContinue) {
    playTo("tap closeBtn");  // in the Sword's close-up, the Buttons landed
    ASSERT_EQ(label(), "iner1");
    EXPECT_EQ(strip(), (std::vector<int>{kButtons, kSword})) << "the Sword stays while its close-up is open";
    leaveAndContinue();
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(strip(), (std::vector<int>{kButtons}));
}

TEST_F(Level4Play, TheSigilIsFoundOnceAndKeepsTheBookshelfsHotspotOnlyWhileHidden) {
    // The Box taken first: the hotspot stays for the sigil.
    playTo("tap sigil");
    line("tap obj3");
    line("wait 2700");
    line("tap downbtn");
    EXPECT_TRUE(shown("zoom3"));
    EXPECT_TRUE(shown("sigil"));
    line("tap zoom3");
    line("tap sigil");
    line("wait 600");
    EXPECT_TRUE(shown("sigil_panel"));
    EXPECT_EQ(level()->mc("sigil_panel.txt")->currentLabel(), "english");
    EXPECT_TRUE(level()->inputLocked());
    line("wait 2300");
    EXPECT_TRUE(level()->inputLocked()) << "input waits for the 3000 ms";
    line("wait 600");
    EXPECT_FALSE(level()->inputLocked());
    EXPECT_FALSE(shown("sigil_panel")) << "the panel hides itself";
    EXPECT_EQ(sigilsOf(kSigil), 1);
    line("tap downbtn");
    EXPECT_FALSE(shown("zoom3")) << "found and the Box taken: the hotspot goes";
    EXPECT_FALSE(shown("sigil"));
    // A restart of the level: no sigil in the bookshelf, and the hotspot
    // goes with the Box.
    leave();
    line("tap lpan.a4");
    line("wait 4000");
    press("TMC.titleMc.btnPlay");
    line("tap sharedPopup.btnPlay");  // start over
    ASSERT_EQ(label(), "zoom55");
    press("skipbtn");
    line("tap downbtn1");
    line("tap zoom3");
    EXPECT_FALSE(shown("sigil"));
    line("tap obj3");
    line("wait 2700");
    line("tap downbtn");
    EXPECT_FALSE(shown("zoom3"));
    EXPECT_EQ(sigilsOf(kSigil), 1) << "still once";
}

TEST_F(Level4Play, ANewGameOpensOnItsTextWithAFullHubAndAllSixToolsReady) {
    line("tap lpan.a4");
    line("wait 4000");
    press("btnPlay");
    ASSERT_EQ(label(), "zoom55");
    for (const char* c : {"puzzle1", "puzzle6", "puzzle6a", "ipuzzle2", "ipuzzle15", "puzzle16"})
        EXPECT_EQ(counter(c), 0) << c;
    press("skipbtn");
    ASSERT_EQ(label(), "zoom45");
    EXPECT_EQ(level()->mc("downbtn1")->currentFrame(), 1) << "the play face";
    line("tap downbtn1");
    ASSERT_EQ(label(), "main1");
    for (const char* c : {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "obj2", "obj5", "sigil"})
        EXPECT_TRUE(shown(c)) << c;
    EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
    EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(), "0");
    // A hint that glows stays while the bag is open; closing the bag ends it.
    line("tap Bg_hint");
    line("wait 300");
    ASSERT_TRUE(level()->mc("BGHintpath_mc")->visible);
    line("tap bag_btn");
    EXPECT_TRUE(level()->mc("BGHintpath_mc")->visible);
    line("tap close_btn");
    EXPECT_FALSE(level()->mc("BGHintpath_mc")->visible);
    line("tap bag_btn");
    Clip* bagUI = level()->mc("bagUI");
    ASSERT_FALSE(bagUI->children().empty());
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(bagUI->children().back()->find("b" + std::to_string(k))->currentFrame(), 1) << k;
    EXPECT_FALSE(bagUI->children().back()->find("handmc")->visible) << "the bag never points";
    line("tap close_btn");
    line("tap bag_btn");
    line("tap close_btn");
    EXPECT_EQ(bagUI->children().size(), 0u) << "at most one bag panel";
}

}  // namespace

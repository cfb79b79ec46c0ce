// Level 3 played on the whole program, entered from the map as a player who
// has finished levels 1 and 2: its walkthrough to the results and the record
// it leaves, what each screen looks like, leaving and continuing at three
// points, the hint button on each stage, the mechanisms' wrong answers and
// the story order's edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game_harness.h"
#include "levels/level03/game_mc_3.h"
#include "platform/core/object_file.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/screen_look.h"

using namespace vella;
using namespace vella::testing;

namespace {

constexpr int kLevel = 3;
enum : int { kPhone = 1, kBox = 8, kCrowBar = 9, kGearWheel = 10, kLiftingHook = 11 };

// Whether the clip or one below it is an instance of the symbol.
bool holds(const Clip* c, const std::string& linkage) {
    if (c->symbol() && c->symbol()->linkage == linkage) return true;
    for (const ClipPtr& k : c->children())
        if (holds(k.get(), linkage)) return true;
    return false;
}

std::vector<std::string> walkthrough() {
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level03/walkthrough.play");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

struct Level3Play : GameTest {
    std::vector<std::string> script = walkthrough();
    size_t next = 0;  // the next line of the walkthrough
    TempFolder shots;
    std::vector<int> savedProgress;  // the saved meter, each new value once

    void SetUp() override {
        ASSERT_FALSE(script.empty());
        // Levels 1 and 2 done, level 3 reached, the language chosen before.
        ObjectStore(data.path())
            .write("vellamora.conf",
                   Value::newMap({{"tcoin", 30},
                                  {"data", Value::newMap()},
                                  {"LangPanelSaw", true},
                                  {"arrWaitingRemove", Value::newList({1, 2, 3})},
                                  {"completed", Value::newMap({{"Game1", true}, {"Game2", true}})}}));
        boot();
        driver().shotsDir = shots.path();
        ASSERT_TRUE(reachTitle());
        line("tap start_mc");
        line("expect shell gameselection");
        dismissAchievement();
        // The walkthrough from its tap on the map's level 3 on.
        while (next < script.size() && script[next] != "tap lpan.a3") ++next;
        ASSERT_LT(next, script.size());
    }
    void dismissAchievement() {
        if (Clip* msg = shell().find("achieveMsg1"); msg && msg->visible) line("tap achieveMsg1.claimbtn");
    }
    GameMc_3* level() { return dynamic_cast<GameMc_3*>(shell().runningLevel()); }
    std::string label() { return level() ? level()->gameMc->currentLabel() : ""; }
    int64_t counter(const std::string& n) { return level()->state.num(n); }
    std::string at(const char* clip) { return level()->mc(clip) ? level()->mc(clip)->currentLabel() : ""; }

    void note() {
        GameMc_3* l = level();
        if (!l || !l->state.data.isMap() || !l->state.data.has("pcount")) return;
        int v = static_cast<int>(l->state.num("pcount"));
        if (savedProgress.empty() || savedProgress.back() != v) savedProgress.push_back(v);
    }
    void line(const std::string& l) {
        ASSERT_TRUE(driver().runLine(l)) << l << ": " << driver().error();
        note();
    }
    // Plays the walkthrough on up to (not including) the line that starts
    // with `marker`; an empty marker plays it to its end.
    void playTo(const std::string& marker = "") {
        for (; next < script.size(); ++next) {
            if (!marker.empty() && script[next].rfind(marker, 0) == 0) return;
            ASSERT_TRUE(driver().runLine(script[next])) << "line " << next + 1 << ": " << driver().error();
            note();
        }
        ASSERT_TRUE(marker.empty()) << "the walkthrough has no line " << marker;
    }
    // Leaves the level as its home button does, then enters it again from
    // the map with Continue.
    void leaveAndContinue() {
        rt().handle([&] {
            shell().MenuVar = false;
            shell().LevelVar = true;
            shell().MainMenu();
        });
        ASSERT_EQ(shell().currentLabel(), "gameselection");
        dismissAchievement();
        line("tap lpan.a3");
        line("wait 4000");
        line("expect level start");
        line("press btnContinue");
        line("release");
    }
    std::vector<int> strip() {
        std::vector<int> out;
        for (int k = 1; k <= InventoryStrip::kSlots && level()->strip.placed(k); ++k) out.push_back(level()->strip.itemIn(k));
        return out;
    }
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

struct Look {
    const char* language;
    const char* number;  // Langstr
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.language; }
};

// The walkthrough in a language, every screenshot looked at as it is taken.
// VELLA_KEEP_SCREENSHOTS=DIR keeps them as LANGUAGE-NAME.png.
struct Level3Looks : Level3Play, ::testing::WithParamInterface<Look> {};

TEST_P(Level3Looks, EveryScreenIsDrawnInItsLanguageWithItsHud) {
    const Look look = GetParam();
    rt().handle([&] {
        shell().Language = look.language;
        shell().Langstr = look.number;
    });
    int pictures = 0;
    for (; next < script.size(); ++next) {
        const std::string& l = script[next];
        line(l);
        if (l.rfind("screenshot ", 0) != 0) continue;
        const std::string name = l.substr(11);
        SCOPED_TRACE(name + " on " + label());
        ++pictures;
        EXPECT_TRUE(looksDrawn(colourShares(shots.file(name))));
        keepScreenshot(shots.file(name), std::string(look.language) + "-" + name);
        const std::string here = label();
        if (here == "main1" || here.rfind("zoom", 0) == 0 || here.rfind("iner", 0) == 0) {
            Clip* hud = level()->mc("mcGamePlayUiContainer.mcGamePlayUI");
            ASSERT_NE(hud, nullptr);
            EXPECT_EQ(hud->find("ProgressMc.LTxt")->text(), std::to_string(kLevel));
        }
        // Every text of a story screen shows the player's language.
        for (const char* text : {"starttext.txt", "endtext.txt", "endtext2.txt", "op1", "objective"})
            if (Clip* t = level()->mc(text); t && t->visible && here != "cong") {
                EXPECT_EQ(t->currentLabel(), look.language) << text;
            }
    }
    EXPECT_GE(pictures, 20);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(level()->results.scoreValue, 10000);
}

INSTANTIATE_TEST_SUITE_P(Languages, Level3Looks, ::testing::Values(Look{"english", ""}, Look{"arabic", "2"}, Look{"japanese", "14"}),
                         [](const auto& param) { return std::string(param.param.language); });

// --- leave and continue

TEST_F(Level3Play, LeftInTheHubAViewAndTheCloseUpItResumesWithItsStripAndCounters) {
    struct Stop {
        std::string marker;  // left just before this line
        std::string resumes;
    };
    // The hub with the Box; "zoom2" with its panel slid and the Crow bar in
    // hand; the Box's close-up opened (a close-up is never the resume label:
    // the hub it was opened from).
    const std::vector<Stop> stops{{"# --- the Box opened", "main1"}, {"tap obj2", "main1"}, {"drag i2 mc2", "zoom2"}};
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.marker);
        playTo(s.marker);
        const std::vector<int> items = strip();
        std::map<std::string, int64_t> counters;
        for (const char* c : {"puzzle1", "ipuzzle1", "puzzle2", "puzzle3", "puzzle4", "puzzle5", "puzzle45", "pcount",
                              "timeCount"})
            counters[c] = counter(c);
        leaveAndContinue();
        ASSERT_EQ(label(), s.resumes);
        EXPECT_EQ(strip(), items);
        for (const auto& [c, v] : counters) EXPECT_EQ(counter(c), v) << c;
        EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(),
                  std::to_string(counters["pcount"]));
        if (s.resumes == "zoom2") EXPECT_EQ(at("mc2"), "a2") << "the panel stays slid";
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

}  // namespace

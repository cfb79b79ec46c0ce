// A shipped level played on the whole program by its walkthrough
// (levels/levelNN/walkthrough.play): play on to a line of it, leave from the
// home button and come back with Continue, and read the level's state, its
// strip and the meter it saved along the way.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/inventory_strip.h"
#include "engine/level_tables.h"
#include "game_harness.h"
#include "run_command.h"
#include "tests/keep_screenshot.h"
#include "tests/reached_record.h"
#include "tests/screen_look.h"
#include "tests/temp_folder.h"

namespace vella::testing {

// A language a walkthrough is looked at in: its name and its number (Langstr).
struct LookLanguage {
    const char* language;
    const char* number;
    friend void PrintTo(const LookLanguage& l, std::ostream* os) { *os << l.language; }
};

// A hint table's case as its readers: a field or clip it does not name reads as 0 or "".
inline FieldReader fieldsOf(const std::map<std::string, int>& fields) {
    return [&fields](const std::string& f) {
        auto it = fields.find(f);
        return it == fields.end() ? 0 : it->second;
    };
}
inline StateReader statesOf(const std::map<std::string, std::string>& states) {
    return [&states](const std::string& clip) {
        auto it = states.find(clip);
        return it == states.end() ? std::string() : it->second;
    };
}

// Names each instance of a looked-at walkthrough after its language.
struct ByLanguage {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.language;
    }
};

// Where a leave-and-continue check leaves the level, and the label it must resume on.
struct LeaveStop {
    std::string marker;  // left just before this line
    std::string resumes;
};

template <class Level>
struct LevelPlay : GameTest {
    explicit LevelPlay(int number) : levelNo(number), script(walkthroughOf(number)) {}

    static std::vector<std::string> walkthroughOf(int number) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "level%02d", number);
        std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/" + folder + "/walkthrough.play");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    const int levelNo;
    std::vector<std::string> script;
    size_t next = 0;  // the next line of the walkthrough
    TempFolder shots;
    std::vector<int> savedProgress;  // the saved meter, each new value once

    Level* level() { return dynamic_cast<Level*>(shell().runningLevel()); }
    std::string label() { return level() ? level()->gameMc->currentLabel() : ""; }
    int64_t counter(const std::string& n) { return level()->state.num(n); }

    // What the fixture records after each line: the saved meter here; a
    // level may record something else of its own instead.
    virtual void note() {
        Level* l = level();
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
    // Passes over the walkthrough's line `marker` without playing it.
    void passOver(const std::string& marker) {
        playTo(marker);
        ++next;
    }
    // Plays the rest of the walkthrough and looks at each screenshot as it
    // is taken (`look` gets its file); the number of screenshots.
    int playLooking(const std::function<void(const std::string& png)>& look) {
        int pictures = 0;
        for (; next < script.size(); ++next) {
            const std::string l = script[next];
            line(l);
            if (l.rfind("screenshot ", 0) != 0) continue;
            const std::string name = l.substr(11);
            SCOPED_TRACE(name + " on " + label());
            ++pictures;
            look(name);
        }
        return pictures;
    }
    // Plays the rest of the walkthrough in the language of `look`, each
    // screenshot looked at as a person would: drawn, the HUD's level number
    // on every play screen, each of `texts` shown in that language. The
    // number of pictures. VELLA_KEEP_SCREENSHOTS=DIR keeps them as
    // LANGUAGE-NAME.png.
    int playLookingIn(const LookLanguage& look, const std::vector<std::string>& texts) {
        rt().handle([&] {
            shell().Language = look.language;
            shell().Langstr = look.number;
        });
        return playLooking([&](const std::string& name) {
            EXPECT_TRUE(looksDrawn(colourShares(shots.file(name))));
            keepScreenshot(shots.file(name), std::string(look.language) + "-" + name);
            if (!level()) return;  // the map after the level
            const std::string here = label();
            if (here == "main1" || here.rfind("zoom", 0) == 0 || here.rfind("iner", 0) == 0) {
                Clip* hud = level()->mc("mcGamePlayUiContainer.mcGamePlayUI");
                ASSERT_NE(hud, nullptr);
                EXPECT_EQ(hud->find("ProgressMc.LTxt")->text(), std::to_string(levelNo));
            }
            for (const std::string& text : texts)
                if (Clip* t = level()->mc(text); t && t->isShown() && here != "cong") {
                    EXPECT_EQ(t->currentLabel(), look.language) << text;
                }
        });
    }
    // Something the map shows on arrival that a player closes first.
    virtual void onTheMap() {}
    // Leaves the level as its home button does, for the map.
    void leave() {
        rt().handle([&] {
            shell().MenuVar = false;
            shell().LevelVar = true;
            shell().MainMenu();
        });
        ASSERT_EQ(shell().currentLabel(), "gameselection");
        onTheMap();
    }
    // Leaves the level as its home button does, then enters it again from
    // the map with Continue.
    void leaveAndContinue() {
        leave();
        if (::testing::Test::HasFatalFailure()) return;
        line("tap lpan.a" + std::to_string(levelNo));
        line("wait 4000");
        line("expect level start");
        line("press btnContinue");
        line("release");
    }
    // Leaves and continues: the level resumes on `resumes` with the strip,
    // the named counters and the meter they show as they were.
    void expectResumesAsLeft(const std::string& resumes, const std::vector<std::string>& counters) {
        const std::vector<int> items = strip();
        std::map<std::string, int64_t> was;
        for (const auto& c : counters) was[c] = counter(c);
        const int64_t meter = counter("pcount");
        leaveAndContinue();
        ASSERT_EQ(label(), resumes);
        EXPECT_EQ(strip(), items);
        for (const auto& [c, v] : was) EXPECT_EQ(counter(c), v) << c;
        EXPECT_EQ(counter("pcount"), meter);
        EXPECT_EQ(level()->mc("mcGamePlayUiContainer.mcGamePlayUI.ProgressMc.Txt")->text(), std::to_string(meter));
    }
    // The hand a hint shows, as every level draws it: the tap pointer at its
    // target, the hand to the strip's item, the hub's hotspot scan at its frame.
    void expectHintHand(HintChoice::Kind kind, int detail) {
        const auto& h = level()->hints;
        if (kind == HintChoice::Kind::TapPointer) {
            EXPECT_EQ(h.DummyNo, detail);
            EXPECT_TRUE(level()->mc("FreeZoomHintpath_mc")->visible);
        }
        if (kind == HintChoice::Kind::Item) {
            EXPECT_EQ(h.ComeId, 1);
            EXPECT_EQ(h.invDisNo, detail);
        }
        if (kind == HintChoice::Kind::HubScan) {
            EXPECT_EQ(h.ComeId, 0);
            EXPECT_EQ(h.HID, detail);
            EXPECT_EQ(level()->mc("BGHintpath_mc")->currentFrame(), detail);
        }
    }
    // Presses the hint button `times` times, `waitMs` apart; the coins it cost.
    int askHint(int times, int waitMs) {
        const int before = shell().totalCoins;
        for (int k = 0; k < times; ++k) {
            line("tap Bg_hint");
            line("wait " + std::to_string(waitMs));
        }
        return before - shell().totalCoins;
    }
    std::vector<int> strip() {
        std::vector<int> out;
        for (int k = 1; k <= InventoryStrip::kSlots && level()->strip.placed(k); ++k) out.push_back(level()->strip.itemIn(k));
        return out;
    }
};

// A later level entered from the map by a returning player who has finished
// the levels before it (tests/reached_record.h), the achievement they earned
// claimed: the walkthrough goes on from its tap on the level's button.
template <class Level>
struct ReachedLevelPlay : LevelPlay<Level> {
    using LevelPlay<Level>::LevelPlay;
    void SetUp() override {
        ASSERT_FALSE(this->script.empty());
        writeRecordReaching(this->data.path(), this->levelNo);
        this->boot();
        this->driver().shotsDir = this->shots.path();
        ASSERT_TRUE(this->reachTitle());
        this->line("tap start_mc");
        this->line("expect shell gameselection");
        onTheMap();
        const std::string button = "tap lpan.a" + std::to_string(this->levelNo);
        while (this->next < this->script.size() && this->script[this->next] != button) ++this->next;
        ASSERT_LT(this->next, this->script.size());
    }
    void onTheMap() override {
        if (Clip* msg = this->shell().find("achieveMsg1"); msg && msg->visible) this->line("tap achieveMsg1.claimbtn");
    }
};

// The level's walkthrough played whole by the real program, headless, on a
// data folder holding only the record of a player who reached the level: it
// exits 0 at the results and writes each named screenshot.
inline void expectWalkthroughPlaysWhole(int level, std::initializer_list<const char*> screenshots) {
    TempFolder data, shots;
    writeRecordReaching(data.path(), level);
    char folder[16];
    std::snprintf(folder, sizeof folder, "level%02d", level);
    Ran r = run("timeout 300 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " --shots " +
                shots.path() + " --play " + VELLA_SOURCE_DIR + "/levels/" + folder + "/walkthrough.play");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("> expect level cong"), std::string::npos) << r.output;
    for (const char* shot : screenshots) {
        std::error_code err;
        EXPECT_GT(std::filesystem::file_size(shots.file(shot), err), 1000u) << shot << ": " << err.message();
    }
}

}  // namespace vella::testing

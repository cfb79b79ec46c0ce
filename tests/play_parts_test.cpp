// The play HUD, the in-level settings panel with its pause, the story screens,
// the sigil find and the tile board, on a small test level through a level
// host that keeps a real one-second clock; the settings panel's pause also in
// the whole program, with the shell going to the background and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/hint_engine.h"
#include "engine/level_settings.h"
#include "engine/play_hud.h"
#include "engine/sigil_find.h"
#include "engine/story_screens.h"
#include "engine/tile_swap.h"
#include "levels/level02/level02_data.h"
#include "levels/level09/level09_tiles.h"
#include "tests/keep_screenshot.h"
#include "game_harness.h"
#include "platform/content/package.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "shell/charging_stand_in.h"
#include "shell/common_code.h"
#include "shell/level_api.h"

using namespace vella;
using namespace vella::testing;

namespace {

// The level around the parts: fields in its LevelSave, a clock of one
// 1000 ms interval that counts while not paused, the input a tap trace, and
// a trace of the shell calls.
struct PlayLevel : Clip, LevelScene, LevelFields, LevelResume, LevelClock, LevelPause, LevelStrip, LevelCharges,
                   LevelSound, LevelSigils, LevelHud, BagHintTarget, LevelApi, ChargeClient {
    PlayLevel(Runtime& runtime, std::shared_ptr<ClassSpace> levelSpace, bool* pause)
        : rt(runtime), space_(std::move(levelSpace)), pausevar(pause) {
        root = space_->create("pl_root", rt);
        addChild(root);
        game = root->find("gameMc");
    }
    Runtime& rt;
    std::shared_ptr<ClassSpace> space_;
    bool* pausevar;
    ClipPtr root;
    Clip* game = nullptr;
    Owner lv;
    StandInCharging pay;
    Value save = Value::newMap();
    std::vector<std::string> calls, taps;
    std::string current = "main1", back, lang = "english";
    std::vector<TimerId> clocks;
    std::vector<int> sigils;
    bool effects = true, music = true;
    HintEngine hints{*this, *this};
    PlayHud hud{*this, hints};
    LevelSettings settings{*this, hints};
    StoryScreens story{*this};

    int runningClocks() const {
        int n = 0;
        for (TimerId t : clocks) n += rt.scheduler().isActive(t);
        return n;
    }
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    // LevelHost
    Clip* gameClip() const override { return game; }
    int levelNo() const override { return 2; }
    Runtime& runtime() const override { return rt; }
    const Owner& levelOwner() const override { return lv; }
    Value field(const std::string& n) const override { return save.get(n); }
    void setField(const std::string& n, Value v) override { save.set(n, v); }
    void recordLabel(const std::string& l) override {
        current = l;
        save.set("labelname", l);
        save.set("saved", "saved");
    }
    std::string currentlabel() const override { return current; }
    void setCurrentLabel(const std::string& l) override { current = l; }
    void writeResumeLabel() override {
        save.set("labelname", current);
        markSaved();
    }
    void markSaved() override { save.set("saved", "saved"); }
    void go(const std::string& l) override { game->gotoAndStop(l); }
    void setBackFrame(const std::string& l) override { back = l; }
    void backStep() override { go(back); }
    void enablefalse() override { game->setInput(false); }
    void enabletrue() override { game->setInput(true); }
    void playsound(const std::string& n) override {
        if (effects) calls.push_back("sound " + n);
    }
    void soundoff() override { calls.push_back("soundoff"); }
    ClipPtr getClass(const std::string& l) override { return space_->create(l, rt); }
    std::string language() const override { return lang; }
    void resets() override {}
    void clean() override { save = Value::newMap(); }
    void removel() override {
        clearClock();
        game->removeEventListener(PointerType::Click, "zoomFun");
    }
    void startClock() override {
        clocks.push_back(rt.scheduler().interval(lv, 1000, [this] {
            if (*pausevar || game->currentLabel() == "cong") return;
            save.set("timeCount", save.get("timeCount").toInt() + 1);
        }));
    }
    void clearClock() override {
        for (TimerId t : clocks) rt.scheduler().cancel(t);
        clocks.clear();
    }
    bool clockRunning() const override { return runningClocks() > 0; }
    void attachInput() override {
        game->addEventListener(PointerType::Click, "zoomFun", lv, [this](PointerEvent& e) { taps.push_back(e.target->name); });
    }
    void SupFun() override { calls.push_back("SupFun"); }
    void hideMessage() override {}
    Charging* charging() override { return &pay; }
    ChargeClient& chargeClient() override { return *this; }
    bool keyListed(const std::string&, const std::string&) const override { return false; }
    int coinBalance() const override { return pay.coins; }
    bool effectsOn() const override { return effects; }
    bool musicOn() const override { return music; }
    void setEffectsOn(bool on) override { effects = on; }
    void setMusicOn(bool on) override { music = on; }
    void startMusic() override { calls.push_back("music"); }
    void stopMusic() override { calls.push_back("music off"); }
    bool paused() const override { return *pausevar; }
    void setPaused(bool on) override { *pausevar = on; }
    Value levelSave() const override { return save; }
    bool sigilHeld(int s) const override { return std::find(sigils.begin(), sigils.end(), s) != sigils.end(); }
    void addSigil(int s) override {
        sigils.push_back(s);
        calls.push_back("MainStorage");
    }
    void bridge(const std::string& f) override { calls.push_back("bridge " + f); }
    // LevelApi
    int levelNumber() const override { return 2; }
    std::string screenLabel() const override { return game->currentLabel(); }
    void stopLevelMusic() override { calls.push_back("music off"); }
    void soundreset() override { settings.soundreset(); }
    void gamesound() override { settings.gamesound(); }
    bool settingsPanelOpen() const override { return settings.isOpen(); }
    // ChargeClient
    const Owner& chargeOwner() const override { return lv; }
    void playCoinCounter(const std::string&) override {}
    void updateCoins() override { hud.updateCoins(); }
    void recall_Supfun() override { settings.recall_Supfun(); }

    void baginvfun() override {}
    void settings_fun() override {
        settings.mcSettings = hud.mcSettings;
        settings.settings_fun();
    }
    // Play starts on the hub.
    void startgame() override {
        *pausevar = false;
        clearClock();
        startClock();
        attachInput();
    }
    void hintTool(int) override {}

    // Arriving at "game": the HUD, then play.
    void startPlay() { hud.gameHandler(); }
};

void tapAt(Runtime& rt, Clip* c) {
    ASSERT_NE(c, nullptr);
    Rect r = c->stageBounds();
    rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
    rt.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
}

std::string packages() { return std::string(VELLA_DEFAULT_DATA) + "/packages/"; }

struct PlayParts : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    bool pausevar = false;
    std::shared_ptr<ClassSpace> cui = std::make_shared<ClassSpace>("cui");
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("level", cui);
    std::shared_ptr<PlayLevel> level;

    void SetUp() override {
        for (auto [into, name] : {std::pair{cui.get(), "Harlune_CUI"}, std::pair{space.get(), "engine_play_level"}}) {
            PackageResult pkg = readCompiledFile(packages() + name + ".vpk");
            ASSERT_TRUE(pkg) << pkg.error.describe();
            ASSERT_TRUE(installPackage(*into, *pkg.package, packages() + name));
        }
        level = std::make_shared<PlayLevel>(rt, space, &pausevar);
        rt.stage().addChild(level);
        rt.flushScripts();
        Clip* g = level->game;
        StoryScreens& s = level->story;
        for (auto [label, fn] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"zoom55", [&s] { s.zoom55Handler(); }}, {"zoom45", [&s] { s.zoom45Handler(); }},
                 {"zoom52", [&s] { s.zoom52Handler(); }}, {"zoom50", [&s] { s.zoom50Handler(); }},
                 {"zoom51", [&s] { s.zoom51Handler(); }}, {"zoom54", [&s] { s.zoom54Handler(); }},
                 {"zoom53", [&s] { s.zoom53Handler(); }}})
            g->addFrameScript(label, level->owner, fn);
    }
    void go(const std::string& label) {
        rt.handle([&] { level->game->gotoAndStop(label); });
    }
    void startPlay() {
        rt.handle([&] { level->startPlay(); });
    }
    Clip* at(const std::string& path) { return level->game->find(path); }
    Clip* hud(const std::string& path) { return at("mcGamePlayUiContainer.mcGamePlayUI." + path); }
    void tap(Clip* c) { tapAt(rt, c); }
    void press(Clip* c) {
        ASSERT_NE(c, nullptr);
        Rect r = c->stageBounds();
        rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    Clip* panel() { return level->settings.mcSettings.get(); }
};

// --- HUD

TEST_F(PlayParts, TheHudShowsTheBalanceTheLevelAndAsManyStarsAsTheStarBoxHolds) {
    for (auto [box, shown] : {std::pair{3, 3}, std::pair{0, 0}, std::pair{5, 5}, std::pair{8, 5}}) {
        level->pay.starBox = box;
        startPlay();
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(bool(hud("star.s" + std::to_string(k))->visible), k <= shown) << box << " s" << k;
    }
    EXPECT_EQ(hud("coinT.txtCoins")->text(), "30");
    EXPECT_EQ(hud("ProgressMc.LTxt")->text(), "2");
    EXPECT_EQ(at("mcGamePlayUiContainer")->children().size(), 1u);  // built anew, never twice
    EXPECT_FALSE(at("pauseMc")->visible);
    EXPECT_EQ(level->runningClocks(), 1);
}

TEST_F(PlayParts, HudButtonsOpenTheObjectivesTheStoreAndTheStarBox) {
    startPlay();
    tap(hud("coinT"));
    tap(hud("star"));
    EXPECT_EQ(level->pay.asked, (std::vector<std::string>{"earn 0", "stars"}));
    tap(hud("levelobj"));
    EXPECT_EQ(level->game->currentLabel(), "zoom45");
    EXPECT_EQ(at("downbtn1")->currentFrame(), 2);  // "continue", even the first time
    EXPECT_EQ(level->save.get("labelname").toText(), "main1");
}

TEST_F(PlayParts, TheStarAnimationsEndGivesTheInputBackASecondLater) {
    startPlay();
    Clip* anim = at("starAnim");
    rt.handle([&] {
        level->enablefalse();
        anim->gotoAndPlay(2);
    });
    rt.advance(400);
    EXPECT_EQ(anim->currentFrame(), anim->totalFrames());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(level->game->mouseChildren);
    rt.advance(1000);
    EXPECT_TRUE(level->game->mouseChildren);
    EXPECT_FALSE(at("SIn")->visible);
}

TEST_F(PlayParts, TheLevelsOwnPauseOverlayStopsTheClockUntilItIsPressed) {
    startPlay();
    rt.handle([&] { level->hud.pauseGame(); });
    EXPECT_TRUE(pausevar);
    EXPECT_EQ(level->game->children().back()->name, "pauseMc");  // on top
    rt.advance(3000);
    EXPECT_FALSE(level->save.has("timeCount"));
    press(at("pauseMc"));
    EXPECT_FALSE(pausevar);
    EXPECT_TRUE(level->has("music"));
    rt.advance(1000);
    EXPECT_EQ(level->save.get("timeCount").toInt(), 1);
}

// --- settings panel

TEST_F(PlayParts, ThePanelPausesTheClockWhileOpenAndItsCloseLetsItCountAgain) {
    startPlay();
    rt.advance(2000);
    tap(hud("settings_btn"));
    ASSERT_TRUE(level->settings.isOpen());
    EXPECT_TRUE(pausevar);
    rt.advance(5000);
    EXPECT_EQ(level->save.get("timeCount").toInt(), 2);
    press(panel()->find("storebtn"));  // the earn-coins panel keeps it paused
    EXPECT_TRUE(pausevar);
    tap(hud("settings_btn"));  // hidden under the panel: nothing changes
    press(panel()->find("close_sound"));
    EXPECT_FALSE(level->settings.isOpen());
    rt.advance(3000);
    EXPECT_EQ(level->save.get("timeCount").toInt(), 5);
    EXPECT_EQ(level->runningClocks(), 1);
    EXPECT_FALSE(level->has("music"));  // the clock never stopped: nothing restarted
    EXPECT_EQ(level->calls.back(), "bridge storepanel");
}

TEST_F(PlayParts, TheRateButtonClosesThePanelFirst) {
    startPlay();
    tap(hud("settings_btn"));
    press(panel()->find("rate_btn"));
    EXPECT_FALSE(pausevar);
    EXPECT_FALSE(level->settings.isOpen());
    EXPECT_EQ(level->calls.back(), "bridge funRateUs");
}

TEST_F(PlayParts, ThePanelsButtonsForwardToTheShellAndTheSocialOnesCrosswise) {
    startPlay();
    tap(hud("settings_btn"));
    for (auto [child, forward] : {std::pair{"home_btn", "GotoTitle"}, std::pair{"level_btn", "GotoLevels"},
                                  std::pair{"exit_btn1", "exit_FromGame"}, std::pair{"mailqel", "EmailQel1"},
                                  std::pair{"instaqel", "FbQel1"}, std::pair{"fbqel", "InstaQel1"},
                                  std::pair{"watsappqel", "TweetQel1"}, std::pair{"tweetqel", "WatsappQel1"}}) {
        press(panel()->find(child));
        EXPECT_EQ(level->calls.back(), std::string("bridge ") + forward) << child;
    }
}

TEST_F(PlayParts, EachToggleIsHeardOnceAndTheMusicFollowsItsToggle) {
    startPlay();
    tap(hud("settings_btn"));
    Clip* fx = panel()->find("btnMute");
    Clip* bg = panel()->find("btnMute1");
    EXPECT_EQ(fx->currentFrame(), 1);
    level->calls.clear();
    tap(fx);  // off: the click before the flip is heard
    EXPECT_EQ(level->count("sound clicknew1"), 1);
    EXPECT_EQ(fx->currentFrame(), 2);
    tap(fx);  // on: the click after it is heard
    EXPECT_EQ(level->count("sound clicknew1"), 2);
    EXPECT_EQ(fx->currentFrame(), 1);
    level->calls.clear();
    tap(bg);
    EXPECT_EQ(bg->currentFrame(), 2);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"sound clicknew1", "sound clicknew1", "music off", "soundoff"}));
    tap(bg);
    EXPECT_EQ(level->calls.back(), "music");
    // Opened again: the toggles show the flags, one handler each.
    press(panel()->find("close_sound"));
    level->effects = false;
    tap(hud("settings_btn"));
    EXPECT_EQ(fx->currentFrame(), 2);
    tap(fx);
    EXPECT_TRUE(level->effects);
}

TEST_F(PlayParts, AGrantedLevelSkipGoesToTheResultsAndAClosedOneLeavesThePanelOpen) {
    startPlay();
    tap(hud("settings_btn"));
    level->pay.mode = StandInCharging::Mode::GrantLater;
    press(panel()->find("Levelskip"));
    rt.handle([&] {
        level->pay.declinePending();
        level->recall_Supfun();
    });
    EXPECT_EQ(level->game->currentLabel(), "main1");
    EXPECT_TRUE(level->settings.isOpen());
    EXPECT_TRUE(level->has("SupFun"));
    EXPECT_EQ(hud("coinT.txtCoins")->text(), "30");
    press(panel()->find("Levelskip"));
    rt.handle([&] { level->pay.grantPending(); });
    EXPECT_EQ(level->game->currentLabel(), "cong");
    EXPECT_TRUE(level->flag("level_skip_check"));
    EXPECT_EQ(hud("coinT.txtCoins")->text(), "5");
    EXPECT_FALSE(level->settings.isOpen()) << "the panel goes before the results it would cover";
}

TEST_F(PlayParts, ALevelSkipAnsweredAfterTheLevelIsGoneIsDropped) {
    startPlay();
    tap(hud("settings_btn"));
    level->pay.mode = StandInCharging::Mode::GrantLater;
    press(panel()->find("Levelskip"));
    level->lv.cancelAll();  // the level is left
    rt.handle([&] { level->pay.grantPending(); });
    EXPECT_EQ(level->pay.coins, 30);
    EXPECT_EQ(level->game->currentLabel(), "main1");
}

// --- story

TEST_F(PlayParts, TheStartTextPagesOnAndEndsOnTheObjectivesShowingPlay) {
    level->lang = "arabic";
    level->save.set("puzzle45", 0);
    go("zoom55");
    Clip* t = at("starttext");
    ASSERT_TRUE(t->visible);
    EXPECT_EQ(t->currentFrame(), 1);
    EXPECT_EQ(t->find("txt")->currentLabel(), "arabic");
    press(t->find("prevbtn"));  // page 1 stays
    EXPECT_EQ(t->currentFrame(), 1);
    for (int p = 2; p <= 8; ++p) {
        press(t->find("nxtbtn"));
        ASSERT_EQ(t->currentFrame(), p);
        EXPECT_EQ(t->find("txt")->currentLabel(), "arabic") << p;
        EXPECT_EQ(t->find("skipbtn.txt")->currentLabel(), "arabic") << p;
    }
    press(t->find("prevbtn"));
    EXPECT_EQ(t->currentFrame(), 7);
    press(t->find("nxtbtn"));
    press(t->find("nxtbtn"));  // next on the last page ends it
    EXPECT_TRUE(level->flag("puzzlesolved1"));
    EXPECT_EQ(level->game->currentLabel(), "zoom45");
    EXPECT_EQ(at("downbtn1")->currentFrame(), 1);
    EXPECT_EQ(level->save.get("labelname").toText(), "main1");
    EXPECT_EQ(level->count("sound clicknew1"), 11);
}

TEST_F(PlayParts, SkipOnTheFirstPageEndsTheStartTextAndAPassedOneIsNotShown) {
    go("zoom55");
    press(at("starttext.skipbtn"));
    EXPECT_TRUE(level->flag("puzzlesolved1"));
    EXPECT_EQ(level->game->currentLabel(), "zoom45");
    go("main1");
    go("zoom55");
    EXPECT_FALSE(at("starttext")->visible);
}

TEST_F(PlayParts, LaterTextsEndOnTimeWithTheirFlagAndNextLabel) {
    struct Case {
        const char* label;
        const char* clip;
        const char* flag;
        int delay;
        const char* next;
    };
    for (const Case c : {Case{"zoom52", "endtext2", "puzzlesolved6", 300, "main1"},
                         Case{"zoom50", "endtext", "puzzlesolved2", 50, "zoom90"}}) {
        level->story.story.endPages[c.label] = 3;
        go(c.label);
        EXPECT_EQ(level->save.get("labelname").toText(), c.label);
        Clip* t = at(c.clip);
        press(t->find("nxtbtn"));
        press(t->find("prevbtn"));
        press(t->find("nxtbtn"));
        press(t->find("nxtbtn"));
        EXPECT_EQ(t->currentFrame(), 3);
        EXPECT_FALSE(level->flag(c.flag)) << c.label;
        rt.handle([&] {
            level->enablefalse();
            level->story.endnextFun();  // the end action, flag at once
        });
        EXPECT_TRUE(level->flag(c.flag)) << c.label;
        rt.advance(c.delay - 1);
        EXPECT_EQ(level->game->currentLabel(), c.label);
        rt.advance(1);
        EXPECT_EQ(level->game->currentLabel(), c.next);
        EXPECT_TRUE(level->game->mouseChildren);
    }
}

TEST_F(PlayParts, ALaterTextsSkipLeftDuringItsDelayGoesNowhere) {
    go("zoom52");
    press(at("endtext2.skipbtn"));
    level->lv.cancelAll();
    rt.advance(1000);
    EXPECT_EQ(level->game->currentLabel(), "zoom52");
    EXPECT_TRUE(level->flag("puzzlesolved6"));
}

TEST_F(PlayParts, TheCutsceneChainRunsFromTheDialogueThroughItsPagesToTheStartText) {
    go("zoom51");
    EXPECT_EQ(level->save.get("labelname").toText(), "zoom51");
    Clip* s = at("scene3");
    rt.advance(3000);
    ASSERT_EQ(s->currentFrame(), 43);
    EXPECT_FALSE(s->isPlaying());
    press(s->find("nxtbtn"));
    rt.advance(100);
    ASSERT_EQ(s->currentFrame(), 44);
    Clip* pages = s->find("endtext");
    EXPECT_EQ(pages->currentFrame(), 1);
    press(pages->find("nxtbtn"));
    press(pages->find("nxtbtn1"));
    press(pages->find("nxtbtn2"));
    EXPECT_EQ(pages->currentFrame(), 4);
    EXPECT_FALSE(level->save.has("puzzle11"));
    press(pages->find("nxtbtn3"));
    EXPECT_EQ(level->num("puzzle11"), 1);
    rt.advance(200);
    ASSERT_EQ(level->game->currentLabel(), "zoom54");
    rt.advance(320);  // cut1 to its end
    ASSERT_EQ(level->game->currentLabel(), "zoom53");
    EXPECT_FALSE(level->game->mouseChildren);  // cut2 plays with no input
    rt.advance(1000);
    EXPECT_EQ(level->game->currentLabel(), "zoom55");
    EXPECT_TRUE(level->game->mouseChildren);
    EXPECT_EQ(level->save.get("labelname").toText(), "zoom51");  // 54, 53, 55 record nothing
}

TEST_F(PlayParts, TheDialoguesSkipButtonLeavesForTheNextCutscene) {
    go("zoom51");
    press(at("scene3.skipbtn1"));
    EXPECT_EQ(level->game->currentLabel(), "zoom54");
}

TEST_F(PlayParts, ALevelsOwnCutsceneIsShownOnceAndLeavesForItsExit) {
    // A cutscene that sets its flag at its start and is passed over once seen.
    Cutscene once = Cutscene::of("cut2", "zoom45");
    once.recordResume = true;
    once.inputOffWhilePlaying = true;
    once.flag = "puzzlesolved17";
    once.skipWhenFlagged = true;
    level->story.story.cutscenes["zoom53"] = once;
    go("zoom53");
    EXPECT_TRUE(level->flag("puzzlesolved17"));
    EXPECT_FALSE(level->game->mouseChildren);
    rt.advance(1000);
    EXPECT_EQ(level->game->currentLabel(), "zoom45");
    go("zoom53");
    rt.advance(40);  // straight to its end
    EXPECT_EQ(level->game->currentLabel(), "zoom45");
    EXPECT_TRUE(level->game->mouseChildren);
    // One that waits at its end before its exit.
    Cutscene wait = Cutscene::of("cut1", "zoom52");
    wait.exitDelayMs = 200;
    level->story.story.cutscenes["zoom54"] = wait;
    go("zoom54");
    rt.advance(400);
    EXPECT_FALSE(level->game->mouseChildren);
    rt.advance(200);
    EXPECT_EQ(level->game->currentLabel(), "zoom52");
}

TEST_F(PlayParts, TheObjectivesTickWhatHoldsEachTimeAndKeepTheResumeLabel) {
    level->story.story.ticks = {{[this] { return level->num("puzzle6") >= 1; }, "puzzle15", "obj1e"},
                                {[this] { return level->num("puzzle5") >= 4; }, "puzzle16", "obj2e"}};
    level->save.set("puzzle16", 1);  // ticked before, no longer holds
    level->current = "zoom3";
    level->save.set("puzzle6", 1);
    go("zoom45");
    EXPECT_EQ(at("obj1e")->currentFrame(), 2);
    EXPECT_EQ(at("obj2e")->currentFrame(), 1);
    EXPECT_EQ(level->num("puzzle15"), 1);
    EXPECT_TRUE(level->flag("puzzlesolved7"));
    EXPECT_EQ(level->num("puzzle45"), 1);
    EXPECT_EQ(level->save.get("labelname").toText(), "zoom3");
    EXPECT_EQ(at("downbtn1")->currentFrame(), 1);
    go("main1");
    go("zoom45");
    EXPECT_EQ(at("downbtn1")->currentFrame(), 2);
    EXPECT_FALSE(at("downbtn1.continue_text")->mouseEnabled);
}

TEST_F(PlayParts, TheObjectivesSetOnlyTheFlagTheLevelNames) {
    level->story.story.shownFlag = "puzzlesolved9";
    go("zoom45");
    EXPECT_TRUE(level->flag("puzzlesolved9"));
    EXPECT_FALSE(level->save.has("puzzlesolved7"));
    level->story.story.shownFlag.clear();
    level->save.set("puzzlesolved9", false);
    go("main1");
    go("zoom45");
    EXPECT_FALSE(level->flag("puzzlesolved9"));
    EXPECT_FALSE(level->save.has("puzzlesolved7"));
    EXPECT_EQ(level->num("puzzle45"), 1);
}

// --- sigil

TEST_F(PlayParts, TheSigilIsFoundOnceWithItsPanelForThreeSeconds) {
    SigilFind sigil(*level, level->hints, 1);
    level->game->addFrameScript("zoom2", level->owner, [&] { sigil.setUp(); });
    go("zoom2");
    Clip* s = at("sigil");
    ASSERT_TRUE(s->visible);
    tap(s);
    EXPECT_FALSE(level->game->mouseChildren);
    rt.advance(500);
    EXPECT_EQ(level->sigils, std::vector<int>{1});
    EXPECT_TRUE(at("sigil_panel")->visible);
    EXPECT_FALSE(level->game->mouseChildren);
    EXPECT_TRUE(level->has("MainStorage"));
    rt.advance(3000);
    EXPECT_TRUE(level->game->mouseChildren);
    EXPECT_FALSE(at("sigil_panel")->visible);
    // Found for good: the next visit shows none, and nothing is added again.
    go("main1");
    go("zoom2");
    rt.advance(100);
    EXPECT_FALSE(at("sigil")->visible);
    EXPECT_FALSE(at("sigil_panel")->visible);
    EXPECT_EQ(level->sigils.size(), 1u);
}

// --- tile board

struct Swap {
    int a, b;
};

// Exchanges that sort the board from its start frames to its solved frames.
std::vector<Swap> solution(const TileSwapSettings& s) {
    std::vector<int> f = s.startFrames;
    std::vector<Swap> out;
    for (size_t k = 0; k < f.size(); ++k)
        if (f[k] != s.solvedFrames[k]) {
            size_t j = std::find(f.begin() + static_cast<long>(k), f.end(), s.solvedFrames[k]) - f.begin();
            std::swap(f[k], f[j]);
            out.push_back({int(k + 1), int(j + 1)});
        }
    return out;
}

TEST_F(PlayParts, EachLevelsTileBoardIsSolvedByExchanges) {
    struct Case {
        TileSwapSettings settings;
        const char* first;
    };
    for (Case c : {Case{level02::tileBoard(), "q"}, Case{level09::tileBoard(), "a"}}) {
        go("main1");
        go("zoom3");
        int solved = 0;
        bool clue = false;
        c.settings.canFinish = [&] { return clue; };
        c.settings.solved = [&] { ++solved; };
        TileSwap board(*level);
        board.settings = c.settings;
        Clip* b = at("board");
        rt.handle([&] { board.setUp(b); });
        auto tile = [&](int k) { return b->find(c.first + std::to_string(k)); };
        const double x5 = tile(5)->x;
        std::vector<Swap> moves = solution(c.settings);
        if (c.first[0] == 'a') {
            EXPECT_EQ(moves.size(), 5u);  // two cycles of three and four pieces
        }
        for (size_t i = 0; i < moves.size(); ++i) {
            tap(tile(moves[i].a));
            tap(tile(moves[i].b));
            tap(tile(moves[i].a));  // taps during an exchange change nothing
            EXPECT_TRUE(board.locked());
            rt.advance(850);
            EXPECT_FALSE(board.locked()) << i;
        }
        EXPECT_TRUE(board.isSolved());
        EXPECT_EQ(tile(5)->x, x5);  // the tiles keep their places
        EXPECT_EQ(solved, 0);  // without the clue the picture does not count
        // With it: the board is set up afresh and solved again.
        clue = true;
        rt.handle([&] { board.setUp(b); });
        for (const Swap& m : moves) {
            tap(tile(m.a));
            tap(tile(m.b));
            rt.advance(850);
        }
        EXPECT_EQ(solved, 1);
        EXPECT_TRUE(level->game->mouseChildren);
        tap(tile(1));
        EXPECT_EQ(board.selected(), 0);  // solved tiles take no taps
    }
}

TEST_F(PlayParts, TheSameTileTwiceRestartsLevel2sBoardAndDropsLevel9sSelection) {
    go("zoom3");
    Clip* b = at("board");
    TileSwap two(*level);
    two.settings = level02::tileBoard();
    rt.handle([&] { two.setUp(b); });
    tap(b->find("q1"));
    tap(b->find("q2"));
    rt.advance(850);
    EXPECT_EQ(b->find("q1")->currentFrame(), 8);
    tap(b->find("q3"));
    tap(b->find("q3"));
    EXPECT_EQ(b->find("q1")->currentFrame(), 9);  // back to the start
    EXPECT_FALSE(b->find("q3")->glow.on);
    EXPECT_EQ(two.selected(), 0);

    TileSwap nine(*level);
    nine.settings = level09::tileBoard();
    rt.handle([&] { nine.setUp(b); });
    tap(b->find("a2"));
    EXPECT_TRUE(b->find("a2")->glow.on);
    tap(b->find("a2"));
    EXPECT_FALSE(b->find("a2")->glow.on);
    EXPECT_TRUE(nine.locked());
    rt.advance(100);
    EXPECT_FALSE(nine.locked());
    EXPECT_EQ(nine.selected(), 0);
    EXPECT_EQ(b->find("a2")->currentFrame(), 7);
    EXPECT_TRUE(level->game->mouseChildren);  // the board's lock is its own
}

TEST_F(PlayParts, ABoardLeftDuringAnExchangeStartsAfreshUnlocked) {
    go("zoom3");
    Clip* b = at("board");
    TileSwap board(*level);
    board.settings = level09::tileBoard();
    rt.handle([&] { board.setUp(b); });
    tap(b->find("a2"));
    tap(b->find("a5"));
    rt.advance(200);
    rt.handle([&] { board.setUp(b); });  // the view entered again
    EXPECT_FALSE(board.locked());
    rt.advance(1000);
    EXPECT_EQ(b->find("a2")->currentFrame(), 7);
    EXPECT_EQ(b->find("a5")->currentFrame(), 2);
}

// --- the panel's pause in the whole program

struct SettingsInShell : GameTest {
    std::shared_ptr<PlayLevel> level;
    std::shared_ptr<ClassSpace> space;

    void SetUp() override {
        boot();
        ASSERT_TRUE(waitFor("Title"));
        rt().advance(2000);
        space = std::make_shared<ClassSpace>("level", shell().ctx.space);
        PackageResult pkg = readCompiledFile(packages() + "engine_play_level.vpk");
        ASSERT_TRUE(pkg) << pkg.error.describe();
        ASSERT_TRUE(installPackage(*space, *pkg.package, packages() + "engine_play_level"));
        shell().ctx.levelOf = [](Clip* c) { return dynamic_cast<LevelApi*>(c); };
        shell().ssst = 2;
        rt().handle([&] { shell().gotoAndStop("game page"); });
        Clip* area = shell().find("MC");
        ASSERT_NE(area, nullptr);
        rt().handle([&] {
            level = std::make_shared<PlayLevel>(rt(), space, &shell().commonObj->pausevar);
            area->addChild(level);
        });
        shell().MainRefMc = level;
        rt().handle([&] { level->startPlay(); });
    }
    void TearDown() override {
        if (level) level->lv.cancelAll();
    }
    Clip* hud(const std::string& path) { return level->game->find("mcGamePlayUiContainer.mcGamePlayUI." + path); }
    int64_t seconds() { return level->save.get("timeCount").toInt(); }
};

TEST_F(SettingsInShell, BackgroundAndBackWithThePanelOpenKeepsTheLevelStoppedUntilThePanelCloses) {
    rt().advance(2000);
    ASSERT_EQ(seconds(), 2);
    tapAt(rt(), hud("settings_btn"));
    ASSERT_TRUE(level->settings.isOpen());
    rt().advance(3000);
    EXPECT_EQ(seconds(), 2);  // paused from the panel
    driver().background();
    rt().advance(3000);
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    rt().advance(3000);
    EXPECT_EQ(seconds(), 2);
    EXPECT_TRUE(shell().commonObj->pausevar);
    EXPECT_EQ(level->runningClocks(), 0);
    auto zoomTaps = [&] { return std::count(level->taps.begin(), level->taps.end(), "zoom1"); };
    tapAt(rt(), level->game->find("zoom1"));
    EXPECT_EQ(zoomTaps(), 0);  // no input under the panel either
    tapAt(rt(), level->settings.mcSettings->find("close_sound"));
    EXPECT_FALSE(level->settings.isOpen());
    EXPECT_EQ(level->runningClocks(), 1);
    rt().advance(3000);
    EXPECT_EQ(seconds(), 5);  // one second a second: exactly one clock
    tapAt(rt(), level->game->find("zoom1"));
    EXPECT_EQ(zoomTaps(), 1);
    EXPECT_TRUE(level->has("music"));
}

TEST_F(SettingsInShell, WithThePanelClosedTheShellsContinueRestartsThePlay) {
    driver().background();
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    EXPECT_EQ(level->runningClocks(), 1);
    rt().advance(2000);
    EXPECT_EQ(seconds(), 2);
}

TEST_F(SettingsInShell, TheHudAndThePanelAreDrawnInEnglishAndArabic) {
    TempFolder shots;
    for (const char* language : {"english", "arabic"}) {
        shell().Language = language;
        shell().commonObj->setRootAccess(shell().shellForBridge());  // as a hand-over does
        level->lang = language;
        rt().handle([&] {
            level->settings.close_setting();
            level->startPlay();
        });
        for (const char* what : {"hud", "settings"}) {
            if (std::string(what) == "settings") tapAt(rt(), hud("settings_btn"));
            rt().advance(40);
            std::string path = shots.file(std::string(language) + "-level-" + what + ".png"), error;
            ASSERT_TRUE(game->screenshot(path, error)) << error;
            EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
            vella::testing::keepScreenshot(path);
        }
        EXPECT_EQ(hud("bag_btn.txt")->currentLabel(), language);
        EXPECT_EQ(level->settings.mcSettings->find("close_sound")->currentLabel(), language);
    }
}

}  // namespace

// The level template's hint engine, puzzle views, puzzle skip and results,
// played on a small test level through a recording level host and the
// charging stand-in (grant at once, later, or never).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "engine/builtin_puzzles.h"
#include "engine/hint_engine.h"
#include "engine/level_results.h"
#include "engine/puzzle_skip.h"
#include "platform/content/package.h"
#include "platform/core/clock.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "row_shift_solution.h"
#include "shell/charging_stand_in.h"

using namespace vella;
using vella::testing::rowShiftSolution;

namespace {

// The level around the parts: fields in a map mirrored into a LevelSave,
// the shell's key lists, and a trace of the shell calls.
struct TestLevel : LevelScene, LevelFields, LevelStop, LevelCharges, LevelRecord, ChargeClient {
    TestLevel(Runtime& runtime, ClipPtr made) : rt(runtime), root(std::move(made)) { game = root->find("gameMc"); }
    Runtime& rt;
    ClipPtr root;
    Clip* game = nullptr;
    Owner owner;
    StandInCharging pay;
    Value save = Value::newMap();
    std::map<std::string, std::set<std::string>> lists;
    std::vector<std::string> calls;
    std::string back;
    std::vector<std::string> puzzCountArr;
    bool skipped = false;
    int stars = -1;
    int64_t seconds = -1;
    std::vector<Value> stored;

    Clip* gameClip() const override { return game; }
    int levelNo() const override { return 2; }
    Runtime& runtime() const override { return rt; }
    const Owner& levelOwner() const override { return owner; }
    Value field(const std::string& n) const override { return save.get(n); }
    void setField(const std::string& n, Value v) override { save.set(n, v); }
    void recordLabel(const std::string& l) override {
        save.set("labelname", l);
        save.set("saved", "saved");
    }
    void go(const std::string& l) override { game->gotoAndStop(l); }
    void setBackFrame(const std::string& l) override { back = l; }
    void backStep() override { go(back); }
    void enablefalse() override { game->setInput(false); }
    void enabletrue() override { game->setInput(true); }
    void playsound(const std::string& n) override { calls.push_back("sound " + n); }
    void soundoff() override { calls.push_back("soundoff"); }
    ClipPtr getClass(const std::string& l) override { return root->space()->create(l, rt); }
    std::string language() const override { return "english"; }
    void resets() override { calls.push_back("resets"); }
    void clean() override {
        save = Value::newMap();
        storeData1(save);
    }
    void removel() override { calls.push_back("removel"); }
    void hideMessage() override {}
    Charging* charging() override { return &pay; }
    ChargeClient& chargeClient() override { return *this; }
    bool keyListed(const std::string& list, const std::string& key) const override {
        auto it = lists.find(list);
        return it != lists.end() && it->second.count(key);
    }
    int coinBalance() const override { return pay.coins; }
    bool countSlidingPuzzle(const std::string& key) override {
        for (const auto& k : puzzCountArr)
            if (k == key) return false;
        puzzCountArr.push_back(key);
        return true;
    }
    bool lskipvar() const override { return skipped; }
    bool levelComplete() const override { return skipped; }
    void setResults(int s, int64_t t) override {
        stars = s;
        seconds = t;
    }
    void shared_object(int, double score) override { calls.push_back("shared_object " + std::to_string(int(score))); }
    void check_chapter() override { calls.push_back("check_chapter"); }
    void playAgainFun() override {}
    void storeData1(const Value& s) override { stored.push_back(s); }
    Value levelSave() const override { return save; }
    void awardCube() override { calls.push_back("awardCube"); }
    bool chapterOpenable(int chapter) const override { return openable.count(chapter) > 0; }
    std::set<int> openable;
    void MainStorage() override {}
    // ChargeClient
    const Owner& chargeOwner() const override { return owner; }
    void SupFun() override {}
    std::string screenLabel() const override { return game->currentLabel(); }
    void playCoinCounter(const std::string&) override {}
    void updateCoins() override {}
    void recall_Supfun() override {}
};

// The bag a bag hint names its tool to.
struct TestBag : BagHintTarget {
    int tool = 0;
    void hintTool(int t) override { tool = t; }
};

// The puzzle views and their skip panel, which hands them its grants.
struct TestPuzzles {
    TestPuzzles(TestLevel& l, HintEngine& h) : views(l, skip), skip(l, h, views) {}
    BuiltinPuzzles views;
    PuzzleSkip skip;
};

struct LevelParts : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    // The level's space falls back to the common UI package's, as in the
    // game: the results panel is the real one.
    std::shared_ptr<ClassSpace> cui = std::make_shared<ClassSpace>("cui");
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("level", cui);
    std::unique_ptr<TestLevel> level;
    TestBag bag;
    std::unique_ptr<HintEngine> hints;
    std::unique_ptr<TestPuzzles> made;
    PuzzleSkip* skip = nullptr;
    BuiltinPuzzles* puzzles = nullptr;
    std::unique_ptr<LevelResults> results;

    void SetUp() override {
        for (auto [into, name] : {std::pair{cui.get(), "Harlune_CUI"}, std::pair{space.get(), "engine_parts_level"}}) {
            const std::string packages = std::string(VELLA_DEFAULT_DATA) + "/packages/";
            PackageResult pkg = readCompiledFile(packages + name + ".vpk");
            ASSERT_TRUE(pkg) << pkg.error.describe();
            ASSERT_TRUE(installPackage(*into, *pkg.package, packages + name));
        }
        ClipPtr root = space->create("ep_root", rt);
        rt.stage().addChild(root);
        level = std::make_unique<TestLevel>(rt, root);
        hints = std::make_unique<HintEngine>(*level, bag);
        made = std::make_unique<TestPuzzles>(*level, *hints);
        skip = &made->skip;
        puzzles = &made->views;
        results = std::make_unique<LevelResults>(*level);
        Clip* g = level->game;
        g->addFrameScript("zoom41", level->owner, [this] { puzzles->zoom41Handler(); });
        g->addFrameScript("zoom42", level->owner, [this] { puzzles->zoom42Handler(); });
        g->addFrameScript("zoom43", level->owner, [this] { puzzles->zoom43Handler(); });
        g->addFrameScript("cong", level->owner, [this] { results->congHandler(); });
        g->addFrameScript("zoom91", level->owner, [this] { results->zoom91Handler(); });
        rt.flushScripts();
        hints->setUp();
        HintScript& s = hints->script;
        s.main1Arr = {"", "4", "2", "1"};
        s.views["zoom5"] = {{[this] { return level->num("puzzle5") < 1; }, HintChoice::goBack("main1", 1, 21)},
                            {{}, HintChoice::itemHint(10, 110)}};
        s.views["zoom1"] = {{{}, HintChoice::pointer(3)}};
        s.handPaths[{"zoom5", 10}] = 11;
    }
    void go(const std::string& label) {
        rt.handle([&] { level->game->gotoAndStop(label); });
    }
    Clip* at(const std::string& path) { return level->game->find(path); }
    void tap(Clip* c) {
        ASSERT_NE(c, nullptr);
        Rect r = c->stageBounds();
        rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    void ask() { rt.handle([&] { hints->BghintFun(); }); }
    bool shows(const char* layer) { return at(layer)->visible; }
    void putItem(int slot, int item) { at("mcContent.mcContainer.i" + std::to_string(slot))->gotoAndStop(item); }
};

// --- hints

TEST_F(LevelParts, ANewHintKeyIsChargedOnceAndFreeOnceListed) {
    ask();
    EXPECT_EQ(level->pay.coins, 29);
    EXPECT_EQ(hints->HID, 1);
    EXPECT_TRUE(shows("BGHintpath_mc"));
    EXPECT_EQ(at("BGHintpath_mc")->currentFrame(), 1);
    level->lists["SarrShownHint"].insert("21");  // the shell lists what it charged
    ask();
    EXPECT_EQ(level->pay.coins, 29);
    EXPECT_EQ(level->pay.asked.back(), "free hint 2 1 0");
    EXPECT_TRUE(shows("BGHintpath_mc"));
    EXPECT_EQ(level->save.get("arrShownHint").size(), 2u);
}

TEST_F(LevelParts, AVisitedHotspotsSceneHintIsFree) {
    level->lists["SarrShownHint"].insert("21");  // zoom4 was entered
    ask();
    EXPECT_EQ(level->pay.coins, 30);
    EXPECT_EQ(level->pay.asked, std::vector<std::string>{"free hint 2 1 0"});
}

TEST_F(LevelParts, HiddenOrNotNeededHotspotsAreSkippedAndNoneLeftGivesTheBackGlow) {
    at("zoom4")->visible = false;
    hints->script.hubUpdates = {{{}, 2}};
    ask();
    EXPECT_EQ(hints->HID, 3);
    at("zoom1")->visible = false;
    ask();
    EXPECT_TRUE(shows("DownHintpath_mc"));
    EXPECT_FALSE(shows("BGHintpath_mc"));
}

TEST_F(LevelParts, APanelClosedWithoutPayingNeverAnswersAndLeavesTheLevelPlayable) {
    level->pay.mode = StandInCharging::Mode::GrantLater;
    ask();
    EXPECT_TRUE(level->pay.pending());
    EXPECT_FALSE(shows("BGHintpath_mc"));
    EXPECT_TRUE(level->game->mouseChildren);
    rt.advance(5000);
    EXPECT_FALSE(shows("BGHintpath_mc"));
    // The next request starts over and is granted.
    level->pay.mode = StandInCharging::Mode::GrantAtOnce;
    ask();
    EXPECT_TRUE(shows("BGHintpath_mc"));
    EXPECT_EQ(level->pay.coins, 29);
}

TEST_F(LevelParts, ALateGrantShowsTheHintChosenThen) {
    level->pay.mode = StandInCharging::Mode::GrantLater;
    ask();
    rt.handle([&] { level->pay.grantPending(); });
    EXPECT_TRUE(shows("BGHintpath_mc"));
    EXPECT_EQ(hints->requestsAnswered(), 1);
}

TEST_F(LevelParts, AGrantThatComesAfterTheLevelIsGoneIsDropped) {
    level->pay.mode = StandInCharging::Mode::GrantLater;
    ask();
    int answered = hints->requestsAnswered();
    hints.reset();           // the level's parts go with the level
    level->owner.cancelAll();
    rt.handle([&] { level->pay.grantPending(); });
    EXPECT_EQ(level->pay.coins, 30);  // nothing taken for a level that is gone
    EXPECT_EQ(answered, 0);
}

TEST_F(LevelParts, AGoBackHintGoesToTheHubAfter100MsAndGlowsThere) {
    go("zoom5");
    ask();
    EXPECT_EQ(level->pay.asked.back(), "hint 2 21 2");
    EXPECT_EQ(level->game->currentLabel(), "zoom5");
    rt.advance(100);
    EXPECT_EQ(level->game->currentLabel(), "main1");
    EXPECT_TRUE(shows("BGHintpath_mc"));
    EXPECT_EQ(at("BGHintpath_mc")->currentFrame(), 1);
}

TEST_F(LevelParts, ShowingOneGrantedHintTwiceChangesNothing) {
    go("zoom5");
    ask();
    rt.handle([&] { hints->showHint(); });
    rt.advance(100);
    rt.handle([&] { level->game->gotoAndStop("zoom5"); });
    rt.advance(500);
    // One jump only: the second showing scheduled none.
    EXPECT_EQ(level->game->currentLabel(), "zoom5");
}

TEST_F(LevelParts, AnItemOutOfViewLightsTheArrowAndScrollingItInStartsTheHand) {
    go("zoom5");
    level->save.set("puzzle5", 1);
    putItem(6, 10);
    ask();
    Clip* path = at("InvenHintpath_mc");
    EXPECT_EQ(path->currentFrame(), 7);
    EXPECT_TRUE(path->find("mcHintVis1")->visible);  // the item lies after the window
    // The strip scrolls the item into zone 2.
    at("mcContent.mcContainer")->x = -400;
    rt.handle([&] { hints->scrolled(); });
    rt.advance(300);
    EXPECT_EQ(path->currentFrame(), 11);
    EXPECT_TRUE(hints->handMoving());
    // The hint button does not answer during the move.
    Clip* before = path->find("ImcHintVis2");
    EXPECT_TRUE(before->visible);
    rt.advance(1000);
    EXPECT_FALSE(hints->handMoving());
    EXPECT_FALSE(before->visible);
}

TEST_F(LevelParts, APressOnATapPointerSendsItToFrameOneOnlyWhereTheLevelSaysSo) {
    for (bool form : {false, true}) {
        hints->script.pointerPressToFrame1 = form;
        go("zoom1");
        ask();
        Clip* pointer = at("FreeZoomHintpath_mc");
        ASSERT_EQ(pointer->currentFrame(), 3);
        const Rect r = pointer->stageBounds();
        rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(pointer->currentFrame(), form ? 1 : 3) << form;
        EXPECT_TRUE(pointer->visible) << form;
        EXPECT_FALSE(pointer->mouseEnabled) << "the press reaches the scene beneath";
        // Cleared, the pointer no longer answers a press.
        rt.handle([&] { hints->GlowVisFalseFun(); });
        pointer->gotoAndStop(3);
        rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(pointer->currentFrame(), 3) << form;
    }
}

TEST_F(LevelParts, ATapPointerIsFreeAndAViewWithoutRowsGivesNothing) {
    go("zoom1");
    ask();
    EXPECT_TRUE(shows("FreeZoomHintpath_mc"));
    EXPECT_EQ(at("FreeZoomHintpath_mc")->currentFrame(), 3);
    go("zoom2");
    ask();
    EXPECT_FALSE(shows("FreeZoomHintpath_mc"));
    EXPECT_TRUE(level->pay.asked.empty());
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "sound hintsnd"), 2);
}

// --- results

TEST(Results, StarsAndScoreFollowTheLevelTime) {
    struct Case {
        int64_t seconds;
        bool skipped;
        int stars;
        double score;
    };
    for (const Case& c : {Case{0, false, 3, 10000}, Case{600, false, 3, 10000}, Case{601, false, 2, 5000},
                          Case{1200, false, 2, 5000}, Case{1201, false, 1, 2500}, Case{1500, false, 1, 2500},
                          Case{1501, false, 0, 1000}, Case{100, true, 0, 1000}}) {
        int stars = LevelResults::starsFor(c.seconds, c.skipped);
        EXPECT_EQ(stars, c.stars) << c.seconds << (c.skipped ? " skipped" : "");
        EXPECT_EQ(LevelResults::scoreFor(stars), c.score) << c.seconds;
    }
}

TEST_F(LevelParts, TheResultsEmptyTheSaveAtOnceAndClearTheLevel500MsAfterCongs) {
    level->save.set("timeCount", 1201);
    level->save.set("saved", "saved");
    go("cong");
    EXPECT_EQ(level->stars, 1);
    EXPECT_EQ(level->seconds, 1201);
    EXPECT_FALSE(level->save.has("saved"));
    Clip* star = at("congUI.mcGameCong.congMc.star");
    EXPECT_TRUE(star->visible);
    EXPECT_FALSE(star->find("st2")->visible);
    EXPECT_EQ(at("congUI.mcGameCong.score1")->text(), "2500");
    EXPECT_FALSE(level->game->mouseChildren);  // no button during the delay
    rt.advance(500);
    EXPECT_TRUE(level->game->mouseChildren);
    EXPECT_FALSE(level->stored.back().has("saved"));
}

TEST_F(LevelParts, PlayAgainOnTheResultsFrameClearsTheLevelAndGoesToEmpty) {
    level->save.set("saved", "saved");
    go("cong");
    rt.advance(500);
    level->calls.clear();
    tap(at("congUI.mcGameCong.playagnbtn1"));
    EXPECT_EQ(level->game->currentLabel(), "empty");
    EXPECT_EQ(level->calls, (std::vector<std::string>{"sound clicknew1", "soundoff", "removel", "resets"}));
    EXPECT_FALSE(level->stored.back().has("saved"));
}

TEST_F(LevelParts, LeavingDuringTheResultsDelayCancelsItAndLeavesTheEmptiedSave) {
    level->save.set("saved", "saved");
    go("cong");
    EXPECT_TRUE(results->congDelayPending());
    size_t stores = level->stored.size();
    level->owner.cancelAll();  // the level is left
    rt.advance(1000);
    EXPECT_EQ(level->stored.size(), stores);
    EXPECT_FALSE(level->levelSave().has("saved"));
}

TEST_F(LevelParts, APaidLevelSkipGivesNoStarsAndStoresAtOnce) {
    level->skipped = true;
    level->save.set("level_skip_check", true);
    go("cong");
    EXPECT_EQ(level->stars, 0);
    EXPECT_FALSE(at("congUI.mcGameCong.congMc.star")->visible);
    EXPECT_FALSE(results->congDelayPending());
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "sound congs"), 0);
}

// A level whose cube closes a chapter: the results give it only while that
// chapter cannot yet be opened, and quiet results end at once, unmarked.
TEST_F(LevelParts, QuietResultsEndAtOnceAndGiveTheCubeOnlyWhileItsChapterIsShut) {
    results->completion.quietResults = true;
    results->completion.cubeUnlessChapter = 2;
    struct Case {
        bool openable;
        int cubes;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.openable);
        level->openable.clear();
        if (c.openable) level->openable.insert(2);
        level->calls.clear();
        level->save.set("timeCount", 100);
        level->save.set("saved", "saved");
        go("main1");
        go("cong");
        EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "awardCube"), c.cubes);
        EXPECT_EQ(level->stars, 3);
        EXPECT_FALSE(results->congDelayPending()) << "no wait";
        EXPECT_TRUE(level->game->mouseChildren) << "input stays on";
        EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "sound congs"), 0);
        EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "resets"), 1) << "reset at once";
        EXPECT_FALSE(level->stored.back().has("saved"));
    }
}

TEST_F(LevelParts, TheCubeFindGivesTheCubeAtItsEndAndLeadsWhereTheLevelSays) {
    for (const char* exit : {"main1", "zoom90"}) {
        SCOPED_TRACE(exit);
        results->completion.cubeExit = exit;
        level->calls.clear();
        go("main1");
        go("zoom91");
        EXPECT_EQ(level->save.get("labelname").toText(), "zoom91");
        ASSERT_EQ(level->game->currentLabel(), "zoom91");
        EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "awardCube"), 0) << "not before its end";
        rt.advance(5000);
        EXPECT_EQ(level->calls, (std::vector<std::string>{"awardCube", "check_chapter"}));
        EXPECT_EQ(level->game->currentLabel(), exit);
    }
}

TEST_F(LevelParts, ProgressIsMilestonesTimesTheStepCutToAnIntegerUntilTheFinalState) {
    bool done = false;
    results->progress.step = 14.28;
    for (int k = 0; k < 7; ++k) results->progress.milestones.push_back([] { return true; });
    results->progress.finalState = [&] { return done; };
    level->save.set("incval", 10);
    results->loaderinc();
    results->hintloadfun();
    EXPECT_EQ(results->pcount, 70);  // the step stored by the previous refresh counts
    results->hintloadfun();
    EXPECT_EQ(results->pcount, 99);
    done = true;
    results->hintloadfun();
    EXPECT_EQ(results->pcount, 100);
}

// --- puzzles and the skip panel

TEST(RowShiftPath, RunsDownTheColumnAlongThePassageAndUpToTheTarget) {
    EXPECT_EQ(RowShift::path(1, 2), (std::vector<int>{4, 7, 10, 11, 8, 5, 2}));
    EXPECT_EQ(RowShift::path(6, 4), (std::vector<int>{9, 12, 11, 10, 7, 4}));
    EXPECT_EQ(RowShift::path(12, 10), (std::vector<int>{11, 10}));
}

TEST_F(LevelParts, TheRowShiftIsSolvedByTheShortestScriptedSolutionOf53Moves) {
    go("zoom42");
    auto moves = rowShiftSolution();
    ASSERT_EQ(moves.size(), 53u);
    Clip* puz = at("puz42");
    auto cell = [&](int k) { return puz->find("a" + std::to_string(k)); };
    for (size_t i = 0; i < moves.size(); ++i) {
        tap(cell(moves[i].first));
        ASSERT_TRUE(puzzles->rowShift.lit(moves[i].second)) << "move " << i;
        tap(cell(moves[i].second));
        EXPECT_FALSE(level->game->mouseChildren);  // taps reach nothing while it moves
        rt.advance(1000);
        if (i + 1 < moves.size()) {
            ASSERT_EQ(level->game->currentLabel(), "zoom42") << "solved early at " << i;
        }
    }
    rt.advance(200);
    EXPECT_EQ(level->num("puzzle8"), 1);
    EXPECT_EQ(level->game->currentLabel(), "main1");
    EXPECT_TRUE(level->game->mouseChildren);
}

TEST_F(LevelParts, RowShiftSelectionRules) {
    go("zoom42");
    Clip* puz = at("puz42");
    auto cell = [&](int k) { return puz->find("a" + std::to_string(k)); };
    tap(cell(1));  // blocked below: nothing lit, nothing selected
    EXPECT_EQ(puzzles->rowShift.tcount, 0);
    tap(cell(10));
    EXPECT_TRUE(puzzles->rowShift.lit(11));
    EXPECT_TRUE(puzzles->rowShift.lit(12));
    tap(cell(7));  // occupied: the marks stay
    EXPECT_TRUE(puzzles->rowShift.lit(12));
    tap(cell(5));  // empty, not a target: dropped
    EXPECT_FALSE(puzzles->rowShift.lit(12));
    tap(cell(10));
    tap(cell(12));
    rt.advance(400);  // one leg along the passage row
    EXPECT_EQ(puzzles->rowShift.content(12), 4);
    EXPECT_EQ(puzzles->rowShift.content(10), 0);
}

TEST_F(LevelParts, SlidingBlocksStopAtWallsBlocksAndTheBoardsOpenEdgeAndSolve) {
    level->save.set("puzzle1", 2);
    go("zoom41");
    Clip* puz = at("puz41");
    auto slide = [&](int block, int dir) {
        tap(puz->find("a" + std::to_string(block)));
        tap(puz->find("n" + std::to_string(dir)));
        rt.advance(3000);
    };
    tap(puz->find("n2"));  // no block selected: nothing moves
    rt.advance(500);
    EXPECT_EQ(puz->find("a1")->x, 0);
    slide(1, 2);
    EXPECT_EQ(puz->find("a1")->x, 300);  // the board's edge
    EXPECT_TRUE(level->game->mouseChildren);
    slide(24, 2);
    EXPECT_EQ(puz->find("a24")->x, 100);  // the wall
    slide(35, 2);
    EXPECT_EQ(puz->find("a35")->x, 200);  // the block a2
    slide(19, 2);
    rt.advance(2000);
    EXPECT_EQ(level->puzzCountArr, std::vector<std::string>{"21"});
    EXPECT_EQ(level->pay.asked, (std::vector<std::string>{"achievement 11", "achievement 14"}));
    EXPECT_EQ(level->game->currentLabel(), "zoom1");
    EXPECT_TRUE(level->game->mouseChildren);
    EXPECT_GE(level->num("puzzle1"), 3);
}

TEST_F(LevelParts, EachPuzzleIsFinishedByAPaidSkipAndASecondSkipCostsNothing) {
    struct Case {
        const char* view;
        const char* exit;
        const char* counter;
        int value;
    };
    for (const Case& c : {Case{"zoom41", "zoom1", "puzzle1", 3}, Case{"zoom42", "main1", "puzzle8", 1},
                          Case{"zoom43", "zoom12", "puzzle12", 3}}) {
        level->save = Value::newMap();
        go(c.view);
        tap(skip->skippanels->find("skipbtn"));
        rt.advance(500);
        EXPECT_EQ(level->game->currentLabel(), c.exit) << c.view;
        EXPECT_EQ(level->num(c.counter), c.value) << c.view;
        EXPECT_TRUE(level->game->mouseChildren) << c.view;
        std::string key = "2" + std::to_string(c.view[5] - '0');
        level->lists["SSKarrShownHint"].insert(key);  // the shell lists the paid skip
        // The level replayed: the same skip is free.
        level->save = Value::newMap();
        int coins = level->pay.coins;
        go(c.view);
        tap(skip->skippanels->find("skipbtn"));
        rt.advance(500);
        EXPECT_EQ(level->pay.coins, coins) << c.view;
        EXPECT_EQ(level->game->currentLabel(), c.exit) << c.view;
    }
    EXPECT_EQ(level->pay.coins, 15);
    EXPECT_TRUE(level->puzzCountArr.empty());  // a skipped sliding puzzle is not counted
}

TEST_F(LevelParts, ASkipPaidAfterItsViewWasLeftStillFinishesThatPuzzle) {
    level->pay.mode = StandInCharging::Mode::GrantLater;
    go("zoom42");
    tap(skip->skippanels->find("skipbtn"));
    go("main1");
    rt.handle([&] { level->pay.grantPending(); });
    EXPECT_EQ(level->num("puzzle8"), 1);
    EXPECT_EQ(level->game->currentLabel(), "main1");
    go("zoom42");
    rt.advance(100);
    EXPECT_EQ(level->game->currentLabel(), "main1");  // a solved view forwards at once
}

TEST_F(LevelParts, TheHelpButtonShowsThePuzzlesTextForNothing) {
    for (auto [view, frame] : {std::pair{"zoom41", 1}, std::pair{"zoom42", 3}, std::pair{"zoom43", 5}}) {
        go(view);
        tap(skip->skippanels->find("hintbtn"));
        EXPECT_TRUE(at("mcHintContainer")->visible) << view;
        EXPECT_EQ(at("mcHintContainer")->currentFrame(), frame) << view;
        EXPECT_EQ(skip->skippanels->find("sicon.txt")->text(), "5");
        tap(at("mcHintContainer.but"));
        EXPECT_FALSE(at("mcHintContainer")->visible);
    }
    EXPECT_EQ(level->pay.coins, 30);
}

}  // namespace

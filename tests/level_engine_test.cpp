// The level template on the whole program with a small test level of its
// own: save binding and Continue, the title card, the clock, navigation,
// scene actions, the inventory strip, drag and drop, the bag, and leaving a
// level in the middle of what it armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/level_root.h"
#include "tests/keep_screenshot.h"
#include "game_harness.h"
#include "platform/content/package.h"
#include "row_shift_solution.h"
#include "shell/charging_stand_in.h"
#include "shell/common_code.h"
#include "test_level.h"

using namespace vella;
using namespace vella::testing;

VELLA_CLASS(TestLevelMc, (GameMc::templateNeeds()));

namespace {

constexpr int kLevel = TestLevelMc::kLevel;

struct LevelEngine : GameTest {
    using GameTest::driver;
    using GameTest::rt;
    std::shared_ptr<ClassSpace> space;
    ClipPtr root;
    TestLevelMc* level = nullptr;

    void SetUp() override {
        boot();
        ASSERT_TRUE(waitFor("Title"));
        rt().advance(2000);
        shell().ctx.levelOf = [](Clip* c) -> LevelApi* {
            auto* r = dynamic_cast<LevelRoot*>(c);
            return r ? r->gamecontainer : nullptr;
        };
        shell().ssst = kLevel;
        rt().handle([&] { shell().gotoAndStop("game page"); });
        enter();
    }

    // The hand-over as the shell will do it: the package into a child space,
    // the root into the level area, init, getAccess, then "start".
    void enter() {
        space = std::make_shared<ClassSpace>("TestLevel", shell().sndAD ? shell().sndAD : shell().ctx.space);
        PackageResult pkg = readCompiledFile(packagesDir() + "/TestLevel.vpk");
        ASSERT_TRUE(pkg) << pkg.error.describe();
        ASSERT_TRUE(installPackage(*space, *pkg.package, packagesDir() + "/TestLevel"));
        Value save = shell().takeLevelSaveOnPage();
        rt().handle([&] {
            root = space->create("TestLevel", rt());
            shell().find("MC")->addChild(root);
            shell().MainRefMc = root;
            auto* r = dynamic_cast<LevelRoot*>(root.get());
            level = dynamic_cast<TestLevelMc*>(r->gamecontainer);
            level->objCommon = shell().commonObj;
            level->walkNO = kLevel;
            level->init();
            r->getAccess(&shell(), Value::newMap(), kLevel);
            level->gameMc->gotoAndStop("start");
        });
        ASSERT_NE(level, nullptr);
    }
    // The shell takes the level away: its save into the shard, the level
    // and its class space gone.
    void leave() {
        rt().handle([&] {
            level->removel();
            shell().storeData1(level->levelSave());
            shell().MainRefMc.reset();
            root->removeFromParent();
        });
        level = nullptr;
        root.reset();
        space.reset();
    }
    void reenter() {
        leave();
        enter();
    }

    // A clip below gameMc; a missing one fails the test and gives a stand-in.
    Clip* at(const std::string& path) {
        Clip* c = level ? level->mc(path) : nullptr;
        if (!c) {
            ADD_FAILURE() << "no clip " << path;
            missing_.push_back(std::make_shared<Clip>());
            return missing_.back().get();
        }
        return c;
    }
    std::vector<ClipPtr> missing_;
    std::string label() { return level->gameMc->currentLabel(); }
    int64_t counter(const std::string& n) { return level->state.num(n); }
    void tap(const std::string& path) { ASSERT_TRUE(driver().tap(path)) << driver().error(); }
    void play() {
        tap("titleMc.btnPlay");
        ASSERT_EQ(label(), "main1");
    }
    // The strip's items from slot 1 on.
    std::vector<int> strip() {
        std::vector<int> out;
        for (int k = 1; k <= InventoryStrip::kSlots && level->strip.placed(k); ++k) out.push_back(level->strip.itemIn(k));
        return out;
    }
    Value shard() { return shell().levelSaveInShard(kLevel); }
    // The hint hand for the item in slot 1, along the path of frame 11.
    void startHand() {
        rt().handle([&] {
            HintEngine& h = level->hints;
            h.FHitHHno = 1;
            h.GetFinNo = 1;
            at("InvenHintpath_mc")->gotoAndStop(11);
            h.GlowInventory();
        });
    }
    // Taps the rope up on "zoom1" and waits for it to land.
    void takeRope() {
        tap("zoom1");
        tap("mc1");
        rt().advance(400);
        tap("obj1");
        rt().advance(2700);
    }
};

// --- save binding

TEST_F(LevelEngine, AFreshStartFilesANewEmptySaveAndOffersPlayAlone) {
    EXPECT_EQ(label(), "start");
    EXPECT_FALSE(at("TMC.titleMc.btnContinue")->visible);
    EXPECT_TRUE(shard().isMap());
    EXPECT_TRUE(shard().sameRef(level->levelSave()));
    EXPECT_EQ(shard().map()->size(), 0u);
}

TEST_F(LevelEngine, ContinueRestoresCountersResumeLabelClockAndStrip) {
    play();
    takeRope();
    ASSERT_EQ(strip(), std::vector<int>{TestLevelMc::kRope});
    ASSERT_EQ(counter("puzzle1"), 2);
    rt().advance(3000);
    const int64_t seconds = counter("timeCount");
    ASSERT_GE(seconds, 6);
    reenter();
    EXPECT_TRUE(at("TMC.titleMc.btnContinue")->visible);
    tap("titleMc.btnContinue");
    EXPECT_EQ(label(), "zoom1");
    EXPECT_EQ(counter("puzzle1"), 2);
    EXPECT_EQ(counter("timeCount"), seconds);
    EXPECT_EQ(strip(), std::vector<int>{TestLevelMc::kRope});
    // The scene rebuilt from the counter: mc1 waits at its third stage.
    EXPECT_EQ(at("mc1")->currentLabel(), "a3");
    EXPECT_EQ(level->mc("mc1.obj1"), nullptr);
}

TEST(LevelState, AMissingOrWrongKeyTakesTheFieldsStartValue) {
    struct Case {
        const char* field;
        Value stored;
        Value expected;
    } cases[] = {
        {"incval", Value(), 10.0},          // an old save without it
        {"incval", "ten", 10.0},            // not a number
        {"currentlabel", Value(), "main1"}, // "labelname" missing
        {"currentlabel", "", "main1"},
        {"currentlabel", "zoom2", "zoom2"},
        {"puzzle3", Value(), 0},
        {"puzzle3", 4.0, 4},
        {"puzzle3", "4", 0},
        {"puzzlesolved2", 1, true},
        {"Gobj10", true, 1},
        // Out of what their users hold: as if of the wrong kind.
        {"incval", 1e308, 10.0},
        {"incval", -3.0, 10.0},
        {"incval", 14.5, 14.5},
        {"timeCount", int64_t(9223372036854775807), 0},
        {"timeCount", -5, 0},
        {"timeCount", 3600, 3600},
        {"puzzle3", 1e18, 0},
    };
    for (const auto& c : cases) {
        LevelState s;
        s.data = Value::newMap({{"saved", "saved"}});
        const std::string key = std::string(c.field) == "currentlabel" ? "labelname" : c.field;
        if (!c.stored.isUndefined()) s.data.set(key, c.stored);
        s.sharedfun();
        EXPECT_TRUE(s.get(c.field) == c.expected) << c.field << " from " << c.stored.dump() << " gave " << s.get(c.field).dump();
    }
}

TEST(LevelState, ARestoredListIsTheSavesOwnAndAMissingOneIsKept) {
    LevelState s;
    Value shown = Value::newList({1, 2});
    s.data = Value::newMap({{"saved", "saved"}, {"invShownHint", shown}});
    Value before = s.list("pickbagobj");
    s.sharedfun();
    EXPECT_TRUE(s.list("invShownHint").sameRef(shown));
    EXPECT_TRUE(s.list("pickbagobj").sameRef(before));
    s.set("puzzle7", 3);
    EXPECT_EQ(s.data.get("puzzle7").toInt(), 3);
    s.set("nosuchcounter", 1);
    EXPECT_FALSE(s.data.has("nosuchcounter"));
    EXPECT_EQ(s.unknownNames(), std::vector<std::string>{"nosuchcounter"});
}

// --- title card

TEST_F(LevelEngine, PlayOnASavedGameAsksAndThePopupsPlayStartsOver) {
    play();
    takeRope();
    reenter();
    Value old = shard();
    tap("titleMc.btnPlay");
    EXPECT_EQ(label(), "start");
    ASSERT_TRUE(at("sharedPopup")->visible);
    // Play is disarmed once it has asked.
    EXPECT_FALSE(at("TMC.titleMc.btnPlay")->hasEventListener(PointerType::Press));
    tap("sharedPopup.btnPlay");
    EXPECT_EQ(label(), "main1");
    EXPECT_FALSE(at("sharedPopup")->visible);
    EXPECT_FALSE(shard().sameRef(old));
    EXPECT_FALSE(shard().has("puzzle1"));
    EXPECT_EQ(counter("puzzle1"), 0);
    EXPECT_TRUE(strip().empty());
}

TEST_F(LevelEngine, ThePopupsContinueAndTheTitlesContinueBothGoOn) {
    for (const char* button : {"sharedPopup.btnContinue", "titleMc.btnContinue"}) {
        play();
        takeRope();
        reenter();
        // The pop-up covers the title card, so the title's own Continue is
        // tapped without asking first.
        if (std::string(button).rfind("sharedPopup", 0) == 0) tap("titleMc.btnPlay");
        tap(button);
        EXPECT_EQ(label(), "zoom1") << button;
        EXPECT_EQ(strip(), std::vector<int>{TestLevelMc::kRope}) << button;
        rt().handle([&] { level->state.data = Value::newMap(); level->clean(); level->resets(); });
        reenter();
    }
}

// --- clock

TEST_F(LevelEngine, TheClockCountsOnlyWhileThePauseFlagIsClear) {
    play();
    Clip* text = at("mcGamePlayUiContainer.mcGamePlayUI.timeText");
    EXPECT_EQ(text->text(), "0:0");
    rt().advance(900);  // the tap took a frame already
    EXPECT_EQ(counter("timeCount"), 0);
    rt().advance(100);
    EXPECT_EQ(counter("timeCount"), 1);
    EXPECT_EQ(text->text(), "00:01");
    shell().commonObj->pausevar = true;
    rt().advance(5000);
    EXPECT_EQ(counter("timeCount"), 1);
    shell().commonObj->pausevar = false;
    rt().advance(1000);
    EXPECT_EQ(counter("timeCount"), 2);
    EXPECT_EQ(shard().get("timeCount").toInt(), 2);
    EXPECT_EQ(shard().get("saved").toText(), "saved");
    rt().handle([&] { level->state.set("timeCount", 5999); });
    rt().advance(1000);
    EXPECT_EQ(text->text(), "100:00");
    // Restarting the clock never leaves two running.
    rt().handle([&] { level->startClock(); level->startClock(); });
    rt().advance(1000);
    EXPECT_EQ(counter("timeCount"), 6001);
}

// A save holding numbers its users cannot hold (the clock one second from
// overflowing, a meter step near the largest double) once showed a clock
// of "0-153722867280912930:0-6" and cast the meter out of range.
TEST_F(LevelEngine, ASavedClockOrMeterStepOutOfRangeStartsFromItsStartValue) {
    play();
    rt().advance(2000);
    leave();
    Value save = shell().levelSaveInShard(kLevel);
    save.set("timeCount", int64_t(9223372036854775807));
    save.set("incval", 1e308);
    enter();
    tap("titleMc.btnContinue");
    EXPECT_EQ(counter("timeCount"), 0);
    rt().handle([&] { level->hintloadfun(); });
    EXPECT_GE(counter("pcount"), 0);
    EXPECT_LE(counter("pcount"), 100);
    rt().advance(1000);
    EXPECT_EQ(counter("timeCount"), 1);
    EXPECT_EQ(at("mcGamePlayUiContainer.mcGamePlayUI.timeText")->text(), "00:01");
}

// --- navigation

TEST_F(LevelEngine, HotspotsBackArrowAndTheSpareLabels) {
    play();
    const size_t hints = shell().SarrShownHint.size();
    tap("zoom1");
    EXPECT_EQ(label(), "zoom1");
    EXPECT_EQ(level->state.text("currentlabel"), "zoom1");
    EXPECT_EQ(shard().get("labelname").toText(), "zoom1");
    EXPECT_EQ(level->nav.HID, 2);
    tap("downbtn");
    EXPECT_EQ(label(), "main1");
    tap("zoom1");
    tap("downbtn");
    // Each visit appends its key; membership is what counts.
    ASSERT_EQ(shell().SarrShownHint.size(), hints + 2);
    EXPECT_EQ(shell().SarrShownHint.at(hints).toText(), "122");
    EXPECT_TRUE(shell().sharedobj3.get("SarrShownHint").sameRef(shell().SarrShownHint));
    // A name beginning with "f" is no hotspot.
    tap("fzoom3");
    EXPECT_EQ(label(), "main1");
    // "main4" and "main5" have no handler and record no resume label.
    tap("main4");
    EXPECT_EQ(label(), "main4");
    EXPECT_EQ(level->state.text("currentlabel"), "main1");
    tap("main1");
    tap("main5");
    EXPECT_EQ(label(), "main5");
    EXPECT_EQ(level->state.text("currentlabel"), "main1");
}

TEST_F(LevelEngine, ACloseUpClosesBackToTheViewItWasOpenedFrom) {
    play();
    rt().handle([&] { level->strip.clickFunction(TestLevelMc::kNote, "Gobj1"); });
    rt().advance(2700);
    tap("zoom2");
    ASSERT_TRUE(driver().press("i1")) << driver().error();
    EXPECT_EQ(label(), "iner1");
    driver().release();
    EXPECT_EQ(level->state.text("currentlabel"), "zoom2");  // close-ups record nothing
    tap("closeBtn");
    EXPECT_EQ(label(), "zoom2");
    EXPECT_FALSE(at("Invbox")->visible);
    EXPECT_EQ(strip(), std::vector<int>{TestLevelMc::kNote});
}

TEST_F(LevelEngine, AFinishedScenesHotspotCannotBeTapped) {
    play();
    rt().handle([&] { level->state.set("puzzle1", 4); });
    tap("zoom1");
    tap("downbtn");
    EXPECT_FALSE(at("zoom1")->visible);
    Rect r = at("zoom1")->stageBounds();
    rt().pointerDown(r.x + r.w / 2, r.y + r.h / 2);
    rt().pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(label(), "main1");
}

TEST_F(LevelEngine, ASceneReenteredWithThreeStagesDoneArmsTheFourthWithNoAnimation) {
    play();
    rt().handle([&] { level->state.set("puzzle1", 3); });
    tap("zoom1");
    EXPECT_EQ(at("mc1")->currentLabel(), "a4");
    EXPECT_FALSE(at("mc1")->isPlaying());
    EXPECT_EQ(level->fourthArmed, 1);
    EXPECT_TRUE(at("mc1.obj2")->hasEventListener(PointerType::Click));
    EXPECT_FALSE(level->inputLocked());
}

// --- scene actions and the fly-in

TEST_F(LevelEngine, APickUpFliesInWithInputLockedThroughout) {
    play();
    tap("zoom1");
    tap("mc1");
    EXPECT_EQ(counter("puzzle1"), 1);
    rt().advance(400);
    ASSERT_EQ(at("mc1")->currentLabel(), "a2");
    ASSERT_TRUE(driver().tap("obj1")) << driver().error();
    const int64_t t0 = now() - rt().frameMs();  // the tap itself
    auto until = [&](int64_t ms) { rt().advance(t0 + ms - now()); };
    Clip* card = at("Object_Mc");
    until(780);
    EXPECT_FALSE(card->visible);
    EXPECT_TRUE(level->inputLocked());
    until(820);
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(card->find("Txt")->text(), "Rope");
    until(2280);
    EXPECT_TRUE(card->visible);
    EXPECT_FALSE(driver().tap("downbtn"));  // nothing takes a touch meanwhile
    until(2330);
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(counter("puzzle1"), 1);
    until(2580);
    EXPECT_TRUE(level->inputLocked());
    EXPECT_TRUE(strip().empty());
    until(2650);
    EXPECT_FALSE(level->inputLocked());
    EXPECT_EQ(strip(), std::vector<int>{TestLevelMc::kRope});
    EXPECT_EQ(counter("puzzle1"), 2);
    EXPECT_TRUE(shard().get("inven1").deepEquals(Value::newList({true, true, 8, "i8"})));
}

TEST_F(LevelEngine, ASecondAddDuringAFlightWaitsAndBothLand) {
    play();
    rt().handle([&] {
        level->strip.clickFunction(9, "Gobj1");
        level->strip.clickFunction(10, "Gobj2");
    });
    rt().advance(2700);
    // The first has landed and moved on for the second, now flying.
    EXPECT_EQ(level->strip.itemIn(2), 9);
    EXPECT_TRUE(level->strip.flying());
    EXPECT_TRUE(level->inputLocked());
    rt().advance(2700);
    EXPECT_EQ(strip(), (std::vector<int>{10, 9}));
    EXPECT_EQ(counter("Gobj1"), 1);
    EXPECT_EQ(counter("Gobj2"), 1);
    EXPECT_FALSE(level->inputLocked());
}

TEST_F(LevelEngine, MessagesShowForTwoSecondsEachFromItsOwnCall) {
    play();
    rt().handle([&] { level->actions.Mcfun(6); });
    rt().advance(1500);
    rt().handle([&] { level->actions.Mcfun(4); });
    Clip* m = at("Mtxt");
    EXPECT_EQ(m->currentFrame(), 4);
    rt().advance(600);
    EXPECT_FALSE(m->visible);  // the first call's delay hides the second
}

// --- the strip

TEST_F(LevelEngine, AFullStripRefusesTheThirtyFirstAndCompactsWithEveryItemSaved) {
    play();
    for (int i = 0; i < 30; ++i) {
        rt().handle([&] { EXPECT_TRUE(level->strip.clickFunction(1 + i % 29, "Gobj1")); });
        rt().advance(2700);
    }
    ASSERT_EQ(strip().size(), 30u);
    bool added = true;
    rt().handle([&] { added = level->strip.clickFunction(7, "Gobj1"); });
    EXPECT_FALSE(added);
    EXPECT_FALSE(level->inputLocked());
    // The last and a middle one out: the lists still hold every other item.
    std::vector<int> expect = strip();
    expect.erase(expect.begin() + 29);
    expect.erase(expect.begin() + 11);
    rt().handle([&] {
        level->strip.setSlot(30, 0);
        level->strip.rearrange();
        level->strip.setSlot(12, 0);
        level->strip.rearrange();
    });
    EXPECT_EQ(strip(), expect);
    EXPECT_EQ(shard().get("invShownHint").size(), 28u);
    reenter();
    tap("titleMc.btnContinue");
    EXPECT_EQ(strip(), expect);
}

TEST_F(LevelEngine, RemovingTheSecondOfFourClosesTheGap) {
    play();
    for (int item : {7, 8, 9, 10}) {
        rt().handle([&] { level->strip.clickFunction(item, "Gobj1"); });
        rt().advance(2700);
    }
    ASSERT_EQ(strip(), (std::vector<int>{10, 9, 8, 7}));
    EXPECT_EQ(shard().get("invShownHint").dump(), "[4,3,2,1]");  // after a landing: highest first
    rt().handle([&] { level->strip.visiblefalse(9); });
    EXPECT_EQ(strip(), (std::vector<int>{10, 8, 7}));
    EXPECT_EQ(shard().get("invShownHint").dump(), "[1,2,3]");
    EXPECT_EQ(shard().get("invFrameHint").dump(), "[10,8,7]");
    EXPECT_EQ(shard().get("inven4").size(), 0u);
    rt().handle([&] { level->strip.visiblefalse(5); });  // not held: nothing
    EXPECT_EQ(strip(), (std::vector<int>{10, 8, 7}));
}

TEST_F(LevelEngine, HoldingAnArrowScrollsUntilTheLastOrTheFirstSlotStandsInTheWindow) {
    play();
    Clip* box = at("mcContent.mcContainer");
    const double x0 = box->x;
    ASSERT_TRUE(driver().press("mcDownRight")) << driver().error();
    rt().advance(10 * rt().frameMs());
    EXPECT_LT(box->x, x0 - 100);
    rt().advance(10000);
    const double stopped = box->x;
    EXPECT_TRUE(level->strip.inWindow(InventoryStrip::kSlots));
    EXPECT_FALSE(level->strip.inWindow(InventoryStrip::kSlots - 4));
    rt().advance(1000);
    EXPECT_EQ(box->x, stopped);
    driver().release();
    EXPECT_EQ(level->strip.onHeld, false);
    ASSERT_TRUE(driver().press("mcUpLeft")) << driver().error();
    rt().advance(20000);
    driver().release();
    EXPECT_EQ(box->x, x0);
    EXPECT_TRUE(level->strip.inWindow(1));
    // An add brings a scrolled strip back to its start at once.
    ASSERT_TRUE(driver().press("mcDownRight"));
    rt().advance(1000);
    driver().release();
    ASSERT_NE(box->x, x0);
    rt().handle([&] { level->strip.clickFunction(7, "Gobj1"); });
    EXPECT_EQ(box->x, x0);
}

// --- drag and drop

TEST_F(LevelEngine, DropRulesMatchByLabelStateItemAndOverlap) {
    struct Case {
        const char* name;
        std::function<void(LevelEngine&)> arrange;
        const char* onto;
        bool used;
        bool kept = false;  // the rule applies and leaves the item in the strip
    } cases[] = {
        {"the rule", [](LevelEngine&) {}, "mc2", true},
        {"another item", [](LevelEngine& t) { t.rt().handle([&] { t.level->strip.setSlot(1, 9); }); }, "mc2", false},
        {"wrong state", [](LevelEngine& t) { t.rt().handle([&] { t.at("mc2")->gotoAndStop("a2"); }); }, "mc2", false},
        {"no overlap", [](LevelEngine&) {}, "downbtn", false},
        {"counter already there", [](LevelEngine& t) { t.rt().handle([&] { t.level->state.set("puzzle2", 1); t.at("mc2")->gotoAndStop(1); }); }, "mc2", false},
        {"replayable, counter already there", [](LevelEngine& t) { t.rt().handle([&] { t.level->state.set("puzzle2", 1); t.at("mc2")->gotoAndStop(1); t.level->tables.dropRules[0].counterTest = false; }); }, "mc2", true},
        {"a tool kept for another target", [](LevelEngine& t) { t.level->tables.dropRules[0].usedUp = When::neverHolds(); }, "mc2", true, true},
    };
    for (const auto& c : cases) {
        play();
        takeRope();
        tap("downbtn");
        tap("zoom2");
        c.arrange(*this);
        const int64_t before = counter("puzzle2");
        const int item = level->strip.itemIn(1);
        Clip* slot = at("mcContent.mcContainer.i1");
        const double hx = slot->x, hy = slot->y;
        ASSERT_TRUE(driver().drag("i1", c.onto)) << c.name << ": " << driver().error();
        EXPECT_EQ(slot->x, hx) << c.name;
        EXPECT_EQ(slot->y, hy) << c.name;
        EXPECT_FALSE(level->drag.clicked) << c.name;
        if (c.used) {
            EXPECT_EQ(strip(), c.kept ? std::vector<int>{item} : std::vector<int>{}) << c.name;
            EXPECT_EQ(counter("puzzle2"), 1) << c.name;
            EXPECT_EQ(shard().get("puzzle2").toInt(), 1) << c.name;
            EXPECT_EQ(at("Invbox")->currentFrame(), 30) << c.name;
            EXPECT_TRUE(at("Invbox")->visible) << c.name;
            EXPECT_TRUE(level->hints.reomvFin1) << c.name;  // a gliding hand is put away at its end
        } else {
            EXPECT_EQ(strip(), std::vector<int>{item}) << c.name;
            EXPECT_EQ(counter("puzzle2"), before) << c.name;
        }
        level->tables.dropRules[0].usedUp = When{};
        level->tables.dropRules[0].counterTest = true;
        rt().handle([&] { level->state.data = Value::newMap(); level->clean(); });
        reenter();
    }
}

TEST_F(LevelEngine, ADropDuringAHandsGlidePutsTheHandAwayAtItsEnd) {
    play();
    takeRope();
    tap("downbtn");
    tap("zoom2");
    startHand();
    Clip* hand = at("InvenHintpath_mc.ImcHintVis1");
    ASSERT_TRUE(hand->visible);
    ASSERT_TRUE(driver().drag("i1", "mc2")) << driver().error();
    EXPECT_EQ(counter("puzzle2"), 1);
    rt().advance(1000);
    EXPECT_FALSE(level->hints.handMoving());
    EXPECT_FALSE(hand->visible);
}

TEST_F(LevelEngine, DraggingOutOfTheDragAreaReturnsTheItemBeforeTheRelease) {
    play();
    takeRope();
    Clip* slot = at("mcContent.mcContainer.i1");
    const double hx = slot->x;
    ASSERT_TRUE(driver().press("i1"));
    EXPECT_TRUE(level->drag.dragging());
    rt().pointerMove(1200, 20);  // over all three corner clips
    rt().advance(2 * rt().frameMs());
    EXPECT_FALSE(level->drag.clicked);
    EXPECT_EQ(slot->x, hx);
    driver().release();
    EXPECT_EQ(strip(), std::vector<int>{TestLevelMc::kRope});
}

// --- the bag

TEST_F(LevelEngine, EachToolTakenOutLandsAsItsItem) {
    play();
    for (int k = 1; k <= 6; ++k) {
        tap("bag_btn");
        ASSERT_TRUE(level->bag.panel());
        EXPECT_EQ(level->bag.panel()->find("b" + std::to_string(k))->currentFrame(), 1) << k;
        tap("u" + std::to_string(k));
        EXPECT_EQ(level->bag.panel()->find("u" + std::to_string(k))->currentFrame(), 2) << k;
        rt().advance(2700);
        EXPECT_EQ(level->strip.itemIn(1), k);
        EXPECT_TRUE(shell().UseBagobj_Arr.contains(k));
        tap("close_btn");
    }
    EXPECT_TRUE(level->state.flag("EneryObj1"));
    EXPECT_TRUE(level->state.flag("pickbag_obj2"));
    EXPECT_TRUE(level->state.flag("pickbag_obj4"));
    EXPECT_FALSE(level->state.flag("pickbag_obj1"));
    EXPECT_TRUE(shell().sharedobj3.get("UseBagobj_Arr").sameRef(shell().UseBagobj_Arr));
    // Taken out: a second tap takes nothing.
    tap("bag_btn");
    tap("u2");
    rt().advance(2700);
    EXPECT_EQ(strip().size(), 6u);
}

TEST_F(LevelEngine, ToolsTakenOutElsewhereStayAvailableHere) {
    play();
    tap("bag_btn");
    tap("u2");
    rt().advance(2700);
    tap("close_btn");
    reenter();
    tap("titleMc.btnContinue");
    // Another level's reset emptied the shell's list and its player took
    // tools 3 and 2 out there.
    shell().UseBagobj_Arr = Value::newList({3, 2});
    tap("bag_btn");
    EXPECT_EQ(level->bag.panel()->find("u2")->currentFrame(), 2);  // this level has it
    EXPECT_EQ(level->bag.panel()->find("u3")->currentFrame(), 1);  // still to be taken here
    EXPECT_EQ(level->bag.panel()->find("b3")->currentFrame(), 1);
}

TEST_F(LevelEngine, TheBagHintsHandPointsAtTheToolOnItsView) {
    play();
    tap("zoom1");
    level->bag.pickval = 2;
    tap("bag_btn");
    Clip* hand = level->bag.panel()->find("handmc");
    Clip* u2 = level->bag.panel()->find("u2");
    EXPECT_TRUE(hand->visible);
    EXPECT_EQ(hand->x, u2->x - 5);
    EXPECT_EQ(hand->y, u2->y + 40);
    EXPECT_FALSE(at("hand1")->visible);
    EXPECT_EQ(shard().get("pickbagobj").dump(), "[2]");
    tap("close_btn");
    EXPECT_EQ(level->bag.pickval, 0);
    EXPECT_EQ(level->bag.panel(), nullptr);
    // Elsewhere the pending hint shows no hand.
    tap("downbtn");
    level->bag.pickval = 2;
    tap("bag_btn");
    EXPECT_FALSE(level->bag.panel()->find("handmc")->visible);
}

// --- leaving in the middle

TEST_F(LevelEngine, LeavingMidwayLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(LevelEngine&)> midway;
    } cases[] = {
        {"fly-in", [](LevelEngine& t) {
             t.tap("zoom1");
             t.tap("mc1");
             t.rt().advance(400);
             t.tap("obj1");
             t.rt().advance(1000);
         }},
        {"drag", [](LevelEngine& t) {
             t.takeRope();
             ASSERT_TRUE(t.driver().press("i1"));
             t.rt().pointerMove(600, 400);
             t.rt().advance(100);
         }},
        {"message", [](LevelEngine& t) {
             t.rt().handle([&] { t.level->actions.Mcfun(6); });
             t.rt().advance(500);
         }},
    };
    for (const auto& c : cases) {
        play();
        c.midway(*this);
        const std::vector<int> held = strip();
        std::weak_ptr<Clip> gone = root;
        reenter();
        EXPECT_TRUE(gone.expired()) << c.name;
        driver().release();
        rt().advance(5000);  // whatever the first visit armed is long due
        EXPECT_FALSE(level->inputLocked()) << c.name;
        tap("titleMc.btnContinue");
        EXPECT_FALSE(level->inputLocked()) << c.name;
        EXPECT_EQ(strip(), held) << c.name;
        EXPECT_FALSE(at("Mtxt")->visible) << c.name;
        rt().handle([&] { level->state.data = Value::newMap(); level->clean(); });
        reenter();
    }
}

TEST_F(LevelEngine, LeavingInTheMiddleOfATimedStepOfPlayLeavesNothingBehind) {
    StandInCharging pay;
    struct Case {
        const char* name;
        std::function<void(LevelEngine&)> midway;
    } cases[] = {
        {"hint hand", [](LevelEngine& t) {
             t.takeRope();
             t.startHand();
             t.rt().advance(400);
             ASSERT_TRUE(t.level->hints.handMoving());
         }},
        {"star animation", [](LevelEngine& t) {
             t.rt().handle([&] {
                 t.level->enablefalse();
                 t.level->hud.starfun2();
             });
             t.rt().advance(500);
         }},
        {"results", [](LevelEngine& t) {
             t.rt().handle([&] { t.level->go("cong"); });
             t.rt().advance(200);
             ASSERT_TRUE(t.level->results.congDelayPending());
         }},
        {"pager end", [](LevelEngine& t) {
             t.level->tables.story.endActions["zoom55"] = {"puzzlesolved2", 300, "zoom90"};
             t.rt().handle([&] {
                 t.level->go("zoom55");
                 t.level->enablefalse();
                 t.level->story.endskipFun();
             });
             t.rt().advance(100);
         }},
        {"puzzle skip", [&pay](LevelEngine& t) {
             pay.mode = StandInCharging::Mode::GrantLater;
             t.rt().handle([&] { t.level->go("zoom42"); });
             t.tap("scont.skippanels.skipbtn");
             ASSERT_TRUE(pay.pending());
         }},
        {"sigil panel", [](LevelEngine& t) {
             t.tap("zoom2");
             t.tap("sigil");
             t.rt().advance(1000);
             ASSERT_TRUE(t.at("sigil_panel")->visible);
         }},
    };
    for (const auto& c : cases) {
        pay.mode = StandInCharging::Mode::GrantAtOnce;
        level->payment = &pay;
        play();
        c.midway(*this);
        std::weak_ptr<Clip> gone = root;
        reenter();
        EXPECT_TRUE(gone.expired()) << c.name;
        const int coins = pay.coins;
        rt().handle([&] { pay.grantPending(); });  // a grant for the level that went
        EXPECT_EQ(pay.coins, coins) << c.name;
        rt().advance(5000);  // whatever the first visit armed is long due
        EXPECT_EQ(label(), "start") << c.name;
        EXPECT_FALSE(level->inputLocked()) << c.name;
        ASSERT_NE(level->screens.titleMc, nullptr) << c.name;
        tap(level->screens.titleMc->find("btnContinue")->visible ? "titleMc.btnContinue" : "titleMc.btnPlay");
        rt().advance(5000);
        EXPECT_FALSE(level->inputLocked()) << c.name;
        EXPECT_FALSE(level->results.congDelayPending()) << c.name;
        EXPECT_FALSE(level->hints.handMoving()) << c.name;
        EXPECT_EQ(counter("puzzle8"), 0) << c.name;  // the late skip finished nothing here
        EXPECT_NE(label(), "zoom90") << c.name;
        EXPECT_NE(label(), "cong") << c.name;
        rt().handle([&] {
            level->state.data = Value::newMap();
            level->clean();
        });
        reenter();
    }
}

// --- where a level's template works otherwise

TEST_F(LevelEngine, EachFormALevelChoosesChangesItsOwnStepAlone) {
    StandInCharging pay;
    size_t mark = 0;
    ClipPtr hudName;
    auto clicks = [this] {
        auto s = soundsPlayed();
        return size_t(std::count(s.begin(), s.end(), "clicknew1_1"));
    };
    struct Case {
        const char* name;
        std::function<void(LevelTables&)> choose;
        std::function<void(LevelEngine&)> act;
        std::function<bool(LevelEngine&)> changed;  // the form's own effect showed
    } cases[] = {
        {"the back arrow drops a go-back hint still waiting",
         [](LevelTables& t) { t.forms.backDropsGoBackHint = true; },
         [](LevelEngine& t) {
             t.level->tables.hints.views["zoom2"] = {{{}, HintChoice::goBack("main1", 1, 21)}};
             t.tap("zoom2");
             t.rt().handle([&] { t.level->hints.BghintFun(); });
             t.tap("downbtn");
             t.rt().advance(300);
         },
         [](LevelEngine& t) { return !t.at("BGHintpath_mc")->visible; }},
        {"a release on a slot empties the HUD's item name",
         [](LevelTables& t) { t.forms.releaseEmptiesHudName = true; },
         [&hudName](LevelEngine& t) {
             hudName = std::make_shared<Clip>();
             hudName->name = "txtObject";
             hudName->setText("Note");
             t.rt().handle([&] {
                 t.at("mcGamePlayUiContainer.mcGamePlayUI")->addChild(hudName);
                 t.level->strip.setSlot(1, TestLevelMc::kNote);
             });
             t.tap("i1");
             ASSERT_EQ(t.label(), "iner1");
         },
         [&hudName](LevelEngine&) { return hudName->text().empty(); }},
        {"a press that starts a drag ends a running hand",
         [](LevelTables& t) { t.forms.pressEndsHandHint = true; },
         [](LevelEngine& t) {
             t.takeRope();
             t.startHand();
             t.rt().advance(300);
             ASSERT_TRUE(t.level->hints.handMoving());
             ASSERT_TRUE(t.driver().press("i1"));
         },
         [](LevelEngine& t) {
             const bool ended = !t.level->hints.handMoving();
             t.driver().release();
             return ended;
         }},
        {"the bag opens and closes without its sound",
         [](LevelTables& t) { t.bag.openSound = t.bag.closeSound = ""; },
         [&](LevelEngine& t) {
             mark = clicks();
             t.tap("bag_btn");
             t.tap("close_btn");
         },
         [&](LevelEngine&) { return clicks() == mark; }},
    };
    for (const auto& c : cases)
        for (bool chosen : {false, true}) {
            pay.mode = StandInCharging::Mode::GrantAtOnce;
            level->payment = &pay;
            if (chosen) c.choose(level->tables);
            play();
            c.act(*this);
            EXPECT_EQ(c.changed(*this), chosen) << c.name << (chosen ? ", chosen" : ", not chosen");
            rt().handle([&] {
                level->state.data = Value::newMap();
                level->clean();
            });
            reenter();
        }
}

// --- the whole template: a hint, a puzzle and the results

TEST_F(LevelEngine, AHintIsChargedOnceAPuzzleIsSolvedAndTheResultsGiveStarsAndScore) {
    StandInCharging pay;
    level->payment = &pay;
    play();
    const std::string hud = "mcGamePlayUiContainer.mcGamePlayUI.";

    // The hub's first hint points at zoom2: its new key is charged.
    tap(hud + "Bg_hint");
    EXPECT_EQ(pay.asked, std::vector<std::string>{"hint 12 1 0"});
    EXPECT_EQ(pay.coins, 29);
    EXPECT_TRUE(at("BGHintpath_mc")->visible);
    EXPECT_EQ(at("BGHintpath_mc")->currentFrame(), 1);
    EXPECT_EQ(at(hud + "coinT.txtCoins")->text(), "29");
    // Opening the hotspot lists its key: the same hint is free from now on.
    tap("zoom2");
    EXPECT_FALSE(at("BGHintpath_mc")->visible);
    tap("downbtn");
    tap(hud + "Bg_hint");
    EXPECT_EQ(pay.asked.back(), "free hint 12 1 0");
    EXPECT_EQ(pay.coins, 29);
    EXPECT_EQ(level->state.list("arrShownHint").size(), 2u);

    // The row shift on "zoom42", solved move by move, leaves for the hub.
    tap("zoom42");
    ASSERT_EQ(label(), "zoom42");
    ASSERT_NE(level->skip.skippanels, nullptr);
    auto moves = rowShiftSolution();
    for (size_t i = 0; i < moves.size(); ++i) {
        tap("puz42.a" + std::to_string(moves[i].first));
        tap("puz42.a" + std::to_string(moves[i].second));
        rt().advance(1000);
        if (i + 1 < moves.size()) {
            ASSERT_EQ(label(), "zoom42") << "solved early at move " << i;
        }
    }
    rt().advance(200);
    EXPECT_EQ(label(), "main1");
    EXPECT_EQ(counter("puzzle8"), 1);
    EXPECT_FALSE(level->inputLocked());
    // One milestone of two reached, at the step the first refresh stored.
    EXPECT_EQ(counter("pcount"), 50);
    EXPECT_EQ(at(hud + "ProgressMc.Txt")->text(), "50");

    // The level is finished: the level-complete clip, then the results.
    const int64_t played = counter("timeCount");
    ASSERT_GT(played, 50);
    ASSERT_LE(played, 600);
    rt().handle([&] { level->go("zoom90"); });
    rt().advance(3000);
    ASSERT_EQ(label(), "cong");
    EXPECT_EQ(shell().starCount, 3);
    EXPECT_GE(shell().timeValue, played);
    EXPECT_EQ(at("congUI.mcGameCong.score1")->text(), "10000");
    for (const char* st : {"st1", "st2", "st3"}) EXPECT_TRUE(at(std::string("congUI.mcGameCong.congMc.star.") + st)->visible);
    EXPECT_FALSE(level->clockRunning());
    rt().advance(500);
    EXPECT_FALSE(level->inputLocked());
    EXPECT_FALSE(shard().has("saved"));
    // Charged once in the whole play.
    EXPECT_EQ(std::count(pay.asked.begin(), pay.asked.end(), "hint 12 1 0"), 1);
}

// --- the puzzle views

TEST_F(LevelEngine, APuzzleViewLeftByItsBackButtonTakesItsSkipPanelAlong) {
    StandInCharging pay;
    level->payment = &pay;
    play();
    for (const char* view : {"zoom41", "zoom42", "zoom43"}) {
        rt().handle([&] { level->go(view); });
        ClipPtr panel = level->skip.skippanels;
        ASSERT_NE(panel, nullptr) << view;
        tap("scont.skippanels.downbtn");
        ASSERT_EQ(label(), "main1") << view;
        EXPECT_EQ(panel->parent(), nullptr) << view;
        // Where the skip button stood, the hub takes the tap: nothing is charged.
        Rect r = panel->find("skipbtn")->stageBounds();
        rt().pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt().pointerUp(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_TRUE(pay.asked.empty()) << view;
        EXPECT_EQ(pay.coins, 30) << view;
    }
}

// --- how the puzzle views and the results look

TEST_F(LevelEngine, ThePuzzleViewsAndTheResultsAreDrawnInEnglishAndArabic) {
    TempFolder shots;
    for (const char* language : {"english", "arabic"}) {
        shell().Language = language;
        shell().commonObj->setRootAccess(shell().shellForBridge());  // as a hand-over does
        play();
        rt().advance(65000);  // a time to read on the results
        auto shoot = [&](const std::string& what) {
            rt().advance(40);
            std::string path = shots.file(std::string(language) + "-level-" + what + ".png"), error;
            ASSERT_TRUE(game->screenshot(path, error)) << error;
            EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
            vella::testing::keepScreenshot(path);
        };
        for (const char* view : {"zoom41", "zoom42", "zoom43"}) {
            rt().handle([&] { level->go(view); });
            ASSERT_EQ(label(), view);
            EXPECT_EQ(at("scont.skippanels.sicon.txt")->text(), "5") << view;
            EXPECT_EQ(at("scont.skippanels.skipbtn")->currentLabel(), language) << view;
            shoot(view);
            rt().handle([&] { level->go("main1"); });
        }
        rt().handle([&] { level->go("cong"); });
        rt().advance(600);
        EXPECT_EQ(at("congUI.mcGameCong.score1")->text(), "10000");
        EXPECT_EQ(at("congUI.mcGameCong.title")->currentLabel(), language);
        shoot("results");
        reenter();
    }
}

// --- the tables and the package

TEST_F(LevelEngine, TheTestLevelsTablesAndPackageAreRight) {
    EXPECT_EQ(level->checkTables(), std::vector<std::string>{});
    std::vector<Package> pkgs;
    for (const char* name : {"TestLevel", "Harlune_CUI"}) {
        PackageResult r = readCompiledFile(packagesDir() + "/" + name + ".vpk");
        ASSERT_TRUE(r) << r.error.describe();
        pkgs.push_back(*r.package);
    }
    // The build's checker cannot see a class of the tests; this can.
    ClassNeeds needs = registeredClassNeeds();
    ASSERT_TRUE(needs.count("TestLevelMc"));
    for (const auto& p : checkPackages(pkgs, needs))
        if (p.find("TestLevel") != std::string::npos) ADD_FAILURE() << p;
    // A table's typo is caught.
    level->tables.dropRules.push_back({"zoom2", "mc2", "a1", 9, "puzle2", 1, "", true, true, {}});
    level->tables.examinable[10] = "iner9";
    level->tables.hints.main1Arr.push_back("7");
    level->tables.puzzles[1].counter = "puzle8";
    EXPECT_EQ(level->checkTables().size(), 4u);
}

}  // namespace

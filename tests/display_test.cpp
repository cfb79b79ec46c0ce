// The display tree on the virtual clock: the frame-script rule, pointer
// dispatch and bubbling, dragging, overlap tests, localised clips, and owned
// timers and tweens.
#include <gtest/gtest.h>

#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"

using namespace vella;

namespace {

SymbolDef timeline(const std::string& linkage, int frames, std::vector<FrameLabel> labels) {
    SymbolDef d;
    d.linkage = linkage;
    d.frames = frames;
    d.labels = std::move(labels);
    return d;
}

Drawing box(double x, double y, double w, double h) {
    Drawing d;
    d.box = {x, y, w, h};
    d.fill = {200, 200, 200, 255};
    return d;
}

struct World : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("test");
    std::string trace;
    Owner owner;  // the test's own listeners and tweens

    // A five-frame clip with labels a..e and a script on each that notes it.
    ClipPtr labelled() {
        space->define(timeline("five", 5, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}));
        ClipPtr c = space->create("five", rt);
        for (int f = 1; f <= 5; ++f) c->addFrameScript(f, c->owner, [this, f] { trace += char('a' + f - 1); });
        rt.stage().addChild(c);
        rt.flushScripts();
        trace.clear();
        return c;
    }
};

TEST_F(World, ArrivalScriptRunsAfterTheMovingHandlerReturns) {
    ClipPtr c = labelled();
    rt.handle([&] {
        c->gotoAndStop("c");
        EXPECT_EQ(c->currentFrame(), 3);  // moved at once
        EXPECT_EQ(c->currentLabel(), "c");
        EXPECT_EQ(trace, "");  // but its script waits
    });
    EXPECT_EQ(trace, "c");
}

TEST_F(World, SeveralGotosInOneHandlerRunOnlyTheLastLabelsScript) {
    ClipPtr c = labelled();
    rt.handle([&] {
        c->gotoAndStop("b");
        c->gotoAndStop("d");
        c->gotoAndStop("e");
    });
    EXPECT_EQ(trace, "e");
}

TEST_F(World, GoingToTheFrameShownOrBackToItRunsNothing) {
    ClipPtr c = labelled();
    rt.handle([&] { c->gotoAndStop("a"); });
    rt.handle([&] {
        c->gotoAndStop("c");
        c->gotoAndStop("a");
    });
    EXPECT_EQ(trace, "");
}

TEST_F(World, PlayingRunsEachReachedFramesScript) {
    ClipPtr c = labelled();
    c->play();
    rt.advance(rt.frameMs() * 4);
    EXPECT_EQ(trace, "bcde");
}

TEST_F(World, AScriptMayMoveTheClipOnAndThatScriptRunsToo) {
    ClipPtr c = labelled();
    c->addFrameScript(2, c->owner, [&] {
        trace += "b";
        c->gotoAndStop("d");
    });
    rt.handle([&] { c->gotoAndStop("b"); });
    EXPECT_EQ(trace, "bd");
}

// A part of the game that arms scripts on a clip that outlives it.
struct ScriptingPart {
    Owner owner;
    std::string* trace;
    void arm(Clip& c, int frame, const std::string& note) {
        c.addFrameScript(frame, owner, [this, note] { *trace += note; });
    }
};

TEST_F(World, AFrameScriptArmedByAPartThatIsThenDestroyedNeverRuns) {
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<ScriptingPart>&, Clip&)> after;
        std::string ran;
        bool armed;
    };
    const std::vector<Case> cases = {
        {"the part lives", [](auto&, Clip&) {}, "B", true},
        {"the part is destroyed", [](auto& part, Clip&) { part.reset(); }, "", false},
        {"the part cancels all it armed", [](auto& part, Clip&) { part->owner.cancelAll(); }, "", false},
        {"another part arms the frame again",
         [this](auto& part, Clip& c) {
             c.addFrameScript(2, owner, [this] { trace += "O"; });
             part.reset();
         },
         "O", true},
        {"the script is removed", [](auto&, Clip& c) { c.removeFrameScript("b"); }, "", false},
    };
    for (const Case& k : cases) {
        ClipPtr c = labelled();
        auto part = std::make_unique<ScriptingPart>();
        part->trace = &trace;
        part->arm(*c, 2, "B");
        k.after(part, *c);
        EXPECT_EQ(c->hasFrameScript(2), k.armed) << k.what;
        rt.handle([&] { c->gotoAndStop("b"); });
        c->play();
        rt.advance(rt.frameMs() * 5);  // plays over frame 2 again
        EXPECT_EQ(trace, k.ran + "cdea" + k.ran) << k.what;
        trace.clear();
        c->removeFromParent();
    }
}

TEST_F(World, NewClipRunsItsFirstFrameScriptOnce) {
    struct Counter : Clip {
        int* runs;
        void construct() override {
            addFrameScript(1, owner, [this] { ++*runs; });
        }
    };
    int runs = 0;
    space->define(timeline("counted", 2, {}));
    auto c = std::make_shared<Counter>();
    c->runs = &runs;
    c->applySymbol(space->findSymbol("counted"), space.get());
    c->construct();
    rt.noteArrival(c.get(), 0);
    rt.flushScripts();
    rt.flushScripts();
    EXPECT_EQ(runs, 1);
}

TEST(Scenes, MovingAClipOutsideAnySceneIsAnError) {
    auto timelineClip = [] {
        auto c = std::make_shared<Clip>();
        c->applySymbol(std::make_shared<SymbolDef>(timeline("two", 2, {})), nullptr);
        return c;
    };
    ClipPtr never = timelineClip();  // made bare, never put in a scene
    EXPECT_THROW(never->gotoAndStop(2), std::logic_error);
    EXPECT_EQ(never->currentFrame(), 1);

    ClipPtr outlived = timelineClip();
    {
        VirtualClock clock;
        Runtime rt(clock);
        rt.stage().addChild(outlived);  // reaches the runtime through the stage
        outlived->gotoAndStop(2);
        outlived->removeFromParent();
        auto space = std::make_shared<ClassSpace>("test");
        space->define(timeline("two", 2, {}));
        outlived = space->create("two", rt);  // its own link to the runtime
    }
    EXPECT_THROW(outlived->gotoAndStop(2), std::logic_error);  // the runtime is gone
}

TEST_F(World, TimelineChildrenLiveForTheirFrameSpan) {
    SymbolDef d = timeline("spans", 3, {{1, "one"}, {3, "three"}});
    Placement p;
    p.name = "door";
    p.from = 2;
    p.to = 3;
    p.drawings = {box(0, 0, 10, 10)};
    d.placements = {p};
    space->define(d);
    ClipPtr c = space->create("spans", rt);
    EXPECT_EQ(c->getChildByName("door"), nullptr);
    c->gotoAndStop("three");
    Clip* door = c->getChildByName("door");
    ASSERT_NE(door, nullptr);
    c->gotoAndStop(2);
    EXPECT_EQ(c->getChildByName("door"), door);  // the same instance stays
    c->gotoAndStop("one");
    EXPECT_EQ(c->getChildByName("door"), nullptr);
}

// --- pointer events

struct Pointer : World {
    ClipPtr panel, button, label;
    void SetUp() override {
        panel = std::make_shared<Clip>();
        panel->name = "panel";
        panel->x = 100;
        panel->y = 100;
        panel->drawings = {box(0, 0, 300, 200)};
        button = std::make_shared<Clip>();
        button->name = "button";
        button->x = 10;
        button->y = 10;
        button->drawings = {box(0, 0, 100, 50)};
        label = std::make_shared<Clip>();
        label->name = "label";
        label->drawings = {box(0, 0, 100, 50)};
        button->addChild(label);
        panel->addChild(button);
        rt.stage().addChild(panel);
    }
    void tapAt(double sx, double sy) {
        rt.pointerDown(sx, sy);
        rt.pointerUp(sx, sy);
    }
    void listen(const ClipPtr& c, PointerType t = PointerType::Click) {
        Clip* self = c.get();  // a clip's own listener must not own it
        c->addEventListener(t, "trace", owner, [this, self](PointerEvent& e) {
            trace += self->name + "<" + e.target->name + " ";
        });
    }
};

TEST_F(Pointer, InnermostEnabledClipIsTheTargetAndTheEventBubbles) {
    listen(label);
    listen(button);
    listen(panel);
    tapAt(120, 120);
    EXPECT_EQ(trace, "label<label button<label panel<label ");
}

TEST_F(Pointer, DisabledClipPassesTheTouchToWhatIsUnderIt) {
    listen(button);
    label->mouseEnabled = false;
    tapAt(120, 120);
    EXPECT_EQ(trace, "button<button ");
}

TEST_F(Pointer, ParentTakingNoChildInputIsTheTargetItself) {
    listen(label);
    listen(button);
    button->mouseChildren = false;
    tapAt(120, 120);
    EXPECT_EQ(trace, "button<button ");
}

TEST_F(Pointer, ClipWithAllInputOffGivesNothingToItsChildren) {
    listen(label);
    listen(button);
    listen(panel);
    button->setInput(false);
    tapAt(120, 120);
    EXPECT_EQ(trace, "panel<panel ");
}

TEST_F(Pointer, HiddenClipsTakeNoTouches) {
    listen(panel);
    listen(button);
    button->visible = false;
    tapAt(120, 120);
    EXPECT_EQ(trace, "panel<panel ");
}

TEST_F(Pointer, AddingTheSameListenerTwiceRunsItOnce) {
    listen(button);
    listen(button);
    tapAt(120, 120);
    EXPECT_EQ(trace, "button<label ");
}

TEST_F(Pointer, ClickNeedsPressAndReleaseOnTheSameClip) {
    listen(button, PointerType::Click);
    listen(panel, PointerType::Release);
    rt.pointerDown(120, 120);
    rt.pointerUp(350, 250);  // released on the panel, off the button
    EXPECT_EQ(trace, "panel<panel ");
}

TEST_F(Pointer, HandlerMayRemoveTheClipsItIsBubblingThrough) {
    button->addEventListener(PointerType::Press, "remove", owner, [&](PointerEvent&) {
        panel->removeChild(button.get());
        button.reset();
        trace += "removed ";
    });
    listen(panel, PointerType::Press);
    rt.pointerDown(120, 120);
    EXPECT_EQ(trace, "removed panel<label ");
}

TEST_F(Pointer, ListenerWithADeadOwnerNeverRuns) {
    auto level = std::make_unique<Owner>();
    button->addEventListener(PointerType::Click, "owned", *level, [&](PointerEvent&) { trace += "ran"; });
    level.reset();
    tapAt(120, 120);
    EXPECT_EQ(trace, "");
}

TEST_F(Pointer, PointerLeavingTheStageReachesStageListeners) {
    rt.stage().addEventListener(PointerType::StageLeave, "leave", owner, [&](PointerEvent&) { trace += "left"; });
    rt.pointerLeave();
    EXPECT_EQ(trace, "left");
}

TEST_F(Pointer, DragFollowsThePointerInsideItsBounds) {
    rt.pointerDown(120, 120);
    rt.startDrag(button.get(), false, Rect{0, 0, 50, 0});  // a horizontal rail
    struct Step {
        double px, py, x, y;
    } steps[] = {{140, 120, 30, 0}, {400, 300, 50, 0}, {0, 0, 0, 0}};
    for (auto s : steps) {
        rt.pointerMove(s.px, s.py);
        EXPECT_DOUBLE_EQ(button->x, s.x) << s.px;
        EXPECT_DOUBLE_EQ(button->y, s.y) << s.py;
    }
    rt.stopDrag();
    rt.pointerMove(200, 200);
    EXPECT_DOUBLE_EQ(button->x, 0);
}

TEST_F(Pointer, OverlapTestCountsHiddenChildren) {
    auto target = std::make_shared<Clip>();
    target->drawings = {box(500, 500, 20, 20)};
    rt.stage().addChild(target);
    EXPECT_FALSE(panel->hitTestObject(*target));
    auto hidden = std::make_shared<Clip>();
    hidden->visible = false;
    hidden->x = 395;
    hidden->y = 395;
    hidden->drawings = {box(0, 0, 10, 10)};
    panel->addChild(hidden);  // reaches 505,505 on the stage
    EXPECT_TRUE(panel->hitTestObject(*target));
}

TEST_F(Pointer, ScaledParentsMapStageCoordinates) {
    panel->scaleX = panel->scaleY = 2;
    listen(button);
    tapAt(100 + 2 * 10 + 150, 100 + 2 * 10 + 10);  // inside the doubled button
    EXPECT_EQ(trace, "button<label ");
    Rect r = button->stageBounds();
    EXPECT_EQ(r, (Rect{120, 120, 200, 100}));
}

// --- localised clips

TEST_F(World, LocalisedClipShowsTheCurrentLanguageFrame) {
    SymbolDef d = timeline("hello", 3, {{1, "english"}, {2, "french"}, {3, "Hindi"}});
    d.localised = true;
    space->define(d);
    rt.language = "french";
    EXPECT_EQ(space->create("hello", rt)->currentLabel(), "french");
    rt.language = "Hindi";
    ClipPtr c = space->create("hello", rt);
    EXPECT_EQ(c->currentLabel(), "Hindi");
    c->localise("klingon");  // an unknown language leaves it where it is
    EXPECT_EQ(c->currentLabel(), "Hindi");
    c->localise("english");
    EXPECT_EQ(c->currentFrame(), 1);
}

// --- owned callbacks

TEST_F(World, TimerAndTweenOfADestroyedOwnerNeverCallBack) {
    int calls = 0;
    auto c = std::make_shared<Clip>();
    rt.stage().addChild(c);
    rt.scheduler().delay(c->owner, 100, [&] { ++calls; });
    rt.tweens().start(owner, c, TweenTo{.x = 300}, 500, Ease::QuadOut, [&] { ++calls; });
    auto other = std::make_shared<Clip>();
    Owner level;
    rt.tweens().start(level, other, TweenTo{.y = 10}, 200, Ease::Linear, [&] { ++calls; });
    rt.advance(50);
    c->removeFromParent();
    c.reset();
    level.cancelAll();
    rt.advance(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
}

TEST_F(World, TweenReachesItsTargetAndSetsVisibility) {
    auto c = std::make_shared<Clip>();
    rt.stage().addChild(c);
    bool done = false;
    rt.tweens().start(owner, c, TweenTo{.x = 100, .scaleX = 2, .visibleAtStart = true, .visibleAtEnd = false}, 300,
                      Ease::QuadOut, [&] { done = true; });
    rt.advance(150);
    EXPECT_GT(c->x, 50);  // eased out: past half way at half time
    EXPECT_LT(c->x, 100);
    EXPECT_TRUE(c->visible);
    rt.advance(200);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(c->x, 100);
    EXPECT_DOUBLE_EQ(c->scaleX, 2);
    EXPECT_FALSE(c->visible);
}

TEST_F(World, EnterFrameHandlersRunEachFrameUntilRemoved) {
    int frames = 0;
    Owner o;
    TimerId id = rt.onEnterFrame(o, [&] { ++frames; });
    rt.advance(rt.frameMs() * 3);
    EXPECT_EQ(frames, 3);
    rt.removeEnterFrame(id);
    rt.advance(rt.frameMs() * 3);
    EXPECT_EQ(frames, 3);
}

TEST_F(World, DelaysFireAtTheirExactTimeBetweenFrames) {
    std::vector<int64_t> at;
    Owner o;
    rt.scheduler().delay(o, 1500, [&] { at.push_back(clock.nowMs()); });
    rt.scheduler().delay(o, 2001, [&] { at.push_back(clock.nowMs()); });
    rt.advance(5000);
    EXPECT_EQ(at, (std::vector<int64_t>{1500, 2001}));
}

}  // namespace

namespace {

// --- class spaces

TEST(Spaces, ShellSymbolMadeFromALevelSpaceBelongsToTheShell) {
    VirtualClock clock;
    Runtime rt(clock);
    auto shell = std::make_shared<ClassSpace>("shell");
    SymbolDef hud;
    hud.linkage = "invUI";
    hud.frames = 2;
    shell->define(hud);
    auto level = std::make_shared<ClassSpace>("level", shell);
    SymbolDef room;
    room.linkage = "room";
    room.frames = 2;
    level->define(room);
    ClipPtr bar = level->create("invUI", rt);
    ClipPtr scene = level->create("room", rt);
    EXPECT_EQ(bar->space(), shell);
    EXPECT_EQ(scene->space(), level);
    level.reset();  // the level is unloaded while its clip is still held
    EXPECT_EQ(scene->space(), nullptr);
    scene->gotoAndStop(2);  // no longer reaches the freed space
    EXPECT_EQ(scene->currentFrame(), 2);
}

TEST(Spaces, SymbolThatPlacesItselfIsCutOffInsteadOfRecursing) {
    VirtualClock clock;
    Runtime rt(clock);
    auto space = std::make_shared<ClassSpace>("loop");
    SymbolDef loop;
    loop.linkage = "loop";
    Placement p;
    p.name = "again";
    p.symbol = "loop";
    loop.placements = {p};
    space->define(loop);
    ClipPtr c = space->create("loop", rt);
    ASSERT_NE(c, nullptr);
    int depth = 0;
    for (Clip* at = c.get(); at; at = at->getChildByName("again")) ++depth;
    EXPECT_LE(depth, kMaxNesting + 1);
}

}  // namespace

// Unloading a level: everything its clips and its class space started stops,
// on its own clips and on the shell's, while what the shell started goes on.
#include <gtest/gtest.h>

#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "platform/scene/tween.h"

using namespace vella;

namespace {

SymbolDef button(const std::string& linkage, double x) {
    SymbolDef d;
    d.linkage = linkage;
    d.frames = 2;
    Drawing box;
    box.box = {x, 0, 100, 100};
    d.drawings = {box};
    return d;
}

SoundDef tone(const std::string& name) {
    SoundDef d;
    d.name = name;
    return d;
}

struct Unload : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> shellSpace = std::make_shared<ClassSpace>("shell");
    std::shared_ptr<ClassSpace> levelSpace;
    ClipPtr banner, room;  // the shell's clip and the level's root
    Owner shell;
    std::string trace;

    RecordingSoundBackend& sound() { return static_cast<RecordingSoundBackend&>(rt.sound().backend()); }
    void tap(double x, double y) {
        rt.pointerDown(x, y);
        rt.pointerUp(x, y);
    }

    void SetUp() override {
        shellSpace->define(button("banner", 0));
        shellSpace->defineSound(tone("Mainsound"));
        banner = shellSpace->create("banner", rt);
        rt.stage().addChild(banner);
        banner->addEventListener(PointerType::Click, "shell", shell, [this](PointerEvent&) { trace += "shell "; });
        rt.sound().playMusic(shell, *shellSpace, "Mainsound");

        levelSpace = std::make_shared<ClassSpace>("level", shellSpace);
        levelSpace->define(button("room", 200));
        levelSpace->defineSound(tone("drip"));
        room = levelSpace->create("room", rt);
        rt.stage().addChild(room);
        room->addFrameScript(2, room->owner, [this] { trace += "script "; });

        // What the level's code arms, for its root clip and for its space.
        const Owner& level = room->owner;
        Clip* self = room.get();
        room->addEventListener(PointerType::Click, "own", level, [this](PointerEvent&) { trace += "own "; });
        banner->addEventListener(PointerType::Click, "level", level, [this](PointerEvent&) { trace += "level "; });
        rt.scheduler().delay(level, 500, [this, self] {
            trace += "delay ";
            self->gotoAndStop(2);
        });
        rt.scheduler().interval(levelSpace->owner, 100, [this] { trace += "interval "; });
        rt.onEnterFrame(level, [this] { trace += "frame "; });
        rt.tweens().start(level, banner, TweenTo{.x = 300}, 1000, Ease::Linear, [this] { trace += "tween "; });
        rt.setOnBack(level, [this] { trace += "back "; });
        rt.sound().play(level, *levelSpace, "drip", 1, -1);
        // A script on the shell's clip that reaches into the level's.
        banner->addFrameScript(2, level, [this, self] {
            trace += "banner ";
            self->gotoAndStop(1);
        });
        rt.flushScripts();
    }
};

TEST_F(Unload, WhileLoadedEverythingTheLevelArmedRuns) {
    tap(250, 50);
    tap(50, 50);
    rt.back();
    rt.handle([this] { banner->gotoAndStop(2); });
    rt.advance(1100);
    for (const char* heard :
         {"own ", "shell ", "level ", "back ", "banner ", "interval ", "frame ", "delay ", "script ", "tween "})
        EXPECT_NE(trace.find(heard), std::string::npos) << heard;
    EXPECT_EQ(sound().live.size(), 2u);
}

TEST_F(Unload, AfterTheUnloadNothingTheLevelArmedCallsBackOrPlays) {
    rt.advance(100);  // part-way through the tween
    const double bannerX = banner->x;
    ASSERT_GT(bannerX, 0);

    std::weak_ptr<Clip> gone = room;
    room->removeFromParent();
    room.reset();
    levelSpace.reset();
    ASSERT_TRUE(gone.expired());
    rt.tick();
    trace.clear();

    tap(50, 50);
    tap(250, 50);
    rt.back();
    rt.handle([this] { banner->gotoAndStop(2); });
    rt.advance(2000);
    EXPECT_EQ(trace, "shell ");  // the shell's own listener on the same clip still runs
    EXPECT_DOUBLE_EQ(banner->x, bannerX);
    EXPECT_FALSE(banner->hasEventListener(PointerType::Click, "level"));
    EXPECT_FALSE(banner->hasFrameScript(2));
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
    EXPECT_EQ(rt.scheduler().liveCount(), 0u);
    EXPECT_EQ(sound().live, std::vector<ChannelId>{rt.sound().music()});  // only the shell's music
    EXPECT_EQ(rt.sound().musicName(), "Mainsound");
}

TEST_F(Unload, AHeldLevelClipStillLosesWhatItsSpaceArmed) {
    // Something keeps the level's root alive past the unload: what the space
    // owned stops, what the clip owned lives as long as the clip.
    room->removeFromParent();
    levelSpace.reset();
    trace.clear();
    rt.advance(rt.frameMs() * 10);
    EXPECT_EQ(trace.find("interval"), std::string::npos);
    EXPECT_NE(trace.find("frame"), std::string::npos);
    room.reset();
    trace.clear();
    rt.advance(rt.frameMs() * 10);
    EXPECT_EQ(trace, "");
}

}  // namespace

// The scripted-play driver: path resolution, its error messages, and steps
// reaching the game's handlers.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/scene/driver.h"

using namespace vella;

namespace {

struct Scene : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::ostringstream log;
    Driver d{rt, &log};
    std::string trace;
    Owner owner;

    ClipPtr add(Clip& parent, const std::string& name, Rect r) {
        auto c = std::make_shared<Clip>();
        c->name = name;
        Drawing dr;
        dr.box = r;
        c->drawings.push_back(dr);
        parent.addChild(c);
        return c;
    }
    void SetUp() override {
        auto mc5 = add(rt.stage(), "mc5", {0, 0, 600, 400});
        auto scroll = add(*mc5, "scroll1", {10, 10, 50, 50});
        auto other = add(rt.stage(), "mc6", {600, 0, 600, 400});
        add(*other, "scroll1", {610, 10, 50, 50});
        scroll->addEventListener(PointerType::Click, "t", owner, [this](PointerEvent&) { trace += "mc5.scroll1 "; });
    }
};

TEST_F(Scene, DottedTailPicksOneOfTwoNamesakes) {
    EXPECT_TRUE(d.runLine("tap mc5.scroll1"));
    EXPECT_EQ(trace, "mc5.scroll1 ");
}

TEST_F(Scene, AmbiguousOrMissingPathsAreErrorsThatNameTheCandidates) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"tap scroll1", "matches 2 clips:\n  mc5.scroll1\n  mc6.scroll1"},
        {"tap nothing", "no clip matches \"nothing\""},
        {"tap", "tap takes 1 argument"},
        {"wait soon", "is not a number"},
        {"dance mc5", "unknown step \"dance\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(d.runLine(c.line)) << c.line;
        EXPECT_NE(d.error().find(c.says), std::string::npos) << c.line << " said: " << d.error();
    }
}

TEST_F(Scene, HostileLinesAreBadStepsThatLeaveTheClockAlone) {
    ASSERT_TRUE(d.runLine("wait 10"));
    const int64_t before = clock.nowMs();
    const std::string longLine = "tap " + std::string(5000, 'x');
    struct Case {
        std::string line;
        const char* says;
    } cases[] = {
        {"wait 99999999999999999999", "more than a day"},
        {"wait 9223372036854775807", "more than a day"},
        {"wait 86400001", "more than a day"},
        {"wait -1", "zero or more"},
        {"wait 12ms", "not a number"},
        {"wait 1e3", "not a number"},
        {std::string("tap mc5\0.scroll1", 17), "NUL byte"},
        {std::string("wait 1\0", 7), "NUL byte"},
        {longLine, "more than 1000"},
    };
    for (const auto& c : cases) {
        log.str("");
        EXPECT_FALSE(d.runLine(c.line)) << c.line.substr(0, 40);
        EXPECT_NE(d.error().find(c.says), std::string::npos) << d.error();
        EXPECT_LT(d.error().size(), 200u) << "the line was echoed whole";
        EXPECT_LT(log.str().size(), 200u) << "the line was echoed whole";
    }
    EXPECT_EQ(clock.nowMs(), before);
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(d.runLine("wait 86400000")) << "a whole day is allowed";
}

TEST_F(Scene, ShownClipWinsOverAHiddenNamesake) {
    rt.stage().find("mc6")->visible = false;
    EXPECT_TRUE(d.runLine("tap scroll1"));
    EXPECT_EQ(trace, "mc5.scroll1 ");
}

TEST_F(Scene, TapOnHiddenOrInputlessClipStopsWithAReason) {
    Clip* s = rt.stage().find("mc5.scroll1");
    s->visible = false;
    rt.stage().find("mc6")->visible = false;
    EXPECT_FALSE(d.tap("mc5.scroll1"));
    EXPECT_NE(d.error().find("hidden"), std::string::npos);
    s->visible = true;
    rt.stage().find("mc5")->mouseChildren = false;
    EXPECT_FALSE(d.tap("mc5.scroll1"));
    EXPECT_NE(d.error().find("takes no input"), std::string::npos);
    EXPECT_EQ(trace, "");
}

TEST_F(Scene, ScriptErrorsCarryTheLineNumber) {
    std::istringstream script("# a comment\nwait 100\n\ntap ghost\ntap mc5.scroll1\n");
    EXPECT_FALSE(d.runScript(script));
    EXPECT_EQ(d.error().rfind("line 4: ", 0), 0u) << d.error();
    EXPECT_EQ(clock.nowMs(), 100);
    EXPECT_EQ(trace, "");  // stopped before the last line
}

TEST_F(Scene, ExpectComparesTheLabelAndAliasesResolve) {
    auto shell = std::make_shared<Clip>();
    auto def = std::make_shared<SymbolDef>();
    def->frames = 2;
    def->labels = {{1, "Title"}, {2, "game page"}};
    shell->applySymbol(def, nullptr);
    shell->joinScene(rt);
    d.setAlias("shell", [&] { return shell.get(); });
    EXPECT_TRUE(d.runLine("expect shell Title"));
    shell->gotoAndStop(2);
    EXPECT_TRUE(d.runLine("expect shell game page"));
    EXPECT_FALSE(d.runLine("expect shell Title"));
    EXPECT_NE(d.error().find("it is at \"game page\""), std::string::npos);
    std::string shown;
    EXPECT_TRUE(d.show("mc5.scroll1", &shown));
    EXPECT_NE(shown.find("frame 1"), std::string::npos);
    EXPECT_NE(shown.find("shown"), std::string::npos);
}

TEST_F(Scene, DragMovesTheFingerOntoTheTarget) {
    Clip* item = rt.stage().find("mc5.scroll1");
    item->addEventListener(PointerType::Press, "drag", owner, [&](PointerEvent&) { rt.startDrag(item, true); });
    Clip* target = rt.stage().find("mc6.scroll1");
    target->addEventListener(PointerType::Release, "drop", owner, [&](PointerEvent&) { trace += "dropped "; });
    rt.stage().addEventListener(PointerType::Release, "stop", owner, [&](PointerEvent&) { rt.stopDrag(); });
    EXPECT_TRUE(d.drag("mc5.scroll1", "mc6.scroll1"));
    EXPECT_TRUE(item->hitTestObject(*target));
}

}  // namespace

// Localised labels, touch-transparent clips, self-closing pop-ups and the
// bridge's forwards, inside a stand-in shell.
#include <gtest/gtest.h>

#include "platform/scene/driver.h"
#include "platform/scene/library.h"
#include "shell/common_code.h"
#include "shell/small_clips.h"

using namespace vella;

namespace {

struct FakeShell : Clip, ShellApi {
    std::string lang = "english";
    std::string trace;
    void btnSoundFun() override { trace += "click "; }
    void Playsound1(const std::string& n) override { trace += n + " "; }
    void soundOff() override {}
    void MainMenu() override { trace += MenuVar ? "menu:title " : "menu:map "; }
    void store_reset() override { trace += "store "; }
    void exitFun() override { trace += "exit "; }
    void rateusFun() override { trace += "rate "; }
    void EmailQel1c() override { trace += "mail "; }
    void FbQel1c() override {}
    void InstaQel1c() override {}
    void TweetQel1c() override {}
    void WatsappQel1c() override {}
    const std::string& currentLanguage() const override { return lang; }
};

Drawing box(double w, double h) {
    Drawing d;
    d.box = {0, 0, w, h};
    return d;
}

struct Shell : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("shell");
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    Driver d{rt};

    void SetUp() override {
        CommonCode::resetInstance();
        rt.stage().addChild(shell);
        SymbolDef label;
        label.linkage = "txt";
        label.className = "LocalisedLabel";
        label.frames = 3;
        label.labels = {{1, "english"}, {2, "french"}, {3, "german"}};
        label.drawings = {box(100, 30)};
        space->define(label);
        SymbolDef popup;
        popup.linkage = "popup";
        popup.frames = 2;
        Placement close;
        close.name = "closeBtn5";
        close.drawings = {box(40, 40)};
        popup.placements = {close};
        popup.drawings = {box(300, 200)};
        popup.className = "InfoPopupClick";
        space->define(popup);
        popup.linkage = "popup2";
        popup.className = "InfoPopupReturning";
        popup.placements[0].name = "btnClose";
        space->define(popup);
    }
    Clip* place(const std::string& linkage, const std::string& name) {
        ClipPtr c = space->create(linkage, rt);
        c->name = name;
        shell->addChild(c);
        rt.flushScripts();
        return c.get();
    }
};

TEST_F(Shell, LabelShowsTheLanguageOfTheMomentItWasCreated) {
    shell->lang = "french";
    Clip* first = place("txt", "a");
    EXPECT_EQ(first->currentLabel(), "french");
    shell->lang = "german";
    Clip* second = place("txt", "b");
    EXPECT_EQ(second->currentLabel(), "german");
    EXPECT_EQ(first->currentLabel(), "french");  // a label on screen does not follow
}

TEST_F(Shell, PopupHidesWhenCreatedAndEachTimeItIsClosed) {
    Clip* p = place("popup", "pop");
    EXPECT_FALSE(p->visible);
    for (int i = 0; i < 2; ++i) {
        p->visible = true;
        ASSERT_TRUE(d.tap("pop.closeBtn5")) << d.error();
        EXPECT_FALSE(p->visible);
    }
    EXPECT_EQ(shell->trace, "click click ");
}

TEST_F(Shell, PopupPlacedByATimelineStaysHiddenUntilShown) {
    SymbolDef screen;
    screen.linkage = "screen";
    Placement p;
    p.name = "internetPopup";
    p.symbol = "popup2";
    p.x = 300;
    screen.placements = {p};
    space->define(screen);
    Clip* s = place("screen", "screen");
    Clip* pop = s->getChildByName("internetPopup");
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->visible);
    EXPECT_EQ(pop->x, 300);
}

TEST_F(Shell, ReturningPopupSentToFrameTwoComesBackHiddenToFrameOne) {
    Clip* p = place("popup2", "internetPopup");
    p->visible = true;
    rt.handle([&] { p->gotoAndStop(2); });
    EXPECT_EQ(p->currentFrame(), 1);
    EXPECT_FALSE(p->visible);
}

TEST_F(Shell, TapOnATouchTransparentClipReachesTheButtonBelow) {
    auto button = std::make_shared<Clip>();
    button->name = "start_mc";
    button->drawings = {box(200, 100)};
    std::string trace;
    Owner owner;
    button->addEventListener(PointerType::Click, "t", owner, [&](PointerEvent&) { trace += "start"; });
    shell->addChild(button);
    SymbolDef glass;
    glass.linkage = "glass";
    glass.className = "TouchTransparent";
    glass.drawings = {box(200, 100)};
    space->define(glass);
    place("glass", "shine");
    rt.pointerDown(50, 50);
    rt.pointerUp(50, 50);
    EXPECT_EQ(trace, "start");
}

TEST_F(Shell, BridgeForwardsReachTheShellOnlyWhileAHandOverHasSetIt) {
    auto bridge = CommonCode::getInstance();
    bridge->GotoTitle();  // before any level: nothing to reach
    EXPECT_EQ(shell->trace, "");
    bridge->setRootAccess(shell);
    bridge->GotoTitle();
    EXPECT_TRUE(shell->MenuVar);
    EXPECT_FALSE(shell->LevelVar);
    bridge->GotoLevels();
    bridge->storepanel();
    bridge->isMobilePlatform = false;
    bridge->storepanel();
    bridge->exit_FromGame();
    EXPECT_EQ(shell->trace, "menu:title menu:map store ");
    EXPECT_EQ(CommonCode::getInstance(), bridge);

    // The bridge outlives the shell it was handed: it forwards nothing.
    shell->removeFromParent();
    shell.reset();
    EXPECT_EQ(bridge->rootAccess(), nullptr);
    bridge->GotoLevels();
}

}  // namespace

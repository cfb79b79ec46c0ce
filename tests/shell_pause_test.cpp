// The shell pausing and resuming a running level, and the push set-up of the
// start-up, on the whole program with a stand-in level in the level area.
#include <gtest/gtest.h>

#include <fstream>

#include "game_harness.h"
#include "tests/stand_in_level.h"
#include "shell/common_code.h"
#include "shell/level_api.h"

using namespace vella;
using namespace vella::testing;

namespace {

struct LevelPause : GameTest {
    std::shared_ptr<StandInLevel> level = std::make_shared<StandInLevel>();

    void SetUp() override {
        boot();
        ASSERT_TRUE(waitFor("Title"));
        rt().advance(2000);
        shell().ctx.levelOf = [](Clip* c) { return dynamic_cast<LevelApi*>(c); };
        shell().ssst = 2;
        rt().handle([&] { shell().gotoAndStop("game page"); });
        Clip* area = shell().find("MC");
        ASSERT_NE(area, nullptr);
        area->addChild(level);
        shell().MainRefMc = level;
        level->clocks = 1;  // the level's own start armed one
    }
};

TEST_F(LevelPause, BackgroundInPlayPausesStopsTheClockAndSavesTheLevel) {
    driver().background();
    EXPECT_TRUE(shell().commonObj->pausevar);
    EXPECT_EQ(level->trace, "music-off clock-off removel ");
    EXPECT_EQ(level->clocks, 0);
    auto shard = game->storage().read("File1to10.conf");
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->get("Game2").get("labelname").toText(), "main1");
    EXPECT_TRUE(shell().find("popupMc")->visible);
}

TEST_F(LevelPause, ContinueRestartsExactlyOneClockAndTheInput) {
    driver().background();
    level->trace.clear();
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    EXPECT_FALSE(shell().commonObj->pausevar);
    EXPECT_EQ(level->trace, "soundreset gamesound clock-off clock-on input ");
    EXPECT_EQ(level->clocks, 1);
    EXPECT_EQ(rt().sound().musicName(), "");  // the level's music, not the menu's
}

TEST_F(LevelPause, ContinueLeavesTheLevelPausedWhileItsSettingsPanelIsOpen) {
    level->panelOpen = true;
    driver().background();
    level->trace.clear();
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    EXPECT_TRUE(shell().commonObj->pausevar);
    EXPECT_EQ(level->trace, "");
    EXPECT_FALSE(shell().find("popupMc")->visible);
}

TEST_F(LevelPause, OnItsTitleCardOrResultsTheLevelKeepsItsClockAndInput) {
    for (const char* label : {"start", "cong", "add", "inst"}) {
        level->label = label;
        level->trace.clear();
        driver().background();
        EXPECT_EQ(level->trace, "music-off ") << label;
        ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
        EXPECT_EQ(level->trace, "music-off ") << label;
        EXPECT_TRUE(shell().commonObj->pausevar) << label;  // the level's start clears it
    }
}

TEST_F(LevelPause, BackKeyInALevelShowsTheExitPanelOnItsLevelPage) {
    driver().back();
    EXPECT_TRUE(pause().exit_panel->visible);
    EXPECT_EQ(pause().exit_panel->currentFrame(), 2);
    ASSERT_TRUE(driver().press("exit_panel.exit_btn")) << driver().error();
    EXPECT_FALSE(rt().closeRequested());
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_TRUE(shell().find("MC") == nullptr || shell().find("MC")->children().empty());
}

// --- push set-up

struct PushSetUp : GameTest {};

TEST_F(PushSetUp, AsksOnceThenRegistersAtTheNextStartWithoutShowingTheToken) {
    boot();
    ASSERT_TRUE(waitFor("promote"));
    const PushConfig& cfg = game->push().config();
    ASSERT_EQ(cfg.categories.size(), 1u);
    EXPECT_EQ(cfg.categories[0].id, "INVITE_CATEGORY");
    ASSERT_EQ(cfg.categories[0].actions.size(), 2u);
    EXPECT_EQ(cfg.categories[0].actions[0].id, "ACCEPT_IDENTIFIER");
    EXPECT_EQ(cfg.categories[0].actions[0].title, "Accept");
    EXPECT_FALSE(cfg.categories[0].actions[0].destructive);
    EXPECT_EQ(cfg.categories[0].actions[1].id, "DELETE_IDENTIFIER");
    EXPECT_EQ(cfg.categories[0].actions[1].title, "Delete");
    EXPECT_TRUE(cfg.categories[0].actions[1].destructive);
    ASSERT_EQ(cfg.channels.size(), 1u);
    EXPECT_EQ(cfg.channels[0].id, "test_channel");
    EXPECT_EQ(cfg.channels[0].name, "Test Channel");
    rt().advance(1000);
    EXPECT_EQ(game->push().authorisation(), PushAuthorisation::Authorised);

    ::testing::internal::CaptureStderr();
    boot();
    ASSERT_TRUE(waitFor("promote"));
    rt().advance(1000);
    std::string said = ::testing::internal::GetCapturedStderr();
    std::ifstream state(data.file("push.json"));
    std::string token = nlohmann::json::parse(state).value("token", "");
    ASSERT_GE(token.size(), 16u);
    EXPECT_NE(said.find("push: registered"), std::string::npos) << said;
    EXPECT_EQ(said.find(token), std::string::npos) << said;
}

TEST_F(PushSetUp, DeniedOpensTheDeviceSettingsAndMissingSkipsIt) {
    {
        std::ofstream(data.file("push.json")) << R"({"authorisation": "denied", "token": ""})";
    }
    boot();
    ASSERT_TRUE(waitFor("promote"));
    EXPECT_EQ(game->push().settingsOpened(), 1);
    boot({{"push", ServiceMode::Missing}});
    ASSERT_TRUE(waitFor("promote"));
    EXPECT_FALSE(part<PushRegistration>().pushSetUp);
    EXPECT_TRUE(game->push().config().categories.empty());
}

}  // namespace

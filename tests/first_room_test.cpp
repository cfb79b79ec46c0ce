// The smallest level, the one docs/levels.md walks through, on the whole
// program: installed as the package of level 1, played by its walkthrough
// from a first start through its title card to its results, and its package
// checked against what its class needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "first_room.h"
#include "game_harness.h"
#include "platform/content/package.h"
#include "shell/level_hosting.h"

using namespace vella;
using namespace vella::testing;

VELLA_CLASS(GameMc_FirstRoom, (GameMc_FirstRoom::needs()));

namespace {

constexpr int kLevel = GameMc_FirstRoom::kLevel;

Package firstRoom() {
    PackageResult r = readCompiledFile(packagesDir() + "/FirstRoom.vpk");
    EXPECT_TRUE(r) << r.error.describe();
    return r ? std::move(*r.package) : Package{};
}

struct FirstRoom : GameTest {
    TempFolder levels, shots;

    // The package as a level's: named VLM_1, its document under that name.
    void SetUp() override {
        Package p = firstRoom();
        p.name = LevelHosting::packageName(kLevel);
        for (SymbolDef& s : p.symbols)
            if (s.linkage == "FirstRoom") s.linkage = p.name;
        std::ofstream(levels.file(p.name + ".vpk"), std::ios::binary) << compilePackage(p);
        levelsDir = levels.path();
        boot();
        driver().shotsDir = shots.path();
    }
    GameMc_FirstRoom* level() { return dynamic_cast<GameMc_FirstRoom*>(shell().runningLevel()); }
};

TEST_F(FirstRoom, ItsWalkthroughPlaysFromTheTitleCardToTheResults) {
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/tests/data/FirstRoom.play");
    int n = 0;
    bool sawTitleCard = false;
    for (std::string line; std::getline(in, line);) {
        ++n;
        ASSERT_TRUE(driver().runLine(line)) << "line " << n << ": " << driver().error();
        if (level() && level()->gameMc->currentLabel() == "start" && !sawTitleCard) {
            sawTitleCard = true;
            EXPECT_EQ(level()->checkTables(), std::vector<std::string>{});
        }
    }
    ASSERT_GT(n, 10);
    EXPECT_TRUE(sawTitleCard);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->gameMc->currentLabel(), "cong");
    EXPECT_EQ(level()->results.pcount, 100);
    EXPECT_EQ(level()->results.lastStars, 3);
    EXPECT_TRUE(shell().levelCompleted(kLevel));
    for (const char* sound : {"collect_1", "objmove_1", "door_1", "clap_1", "congs_1"}) {
        const auto played = soundsPlayed();
        EXPECT_NE(std::find(played.begin(), played.end(), sound), played.end()) << sound;
    }
    for (const char* png : {"first-room-title.png", "first-room.png", "first-room-results.png"})
        EXPECT_GT(std::filesystem::file_size(shots.file(png)), 1000u) << png;
}

TEST(FirstRoomPackage, HoldsWhatTheTemplateAndTheLevelNeed) {
    std::vector<Package> pkgs{firstRoom()};
    PackageResult cui = readCompiledFile(packagesDir() + "/Harlune_CUI.vpk");
    ASSERT_TRUE(cui) << cui.error.describe();
    pkgs.push_back(*cui.package);
    // The build's checker cannot see a class of the tests; this can.
    ClassNeeds needs = registeredClassNeeds();
    ASSERT_TRUE(needs.count("GameMc_FirstRoom"));
    for (const auto& p : checkPackages(pkgs, needs))
        if (p.find("FirstRoom") != std::string::npos) ADD_FAILURE() << p;
    // Without one of the template's sounds the package fails its check.
    Package silent = firstRoom();
    std::erase_if(silent.sounds, [](const SoundDef& s) { return s.name == "clap_1"; });
    pkgs[0] = silent;
    bool refused = false;
    for (const auto& p : checkPackages(pkgs, needs))
        refused = refused || p.find("needs the sound \"clap_1\"") != std::string::npos;
    EXPECT_TRUE(refused);
}

}  // namespace

// The shell's start-up on the virtual clock: every stage at its delay, the
// package chain, going to the background in each stage, the back key and the
// exit panel, the menu music and the analytics events.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "game_harness.h"
#include "platform/content/package.h"
#include "platform/scene/library.h"
#include "shell/common_code.h"
#include "platform/core/file_system.h"

using namespace vella;
using namespace vella::testing;

namespace {

struct Startup : GameTest {};

TEST_F(Startup, FirstStartReachesTitleThroughEveryStageAtItsDelay) {
    boot();
    ASSERT_TRUE(waitFor("declaration"));
    // The intro, shown from its frame 2, hands over on reaching frame 40.
    EXPECT_EQ(now(), (40 - 2) * rt().frameMs());
    // Each stage stays for its wait of the frame table, not a moment less or
    // more, and hands over to the next stage only.
    const int64_t declared = now();
    for (int f = kDeclaration; f < kPreloader; ++f) {
        const ShellFrameRow& stage = shellFrameRow(f);
        ASSERT_GT(stage.holdMs, 0) << stage.label;
        rt().advance(stage.holdMs - 1);
        EXPECT_EQ(shell().currentFrame(), f) << stage.label << " left early";
        rt().advance(1);
        EXPECT_EQ(shell().currentFrame(), f + 1) << stage.label;
        EXPECT_EQ(shell().currentLabel(), shellFrameRow(f + 1).label);
    }
    EXPECT_EQ(now() - declared, 12600) << "the fixed waits add up to 12.6 s";
    int64_t at = now();
    // The seven panel packages, strictly one after another.
    std::vector<int> seen{shell().EFFNO};
    auto onTitle = [&] { return std::find(arrivals.begin(), arrivals.end(), "Title") != arrivals.end(); };
    while (!onTitle() && now() - at < 10000) {
        rt().advance(1);
        if (shell().EFFNO != seen.back()) seen.push_back(shell().EFFNO);
    }
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(shell().currentLabel(), "LangBg") << "a first start goes on from the title to the language screen";
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(shell().arrSwfUrl, (std::vector<std::string>{"TITLE_panel", "EARNCOIN_panel", "ENTEREXIT_panel",
                                                          "LEVELS_panel", "HSW_panel", "ACHIEVEMENT_panel",
                                                          "LANGUAGE_panel"}));
    EXPECT_TRUE(shell().loadFailures.empty());
    // A level can be handed over from here on: the bridge is there.
    EXPECT_NE(shell().commonObj, nullptr);
    rt().advance(2000);  // the common UI package, read alongside
    EXPECT_EQ(shell().commonObj, CommonCode::getInstance());
    EXPECT_NE(shell().cuiRoot, nullptr);
}

TEST_F(Startup, EveryLinkageNameTheGameAsksForCanBeMade) {
    boot();
    ASSERT_TRUE(waitFor("Title"));
    rt().advance(2000);
    // Everything the shell and the common UI make by name, as their classes declare it.
    const ClassNeeds needs = registeredClassNeeds();
    for (const char* cls : {"AppShell", "CuiRoot"})
        for (const auto& need : needs.at(cls))
            if (need.rfind("symbol:", 0) == 0) {
                ClipPtr made = shell().getClass(need.substr(7));
                ASSERT_NE(made, nullptr) << need;
                EXPECT_EQ(made->symbol()->linkage, need.substr(7));
            }
    // The level music is a library sound, played by whoever makes it.
    for (const char* n : {"soundBg", "Mainsound", "clicknew1", "cubes"})
        EXPECT_NE(shell().sndAD->findSound(n), nullptr) << n;
}

TEST_F(Startup, FirstStartWritesTheRecordAtTheStagesThatSave) {
    boot();
    ASSERT_TRUE(waitFor("ganalytics"));
    auto rec = game->storage().read("vellamora.conf");
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->get("ReadPrivacy").truthy());
    EXPECT_FALSE(rec->has("tcoin"));
    ASSERT_TRUE(waitFor("coremob"));
    EXPECT_EQ(game->storage().read("vellamora.conf")->get("SessionNumber").toInt(), 2);
    ASSERT_TRUE(waitFor("Title"));
    rec = game->storage().read("vellamora.conf");
    EXPECT_EQ(rec->get("tcoin").toInt(), 30);
    EXPECT_TRUE(rec->get("IEntered").truthy());
}

TEST_F(Startup, MissingShippedPackageStopsWithAClearErrorNamingIt) {
    // A copy of the shipped packages with one panel package gone.
    TempFolder shipped;
    namespace fs = std::filesystem;
    fs::create_directories(shipped.file("packages"));
    for (const auto& e : fs::directory_iterator(packagesDir()))
        if (e.path().filename() != "HSW_panel.vpk")
            fs::copy(e.path(), shipped.file("packages") + "/" + e.path().filename().string(),
                     fs::copy_options::recursive);
    GameConfig cfg;
    cfg.dataDir = data.path();
    cfg.cloudDir = cloud.path();
    cfg.packagesDir = shipped.file("packages");
    game = std::make_unique<Game>(cfg);
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(waitFor("preloader"));
    rt().advance(5000);
    EXPECT_EQ(shell().currentLabel(), "preloader");
    EXPECT_EQ(shell().loadFailures, std::vector<std::string>{"HSW_panel"});
    Clip* panel = shell().find("loadError");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShown());
    EXPECT_NE(panel->find("txt")->text().find("Package HSW_panel could not be loaded"), std::string::npos);
}

// --- going to the background

struct Background : GameTest {
    // Reaches the stage, then sends the application to the background.
    void backgroundAt(const std::string& label) {
        boot();
        ASSERT_TRUE(waitFor(label)) << label;
        driver().background();
    }
    bool popupShown() { return shell().find("popupMc")->visible; }
};

TEST_F(Background, EarlyStagesCloseTheApplication) {
    for (const char* label : {"", "declaration", "purchase"}) {
        boot();
        if (*label) {
            ASSERT_TRUE(waitFor(label));
        }
        driver().background();
        EXPECT_TRUE(rt().closeRequested()) << label;
        EXPECT_FALSE(popupShown()) << label;
    }
}

TEST_F(Background, MiddleStagesChangeNothingAndStartUpGoesOn) {
    for (const char* label : {"ganalytics", "admob", "promote", "coremob"}) {
        backgroundAt(label);
        EXPECT_FALSE(rt().closeRequested()) << label;
        EXPECT_FALSE(popupShown()) << label;
        EXPECT_TRUE(waitFor("Title")) << label;
    }
}

TEST_F(Background, FromPreloaderOnItPausesSavesAndStopsSound) {
    for (const char* label : {"preloader", "Title"}) {
        backgroundAt(label);
        int stops = game->recordedSound()->stopAllCount;
        std::filesystem::remove(game->storage().pathOf("vellamora.conf"));
        driver().background();
        EXPECT_TRUE(popupShown()) << label;
        EXPECT_FALSE(rt().closeRequested()) << label;
        EXPECT_GT(game->recordedSound()->stopAllCount, stops) << label;
        auto rec = game->storage().read("vellamora.conf");
        ASSERT_TRUE(rec) << label;
        EXPECT_EQ(rec->get("currarr").toInt(), 1);
        EXPECT_TRUE(rec->get("bgsoundon").truthy());
    }
}

TEST_F(Background, ContinueOnTheMenusHidesThePopupAndRestartsTheMusic) {
    backgroundAt("Title");
    EXPECT_EQ(game->recordedSound()->live.size(), 0u);
    driver().foreground();
    EXPECT_TRUE(popupShown());  // stays until continue
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(rt().sound().musicName(), "Mainsound");
    EXPECT_EQ(game->recordedSound()->live.size(), 1u);  // the click was cut by the stop
}

TEST_F(Background, PauseDuringTheLoadsNeverPlaysTheMenuMusicTwice) {
    boot();
    ASSERT_TRUE(waitFor("preloader"));
    driver().background();
    ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
    ASSERT_TRUE(waitFor("Title"));
    int music = 0;
    for (const auto& p : game->recordedSound()->played)
        if (p.name == "Mainsound" &&
            std::count(game->recordedSound()->live.begin(), game->recordedSound()->live.end(), p.channel))
            ++music;
    EXPECT_EQ(music, 1);
}

TEST_F(Background, SoundFlagsSilenceEffectsAndMusicApart) {
    struct Case {
        bool effects, music;
        bool clickHeard, musicHeard;
    } cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false}};
    for (const auto& c : cases) {
        boot();
        ASSERT_TRUE(waitFor("preloader"));
        shell().effctsound = c.effects;
        shell().bgsoundon = c.music;
        ASSERT_TRUE(waitFor("Title"));
        EXPECT_EQ(rt().sound().musicName() == "Mainsound", c.musicHeard);
        game->recordedSound()->played.clear();
        shell().btnSoundFun();
        auto played = soundsPlayed();
        EXPECT_EQ(played == std::vector<std::string>{"clicknew1"}, c.clickHeard);
    }
}

TEST_F(Background, MenuMusicLoopsAtHalfVolume) {
    boot();
    ASSERT_TRUE(waitFor("Title"));
    const auto& played = game->recordedSound()->played;
    auto music = std::find_if(played.begin(), played.end(), [](const auto& p) { return p.name == "Mainsound"; });
    ASSERT_NE(music, played.end());
    EXPECT_DOUBLE_EQ(music->volume, 0.5);
    EXPECT_EQ(music->loops, -1);
}

// --- the back key

struct BackKey : GameTest {};

TEST_F(BackKey, DoesNothingUpToPreloader) {
    boot();
    for (const char* label : {"declaration", "admob", "preloader"}) {
        ASSERT_TRUE(waitFor(label));
        driver().back();
        EXPECT_FALSE(rt().closeRequested()) << label;
        EXPECT_EQ(pause().Exit_count, 0) << label;
    }
}

TEST_F(BackKey, TogglesTheExitPanelOnTheMenusAndQuitCloses) {
    boot();
    ASSERT_TRUE(waitFor("Title"));
    ASSERT_NE(pause().exit_panel, nullptr);
    EXPECT_FALSE(pause().exit_panel->visible);
    driver().back();
    EXPECT_TRUE(pause().exit_panel->visible);
    EXPECT_EQ(pause().exit_panel->currentFrame(), 1);
    driver().back();
    EXPECT_FALSE(pause().exit_panel->visible);
    driver().back();
    ASSERT_TRUE(driver().press("exit_panel.enter_inside")) << driver().error();
    EXPECT_FALSE(pause().exit_panel->visible);
    EXPECT_EQ(pause().Exit_count, 0);
    driver().back();
    ASSERT_TRUE(driver().press("exit_panel.exit_btn")) << driver().error();
    EXPECT_TRUE(rt().closeRequested());
}

// --- analytics

struct Events : GameTest {};

TEST_F(Events, EachEventCarriesExactlyItsNameAndParameters) {
    boot();
    ASSERT_TRUE(waitFor("ganalytics"));
    ASSERT_TRUE(driver().press("newReleaseButton")) << driver().error();
    shell().logLevelStartEvent("12");
    shell().logLevelEndEvent("7");
    ASSERT_TRUE(waitFor("Title"));
    ASSERT_TRUE(game->ads().isLoaded());
    game->ads().show();
    rt().advance(game->ads().showMs + 1000);
    std::vector<std::pair<std::string, nlohmann::json>> got;
    for (const auto& e : events()) got.emplace_back(e["event"], e["params"]);
    using J = nlohmann::json;
    const std::string fallback = shell().ctx.settings.fallbackPromotionName;
    std::vector<std::pair<std::string, J>> want = {
        {"NEW_RELEASE", J{{"item_id", fallback}, {"content_type", "NEW_RELEASE"}}},
        {"LEVEL_START", J{{"level_name", "12"}, {"content_type", "LEVEL_STARTED"}}},
        {"LEVEL_END", J{{"level_name", "7"}, {"content_type", "LEVEL_ENDED"}}},
        {"REWARDED_AD-SUCCESS", J{{"item_id", "REWARD_AD"}, {"content_type", "REWARD_AD_SUCCESS"}}},
        {"REWARDED_AD-SUCCESS", J{{"item_id", "REWARD_AD"}, {"content_type", "REWARD_AD_SUCCESS"}}},
    };
    EXPECT_EQ(got, want);
}

TEST_F(Events, RewardedVideoPausesAndItsClosingContinues) {
    boot();
    ASSERT_TRUE(waitFor("Title"));
    game->ads().show();
    rt().advance(100);
    EXPECT_TRUE(shell().find("popupMc")->visible);
    EXPECT_EQ(rt().sound().musicName(), "");
    rt().advance(game->ads().showMs + 1000);
    EXPECT_FALSE(shell().find("popupMc")->visible);
    EXPECT_EQ(rt().sound().musicName(), "Mainsound");
}

// --- saving that fails

// With the disk full, a read-only folder or an unreadable record, a whole
// level was once played with a line on stderr as the only sign. The player
// is told once a cause, in the player's language, plays on, and every save
// tries again.
TEST_F(Startup, SavingThatFailsIsToldOnceACauseAndEverySaveTriesAgain) {
    ObjectStore(data.path()).write("vellamora.conf", Value::newMap({{"tcoin", 30}, {"data", Value::newMap()},
                                                                    {"IEntered", true}, {"LangPanelSaw", true},
                                                                    {"Language", "french"}, {"Langstr", "3"}}));
    FaultyFileSystem fs;
    files = &fs;
    ::testing::internal::CaptureStderr();
    boot();
    // Read at "declaration"; from then on the disk is full.
    ASSERT_TRUE(waitFor("declaration"));
    fs.failPathsContaining("vellamora.conf");
    fs.failWith(ENOSPC);
    ASSERT_TRUE(waitFor("Title"));
    Clip* notice = shell().find("saveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->visible);
    EXPECT_EQ(notice->currentFrame(), static_cast<int>(SaveProblem::Full));
    ASSERT_NE(notice->find("txt"), nullptr);
    EXPECT_EQ(notice->find("txt")->currentLabel(), "french");
    EXPECT_EQ(shell().currentLabel(), "Title") << "the game plays on";

    ASSERT_TRUE(driver().tap("saveNotice.btnClose")) << driver().error();
    EXPECT_FALSE(notice->visible);
    rt().handle([&] { shell().MainStorage(); });
    EXPECT_FALSE(notice->visible) << "once a cause";

    fs.failWith(EROFS);
    rt().handle([&] { shell().MainStorage(); });
    EXPECT_TRUE(notice->visible);
    EXPECT_EQ(notice->currentFrame(), static_cast<int>(SaveProblem::ReadOnly));
    ::testing::internal::GetCapturedStderr();

    // The disk has room again: the very next save writes.
    fs.reset();
    rt().handle([&] {
        shell().totalCoins = 44;
        shell().MainStorage();
    });
    EXPECT_EQ(ObjectStore(data.path()).read("vellamora.conf")->get("totalCoins"), Value(44));
    EXPECT_EQ(shell().saveProblems(), (std::vector<SaveProblem>{SaveProblem::Full, SaveProblem::ReadOnly}));
}

// The record is there but cannot be read (no permission, an I/O error; a
// superuser reads through permissions, so the fault is injected): it is never
// written over, and the player hears why the progress is not saved.
TEST_F(Startup, AnUnreadableRecordIsToldAsTheReasonProgressIsNotSaved) {
    ObjectStore(data.path()).write("vellamora.conf", Value::newMap({{"tcoin", 30}, {"data", Value::newMap()},
                                                                    {"totalCoins", 777}}));
    const std::string before = *ObjectStore(data.path()).readBytes("vellamora.conf");
    FaultyFileSystem fs;
    files = &fs;
    fs.failReadsContaining("vellamora.conf");
    ::testing::internal::CaptureStderr();
    boot();
    ASSERT_TRUE(reachTitle());
    ::testing::internal::GetCapturedStderr();
    Clip* notice = shell().find("saveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->visible);
    EXPECT_EQ(notice->currentFrame(), static_cast<int>(SaveProblem::Unreadable));
    EXPECT_EQ(notice->find("txt")->currentLabel(), "english");
    EXPECT_EQ(*ObjectStore(data.path()).readBytes("vellamora.conf"), before);
}

// --- the program itself

TEST(Program, HeadlessScriptGoesOnToTheMapAndSettingsAndWritesScreenshots) {
    TempFolder data, shots;
    std::string cmd = std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " --shots " + shots.path() +
                      " --play " + VELLA_SOURCE_DIR + "/tools/demo.play > " + shots.file("out.txt") + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream out(shots.file("out.txt"));
    std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_EQ(rc, 0) << text;
    for (const char* step : {"> expect shell Title", "> expect shell gameselection", "> expect shell settingpanel"})
        EXPECT_NE(text.find(step), std::string::npos) << step << "\n" << text;
    for (const char* png : {"intro.png", "language.png", "title.png", "map.png", "settings.png", "privacy.png"})
        EXPECT_GT(std::filesystem::file_size(shots.file(png)), 1000u) << png;
}

TEST(Program, BadScriptsAndFilesExitWithStatusOneAndSayWhy) {
    TempFolder data;
    std::ofstream(data.file("bad.play")) << "wait 10\ntap nosuchclip\n";
    std::ofstream(data.file("forever.play")) << "wait 10\nwait 9223372036854775807\n";
    std::ofstream(data.file("short.play")) << "wait 10\n";
    std::filesystem::create_directory(data.file("folder.play"));
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--play " + data.file("bad.play"), 1, "line 2: no clip matches \"nosuchclip\""},
        {"--play " + data.file("forever.play"), 1, "line 2: wait: 9223372036854775807 ms is more than a day"},
        {"--play " + data.file("folder.play"), 1, "cannot read the play script"},
        {"--play " + data.file("absent.play"), 1, "cannot read the play script"},
        {"--play /dev/zero", 1, "not a regular file"},
        // An endless settings file is cut off at its limit; the game plays on.
        {"--settings /dev/zero --play " + data.file("short.play"), 0, "larger than"},
    };
    for (const Case& c : cases) {
        // `timeout` turns a hang into a failure with status 124.
        std::string cmd = "timeout 60 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " " +
                          c.args + " > " + data.file("out.txt") + " 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream out(data.file("out.txt"));
        std::string text((std::istreambuf_iterator<char>(out)), {});
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << c.args << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args << "\n" << text;
    }
}

// A play script on a FIFO is read once its writer has come and gone, and a
// second copy of the game on the same data folder stops at once, saying why,
// while the first one (waiting for its script) holds the folder.
TEST(Program, AFifoScriptWaitsForItsWriterAndASecondCopyOnItsFolderExitsOne) {
    TempFolder data;
    ASSERT_EQ(::mkfifo(data.file("late.play").c_str(), 0600), 0);
    std::ofstream(data.file("short.play")) << "wait 10\n";
    auto program = [&](const std::string& script, const std::string& out) {
        return "timeout 60 " + std::string(VELLA_BINARY) + " --headless --data-dir " + data.path() + " --play " +
               script + " > " + data.file(out) + " 2>&1";
    };
    int firstRc = -1;
    std::thread first([&] { firstRc = std::system(program(data.file("late.play"), "first.txt").c_str()); });
    // The first copy holds the folder from before its start until it exits;
    // it waits on its script meanwhile.
    for (int i = 0; i < 200 && !std::filesystem::exists(data.file(".vellamora.lock")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int secondRc = std::system(program(data.file("short.play"), "second.txt").c_str());
    std::ifstream secondOut(data.file("second.txt"));
    std::string second((std::istreambuf_iterator<char>(secondOut)), {});
    EXPECT_EQ(WEXITSTATUS(secondRc), 1) << second;
    EXPECT_NE(second.find("the game is already running with the data folder"), std::string::npos) << second;

    // The writer comes late; the script's failing step must be run, not an
    // empty script taken as success.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    { std::ofstream(data.file("late.play")) << "wait 10\ntap nosuchclip\n"; }
    first.join();
    std::ifstream firstOut(data.file("first.txt"));
    std::string text((std::istreambuf_iterator<char>(firstOut)), {});
    EXPECT_EQ(WEXITSTATUS(firstRc), 1) << text;
    EXPECT_NE(text.find("line 2: no clip matches \"nosuchclip\""), std::string::npos) << text;

    // Once it has gone, the folder is free again.
    int thirdRc = std::system(program(data.file("short.play"), "third.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(thirdRc), 0);
}

}  // namespace

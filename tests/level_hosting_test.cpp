// Level hosting on the whole program with a small level of the tests' own:
// the hand-over's order, leaving and entering again across a restart,
// completion and the next button at a chapter's end, remote levels from a
// loopback server (signed, tampered, for another name, of an unknown class),
// and what must stop when a level or its load goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game_harness.h"
#include "hosted_level.h"
#include "loopback_server.h"
#include "platform/content/package.h"
#include "platform/net/signing.h"
#include "platform/scene/tween.h"
#include "services/online_services.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"

using namespace vella;
using namespace vella::testing;

VELLA_CLASS(HostedLevel, {"child:gameMc"});
VELLA_CLASS(HostedLevelRoot, {"child:gamecontainer"});

namespace {

// The test level's package as the package of level n: named VLM_n, with its
// document under that name; `change` may spoil it further.
std::string levelPackage(int n, const std::function<void(Package&)>& change = {}) {
    PackageResult r = readCompiledFile(packagesDir() + "/HostedLevel.vpk");
    if (!r) {
        ADD_FAILURE() << r.error.describe();
        return {};
    }
    Package p = std::move(*r.package);
    p.name = LevelHosting::packageName(n);
    for (SymbolDef& s : p.symbols)
        if (s.linkage == "HostedLevelRoot") {
            s.linkage = p.name;
            s.className = "HostedLevelRoot";
        }
    if (change) change(p);
    return compilePackage(p);
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct LevelHostingTest : GameTest {
    TempFolder levels;

    void SetUp() override {
        levelsDir = levels.path();
        for (int n = 1; n <= LevelHosting::OfflineFileCount; ++n) writeLevel(n, levelPackage(n));
        hostedTrace().clear();
    }
    void writeLevel(int n, const std::string& bytes) {
        std::ofstream(levels.file(LevelHosting::packageName(n) + ".vpk"), std::ios::binary) << bytes;
    }

    LevelHosting& host() { return *shell().findPart<LevelHosting>(); }
    LevelMap& map() { return *shell().findPart<LevelMap>(); }

    // Booted (again) on the same data folder and standing on the level map.
    void onMap() {
        boot();
        ASSERT_TRUE(reachTitle());
        ASSERT_TRUE(driver().runLine("tap start_mc")) << driver().error();
        ASSERT_EQ(shell().currentLabel(), "gameselection");
    }
    // The player taps the level's button (locked chapters too: the map's own
    // handler, as a locker would take the touch).
    void tapLevel(int n) {
        rt().handle([&] { map().onSlideChange(map().button(n)); });
    }
    // Moves time (and, for remote levels, real time) on until the level is
    // shown, an error shows, or the limit passes.
    bool settle(int64_t maxMs = 8000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int64_t t = 0; t < maxMs && std::chrono::steady_clock::now() < until; t += 10) {
            auto st = host().stage();
            if (st == LevelHosting::Stage::Shown || st == LevelHosting::Stage::LoadError ||
                st == LevelHosting::Stage::Idle)
                return true;
            rt().advance(10);
            if (LevelHosting::isRemote(shell().ssst)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void enter(int n) {
        tapLevel(n);
        ASSERT_TRUE(settle());
        ASSERT_EQ(host().stage(), LevelHosting::Stage::Shown) << host().loadError;
    }
    // The remote folder on the loopback server, the network reported up (the
    // test settings' probe never answers).
    void networkUp() {
        part<Connectivity>().monitor->stop();
        part<Connectivity>().isNetworkFailed = false;
    }
    void remoteOn(LoopbackServer& server, const KeyPair& keys) {
        networkUp();
        shell().srcUrl = server.url("/levels/");
        shell().ctx.settings.packagePublicKey = keys.publicKey.toText();
    }
    HostedLevel* level() { return dynamic_cast<HostedLevel*>(shell().runningLevel()); }
    void go(const std::string& label) {
        rt().handle([&] { level()->gameMc->gotoAndStop(label); });
    }
    void leave() {
        rt().handle([&] {
            shell().MenuVar = false;
            shell().LevelVar = true;
            shell().MainMenu();
        });
    }
    Value shardSave(int n) {
        auto shard = game->storage().read(ShellRecord::shardFileFor(n));
        return shard ? shard->get(gameKey(n)) : Value();
    }
    bool traced(const std::string& line) {
        auto& t = hostedTrace();
        return std::find(t.begin(), t.end(), line) != t.end();
    }
};

// --- entering

TEST_F(LevelHostingTest, HandOverRunsInItsOrderAfterTheFakeBar) {
    onMap();
    tapLevel(5);
    EXPECT_EQ(shell().currentLabel(), "game page");
    EXPECT_EQ(host().stage(), LevelHosting::Stage::FakeBar) << "a shipped level waits for the whole bar";
    EXPECT_FALSE(shell().find("homebtn")->visible);
    rt().advance(1500);
    EXPECT_FALSE(shell().find("homebtn")->visible) << "no home button in the first 1600 ms";
    rt().advance(200);
    EXPECT_TRUE(shell().find("homebtn")->visible);
    ASSERT_TRUE(settle());
    ASSERT_EQ(host().stage(), LevelHosting::Stage::Shown) << host().loadError;

    EXPECT_EQ(hostedTrace(), (std::vector<std::string>{"objCommon",
                                                       "init walkNO=5 pausevar=false reached=yes placed=yes",
                                                       "getAccess 5", "fcall new", "start"}));
    EXPECT_TRUE(driver().runLine("expect level start")) << driver().error();
    EXPECT_EQ(shell().walkNO, 5);
    EXPECT_EQ(shell().find("MC")->y, 0);
    EXPECT_EQ(shell().commonObj->rootAccess().get(), static_cast<ShellApi*>(&shell()));
    auto ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back()["event"], "LEVEL_START");
    EXPECT_EQ(ev.back()["params"][analytics::kLevelName], "5");
}

// The bridge keeps no settings of its own: what the player changes on the
// shell, in a level too, is what the levels read from it.
TEST_F(LevelHostingTest, TheBridgeReadsTheShellsSettingsAndHasDefaultsWithoutOne) {
    const CommonCode alone;
    EXPECT_TRUE(alone.effctsound());
    EXPECT_TRUE(alone.bgsoundon());
    EXPECT_EQ(alone.Language(), "english");
    EXPECT_EQ(alone.Langstr(), "");

    onMap();
    enter(3);
    const CommonCode& bridge = *shell().commonObj;
    for (bool on : {false, true}) {
        shell().setEffectsOn(on);
        shell().setMusicOn(!on);
        EXPECT_EQ(bridge.effctsound(), on);
        EXPECT_EQ(bridge.bgsoundon(), !on);
    }
    shell().Language = "french";
    shell().Langstr = "3";
    EXPECT_EQ(bridge.Language(), "french");
    EXPECT_EQ(bridge.Langstr(), "3");
}

// A FIFO with no reader in the log's place once froze the game in open() at
// the level-start event.
TEST_F(LevelHostingTest, AnAnalyticsLogThatIsAFifoNeitherBlocksTheLevelNorTakesItsEvents) {
    ASSERT_EQ(::mkfifo(data.file("analytics.log").c_str(), 0600), 0);
    onMap();
    enter(5);
    EXPECT_TRUE(driver().runLine("expect level start")) << driver().error();
    // With a reader the open itself would succeed: the event still goes nowhere.
    int reader = ::open(data.file("analytics.log").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    leave();
    enter(5);
    char buf[256];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0) << "nothing is written into a FIFO";
    ::close(reader);
}

TEST_F(LevelHostingTest, LeftInPlayItResumesAndLeftFromItsResultsItStartsAnewAcrossRestarts) {
    onMap();
    enter(3);
    go("main1");
    rt().advance(3000);
    leave();
    EXPECT_TRUE(traced("removel"));
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_TRUE(shell().find("MC") == nullptr || shell().find("MC")->children().empty());
    EXPECT_EQ(shardSave(3).get("saved").toText(), "saved");
    EXPECT_EQ(shardSave(3).get("timeCount").toInt(), 3);

    onMap();  // a restart on the same data folder
    hostedTrace().clear();
    enter(3);
    EXPECT_TRUE(traced("fcall saved"));
    EXPECT_EQ(level()->timeCount, 3) << "the level resumes from its save";

    go("main1");
    rt().advance(2000);
    go("cong");
    hostedTrace().clear();
    leave();
    EXPECT_EQ(hostedTrace(), std::vector<std::string>{"clear"});
    EXPECT_TRUE(shardSave(3).isMap());
    EXPECT_FALSE(shardSave(3).has("saved")) << "the emptied save is stored";

    onMap();
    hostedTrace().clear();
    enter(3);
    EXPECT_TRUE(traced("fcall new"));
}

// --- completion

TEST_F(LevelHostingTest, CompletingLevelFiveCountsOnceAndTheNextButtonWaitsForChapterTwo) {
    onMap();
    enter(5);
    level()->stars = 3;
    go("main1");
    rt().advance(65000);
    go("cong");
    EXPECT_EQ(shell().SstarCount, 3);
    EXPECT_EQ(shell().StarArray.at(5).toInt(), 4);
    EXPECT_TRUE(shell().levelCompleted(5));
    EXPECT_TRUE(shell().arrWaitingRemove.contains(Value(6))) << "the next level is reached";
    EXPECT_TRUE(shell().chapterArr_lock.contains(Value(2))) << "chapter 2 is openable";
    EXPECT_EQ(shell().sharedobj3.get("LearderValue").toInt(), 1);
    EXPECT_EQ(level()->gameMc->find("mcGameCong.timeText")->text(), "01:05");
    EXPECT_EQ(level()->gameMc->find("mcGameCong.txtCoins")->text(), std::to_string(shell().totalCoins));
    EXPECT_TRUE(shell().find("FeedPanel")->visible) << "the rating prompt after level 5";
    shell().find("FeedPanel")->visible = false;

    // Chapter 2 is still closed: back to the map, on chapter 2's page.
    ASSERT_TRUE(driver().runLine("tap mcGameCong.next_btn")) << driver().error();
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_FALSE(shell().levelLoaded());
    EXPECT_EQ(shell().ssst, 6);
    EXPECT_EQ(map().strip()->x, -LevelMap::kPageWidth);
    EXPECT_FALSE(shardSave(5).has("saved")) << "level 5's save is empty";
    EXPECT_TRUE(shell().levelSaveInShard(6).isUndefined()) << "level 6's save is untouched";

    // Once the player opened chapter 2, completing level 5 again adds no
    // stars, and the next button goes straight on to level 6.
    shell().chapterArr.push(2);
    enter(5);
    level()->stars = 1;
    go("main1");
    go("cong");
    EXPECT_EQ(shell().SstarCount, 3) << "stars are added on the first completion only";
    EXPECT_EQ(shell().StarArray.at(5).toInt(), 2);
    // The rating prompt again, and an achievement's message over it.
    for (const char* over : {"FeedPanel", "achieveMsg1"}) shell().find(over)->visible = false;
    ASSERT_TRUE(driver().runLine("tap mcGameCong.next_btn")) << driver().error();
    rt().advance(1);
    EXPECT_EQ(shell().currentLabel(), "game page");
    ASSERT_TRUE(settle());
    EXPECT_EQ(host().stage(), LevelHosting::Stage::Shown) << host().loadError;
    EXPECT_EQ(shell().walkNO, 6);
    EXPECT_TRUE(shell().arrcurrentLevel.deepEquals(Value::newList({"", 6})));
}

TEST_F(LevelHostingTest, TheNextButtonAfterTheLastLevelReturnsToTheMap) {
    LoopbackServer server;
    KeyPair keys = KeyPair::generate();
    const std::string bytes = levelPackage(101);
    server.route("/levels/VLM_101.vpk", Route{200, bytes});
    server.route("/levels/VLM_101.vpk.sig", Route{200, signDetached(bytesOf(bytes), keys.secretKey)});
    onMap();
    remoteOn(server, keys);
    enter(101);
    go("cong");
    EXPECT_FALSE(shell().arrWaitingRemove.contains(Value(102))) << "there is no level 102";
    ASSERT_TRUE(driver().runLine("tap mcGameCong.next_btn")) << driver().error();
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_EQ(shell().ssst, 101);
    EXPECT_FALSE(shell().levelLoaded());
}

TEST_F(LevelHostingTest, AfterCompletionTheDroppedSaveIsNotWrittenBack) {
    onMap();
    enter(4);
    go("main1");
    rt().advance(2000);
    level()->cleanAfterResults = false;
    go("cong");
    driver().background();
    EXPECT_TRUE(shell().Game[4].isMap());
    EXPECT_FALSE(shell().Game[4].has("saved")) << "the background's save did not bring the old one back";
    EXPECT_FALSE(shell().sharedobj3.get("Game4").has("saved"));
}

// --- remote levels

TEST_F(LevelHostingTest, RemoteLevelsAreRefusedOfflineAndRunOnlyWhenSignedForTheirOwnName) {
    LoopbackServer server;
    KeyPair keys = KeyPair::generate();
    auto serve = [&](int n, const std::string& bytes, const std::string& signedBytes) {
        const std::string name = "/levels/" + LevelHosting::packageName(n) + ".vpk";
        server.route(name, Route{200, bytes});
        server.route(name + ".sig", Route{200, signDetached(bytesOf(signedBytes), keys.secretKey)});
    };
    std::string good = levelPackage(12);
    std::string tampered = good;
    tampered[tampered.size() / 2] ^= 0x20;
    std::string other = levelPackage(13);
    std::string unknown = levelPackage(14, [](Package& p) {
        for (SymbolDef& s : p.symbols)
            if (s.linkage == p.name) s.className = "GameMc_14";
    });
    serve(12, good, good);
    serve(13, tampered, good);
    serve(15, other, other);  // a signed package of level 13 under level 15's name
    serve(14, unknown, unknown);

    onMap();
    remoteOn(server, keys);
    part<Connectivity>().isNetworkFailed = true;
    tapLevel(11);
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_TRUE(shell().find("internetPopup")->visible) << "the no-internet notice";
    EXPECT_EQ(shell().ssst, 11);
    shell().find("internetPopup")->visible = false;
    part<Connectivity>().isNetworkFailed = false;

    struct Case {
        int level;
        bool runs;
    };
    for (const Case c : {Case{12, true}, Case{13, false}, Case{15, false}, Case{14, false}}) {
        SCOPED_TRACE(c.level);
        hostedTrace().clear();
        tapLevel(c.level);
        ASSERT_TRUE(settle());
        if (c.runs) {
            EXPECT_EQ(host().stage(), LevelHosting::Stage::Shown) << host().loadError;
            EXPECT_TRUE(traced("start"));
            leave();
        } else {
            EXPECT_EQ(host().stage(), LevelHosting::Stage::LoadError);
            EXPECT_TRUE(shell().find("refresBtn")->visible);
            EXPECT_TRUE(hostedTrace().empty()) << "nothing of it ran";
            EXPECT_FALSE(shell().levelLoaded());
            rt().advance(LevelHosting::kHomeButtonMs);
            ASSERT_TRUE(driver().runLine("tap homebtn")) << driver().error();
            EXPECT_EQ(shell().currentLabel(), "gameselection");
        }
    }
    EXPECT_NE(host().loadError.find("newer version"), std::string::npos) << host().loadError;
}

TEST_F(LevelHostingTest, RetryLoadsTheSameAddressAgain) {
    LoopbackServer server;
    KeyPair keys = KeyPair::generate();
    onMap();
    remoteOn(server, keys);
    tapLevel(20);
    ASSERT_TRUE(settle());
    ASSERT_EQ(host().stage(), LevelHosting::Stage::LoadError);
    EXPECT_FALSE(shell().find("loadtxt")->visible);
    const std::string bytes = levelPackage(20);
    server.route("/levels/VLM_20.vpk", Route{200, bytes});
    server.route("/levels/VLM_20.vpk.sig", Route{200, signDetached(bytesOf(bytes), keys.secretKey)});
    ASSERT_TRUE(driver().runLine("tap refresBtn")) << driver().error();
    EXPECT_FALSE(shell().find("refresBtn")->visible);
    EXPECT_TRUE(shell().find("loadtxt")->visible);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host().stage(), LevelHosting::Stage::Shown) << host().loadError;
}

// A level that came, or lies here, but cannot be read says so; only one that
// never came blames the connection.
TEST_F(LevelHostingTest, OnlyALevelThatNeverCameBlamesTheConnection) {
    LoopbackServer server;
    KeyPair keys = KeyPair::generate();
    std::filesystem::remove(levels.file(LevelHosting::packageName(3) + ".vpk"));
    writeLevel(4, "not a package at all");
    std::string tampered = levelPackage(13);
    tampered[tampered.size() / 2] ^= 0x20;
    server.route("/levels/VLM_13.vpk", Route{200, tampered});
    server.route("/levels/VLM_13.vpk.sig", Route{200, signDetached(bytesOf(levelPackage(13)), keys.secretKey)});
    onMap();
    remoteOn(server, keys);
    struct Case {
        int level;
        bool connection;
    };
    for (const Case c : {Case{3, false}, Case{4, false}, Case{13, false}, Case{20, true}}) {
        SCOPED_TRACE(c.level);
        tapLevel(c.level);
        ASSERT_TRUE(settle());
        ASSERT_EQ(host().stage(), LevelHosting::Stage::LoadError);
        for (const char* n : {"weak", "txtInfo1", "txtInfo2"}) EXPECT_EQ(shell().find(n)->visible, c.connection) << n;
        for (const char* n : {"txtInfo3", "txtInfo4"}) {
            EXPECT_EQ(shell().find(n)->visible, !c.connection) << n;
            EXPECT_EQ(shell().find(n)->currentFrameLabel(), "english") << n;
        }
        EXPECT_TRUE(shell().find("refresBtn")->visible);
        rt().advance(LevelHosting::kHomeButtonMs);
        ASSERT_TRUE(driver().runLine("tap homebtn")) << driver().error();
    }
}

TEST_F(LevelHostingTest, ProgressWithoutATotalKeepsTheBarOnItsFirstFrame) {
    onMap();
    networkUp();
    shell().ssst = 30;
    rt().handle([&] { host().GameLoaded(); });
    ASSERT_EQ(shell().currentLabel(), "game page");
    struct Case {
        uint64_t loaded, total;
        int frame;
    };
    for (const Case c : {Case{0, 0, 1}, Case{500, 0, 1}, Case{0, 100, 1}, Case{50, 100, 50}, Case{100, 100, 100},
                         Case{300, 100, 100}}) {
        host().progressListener(c.loaded, c.total);
        EXPECT_EQ(shell().find("LoaderBar1")->currentFrame(), c.frame) << c.loaded << "/" << c.total;
    }
}

// --- what stops

// Home during the fake bar, the background during it, home during a remote
// download: nothing of that level runs afterwards, and it starts later.
TEST_F(LevelHostingTest, ALoadLeftBehindNeverRunsAndTheLevelStartsLater) {
    LoopbackServer server;
    KeyPair keys = KeyPair::generate();
    const std::string bytes = levelPackage(25);
    server.route("/levels/VLM_25.vpk.sig", Route{200, signDetached(bytesOf(bytes), keys.secretKey)});
    enum How { HomeOnBar, BackgroundOnBar, HomeOnDownload };
    for (How how : {HomeOnBar, BackgroundOnBar, HomeOnDownload}) {
        SCOPED_TRACE(how);
        onMap();
        remoteOn(server, keys);
        hostedTrace().clear();
        server.route("/levels/VLM_25.vpk", LoopbackServer::stalled());
        const int n = how == HomeOnDownload ? 25 : 2;
        tapLevel(n);
        rt().advance(1700);
        if (how == BackgroundOnBar) driver().background();
        else ASSERT_TRUE(driver().runLine("tap homebtn")) << driver().error();
        EXPECT_EQ(shell().currentLabel(), "gameselection");
        for (int i = 0; i < 300; ++i) {
            rt().advance(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(hostedTrace().empty());
        EXPECT_FALSE(shell().levelLoaded());
        if (how == BackgroundOnBar) {
            ASSERT_TRUE(driver().runLine("press popupMc.continu")) << driver().error();
        }
        server.route("/levels/VLM_25.vpk", Route{200, bytes});
        enter(n);
        EXPECT_TRUE(traced("start"));
    }
}

// A level's timers, tweens, listeners on shell clips, looping sound and a
// hint waiting for its coins all end when the level is left (here by the
// exit panel's quit, over the hint panel); the coins of a late video are
// added and nothing is charged for the hint.
TEST_F(LevelHostingTest, LeavingEndsEverythingTheLevelArmedAndDropsALateGrant) {
    onMap();
    enter(2);
    go("main1");
    HostedLevel* lv = level();
    int fired = 0;
    ChannelId loop = 0;
    rt().handle([&] {
        Runtime& r = Runtime::current();
        r.scheduler().delay(lv->owner, 5000, [&] { ++fired; });
        r.scheduler().delay(lv->gameMc->owner, 5000, [&] { ++fired; });
        Clip* coins = shell().find("popupMc");
        coins->addEventListener(PointerType::Press, "levelProbe", lv->owner, [&](PointerEvent&) { ++fired; });
        TweenTo t;
        t.x = 500;
        r.tweens().start(lv->owner, coins->shared_from_this(), t, 5000, Ease::Linear, [&] { ++fired; });
        loop = r.sound().play(lv->owner, *lv->space(), "clicknew1", 1, -1);
        shell().totalCoins = 0;
        shell().charging()->deductHintPuzzleCoins(*lv, [&](bool) { ++fired; }, 2, 7, 1);
    });
    ASSERT_TRUE(game->recordedSound()->isPlaying(loop));
    for (const char* step : {"back", "press exit_btn", "release"}) ASSERT_TRUE(driver().runLine(step)) << driver().error();
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_FALSE(shell().levelLoaded());
    EXPECT_EQ(shardSave(2).get("saved").toText(), "saved") << "left in play: its save is stored";
    rt().advance(6000);
    shell().find("popupMc")->visible = true;
    driver().press("popupMc");
    shell().find("popupMc")->visible = false;
    rt().handle([&] { shell().findPart<VideoRewards>()->videoRewarded(); });
    rt().advance(500);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(shell().totalCoins, VideoRewards::kVideoCoins) << "the hint was not charged";
    EXPECT_FALSE(game->recordedSound()->isPlaying(loop)) << "the level's loop stopped";
}

}  // namespace

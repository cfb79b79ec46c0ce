// The online services' parts on a bare shell core: their saved keys, the
// connectivity verdicts they publish, and the cloud checks on their monitors.
#include <gtest/gtest.h>

#include <functional>

#include "loopback_server.h"
#include "platform/core/object_file.h"
#include "platform/phone/game_services.h"
#include "services/online_services.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::LoopbackServer;
using vella::testing::Route;
using vella::testing::TempFolder;

namespace {

// Signed in or not, as the test says; nothing else answers.
struct FakeGames : GameServices {
    bool signedIn = false;
    bool supported() const override { return true; }
    void checkAvailability(const Owner&, Done) override {}
    void signIn(const Owner&, Done) override {}
    void signOut(const Owner&, Done) override {}
    void signInSilently(const Owner&, Done) override {}
    bool isSignedIn() const override { return signedIn; }
    std::optional<Player> player() const override { return std::nullopt; }
    void submitScore(const Owner&, const std::string&, int64_t, Done) override {}
    void showLeaderboard(const Owner&, const std::string&, Done) override {}
    void listSavedGames(const Owner&, Listed) override {}
    void loadSavedGame(const Owner&, const std::string&, Loaded) override {}
    void writeSavedGame(const Owner&, const std::string&, const std::string&, const std::string&, Done) override {}
};

// The smallest shell a part can live in: a record on a temporary folder, a
// timeline with no frames, a scheduler on a virtual clock.
struct BareShell : ShellCore, ShellApi {
    TempFolder dir;
    ObjectStore store{dir.path()};
    ShellRecord rec{store};
    ShellContext ctx;
    VirtualClock clock;
    Scheduler timers{clock};
    ClipPtr tl = std::make_shared<Clip>();
    std::vector<std::unique_ptr<ShellPart>> list;

    ShellContext& context() override { return ctx; }
    ShellRecord& record() override { return rec; }
    Clip& timeline() override { return *tl; }
    ShellApi& api() override { return *this; }
    ClipPtr getClass(const std::string&) override { return nullptr; }
    void notify(const std::string&) override {}
    Scheduler& scheduler() override { return timers; }
    LevelApi* loadedLevel() override { return nullptr; }
    void setLevelPaused(bool) override {}
    void mainplaysound() override {}
    void soundreset() override {}
    void askToOpen(const std::string&) override {}
    const std::vector<std::unique_ptr<ShellPart>>& parts() const override { return list; }

    void btnSoundFun() override {}
    void Playsound1(const std::string&) override {}
    void soundOff() override {}
    void MainMenu() override {}
    void store_reset() override {}
    void exitFun() override {}
    void rateusFun() override {}
    void EmailQel1c() override {}
    void FbQel1c() override {}
    void InstaQel1c() override {}
    void TweetQel1c() override {}
    void WatsappQel1c() override {}
    const std::string& currentLanguage() const override { return rec.Language; }

    template <class P>
    P& addPart() {
        list.push_back(std::make_unique<P>(*this));
        return static_cast<P&>(*list.back());
    }
    template <class P>
    P& part() const {
        return *findPart<P>();
    }
};

TEST(OnlineServices, TheirSavedKeysComeBackUnderTheRecordsRules) {
    struct Case {
        const char* key;
        Value stored;
        bool refused;
        std::function<bool(const BareShell&)> holds;
    } cases[] = {
        {"LearderValue", "7", false, [](auto& s) { return s.template part<GamesAndLeaderboard>().LearderValue == 7; }},
        {"CloudCheck1", true, false, [](auto& s) { return s.template part<CloudCopy>().CloudCheck1; }},
        {"LastShownPromo", 3.0, false, [](auto& s) { return s.template part<CrossPromotion>().LastShownPromo == 3.0; }},
        {"LastShownPromo", "3", false, [](auto& s) { return s.template part<CrossPromotion>().LastShownPromo == 3.0; }},
        {"CurChange", "4", false, [](auto& s) { return s.template part<CrossPromotion>().CurChange == "4"; }},
        {"ReleasedLevels", "10", false, [](auto& s) { return s.template part<ReleaseFeeds>().ReleasedLevels == "10"; }},
        {"ReleasedLevels", "10-15", true, [](auto& s) { return s.template part<ReleaseFeeds>().ReleasedLevels.empty(); }},
        {"ReleasedLevels", std::string(1 << 20, '7'), true,
         [](auto& s) { return s.template part<ReleaseFeeds>().ReleasedLevels.empty(); }},
        {"CurChange", "4.5", false, [](auto& s) { return s.template part<CrossPromotion>().CurChange == "4.5"; }},
        {"CurChange", std::string(1 << 20, '9'), true, [](auto& s) { return s.template part<CrossPromotion>().CurChange == "1"; }},
        {"LearderValue", 1e300, true, [](auto& s) { return s.template part<GamesAndLeaderboard>().LearderValue == 0; }},
        {"LastShownPromo", 7, true, [](auto& s) { return s.template part<CrossPromotion>().LastShownPromo == 0; }},
        {"CurChange", 4, true, [](auto& s) { return s.template part<CrossPromotion>().CurChange == "1"; }},
        {"LearderValue", 51, true, [](auto& s) { return s.template part<GamesAndLeaderboard>().LearderValue == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        BareShell shell;
        ASSERT_TRUE(shell.store.write(ShellRecord::kRecordFile,
                                      Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {c.key, c.stored}})));
        addOnlineServices(shell);
        shell.rec.startUp();
        EXPECT_TRUE(c.holds(shell));
        EXPECT_EQ(shell.rec.refusedKeys().size(), c.refused ? 1u : 0u);
    }
}

TEST(OnlineServices, TellTheOthersOnlyWhenTheNetworkComesOrGoes) {
    BareShell shell;
    Connectivity& online = shell.addPart<Connectivity>();
    auto popup = std::make_shared<Clip>();
    popup->name = "internetPopup";
    shell.tl->addChild(popup);
    Owner listener;
    std::vector<bool> heard;
    online.connectionChanged.connect(listener, [&](bool up) { heard.push_back(up); });

    online.onConnection(true);  // it was never failed: no change
    online.onConnection(false);
    online.onConnection(false);
    EXPECT_TRUE(online.networkFailed());
    popup->visible = true;
    online.onConnection(true);
    EXPECT_FALSE(online.networkFailed());
    EXPECT_FALSE(popup->visible) << "the no-network pop-up goes when the network is back";
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// The cloud checks start their monitor only when signed in, run what waits
// once the network answers, give it 3000 ms, and leave the monitor stopped.
struct CloudCheck : ::testing::Test {
    LoopbackServer server;
    HttpClient http;
    FakeGames games;
    BareShell shell;
    Connectivity* online = nullptr;
    int ran = 0;

    void SetUp() override {
        server.route("/probe", Route{200, "up"});
        shell.ctx.http = &http;
        shell.ctx.games = &games;
        shell.ctx.settings.probeAddress = server.url("/probe");
        online = &shell.addPart<Connectivity>();
        online->startMonitors();
        online->monitor->stop();  // only the cloud monitors here
    }
    // Network answers and due timers until `done` or a real-time limit.
    bool pumpUntil(const std::function<bool()>& done) {
        return vella::testing::pumpUntil(http, [&] {
            shell.timers.runDue();
            return done();
        });
    }
};

TEST_F(CloudCheck, SignedOutNothingStartsAndNothingRuns) {
    online->CheckNetBeforeSave([&] { ++ran; });
    EXPECT_FALSE(online->CloudMonitor->running());
    shell.clock.advance(Connectivity::kCloudCheckMs);
    shell.timers.runDue();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(online->CloudMonitor->running());
}

TEST_F(CloudCheck, SignedInTheSaveRunsOnceTheNetworkAnswersEveryTime) {
    games.signedIn = true;
    for (int round = 1; round <= 2; ++round) {
        online->CheckNetBeforeSave([&] { ++ran; });
        EXPECT_TRUE(online->CloudMonitor->running());
        ASSERT_TRUE(pumpUntil([&] { return ran == round; })) << "round " << round;
        EXPECT_FALSE(online->CloudMonitor->running());
    }
    EXPECT_FALSE(online->CloudMonitor2->running()) << "each check has its own monitor";
}

TEST_F(CloudCheck, AnUnreachableNetworkGetsItsTimeThenNothingRuns) {
    server.route("/probe", LoopbackServer::stalled());
    games.signedIn = true;
    online->CheckNetBeforeAutoSave([&] { ++ran; });
    ASSERT_TRUE(pumpUntil([&] { return server.hits("/probe") >= 1; }));
    EXPECT_TRUE(online->CloudMonitor2->running());
    shell.clock.advance(Connectivity::kCloudCheckMs);
    shell.timers.runDue();
    EXPECT_FALSE(online->CloudMonitor2->running());
    server.route("/probe", Route{200, "up"});
    http.pump();
    EXPECT_EQ(ran, 0);
}

}  // namespace

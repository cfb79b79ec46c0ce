// Phone-service stand-ins in every mode, plus the settings and the application descriptor they are configured from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/descriptor.h"
#include "platform/core/settings.h"
#include "platform/net/feeds.h"
#include "platform/phone/desktop/desktop_ads.h"
#include "platform/phone/desktop/desktop_analytics.h"
#include "platform/phone/desktop/desktop_game_services.h"
#include "platform/phone/desktop/desktop_push.h"

using namespace vella;
namespace fs = std::filesystem;

namespace {

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "services-XXXXXX").string();
        root = ::mkdtemp(t.data());
    }
    void TearDown() override { fs::remove_all(root); }

    // Moves the virtual clock on in small steps, running what falls due.
    void run(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            scheduler.runDue();
        }
    }
    std::string dir(const std::string& name) const { return (root / name).string(); }

    fs::path root;
    VirtualClock clock;
    Scheduler scheduler{clock};
    Owner owner;
};

std::string traceVideo(DesktopRewardedVideo& v, const Owner& owner, std::string& trace) {
    v.overlay = [&](bool on) { trace += on ? "overlay+ " : "overlay- "; };
    v.onLoaded.connect(owner, [&] { trace += "loaded "; });
    v.onError.connect(owner, [&](const std::string&) { trace += "error "; });
    v.onOpened.connect(owner, [&] { trace += "opened "; });
    v.onReward.connect(owner, [&](const Reward& r) { trace += "reward:" + std::to_string(r.amount) + " "; });
    v.onDismissed.connect(owner, [&] { trace += "dismissed "; });
    return trace;
}

}  // namespace

// ---------------------------------------------------------------- rewarded video

TEST_F(Services, RewardedVideoInEachModeGivesTheEventsCallersWaitFor) {
    struct Case {
        ServiceMode mode;
        bool supported;
        const char* trace;
    };
    const Case cases[] = {
        {ServiceMode::Working, true, "loaded | overlay+ opened overlay- reward:1 dismissed "},
        {ServiceMode::Refuse, true, "loaded | overlay+ opened overlay- dismissed "},
        {ServiceMode::Fail, true, "error | error "},
        {ServiceMode::Missing, false, "error | error "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.mode));
        DesktopRewardedVideo video(scheduler, c.mode);
        std::string trace;
        traceVideo(video, owner, trace);
        EXPECT_EQ(video.supported(), c.supported);
        video.load("unit-1");
        EXPECT_EQ(trace, "") << "answered inside the call";
        run(video.loadMs + 50);
        trace += "| ";
        video.show();
        run(50);
        if (c.mode == ServiceMode::Working || c.mode == ServiceMode::Refuse) {
            EXPECT_TRUE(video.isShowing());
            EXPECT_EQ(trace.find("reward"), std::string::npos) << "rewarded before the video ran";
        }
        run(video.showMs + 50);
        EXPECT_EQ(trace, c.trace);
        EXPECT_FALSE(video.isShowing());
        EXPECT_FALSE(video.isLoaded()) << "a video must be loaded again after it was shown";
    }
}

TEST_F(Services, RewardedVideoRefusesToShowTwiceOrWithoutLoading) {
    DesktopRewardedVideo video(scheduler);
    std::string trace;
    traceVideo(video, owner, trace);
    video.show();
    run(10);
    EXPECT_EQ(trace, "error ");
    video.load("unit-1");
    run(video.loadMs + 10);
    video.show();
    video.show();
    run(video.showMs + 50);
    EXPECT_EQ(trace, "error loaded overlay+ opened error overlay- reward:1 dismissed ");
}

TEST_F(Services, RewardedVideoGoneMidShowSendsNothingMore) {
    std::string trace;
    {
        DesktopRewardedVideo video(scheduler);
        traceVideo(video, owner, trace);
        video.load("unit-1");
        run(video.loadMs + 10);
        video.show();
        run(100);
    }
    run(5000);
    EXPECT_EQ(trace, "loaded overlay+ opened overlay- ") << "the overlay must not outlive the video";
    EXPECT_EQ(scheduler.liveCount(), 0u);
}

// ---------------------------------------------------------------- game services

TEST_F(Services, GameServicesInEachModeAnswerAvailabilityAndSignIn) {
    struct Case {
        ServiceMode mode;
        bool supported;
        Outcome availability, signIn;
    };
    const Case cases[] = {
        {ServiceMode::Working, true, Outcome::Ok, Outcome::Ok},
        {ServiceMode::Fail, true, Outcome::Ok, Outcome::Failed},
        {ServiceMode::Refuse, true, Outcome::Ok, Outcome::Refused},
        {ServiceMode::Missing, false, Outcome::Unsupported, Outcome::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.mode));
        DesktopGameServices games(scheduler, dir("cloud"), c.mode);
        EXPECT_EQ(games.supported(), c.supported);
        std::optional<ServiceResult> avail, signIn, submit, save;
        games.checkAvailability(owner, [&](const ServiceResult& r) { avail = r; });
        games.signIn(owner, [&](const ServiceResult& r) { signIn = r; });
        EXPECT_FALSE(avail || signIn) << "answered inside the call";
        run(games.replyMs + 10);
        ASSERT_TRUE(avail && signIn);
        EXPECT_EQ(avail->outcome, c.availability);
        EXPECT_EQ(signIn->outcome, c.signIn);
        EXPECT_EQ(games.isSignedIn(), c.signIn == Outcome::Ok);
        EXPECT_EQ(games.player().has_value(), c.signIn == Outcome::Ok);

        games.submitScore(owner, "board", 4, [&](const ServiceResult& r) { submit = r; });
        games.writeSavedGame(owner, "Save", "d", "{}", [&](const ServiceResult& r) { save = r; });
        run(games.replyMs + 10);
        ASSERT_TRUE(submit && save);
        EXPECT_EQ(submit->ok(), c.signIn == Outcome::Ok);
        EXPECT_EQ(save->ok(), c.signIn == Outcome::Ok);
        if (!save->ok()) {
            EXPECT_FALSE(save->message.empty());
        }
        EXPECT_EQ(games.bestScore("board").has_value(), c.signIn == Outcome::Ok);
        fs::remove_all(dir("cloud"));
    }
}

TEST_F(Services, SavedGamesAndTheLeaderboardLiveInASharedCloudFolder) {
    DesktopGameServices first(scheduler, dir("cloud"));
    DesktopGameServices second(scheduler, dir("cloud"));  // another device, same account
    int answers = 0;
    auto ok = [&](const ServiceResult& r) {
        ++answers;
        EXPECT_TRUE(r.ok()) << r.message;
    };
    first.signIn(owner, ok);
    second.signIn(owner, ok);
    run(200);

    const std::string record = R"({"tcoin":30,"name":"é\n\"quoted\""})";
    first.writeSavedGame(owner, "VLMoraSaveFile", "Saved game of Vellamora", record, ok);
    first.submitScore(owner, "levels", 7, ok);
    first.submitScore(owner, "levels", 5, ok);  // a lower score leaves the best
    run(200);
    EXPECT_EQ(answers, 5);
    EXPECT_EQ(second.bestScore("levels").value_or(-1), 7);

    std::vector<SavedGameInfo> listed;
    std::string loaded;
    second.listSavedGames(owner, [&](const ServiceResult& r, const std::vector<SavedGameInfo>& l) {
        EXPECT_TRUE(r.ok());
        listed = l;
    });
    second.loadSavedGame(owner, "VLMoraSaveFile", [&](const ServiceResult& r, const std::string& data) {
        EXPECT_TRUE(r.ok()) << r.message;
        loaded = data;
    });
    run(200);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "VLMoraSaveFile");
    EXPECT_EQ(listed[0].description, "Saved game of Vellamora");
    EXPECT_EQ(listed[0].size, record.size());
    EXPECT_EQ(listed[0].modifiedSeconds, clock.wallSeconds());
    EXPECT_EQ(loaded, record);

    for (const auto& e : fs::recursive_directory_iterator(root))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST_F(Services, SavedGamesRefuseBadNamesDamagedFilesAndFailingNetworks) {
    DesktopGameServices games(scheduler, dir("cloud"));
    games.signIn(owner, nullptr);
    run(200);
    fs::create_directories(root / "cloud" / "saves");
    std::ofstream(root / "cloud" / "saves" / "Broken.json") << "{\"data\": 12";

    std::map<std::string, ServiceResult> got;
    for (const std::string name : {"../escape", "", ".hidden", "a/b", "Broken", "Absent"})
        games.loadSavedGame(owner, name, [&got, name](const ServiceResult& r, const std::string&) { got[name] = r; });
    std::vector<SavedGameInfo> listed{SavedGameInfo{}};
    games.listSavedGames(owner, [&](const ServiceResult&, const std::vector<SavedGameInfo>& l) { listed = l; });
    run(200);
    ASSERT_EQ(got.size(), 6u);
    for (const auto& [name, r] : got) EXPECT_EQ(r.outcome, Outcome::Failed) << name;
    EXPECT_TRUE(listed.empty()) << "a damaged save was listed";
    EXPECT_FALSE(fs::exists(root / "escape.json"));

    // Signed in, then the network goes: the old save stays as it was.
    games.writeSavedGame(owner, "Slot", "", "old", nullptr);
    run(200);
    games.setMode(ServiceMode::Fail);
    std::optional<ServiceResult> w;
    games.writeSavedGame(owner, "Slot", "", "new", [&](const ServiceResult& r) { w = r; });
    run(200);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->outcome, Outcome::Failed);
    games.setMode(ServiceMode::Working);
    std::string data;
    games.loadSavedGame(owner, "Slot", [&](const ServiceResult&, const std::string& d) { data = d; });
    run(200);
    EXPECT_EQ(data, "old");

    // Text that is not UTF-8 cannot come back byte for byte: refused.
    std::optional<ServiceResult> bad;
    games.writeSavedGame(owner, "Slot", "", "\xff\xfe", [&](const ServiceResult& r) { bad = r; });
    run(200);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->ok());
}

TEST_F(Services, GameServicesAnswerNobodyWhoseOwnerDied) {
    DesktopGameServices games(scheduler, dir("cloud"));
    bool called = false;
    {
        Owner gone;
        games.signIn(gone, [&](const ServiceResult&) { called = true; });
    }
    run(500);
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- push

TEST_F(Services, PushAuthorisationGrantedNowReadsAuthorisedAtTheNextStart) {
    std::string token;
    {
        DesktopPush push(scheduler, dir("private"));
        EXPECT_EQ(push.authorisation(), PushAuthorisation::NotDetermined);
        std::vector<PushAuthorisation> changes;
        push.onAuthorisationChanged.connect(owner, [&](PushAuthorisation a) { changes.push_back(a); });
        push.requestAuthorisation();
        run(push.replyMs + 10);
        EXPECT_EQ(changes, std::vector<PushAuthorisation>{PushAuthorisation::Authorised});
    }
    DesktopPush next(scheduler, dir("private"));
    EXPECT_EQ(next.authorisation(), PushAuthorisation::Authorised);
    std::string trace;
    next.onRegistering.connect(owner, [&] { trace += "registering "; });
    next.onRegistered.connect(owner, [&](const std::string& t) {
        trace += "registered ";
        token = t;
    });
    next.onRegisterFailed.connect(owner, [&](const std::string&) { trace += "failed "; });
    ::testing::internal::CaptureStderr();
    next.registerDevice();
    run(next.replyMs + 10);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace, "registering registered ");
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(log.find(token), std::string::npos) << "the token went into the log";
    EXPECT_EQ(log.find(token.substr(0, 8)), std::string::npos);

    DesktopPush again(scheduler, dir("private"));
    std::string token2;
    again.onRegistered.connect(owner, [&](const std::string& t) { token2 = t; });
    again.registerDevice();
    run(again.replyMs + 10);
    EXPECT_EQ(token2, token) << "the device token changed between starts";
}

// Files in private storage and the cloud folder may be edited or damaged:
// a field of the wrong type is no value, never an exception.
TEST_F(Services, FieldsOfTheWrongTypeReadAsNoValue) {
    const char* pushStates[] = {
        R"({"authorisation":"authorised","token":5})",
        R"({"authorisation":7})",
        R"({"authorisation":["authorised"],"token":{"a":1}})",
        R"({"authorisation":null,"token":null})",
        R"([1,2])",
    };
    for (const char* state : pushStates) {
        fs::create_directories(root / "private");
        std::ofstream(root / "private" / "push.json") << state;
        DesktopPush push(scheduler, dir("private"));
        EXPECT_NE(push.authorisation(), PushAuthorisation::Denied) << state;
        std::string token;
        push.onRegistered.connect(owner, [&](const std::string& t) { token = t; });
        push.registerDevice();
        run(push.replyMs + 10);
        if (push.authorisation() == PushAuthorisation::Authorised) {
            EXPECT_EQ(token.size(), 64u) << state;
        }
    }

    fs::create_directories(root / "cloud" / "saves");
    fs::create_directories(root / "cloud" / "leaderboards");
    std::ofstream(root / "cloud" / "saves" / "Odd.json") << R"({"data":"kept","description":5,"modified":"soon"})";
    DesktopGameServices games(scheduler, dir("cloud"));
    games.signIn(owner, nullptr);
    run(200);
    std::vector<SavedGameInfo> listed;
    games.listSavedGames(owner, [&](const ServiceResult&, const std::vector<SavedGameInfo>& l) { listed = l; });
    run(200);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].description, "");
    EXPECT_EQ(listed[0].modifiedSeconds, 0);
    EXPECT_EQ(listed[0].size, 4u);

    for (const char* board : {R"({"best":"9"})", R"({"best":18446744073709551615})", R"({"best":1.5})"}) {
        std::ofstream(root / "cloud" / "leaderboards" / "Stars.json") << board;
        EXPECT_FALSE(games.bestScore("Stars")) << board;
    }
}

TEST_F(Services, PushInEachModeGivesTheEventsCallersWaitFor) {
    struct Case {
        ServiceMode mode;
        bool supported;
        PushAuthorisation before;
        const char* requestTrace;
        const char* registerTrace;
        bool settingsOpen;
    };
    const Case cases[] = {
        {ServiceMode::Working, true, PushAuthorisation::NotDetermined, "changed:authorised ",
         "registering registered ", true},
        {ServiceMode::Refuse, true, PushAuthorisation::Denied, "changed:denied ", "registering failed ", true},
        {ServiceMode::Fail, true, PushAuthorisation::NotDetermined, "error ", "registering failed ", true},
        {ServiceMode::Missing, false, PushAuthorisation::NotDetermined, "", "failed ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.mode));
        fs::remove_all(dir("private"));
        DesktopPush push(scheduler, dir("private"), c.mode);
        std::string trace;
        push.onAuthorisationChanged.connect(owner, [&](PushAuthorisation a) { trace += std::string("changed:") + toString(a) + " "; });
        push.onError.connect(owner, [&](const std::string&) { trace += "error "; });
        push.onRegistering.connect(owner, [&] { trace += "registering "; });
        push.onRegistered.connect(owner, [&](const std::string&) { trace += "registered "; });
        push.onRegisterFailed.connect(owner, [&](const std::string&) { trace += "failed "; });
        EXPECT_EQ(push.supported(), c.supported);
        EXPECT_EQ(push.authorisation(), c.before);
        push.requestAuthorisation();
        run(push.replyMs + 10);
        EXPECT_EQ(trace, c.requestTrace);
        trace.clear();
        push.registerDevice();
        run(push.replyMs + 10);
        EXPECT_EQ(trace, c.registerTrace);
        EXPECT_EQ(push.canOpenDeviceSettings(), c.settingsOpen);
        push.openDeviceSettings();
        EXPECT_EQ(push.settingsOpened(), c.settingsOpen ? 1 : 0);
    }
}

TEST_F(Services, PushNotificationsAndActionsReachListenersOnlyWhenAuthorised) {
    for (ServiceMode mode : {ServiceMode::Working, ServiceMode::Refuse}) {
        SCOPED_TRACE(toString(mode));
        fs::remove_all(dir("private"));
        DesktopPush push(scheduler, dir("private"), mode);
        push.requestAuthorisation();
        run(push.replyMs + 10);
        std::string trace;
        push.onNotification.connect(owner, [&](const PushNotification& n) { trace += "note:" + n.title + " "; });
        push.onAction.connect(owner, [&](const std::string& a, const PushNotification&) { trace += "action:" + a + " "; });
        PushNotification n{"1", "Hi", "Body", "INVITE_CATEGORY", {}};
        push.deliver(n);
        push.selectAction("ACCEPT_IDENTIFIER", n);
        run(20);
        EXPECT_EQ(trace, mode == ServiceMode::Working ? "note:Hi action:ACCEPT_IDENTIFIER " : "");
    }
}

// ---------------------------------------------------------------- analytics

TEST_F(Services, AnalyticsAppendsOneJsonLinePerEventWhenWorking) {
    DesktopAnalytics a(clock, dir("private"));
    EXPECT_TRUE(a.initialise().ok());
    a.logEvent("LEVEL_START", {{analytics::kLevelName, "12"}, {analytics::kContentType, "LEVEL_STARTED"}});
    a.logEvent("NEW_RELEASE", {{analytics::kItemId, std::string("bad\xff" "byte")}});
    std::ifstream in(a.logPath());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        auto j = parseJson(line);
        ASSERT_TRUE(j) << line;
        lines.push_back(*j);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LEVEL_START");
    EXPECT_EQ(lines[0]["params"]["level_name"], "12");
    EXPECT_EQ(lines[0]["params"]["content_type"], "LEVEL_STARTED");
    EXPECT_EQ(lines[0]["time"], clock.wallSeconds());
    EXPECT_EQ(lines[1]["event"], "NEW_RELEASE");
}

TEST_F(Services, AnalyticsOutOfWorkingModeRecordsNothingAndNeverFailsTheCaller) {
    struct Case {
        ServiceMode mode;
        bool supported;
        Outcome init;
    };
    for (const Case& c : {Case{ServiceMode::Missing, false, Outcome::Unsupported}, Case{ServiceMode::Fail, true, Outcome::Failed},
                          Case{ServiceMode::Refuse, true, Outcome::Refused}}) {
        SCOPED_TRACE(toString(c.mode));
        DesktopAnalytics a(clock, dir("private"), c.mode);
        EXPECT_EQ(a.supported(), c.supported);
        EXPECT_EQ(a.initialise().outcome, c.init);
        a.logEvent("LEVEL_END", {{analytics::kLevelName, "7"}});
        EXPECT_FALSE(fs::exists(a.logPath()));
    }
}

TEST(ServiceMode, ParsesTheFourModesByName) {
    EXPECT_EQ(parseServiceMode("Fail"), ServiceMode::Fail);
    EXPECT_EQ(parseServiceMode("missing"), ServiceMode::Missing);
    EXPECT_EQ(parseServiceMode("REFUSE"), ServiceMode::Refuse);
    EXPECT_EQ(parseServiceMode("working"), ServiceMode::Working);
    EXPECT_FALSE(parseServiceMode("broken"));
}

// ---------------------------------------------------------------- settings and descriptor

TEST(Settings, ShippedFileLoadsCleanlyAndMatchesTheDefaults) {
    Settings s;
    auto r = s.load(std::string(VELLA_SOURCE_DIR) + "/data/settings.json");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(s.describe(), Settings().describe()) << "data/settings.json and the defaults in code drifted apart";
    EXPECT_EQ(s.storePage(), "market://details?id=com.vellamora.escape");
}

TEST(Settings, FileLayersOverWithWarningsAndKeepsDefaultsForBadValues) {
    Settings s;
    auto r = s.loadText(R"({
        "feeds": {"offers": "https://other.example.invalid/o.xml", "colour": "blue"},
        "levels.remoteFolder": "https://levels.example.invalid/",
        "games": {"leaderboardId": 12},
        "contact": {"copyAddresses": ["a@example.invalid", 3]},
        "cloud": {"apiKey": "SECRET-API-KEY", "oauthClientIds": ["SECRET-CLIENT"]},
        "store": "market"
    })");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.offerFeed, "https://other.example.invalid/o.xml");
    EXPECT_EQ(s.remoteLevelFolder, "https://levels.example.invalid/");
    EXPECT_EQ(s.leaderboardId, Settings().leaderboardId);
    EXPECT_EQ(s.copyAddresses, Settings().copyAddresses);
    EXPECT_EQ(s.cloudApiKey, "SECRET-API-KEY");
    EXPECT_EQ(s.appId, Settings().appId);
    ASSERT_EQ(r.warnings.size(), 4u);
    std::string all;
    for (const auto& w : r.warnings) all += w + "\n";
    for (const char* key : {"feeds.colour", "games.leaderboardId", "contact.copyAddresses", "\"store\""})
        EXPECT_NE(all.find(key), std::string::npos) << key << " not warned about in:\n" << all;

    const std::string shown = s.describe();
    EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cloud.apiKey = (hidden, 14 characters)"), std::string::npos);

    // Another layer that is not JSON changes nothing.
    Settings before = s;
    auto bad = s.loadText("{\"feeds\": ");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(s.load("/nonexistent/settings.json").ok);
    EXPECT_FALSE(s.loadText("[1, 2]").ok);
    EXPECT_EQ(s.describe(), before.describe());
}

TEST(Settings, SecretsAreNeverShownInWarnings) {
    Settings s;
    auto r = s.loadText(R"({"cloud": {"apiKey": ["SECRET-IN-A-LIST"], "oauthClientIds": "SECRET-NOT-A-LIST"}})");
    ASSERT_EQ(r.warnings.size(), 2u);
    for (const auto& w : r.warnings) EXPECT_EQ(w.find("SECRET"), std::string::npos) << w;
    EXPECT_EQ(Settings::redact(""), "(empty)");
    EXPECT_EQ(Settings::redact("abc").find("abc"), std::string::npos);
}

TEST(AppDescriptor, ReadsTheShippedFileAndFallsBackFieldByField) {
    // The shipped file carries the project's version.
    auto shipped = AppDescriptor::load(std::string(VELLA_DEFAULT_DATA) + "/descriptor.json");
    EXPECT_EQ(shipped.version, VELLA_VERSION);
    EXPECT_EQ(shipped.id, "com.vellamora.escape");

    struct Case {
        const char* text;
        const char* version;
        const char* id;
        size_t warnings;
    };
    const Case cases[] = {
        {R"({"version": "2.4.1", "id": "com.example.game"})", "2.4.1", "com.example.game", 0},
        {R"({"version": "2.x", "id": "com.example.game"})", VELLA_VERSION, "com.example.game", 1},
        {R"({"version": 2, "id": "com..example"})", VELLA_VERSION, "com.vellamora.escape", 2},
        {R"({"id": "com.example.game"})", VELLA_VERSION, "com.example.game", 1},
        {"not json", VELLA_VERSION, "com.vellamora.escape", 1},
        {"", VELLA_VERSION, "com.vellamora.escape", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> w;
        auto d = AppDescriptor::fromText(c.text, &w);
        EXPECT_EQ(d.version, c.version);
        EXPECT_EQ(d.id, c.id);
        EXPECT_EQ(w.size(), c.warnings);
    }
    std::vector<std::string> w;
    auto missing = AppDescriptor::load("/nonexistent/descriptor.json", &w);
    EXPECT_EQ(missing.version, VELLA_VERSION);
    EXPECT_EQ(w.size(), 1u);
}

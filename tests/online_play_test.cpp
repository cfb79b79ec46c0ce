// The online services in the whole program, played as a player would: a
// rewarded video over a running level, sign-in and the cloud copy shared by
// two data folders, the leaderboard, the feeds from a real HTTP server on
// loopback (the offer feed's update notice, the signed promotion package),
// the support mail, every service in every mode, and what reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "game_harness.h"
#include "tests/stand_in_level.h"
#include "loopback_server.h"
#include "platform/core/json.h"
#include "platform/net/signing.h"
#include "platform/scene/library.h"
#include "shell/common_code.h"
#include "shell/level_api.h"
#include "shell/title_screen.h"

using namespace vella;
using namespace vella::testing;

namespace {

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Online : GameTest {
    LoopbackServer server;
    std::string leaderboard;

    void SetUp() override {
        server.route("/probe", Route{200, "up"});
        settings["network"]["probeAddress"] = server.url("/probe");
    }
    void startOnTitle(std::map<std::string, ServiceMode> modes = {}) {
        boot(std::move(modes));
        ASSERT_TRUE(reachTitle());
        leaderboard = shell().ctx.settings.leaderboardId;
    }
    void tap(const std::string& path) { ASSERT_TRUE(driver().tap(path)) << driver().error(); }
    // Virtual time and the real network together, until `done` or a real-time limit.
    bool until(const std::function<bool()>& done, int realMs = 8000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt().advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void settle(int realMs = 400) { until([] { return false; }, realMs); }
    // From the settings screen; back on the title unless told to stay.
    void signIn(bool stay = false) {
        tap("setting_mc");
        tap("gplayLogin");
        ASSERT_TRUE(until([&] { return part<GamesAndLeaderboard>().isSignedIn() && part<CloudCopy>().CloudCheck1; }));
        if (!stay) tap("settingPanels.close_btn");
    }
    // The stand-in cloud's saved game, as stored.
    std::optional<nlohmann::json> cloudSave() {
        std::ifstream in(cloud.file("saves/VLMoraSaveFile.json"));
        if (!in) return std::nullopt;
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::optional<nlohmann::json> cloudRecord() {
        auto s = cloudSave();
        if (!s || !s->contains("data")) return std::nullopt;
        return nlohmann::json::parse((*s)["data"].get<std::string>(), nullptr, false);
    }
    Value onDisk() {
        auto v = game->storage().read("vellamora.conf");
        return v ? *v : Value();
    }
    // Progress as a level completion leaves it: levels done, coins, the count.
    void play(int levels, int coins) {
        for (int n = 1; n <= levels; ++n) shell().CompletionMap().set(gameKey(n), true);
        shell().totalCoins = coins;
        shell().tcoin = coins;
        part<GamesAndLeaderboard>().setLeaderValue(levels);
        shell().MainStorage();
    }
    void writeCloud(const std::string& bytes) {
        bool done = false;
        game->games().writeSavedGame(shell().owner, CloudCopy::kCloudSaveName, CloudCopy::kCloudSaveDescription,
                                     bytes, [&](const ServiceResult&) { done = true; });
        ASSERT_TRUE(until([&] { return done; }));
    }
    std::shared_ptr<StandInLevel> enterStandInLevel() {
        auto level = std::make_shared<StandInLevel>();
        level->clocks = 1;  // the level's own start armed one
        shell().ctx.levelOf = [](Clip* c) { return dynamic_cast<LevelApi*>(c); };
        shell().ssst = 2;
        rt().handle([&] { shell().gotoAndStop("game page"); });
        if (Clip* area = shell().find("MC")) area->addChild(level);
        shell().MainRefMc = level;
        return level;
    }
};

// --- rewarded video

TEST_F(Online, ARewardedVideoPausesTheLevelResumesItOnCloseAndPaysTwoCoinsOnce) {
    startOnTitle();
    rt().advance(1000);  // the first video is in
    auto level = enterStandInLevel();
    const int before = shell().totalCoins;

    ASSERT_TRUE(part<RewardedVideos>().playRewardedVideo());
    rt().advance(100);
    EXPECT_TRUE(shell().commonObj->pausevar);
    EXPECT_EQ(level->clocks, 0);
    EXPECT_TRUE(shell().find("popupMc")->visible);
    // The service reports the reward twice for one video.
    game->ads().onReward.emit(Reward{"coins", 1});
    rt().advance(game->ads().showMs + 100);
    EXPECT_EQ(shell().totalCoins, before + 2);
    EXPECT_FALSE(shell().commonObj->pausevar) << "the level resumes without a tap on continue";
    EXPECT_EQ(level->clocks, 1);
    EXPECT_FALSE(shell().find("popupMc")->visible);
    game->ads().onReward.emit(Reward{"coins", 1});  // late, after the video closed
    EXPECT_EQ(shell().totalCoins, before + 2);

    // Closed before its end: paused and resumed, nothing paid.
    game->ads().setMode(ServiceMode::Refuse);
    rt().advance(game->ads().loadMs + 100);
    ASSERT_TRUE(part<RewardedVideos>().playRewardedVideo());
    rt().advance(game->ads().showMs + 200);
    EXPECT_EQ(shell().totalCoins, before + 2);
    EXPECT_EQ(level->clocks, 1);
    EXPECT_FALSE(shell().commonObj->pausevar);
}

// --- sign-in and the cloud copy

TEST_F(Online, SignInPlayAutoSaveAndASecondDataFolderAdoptsTheCloudCopy) {
    startOnTitle();
    signIn();
    play(3, 44);
    part<CloudCopy>().AutoSave();
    ASSERT_TRUE(until([&] { return cloudSave() && !part<CloudCopy>().LoadAndSave; }));
    auto saved = cloudSave();
    EXPECT_EQ((*saved)["description"], "Saved game of Vellamora");
    auto record = cloudRecord();
    ASSERT_TRUE(record && record->is_object());
    EXPECT_EQ(*record, nlohmann::json::parse(onDisk().dump())) << "the whole record, as on this device";
    EXPECT_EQ((*record)["tcoin"], 44);

    // Another device on the same account.
    TempFolder second;
    dataFolder = &second;
    startOnTitle();
    ASSERT_EQ(shell().totalCoins, 30);
    signIn(true);
    ASSERT_TRUE(until([&] { return part<CloudCopy>().choiceOpen(); })) << "more progress in the cloud: the player chooses";
    EXPECT_EQ(shell().totalCoins, 30) << "nothing adopted before the choice";
    EXPECT_EQ(part<CloudCopy>().CloudLevelCount, 3);
    tap("SYNC_POP.cloudBtn");
    EXPECT_FALSE(part<CloudCopy>().choiceOpen());
    EXPECT_EQ(shell().totalCoins, 44);
    EXPECT_TRUE(shell().levelCompleted(3));
    EXPECT_EQ(part<GamesAndLeaderboard>().LearderValue, 3);
    EXPECT_EQ(onDisk().get("totalCoins"), Value(44));
    EXPECT_TRUE(onDisk().get("completed").has("Game3"));
}

TEST_F(Online, ADamagedCloudCopyIsRefusedAndTheLocalProgressStays) {
    startOnTitle();
    shell().Language = "french";
    play(2, 55);
    const std::string before = onDisk().dump();
    for (const char* damaged : {"{\"tcoin\": 40,", "[1, 2]", "{\"totalCoins\": 999}", "{\"tcoin\": \"lots\"}",
                                "{\"tcoin\": 40, \"data\": 7}", ""}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(part<CloudCopy>().adoptCloudRecord(damaged));
        EXPECT_EQ(shell().totalCoins, 55);
        EXPECT_EQ(onDisk().dump(), before);
    }
    // Each time the player is told so, and closes the notice.
    ASSERT_TRUE(shell().find("cloudNotice")->visible);
    tap("cloudNotice.btnClose");
    EXPECT_FALSE(shell().find("cloudNotice")->visible);

    // Through the settings button: refused, no choice offered.
    signIn();
    writeCloud("{\"tcoin\": 90, \"LearderValue\": ");
    tap("setting_mc");
    tap("LoadcloudSave");
    settle();
    EXPECT_FALSE(part<CloudCopy>().choiceOpen());
    EXPECT_FALSE(part<CloudCopy>().isLoading);
    EXPECT_EQ(shell().totalCoins, 55);

    // A valid record with one key of the wrong kind: that key stays this device's.
    EXPECT_TRUE(part<CloudCopy>().adoptCloudRecord(R"({"tcoin": 40, "totalCoins": 40, "Language": 7, "data": {}})"));
    EXPECT_EQ(shell().totalCoins, 40);
    EXPECT_EQ(shell().Language, "french");
    EXPECT_EQ(onDisk().get("Language"), Value("french"));
}

// Choosing a cloud copy that lacks keys once dropped them from the file
// while memory kept them, and the next start showed the first-start screens.
TEST_F(Online, AdoptingAPartialCloudCopyKeepsThisDevicesKeysOnDiskAsInMemory) {
    startOnTitle();
    play(2, 55);
    const Value device = onDisk();
    for (const char* key : {"IEntered", "ReadPrivacy", "completed", "chapterArr", "SessionNumber"})
        ASSERT_TRUE(device.has(key)) << key;
    EXPECT_TRUE(part<CloudCopy>().adoptCloudRecord(R"({"tcoin":0,"LearderValue":99})"));
    EXPECT_EQ(shell().totalCoins, 55) << "a key the copy lacks keeps this device's value";
    const Value after = onDisk();
    for (const auto& [key, value] : *device.map()) {
        if (key == "LearderValue") continue;  // 99 is no count of levels: refused, this device's stays
        EXPECT_TRUE(after.has(key)) << key;
    }
    EXPECT_EQ(after.dump(), shell().sharedobj3.dump()) << "the file holds what memory holds";
    EXPECT_EQ(after.get("tcoin"), Value(0));
    boot();
    waitFor("Title");
    EXPECT_TRUE(shell().IEntered);
    EXPECT_EQ(shell().currentLabel(), "Title") << "no first-start screens again";
}

// A cloud copy's progress of 1e300 was cast to an int to show the choice.
TEST_F(Online, ACloudProgressOutOfRangeCountsAsNone) {
    startOnTitle();
    signIn();
    play(9, 60);
    writeCloud(R"({"tcoin": 1e300, "data": {}, "LearderValue": 1e300})");
    part<CloudCopy>().AutoSave();
    ASSERT_TRUE(until([&] { return !part<CloudCopy>().LoadAndSave && !part<CloudCopy>().isSaving; }));
    EXPECT_FALSE(part<CloudCopy>().choiceOpen()) << "no more progress than this device's";
    EXPECT_EQ(CloudCopy::progressOf(Value::newMap({{"LearderValue", 1e300}})), 0);
    EXPECT_EQ(CloudCopy::progressOf(Value::newMap({{"LearderValue", "12"}})), 12);
}

TEST_F(Online, AutoSaveComparesProgressAsNumbersAndAsksBeforeReplacingMore) {
    startOnTitle();
    signIn();
    play(9, 60);
    struct Case {
        const char* cloudValue;  // as JSON: the record may hold it as text
        bool asks;
    } cases[] = {{"\"10\"", true}, {"12.0", true}, {"\"8\"", false}, {"9", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cloudValue);
        writeCloud(std::string("{\"tcoin\": 70, \"data\": {}, \"LearderValue\": ") + c.cloudValue + "}");
        part<CloudCopy>().AutoSave();
        ASSERT_TRUE(until([&] { return part<CloudCopy>().choiceOpen() || (!part<CloudCopy>().LoadAndSave && (*cloudRecord())["tcoin"] == 60); }));
        EXPECT_EQ(part<CloudCopy>().choiceOpen(), c.asks);
        if (!c.asks) continue;
        EXPECT_EQ((*cloudRecord())["tcoin"], 70) << "the cloud copy stays until the player answers";
        part<CloudCopy>().AutoSave();  // another save while the question is open changes nothing
        settle(200);
        EXPECT_EQ((*cloudRecord())["tcoin"], 70);
        tap("SYNC_POP.localBtn");
        ASSERT_TRUE(until([&] { return !part<CloudCopy>().LoadAndSave; }));
        EXPECT_EQ((*cloudRecord())["tcoin"], 60) << "this device's progress kept, in the cloud too";
        EXPECT_EQ(shell().totalCoins, 60);
    }
}

// The player chooses between the two with both sides' counts in sight.
TEST_F(Online, TheCloudChoiceShowsEachSidesLevelsAndCoins) {
    startOnTitle();
    signIn();
    play(2, 40);
    writeCloud(R"({"tcoin": 90, "data": {}, "LearderValue": 5})");
    part<CloudCopy>().AutoSave();
    ASSERT_TRUE(until([&] { return part<CloudCopy>().choiceOpen(); }));
    Clip* pop = shell().find("SYNC_POP");
    const std::pair<const char*, const char*> shown[] = {
        {"cloudLevels", "5"}, {"cloudCoins", "90"}, {"localLevels", "2"}, {"localCoins", "40"}};
    for (const auto& [field, text] : shown) EXPECT_EQ(pop->find(field)->text(), text) << field;
    EXPECT_EQ(pop->find("levels")->currentFrameLabel(), "english");
}

// A copy that cannot be read says so on screen, automatic or asked for.
TEST_F(Online, ARefusedCloudCopySaysSoAndThatThisDevicesProgressIsKept) {
    startOnTitle();
    signIn();
    play(2, 55);
    writeCloud("{\"tcoin\": 90, \"LearderValue\": ");
    Clip* notice = shell().find("cloudNotice");
    ASSERT_FALSE(notice->visible);
    tap("setting_mc");
    tap("LoadcloudSave");
    ASSERT_TRUE(until([&] { return notice->visible; }));
    EXPECT_EQ(notice->find("txt")->currentFrameLabel(), "english");
    EXPECT_EQ(shell().totalCoins, 55);
    notice->visible = false;
    EXPECT_FALSE(part<CloudCopy>().adoptCloudRecord("[1, 2]"));
    EXPECT_TRUE(notice->visible);
}

// A player who signed in once is signed in again at the next start without a
// tap, and the cloud copy keeps working; one who never did is not asked.
TEST_F(Online, APlayerWhoSignedInBeforeIsSignedInAgainAtStartUp) {
    startOnTitle();
    EXPECT_FALSE(part<GamesAndLeaderboard>().isSignedIn()) << "never signed in: not asked";
    EXPECT_FALSE(shell().find("loginpopup")->visible);
    signIn();
    boot();
    ASSERT_TRUE(waitFor("Title"));
    ASSERT_TRUE(until([&] { return part<GamesAndLeaderboard>().isSignedIn(); })) << "signed in again with no tap";
    play(4, 50);
    part<CloudCopy>().AutoSave();
    ASSERT_TRUE(until([&] { return cloudRecord() && (*cloudRecord())["tcoin"] == 50; })) << "the cloud copy works";

    // Signed out, the next start leaves the player signed out.
    tap("setting_mc");
    tap("switchAcc1");
    ASSERT_TRUE(until([&] { return !part<GamesAndLeaderboard>().isSignedIn(); }));
    boot();
    ASSERT_TRUE(waitFor("Title"));
    settle(300);
    rt().advance(5000);
    EXPECT_FALSE(part<GamesAndLeaderboard>().isSignedIn());
}

// With no game services on the device, the buttons that need them say so.
TEST_F(Online, WithoutGameServicesTheirButtonsSayTheServiceIsNotAvailable) {
    startOnTitle({{"games", ServiceMode::Missing}});
    Clip* pop = shell().find("loginpopup");
    for (const char* steps : {"tap Leadbtn", "tap setting_mc\ntap gplayLogin", "tap LoadcloudSave"}) {
        SCOPED_TRACE(steps);
        pop->visible = false;
        std::istringstream in(steps);
        ASSERT_TRUE(driver().runScript(in)) << driver().error();
        EXPECT_TRUE(pop->visible);
        EXPECT_EQ(pop->currentFrame(), 3);
        EXPECT_EQ(pop->find("txt")->currentFrameLabel(), "english");
    }
}

// --- leaderboard

TEST_F(Online, TheLeaderboardAsksForSignInAndGetsTheCompletedLevelCount) {
    startOnTitle();
    tap("Leadbtn");
    Clip* pop = shell().find("loginpopup");
    EXPECT_TRUE(pop->visible);
    EXPECT_EQ(pop->currentFrame(), 2);
    pop->visible = false;

    play(3, 30);
    part<GamesAndLeaderboard>().submitScore(3);
    shell().MainStorage();
    EXPECT_EQ(onDisk().get("LearderValue"), Value("3")) << "a submitted score is stored as its decimal text";
    part<GamesAndLeaderboard>().setLeaderValue(3);
    shell().MainStorage();
    EXPECT_EQ(onDisk().get("LearderValue"), Value(3)) << "a count as a number";
    part<GamesAndLeaderboard>().submitScore(3);
    settle(200);
    EXPECT_FALSE(game->games().bestScore(leaderboard)) << "signed out: the count waits in the record";

    signIn();
    part<GamesAndLeaderboard>().submitScore(3);
    ASSERT_TRUE(until([&] { return game->games().bestScore(leaderboard).has_value(); }));
    EXPECT_EQ(*game->games().bestScore(leaderboard), 3);
    tap("Leadbtn");
    EXPECT_FALSE(pop->visible);
}

// --- the offer feed's update notice

TEST_F(Online, ANewerVersionInTheOfferFeedShowsTheNoticeAndTheRewardFollowsOnTheMap) {
    server.route("/o.xml", Route{200, R"(<Offers><VLMora id="9.1"/></Offers>)"});
    settings["feeds"]["offers"] = server.url("/o.xml");
    boot();
    ASSERT_TRUE(until([&] { return shell().IsUpdateClicked; }));
    EXPECT_TRUE(shell().find("updatePopup")->visible);
    EXPECT_EQ(onDisk().get("IsUpdateClicked"), Value(true));
    tap("updatePopup.update");
    EXPECT_FALSE(shell().find("updatePopup")->visible);
    EXPECT_EQ(game->openedLinks, std::vector<std::string>{shell().ctx.settings.storePage()});
    ASSERT_TRUE(reachTitle());

    // Updated: the feed now announces the running version.
    server.route("/o.xml", Route{200, R"(<Offers><VLMora id="1.0.0"/></Offers>)"});
    boot();
    ASSERT_TRUE(until([&] { return part<ReleaseFeeds>().version1 == "1.0.0"; }));
    ASSERT_TRUE(reachTitle());
    shell().find("rewardPanel")->visible = false;
    tap("start_mc");
    ASSERT_EQ(shell().currentLabel(), "gameselection");
    EXPECT_TRUE(shell().find("rewardPanel")->visible);
    EXPECT_FALSE(shell().find("updatePopup")->visible);
}

// A one-megabyte release id once made the record a megabyte, written at
// every save and sent with every cloud copy.
TEST_F(Online, TheComingSoonFeedKeepsOnlyALevelNumber) {
    struct Case {
        std::string id;
        std::string kept;
    } cases[] = {{"12", "12"}, {std::string(1000000, '1'), ""}, {"12<script>", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.substr(0, 20));
        TempFolder fresh;
        dataFolder = &fresh;
        server.route("/c.xml", Route{200, "<Feed><Release id=\"" + c.id + "\"/></Feed>"});
        settings["feeds"]["comingSoon"] = server.url("/c.xml");
        boot();
        ASSERT_TRUE(reachTitle());
        ASSERT_TRUE(until([&] { return server.hits("/c.xml") > 0; }));
        settle(200);
        EXPECT_EQ(part<ReleaseFeeds>().ReleasedLevels, c.kept);
        EXPECT_LT(std::filesystem::file_size(fresh.file("vellamora.conf")), 20000u);
        const Value stored = onDisk().get("ReleasedLevels");
        EXPECT_EQ(stored.isUndefined() ? std::string() : stored.toText(), c.kept);
    }
}

TEST_F(Online, AMalformedOfferFeedChangesNothing) {
    for (const char* feed : {R"(<Offers><VLMora id="9.1">)", R"(<Offers><VLMora id="soon"/></Offers>)",
                             R"(<Offers><Other id="9.1"/></Offers>)", ""}) {
        SCOPED_TRACE(feed);
        TempFolder fresh;
        dataFolder = &fresh;
        server.route("/o.xml", Route{200, feed});
        settings["feeds"]["offers"] = server.url("/o.xml");
        boot();
        ASSERT_TRUE(until([&] { return server.hits("/o.xml") > 0; }));
        ASSERT_TRUE(reachTitle());
        settle(200);
        EXPECT_FALSE(shell().IsUpdateClicked);
        EXPECT_EQ(part<ReleaseFeeds>().version1, "");
        EXPECT_FALSE(shell().find("updatePopup")->visible);
        EXPECT_FALSE(onDisk().get("IsUpdateClicked").truthy());
    }
}

// --- cross-promotion

struct Promotion : Online {
    KeyPair keys = KeyPair::generate();
    std::string package;

    void SetUp() override {
        Online::SetUp();
        std::ifstream in(packagesDir() + "/NewlyReleased-Land.vpk", std::ios::binary);
        package.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(package.empty());
        servePackage(package);
        settings["packages"]["publicKey"] = keys.publicKey.toText();
        settings["feeds"]["newRelease"] = server.url("/NewReleaseAlert.xml");
        settings["feeds"]["promotionPackage"] = server.url("/NewlyReleased-Land");
        // The fifth start: the promotion runs at "purchase".
        ObjectStore(data.path()).write("vellamora.conf",
                                       Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"SessionNumber", 5}}));
    }
    void servePackage(const std::string& bytes, const std::string* signedBytes = nullptr) {
        const std::string& s = signedBytes ? *signedBytes : bytes;
        server.route("/NewlyReleased-Land", Route{200, bytes});
        server.route("/NewlyReleased-Land.sig", Route{200, signDetached(Bytes(s.begin(), s.end()), keys.secretKey)});
    }
    void feed(const std::string& change, const std::string& link) {
        server.route("/NewReleaseAlert.xml",
                     Route{200, "<NewReleaseAlert change=\"" + change + "\"><Promo link=\"" + link +
                                    "\" appId=\"air.other.game\" name=\"Other Game\"/></NewReleaseAlert>"});
    }
    Clip* promo() { return shell().find("OutMc.newRelease"); }
};

TEST_F(Promotion, ThePackageIsVerifiedOnDownloadAndFromTheCacheInASpaceOfItsOwn) {
    feed("2", "https://store.example.invalid/other");
    boot();
    ASSERT_TRUE(until([&] { return part<CrossPromotion>().isXmlComplete && game->storage().exists("NewlyReleased-Land.vpk.sig"); }));
    ASSERT_NE(promo(), nullptr);
    EXPECT_EQ(part<CrossPromotion>().CurChange, "2");
    EXPECT_FALSE(shell().ctx.space->has("newRelease")) << "the game's space gains nothing";
    EXPECT_NE(part<CrossPromotion>().promoSpace->findSymbol("sh_NewDummy"), shell().ctx.space->findSymbol("sh_NewDummy"))
        << "its own sh_NewDummy stays in its own space";

    // Next start, same change number: from the cache, checked again.
    server.route("/NewlyReleased-Land", Route{404, ""});
    boot();
    ASSERT_TRUE(until([&] { return part<CrossPromotion>().isXmlComplete; }));
    EXPECT_NE(promo(), nullptr);

    // A cache that was tampered with is not shown; the download is refused
    // too when it does not match its signature.
    std::string bad = package;
    bad[bad.size() / 2] ^= 0x20;
    ASSERT_TRUE(game->storage().writeBytes("NewlyReleased-Land.vpk", bad));
    servePackage(bad, &package);
    boot();
    settle(800);
    EXPECT_FALSE(part<CrossPromotion>().isXmlComplete);
    EXPECT_EQ(promo(), nullptr);
}

TEST_F(Promotion, AFeedLinkOpensOnlyAfterYesAndOnlyForAllowedSchemes) {
    feed("2", "javascript:alert(1)");
    boot();
    ASSERT_TRUE(until([&] { return part<CrossPromotion>().isXmlComplete; }));
    ASSERT_TRUE(waitFor("ganalytics"));
    ASSERT_TRUE(driver().press("newReleaseButton")) << driver().error();
    EXPECT_TRUE(game->openedLinks.empty()) << "nothing opens before the player says yes";
    EXPECT_TRUE(shell().find("askpanel")->visible);
    EXPECT_EQ(shell().findPart<TitleScreen>()->UrlSGet1, shell().ctx.settings.fallbackStoreLink) << "the feed's script link is never offered";
    ASSERT_TRUE(driver().press("askpanel.yes")) << driver().error();
    EXPECT_EQ(game->openedLinks, std::vector<std::string>{shell().ctx.settings.fallbackStoreLink});
}

// The level's results panel, wherever the level placed it, gets the
// promotion on "cong" and the promoted link on its button.
TEST_F(Promotion, TheResultsPanelShowsThePromotionOnlyAtTheResults) {
    feed("2", "https://store.example.invalid/other");
    for (const char* label : {"cong", "main1"}) {
        SCOPED_TRACE(label);
        boot();
        ASSERT_TRUE(until([&] { return part<CrossPromotion>().isXmlComplete; }));
        auto level = enterStandInLevel();
        level->label = label;
        auto holder = std::make_shared<Clip>();
        level->addChild(holder);
        level->results = std::make_shared<Clip>();
        holder->addChild(level->results);
        auto child = [&](const char* name) {
            auto c = std::make_shared<Clip>();
            c->name = name;
            level->results->addChild(c);
            return c;
        };
        auto dummy = child("NewDummy"), out = child("OutMc"), button = child("newReleaseButton");
        out->visible = false;
        const double slot = part<CrossPromotion>().LastShownPromo;

        rt().handle([&] { part<CrossPromotion>().xmlfun(); });
        EXPECT_EQ(part<CrossPromotion>().LastShownPromo, slot + 1) << "the next slot";
        EXPECT_FALSE(dummy->visible);
        const bool atResults = std::string(label) == "cong";
        EXPECT_EQ(out->visible, atResults);
        EXPECT_EQ(out->find("newRelease") != nullptr, atResults);
        rt().handle([&] {
            PointerEvent press{PointerType::Press};
            button->dispatch(press);
        });
        EXPECT_TRUE(shell().find("askpanel")->visible) << "the promoted link waits for the player's yes";
    }
}

// --- support mail

TEST_F(Online, TheSupportMailOpensAsAWellFormedMailtoInThreeLanguages) {
    startOnTitle();
    struct Case {
        const char* button;
        const char* language;
        const char* subject;
        const char* hello;
    } cases[] = {{"l1", "english", "Vellamora - Support", "Hello, Vellamora 1.0.0"},
                 {"l3", "french", "Vellamora - Assistance", "Bonjour, Vellamora 1.0.0"},
                 {"l14", "japanese", "Vellamora - サポート", "こんにちは, Vellamora 1.0.0"}};
    const std::regex form(R"(mailto:support@example\.invalid\?cc=team@example\.invalid&subject=([A-Za-z0-9%._~-]+)&body=([A-Za-z0-9%._~-]+))");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        tap("setting_mc");
        tap("LangBtn");
        tap(std::string("LanguagePanel.") + c.button);
        ASSERT_EQ(shell().Language, c.language);
        tap("LanguagePanel.close_btn");
        game->openedLinks.clear();
        tap("settingPanels.mailqel");
        ASSERT_EQ(game->openedLinks.size(), 1u);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(game->openedLinks[0], m, form)) << game->openedLinks[0];
        EXPECT_EQ(percentDecode(m[1]), c.subject);
        EXPECT_NE(percentDecode(m[2]).find(c.hello), std::string::npos) << percentDecode(m[2]);
        tap("settingPanels.close_btn");
    }
}

// --- every service in every mode

TEST_F(Online, EveryServiceInEveryModeGetsThroughStartUpAndALevel) {
    const ServiceMode modes[] = {ServiceMode::Working, ServiceMode::Missing, ServiceMode::Fail, ServiceMode::Refuse};
    for (const char* service : {"ads", "games", "push", "analytics"}) {
        for (ServiceMode mode : modes) {
            SCOPED_TRACE(std::string(service) + " " + toString(mode));
            TempFolder fresh;
            dataFolder = &fresh;
            // Two starts: push asks on the first and acts on the answer on the second.
            boot({{service, mode}});
            ASSERT_TRUE(reachTitle());
            startOnTitle({{service, mode}});
            const bool gamesOn = std::string(service) != "games" || mode == ServiceMode::Working;
            const bool gamesThere = std::string(service) != "games" || mode != ServiceMode::Missing;
            const bool videoPays = std::string(service) != "ads" || mode == ServiceMode::Working;
            rt().advance(1000);

            // A video from the earn-coins panel.
            const int coins = shell().totalCoins;
            tap("earnbtn");
            tap("earnmc1.mcEarnCoins.videobtn");
            rt().advance(game->ads().showMs + game->ads().loadMs + 300);
            EXPECT_EQ(shell().totalCoins, coins + (videoPays ? 2 : 0));
            if (std::string(service) == "ads" && mode != ServiceMode::Working && mode != ServiceMode::Refuse) {
                EXPECT_EQ(shell().find("earnmc1.mcEarnCoins")->currentFrame(), 2) << "the panel says no video is ready";
            }
            shell().find("earnmc1.mcEarnCoins")->visible = false;

            // Sign-in, then the leaderboard: without sign-in it asks for one;
            // without game services both say they are not there.
            Clip* pop = shell().find("loginpopup");
            tap("setting_mc");
            tap("gplayLogin");
            settle(300);
            EXPECT_EQ(part<GamesAndLeaderboard>().isSignedIn(), gamesOn);
            EXPECT_EQ(pop->visible && pop->currentFrame() == 3, !gamesThere);
            pop->visible = false;
            tap("settingPanels.close_btn");
            tap("Leadbtn");
            EXPECT_EQ(pop->visible, !gamesOn);
            if (pop->visible) {
                EXPECT_EQ(pop->currentFrame(), gamesThere ? 2 : 3);
            }
            pop->visible = false;

            // One level entry: paused and resumed, the completion's online steps.
            auto level = enterStandInLevel();
            ASSERT_TRUE(driver().background());
            ASSERT_TRUE(driver().foreground());
            ASSERT_TRUE(driver().press("popupMc.continu")) << driver().error();
            EXPECT_EQ(level->clocks, 1);
            part<GamesAndLeaderboard>().setLeaderValue(1);
            part<GamesAndLeaderboard>().submitScore(1);
            part<CloudCopy>().AutoSave();
            settle(300);
            EXPECT_EQ(cloudSave().has_value(), gamesOn);
            EXPECT_FALSE(part<CloudCopy>().LoadAndSave || part<CloudCopy>().isSaving) << "nothing hangs";
            if (std::string(service) == "push" && mode == ServiceMode::Refuse) {
                EXPECT_GE(game->push().settingsOpened(), 1) << "denied: the device's settings are offered";
            }
            std::filesystem::remove_all(cloud.path() + "/saves");
        }
    }
}

// --- the log

TEST_F(Online, NoKeyIdOrDeviceTokenReachesTheLogInFull) {
    const std::string apiKey = "AIzaSyD-secret-key-0123456789abcdef";
    const std::string clientId = "123456789012-secretclientid.apps.example";
    settings["cloud"] = {{"apiKey", apiKey}, {"oauthClientIds", {clientId}}};
    ::testing::internal::CaptureStderr();
    boot();
    ASSERT_TRUE(reachTitle());
    startOnTitle();  // push authorised now: the device registers
    settle(300);
    signIn();
    part<CloudCopy>().AutoSave();
    settle(300);
    const std::string printed = ::testing::internal::GetCapturedStderr() + log.str();
    auto push = parseJson(game->storage().readBytes("push.json").value_or("{}"));
    ASSERT_TRUE(push && push->is_object());
    const std::string token = push->value("token", "");
    ASSERT_GT(token.size(), 8u) << "the device registered";
    for (const std::string& secret : {apiKey, clientId, token}) EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
}

}  // namespace

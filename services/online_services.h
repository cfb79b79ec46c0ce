// The online services: rewarded videos (their coins, the pause while one
// plays), game services (sign-in, switching account, the leaderboard), the
// cloud copy of the save record with the player's choice between cloud and
// local progress, push registration, the feeds (cross-promotion with its
// signed package, coming soon, the update notice), the connectivity monitors
// and the support mail and links in the player's language.
//
// A part of the shell: it does its share of each start-up stage when the
// shell arrives there, owns its fields and saved keys, and is what the rest
// of the game sees as OnlineApi and RewardedVideoPlayer.
//
// What it guards against, because the cloud and the feeds are outside input:
// - a cloud record is adopted only when it is a valid record (well-formed
//   JSON of a map holding a numeric "tcoin"); its keys then pass the record's
//   own restore rules, and a key refused there keeps the local value;
// - AutoSave compares progress as numbers, whatever form "LearderValue" has,
//   and asks the player before a cloud copy with more progress is replaced;
// - the promotion package is checked against its signature when downloaded
//   and again when read back from the cache, and loads into a class space of
//   its own, so it can add symbols but never replace the game's;
// - links from a feed open only through the player's confirmation and only
//   when the link opener would take them;
// - keys, ids and tokens reach a log only redacted.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/net/reachability.h"
#include "shell/charging.h"
#include "shell/online_api.h"
#include "shell/shell_part.h"

namespace vella {

class ClassSpace;
class GameServices;
class PackageFetcher;
class XmlFeed;

class OnlineServices : public ShellPart, public OnlineApi, public RewardedVideoPlayer {
public:
    static constexpr const char* kCloudSaveName = "VLMoraSaveFile";
    static constexpr const char* kCloudSaveDescription = "Saved game of Vellamora";
    static constexpr const char* kPromotionCache = "NewlyReleased-Land.vpk";
    static constexpr const char* kPromotionSymbol = "newRelease";
    static constexpr int64_t kCloudCheckMs = 3000;
    static constexpr int64_t kSignInAgainMs = 250;

    explicit OnlineServices(ShellCore& core);
    ~OnlineServices() override;

    // 3: rewarded video, new-release button, promotion; 4: game services,
    // promotion widgets shown, coming-soon feed, sync pop-up; 5: monitors,
    // push, offer feed; 7: support mail; 8: the update reward; 10: the
    // update reward again, once the offer feed has answered.
    void arrived(int frame) override;

    // --- OnlineApi
    bool networkFailed() const override { return isNetworkFailed; }
    bool updateRewardDue() const override;
    bool isSignedIn() const override;
    void login() override;
    void SwitchBetweenAccounts() override;
    void CheckSnapShots() override;
    void showLeaderBoard() override;
    void setLeaderValue(int completed) override;
    void submitScore(int completedLevels) override;
    void AutoSave() override;
    void xmlfun() override;
    void ContactDetails() override;
    std::string supportMail(bool withCopies) const override;
    void EmailQel() override;
    void FbQel() override;
    void InstaQel() override;
    void TweetQel() override;
    void WatsappQel() override;
    void EmailQel1c() override;
    void FbQel1c() override;
    void InstaQel1c() override;
    void TweetQel1c() override;
    void WatsappQel1c() override;

    // --- rewarded video (RewardedVideoPlayer: false when none is ready)
    bool playRewardedVideo() override;
    void InitAdverts();
    void R_openedHandler();
    void R_closedHandler();
    bool IWantToSeeVideoNow = false, ads_var = false;

    // --- cross-promotion
    struct PromoSlot {
        std::string storeLink, appId, name;
    };
    void ReleasedGame();
    void CheckPromoNum();
    void PromoteGame();
    bool isXmlComplete = false;
    std::string PromoAirID;
    int PromoRange = 6;
    std::vector<PromoSlot> promoSlots;  // from the new-release feed, slot 1 first
    std::shared_ptr<ClassSpace> promoSpace;  // the promotion package's own
    ClipPtr promoClip;                       // its `newRelease`, shown in OutMc

    // --- coming soon and the update notice
    void ComingSoon();
    void LoadExternalOffers();
    void processUpdateXML(const std::string& id);
    std::string version1;  // the version the offer feed announced

    // --- game services and the cloud copy
    void CheckPlayGamesServices();
    // Adopts the cloud record given as JSON text when it is a valid record;
    // false (and the local progress untouched) otherwise.
    bool adoptCloudRecord(const std::string& json, std::string* why = nullptr);
    // The record the text holds, when it is one worth adopting.
    static std::optional<Value> validCloudRecord(const std::string& json, std::string* why = nullptr);
    // A record's progress: its "LearderValue" as a number (an integer, a
    // real or a text holding one) when it is a count of levels 1 to 50;
    // 0 when it has none or one out of that range.
    static int progressOf(const Value& record);
    bool choiceOpen() const;
    // SYNC_POP's question, with both sides' levels completed and coins.
    void offerChoice(const Value& cloud);
    void closeChoice();
    void chooseCloud();
    void chooseLocal();
    bool isConnectedToGames = false, isAutoCheck = false, isSignInFailed = false, LoadAndSave = false;
    bool isSaving = false, isLoading = false;
    Value sharedobj2 = Value::newMap();
    int CloudCoinCount = 0, CloudLevelCount = 0, CloudOrLocal = 0;

    // --- connectivity
    void startMonitors();
    void onConnection(bool available);
    // When signed in: starts CloudMonitor (CloudMonitor2) and runs `then`
    // once it finds the network within 3000 ms; otherwise, or when it does
    // not, the monitor is stopped again and nothing runs.
    void CheckNetBeforeSave(std::function<void()> then);
    void CheckNetBeforeAutoSave(std::function<void()> then);
    std::unique_ptr<ReachabilityMonitor> monitor, CloudMonitor, CloudMonitor2;
    bool isNetworkFailed = false;

    // --- push
    void setUpPush();
    bool pushSetUp = false;

    // --- support mail
    std::string MyOS, MyManufacturer, MyModel, MyMess, GameName, subj, MySpecs;

    // --- saved keys
    bool CloudCheck1 = false;
    int LearderValue = 0;
    double LastShownPromo = 0;
    std::string CurChange = "1";
    std::string ReleasedLevels;  // no record key until the feed writes one

private:
    // Logs why a cloud copy was not taken and tells the player, on screen,
    // that this device's progress stays.
    void cloudRefused(const std::string& why);
    // The sign-in pop-up's face that says this device has no game services.
    static constexpr int kServicesMissingFrame = 3;
    void servicesMissing();
    void signInSilently();
    GameServices* games() const;  // null when not supported
    // The services when signed in; otherwise null, and the sign-in pop-up
    // shows on its frame `popupFrame` (1: to switch account, 2: for the leaderboard).
    GameServices* signedInServices(int popupFrame);
    Clip* find(const std::string& path) const { return core().timeline().find(path); }
    void checkNetBefore(ReachabilityMonitor* m, Owner& check, std::function<void()> then);
    void open(const std::string& url, bool clickSound);
    void askToOpenFeedLink(const std::string& url);

    void signIn();
    void swapAccountButtons(bool signedIn);
    void automaticCheck();
    // Reads the cloud copy and hands it on: its text, or nothing when there
    // is none; `failed` when it could not be read.
    void readCloud(std::function<void(std::optional<std::string>)> then, std::function<void()> failed);
    void runAutoSave();
    void upload();
    void cloudBusy(bool busy);

    void onPromotionFeed(const XmlFeed& feed);
    void loadPromotion(bool renew);
    void showPromotion(const std::vector<uint8_t>& verified);
    const PromoSlot* currentSlot() const;
    std::string promotedLink() const;
    std::string promotedName() const;

    Owner cloudCheck_, autoCheck_;  // the pending check of each cloud monitor
    Owner videoOwner_;
    bool rewardDue_ = false;  // a video opened and has not paid yet
    std::unique_ptr<PackageFetcher> promoFetcher_;
};

}  // namespace vella

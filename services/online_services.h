// The online services as the start-up stages set them up: rewarded video,
// game services, push, the feeds, the connectivity monitors, the
// cross-promotion widgets and the support links. A part of the shell: it does
// its share of each stage when the shell arrives there, owns its fields and
// its saved keys, and tells the others about the network through OnlineApi.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/net/reachability.h"
#include "shell/online_api.h"
#include "shell/shell_part.h"

namespace vella {

class OnlineServices : public ShellPart, public OnlineApi {
public:
    explicit OnlineServices(ShellCore& core);

    // 3: rewarded video, new-release button, promotion; 4: game services,
    // promotion widgets shown, coming-soon feed, sync pop-up; 5: monitors,
    // push, offer feed; 7: support mail; 8: the update reward.
    void arrived(int frame) override;

    // --- OnlineApi
    bool networkFailed() const override { return isNetworkFailed; }
    bool updateRewardDue() const override;
    void ContactDetails() override;
    std::string supportMail(bool withCopies) const override;
    void setLeaderValue(int completed) override;
    void EmailQel1c() override;
    void FbQel1c() override;
    void InstaQel1c() override;
    void TweetQel1c() override;
    void WatsappQel1c() override;

    // --- rewarded video
    void InitAdverts();
    void R_openedHandler();
    void R_closedHandler();
    bool IWantToSeeVideoNow = false, ads_var = false;

    // --- cross-promotion and feeds
    void ReleasedGame();
    void CheckPromoNum();
    void PromoteGame();
    void ComingSoon();
    void LoadExternalOffers();
    bool isXmlComplete = false;
    std::string PromoAirID;
    int PromoRange = 6;
    std::string version1;  // the version the offer feed announced

    // --- game services and cloud save
    void CheckPlayGamesServices();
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
    static constexpr int64_t kCloudCheckMs = 3000;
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
    void checkNetBefore(ReachabilityMonitor* m, Owner& check, std::function<void()> then);
    Clip* find(const std::string& path) const { return core().timeline().find(path); }
    Owner cloudCheck_, autoCheck_;  // the pending check of each cloud monitor
};

}  // namespace vella

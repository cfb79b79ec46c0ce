#include "shell/screen_calls.h"

#include "shell/app_shell.h"
#include "shell/online_api.h"
#include "shell/screen_part.h"

namespace vella {

namespace {

// A run without coins shows none.
class NoCoins : public CoinCalls {
public:
    void buildPanels() override {}
    void earnCoins(int) override {}
    void newMiniRound() override {}
    void InitDailyBonus() override {}
};

// A run without online services: no game services, no links.
class NoOnline : public OnlineApi {
public:
    bool networkFailed() const override { return false; }
    bool updateRewardDue() const override { return false; }
    bool isSignedIn() const override { return false; }
    void login() override {}
    void SwitchBetweenAccounts() override {}
    void CheckSnapShots() override {}
    void showLeaderBoard() override {}
    void setLeaderValue(int) override {}
    void submitScore(int) override {}
    void AutoSave() override {}
    void xmlfun() override {}
    void ContactDetails() override {}
    std::string supportMail(bool) const override { return ""; }
    void EmailQel() override {}
    void FbQel() override {}
    void InstaQel() override {}
    void TweetQel() override {}
    void WatsappQel() override {}
    void EmailQel1c() override {}
    void FbQel1c() override {}
    void InstaQel1c() override {}
    void TweetQel1c() override {}
    void WatsappQel1c() override {}
};

// A run without a level host starts no level.
class NoLevelHost : public LevelHostCalls {
public:
    AppShell* s = nullptr;
    void GameLoaded() override { s->notify("no level host in this run"); }
};

}  // namespace

CoinCalls& coinsOf(AppShell& shell) {
    if (auto* c = shell.findPart<CoinCalls>()) return *c;
    static NoCoins none;
    return none;
}

OnlineApi& onlineOf(AppShell& shell) {
    if (auto* o = shell.findPart<OnlineApi>()) return *o;
    static NoOnline none;
    return none;
}

LevelHostCalls& levelHostOf(AppShell& shell) {
    if (auto* c = shell.findPart<LevelHostCalls>()) return *c;
    static NoLevelHost plain;
    plain.s = &shell;
    return plain;
}

void ScreenPart::wireContactIcons(Clip* in) {
    if (!in) return;
    onClick(in->find("mailqel"), "EmailQel", [this] { onlineOf(shell()).EmailQel(); });
    onClick(in->find("fbqel"), "FbQel", [this] { onlineOf(shell()).FbQel(); });
    onClick(in->find("instaqel"), "InstaQel", [this] { onlineOf(shell()).InstaQel(); });
    onClick(in->find("tweetqel"), "TweetQel", [this] { onlineOf(shell()).TweetQel(); });
    onClick(in->find("watsappqel"), "WatsappQel", [this] { onlineOf(shell()).WatsappQel(); });
}

}  // namespace vella

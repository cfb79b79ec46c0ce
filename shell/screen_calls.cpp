#include "shell/screen_calls.h"

#include "platform/net/links.h"
#include "platform/phone/game_services.h"
#include "platform/scene/runtime.h"
#include "shell/app_shell.h"
#include "shell/online_api.h"

namespace vella {

namespace {

void show(Clip* c) {
    if (c) c->visible = true;
}
void hide(Clip* c) {
    if (c) c->visible = false;
}

// A run without coins shows none.
class NoCoins : public CoinCalls {
public:
    void buildPanels() override {}
    void earnCoins(int) override {}
    void newMiniRound() override {}
    void InitDailyBonus() override {}
};

// The platform service asked directly; what the player sees is the
// settings screen's two buttons and the sign-in pop-up.
class PlainOnline : public OnlineCalls {
public:
    AppShell* s = nullptr;
    GameServices* games() const {
        GameServices* g = s->ctx.games;
        return g && g->supported() ? g : nullptr;
    }
    bool isSignedIn() override { return games() && games()->isSignedIn(); }
    void swapAccountButtons(bool signedIn) {
        if (s->currentFrame() != kSettingPanel) return;
        Clip* login = s->find("SMmc1.settingPanels.gplayLogin");
        Clip* sw = s->find("SMmc1.settingPanels.switchAcc1");
        if (login) login->visible = !signedIn;
        if (sw) sw->visible = signedIn;
    }
    void signIn() {
        AppShell* shell = s;
        games()->signIn(shell->owner, [shell](const ServiceResult& r) {
            if (!r.ok()) return;
            show(shell->find("RS_POP"));
            hide(shell->find("loginpopup"));
            PlainOnline p;
            p.s = shell;
            p.swapAccountButtons(true);
        });
    }
    void login() override {
        s->btnSoundFun();
        if (games()) signIn();
    }
    void SwitchBetweenAccounts() override {
        s->btnSoundFun();
        if (!games()) return;
        if (!games()->isSignedIn()) {
            show(s->find("loginpopup"));
            return;
        }
        AppShell* shell = s;
        games()->signOut(shell->owner, [shell](const ServiceResult& r) {
            if (!r.ok()) return;
            show(shell->find("RS_POP"));
            PlainOnline p;
            p.s = shell;
            p.swapAccountButtons(false);
            Runtime::current().scheduler().delay(shell->owner, 250, [shell] {
                PlainOnline again;
                again.s = shell;
                if (again.games()) again.signIn();
            });
        });
    }
    void CheckSnapShots() override {
        if (!games()) return;
        if (!games()->isSignedIn()) show(s->find("loginpopup"));
        else s->notify("cloud save: loaded by the online services");
    }
    void showLeaderBoard() override {
        s->btnSoundFun();
        if (!games()) return;
        if (!games()->isSignedIn()) {
            if (Clip* p = s->find("loginpopup")) {
                p->gotoAndStop(2);
                p->visible = true;
            }
            return;
        }
        AppShell* shell = s;
        games()->showLeaderboard(shell->owner, shell->ctx.settings.leaderboardId, [shell](const ServiceResult& r) {
            if (!r.ok()) shell->notify("leaderboard: " + r.message);
        });
    }
    void open(const std::string& url) {
        s->btnSoundFun();
        if (s->ctx.links && !url.empty()) s->ctx.links->open(url);
    }
    void EmailQel() override {
        const Settings& st = s->ctx.settings;
        auto* online = s->findPart<OnlineApi>();
        open(online ? online->supportMail(true) : mailLink(st.supportAddress, st.copyAddresses, "", ""));
    }
    void FbQel() override { open(s->ctx.settings.socialPage); }
    void InstaQel() override { open(s->ctx.settings.photoPage); }
    void TweetQel() override { open(s->ctx.settings.shortMessagePage); }
    void WatsappQel() override { open(s->ctx.settings.messagingLink); }
    void ContactDetails() override { s->ContactDetails(); }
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

OnlineCalls& onlineOf(AppShell& shell) {
    if (auto* c = shell.findPart<OnlineCalls>()) return *c;
    static PlainOnline plain;
    plain.s = &shell;
    return plain;
}

LevelHostCalls& levelHostOf(AppShell& shell) {
    if (auto* c = shell.findPart<LevelHostCalls>()) return *c;
    static NoLevelHost plain;
    plain.s = &shell;
    return plain;
}

}  // namespace vella

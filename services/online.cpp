// The online services the start-up stages set up: rewarded video, game
// services, push, the feeds, the connectivity monitors, links and the support
// mail. What the start-up needs of each; the screens that use them grow them.
#include <cstdio>

#include "platform/net/feeds.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/net/reachability.h"
#include "platform/phone/ads.h"
#include "platform/phone/game_services.h"
#include "platform/phone/push.h"
#include "platform/scene/runtime.h"
#include "shell/app_shell.h"
#include "shell/title_screen.h"

namespace vella {

void AppShell::InitAdverts() {
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return;
    ads->onOpened.connect(owner, [this] { R_openedHandler(); });
    ads->onDismissed.connect(owner, [this] { R_closedHandler(); });
    ads->onError.connect(owner, [this](const std::string& why) { notify("rewarded video: " + why); });
    ads->load(ctx.settings.rewardedAdUnitId);
}

void AppShell::R_openedHandler() {
    logRewardVideoSuccessEvent();
    deActivate();
}

void AppShell::R_closedHandler() {
    logRewardVideoSuccessEvent();
    continueFun();
    if (ctx.ads) ctx.ads->load(ctx.settings.rewardedAdUnitId);
}

void AppShell::ReleasedGame() {
    btnSoundFun();
    UrlSGet1 = ctx.settings.fallbackStoreLink;
    askFun1();
    if (currentFrame() >= kGanalytics) logNewReleaseEvent(ctx.settings.fallbackPromotionName);
}

void AppShell::CheckPromoNum() {
    LastShownPromo += 1;
    if (LastShownPromo > PromoRange) LastShownPromo = 1;
    sharedobj3.set("LastShownPromo", LastShownPromo);
    MainStorage();
}

void AppShell::PromoteGame() {
    if (!ctx.http || ctx.settings.newReleaseFeed.empty()) return;
    // A feed that cannot be fetched is ignored (the feed reader logs it);
    // start-up never waits for it.
    fetchXml(
        *ctx.http, owner, ctx.settings.newReleaseFeed, [this](const XmlFeed&) { notify("new-release feed in"); },
        [](const std::string&) {});
}

void AppShell::CheckPlayGamesServices() {
    GameServices* gs = ctx.games;
    if (!gs || !gs->supported()) return;
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (!r.ok()) notify("game services unavailable: " + r.message);
    });
}

void AppShell::ComingSoon() {
    if (!ctx.http || ctx.settings.comingSoonFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.comingSoonFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("Release", "id");
            if (!id) return;
            ReleasedLevels = *id;
            sharedobj3.set("ReleasedLevels", ReleasedLevels);
            MainStorage();
        },
        [](const std::string&) {});
}

void AppShell::startMonitors() {
    if (!ctx.http) return;
    Scheduler& s = Runtime::current().scheduler();
    monitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    monitor->onStatus = [this](const std::string& code) { onConnection(code == "available"); };
    monitor->start();
    CloudMonitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    CloudMonitor2 = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
}

void AppShell::onConnection(bool available) {
    if (available) {
        if (Clip* p = find("internetPopup")) p->visible = false;
        if (currentFrame() == kGamePage)
            if (Clip* t = find("txtInfo1")) t->visible = false;
        isNetworkFailed = false;
    } else {
        isNetworkFailed = true;
    }
}

void AppShell::LoadExternalOffers() {
    if (!ctx.http || ctx.settings.offerFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.offerFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("VLMora", "id");
            if (!id) return;
            version1 = *id;
            // A newer version announced: the notice is shown once, remembered in the record.
            if (std::strtod(CurrentVer.c_str(), nullptr) < std::strtod(version1.c_str(), nullptr)) {
                IsUpdateClicked = true;
                sharedobj3.set("IsUpdateClicked", true);
                MainStorage();
            }
        },
        [](const std::string&) {});
}

void AppShell::setUpPush() {
    Push* push = ctx.push;
    if (!push || !push->supported()) return;
    PushConfig cfg;
    cfg.showWhileActive = true;
    cfg.categories = {{"INVITE_CATEGORY", {{"ACCEPT_IDENTIFIER", "Accept", false}, {"DELETE_IDENTIFIER", "Delete", true}}}};
    cfg.channels = {{"test_channel", "Test Channel"}};
    push->configure(cfg);
    push->onAuthorisationChanged.connect(owner, [](PushAuthorisation) {});
    switch (push->authorisation()) {
        case PushAuthorisation::Authorised:
            push->onRegistering.connect(owner, [this] { notify("push: registering"); });
            push->onRegistered.connect(owner, [this](const std::string& token) {
                notify("push: registered, token " + redactToken(token));
            });
            push->onRegistrationChanged.connect(owner, [this](const std::string& token) {
                notify("push: registration changed, token " + redactToken(token));
            });
            push->onRegisterFailed.connect(owner, [this](const std::string& why) { notify("push: register failed: " + why); });
            push->onError.connect(owner, [this](const std::string& why) { notify("push: " + why); });
            push->onNotification.connect(owner, [this](const PushNotification& n) { notify("push: notification " + n.id); });
            push->onAction.connect(owner, [this](const std::string& action, const PushNotification&) {
                notify("push: action " + action);
            });
            push->onGroupSelected.connect(owner, [this](const std::string& g) { notify("push: group " + g); });
            push->registerDevice();
            break;
        case PushAuthorisation::NotDetermined: push->requestAuthorisation(); break;
        case PushAuthorisation::Denied:
            if (push->canOpenDeviceSettings()) push->openDeviceSettings();
            break;
    }
    pushSetUp = true;
}

void AppShell::ContactDetails() {
    GameName = "Vellamora";
    MyMess = "Hello, " + GameName + " " + CurrentVer + ". Issue: Level: Comment:";
    subj = GameName + " support";
    MySpecs = MyOS + "\n" + MyManufacturer + "\n" + MyModel + "\n" + MyMess;
}

void AppShell::askFun1() {
    if (auto* title = findPart<TitleScreen>()) title->askFun1();
}

void AppShell::rateusFun() {
    if (ctx.links && !_urlStr.empty()) ctx.links->open(_urlStr);
}

void AppShell::EmailQel1c() {
    if (ctx.links) ctx.links->open(mailLink(ctx.settings.supportAddress, {}, subj, MySpecs));
}
void AppShell::FbQel1c() {
    if (ctx.links) ctx.links->open(ctx.settings.socialPage);
}
void AppShell::InstaQel1c() {
    if (ctx.links) ctx.links->open(ctx.settings.photoPage);
}
void AppShell::TweetQel1c() {
    if (ctx.links) ctx.links->open(ctx.settings.shortMessagePage);
}
void AppShell::WatsappQel1c() {
    if (ctx.links) ctx.links->open(ctx.settings.messagingLink);
}

}  // namespace vella

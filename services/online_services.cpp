#include "services/online_services.h"

#include <climits>
#include <cstdlib>

#include "platform/net/feeds.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/phone/ads.h"
#include "platform/phone/game_services.h"
#include "platform/phone/push.h"
#include "shell/pause_api.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "shell/shell_events.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {
using F = RecordField;
void hide(Clip* c) {
    if (c) c->visible = false;
}
}  // namespace

OnlineServices::OnlineServices(ShellCore& core) : ShellPart(core) {
    core.record().addFields({
        {"LearderValue", F::Int{&LearderValue, 0, 50, 0}},
        {"CloudCheck1", F::Bool{&CloudCheck1, false}},
        {"LastShownPromo", F::Real{&LastShownPromo, 0, 6, 0}},
        {"CurChange", F::Text{&CurChange, anyText, "1"}},
        {"ReleasedLevels", F::Text{&ReleasedLevels, anyText, ""}},
    });
}

void OnlineServices::arrived(int frame) {
    ShellRecord& rec = core().record();
    switch (frame) {
        case kPurchase:
            IWantToSeeVideoNow = false;
            ads_var = false;
            InitAdverts();
            if (Clip* b = find("newReleaseButton"))
                b->addEventListener(PointerType::Press, "ReleasedGame", owner, [this](PointerEvent&) { ReleasedGame(); });
            PromoAirID = "";
            PromoRange = 6;
            if (rec.SessionNumber >= 5) {
                CheckPromoNum();
                PromoteGame();
            }
            break;
        case kGanalytics:
            isConnectedToGames = isAutoCheck = isSignInFailed = LoadAndSave = false;
            CheckPlayGamesServices();
            isSaving = isLoading = false;
            sharedobj2 = Value::newMap();
            CloudCoinCount = CloudLevelCount = 0;
            if (Clip* t = find("newReleaseButton.txt1")) t->localise(rec.Language);
            // The shell hides them again on every screen.
            for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"})
                if (Clip* c = find(n)) c->visible = true;
            if (isXmlComplete) {
                hide(find("NewDummy"));
                if (Clip* t = find("OutMc.newRelease.txt3")) t->localise(rec.Language);
                if (Clip* t = find("OutMc.newRelease.txt2")) t->localise(rec.Language);
            }
            ComingSoon();
            CloudOrLocal = 0;
            if (Clip* a = find("SYNC_POP.cloud_alert")) a->gotoAndStop(1);
            if (Clip* m = find("saveMc.mc")) m->gotoAndStop(1);
            break;
        case kAdmob:
            startMonitors();
            setUpPush();
            LoadExternalOffers();
            break;
        case kCoremob:
            MyOS = MyManufacturer = MyModel = MyMess = GameName = subj = MySpecs = "";
            ContactDetails();
            break;
        case kPreloader: {
            // The update reward, once the offer feed announced this version.
            Clip* reward = find("rewardPanel");
            if (updateRewardDue()) {
                if (Clip* t = find("rewardPanel.rwd_txt")) t->localise(rec.Language);
                if (Clip* t = find("rewardPanel.claim")) t->localise(rec.Language);
                if (reward) reward->visible = true;
            } else {
                hide(reward);
            }
            break;
        }
        default: break;
    }
}

bool OnlineServices::updateRewardDue() const {
    return core().record().IsUpdateClicked && version1 == core().context().descriptor.version;
}

// --- rewarded video

void OnlineServices::InitAdverts() {
    const ShellContext& ctx = core().context();
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return;
    ads->onOpened.connect(owner, [this] { R_openedHandler(); });
    ads->onDismissed.connect(owner, [this] { R_closedHandler(); });
    ads->onError.connect(owner, [this](const std::string& why) { core().notify("rewarded video: " + why); });
    ads->load(ctx.settings.rewardedAdUnitId);
}

void OnlineServices::R_openedHandler() {
    shell_events::rewardVideoSuccess(core().context().analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->deActivate();
}

void OnlineServices::R_closedHandler() {
    const ShellContext& ctx = core().context();
    shell_events::rewardVideoSuccess(ctx.analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->continueFun();
    if (ctx.ads) ctx.ads->load(ctx.settings.rewardedAdUnitId);
}

// --- cross-promotion and feeds

void OnlineServices::ReleasedGame() {
    const ShellContext& ctx = core().context();
    core().api().btnSoundFun();
    core().askToOpen(ctx.settings.fallbackStoreLink);
    if (core().timeline().currentFrame() >= kGanalytics)
        shell_events::newRelease(ctx.analytics, ctx.settings.fallbackPromotionName);
}

void OnlineServices::CheckPromoNum() {
    LastShownPromo += 1;
    if (LastShownPromo > PromoRange) LastShownPromo = 1;
    ShellRecord& rec = core().record();
    rec.sharedobj3.set("LastShownPromo", LastShownPromo);
    rec.MainStorage();
}

void OnlineServices::PromoteGame() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.newReleaseFeed.empty()) return;
    // A feed that cannot be fetched is ignored (the feed reader logs it);
    // start-up never waits for it.
    fetchXml(
        *ctx.http, owner, ctx.settings.newReleaseFeed, [this](const XmlFeed&) { core().notify("new-release feed in"); },
        [](const std::string&) {});
}

void OnlineServices::ComingSoon() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.comingSoonFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.comingSoonFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("Release", "id");
            if (!id) return;
            ReleasedLevels = *id;
            ShellRecord& rec = core().record();
            rec.sharedobj3.set("ReleasedLevels", ReleasedLevels);
            rec.MainStorage();
        },
        [](const std::string&) {});
}

void OnlineServices::LoadExternalOffers() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.offerFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.offerFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("VLMora", "id");
            if (!id) return;
            version1 = *id;
            // A newer version announced: the notice is shown once, remembered in the record.
            const std::string& running = core().context().descriptor.version;
            if (std::strtod(running.c_str(), nullptr) < std::strtod(version1.c_str(), nullptr)) {
                ShellRecord& rec = core().record();
                rec.IsUpdateClicked = true;
                rec.sharedobj3.set("IsUpdateClicked", true);
                rec.MainStorage();
            }
        },
        [](const std::string&) {});
}

// --- game services

void OnlineServices::CheckPlayGamesServices() {
    GameServices* gs = core().context().games;
    if (!gs || !gs->supported()) return;
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (!r.ok()) core().notify("game services unavailable: " + r.message);
    });
}

// --- connectivity

void OnlineServices::startMonitors() {
    const ShellContext& ctx = core().context();
    if (!ctx.http) return;
    Scheduler& s = core().scheduler();
    monitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    monitor->onStatus = [this](const std::string& code) { onConnection(code == "available"); };
    monitor->start();
    // The cloud monitors start only for a cloud check.
    CloudMonitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    CloudMonitor2 = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
}

void OnlineServices::onConnection(bool available) {
    const bool changed = available == isNetworkFailed;
    if (available) {
        hide(find("internetPopup"));
        if (core().timeline().currentFrame() == kGamePage) hide(find("txtInfo1"));
        isNetworkFailed = false;
    } else {
        isNetworkFailed = true;
    }
    if (changed) connectionChanged.emit(available);
}

void OnlineServices::CheckNetBeforeSave(std::function<void()> then) {
    checkNetBefore(CloudMonitor.get(), cloudCheck_, std::move(then));
}

void OnlineServices::setLeaderValue(int completed) {
    LearderValue = completed;
    core().record().sharedobj3.set("LearderValue", completed);
}

void OnlineServices::CheckNetBeforeAutoSave(std::function<void()> then) {
    checkNetBefore(CloudMonitor2.get(), autoCheck_, std::move(then));
}

void OnlineServices::checkNetBefore(ReachabilityMonitor* m, Owner& check, std::function<void()> then) {
    if (!m) return;
    GameServices* gs = core().context().games;
    check.cancelAll();
    if (!gs || !gs->isSignedIn()) {
        m->stop();
        return;
    }
    // Stopped after every check, so the next start reports again.
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    m->onStatus = [m, &check, pending](const std::string& code) {
        if (code != "available" || !*pending) return;
        auto run = std::move(*pending);
        *pending = nullptr;
        check.cancelAll();
        m->stop();
        run();
    };
    m->stop();
    m->start();
    core().scheduler().delay(check, kCloudCheckMs, [m, pending] {
        *pending = nullptr;
        m->stop();
    });
}

// --- push

void OnlineServices::setUpPush() {
    Push* push = core().context().push;
    if (!push || !push->supported()) return;
    PushConfig cfg;
    cfg.showWhileActive = true;
    cfg.categories = {{"INVITE_CATEGORY", {{"ACCEPT_IDENTIFIER", "Accept", false}, {"DELETE_IDENTIFIER", "Delete", true}}}};
    cfg.channels = {{"test_channel", "Test Channel"}};
    push->configure(cfg);
    push->onAuthorisationChanged.connect(owner, [](PushAuthorisation) {});
    auto say = [this](const std::string& line) { core().notify("push: " + line); };
    switch (push->authorisation()) {
        case PushAuthorisation::Authorised:
            push->onRegistering.connect(owner, [say] { say("registering"); });
            push->onRegistered.connect(owner, [say](const std::string& token) { say("registered, token " + redactToken(token)); });
            push->onRegistrationChanged.connect(owner, [say](const std::string& token) {
                say("registration changed, token " + redactToken(token));
            });
            push->onRegisterFailed.connect(owner, [say](const std::string& why) { say("register failed: " + why); });
            push->onError.connect(owner, [say](const std::string& why) { say(why); });
            push->onNotification.connect(owner, [say](const PushNotification& n) { say("notification " + n.id); });
            push->onAction.connect(owner, [say](const std::string& action, const PushNotification&) { say("action " + action); });
            push->onGroupSelected.connect(owner, [say](const std::string& g) { say("group " + g); });
            push->registerDevice();
            break;
        case PushAuthorisation::NotDetermined: push->requestAuthorisation(); break;
        case PushAuthorisation::Denied:
            if (push->canOpenDeviceSettings()) push->openDeviceSettings();
            break;
    }
    pushSetUp = true;
}

// --- support mail and links

void OnlineServices::ContactDetails() {
    GameName = "Vellamora";
    MyMess = "Hello, " + GameName + " " + core().context().descriptor.version + ". Issue: Level: Comment:";
    subj = GameName + " support";
    MySpecs = MyOS + "\n" + MyManufacturer + "\n" + MyModel + "\n" + MyMess;
}

std::string OnlineServices::supportMail(bool withCopies) const {
    const Settings& st = core().context().settings;
    return mailLink(st.supportAddress, withCopies ? st.copyAddresses : std::vector<std::string>{}, subj, MySpecs);
}

void OnlineServices::EmailQel1c() {
    const ShellContext& ctx = core().context();
    if (ctx.links) ctx.links->open(supportMail(false));
}
void OnlineServices::FbQel1c() {
    const ShellContext& ctx = core().context();
    if (ctx.links) ctx.links->open(ctx.settings.socialPage);
}
void OnlineServices::InstaQel1c() {
    const ShellContext& ctx = core().context();
    if (ctx.links) ctx.links->open(ctx.settings.photoPage);
}
void OnlineServices::TweetQel1c() {
    const ShellContext& ctx = core().context();
    if (ctx.links) ctx.links->open(ctx.settings.shortMessagePage);
}
void OnlineServices::WatsappQel1c() {
    const ShellContext& ctx = core().context();
    if (ctx.links) ctx.links->open(ctx.settings.messagingLink);
}

}  // namespace vella

#include "services/online_services.h"

#include <cmath>
#include <cstdlib>

#include "platform/content/package.h"
#include "platform/net/feeds.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/net/signing.h"
#include "platform/phone/ads.h"
#include "platform/phone/game_services.h"
#include "platform/phone/push.h"
#include "platform/scene/library.h"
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
void show(Clip* c) {
    if (c) c->visible = true;
}
bool present(const Value& v) { return !v.isUndefined() && !v.isNull(); }

// The leaderboard counts the completed levels among these.
constexpr int kLeaderboardLevels = 50;

// Texts from the feeds are stored in the record, sent with every cloud copy
// and written at every save: only their short, expected forms are kept.
bool digitsOnly(const std::string& s, size_t maxLength) {
    return !s.empty() && s.size() <= maxLength && s.find_first_not_of("0123456789") == std::string::npos;
}
// A release of the coming-soon feed: a level number.
bool isLevelNumber(const std::string& s) { return s.empty() || (digitsOnly(s, 4) && s[0] != '0'); }
// The promotion feed's change number (a fraction allowed, as it is compared as a number).
bool isChangeNumber(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return digitsOnly(s, 18);
    return s.size() <= 18 && digitsOnly(s.substr(0, dot), 18) && (dot + 1 == s.size() || digitsOnly(s.substr(dot + 1), 18));
}

// The support mail's words, by language label.
struct MailWords {
    const char* language;
    const char* hello;
    const char* issue;
    const char* level;
    const char* comment;
    const char* support;
};
constexpr MailWords kMailWords[] = {
    {"english", "Hello", "Describe the issue:", "Level:", "Comment:", "Support"},
    {"arabic", "مرحبا", "صف المشكلة:", "المستوى:", "تعليق:", "الدعم"},
    {"french", "Bonjour", "Décrivez le problème :", "Niveau :", "Commentaire :", "Assistance"},
    {"german", "Hallo", "Beschreiben Sie das Problem:", "Level:", "Kommentar:", "Support"},
    {"greek", "Γεια σας", "Περιγράψτε το πρόβλημα:", "Επίπεδο:", "Σχόλιο:", "Υποστήριξη"},
    {"italian", "Ciao", "Descrivi il problema:", "Livello:", "Commento:", "Assistenza"},
    {"polish", "Witaj", "Opisz problem:", "Poziom:", "Komentarz:", "Pomoc"},
    {"portuguese", "Olá", "Descreva o problema:", "Nível:", "Comentário:", "Suporte"},
    {"russian", "Здравствуйте", "Опишите проблему:", "Уровень:", "Комментарий:", "Поддержка"},
    {"turkish", "Merhaba", "Sorunu açıklayın:", "Seviye:", "Yorum:", "Destek"},
    {"chineses", "你好", "请描述问题：", "关卡：", "备注：", "支持"},
    {"chineseT", "你好", "請描述問題：", "關卡：", "備註：", "支援"},
    {"danish", "Hej", "Beskriv problemet:", "Bane:", "Kommentar:", "Support"},
    {"japanese", "こんにちは", "問題の内容：", "レベル：", "コメント：", "サポート"},
    {"korean", "안녕하세요", "문제를 설명해 주세요:", "레벨:", "의견:", "지원"},
    {"malay", "Helo", "Terangkan masalah:", "Tahap:", "Komen:", "Sokongan"},
    {"spanish", "Hola", "Describe el problema:", "Nivel:", "Comentario:", "Soporte"},
    {"swedish", "Hej", "Beskriv problemet:", "Nivå:", "Kommentar:", "Support"},
    {"vietnamese", "Xin chào", "Mô tả sự cố:", "Màn chơi:", "Nhận xét:", "Hỗ trợ"},
    {"dutch", "Hallo", "Beschrijf het probleem:", "Level:", "Opmerking:", "Ondersteuning"},
    {"czech", "Dobrý den", "Popište problém:", "Úroveň:", "Komentář:", "Podpora"},
    {"Hindi", "नमस्ते", "समस्या बताएँ:", "स्तर:", "टिप्पणी:", "सहायता"},
    {"indonesia", "Halo", "Jelaskan masalahnya:", "Level:", "Komentar:", "Dukungan"},
    {"thai", "สวัสดี", "อธิบายปัญหา:", "ด่าน:", "ความคิดเห็น:", "ฝ่ายสนับสนุน"},
    {"hungarian", "Helló", "Írja le a problémát:", "Szint:", "Megjegyzés:", "Támogatás"},
};
static_assert(std::size(kMailWords) == 25);

const MailWords& mailWordsFor(const std::string& language) {
    for (const auto& w : kMailWords)
        if (language == w.language) return w;
    return kMailWords[0];
}

// The promotion package's cache: the bytes and their signature side by side,
// so what is read back is checked as when it was downloaded.
constexpr const char* kSignatureSuffix = ".sig";
}  // namespace

OnlineServices::OnlineServices(ShellCore& core) : ShellPart(core) {
    core.record().addFields({
        {"LearderValue", F::Int{&LearderValue, 0, kLeaderboardLevels, 0}},
        {"CloudCheck1", F::Bool{&CloudCheck1, false}},
        {"LastShownPromo", F::Real{&LastShownPromo, 0, 6, 0}},
        {"CurChange", F::Text{&CurChange, isChangeNumber, "1"}},
        {"ReleasedLevels", F::Text{&ReleasedLevels, isLevelNumber, ""}},
    });
}

OnlineServices::~OnlineServices() = default;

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
            for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"}) show(find(n));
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
        case kPreloader:
        case kGameSelection: {
            // The update reward, once the offer feed announced this version.
            Clip* reward = find("rewardPanel");
            if (updateRewardDue()) {
                if (Clip* t = find("rewardPanel.rwd_txt")) t->localise(rec.Language);
                if (Clip* t = find("rewardPanel.claim")) t->localise(rec.Language);
                show(reward);
            } else if (frame == kPreloader) {
                hide(reward);
            }
            break;
        }
        default: break;
    }
}

bool OnlineServices::updateRewardDue() const {
    return core().record().IsUpdateClicked && !version1.empty() && version1 == core().context().descriptor.version;
}

// --- rewarded video

void OnlineServices::InitAdverts() {
    const ShellContext& ctx = core().context();
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return;
    videoOwner_.cancelAll();  // one set of listeners, however often "purchase" comes
    ads->onOpened.connect(videoOwner_, [this] {
        rewardDue_ = true;
        ads_var = false;
        R_openedHandler();
    });
    ads->onReward.connect(videoOwner_, [this](const Reward&) {
        // Watched to its end: the video's coins, once, whatever the service reports.
        if (!rewardDue_) return;
        rewardDue_ = false;
        ads_var = true;
        if (auto* rewards = core().findPart<VideoRewards>()) rewards->videoRewarded();
    });
    ads->onDismissed.connect(videoOwner_, [this] {
        rewardDue_ = false;
        R_closedHandler();
    });
    ads->onLoaded.connect(videoOwner_, [this] {
        if (!IWantToSeeVideoNow) return;
        IWantToSeeVideoNow = false;
        playRewardedVideo();
    });
    ads->onError.connect(videoOwner_, [this](const std::string& why) {
        IWantToSeeVideoNow = false;
        core().notify("rewarded video: " + why);
    });
    ads->load(ctx.settings.rewardedAdUnitId);
}

bool OnlineServices::playRewardedVideo() {
    const ShellContext& ctx = core().context();
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return false;
    if (ads->isShowing()) return true;  // a second tap waits for the same video
    if (!ads->isLoaded()) {
        ads->load(ctx.settings.rewardedAdUnitId);  // for the next tap
        return false;
    }
    ads->show();
    return true;
}

void OnlineServices::R_openedHandler() {
    hide(find("Hmc1.mcHintPuzzleContainer.spinner"));
    shell_events::rewardVideoSuccess(core().context().analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->deActivate();
}

void OnlineServices::R_closedHandler() {
    const ShellContext& ctx = core().context();
    hide(find("Hmc1.mcHintPuzzleContainer.spinner"));
    shell_events::rewardVideoSuccess(ctx.analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->continueFun();
    if (ctx.ads) ctx.ads->load(ctx.settings.rewardedAdUnitId);
}

// --- cross-promotion

const OnlineServices::PromoSlot* OnlineServices::currentSlot() const {
    const size_t slot = static_cast<size_t>(LastShownPromo);
    if (slot < 1 || slot > promoSlots.size()) return nullptr;
    return &promoSlots[slot - 1];
}

std::string OnlineServices::promotedLink() const {
    const PromoSlot* slot = isXmlComplete ? currentSlot() : nullptr;
    return slot ? slot->storeLink : core().context().settings.fallbackStoreLink;
}

std::string OnlineServices::promotedName() const {
    const PromoSlot* slot = isXmlComplete ? currentSlot() : nullptr;
    return slot ? slot->name : core().context().settings.fallbackPromotionName;
}

void OnlineServices::askToOpenFeedLink(const std::string& url) {
    const ShellContext& ctx = core().context();
    // A feed's link is outside input: only what the opener would take is
    // offered, and only through the player's yes.
    std::string link = url;
    if (!ctx.links || ctx.links->whyRefused(link)) {
        if (ctx.links && !link.empty()) core().notify("promotion: a link the game does not open was left out");
        link = ctx.settings.fallbackStoreLink;
    }
    if (ctx.links && !ctx.links->whyRefused(link)) core().askToOpen(link);
}

void OnlineServices::ReleasedGame() {
    const ShellContext& ctx = core().context();
    core().api().btnSoundFun();
    askToOpenFeedLink(promotedLink());
    if (core().timeline().currentFrame() >= kGanalytics) shell_events::newRelease(ctx.analytics, promotedName());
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
    fetchXml(*ctx.http, owner, ctx.settings.newReleaseFeed, [this](const XmlFeed& feed) { onPromotionFeed(feed); },
             [](const std::string&) {});
}

// The feed: <NewReleaseAlert change="N"><Promo link=".." appId=".." name=".."/>...</NewReleaseAlert>,
// one Promo a slot in slot order.
void OnlineServices::onPromotionFeed(const XmlFeed& feed) {
    std::vector<PromoSlot> slots;
    for (pugi::xml_node n = feed.find("Promo"); n && slots.size() < static_cast<size_t>(PromoRange);
         n = n.next_sibling("Promo"))
        slots.push_back({n.attribute("link").as_string(), n.attribute("appId").as_string(), n.attribute("name").as_string()});
    if (slots.empty()) return;  // nothing to promote: the widgets stay as they are
    promoSlots = std::move(slots);
    std::string change = feed.attribute("NewReleaseAlert", "change").value_or("");
    if (!isChangeNumber(change)) change.clear();  // kept in the record: a number, short
    const bool renew = !change.empty() && std::strtod(change.c_str(), nullptr) > std::strtod(CurChange.c_str(), nullptr);
    if (renew) {
        CurChange = change;
        ShellRecord& rec = core().record();
        rec.sharedobj3.set("CurChange", CurChange);
        rec.MainStorage();
    }
    loadPromotion(renew);
}

void OnlineServices::loadPromotion(bool renew) {
    const ShellContext& ctx = core().context();
    ObjectStore* store = ctx.storage;
    const std::string sigFile = std::string(kPromotionCache) + kSignatureSuffix;
    if (!renew && store) {
        auto bytes = store->readBytes(kPromotionCache);
        auto sig = store->readBytes(sigFile);
        auto key = PublicKey::fromText(ctx.settings.packagePublicKey);
        if (bytes && sig && key) {
            std::string why;
            if (auto ok = verifyPackage(Bytes(bytes->begin(), bytes->end()), *sig, *key, &why)) {
                showPromotion(ok->bytes());
                return;
            }
            core().notify("promotion: the cached package fails its check (" + why + "); fetching it again");
        }
    }
    if (!ctx.http || ctx.settings.promotionPackage.empty()) return;
    promoFetcher_ = std::make_unique<PackageFetcher>(*ctx.http, ctx.settings.packagePublicKey);
    const std::string url = ctx.settings.promotionPackage;
    // The signature is fetched again beside the package, so the cache can be
    // checked on every later start as this download was.
    promoFetcher_->fetch(owner, url,
                         {.progress = {},
                          .verified =
                              [this, url, sigFile](VerifiedBytes verified) {
                                  const ShellContext& c = core().context();
                                  Bytes bytes = std::move(verified).take();
                                  showPromotion(bytes);
                                  if (!c.storage || !c.http) return;
                                  c.http->fetchText(
                                      owner, url + kSignatureSuffix,
                                      [this, bytes, sigFile](std::string sig) {
                                          const ShellContext& c2 = core().context();
                                          auto key = PublicKey::fromText(c2.settings.packagePublicKey);
                                          // Cached only as a pair that checks out together.
                                          if (!key || !c2.storage || !verifyPackage(bytes, sig, *key)) return;
                                          c2.storage->writeBytes(kPromotionCache, std::string(bytes.begin(), bytes.end()));
                                          c2.storage->writeBytes(sigFile, sig);
                                      },
                                      [](const HttpError&) {});
                              },
                          .failed = [this](const std::string& why) { core().notify("promotion package: " + why); },
                          .refused = {}});
}

void OnlineServices::showPromotion(const std::vector<uint8_t>& verified) {
    const ShellContext& ctx = core().context();
    PackageResult pkg = readCompiledPackage(std::string_view(reinterpret_cast<const char*>(verified.data()), verified.size()),
                                            kPromotionCache);
    if (!pkg) {
        core().notify("promotion package: " + pkg.error.describe());
        return;
    }
    // Its own space with no parent: it can define what it likes there and
    // never stands in for one of the game's own symbols.
    auto space = std::make_shared<ClassSpace>("promotion");
    std::string why;
    if (!installPackage(*space, std::move(*pkg.package), ctx.packagesDir, &why)) {
        core().notify("promotion package: " + why);
        return;
    }
    if (!space->has(kPromotionSymbol)) {
        core().notify(std::string("promotion package: no symbol ") + kPromotionSymbol);
        return;
    }
    Clip* holder = find("OutMc");
    if (!holder) return;
    promoSpace = space;
    auto scene = core().timeline().scene();
    ClipPtr clip = scene ? promoSpace->create(kPromotionSymbol, *scene, true, [](Clip& c) { c.name = kPromotionSymbol; })
                         : nullptr;
    if (!clip) return;
    isXmlComplete = true;
    // The game promotes itself in some slot: show the next one instead.
    if (const PromoSlot* slot = currentSlot(); slot && !slot->appId.empty() &&
                                               slot->appId == "air." + ctx.descriptor.id)
        CheckPromoNum();
    const std::string& lang = core().record().Language;
    clip->gotoAndStop(std::max(1, static_cast<int>(LastShownPromo)));
    if (Clip* t = clip->find("txt2")) t->localise(lang);
    if (Clip* t = clip->find("txt3")) t->localise(lang);
    clip->addEventListener(PointerType::Press, "newRelease", owner, [this](PointerEvent&) { askToOpenFeedLink(promotedLink()); });
    holder->removeChildren();
    holder->addChild(clip);
    promoClip = clip;
    hide(find("NewDummy"));
    hide(holder);
}

void OnlineServices::xmlfun() {
    CheckPromoNum();
    Clip* area = find("MC");
    Clip* root = area && !area->children().empty() ? area->children().front().get() : nullptr;
    Clip* gameMc = root ? root->find("gamecontainer.gameMc") : nullptr;
    Clip* panel = gameMc ? gameMc->find("mcGameCong") : nullptr;
    if (!panel) return;
    if (isXmlComplete && promoSpace) {
        hide(panel->find("NewDummy"));
        if (core().timeline().currentFrame() == kGamePage && gameMc->currentFrameLabel() == "cong") {
            if (Clip* out = panel->find("OutMc")) {
                auto scene = core().timeline().scene();
                ClipPtr clip = scene ? promoSpace->create(kPromotionSymbol, *scene, true,
                                                          [](Clip& c) { c.name = kPromotionSymbol; })
                                     : nullptr;
                if (clip) {
                    clip->gotoAndStop(std::max(1, static_cast<int>(LastShownPromo)));
                    for (const char* n : {"txt2", "txt3"})
                        if (Clip* t = clip->find(n)) t->localise(core().record().Language);
                    out->removeChildren();
                    out->addChild(clip);
                    show(out);
                }
            }
        }
    }
    if (Clip* b = panel->find("newReleaseButton"))
        b->addEventListener(PointerType::Press, "newReleaseButton", owner, [this](PointerEvent&) {
            askToOpenFeedLink(promotedLink());
            shell_events::newRelease(core().context().analytics, promotedName());
        });
}

// --- coming soon and the update notice

void OnlineServices::ComingSoon() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.comingSoonFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.comingSoonFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("Release", "id");
            if (!id) return;
            if (!isLevelNumber(*id)) {
                core().notify("coming-soon feed: the release id is not a level number; ignored");
                return;
            }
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
            if (auto id = feed.attribute("VLMora", "id")) processUpdateXML(*id);
        },
        [](const std::string&) {});
}

void OnlineServices::processUpdateXML(const std::string& id) {
    // Only a version number counts; anything else changes nothing.
    char* end = nullptr;
    const double announced = std::strtod(id.c_str(), &end);
    if (id.empty() || end == id.c_str() || !std::isfinite(announced)) return;
    version1 = id;
    ShellRecord& rec = core().record();
    const std::string& running = core().context().descriptor.version;
    if (std::strtod(running.c_str(), nullptr) < announced) {
        if (Clip* notice = find("updatePopup")) {
            for (const char* n : {"txt", "update"})
                if (Clip* t = notice->find(n)) t->localise(rec.Language);
            if (Clip* b = notice->find("update"))
                b->addEventListener(PointerType::Click, "updateStore", owner, [this](PointerEvent&) {
                    core().api().btnSoundFun();
                    hide(find("updatePopup"));
                    const ShellContext& c = core().context();
                    if (c.links) c.links->open(c.settings.storePage());
                });
            show(notice);
        }
        rec.IsUpdateClicked = true;
        rec.sharedobj3.set("IsUpdateClicked", true);
        rec.MainStorage();
    }
    if (core().timeline().currentFrame() == kGameSelection) {
        if (Clip* reward = find("rewardPanel")) reward->visible = updateRewardDue();
    }
}

// --- game services

GameServices* OnlineServices::games() const {
    GameServices* gs = core().context().games;
    return gs && gs->supported() ? gs : nullptr;
}

bool OnlineServices::isSignedIn() const {
    GameServices* gs = games();
    return gs && gs->isSignedIn();
}

void OnlineServices::CheckPlayGamesServices() {
    GameServices* gs = games();
    if (!gs) return;
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return core().notify("game services unavailable: " + r.message);
        signInSilently();
    });
}

void OnlineServices::signInSilently() {
    GameServices* gs = games();
    if (!gs) return;
    // A player who never signed in is not asked; nothing shows either way.
    gs->signInSilently(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return core().notify(std::string("silent sign-in ") + toString(r.outcome) + ": " + r.message);
        isSignInFailed = false;
        isConnectedToGames = true;
        swapAccountButtons(true);
        automaticCheck();
    });
}

void OnlineServices::login() {
    core().api().btnSoundFun();
    GameServices* gs = games();
    if (!gs) return servicesMissing();
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (r.ok()) return signIn();
        core().notify("game services unavailable: " + r.message);
        servicesMissing();
    });
}

void OnlineServices::servicesMissing() {
    if (Clip* p = find("loginpopup")) {
        p->gotoAndStop(kServicesMissingFrame);
        p->visible = true;
    }
}

void OnlineServices::signIn() {
    GameServices* gs = games();
    if (!gs) return;
    gs->signIn(owner, [this](const ServiceResult& r) {
        if (!r.ok()) {
            // Nothing shown; the automatic cloud save waits for a sign-in that works.
            isSignInFailed = true;
            isConnectedToGames = false;
            core().notify(std::string("sign-in ") + toString(r.outcome) + ": " + r.message);
            return;
        }
        isSignInFailed = false;
        isConnectedToGames = true;
        show(find("RS_POP"));
        hide(find("loginpopup"));
        swapAccountButtons(true);
        automaticCheck();
    });
}

void OnlineServices::swapAccountButtons(bool signedIn) {
    if (core().timeline().currentFrame() != kSettingPanel) return;
    if (Clip* b = find("SMmc1.settingPanels.gplayLogin")) b->visible = !signedIn;
    if (Clip* b = find("SMmc1.settingPanels.switchAcc1")) b->visible = signedIn;
}

GameServices* OnlineServices::signedInServices(int popupFrame) {
    GameServices* gs = games();
    if (!gs) {
        servicesMissing();
        return nullptr;
    }
    if (gs->isSignedIn()) return gs;
    // Not signed in: the sign-in pop-up, on the face that says why.
    if (Clip* p = find("loginpopup")) {
        p->gotoAndStop(popupFrame);
        p->visible = true;
    }
    return nullptr;
}

void OnlineServices::SwitchBetweenAccounts() {
    core().api().btnSoundFun();
    GameServices* gs = signedInServices(1);
    if (!gs) return;
    gs->signOut(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return;
        isConnectedToGames = false;
        show(find("RS_POP"));
        swapAccountButtons(false);
        core().scheduler().delay(owner, kSignInAgainMs, [this] { signIn(); });
    });
}

void OnlineServices::showLeaderBoard() {
    core().api().btnSoundFun();
    GameServices* gs = signedInServices(2);
    if (!gs) return;
    gs->showLeaderboard(owner, core().context().settings.leaderboardId, [this](const ServiceResult& r) {
        if (!r.ok()) core().notify("leaderboard: " + r.message);
    });
}

void OnlineServices::setLeaderValue(int completed) {
    LearderValue = completed;
    core().record().sharedobj3.set("LearderValue", completed);
}

void OnlineServices::submitScore(int completedLevels) {
    LearderValue = completedLevels;
    ShellRecord& rec = core().record();
    rec.sharedobj3.set("LearderValue", std::to_string(LearderValue));
    rec.storeData1();
    GameServices* gs = games();
    if (!gs || !gs->isSignedIn()) return;
    gs->submitScore(owner, core().context().settings.leaderboardId, LearderValue, [this](const ServiceResult& r) {
        if (!r.ok()) core().notify("leaderboard: " + r.message);
    });
}

// --- the cloud copy

int OnlineServices::progressOf(const Value& record) {
    // As the restore takes it: a count of levels 1 to 50, else the default.
    const double v = record.get("LearderValue").toNumber(0);
    return std::isfinite(v) && v >= 0 && v <= kLeaderboardLevels ? static_cast<int>(v) : 0;
}

std::optional<Value> OnlineServices::validCloudRecord(const std::string& json, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<Value> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::optional<Value> v = parseJsonValue(json);
    if (!v) return fail("not JSON text");
    if (!v->isMap()) return fail("not a record");
    const Value tcoin = v->get("tcoin");
    if (!present(tcoin)) return fail("no \"tcoin\"");
    if (!tcoin.isNumeric() || !std::isfinite(tcoin.toNumber()) || tcoin.toNumber() < 0) return fail("\"tcoin\" is not a balance");
    if (v->has("data") && !v->get("data").isMap()) return fail("\"data\" is not a map");
    return v;
}

bool OnlineServices::adoptCloudRecord(const std::string& json, std::string* why) {
    std::string reason;
    std::optional<Value> cloud = validCloudRecord(json, &reason);
    if (!cloud) {
        cloudRefused(reason);
        if (why) *why = reason;
        return false;
    }
    ShellRecord& rec = core().record();
    const Value before = rec.sharedobj3;
    rec.sharedobj3 = *cloud;
    rec.retriveDatas1();
    // A key the restore refused, or that the cloud copy lacks, keeps this
    // device's value, in the field and in the record, so that the file holds
    // what memory holds.
    for (const std::string& key : rec.refusedKeys())
        if (Value old = before.get(key); present(old)) rec.sharedobj3.set(key, old);
    if (const Map* device = before.map())
        for (const auto& [key, old] : *device)
            if (!present(rec.sharedobj3.get(key)) && present(old)) rec.sharedobj3.set(key, old);
    rec.MainStorage();
    return true;
}

void OnlineServices::cloudRefused(const std::string& why) {
    core().notify("cloud save refused: " + why + "; the progress on this device stays");
    if (Clip* notice = find("cloudNotice")) {
        if (Clip* t = notice->find("txt")) t->localise(core().record().Language);
        notice->visible = true;
    }
}

void OnlineServices::readCloud(std::function<void(std::optional<std::string>)> then, std::function<void()> failed) {
    GameServices* gs = games();
    if (!gs) return failed();
    gs->listSavedGames(owner, [this, then, failed](const ServiceResult& r, const std::vector<SavedGameInfo>& list) {
        if (!r.ok()) {
            core().notify("cloud save: " + r.message);
            return failed();
        }
        bool found = false;
        for (const auto& info : list) found = found || info.name == kCloudSaveName;
        if (!found) return then(std::nullopt);
        GameServices* g = games();
        if (!g) return failed();
        g->loadSavedGame(owner, kCloudSaveName, [this, then, failed](const ServiceResult& r2, const std::string& data) {
            if (!r2.ok()) {
                core().notify("cloud save: " + r2.message);
                return failed();
            }
            then(data);
        });
    });
}

void OnlineServices::cloudBusy(bool busy) {
    if (Clip* m = find("saveMc.mc")) m->gotoAndStop(busy ? 2 : 1);
}

void OnlineServices::AutoSave() {
    if (!games() || isSignInFailed || isSaving || LoadAndSave || isLoading) return;
    CheckNetBeforeSave([this] { runAutoSave(); });
}

void OnlineServices::runAutoSave() {
    if (isSaving || LoadAndSave || isLoading) return;
    LoadAndSave = true;
    cloudBusy(true);
    readCloud(
        [this](std::optional<std::string> text) {
            if (text) {
                std::string why;
                std::optional<Value> cloud = validCloudRecord(*text, &why);
                // More progress in the cloud is never replaced without asking.
                if (cloud && progressOf(*cloud) > LearderValue) return offerChoice(*cloud);
                if (!cloud) core().notify("cloud save: the cloud copy is damaged (" + why + "); replacing it");
            }
            upload();
        },
        [this] {
            LoadAndSave = false;
            cloudBusy(false);
        });
}

void OnlineServices::upload() {
    GameServices* gs = games();
    std::string why;
    std::optional<std::string> text = writeJson(core().record().sharedobj3, &why);
    if (!gs || !text) {
        if (!text) core().notify("cloud save: the record cannot be written as JSON: " + why);
        LoadAndSave = false;
        cloudBusy(false);
        return;
    }
    isSaving = true;
    gs->writeSavedGame(owner, kCloudSaveName, kCloudSaveDescription, *text, [this](const ServiceResult& r) {
        isSaving = false;
        LoadAndSave = false;
        cloudBusy(false);
        if (!r.ok()) core().notify("cloud save: " + r.message);
    });
}

void OnlineServices::automaticCheck() {
    if (CloudCheck1 || isAutoCheck) return;
    CheckNetBeforeAutoSave([this] {
        if (isSaving || LoadAndSave || isLoading) return;
        isAutoCheck = true;
        readCloud(
            [this](std::optional<std::string> text) {
                isAutoCheck = false;
                // Started once per device: after this answer it is not asked again.
                CloudCheck1 = true;
                ShellRecord& rec = core().record();
                rec.sharedobj3.set("CloudCheck1", true);
                rec.MainStorage();
                if (!text) return;
                std::optional<Value> cloud = validCloudRecord(*text);
                if (cloud && progressOf(*cloud) > LearderValue) {
                    LoadAndSave = true;
                    offerChoice(*cloud);
                }
            },
            [this] { isAutoCheck = false; });
    });
}

void OnlineServices::CheckSnapShots() {
    GameServices* gs = games();
    if (!gs) return servicesMissing();
    if (!gs->isSignedIn()) {
        if (Clip* p = find("loginpopup")) {
            p->gotoAndStop(1);
            p->visible = true;
        }
        return;
    }
    if (isSaving || LoadAndSave || isLoading) return;
    CheckNetBeforeSave([this] {
        if (isSaving || LoadAndSave || isLoading) return;
        isLoading = true;
        cloudBusy(true);
        readCloud(
            [this](std::optional<std::string> text) {
                isLoading = false;
                cloudBusy(false);
                if (!text) {
                    core().notify("cloud save: no cloud copy yet");
                    return;
                }
                std::string why;
                std::optional<Value> cloud = validCloudRecord(*text, &why);
                if (!cloud) {
                    cloudRefused(why);
                    return;
                }
                LoadAndSave = true;
                offerChoice(*cloud);
            },
            [this] {
                isLoading = false;
                cloudBusy(false);
            });
    });
}

void OnlineServices::offerChoice(const Value& cloud) {
    sharedobj2 = cloud;
    const int64_t coins = cloud.get("tcoin").toInt(0);
    CloudCoinCount = coins >= 0 && coins <= kMaxRestoredCount ? static_cast<int>(coins) : 0;
    CloudLevelCount = progressOf(cloud);
    cloudBusy(false);
    Clip* pop = find("SYNC_POP");
    if (!pop) {
        // Nowhere to ask: nothing is replaced.
        LoadAndSave = false;
        return;
    }
    pop->gotoAndStop(2);
    pop->visible = true;
    const std::string& lang = core().record().Language;
    if (Clip* a = pop->find("cloud_alert")) a->gotoAndStop(2);
    for (const char* n : {"txt", "levels", "cloudBtn", "localBtn", "cloud_alert.txt"})
        if (Clip* t = pop->find(n)) t->localise(lang);
    // Both sides' counts, so that the player does not choose blind.
    const ShellRecord& rec = core().record();
    const std::pair<const char*, int> counts[] = {{"cloudLevels", CloudLevelCount},
                                                  {"cloudCoins", CloudCoinCount},
                                                  {"localLevels", progressOf(rec.sharedobj3)},
                                                  {"localCoins", rec.totalCoins}};
    for (const auto& [name, n] : counts)
        if (Clip* t = pop->find(name)) t->setText(std::to_string(n));
    if (Clip* b = pop->find("cloudBtn"))
        b->addEventListener(PointerType::Click, "chooseCloud", owner, [this](PointerEvent&) { chooseCloud(); });
    if (Clip* b = pop->find("localBtn"))
        b->addEventListener(PointerType::Click, "chooseLocal", owner, [this](PointerEvent&) { chooseLocal(); });
}

bool OnlineServices::choiceOpen() const {
    Clip* pop = find("SYNC_POP");
    return pop && pop->visible && pop->currentFrame() == 2;
}

void OnlineServices::closeChoice() {
    if (Clip* pop = find("SYNC_POP")) {
        pop->gotoAndStop(1);
        if (Clip* a = pop->find("cloud_alert")) a->gotoAndStop(1);
    }
}

void OnlineServices::chooseCloud() {
    if (!choiceOpen()) return;
    core().api().btnSoundFun();
    CloudOrLocal = 1;
    closeChoice();
    std::optional<std::string> text = writeJson(sharedobj2);
    if (text) adoptCloudRecord(*text);
    sharedobj2 = Value::newMap();
    LoadAndSave = false;
}

void OnlineServices::chooseLocal() {
    if (!choiceOpen()) return;
    core().api().btnSoundFun();
    CloudOrLocal = 2;
    closeChoice();
    sharedobj2 = Value::newMap();
    upload();  // this device's progress becomes the cloud's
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
    const MailWords& w = mailWordsFor(core().record().Language);
    GameName = "Vellamora";
    MyMess = std::string(w.hello) + ", " + GameName + " " + core().context().descriptor.version + "\n" + w.issue + "\n" +
             w.level + "\n" + w.comment;
    subj = GameName + " - " + w.support;
    MySpecs = MyOS + "\n" + MyManufacturer + "\n" + MyModel + "\n" + MyMess;
}

std::string OnlineServices::supportMail(bool withCopies) const {
    const Settings& st = core().context().settings;
    return mailLink(st.supportAddress, withCopies ? st.copyAddresses : std::vector<std::string>{}, subj, MySpecs);
}

void OnlineServices::open(const std::string& url, bool clickSound) {
    if (clickSound) core().api().btnSoundFun();
    const ShellContext& ctx = core().context();
    if (ctx.links && !url.empty()) ctx.links->open(url);
}

void OnlineServices::EmailQel() { open(supportMail(true), true); }
void OnlineServices::FbQel() { open(core().context().settings.socialPage, true); }
void OnlineServices::InstaQel() { open(core().context().settings.photoPage, true); }
void OnlineServices::TweetQel() { open(core().context().settings.shortMessagePage, true); }
void OnlineServices::WatsappQel() { open(core().context().settings.messagingLink, true); }
void OnlineServices::EmailQel1c() { open(supportMail(false), false); }
void OnlineServices::FbQel1c() { open(core().context().settings.socialPage, false); }
void OnlineServices::InstaQel1c() { open(core().context().settings.photoPage, false); }
void OnlineServices::TweetQel1c() { open(core().context().settings.shortMessagePage, false); }
void OnlineServices::WatsappQel1c() { open(core().context().settings.messagingLink, false); }

// What the services ask of the shell's package.
VELLA_NEEDS(AppShell, {"child:newReleaseButton.txt1", "child:PromoFrame", "child:NewDummy", "child:OutMc",
                       "child:SYNC_POP.cloud_alert", "child:cloudNotice.txt", "child:saveMc.mc", "child:RS_POP", "child:loginpopup",
                       "child:rewardPanel.rwd_txt", "child:rewardPanel.claim", "child:updatePopup.txt",
                       "child:updatePopup.update", "child:internetPopup"});

}  // namespace vella

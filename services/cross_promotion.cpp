#include "services/cross_promotion.h"

#include <cstdlib>

#include "platform/content/package.h"
#include "platform/net/feeds.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/net/signing.h"
#include "platform/scene/library.h"
#include "shell/level_api.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_events.h"
#include "shell/shell_frames.h"

namespace vella {

using online::hide;
using online::show;

namespace {
bool digitsOnly(const std::string& s, size_t maxLength) {
    return !s.empty() && s.size() <= maxLength && s.find_first_not_of("0123456789") == std::string::npos;
}
// The feed's change number, kept in the record, sent with every cloud copy
// and written at every save: a short number (a fraction allowed, as it is
// compared as a number).
bool isChangeNumber(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return digitsOnly(s, 18);
    return s.size() <= 18 && digitsOnly(s.substr(0, dot), 18) && (dot + 1 == s.size() || digitsOnly(s.substr(dot + 1), 18));
}

// The package's cache: the bytes and their signature side by side, so what
// is read back is checked as when it was downloaded.
constexpr const char* kSignatureSuffix = ".sig";
}  // namespace

CrossPromotion::CrossPromotion(ShellCore& core) : OnlinePart(core) {
    core.record().addFields({
        {"LastShownPromo", RecordField::Real{&LastShownPromo, 0, 6, 0}},
        {"CurChange", RecordField::Text{&CurChange, isChangeNumber, "1"}},
    });
}

CrossPromotion::~CrossPromotion() = default;

void CrossPromotion::arrived(int frame) {
    ShellRecord& rec = core().record();
    if (frame == kPurchase) {
        if (Clip* b = find("newReleaseButton"))
            b->addEventListener(PointerType::Press, "ReleasedGame", owner, [this](PointerEvent&) { ReleasedGame(); });
        PromoAirID = "";
        PromoRange = 6;
        if (rec.SessionNumber >= 5) {
            CheckPromoNum();
            PromoteGame();
        }
    } else if (frame == kGanalytics) {
        if (Clip* t = find("newReleaseButton.txt1")) t->localise(rec.Language);
        // The shell hides them again on every screen.
        for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"}) show(find(n));
        if (isXmlComplete) {
            hide(find("NewDummy"));
            if (Clip* t = find("OutMc.newRelease.txt3")) t->localise(rec.Language);
            if (Clip* t = find("OutMc.newRelease.txt2")) t->localise(rec.Language);
        }
    }
}

const CrossPromotion::PromoSlot* CrossPromotion::currentSlot() const {
    const size_t slot = static_cast<size_t>(LastShownPromo);
    if (slot < 1 || slot > promoSlots.size()) return nullptr;
    return &promoSlots[slot - 1];
}

std::string CrossPromotion::promotedLink() const {
    const PromoSlot* slot = isXmlComplete ? currentSlot() : nullptr;
    return slot ? slot->storeLink : core().context().settings.fallbackStoreLink;
}

std::string CrossPromotion::promotedName() const {
    const PromoSlot* slot = isXmlComplete ? currentSlot() : nullptr;
    return slot ? slot->name : core().context().settings.fallbackPromotionName;
}

void CrossPromotion::askToOpenFeedLink(const std::string& url) {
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

void CrossPromotion::ReleasedGame() {
    const ShellContext& ctx = core().context();
    core().api().btnSoundFun();
    askToOpenFeedLink(promotedLink());
    if (core().timeline().currentFrame() >= kGanalytics) shell_events::newRelease(ctx.analytics, promotedName());
}

void CrossPromotion::CheckPromoNum() {
    LastShownPromo += 1;
    if (LastShownPromo > PromoRange) LastShownPromo = 1;
    core().record().MainStorage();
}

void CrossPromotion::PromoteGame() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.newReleaseFeed.empty()) return;
    // A feed that cannot be fetched is ignored (the feed reader logs it);
    // start-up never waits for it.
    fetchXml(*ctx.http, owner, ctx.settings.newReleaseFeed, [this](const XmlFeed& feed) { onPromotionFeed(feed); },
             [](const std::string&) {});
}

// The feed: <NewReleaseAlert change="N"><Promo link=".." appId=".." name=".."/>...</NewReleaseAlert>,
// one Promo a slot in slot order.
void CrossPromotion::onPromotionFeed(const XmlFeed& feed) {
    std::vector<PromoSlot> slots;
    for (pugi::xml_node n = feed.find("Promo"); n && slots.size() < static_cast<size_t>(PromoRange);
         n = n.next_sibling("Promo"))
        slots.push_back({n.attribute("link").as_string(), n.attribute("appId").as_string(), n.attribute("name").as_string()});
    if (slots.empty()) return;  // nothing to promote: the widgets stay as they are
    promoSlots = std::move(slots);
    std::string change = feed.attribute("NewReleaseAlert", "change").value_or("");
    if (!isChangeNumber(change)) change.clear();
    const bool renew = !change.empty() && std::strtod(change.c_str(), nullptr) > std::strtod(CurChange.c_str(), nullptr);
    if (renew) {
        CurChange = change;
        core().record().MainStorage();
    }
    loadPromotion(renew);
}

void CrossPromotion::loadPromotion(bool renew) {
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

ClipPtr CrossPromotion::newPromotionClip() {
    auto scene = core().timeline().scene();
    return promoSpace && scene ? promoSpace->create(kPromotionSymbol, *scene, true, [](Clip& c) { c.name = kPromotionSymbol; })
                               : nullptr;
}

void CrossPromotion::showSlot(Clip& clip) {
    clip.gotoAndStop(std::max(1, static_cast<int>(LastShownPromo)));
    for (const char* n : {"txt2", "txt3"})
        if (Clip* t = clip.find(n)) t->localise(core().record().Language);
}

void CrossPromotion::showPromotion(const std::vector<uint8_t>& verified) {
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
    ClipPtr clip = newPromotionClip();
    if (!clip) return;
    isXmlComplete = true;
    // The game promotes itself in some slot: show the next one instead.
    if (const PromoSlot* slot = currentSlot(); slot && !slot->appId.empty() &&
                                               slot->appId == "air." + ctx.descriptor.id)
        CheckPromoNum();
    showSlot(*clip);
    clip->addEventListener(PointerType::Press, "newRelease", owner, [this](PointerEvent&) { askToOpenFeedLink(promotedLink()); });
    holder->removeChildren();
    holder->addChild(clip);
    promoClip = clip;
    hide(find("NewDummy"));
    hide(holder);
}

void CrossPromotion::xmlfun() {
    CheckPromoNum();
    LevelApi* level = core().loadedLevel();
    Clip* panel = level ? level->resultsPanel() : nullptr;
    if (!panel) return;
    if (isXmlComplete && promoSpace) {
        hide(panel->find("NewDummy"));
        if (core().timeline().currentFrame() == kGamePage && level->screenLabel() == "cong") {
            Clip* out = panel->find("OutMc");
            if (ClipPtr clip = out ? newPromotionClip() : nullptr) {
                showSlot(*clip);
                out->removeChildren();
                out->addChild(clip);
                show(out);
            }
        }
    }
    if (Clip* b = panel->find("newReleaseButton"))
        b->addEventListener(PointerType::Press, "newReleaseButton", owner, [this](PointerEvent&) {
            askToOpenFeedLink(promotedLink());
            shell_events::newRelease(core().context().analytics, promotedName());
        });
}

VELLA_NEEDS(AppShell, {"child:newReleaseButton.txt1", "child:PromoFrame", "child:NewDummy", "child:OutMc"});

}  // namespace vella

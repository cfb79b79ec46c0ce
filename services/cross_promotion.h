// The cross-promotion: the new-release feed, one slot a game, its signed
// package `NewlyReleased-Land` (cached beside its signature), the title's
// widgets and the results panel's promotion.
//
// The feed and the package are outside input: the package is checked
// against its signature when downloaded and again when read back from the
// cache, and loads into a class space of its own, so it can add symbols but
// never replace the game's; a feed's links open only through the player's
// confirmation and only when the link opener would take them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class ClassSpace;
class PackageFetcher;
class XmlFeed;

class CrossPromotion : public OnlinePart, public ResultsPromotion {
public:
    static constexpr const char* kPromotionCache = "NewlyReleased-Land.vpk";
    static constexpr const char* kPromotionSymbol = "newRelease";

    explicit CrossPromotion(ShellCore& core);
    ~CrossPromotion() override;

    // "purchase": the new-release button, the next slot and the feed (from
    // the fifth session on); "ganalytics": the widgets shown.
    void arrived(int frame) override;

    // --- ResultsPromotion: the promotion into the results panel's OutMc.
    void xmlfun() override;

    struct PromoSlot {
        std::string storeLink, appId, name;
    };
    void ReleasedGame();
    void CheckPromoNum();
    void PromoteGame();
    bool isXmlComplete = false;
    std::string PromoAirID;
    int PromoRange = 6;
    std::vector<PromoSlot> promoSlots;       // from the new-release feed, slot 1 first
    std::shared_ptr<ClassSpace> promoSpace;  // the promotion package's own
    ClipPtr promoClip;                       // its `newRelease`, shown in OutMc

    // saved
    double LastShownPromo = 0;
    std::string CurChange = "1";

private:
    void onPromotionFeed(const XmlFeed& feed);
    void loadPromotion(bool renew);
    void showPromotion(const std::vector<uint8_t>& verified);
    // A new `newRelease` from the package; null when it cannot make one.
    ClipPtr newPromotionClip();
    // The clip on the current slot, its texts in the current language.
    void showSlot(Clip& clip);
    const PromoSlot* currentSlot() const;
    std::string promotedLink() const;
    std::string promotedName() const;
    void askToOpenFeedLink(const std::string& url);

    std::unique_ptr<PackageFetcher> promoFetcher_;
};

}  // namespace vella

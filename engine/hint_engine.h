// The hint button: the level's hint script picks one hint for the view and
// the state, the shell charges a paid one once per HintKey, and the hint
// layers show it (glow, tap pointer, back glow, item glow and hand, text
// panel, bag hand). The rules are level data (HintScript); the mechanism is
// the same in every level.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/tween.h"

namespace vella {

class HintEngine {
    HintScript ownScript_;

public:
    // Reads the level's hint script when given one, else a script of its own.
    HintEngine(LevelScene& scene, LevelFields& fields, LevelCharges& charges, BagHintTarget& bag,
               HintScript* levelScript = nullptr)
        : script(levelScript ? *levelScript : ownScript_), scene_(scene), fields_(fields), charges_(charges), bag_(bag) {}
    template <HostOf<LevelScene, LevelFields, LevelCharges> Host>
    HintEngine(Host& h, BagHintTarget& bag, HintScript* levelScript = nullptr) : HintEngine(h, h, h, bag, levelScript) {}

    HintScript& script;

    // --- request fields
    int ComeId = 0, HID = 0, zoomID = 0, invDisNo = 0, DummyNo = 0, pickval = 0;
    std::string backGoLabel;
    bool HEnterCom = false;
    std::vector<int> seeHintArr = std::vector<int>(24, 0);
    // --- item hint working values
    int HitHHno = 0, GetFinNo = 0, FHitHHno = 0, kMLL = 0;
    std::vector<int> jArr = std::vector<int>(5, 0);
    bool GetFin = false, HEnterCom123 = false, reomvFin = false, reomvFin1 = false, GolwDISINV = false;
    double IMX = 0, IMY = 0;

    // The hint layers hidden and out of input, the glows and the hand made
    // (at every arrival at "game"); the HUD's hint button wired.
    void setUp();
    void resetRequest();  // resets: seeHintArr afresh

    void BghintFun();
    void HintCountFun1();
    void conditionCheck();
    void ShowHintCheckzoom();
    void funHintCallBackFunction(bool granted);
    void showHint();
    void BGHintGlow();
    void InventoryDisplay();
    void InvenHintVis();
    void GlowInventory();
    void TYROncompleteFunction();
    void DummyHandVis();
    void DownVisible();
    void GlowVisFalseFun();
    void hintfuncom();
    void hideHint();
    // 300 ms after a scroll step while the arrow hint waits.
    void scrollfun();
    void scrolled();
    // A pointer release while the arrow hint stands.
    void pointerReleased();
    // Leaving the view or pressing an item ends the arrow hint's wait.
    void endScrollWait() { reomvFin = false; }
    // A go-back hint still waiting for its jump goes nowhere.
    void dropGoBack();
    // A hand on its way ends now, as at the end of its glide.
    void endHand();
    // The press on a shown tap pointer (pointerPressToFrame1).
    void onclickFreeclose(const PointerEvent& e);
    // The text panel at a frame, its text localised (help texts use it too).
    void showTextPanel(int frame, bool localise);
    // After a close-up's close button: the first deferred hint waiting and
    // still due is given (and waits no more).
    void giveDeferred();
    bool deferredWaiting(size_t k) const { return k < waiting_.size() && waiting_[k]; }

    bool handMoving() const;
    int requestsAnswered() const { return answered_; }
    // Taps on the hint button, answered or not.
    int requestsMade() const { return request_; }

private:
    Clip* layer(const char* name) const;
    Clip* slot(int k) const;
    Clip* zone(int k) const;
    void put(Clip* holder, const ClipPtr& glow);
    bool act(const HintChoice& c);
    void payScene();
    std::function<void(bool)> answer();
    void wireHintButton(bool on);
    ClipPtr glow(const ClipPtr& made, const char* name);

    LevelScene& scene_;
    LevelFields& fields_;
    LevelCharges& charges_;
    BagHintTarget& bag_;
    Owner owner_;  // the request's answers and delays; dies with the part
    ClipPtr glow_, slotGlow_, hand_;
    TweenId handTween_ = 0;
    TimerId goBackDelay_ = 0, scrollDelay_ = 0;
    std::map<std::pair<int, int>, std::pair<double, double>> handRest_;
    int request_ = 0, shown_ = -1, answered_ = 0;
    std::vector<bool> waiting_;  // by deferred hint
};

}  // namespace vella

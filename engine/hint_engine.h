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
#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/tween.h"

namespace vella {

struct HintChoice {
    enum class Kind {
        Scene,       // a given hub hint, paid under SarrShownHint (ComeId 0)
        HubScan,     // the first visible, needed hub hotspot (ComeId 0)
        Item,        // ComeId 1
        GoBack,      // ComeId 2
        Text,        // ComeId 4
        PaidPointer, // ComeId 6: a tap pointer that is paid like an item hint
        TapPointer,  // free
        BackGlow,    // free
        Bag,         // free
        Nothing,
    };
    Kind kind = Kind::Nothing;
    int number = 0;     // zoomID (or the hub hint of a Scene hint)
    int item = 0;       // invDisNo
    int hub = 0;        // HID of a go-back hint
    std::string label;  // backGoLabel
    int frame = 0;      // DummyNo of a pointer
    int tool = 0;       // pickval of a bag hint

    static HintChoice make(Kind k, int number = 0) {
        HintChoice c;
        c.kind = k;
        c.number = number;
        return c;
    }
    static HintChoice scene(int hub) { return make(Kind::Scene, hub); }
    static HintChoice hubScan() { return make(Kind::HubScan); }
    static HintChoice itemHint(int item, int number) {
        HintChoice c = make(Kind::Item, number);
        c.item = item;
        return c;
    }
    static HintChoice goBack(std::string label, int hub, int number) {
        HintChoice c = make(Kind::GoBack, number);
        c.hub = hub;
        c.label = std::move(label);
        return c;
    }
    static HintChoice text(int number) { return make(Kind::Text, number); }
    static HintChoice paidPointer(int frame, int number) {
        HintChoice c = make(Kind::PaidPointer, number);
        c.frame = frame;
        return c;
    }
    static HintChoice pointer(int frame) {
        HintChoice c = make(Kind::TapPointer);
        c.frame = frame;
        return c;
    }
    static HintChoice backGlow() { return make(Kind::BackGlow); }
    static HintChoice bag(int tool) {
        HintChoice c = make(Kind::Bag);
        c.tool = tool;
        return c;
    }
};

struct HintRow {
    std::function<bool()> when;  // empty: always
    HintChoice hint;
};

struct TextHintFrame {
    int frame = 1;
    bool localise = true;
    // A refinement by the state of a scene clip; 0 keeps `frame`.
    std::function<int()> refine;
};

struct HintScript {
    std::string hub = "main1";
    std::vector<std::string> main1Arr{""};  // hub hint k -> hotspot number
    // Before the hub rows: entries of seeHintArr set from the counters.
    std::function<void(std::vector<int>& seeHintArr)> hubUpdates;
    std::vector<HintRow> hubRows;  // priority rows, then the scan, then the back glow
    std::map<std::string, std::vector<HintRow>> views;
    // (view, item id) -> frame of InvenHintpath_mc whose hand path applies.
    std::map<std::pair<std::string, int>, int> handPaths;
    std::map<std::string, TextHintFrame> textFrames;
};

class HintEngine {
public:
    explicit HintEngine(LevelHost& host) : h_(host) {}

    HintScript script;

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
    // The text panel at a frame, its text localised (help texts use it too).
    void showTextPanel(int frame, bool localise);

    bool handMoving() const;
    int requestsAnswered() const { return answered_; }

private:
    Clip* layer(const char* name) const;
    Clip* slot(int k) const;
    Clip* zone(int k) const;
    void put(Clip* holder, const ClipPtr& glow);
    bool act(const HintChoice& c);
    void payScene();
    void wireHintButton(bool on);
    ClipPtr glow(const ClipPtr& made, const char* name);

    LevelHost& h_;
    Owner owner_;  // the request's answers and delays; dies with the part
    ClipPtr glow_, slotGlow_, hand_;
    TweenId handTween_ = 0;
    TimerId goBackDelay_ = 0, scrollDelay_ = 0;
    std::map<std::pair<int, int>, std::pair<double, double>> handRest_;
    int request_ = 0, shown_ = -1, answered_ = 0;
};

}  // namespace vella

// The inventory strip: 30 slots i1..i30 in mcContent.mcContainer, four in
// view, scrolled by two arrows. mcContent shows only the window of the first
// four slots' places (a clip window along the strip's line), the arrows stand
// above it, and the arrows scroll until the first or the last slot is in it. Adding an item plays the fly-in (0.8 s grow,
// the 1500 ms name card, 0.3 s into slot 1) with the input lock on; the strip
// writes its saved form into the LevelSave after every change and rebuilds
// from "invShownHint" and "invFrameHint" when a game is continued.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class ItemDrag;

class InventoryStrip {
public:
    static constexpr int kSlots = 30;
    static constexpr int LastFNo = 30;  // the empty slot frame

    InventoryStrip(LevelScene& scene, LevelFields& fields, LevelResume& resume, LevelClock& clock, LevelHooks& hooks,
                   const LevelTables& tables, HintEngine& hints, ItemDrag& drag)
        : scene_(scene),
          fields_(fields),
          resume_(resume),
          clock_(clock),
          hooks_(hooks),
          tables_(tables),
          hints_(hints),
          drag_(drag) {}
    template <HostOf<LevelScene, LevelFields, LevelResume, LevelClock, LevelHooks> Host>
    InventoryStrip(Host& h, const LevelTables& tables, HintEngine& hints, ItemDrag& drag)
        : InventoryStrip(h, h, h, h, h, tables, hints, drag) {}

    // Start of play, in this order.
    void ScrollbarContentExampleView();
    void hideinventary();
    void inerwindowfun();
    // A release on a slot: the HUD's item name emptied (TemplateForms).
    void mouseOut();

    // Adds the item; the counter rises when it lands. An add asked for while
    // another flies waits for its landing. False when the strip is full: the
    // item is refused and nothing changes.
    bool clickFunction(int item, const std::string& counter);
    bool flying() const { return flight_.item != 0; }
    void visiblefalse(int item);
    void rearrange();
    void restore();
    void SetFrame();
    void SupFun();
    void onclickmcDownRight2();
    void cellsToFrame1();
    void clearNameTags();

    Clip* slot(int k) const;
    bool placed(int k) const { return k >= 1 && k <= kSlots && placed_[k]; }
    int itemIn(int k) const;  // 0 when empty
    int count() const;
    void setSlot(int k, int item);  // 0 empties it
    double homeX(int k) const { return homeX_[k]; }
    double homeY(int k) const { return homeY_[k]; }
    // Where mcContainer stands when play starts (and after every add).
    double startX() const { return startX_; }
    double startY() const { return startY_; }
    // The window, in mcContent's coordinates; empty before play starts.
    Rect window() const { return window_; }
    bool vertical() const { return vertical_; }
    // Slot k lies whole inside the window along the strip's line.
    bool inWindow(int k) const;

    int inventaryitemcount = 0;
    bool backHeld = false, onHeld = false;

private:
    void startFlight(int item, const std::string& counter);
    void OncompleteFunction3();
    void OncompleteFunction();
    void Goreverse();
    int checkEmpyplace() const;
    int checkEmpyplace1() const;
    void writeLists();
    void scrollStep();
    void setUpWindow();
    Clip* lastSlot() const;

    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
    LevelClock& clock_;
    LevelHooks& hooks_;
    const LevelTables& tables_;
    HintEngine& hints_;
    ItemDrag& drag_;
    Owner owner;
    std::array<bool, kSlots + 2> placed_{};
    std::array<double, kSlots + 1> homeX_{}, homeY_{};
    double startX_ = 0, startY_ = 0;
    Rect window_;
    bool vertical_ = false;
    TimerId scrollFrame_ = 0;
    struct Flight {
        int item = 0;
        std::string counter;
        int target = 0;
    } flight_;
    std::deque<Flight> waiting_;
};

}  // namespace vella

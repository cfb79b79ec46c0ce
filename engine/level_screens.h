// The level's screens: the title card on "start" (Play, Continue and the
// restart-or-continue pop-up), the start of play on "game", and the level
// clock, one 1000 ms interval per started play.
#pragma once

#include <string>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class ItemDrag;
class LevelSettings;
class LevelState;
class SceneNavigation;

class LevelScreens {
public:
    // The state restores the saved fields when a game is continued.
    LevelScreens(LevelScene& scene, LevelFields& fields, LevelResume& resume, LevelClock& clock, LevelPause& pause,
                 LevelCharges& charges, LevelHooks& hooks,
                 LevelState& state, const LevelTables& tables, HintEngine& hints, SceneNavigation& nav,
                 InventoryStrip& strip, ItemDrag& drag, LevelSettings& settings)
        : scene_(scene),
          fields_(fields),
          resume_(resume),
          clock_(clock),
          pause_(pause),
          charges_(charges),
          hooks_(hooks),
          state_(state),
          tables_(tables),
          hints_(hints),
          nav_(nav),
          strip_(strip),
          drag_(drag),
          settings_(settings) {}
    template <HostOf<LevelScene, LevelFields, LevelResume, LevelClock, LevelPause, LevelCharges, LevelHooks> Host>
    LevelScreens(Host& h, LevelState& state, const LevelTables& tables, HintEngine& hints, SceneNavigation& nav,
                 InventoryStrip& strip, ItemDrag& drag, LevelSettings& settings)
        : LevelScreens(h, h, h, h, h, h, h, state, tables, hints, nav, strip, drag, settings) {}

    // --- title card
    void addHandler() {}
    void startHandler();
    void stopbtnPlay();
    void stopbtnContinue();
    void btnPlayclickfun();
    void btnPlayclickfun1();
    void btnContinueclickfun();
    void emptyHandler();

    // --- play
    // After the HUD is built at "game" (PlayHud::gameHandler).
    void startgame();
    void showFirstScreen();

    // --- clock
    void interaction();
    void timerfun();
    void removel();
    void startClock();
    void clearClock();
    bool clockRunning() const;
    // The three input listeners, added and removed as one pair: release ->
    // upFun, tap -> zoomFun, the pointer leaving the stage -> upFun1.
    void attachInput();
    void detachInput();

    TimerId id = 0;
    std::string min, sec;
    // "mm:ss" of the level's time; before the clock's first tick min and sec
    // are still empty, and the saved time is shown instead.
    std::string clockText() const;
    Clip* TMC = nullptr;
    ClipPtr sharedPopup, titleMc;

private:
    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
    LevelClock& clock_;
    LevelPause& pause_;
    LevelCharges& charges_;
    LevelHooks& hooks_;
    LevelState& state_;
    const LevelTables& tables_;
    HintEngine& hints_;
    SceneNavigation& nav_;
    InventoryStrip& strip_;
    ItemDrag& drag_;
    LevelSettings& settings_;
    Owner owner;
    bool objectivesArmed_ = false;
};

}  // namespace vella

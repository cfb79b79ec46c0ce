// The level's screens: the title card on "start" (Play, Continue and the
// restart-or-continue pop-up), the start of play on "game", and the level
// clock, one 1000 ms interval per started play.
#pragma once

#include <string>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class GameMc;

class LevelScreens {
public:
    explicit LevelScreens(GameMc& g) : g_(g) {}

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
    GameMc& g_;
    Owner owner;
    bool objectivesArmed_ = false;
};

}  // namespace vella

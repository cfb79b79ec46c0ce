// What the screens ask of their neighbours: coins and rewards and the level
// host. A part that offers one of these interfaces is found with
// AppShell::findPart; with none in the run, coins do nothing and a level
// starts by entering the level page.
#pragma once

#include <string>

namespace vella {

class AppShell;

class CoinCalls {
public:
    virtual ~CoinCalls() = default;
    // The four coin panels made anew, hidden, with their state reset.
    virtual void buildPanels() = 0;
    // The earn-coins panel over the current screen (state 0: for its own sake).
    virtual void earnCoins(int state) = 0;
    // A new mini-game round in `daily_min`.
    virtual void newMiniRound() = 0;
    // The title's gift button and countdown, or the mini-game when due.
    virtual void InitDailyBonus() = 0;
};

class LevelHostCalls {
public:
    virtual ~LevelHostCalls() = default;
    // Starts the current level `ssst` from the map.
    virtual void GameLoaded() = 0;
};

// The part of the run that offers each, or the plain behaviour.
CoinCalls& coinsOf(AppShell& shell);
LevelHostCalls& levelHostOf(AppShell& shell);

}  // namespace vella

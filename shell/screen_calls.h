// What the screens ask of their neighbours: coins and rewards, the online
// services and the level host. A part that offers one of these interfaces
// is found with AppShell::findPart; with none in the run, the screen falls
// back to the plain behaviour of screen_calls.cpp (the panel shown, the
// service asked directly, the level page entered).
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

class OnlineCalls {
public:
    virtual ~OnlineCalls() = default;
    virtual bool isSignedIn() = 0;
    virtual void login() = 0;
    virtual void SwitchBetweenAccounts() = 0;
    virtual void CheckSnapShots() = 0;
    virtual void showLeaderBoard() = 0;
    virtual void EmailQel() = 0;
    virtual void FbQel() = 0;
    virtual void InstaQel() = 0;
    virtual void TweetQel() = 0;
    virtual void WatsappQel() = 0;
    // The support mail's texts in the current language.
    virtual void ContactDetails() = 0;
};

class LevelHostCalls {
public:
    virtual ~LevelHostCalls() = default;
    // Starts the current level `ssst` from the map.
    virtual void GameLoaded() = 0;
};

// The part of the run that offers each, or the plain behaviour.
CoinCalls& coinsOf(AppShell& shell);
OnlineCalls& onlineOf(AppShell& shell);
LevelHostCalls& levelHostOf(AppShell& shell);

}  // namespace vella

// What the screens and the shell ask of each other: coins and rewards, the
// level host, the completion of a level, the level map, the rating prompt and
// the link confirmation. A part that offers one of these interfaces is found
// with ShellCore::findPart; with none in the run, coins do nothing and a level
// starts by entering the level page.
#pragma once

#include <string>

namespace vella {

class ShellCore;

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
    // Leaves the running level for the title (MenuVar) or the map.
    virtual void MainMenu() = 0;
};

// The completion service: a level's stars, time and coins recorded once its
// results screen is reached.
class LevelCompletion {
public:
    virtual ~LevelCompletion() = default;
    virtual void shared_object(int level, int score) = 0;
};

class MapCalls {
public:
    virtual ~MapCalls() = default;
    // A level starts: the map's panel hides and its clip goes back to frame 1.
    virtual void leaveForLevel() = 0;
    // A level reached its results: the next chapter may become openable.
    virtual void check_chapter() = 0;
};

class RatingCalls {
public:
    virtual ~RatingCalls() = default;
    // After a completed level: the feedback panel when the level asks for one.
    virtual void RateStrategy(int level) = 0;
};

// The confirmation before a link leaves the game.
class LinkConfirmation {
public:
    virtual ~LinkConfirmation() = default;
    // `url` becomes the pending link and the confirmation shows.
    virtual void confirmOpen(const std::string& url) = 0;
    // The confirmation of the pending link.
    virtual void askFun1() = 0;
};

// The part of the run that offers each, or the plain behaviour.
CoinCalls& coinsOf(ShellCore& core);
LevelHostCalls& levelHostOf(ShellCore& core);

}  // namespace vella

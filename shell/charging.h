// What a level asks of the coin economy: paying a hint or a puzzle skip once
// per HintKey, the paid level skip, the earn-coins panel, the star box and the
// sliding-puzzle achievements. The economy implements Charging; a level finds
// it through the shell (ShellApi::charging()).
//
// Every charge answers at most once, through the caller's answer, and only
// while the caller's Owner lives: a level that is gone is never called back
// and is never charged. An answer may come inside the call (a key already
// paid, coins enough) or later, from another handler (a rewarded video, the
// earn-coins panel), or never (the player closed the panel).
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"

namespace vella {

using ChargeAnswer = std::function<void(bool granted)>;

// The level that asks, as the economy sees it while it answers.
class ChargeClient {
public:
    virtual ~ChargeClient() = default;
    // Answers and the calls below die with this owner.
    virtual const Owner& chargeOwner() const = 0;
    // The label the level clip gameMc stands at ("start", "cong", ...).
    virtual std::string screenLabel() const = 0;
    // The HUD's coin counter `numtext` shows `text` ("-1") and plays.
    virtual void playCoinCounter(const std::string& text) = 0;
    virtual void SupFun() = 0;         // after a paid hint
    virtual void updateCoins() = 0;    // the level's coin texts
    virtual void recall_Supfun() = 0;  // after a level skip was declined
};

class Charging {
public:
    static constexpr int kHintPrice = 1;
    static constexpr int kPuzzleSkipPrice = 5;
    static constexpr int kLevelSkipPrice = 25;

    virtual ~Charging() = default;

    virtual int coinBalance() const = 0;
    // A hint whose HintKey is not yet paid (kind 0: scene hint, else a zoom hint).
    virtual void deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) = 0;
    // A hint already paid: true at once, nothing charged.
    virtual void reduceHint(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) = 0;
    // A puzzle skip through the skip panel; only `true` ever comes.
    virtual void deductSkipPuzzleCoins(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) = 0;
    // A skip already paid: true at once, nothing charged.
    virtual void reduceSkip(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) = 0;
    // The level skip, charged every time; false when the player closes the panel.
    virtual void skipThisLevel(ChargeClient& from, int level, ChargeAnswer answer) = 0;
    // The earn-coins panel over the level (the HUD's coin button passes 0).
    virtual void earnCoins(int state) = 0;
    // The star box: the star pop-up while StarBox_Count is at most 5.
    virtual void StarCheckFun() = 0;
    virtual int starBoxCount() const = 0;
    // After a sliding block puzzle was counted in puzzCountArr / puzzAllCount.
    virtual void AchievementFun11() = 0;
    virtual void AchievementFun14() = 0;
};

// The coin side of a rewarded video: the online services call this once for
// every video watched to its end.
class VideoRewards {
public:
    static constexpr int kVideoCoins = 2;
    virtual ~VideoRewards() = default;
    virtual void videoRewarded() = 0;
};

// The services side: plays a rewarded video when one is ready. False when
// none can be shown now (the economy then says so on its panel).
class RewardedVideoPlayer {
public:
    virtual ~RewardedVideoPlayer() = default;
    virtual bool playRewardedVideo() = 0;
};

}  // namespace vella

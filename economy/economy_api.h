// How the coin parts see each other. Each interface is offered by one part
// and found with ShellCore::findPart; a part that is missing from a run is
// simply not asked, so none of them holds another's fields.
//
//   CoinsAndCharges  CoinPurse, ChargeDesk, HintUse (and Charging, VideoRewards)
//   ShopPanels       CoinPanels (and the screens' CoinCalls)
//   DailyGift        GiftCalls
//   Achievements     AchievementBook
//   Sigils           SigilBook
#pragma once

namespace vella {

class Clip;

// The balance: the record's totalCoins, changed only through this.
class CoinPurse {
public:
    virtual ~CoinPurse() = default;
    virtual int balance() const = 0;
    // A price the balance cannot cover is not taken (false).
    virtual bool takeCoins(int n) = 0;
    // Adds n (never past INT_MAX), bounces the coin text `shownIn` when
    // given, then updateCoins.
    virtual void addCoins(int n, Clip* shownIn) = 0;
    // The balance into the coin texts shown, "tcoin" set, the record written.
    virtual void updateCoins() = 0;
};

// The charge that may wait on the shop panels: their buttons, and the moments
// nothing may wait any more.
class ChargeDesk {
public:
    virtual ~ChargeDesk() = default;
    virtual void hintVideo() = 0;
    virtual void hintConfirm() = 0;
    virtual void hintClose() = 0;
    virtual void skipConfirm() = 0;
    virtual void skipClose() = 0;
    virtual void levelSkipConfirm() = 0;
    virtual void levelSkipClose() = 0;
    // The earn-coins panel was opened for its own sake: the request is
    // forgotten, unanswered.
    virtual void dropWaiting() = 0;
    // The panels were made anew: the same, and their state back to its start.
    virtual void panelsReplaced() = 0;
};

// Which levels had a hint shown (the hint-free achievement reads it).
class HintUse {
public:
    virtual ~HintUse() = default;
    virtual bool hintUsedIn(int level) const = 0;
};

// The four panels made anew at each title entry.
class CoinPanels {
public:
    enum class Panel { EarnCoins, LevelSkip, PuzzleSkip, Hint };
    virtual ~CoinPanels() = default;
    // nullptr before the first title entry or when the library lacks it.
    virtual Clip* panel(Panel which) const = 0;
    // The earn-coins panel on its first page over the current screen,
    // keeping `state` (0: for its own sake); ends with the balance shown.
    virtual void openEarnPanel(int state) = 0;
};

// The title's half of the screens' coin calls.
class GiftCalls {
public:
    virtual ~GiftCalls() = default;
    virtual void InitDailyBonus() = 0;
    virtual void newMiniRound() = 0;
};

class AchievementBook {
public:
    virtual ~AchievementBook() = default;
    virtual bool achieved(int id) const = 0;
    // Unlocks every achievement whose goal is reached now.
    virtual void checkAchievements() = 0;
    // The achievements screen built again in `AchieveM`.
    virtual void buildAchieveScreen() = 0;
    // What a level reports through Charging.
    virtual void AchievementFun11() = 0;
    virtual void AchievementFun14() = 0;
    virtual void StarCheckFun() = 0;
    virtual int starBoxCount() const = 0;
};

class SigilBook {
public:
    virtual ~SigilBook() = default;
    virtual int setsClaimed() const = 0;
    // The sigil screen over the achievements.
    virtual void showSigils() = 0;
};

}  // namespace vella

// Coins and rewards: the balance and the earn-coins panel, the charges for
// hints (1 coin once per HintKey), puzzle skips (5 once) and level skips (25
// each time) with their panels, the hint or skip that waits for a rewarded
// video, the daily gift countdown and the ten-stone mini-game, achievements
// with their claims and pop-up, the sigil sets, the update reward.
//
// The balance `totalCoins` stays in the shell's record (MainStorage copies it
// before every write); every other saved field of the economy lives here and
// is registered in the record's restore table.
//
// A charge is paid exactly once: one request waits at a time, it is taken out
// before it is answered, and it is dropped unanswered (and uncharged) when its
// caller's Owner has died.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/scene/clip.h"
#include "shell/charging.h"
#include "shell/screen_calls.h"
#include "shell/shell_part.h"

namespace vella {

class ShellRecord;

class CoinsAndRewards : public ShellPart, public Charging, public VideoRewards, public CoinCalls {
public:
    static constexpr int kGiftSeconds = 86401;
    static constexpr int kStones = 10;
    static constexpr int kRoundCoins = 20;
    static constexpr int kUpdateReward = 5;
    static constexpr int kSigilSetSize = 5;
    static constexpr int kSigilSetCoins = 10;
    static constexpr int kAchievements = 18;

    explicit CoinsAndRewards(ShellCore& core);

    // --- hooks
    void arrived(int frame) override;

    // --- Charging
    int coinBalance() const override;
    void deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override;
    void reduceHint(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override;
    void deductSkipPuzzleCoins(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override;
    void reduceSkip(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override;
    void skipThisLevel(ChargeClient& from, int level, ChargeAnswer answer) override;
    void earnCoins(int state = 0) override;
    void StarCheckFun() override;
    int starBoxCount() const override { return StarBox_Count; }
    void AchievementFun11() override;
    void AchievementFun14() override;

    // --- VideoRewards: +2 coins, then whatever waited for them
    void videoRewarded() override;

    // --- the balance
    void updateCoins();
    void checkYouHaveEnoughCoins();
    void store_reset() { earnCoins(0); }

    // --- the charges' panels (their buttons call these)
    void HintdeductCoins();
    void hintVideo();
    void hintConfirm();
    void hintClose();
    void skipConfirm();
    void skipClose();
    void levelSkipConfirm();
    void levelSkipClose();
    void earnVideo();
    void earnClose();

    // --- the four panels, made anew at each title entry
    void buildPanels() override;

    // --- daily gift and mini-game
    void InitDailyBonus() override;
    void newMiniRound() override;
    void dialymini();
    void openStone(int stone);  // 1..10
    void collectMini();
    void closeMini();
    int giftSecondsLeft();
    bool roundOver() const;

    // --- achievements, sigils, update reward
    void unlockAchievement(int id);
    void claimAchievement(int id);
    void checkAchievements();
    void buildAchieveScreen();
    // The sigil screen over the achievements: the sigils found, set by set,
    // each complete set claimable once.
    void showSigils();
    void claimSigilSet(int set, Clip* shownIn = nullptr);  // 1..20
    int sigilSetFrame(int set) const;  // 1 incomplete, 2 ready to claim, 3 claimed
    void claimUpdateReward();

    // --- saved fields (record keys of the same names)
    int AchieveCount = 0;
    Value Arr_achieveFin, Arr_isAchieve, Arr_isAchieveGet, Arr_hintUse;
    Value sigil_collect, sigil_cliam;  // PaddedIdList
    int StarBox_Count = 3;
    double GsaveTime = 0;  // wall-clock ms the countdown started; 0 = not started
    bool GofferTimeFinish = true;
    bool isGiftBoxAvaiable = false;
    double GtaotalRtime = kGiftSeconds;  // saved, never restored
    bool RewardShown = false;
    int claimstr = 0;

    // --- start-up and the panels
    Value coArra = Value::newList();  // coins of achievement n at index n
    int Achieve_id = 0;
    ClipPtr mcEarnCoins, mcSkiplevelContainer, mcSkipPuzzleContainer, mcHintPuzzleContainer;
    bool isLevelEnoughCoinAvaiable = false, isEnoughCoinAvaiable = false, isHintEnoughCoinAvaiable = false;
    int HpuzzNo = 0, BZoomID = 0;
    int earnState = 0;

    // --- the mini-game round
    Value arr_mini = Value::newList();
    int rand1 = 0, rand2 = 0, rand3 = 0, rand4 = 0, rand5 = 0, rand6 = 0, rand7 = 0, rand8 = 0, rand9 = 0, rand10 = 0;
    int coins = 0, coins_mini = 0;

    // What waits for an answer (tests read it).
    enum class Waiting { None, Hint, PuzzleSkip, LevelSkip };
    Waiting waiting() const;

private:
    struct Pending {
        Waiting what = Waiting::None;
        std::weak_ptr<void> owner;
        ChargeClient* from = nullptr;
        ChargeAnswer answer;
        int number = 0, kind = 0;
        bool viaEarnPanel = false;
        bool alive() const { return what != Waiting::None && !owner.expired(); }
    };
    ShellRecord& rec() const;
    Clip* shellFind(const std::string& path) const;
    int frame() const;
    void save();
    bool takeCoins(int n);
    void addCoins(int n, Clip* shownIn);
    void wait(Waiting what, ChargeClient& from, ChargeAnswer answer, int number, int kind);
    // Takes the request out and answers it once, while its caller lives.
    void answer(bool granted);
    void noteHintUse();
    std::string keyFor(int number) const;
    bool playVideo();
    void openEarnPanel(int state);
    void showSkipPanel(Clip* panel, int price, bool& enough);
    void wirePanels();
    void giftTick();
    void giftReady();
    void pulse(Clip* c);
    int& stoneFlag(int stone);
    int completedLevels() const;
    int openedStones() const;

    Pending pending_;
    Owner giftOwner_;  // the countdown's ticks; renewed at each title entry
    bool collected_ = false;
};

}  // namespace vella

// The coin balance and what is paid from it: hints (1 coin once per HintKey),
// puzzle skips (5 once) and level skips (25 each time), the hint or skip that
// waits for coins on the shop panels, the rewarded videos' coins and the
// update reward. This is the part a level finds as Charging.
//
// The balance `totalCoins` stays in the shell's record (it copies it before
// every write); only this part changes it, and the other coin parts ask it to
// (CoinPurse).
//
// A charge is paid exactly once: one request waits at a time, it is taken out
// before it is answered, and it is dropped unanswered (and uncharged) when its
// caller's Owner has died.
#pragma once

#include <memory>

#include "economy/coin_part.h"
#include "economy/economy_api.h"
#include "shell/charging.h"

namespace vella {

class Runtime;

class CoinsAndCharges : public CoinPart,
                        public Charging,
                        public VideoRewards,
                        public CoinPurse,
                        public ChargeDesk,
                        public HintUse {
public:
    static constexpr int kUpdateReward = 5;

    CoinsAndCharges(ShellCore& core, Runtime& rt);

    void arrived(int frame) override;

    // --- Charging
    int coinBalance() const override { return balance(); }
    void deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override;
    void reduceHint(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override;
    void deductSkipPuzzleCoins(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override;
    void reduceSkip(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override;
    void skipThisLevel(ChargeClient& from, int level, ChargeAnswer answer) override;
    // The panel, the star box and the achievements are their own parts'.
    void earnCoins(int state = 0) override;
    void StarCheckFun() override;
    int starBoxCount() const override;
    void AchievementFun11() override;
    void AchievementFun14() override;

    // --- VideoRewards: +2 coins, then whatever waited for them
    void videoRewarded() override;

    // --- CoinPurse
    int balance() const override;
    bool takeCoins(int n) override;
    void addCoins(int n, Clip* shownIn) override;
    void updateCoins() override;

    // After coins came in: the map's coin text, and a charge that waited for
    // them completes or is offered again.
    void checkYouHaveEnoughCoins();
    // The granting step of a hint charge.
    void HintdeductCoins();
    void claimUpdateReward();

    // --- ChargeDesk: the panels' buttons
    void hintVideo() override;
    void hintConfirm() override;
    void hintClose() override;
    void skipConfirm() override;
    void skipClose() override;
    void levelSkipConfirm() override;
    void levelSkipClose() override;
    void dropWaiting() override;
    void panelsReplaced() override;

    bool hintUsedIn(int level) const override { return Arr_hintUse.contains(level); }

    // --- saved fields (record keys of the same names)
    Value Arr_hintUse;
    int claimstr = 0;
    bool RewardShown = false;

    // --- the panels' state while a charge is shown
    bool isLevelEnoughCoinAvaiable = false, isEnoughCoinAvaiable = false, isHintEnoughCoinAvaiable = false;
    int HpuzzNo = 0, BZoomID = 0;  // the pending hint's number and kind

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
    Clip* panel(CoinPanels::Panel which) const;
    void openEarnPanel();
    void wait(Waiting what, ChargeClient& from, ChargeAnswer answer, int number, int kind);
    // Takes the request out and answers it once, while its caller lives.
    void answer(bool granted);
    void noteHintUse();
    std::string keyFor(int number) const;
    void showSkipPanel(Clip* panel, int price, bool& enough);
    void pulse(Clip* c);

    Runtime& rt_;
    Pending pending_;
};

}  // namespace vella

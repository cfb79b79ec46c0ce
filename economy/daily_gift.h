// The daily gift on the title: the gift button `bonus`, the countdown
// `GiftTimer` to the next gift (86401 s after the last round, on the wall
// clock), and the ten-stone mini-game `daily_min` it opens (five stones hold
// 4 coins; a round ends at ten stones or 20 coins and pays once).
#pragma once

#include "economy/coin_part.h"
#include "economy/economy_api.h"

namespace vella {

class Runtime;

class DailyGift : public CoinPart, public GiftCalls {
public:
    static constexpr int kGiftSeconds = 86401;
    static constexpr int kStones = 10;
    static constexpr int kRoundCoins = 20;

    DailyGift(ShellCore& core, Runtime& rt);

    void arrived(int frame) override;

    // --- GiftCalls
    void InitDailyBonus() override;
    void newMiniRound() override;

    void dialymini();
    void openStone(int stone);  // 1..10
    void collectMini();
    void closeMini();
    int giftSecondsLeft();
    bool roundOver() const;

    // --- saved fields (record keys of the same names)
    double GsaveTime = 0;  // wall-clock ms the countdown started; 0 = not started
    bool GofferTimeFinish = true;
    bool isGiftBoxAvaiable = false;
    double GtaotalRtime = kGiftSeconds;  // seconds left: saved, but set afresh at every start

    // --- the round
    Value arr_mini = Value::newList();
    int rand1 = 0, rand2 = 0, rand3 = 0, rand4 = 0, rand5 = 0, rand6 = 0, rand7 = 0, rand8 = 0, rand9 = 0, rand10 = 0;
    int coins = 0, coins_mini = 0;

private:
    int64_t wallMs() const;
    void giftTick();
    void giftReady();
    int& stoneFlag(int stone);
    int openedStones() const;

    Runtime& rt_;
    Owner giftOwner_;  // the countdown's ticks; renewed at each title entry
    bool collected_ = false;
};

}  // namespace vella

// The eighteen achievements: what unlocks each, the pop-up `achieveMsg1` that
// says so and claims its coins, the achievements screen in `AchieveM`, and
// the star box a level's HUD shows.
#pragma once

#include "economy/coin_part.h"
#include "economy/economy_api.h"

namespace vella {

class Achievements : public CoinPart, public AchievementBook {
public:
    static constexpr int kAchievements = 18;

    explicit Achievements(ShellCore& core);

    void arrived(int frame) override;

    // --- AchievementBook
    bool achieved(int id) const override { return Arr_achieveFin.contains(id); }
    void checkAchievements() override;
    void buildAchieveScreen() override;
    void AchievementFun11() override;
    void AchievementFun14() override;
    void StarCheckFun() override;
    int starBoxCount() const override { return StarBox_Count; }

    void unlockAchievement(int id);
    // Its coins (coArra), once per achievement.
    void claimAchievement(int id);

    // --- saved fields (record keys of the same names)
    int AchieveCount = 0;
    Value Arr_achieveFin, Arr_isAchieve, Arr_isAchieveGet;
    int StarBox_Count = 3;

    Value coArra = Value::newList();  // coins of achievement n at index n
    int Achieve_id = 0;                // the one the pop-up shows

private:
    void wirePopUp();
    int completedLevels() const;
};

}  // namespace vella

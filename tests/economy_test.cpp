// Coins and rewards over a real start-up: the paid hint's road, puzzle and
// level skips, rewarded videos, the daily gift and mini-game, achievements,
// what survives a restart, and pictures of the panels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/keep_screenshot.h"
#include "economy/economy.h"
#include "game_harness.h"
#include "shell/level_map.h"
#include "shell/charging_stand_in.h"

using namespace vella;
using namespace vella::testing;

namespace {

void show(Clip* c) { c->visible = true; }
void hide(Clip* c) { c->visible = false; }

// A level as the economy sees it: it records what it was told.
struct FakeLevel : ChargeClient {
    Owner owner;
    std::string label = "main1";
    std::vector<std::string> trace;
    const Owner& chargeOwner() const override { return owner; }
    std::string screenLabel() const override { return label; }
    void playCoinCounter(const std::string& text) override { trace.push_back("counter " + text); }
    void SupFun() override { trace.push_back("SupFun"); }
    void updateCoins() override { trace.push_back("updateCoins"); }
    void recall_Supfun() override { trace.push_back("recall_Supfun"); }
};

struct Economy : GameTest {
    FakeLevel level;
    std::vector<bool> answers;
    ChargeAnswer record() {
        return [this](bool granted) { answers.push_back(granted); };
    }

    void SetUp() override { start(); }
    void start() {
        boot();
        ASSERT_TRUE(reachTitle());
        rt().advance(1000);  // the first video is in
        ASSERT_TRUE(charges() && panels() && gift() && achievements() && sigils());
    }
    CoinsAndCharges* charges() { return shell().findPart<CoinsAndCharges>(); }
    ShopPanels* panels() { return shell().findPart<ShopPanels>(); }
    DailyGift* gift() { return shell().findPart<DailyGift>(); }
    Achievements* achievements() { return shell().findPart<Achievements>(); }
    Sigils* sigils() { return shell().findPart<Sigils>(); }
    int& balance() { return shell().totalCoins; }
    void tap(const std::string& path) { ASSERT_TRUE(driver().tap(path)) << driver().error(); }
    // Plays the video to its end and the next one in.
    void watchVideo() { rt().advance(game->ads().showMs + game->ads().loadMs + 200); }
    Value onDisk() {
        auto v = game->storage().read("vellamora.conf");
        return v ? *v : Value();
    }
    Clip* panel(const char* path) { return shell().find(path); }
};

constexpr const char* kHintPanel = "Hmc1.mcHintPuzzleContainer";
constexpr const char* kEarnPanel = "earnmc1.mcEarnCoins";
constexpr const char* kSkipPanel = "Smc1.mcSkipPuzzleContainer";
constexpr const char* kLevelPanel = "Lskip.mcSkiplevelContainer";

// ---- the road of one paid hint

TEST_F(Economy, HintWithCoinsIsPaidOnceInsideTheCall) {
    shell().ssst = 2;
    charges()->deductHintPuzzleCoins(level, record(), 2, 3, 0);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "answered inside the call";
    EXPECT_EQ(balance(), 29);
    EXPECT_TRUE(shell().SarrShownHint.contains("23"));
    EXPECT_EQ(level.trace, (std::vector<std::string>{"counter -1", "SupFun"}));
    EXPECT_EQ(onDisk().get("totalCoins"), Value(29));
    EXPECT_FALSE(panel(kHintPanel)->visible);

    // The same key again costs nothing; a zoom hint is filed in its own list.
    charges()->deductHintPuzzleCoins(level, record(), 2, 3, 0);
    charges()->deductHintPuzzleCoins(level, record(), 2, 110, 1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(balance(), 28);
    EXPECT_TRUE(shell().ZSarrShownHint.contains("2110"));

    // Over the results screen the counter stays quiet.
    level.label = "cong";
    level.trace.clear();
    charges()->deductHintPuzzleCoins(level, record(), 2, 4, 0);
    EXPECT_EQ(level.trace, std::vector<std::string>{"SupFun"});
}

TEST_F(Economy, HintWithoutCoinsCompletesAfterTheHintPanelsVideo) {
    shell().ssst = 2;
    balance() = 0;
    charges()->deductHintPuzzleCoins(level, record(), 2, 1, 0);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(panel(kHintPanel)->visible);
    EXPECT_EQ(panel(kHintPanel)->find("txtCoins")->text(), "0");

    tap(std::string(kHintPanel) + ".videobtn");
    charges()->hintVideo();  // a second tap, under the video, waits for the same video
    EXPECT_EQ(charges()->claimstr, 104);
    watchVideo();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(balance(), 1) << "+2 for the video, -1 for the hint";
    EXPECT_TRUE(shell().SarrShownHint.contains("21"));
    EXPECT_FALSE(panel(kHintPanel)->visible);

    // The same video reported twice pays its coins, never the hint again.
    charges()->videoRewarded();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(balance(), 3);
}

TEST_F(Economy, HintWithoutCoinsCompletesThroughTheEarnCoinsPanel) {
    shell().ssst = 4;
    balance() = 0;
    charges()->deductHintPuzzleCoins(level, record(), 4, 7, 2);
    tap(std::string(kHintPanel) + ".okbtn");
    EXPECT_FALSE(panel(kHintPanel)->visible);
    ASSERT_TRUE(panel(kEarnPanel)->visible);
    tap(std::string(kEarnPanel) + ".videobtn");
    rt().advance(game->ads().showMs + 50);
    EXPECT_TRUE(answers.empty()) << "the panel shows the new balance a moment first";
    rt().advance(200);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(balance(), 1);
    EXPECT_TRUE(shell().ZSarrShownHint.contains("47"));
    EXPECT_FALSE(panel(kEarnPanel)->visible);
}

TEST_F(Economy, AClosedHintPanelAnswersNothingEver) {
    balance() = 0;
    charges()->deductHintPuzzleCoins(level, record(), 2, 1, 0);
    tap(std::string(kHintPanel) + ".closebtn");
    EXPECT_FALSE(panel(kHintPanel)->visible);
    charges()->earnCoins(0);
    tap(std::string(kEarnPanel) + ".videobtn");
    watchVideo();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(balance(), 2) << "the video's coins stay with the player";
}

TEST_F(Economy, AGrantForALevelThatIsGoneTakesNothing) {
    balance() = 0;
    auto gone = std::make_unique<FakeLevel>();
    charges()->deductHintPuzzleCoins(*gone, record(), 2, 1, 0);
    tap(std::string(kHintPanel) + ".videobtn");
    gone.reset();  // the player left the level while the video played
    watchVideo();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(balance(), 2);
    EXPECT_FALSE(shell().SarrShownHint.contains("01"));
}

TEST_F(Economy, NoVideoReadySaysSoAndTheHintStillWaits) {
    game->ads().setMode(ServiceMode::Missing);
    balance() = 0;
    charges()->deductHintPuzzleCoins(level, record(), 2, 1, 0);
    tap(std::string(kHintPanel) + ".videobtn");
    ASSERT_TRUE(panel(kEarnPanel)->visible);
    EXPECT_EQ(panel(kEarnPanel)->currentFrame(), 2);
    EXPECT_EQ(charges()->waiting(), CoinsAndCharges::Waiting::Hint);
    charges()->videoRewarded();  // a video from elsewhere later
    rt().advance(200);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// ---- skips

TEST_F(Economy, PuzzleAndLevelSkipsWithAndWithoutCoins) {
    struct Case {
        const char* what;
        const char* panel;
        int price;
        bool levelSkip;
    };
    for (const Case& c : {Case{"puzzle skip", kSkipPanel, 5, false}, Case{"level skip", kLevelPanel, 25, true}}) {
        SCOPED_TRACE(c.what);
        shell().ssst = 3;
        shell().levelComplete = shell().lskipvar = false;
        auto ask = [&] {
            if (c.levelSkip) charges()->skipThisLevel(level, 3, record());
            else charges()->deductSkipPuzzleCoins(level, 3, 2, record());
        };
        const std::string confirm = std::string(c.panel) + ".yesbtn";

        // Enough: the price face, confirm takes the price once.
        answers.clear();
        level.trace.clear();
        balance() = c.price + 1;
        ask();
        EXPECT_TRUE(answers.empty()) << "a skip always asks first";
        EXPECT_EQ(panel(c.panel)->currentFrame(), 1);
        EXPECT_EQ(panel(c.panel)->find("pricetxt")->text(), std::to_string(c.price));
        tap(confirm);
        EXPECT_FALSE(driver().tap(confirm)) << "a hidden panel takes no second tap";
        charges()->skipConfirm();
        charges()->levelSkipConfirm();
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(balance(), 1);
        if (c.levelSkip) {
            EXPECT_TRUE(shell().levelComplete && shell().lskipvar);
            EXPECT_EQ(onDisk().get("lskipvar"), Value(true));
        } else {
            EXPECT_TRUE(shell().SSKarrShownHint.contains("32"));
            EXPECT_EQ(level.trace, std::vector<std::string>{"updateCoins"});
        }

        // Short: the other face; confirm opens the earn-coins panel, and the
        // skip panel comes back once videos bring the balance to the price.
        answers.clear();
        ask();
        EXPECT_EQ(panel(c.panel)->currentFrame(), 2);
        tap(confirm);
        EXPECT_TRUE(panel(kEarnPanel)->visible);
        EXPECT_EQ(balance(), 1) << "never below zero";
        while (balance() < c.price) charges()->videoRewarded();
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(panel(c.panel)->visible);
        EXPECT_EQ(panel(c.panel)->currentFrame(), 1);
        const int before = balance();
        tap(confirm);
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(balance(), before - c.price);
    }
}

TEST_F(Economy, TheLevelSkipIsPaidEveryTimeAndItsCloseSaysNo) {
    balance() = 60;
    for (int i = 0; i < 2; ++i) {
        charges()->skipThisLevel(level, 7, record());
        tap(std::string(kLevelPanel) + ".yesbtn");
    }
    EXPECT_EQ(balance(), 10);
    charges()->skipThisLevel(level, 7, record());
    tap(std::string(kLevelPanel) + ".closebtn");
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(level.trace.back(), "recall_Supfun");

    // The puzzle skip's close answers nothing.
    charges()->deductSkipPuzzleCoins(level, 7, 1, record());
    tap(std::string(kSkipPanel) + ".closebtn");
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(Economy, FreeRepeatsAnswerAtOnceAndChargeNothing) {
    charges()->reduceHint(level, record(), 2, 1, 0);
    charges()->reduceSkip(level, 2, 1, record());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(balance(), 30);
}

// ---- daily gift and mini-game

TEST_F(Economy, GiftCountsDownOnTheWallClockAndIgnoresItBeingSetBack) {
    Clip* timer = shell().find("GiftTimer");
    auto shown = [&] { return timer->find("Ttxt1")->text() + ":" + timer->find("Ttxt2")->text() + ":" + timer->find("Ttxt3")->text(); };
    ASSERT_TRUE(timer->visible);
    EXPECT_EQ(shown(), "24:00:00");  // 86401 s, one second of the title gone
    VirtualClock& clock = *game->virtualClock();
    const int64_t start = clock.wallSeconds();

    clock.setWall(start - 5 * 3600);  // set back five hours
    rt().advance(1000);
    EXPECT_EQ(shown(), "24:00:01") << "restarted from now, never early";
    EXPECT_FALSE(gift()->isGiftBoxAvaiable);
    clock.setWall(clock.wallSeconds() + 86399);
    rt().advance(1000);
    EXPECT_FALSE(gift()->isGiftBoxAvaiable);
    EXPECT_EQ(shown(), "00:00:01");
    rt().advance(1000);
    EXPECT_TRUE(gift()->isGiftBoxAvaiable);

    EXPECT_FALSE(timer->visible);
    EXPECT_FALSE(shell().find("bonus")->visible);
    EXPECT_TRUE(shell().find("daily_min")->visible);
    EXPECT_EQ(onDisk().get("isGiftBoxAvaiable"), Value(true));
}

TEST_F(Economy, AGiftRoundClosedUnfinishedOpensAgainFromTheGiftButton) {
    VirtualClock& clock = *game->virtualClock();
    clock.setWall(clock.wallSeconds() + 86401);
    rt().advance(1000);
    ASSERT_TRUE(shell().find("daily_min")->visible);
    tap("daily_min.stone1");
    tap("daily_min.closebtn");
    EXPECT_FALSE(shell().find("daily_min")->visible);
    ASSERT_TRUE(shell().find("bonus")->visible);
    tap("bonus");
    EXPECT_TRUE(shell().find("daily_min")->visible) << "the gift button opens the round again";
    EXPECT_EQ(shell().find("daily_min.stone1")->currentLabel(), "a2") << "with the stone already opened";
    EXPECT_FALSE(shell().find("mcGiftNotFound")->visible);
}

TEST_F(Economy, AGiftNotReadySaysSoAndAClockSetFarForwardGivesItWithoutBreaking) {
    tap("bonus");
    EXPECT_TRUE(shell().find("mcGiftNotFound")->visible);
    game->virtualClock()->setWall(game->virtualClock()->wallSeconds() + 400LL * 86400);
    rt().advance(1000);
    EXPECT_TRUE(gift()->isGiftBoxAvaiable);
    EXPECT_EQ(gift()->GtaotalRtime, 0);
}

TEST_F(Economy, AMiniGameRoundEndsAtTwentyCoinsOrTenStonesAndPaysOnce) {
    DailyGift& c = *gift();
    c.isGiftBoxAvaiable = true;
    struct Case {
        const char* what;
        Value stones;
        int opened;  // stones opened when the round ends
        int won;
    };
    const std::vector<Case> cases = {
        {"the five fours first", Value::newList({4, 4, 4, 4, 4, 0, 0, 0, 0, 0}), 5, 20},
        {"the fours last", Value::newList({0, 0, 0, 0, 0, 4, 4, 4, 4, 4}), 10, 20},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        c.newMiniRound();
        c.isGiftBoxAvaiable = true;
        c.arr_mini = cs.stones;
        show(shell().find("daily_min"));
        const int before = balance();
        int opened = 0;
        for (int s = 1; s <= DailyGift::kStones && !c.roundOver(); ++s, ++opened) tap("daily_min.stone" + std::to_string(s));
        EXPECT_EQ(opened, cs.opened);
        EXPECT_EQ(c.coins_mini, cs.won);
        tap("daily_min.stone10");  // after the end no stone opens
        EXPECT_EQ(c.coins_mini, cs.won);
        Clip* confirm = shell().find("daily_min.confirm_mc");
        ASSERT_TRUE(confirm->visible);
        EXPECT_EQ(confirm->find("wintxt")->text(), "+20");
        tap("daily_min.confirm_mc.collectbtn");
        c.collectMini();
        EXPECT_EQ(balance(), before + cs.won);
        EXPECT_FALSE(c.isGiftBoxAvaiable);
        EXPECT_FALSE(shell().find("daily_min")->visible);
        EXPECT_TRUE(shell().find("GiftTimer")->visible);
        EXPECT_EQ(shell().find("GiftTimer.Ttxt1")->text(), "24");
    }
}

TEST_F(Economy, EachTitleEntryDealsTenStonesOfWhichFiveHoldFour) {
    const Value& stones = gift()->arr_mini;
    ASSERT_EQ(stones.size(), 10u);
    int fours = 0;
    for (size_t i = 0; i < stones.size(); ++i) fours += stones.at(i) == Value(4) ? 1 : 0;
    EXPECT_EQ(fours, 5);
    EXPECT_EQ(gift()->coins_mini, 0);
}

// ---- achievements

TEST_F(Economy, SlidingPuzzleAchievementsUnlockAt25And50AndPayTheirClaimOnce) {
    Achievements& c = *achievements();
    struct Case {
        int id;
        int needed;
        void (Achievements::*check)();
    };
    for (const Case& cs : {Case{11, 25, &Achievements::AchievementFun11}, Case{14, 50, &Achievements::AchievementFun14}}) {
        SCOPED_TRACE(cs.id);
        shell().puzzAllCount = cs.needed - 1;
        (c.*cs.check)();
        EXPECT_FALSE(c.Arr_achieveFin.contains(cs.id));
        shell().puzzAllCount = cs.needed;
        const int count = c.AchieveCount;
        (c.*cs.check)();
        (c.*cs.check)();
        EXPECT_TRUE(c.Arr_achieveFin.contains(cs.id));
        EXPECT_EQ(c.AchieveCount, count + 1);
        EXPECT_TRUE(shell().find("achieveMsg1")->visible);
        EXPECT_EQ(c.Achieve_id, cs.id);

        const int before = balance();
        const int reward = static_cast<int>(c.coArra.at(static_cast<size_t>(cs.id)).toInt());
        tap("achieveMsg1.claimbtn");
        c.claimAchievement(cs.id);
        EXPECT_EQ(balance(), before + reward);
        EXPECT_FALSE(shell().find("achieveMsg1")->visible);
    }
    EXPECT_EQ(c.coArra.at(11), Value(3));
    EXPECT_EQ(c.coArra.at(14), Value(4));
}

TEST_F(Economy, TheAchievementsScreenShowsEachStateAndClaimsThere) {
    Achievements& c = *achievements();
    c.unlockAchievement(2);
    c.unlockAchievement(5);
    c.claimAchievement(5);
    hide(shell().find("achieveMsg1"));
    shell().gotoAndStop("achieve");
    rt().advance(100);
    Clip* screen = shell().find("AchieveM.achieve_mc");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->find("ach1")->currentFrame(), 1);
    EXPECT_EQ(screen->find("ach2")->currentFrame(), 2);
    EXPECT_EQ(screen->find("ach5")->currentFrame(), 3);
    EXPECT_TRUE(c.Arr_isAchieve.contains(2));
    const int before = balance();
    tap("AchieveM.achieve_mc.ach2.claim");
    tap("AchieveM.achieve_mc.ach2");
    EXPECT_EQ(balance(), before + 2);
    EXPECT_EQ(screen->find("ach2")->currentFrame(), 3);
    tap("AchieveM.achieve_mc.close_btn");
    rt().advance(100);
    EXPECT_EQ(shell().currentLabel(), "Title");
}

// The words a localised clip shows on its frame now.
std::string wordsOf(const Clip* c) {
    std::string out;
    if (!c || !c->symbol()) return out;
    for (const Drawing& d : c->symbol()->drawings)
        if (d.kind == Drawing::Kind::Text && d.from <= c->currentFrame() && c->currentFrame() <= d.to) out += d.text;
    return out;
}

TEST_F(Economy, EachAchievementSaysWhatItAsksOnItsRowAndInItsPopUp) {
    Achievements& c = *achievements();
    struct Case {
        const char* language;
        const char* button;  // on the language screen
        int id;
        const char* words;
    };
    for (const Case& k : {Case{"english", "l1", 4, "Finish 10 levels"}, Case{"english", "l1", 15, "Claim a set of five sigils"},
                          Case{"arabic", "l2", 9, "أكمل 5 مستويات دون تلميح"}, Case{"german", "l4", 11, "Löse 25 Schiebepuzzles"}}) {
        SCOPED_TRACE(k.words);
        tap("setting_mc");
        tap("LangBtn");
        tap(std::string("LanguagePanel.") + k.button);
        ASSERT_EQ(shell().Language, k.language);
        shell().gotoAndStop("Title");
        rt().advance(100);
        c.unlockAchievement(k.id);
        Clip* msg = shell().find("achieveMsg1");
        ASSERT_TRUE(msg->visible);
        Clip* said = msg->find("goal")->children().empty() ? nullptr : msg->find("goal")->children()[0].get();
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(said->currentFrameLabel(), k.language);
        EXPECT_EQ(wordsOf(said), k.words) << "the pop-up";
        EXPECT_EQ(msg->find("msgtxt")->text(), "+" + std::to_string(c.coArra.at(size_t(k.id)).toInt()));
        hide(msg);
        shell().gotoAndStop("achieve");
        rt().advance(100);
        Clip* row = shell().find("AchieveM.achieve_mc.goal" + std::to_string(k.id));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(wordsOf(row), k.words) << "the row";
        tap("AchieveM.achieve_mc.close_btn");
    }
}

// The results' next button passes over the map, which may raise one, on its
// way into the next level.
TEST_F(Economy, AnAchievementPopUpRaisedOnTheMapGoesWithIt) {
    tap("start_mc");
    ASSERT_EQ(shell().currentLabel(), "gameselection");
    achievements()->unlockAchievement(2);
    ASSERT_TRUE(shell().find("achieveMsg1")->visible);
    LevelMap& map = *shell().findPart<LevelMap>();
    rt().handle([&] { map.onSlideChange(map.button(1)); });
    rt().advance(100);
    ASSERT_EQ(shell().currentLabel(), "game page");
    EXPECT_FALSE(shell().find("achieveMsg1")->visible) << "it would cover the level page's buttons";
}

TEST_F(Economy, TheSigilScreenShowsTheSigilsFoundAndClaimsEachCompleteSetOnce) {
    Sigils& c = *sigils();
    for (int s : {1, 2, 3, 4, 5, 7}) shell().sigil_count.push(s);
    shell().gotoAndStop("achieve");
    rt().advance(100);
    hide(shell().find("achieveMsg1"));  // the sigils found unlocked two achievements
    tap("AchieveM.achieve_mc.sigilbtn");
    Clip* screen = shell().find("AchieveM.sigil_mc");
    ASSERT_NE(screen, nullptr) << "the sigil button shows a screen";
    ASSERT_TRUE(screen->isShown());
    EXPECT_EQ(c.sigil_cliam.contains(1), false) << "nothing claimed by looking";
    struct Card {
        int set;
        int frame;
        std::vector<int> found;  // its dots on frame 2
    };
    for (const Card& k : {Card{1, 2, {1, 2, 3, 4, 5}}, Card{2, 1, {2}}, Card{3, 1, {}}}) {
        Clip* card = screen->find("set" + std::to_string(k.set));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->currentFrame(), k.frame) << k.set;
        for (int d = 1; d <= 5; ++d) {
            const bool found = std::find(k.found.begin(), k.found.end(), d) != k.found.end();
            EXPECT_EQ(card->find("s" + std::to_string(d))->currentFrame(), found ? 2 : 1) << k.set << " " << d;
        }
    }
    const int before = balance();
    tap("AchieveM.sigil_mc.set1.claim");
    hide(shell().find("achieveMsg1"));
    EXPECT_EQ(balance(), before + Sigils::kSigilSetCoins);
    EXPECT_EQ(screen->find("set1")->currentFrame(), 3);
    EXPECT_EQ(screen->find("txtCoins")->text(), std::to_string(balance()));
    tap("AchieveM.sigil_mc.set1");
    tap("AchieveM.sigil_mc.set2");
    EXPECT_EQ(balance(), before + Sigils::kSigilSetCoins) << "once, and only a complete set";
    EXPECT_EQ(onDisk().get("sigil_cliam").indexOf(Value(1)) > 0, true);

    tap("AchieveM.sigil_mc.close_btn");
    EXPECT_EQ(shell().find("AchieveM.sigil_mc"), nullptr);
    EXPECT_EQ(shell().find("AchieveM.achieve_mc.ach15")->currentFrame(), 2) << "the claimed set unlocked its achievement";
    tap("AchieveM.achieve_mc.sigilbtn");
    EXPECT_EQ(shell().find("AchieveM.sigil_mc.set1")->currentFrame(), 3) << "claimed stays claimed";
}

TEST_F(Economy, ACompleteSigilSetPaysOnceAndSpendsItsSigils) {
    Sigils& c = *sigils();
    for (int s = 1; s <= 5; ++s) shell().sigil_count.push(s);
    const int before = balance();
    c.claimSigilSet(1);
    c.claimSigilSet(1);
    c.claimSigilSet(2);
    EXPECT_EQ(balance(), before + Sigils::kSigilSetCoins);
    EXPECT_TRUE(c.sigil_cliam.contains(1));
    EXPECT_TRUE(c.sigil_collect.contains(5));
    EXPECT_FALSE(c.sigil_cliam.contains(2));
}

TEST_F(Economy, TheUpdateRewardIsClaimedOncePerShowing) {
    Clip* reward = shell().find("rewardPanel");
    show(reward);
    shell().IsUpdateClicked = true;
    tap("rewardPanel.claim");
    charges()->claimUpdateReward();
    EXPECT_EQ(balance(), 35);
    EXPECT_FALSE(reward->visible);
    EXPECT_TRUE(charges()->RewardShown);
    EXPECT_EQ(onDisk().get("IsUpdateClicked"), Value(false));
    EXPECT_EQ(onDisk().get("tcoin"), Value(35));
}

TEST_F(Economy, TheStarPopUpShowsWhileTheStarBoxHoldsFiveOrFewer) {
    for (int count : {3, 5, 6}) {
        hide(shell().find("Starpopup"));
        achievements()->StarBox_Count = count;
        charges()->StarCheckFun();
        EXPECT_EQ(shell().find("Starpopup")->visible, count <= 5) << count;
    }
}

// ---- across a restart

TEST_F(Economy, EverythingSurvivesARestart) {
    shell().ssst = 2;
    charges()->deductHintPuzzleCoins(level, record(), 2, 5, 0);
    charges()->skipThisLevel(level, 2, record());
    tap(std::string(kLevelPanel) + ".yesbtn");
    achievements()->unlockAchievement(3);
    achievements()->claimAchievement(3);
    achievements()->StarBox_Count = 4;
    for (int s = 1; s <= 5; ++s) shell().sigil_count.push(s);
    sigils()->claimSigilSet(1);
    const double giftStart = gift()->GsaveTime;
    const int coinsNow = balance();
    const int achieved = achievements()->AchieveCount;
    ASSERT_GT(giftStart, 0);

    start();
    EXPECT_EQ(balance(), coinsNow);
    EXPECT_TRUE(shell().SarrShownHint.contains("25"));
    EXPECT_TRUE(shell().levelComplete && shell().lskipvar);
    EXPECT_TRUE(achievements()->Arr_achieveFin.contains(3));
    EXPECT_TRUE(achievements()->Arr_isAchieveGet.contains(3));
    EXPECT_EQ(achievements()->AchieveCount, achieved);
    EXPECT_TRUE(charges()->Arr_hintUse.contains(2));
    EXPECT_TRUE(sigils()->sigil_cliam.contains(1));
    EXPECT_EQ(achievements()->StarBox_Count, 4);
    EXPECT_EQ(gift()->GsaveTime, giftStart);
    EXPECT_LT(gift()->GtaotalRtime, DailyGift::kGiftSeconds) << "worked out again from GsaveTime";
}

TEST_F(Economy, RestoredKeysFollowTheRecordsRules) {
    struct Case {
        const char* key;
        Value stored;
        std::function<bool(Economy&)> restored;
    };
    auto list = [](std::initializer_list<Value> l) { return Value::newList(l); };
    const std::vector<Case> cases = {
        {"AchieveCount", 2, [](Economy& e) { return e.achievements()->AchieveCount == 2; }},
        {"Arr_achieveFin", list({1, 9}), [](Economy& e) { return e.achievements()->Arr_achieveFin.contains(9); }},
        {"Arr_isAchieve", list({1}), [](Economy& e) { return e.achievements()->Arr_isAchieve.contains(1); }},
        {"Arr_isAchieveGet", list({1}), [](Economy& e) { return e.achievements()->Arr_isAchieveGet.contains(1); }},
        {"Arr_hintUse", list({2, 3}), [](Economy& e) { return e.charges()->Arr_hintUse.contains(3); }},
        {"sigil_collect", list({"", 0, 4}), [](Economy& e) { return e.sigils()->sigil_collect.contains(4); }},
        {"sigil_cliam", list({"", 0, 5}), [](Economy& e) { return e.sigils()->sigil_cliam.contains(5); }},
        {"StarBox_Count", 4, [](Economy& e) { return e.achievements()->StarBox_Count == 4; }},
        {"GsaveTime", "1798675200123", [](Economy& e) { return e.gift()->GsaveTime == 1798675200123.0; }},
        {"GofferTimeFinish", false, [](Economy& e) { return !e.gift()->GofferTimeFinish; }},
        {"isGiftBoxAvaiable", true, [](Economy& e) { return e.gift()->isGiftBoxAvaiable; }},
        {"RewardShown", true, [](Economy& e) { return e.charges()->RewardShown; }},
        {"claimstr", 104, [](Economy& e) { return e.charges()->claimstr == 104; }},
        // Wrong kinds keep their defaults.
        {"GsaveTime", "yesterday", [](Economy& e) { return e.gift()->GsaveTime > 0; }},
        // Out of the clock's range: the countdown starts again from now.
        {"GsaveTime", 1e300, [](Economy& e) { return e.gift()->GsaveTime > 0 && e.gift()->GsaveTime < 1e15; }},
        {"StarBox_Count", 2147483647, [](Economy& e) { return e.achievements()->StarBox_Count == 3; }},
        {"AchieveCount", -1, [](Economy& e) { return e.achievements()->AchieveCount == 0; }},
        {"Arr_achieveFin", "9", [](Economy& e) { return e.achievements()->Arr_achieveFin.size() == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + Value::newList({c.stored}).dump());
        game.reset();
        Value record = Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"IEntered", true}});
        record.set(c.key, c.stored);
        record.set("GtaotalRtime", 5.0);
        ObjectStore(data.path()).write("vellamora.conf", record);
        start();
        EXPECT_TRUE(c.restored(*this));
        EXPECT_NE(gift()->GtaotalRtime, 5.0) << "never read back";
    }
}

// ---- the stand-in the level engine's tests use

TEST(ChargingStandIn, GrantsAtOnceLaterOrNeverAndOnlyToALiveCaller) {
    StandInCharging charging;
    FakeLevel level;
    std::vector<bool> got;
    auto answer = [&](bool g) { got.push_back(g); };
    charging.deductHintPuzzleCoins(level, answer, 2, 1, 0);
    EXPECT_EQ(got, std::vector<bool>{true});
    EXPECT_EQ(charging.coins, 29);

    charging.mode = StandInCharging::Mode::GrantLater;
    charging.skipThisLevel(level, 2, answer);
    EXPECT_TRUE(charging.pending());
    charging.grantPending();
    charging.grantPending();
    EXPECT_EQ(got, (std::vector<bool>{true, true}));
    EXPECT_EQ(charging.coins, 4);

    auto gone = std::make_unique<FakeLevel>();
    charging.deductSkipPuzzleCoins(*gone, 2, 1, answer);
    gone.reset();
    charging.grantPending();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(charging.coins, 4);
}

// ---- pictures

TEST_F(Economy, ScreenshotsOfThePanelsInEnglishAndHindi) {
    const std::string dir = data.file("shots");
    for (const char* language : {"english", "Hindi"}) {
        SCOPED_TRACE(language);
        game.reset();
        ObjectStore(data.path()).write("vellamora.conf",
                                       Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"IEntered", true},
                                                      {"Language", language}, {"LangPanelSaw", true}}));
        start();
        auto shot = [&](const std::string& name) {
            rt().advance(500);
            std::string error;
            const std::string path = dir + "/" + name + "-" + language + ".png";
            ASSERT_TRUE(game->screenshot(path, error)) << error;
            EXPECT_GT(std::filesystem::file_size(path), 5000u) << name;
            keepScreenshot(path);
        };
        shot("gift");
        charges()->earnCoins(0);
        shot("earn");
        panels()->earnClose();
        balance() = 0;
        charges()->deductHintPuzzleCoins(level, record(), 2, 1, 0);
        shot("hint");
        charges()->hintClose();
        balance() = 30;
        charges()->deductSkipPuzzleCoins(level, 2, 1, record());
        shot("skip");
        charges()->skipClose();
        balance() = 3;
        charges()->skipThisLevel(level, 2, record());
        shot("levelskip-short");
        charges()->levelSkipClose();
        gift()->isGiftBoxAvaiable = true;
        show(shell().find("daily_min"));
        for (int s = 1; s <= 3; ++s) gift()->openStone(s);
        shot("minigame");
        hide(shell().find("daily_min"));
        achievements()->unlockAchievement(11);
        shot("achievement");
        hide(shell().find("achieveMsg1"));
        achievements()->unlockAchievement(1);
        achievements()->claimAchievement(1);
        hide(shell().find("achieveMsg1"));
        shell().gotoAndStop("achieve");
        shot("achievements");
    }
}

}  // namespace

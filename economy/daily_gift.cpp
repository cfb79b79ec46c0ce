#include "economy/daily_gift.h"

#include <algorithm>
#include <random>

#include "platform/scene/runtime.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {

using F = RecordField;
// The gift countdown's start, in wall-clock milliseconds: none is later than
// the year 33000, and every one fits the clock's integer milliseconds.
constexpr double kLatestWallMs = 1e15;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

DailyGift::DailyGift(ShellCore& core, Runtime& rt) : CoinPart(core), rt_(rt) {
    core.record().addFields({
        {"GsaveTime", F::Real{&GsaveTime, 0, kLatestWallMs, 0}},
        {"GofferTimeFinish", F::Bool{&GofferTimeFinish, true}},
        {"isGiftBoxAvaiable", F::Bool{&isGiftBoxAvaiable, false}},
        // Reset at every start and worked out from GsaveTime at each tick,
        // so a restored value never shows.
        {"GtaotalRtime", F::Real{&GtaotalRtime, 0, kGiftSeconds, kGiftSeconds}},
    });
}

int64_t DailyGift::wallMs() const { return rt_.clock().wallSeconds() * 1000; }

void DailyGift::arrived(int f) {
    if (f != kTitle) giftOwner_.cancelAll();  // the countdown shows on the title only
    if (f == kDeclaration) GtaotalRtime = kGiftSeconds;
}

int DailyGift::giftSecondsLeft() {
    const int64_t now = wallMs();
    if (GsaveTime <= 0 || now < static_cast<int64_t>(GsaveTime)) {
        // Not started, or the clock was set back: the countdown starts from
        // now, so no gift comes early.
        GsaveTime = static_cast<double>(now);
        save();
    }
    const int64_t elapsed = (now - static_cast<int64_t>(GsaveTime)) / 1000;
    return static_cast<int>(std::clamp<int64_t>(kGiftSeconds - elapsed, 0, kGiftSeconds));
}

void DailyGift::InitDailyBonus() {
    giftOwner_.cancelAll();
    // The button outlives the countdown: a ready gift cancels the ticks, and
    // the button must still open a round closed unfinished.
    if (Clip* bonus = shellFind("bonus"))
        bonus->addEventListener(PointerType::Click, "bonusFun", owner, [this](PointerEvent&) {
            buttonSound();
            if (isGiftBoxAvaiable) {
                show(shellFind("daily_min"));
            } else if (Clip* pop = shellFind("mcGiftNotFound")) {
                pop->gotoAndStop(1);
                pop->visible = true;
            }
        });
    if (isGiftBoxAvaiable) {
        giftReady();
        return;
    }
    show(shellFind("bonus"));
    giftTick();
    if (!isGiftBoxAvaiable) rt_.scheduler().interval(giftOwner_, 1000, [this] { giftTick(); });
}

void DailyGift::giftTick() {
    const int left = giftSecondsLeft();
    GtaotalRtime = left;  // reaches the file with the next write
    if (Clip* timer = shellFind("GiftTimer")) {
        setText(timer->find("Ttxt1"), twoDigits(left / 3600));
        setText(timer->find("Ttxt2"), twoDigits(left / 60 % 60));
        setText(timer->find("Ttxt3"), twoDigits(left % 60));
        timer->visible = left > 0;
    }
    if (left <= 0) giftReady();
}

void DailyGift::giftReady() {
    giftOwner_.cancelAll();
    if (!isGiftBoxAvaiable || GofferTimeFinish) {
        isGiftBoxAvaiable = true;
        GofferTimeFinish = false;
        save();
    }
    hide(shellFind("GiftTimer"));
    if (frame() == kTitle) {
        hide(shellFind("bonus"));
        show(shellFind("daily_min"));
    }
}

// ---------------------------------------------------------------- the round

int& DailyGift::stoneFlag(int stone) {
    int* flags[kStones] = {&rand1, &rand2, &rand3, &rand4, &rand5, &rand6, &rand7, &rand8, &rand9, &rand10};
    return *flags[std::clamp(stone, 1, kStones) - 1];
}

int DailyGift::openedStones() const {
    return rand1 + rand2 + rand3 + rand4 + rand5 + rand6 + rand7 + rand8 + rand9 + rand10;
}

bool DailyGift::roundOver() const { return openedStones() >= kStones || coins_mini >= kRoundCoins; }

void DailyGift::newMiniRound() {
    hide(shellFind("daily_min"));
    for (int i = 1; i <= kStones; ++i) stoneFlag(i) = 0;
    coins = coins_mini = 0;
    collected_ = false;
    std::vector<int> values = {0, 4, 0, 0, 4, 4, 0, 4, 0, 4};
    static std::mt19937 random{std::random_device{}()};
    std::shuffle(values.begin(), values.end(), random);
    arr_mini = Value::newList();
    for (int v : values) arr_mini.push(v);
    dialymini();
}

void DailyGift::dialymini() {
    Clip* panel = shellFind("daily_min");
    if (!panel) return;
    for (int i = 1; i <= kStones; ++i) {
        Clip* stone = panel->find("stone" + std::to_string(i));
        if (!stone) continue;
        stone->gotoAndStop("a1");
        stone->addFrameScript("a1", owner, [stone] { stone->stop(); });
        stone->addFrameScript("a2", owner, [stone] { stone->stop(); });
        stone->addEventListener(PointerType::Click, "stone", owner, [this, i](PointerEvent&) { openStone(i); });
    }
    setText(panel->find("cointxt"), std::to_string(rec().totalCoins));
    hide(panel->find("confirm_mc"));
    if (Clip* collect = panel->find("confirm_mc.collectbtn"))
        collect->addEventListener(PointerType::Click, "collect", owner, [this](PointerEvent&) { collectMini(); });
    if (Clip* close = panel->find("closebtn"))
        close->addEventListener(PointerType::Click, "close", owner, [this](PointerEvent&) { closeMini(); });
}

void DailyGift::openStone(int stone) {
    if (stone < 1 || stone > kStones || stoneFlag(stone) || roundOver() || !isGiftBoxAvaiable) return;
    Clip* panel = shellFind("daily_min");
    core().api().Playsound1("clicknew1");
    stoneFlag(stone) = 1;
    coins = static_cast<int>(arr_mini.at(static_cast<size_t>(stone - 1)).toInt(0));
    coins_mini += coins;
    if (Clip* s = panel ? panel->find("stone" + std::to_string(stone)) : nullptr) {
        s->gotoAndStop("a2");
        setText(s->find("txt"), coins > 0 ? "+" + std::to_string(coins) : "0");
    }
    if (roundOver() && panel) {
        if (Clip* confirm = panel->find("confirm_mc")) {
            setText(confirm->find("wintxt"), "+" + std::to_string(coins_mini));
            confirm->visible = true;
        }
    }
}

void DailyGift::collectMini() {
    if (!roundOver() || collected_ || !isGiftBoxAvaiable) return;
    collected_ = true;
    buttonSound();
    isGiftBoxAvaiable = false;
    GofferTimeFinish = true;
    GsaveTime = static_cast<double>(wallMs());
    // The coins and the end of the gift reach the file in one write.
    if (auto* purse = part<CoinPurse>()) purse->addCoins(coins_mini, nullptr);
    else save();
    hide(shellFind("daily_min"));
    show(shellFind("versiontxt"));
    InitDailyBonus();
}

void DailyGift::closeMini() {
    buttonSound();
    if (roundOver() && !collected_) {
        collectMini();  // a finished round is never lost by closing it
        return;
    }
    hide(shellFind("daily_min"));
    // The gift stays: the gift button opens the round again.
    show(shellFind("bonus"));
}

}  // namespace vella

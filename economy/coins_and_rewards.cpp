#include "economy/coins_and_rewards.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"
#include "shell/app_shell.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"

namespace vella {

namespace {

using F = RecordField;
constexpr int64_t kMaxCount = kMaxRestoredCount;
// The gift countdown's start, in wall-clock milliseconds: none is later than
// the year 33000, and every one fits the clock's integer milliseconds.
constexpr double kLatestWallMs = 1e15;
Value emptyList() { return Value::newList(); }

void hide(Clip* c) {
    if (c) c->visible = false;
}
void show(Clip* c) {
    if (c) c->visible = true;
}
void setText(Clip* c, const std::string& t) {
    if (c) c->setText(t);
}
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The labels of a level not in play: no "-1" rises over them.
bool quietLabel(const std::string& l) { return l == "start" || l == "cong" || l == "empty" || l == "promo"; }

int64_t wallMs() { return Runtime::current().clock().wallSeconds() * 1000; }

// What unlocks achievement n (coins from coArra). 11 and 14 are unlocked by
// the sliding block puzzle itself (AchievementFun11/14).
struct Goal {
    enum Kind { Levels, Stars, HintFreeLevels, Puzzles, SigilsFound, SigilSets, ByPuzzleCall } kind;
    int count;
};
const std::array<Goal, CoinsAndRewards::kAchievements + 1> kGoals = {{
    {Goal::Levels, 0},  // index 0 unused
    {Goal::Levels, 1},       {Goal::Levels, 3},       {Goal::Levels, 5},         {Goal::Levels, 10},
    {Goal::Levels, 20},      {Goal::Levels, 50},      {Goal::Stars, 10},         {Goal::Stars, 25},
    {Goal::HintFreeLevels, 5}, {Goal::Puzzles, 1},    {Goal::ByPuzzleCall, 25},  {Goal::SigilsFound, 1},
    {Goal::SigilsFound, 5},  {Goal::ByPuzzleCall, 50}, {Goal::SigilSets, 1},     {Goal::Levels, 75},
    {Goal::Stars, 100},      {Goal::Levels, 101},
}};

}  // namespace

CoinsAndRewards::CoinsAndRewards(ShellCore& core) : ShellPart(core) {
    core.record().addFields({
        {"AchieveCount", F::Int{&AchieveCount, 0, kMaxCount, 0}},
        {"Arr_achieveFin", F::List{&Arr_achieveFin, emptyList}},
        {"Arr_isAchieve", F::List{&Arr_isAchieve, emptyList}},
        {"Arr_isAchieveGet", F::List{&Arr_isAchieveGet, emptyList}},
        {"Arr_hintUse", F::List{&Arr_hintUse, emptyList}},
        {"sigil_collect", F::List{&sigil_collect, ShellRecord::newPaddedIdList}},
        {"sigil_cliam", F::List{&sigil_cliam, ShellRecord::newPaddedIdList}},
        {"StarBox_Count", F::Int{&StarBox_Count, 0, kMaxCount, 3}},
        {"GsaveTime", F::Real{&GsaveTime, 0, kLatestWallMs, 0}},
        {"GofferTimeFinish", F::Bool{&GofferTimeFinish, true}},
        {"isGiftBoxAvaiable", F::Bool{&isGiftBoxAvaiable, false}},
        {"RewardShown", F::Bool{&RewardShown, false}},
        {"claimstr", F::Int{&claimstr, 0, kMaxCount, 0}},
    });
}

ShellRecord& CoinsAndRewards::rec() const { return core().record(); }
Clip* CoinsAndRewards::shellFind(const std::string& path) const { return core().timeline().find(path); }
int CoinsAndRewards::frame() const { return core().timeline().currentFrame(); }
void CoinsAndRewards::save() { rec().MainStorage(); }

void CoinsAndRewards::arrived(int f) {
    if (f != kTitle) giftOwner_.cancelAll();  // the countdown shows on the title only
    switch (f) {
        case kDeclaration: GtaotalRtime = kGiftSeconds; break;
        case kCoremob:
            hide(shellFind("achieveMsg1"));
            coArra = Value::newList({""});
            for (int n = 1; n <= kAchievements; ++n) coArra.push(n <= 6 ? 2 : n <= 13 ? 3 : n <= 16 ? 4 : 5);
            Achieve_id = 0;
            break;
        case kPreloader:
            if (Clip* claim = shellFind("rewardPanel.claim"))
                claim->addEventListener(PointerType::Click, "claimUpdateReward", owner,
                                        [this](PointerEvent&) { claimUpdateReward(); });
            if (Clip* msg = shellFind("achieveMsg1")) {
                msg->addEventListener(PointerType::Click, "achieveMsg1", owner, [this](PointerEvent& e) {
                    for (Clip* c = e.target; c; c = c->parent()) {
                        if (c->name == "claimbtn") {
                            core().api().btnSoundFun();
                            claimAchievement(Achieve_id);
                            hide(shellFind("achieveMsg1"));
                            return;
                        }
                        if (c->name == "closeBtn") {
                            core().api().btnSoundFun();
                            hide(shellFind("achieveMsg1"));
                            return;
                        }
                    }
                });
            }
            break;
        case kGameSelection: checkAchievements(); break;
        case kAchieve: buildAchieveScreen(); break;
        // A pop-up raised on the map goes with it, off the buttons of what follows.
        case kGamePage: hide(shellFind("achieveMsg1")); break;
        default: break;
    }
}

// ---------------------------------------------------------------- balance

int CoinsAndRewards::coinBalance() const { return rec().totalCoins; }

bool CoinsAndRewards::takeCoins(int n) {
    // The balance never goes below zero: a price it cannot cover is not taken.
    if (n < 0 || rec().totalCoins < n) return false;
    rec().totalCoins -= n;
    return true;
}

void CoinsAndRewards::addCoins(int n, Clip* shownIn) {
    if (n <= 0) return;
    rec().totalCoins = rec().totalCoins > INT_MAX - n ? INT_MAX : rec().totalCoins + n;
    updateCoins();
    pulse(shownIn);
}

void CoinsAndRewards::pulse(Clip* c) {
    if (!c || !c->parent()) return;
    ClipPtr p = c->parent()->sharedChild(c->name);
    if (!p) return;
    p->scaleX = p->scaleY = 1.35;
    Runtime::current().tweens().start(owner, p, TweenTo{.scaleX = 1.0, .scaleY = 1.0}, 400, Ease::BackOut);
}

void CoinsAndRewards::updateCoins() {
    const std::string balance = std::to_string(rec().totalCoins);
    if (frame() >= kTitle) {
        if (mcEarnCoins) setText(mcEarnCoins->find("txtCoins"), balance);
        if (mcHintPuzzleContainer) setText(mcHintPuzzleContainer->find("txtCoins"), balance);
        if (frame() == kAchieve) setText(shellFind("AchieveM.achieve_mc.txtCoins"), balance);
    }
    rec().tcoin = rec().totalCoins;
    save();
}

void CoinsAndRewards::checkYouHaveEnoughCoins() {
    updateCoins();
    if (frame() == kGameSelection)
        if (Clip* map = shellFind("TGame1"); map && map->currentFrame() == 3)
            setText(map->find("cointxt"), std::to_string(rec().totalCoins));
    if (!pending_.alive()) {
        pending_ = {};
        return;
    }
    const int total = rec().totalCoins;
    switch (pending_.what) {
        case Waiting::Hint:
            if (total < kHintPrice) return;
            if (!pending_.viaEarnPanel) {
                HintdeductCoins();
            } else {
                // The earn-coins panel shows the new balance a moment first.
                Runtime::current().scheduler().delay(owner, 100, [this] {
                    if (pending_.what != Waiting::Hint || !pending_.viaEarnPanel) return;
                    hide(mcEarnCoins.get());
                    HintdeductCoins();
                });
            }
            break;
        case Waiting::PuzzleSkip:
            if (!pending_.viaEarnPanel || total < kPuzzleSkipPrice) return;
            pending_.viaEarnPanel = false;
            hide(mcEarnCoins.get());
            showSkipPanel(mcSkipPuzzleContainer.get(), kPuzzleSkipPrice, isEnoughCoinAvaiable);
            break;
        case Waiting::LevelSkip:
            if (!pending_.viaEarnPanel || total < kLevelSkipPrice) return;
            pending_.viaEarnPanel = false;
            hide(mcEarnCoins.get());
            showSkipPanel(mcSkiplevelContainer.get(), kLevelSkipPrice, isLevelEnoughCoinAvaiable);
            break;
        case Waiting::None: break;
    }
}

void CoinsAndRewards::videoRewarded() {
    addCoins(kVideoCoins, mcEarnCoins && mcEarnCoins->visible ? mcEarnCoins->find("txtCoins") : nullptr);
    checkYouHaveEnoughCoins();
}

bool CoinsAndRewards::playVideo() {
    auto* player = core().findPart<RewardedVideoPlayer>();
    return player && player->playRewardedVideo();
}

// ---------------------------------------------------------------- requests

CoinsAndRewards::Waiting CoinsAndRewards::waiting() const { return pending_.alive() ? pending_.what : Waiting::None; }

void CoinsAndRewards::wait(Waiting what, ChargeClient& from, ChargeAnswer answer, int number, int kind) {
    // One request waits at a time; a new one replaces an unanswered one.
    pending_ = {what, from.chargeOwner().token(), &from, std::move(answer), number, kind, false};
}

void CoinsAndRewards::answer(bool granted) {
    Pending p = std::move(pending_);
    pending_ = {};
    if (p.alive() && p.answer) p.answer(granted);
}

std::string CoinsAndRewards::keyFor(int number) const { return std::to_string(rec().ssst) + std::to_string(number); }

void CoinsAndRewards::noteHintUse() {
    if (Arr_achieveFin.contains(9) || Arr_hintUse.contains(rec().ssst)) return;
    Arr_hintUse.push(rec().ssst);
    rec().sharedobj3.set("Arr_hintUse", Arr_hintUse);
}

// ---------------------------------------------------------------- hints

void CoinsAndRewards::deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer_, int /*level*/, int hint, int kind) {
    noteHintUse();
    wait(Waiting::Hint, from, std::move(answer_), hint, kind);
    HpuzzNo = hint;
    BZoomID = kind;
    const Value& list = kind == 0 ? rec().SarrShownHint : rec().ZSarrShownHint;
    if (list.contains(keyFor(hint))) {
        hide(mcHintPuzzleContainer.get());
        answer(true);
        return;
    }
    if (rec().totalCoins >= kHintPrice) {
        HintdeductCoins();
        return;
    }
    isHintEnoughCoinAvaiable = false;
    save();
    if (Clip* panel = mcHintPuzzleContainer.get()) {
        panel->gotoAndStop(1);
        setText(panel->find("txtCoins"), std::to_string(rec().totalCoins));
        for (const char* n : {"title", "txt", "videobtn", "videotxt", "okbtn"})
            if (Clip* c = panel->find(n)) c->localise(rec().Language);
        hide(panel->find("spinner"));
        panel->visible = true;
    }
}

void CoinsAndRewards::HintdeductCoins() {
    if (pending_.what != Waiting::Hint) return;
    if (!pending_.alive()) {
        pending_ = {};  // the level is gone: nobody to show the hint to, nothing taken
        hide(mcHintPuzzleContainer.get());
        return;
    }
    if (!takeCoins(kHintPrice)) return;
    // Taken out before anything runs, so nothing below can pay it again.
    Pending p = std::move(pending_);
    pending_ = {};
    const bool scene = p.kind == 0;
    Value& list = scene ? rec().SarrShownHint : rec().ZSarrShownHint;
    const std::string key = keyFor(p.number);
    if (!list.contains(key)) list.push(key);
    rec().sharedobj3.set(scene ? "SarrShownHint" : "ZSarrShownHint", list);
    save();
    hide(mcHintPuzzleContainer.get());
    if (!quietLabel(p.from->screenLabel())) p.from->playCoinCounter("-1");
    p.from->SupFun();
    if (!scene) updateCoins();
    if (!p.owner.expired() && p.answer) p.answer(true);
}

void CoinsAndRewards::reduceHint(ChargeClient& from, ChargeAnswer answer_, int, int, int) {
    noteHintUse();
    save();
    if (!from.chargeOwner().token().expired() && answer_) answer_(true);
}

void CoinsAndRewards::hintVideo() {
    if (pending_.what != Waiting::Hint || !mcHintPuzzleContainer || !mcHintPuzzleContainer->visible) return;
    claimstr = 104;
    rec().sharedobj3.set("claimstr", claimstr);
    save();
    if (!playVideo()) {
        // No video now: the earn-coins panel says so, the hint still waits.
        hide(mcHintPuzzleContainer.get());
        pending_.viaEarnPanel = true;
        openEarnPanel(1);
        if (mcEarnCoins) mcEarnCoins->gotoAndStop(2);
    }
}

void CoinsAndRewards::hintConfirm() {
    if (pending_.what != Waiting::Hint || !mcHintPuzzleContainer || !mcHintPuzzleContainer->visible) return;
    hide(mcHintPuzzleContainer.get());
    pending_.viaEarnPanel = true;
    openEarnPanel(1);
}

void CoinsAndRewards::hintClose() {
    hide(mcHintPuzzleContainer.get());
    if (pending_.what == Waiting::Hint) pending_ = {};
}

// ---------------------------------------------------------------- skips

void CoinsAndRewards::showSkipPanel(Clip* panel, int price, bool& enough) {
    enough = rec().totalCoins >= price;
    if (!panel) return;
    panel->gotoAndStop(enough ? 1 : 2);
    setText(panel->find("pricetxt"), std::to_string(price));
    for (const char* n : {"title", "txt", "yestxt"})
        if (Clip* c = panel->find(n)) c->localise(rec().Language);
    panel->visible = true;
}

void CoinsAndRewards::deductSkipPuzzleCoins(ChargeClient& from, int /*level*/, int puzzle, ChargeAnswer answer_) {
    wait(Waiting::PuzzleSkip, from, std::move(answer_), puzzle, 0);
    showSkipPanel(mcSkipPuzzleContainer.get(), kPuzzleSkipPrice, isEnoughCoinAvaiable);
}

void CoinsAndRewards::skipConfirm() {
    if (pending_.what != Waiting::PuzzleSkip || !mcSkipPuzzleContainer || !mcSkipPuzzleContainer->visible) return;
    hide(mcSkipPuzzleContainer.get());
    if (!pending_.alive()) {
        pending_ = {};
        return;
    }
    if (!takeCoins(kPuzzleSkipPrice)) {
        pending_.viaEarnPanel = true;
        openEarnPanel(1);
        return;
    }
    pending_.from->updateCoins();
    const std::string key = keyFor(pending_.number);
    if (!rec().SSKarrShownHint.contains(key)) rec().SSKarrShownHint.push(key);
    rec().sharedobj3.set("SSKarrShownHint", rec().SSKarrShownHint);
    save();
    answer(true);
}

void CoinsAndRewards::skipClose() {
    hide(mcSkipPuzzleContainer.get());
    if (pending_.what == Waiting::PuzzleSkip) pending_ = {};
}

void CoinsAndRewards::reduceSkip(ChargeClient& from, int, int, ChargeAnswer answer_) {
    save();
    if (!from.chargeOwner().token().expired() && answer_) answer_(true);
}

void CoinsAndRewards::skipThisLevel(ChargeClient& from, int /*level*/, ChargeAnswer answer_) {
    wait(Waiting::LevelSkip, from, std::move(answer_), 0, 0);
    showSkipPanel(mcSkiplevelContainer.get(), kLevelSkipPrice, isLevelEnoughCoinAvaiable);
}

void CoinsAndRewards::levelSkipConfirm() {
    if (pending_.what != Waiting::LevelSkip || !mcSkiplevelContainer || !mcSkiplevelContainer->visible) return;
    hide(mcSkiplevelContainer.get());
    if (!pending_.alive()) {
        pending_ = {};
        return;
    }
    if (rec().totalCoins < kLevelSkipPrice) {
        pending_.viaEarnPanel = true;
        openEarnPanel(1);
        return;
    }
    rec().levelComplete = true;
    rec().sharedobj3.set("levelComplete", true);
    takeCoins(kLevelSkipPrice);
    rec().lskipvar = true;
    rec().sharedobj3.set("lskipvar", true);
    save();
    answer(true);
}

void CoinsAndRewards::levelSkipClose() {
    hide(mcSkiplevelContainer.get());
    if (pending_.what != Waiting::LevelSkip) return;
    ChargeClient* from = pending_.from;
    std::weak_ptr<void> alive = pending_.owner;
    answer(false);
    if (!alive.expired()) from->recall_Supfun();
}

// ---------------------------------------------------------------- earn-coins panel

void CoinsAndRewards::earnCoins(int state) {
    // Opened for its own sake: nothing waits on it any more.
    if (state == 0) pending_ = {};
    openEarnPanel(state);
}

void CoinsAndRewards::openEarnPanel(int state) {
    earnState = state;
    if (Clip* panel = mcEarnCoins.get()) {
        if (frame() == kTitle) hide(shellFind("versiontxt"));
        panel->gotoAndStop(1);
        for (const char* n : {"title", "yours", "txt", "videobtn"})
            if (Clip* c = panel->find(n)) c->localise(rec().Language);
        panel->visible = true;
    }
    updateCoins();
}

void CoinsAndRewards::earnVideo() {
    if (!mcEarnCoins || !mcEarnCoins->visible || mcEarnCoins->currentFrame() != 1) return;
    if (!playVideo()) {
        mcEarnCoins->gotoAndStop(2);
        for (const char* n : {"title", "yours", "txt", "okbtn"})
            if (Clip* c = mcEarnCoins->find(n)) c->localise(rec().Language);
    }
}

void CoinsAndRewards::earnClose() {
    hide(mcEarnCoins.get());
    if (frame() == kTitle) show(shellFind("versiontxt"));
}

// ---------------------------------------------------------------- panels

void CoinsAndRewards::buildPanels() {
    pending_ = {};  // the panels a request was shown on are replaced
    struct Made {
        const char* linkage;
        const char* holder;
        ClipPtr* field;
    };
    for (const Made& m : {Made{"earncoin_panel_mc", "earnmc1", &mcEarnCoins},
                          Made{"levelskip_mc", "Lskip", &mcSkiplevelContainer},
                          Made{"mcSkipPuzzleContainer_mc", "Smc1", &mcSkipPuzzleContainer},
                          Made{"mcHintPuzzleContainer_mc", "Hmc1", &mcHintPuzzleContainer}}) {
        Clip* holder = shellFind(m.holder);
        *m.field = core().getClass(m.linkage);
        if (!*m.field) continue;
        ClipPtr& panel = *m.field;
        panel->name = m.holder == std::string("earnmc1")          ? "mcEarnCoins"
                      : m.holder == std::string("Lskip")          ? "mcSkiplevelContainer"
                      : m.holder == std::string("Smc1")           ? "mcSkipPuzzleContainer"
                                                                  : "mcHintPuzzleContainer";
        panel->gotoAndStop(1);
        panel->visible = false;
        if (holder) {
            holder->removeChildren();
            holder->addChild(panel);
        }
    }
    isLevelEnoughCoinAvaiable = isEnoughCoinAvaiable = isHintEnoughCoinAvaiable = false;
    HpuzzNo = BZoomID = 0;
    wirePanels();
}

void CoinsAndRewards::wirePanels() {
    auto on = [this](const ClipPtr& panel, const char* child, void (CoinsAndRewards::*fn)()) {
        if (!panel) return;
        // The panel takes the tap, so a child that changes with the frame
        // (the buttons of the short-of-coins face) still answers.
        panel->addEventListener(PointerType::Click, child, owner, [this, child, fn](PointerEvent& e) {
            for (Clip* c = e.target; c; c = c->parent())
                if (c->name == child) {
                    core().api().btnSoundFun();
                    (this->*fn)();
                    return;
                }
        });
    };
    on(mcEarnCoins, "videobtn", &CoinsAndRewards::earnVideo);
    on(mcEarnCoins, "okbtn", &CoinsAndRewards::earnClose);
    on(mcEarnCoins, "closebtn", &CoinsAndRewards::earnClose);
    on(mcHintPuzzleContainer, "videobtn", &CoinsAndRewards::hintVideo);
    on(mcHintPuzzleContainer, "okbtn", &CoinsAndRewards::hintConfirm);
    on(mcHintPuzzleContainer, "closebtn", &CoinsAndRewards::hintClose);
    on(mcSkipPuzzleContainer, "yesbtn", &CoinsAndRewards::skipConfirm);
    on(mcSkipPuzzleContainer, "closebtn", &CoinsAndRewards::skipClose);
    on(mcSkiplevelContainer, "yesbtn", &CoinsAndRewards::levelSkipConfirm);
    on(mcSkiplevelContainer, "closebtn", &CoinsAndRewards::levelSkipClose);
}

// ---------------------------------------------------------------- star box

void CoinsAndRewards::StarCheckFun() {
    if (StarBox_Count <= 5) show(shellFind("Starpopup"));
}

// ---------------------------------------------------------------- daily gift

int CoinsAndRewards::giftSecondsLeft() {
    const int64_t now = wallMs();
    if (GsaveTime <= 0 || now < static_cast<int64_t>(GsaveTime)) {
        // Not started, or the clock was set back: the countdown starts from
        // now, so no gift comes early.
        GsaveTime = static_cast<double>(now);
        rec().sharedobj3.set("GsaveTime", GsaveTime);
        save();
    }
    const int64_t elapsed = (now - static_cast<int64_t>(GsaveTime)) / 1000;
    return static_cast<int>(std::clamp<int64_t>(kGiftSeconds - elapsed, 0, kGiftSeconds));
}

void CoinsAndRewards::InitDailyBonus() {
    giftOwner_.cancelAll();
    // The button outlives the countdown: a ready gift cancels the ticks, and
    // the button must still open a round closed unfinished.
    if (Clip* bonus = shellFind("bonus"))
        bonus->addEventListener(PointerType::Click, "bonusFun", owner, [this](PointerEvent&) {
            core().api().btnSoundFun();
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
    if (!isGiftBoxAvaiable)
        Runtime::current().scheduler().interval(giftOwner_, 1000, [this] { giftTick(); });
}

void CoinsAndRewards::giftTick() {
    const int left = giftSecondsLeft();
    GtaotalRtime = left;
    rec().sharedobj3.set("GtaotalRtime", GtaotalRtime);
    if (Clip* timer = shellFind("GiftTimer")) {
        setText(timer->find("Ttxt1"), twoDigits(left / 3600));
        setText(timer->find("Ttxt2"), twoDigits(left / 60 % 60));
        setText(timer->find("Ttxt3"), twoDigits(left % 60));
        timer->visible = left > 0;
    }
    if (left <= 0) giftReady();
}

void CoinsAndRewards::giftReady() {
    giftOwner_.cancelAll();
    if (!isGiftBoxAvaiable || GofferTimeFinish) {
        isGiftBoxAvaiable = true;
        GofferTimeFinish = false;
        rec().sharedobj3.set("isGiftBoxAvaiable", true);
        rec().sharedobj3.set("GofferTimeFinish", false);
        save();
    }
    hide(shellFind("GiftTimer"));
    if (frame() == kTitle) {
        hide(shellFind("bonus"));
        show(shellFind("daily_min"));
    }
}

// ---------------------------------------------------------------- mini-game

int& CoinsAndRewards::stoneFlag(int stone) {
    int* flags[kStones] = {&rand1, &rand2, &rand3, &rand4, &rand5, &rand6, &rand7, &rand8, &rand9, &rand10};
    return *flags[std::clamp(stone, 1, kStones) - 1];
}

int CoinsAndRewards::openedStones() const {
    return rand1 + rand2 + rand3 + rand4 + rand5 + rand6 + rand7 + rand8 + rand9 + rand10;
}

bool CoinsAndRewards::roundOver() const { return openedStones() >= kStones || coins_mini >= kRoundCoins; }

void CoinsAndRewards::newMiniRound() {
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

void CoinsAndRewards::dialymini() {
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

void CoinsAndRewards::openStone(int stone) {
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

void CoinsAndRewards::collectMini() {
    if (!roundOver() || collected_ || !isGiftBoxAvaiable) return;
    collected_ = true;
    core().api().btnSoundFun();
    // The coins and the end of the gift reach the file in one write.
    rec().totalCoins += coins_mini;
    isGiftBoxAvaiable = false;
    GofferTimeFinish = true;
    GsaveTime = static_cast<double>(wallMs());
    rec().sharedobj3.set("isGiftBoxAvaiable", false);
    rec().sharedobj3.set("GofferTimeFinish", true);
    rec().sharedobj3.set("GsaveTime", GsaveTime);
    updateCoins();
    hide(shellFind("daily_min"));
    show(shellFind("versiontxt"));
    InitDailyBonus();
}

void CoinsAndRewards::closeMini() {
    core().api().btnSoundFun();
    if (roundOver() && !collected_) {
        collectMini();  // a finished round is never lost by closing it
        return;
    }
    hide(shellFind("daily_min"));
    // The gift stays: the gift button opens the round again.
    show(shellFind("bonus"));
}

// ---------------------------------------------------------------- achievements

void CoinsAndRewards::AchievementFun11() {
    rec().sharedobj3.set("puzzCountArr", rec().puzzCountArr);
    if (rec().puzzAllCount >= 25) unlockAchievement(11);
    else save();
}

void CoinsAndRewards::AchievementFun14() {
    rec().sharedobj3.set("puzzCountArr", rec().puzzCountArr);
    if (rec().puzzAllCount >= 50) unlockAchievement(14);
    else save();
}

void CoinsAndRewards::unlockAchievement(int id) {
    if (id < 1 || id > kAchievements || Arr_achieveFin.contains(id)) return;
    AchieveCount += 1;
    Arr_achieveFin.push(id);
    rec().sharedobj3.set("AchieveCount", AchieveCount);
    rec().sharedobj3.set("Arr_achieveFin", Arr_achieveFin);
    Achieve_id = id;
    if (Clip* msg = shellFind("achieveMsg1")) {
        msg->gotoAndStop(1);
        setText(msg->find("msgtxt"), "+" + std::to_string(coArra.at(static_cast<size_t>(id)).toInt(0)));
        // What was achieved, in the words of the achievements screen.
        if (Clip* goal = msg->find("goal")) {
            goal->removeChildren();
            if (ClipPtr words = core().getClass("ach_goal" + std::to_string(id))) goal->addChild(words);
        }
        for (const char* n : {"txt", "claimbtn"})
            if (Clip* c = msg->find(n)) c->localise(rec().Language);
        msg->visible = true;
    }
    save();
}

void CoinsAndRewards::claimAchievement(int id) {
    if (!Arr_achieveFin.contains(id) || Arr_isAchieveGet.contains(id)) return;
    Arr_isAchieveGet.push(id);
    rec().sharedobj3.set("Arr_isAchieveGet", Arr_isAchieveGet);
    addCoins(static_cast<int>(coArra.at(static_cast<size_t>(id)).toInt(0)),
             frame() == kAchieve ? shellFind("AchieveM.achieve_mc.txtCoins") : nullptr);
}

int CoinsAndRewards::completedLevels() const {
    int n = 0;
    for (int level = 1; level <= kLastLevel; ++level) n += rec().levelCompleted(level) ? 1 : 0;
    return n;
}

void CoinsAndRewards::checkAchievements() {
    const int levels = completedLevels();
    int hintFree = 0, sigils = 0, sets = 0;
    for (int level = 1; level <= kLastLevel; ++level)
        if (rec().levelCompleted(level) && !Arr_hintUse.contains(level)) ++hintFree;
    for (size_t i = 1; i < rec().sigil_count.size(); ++i) sigils += rec().sigil_count.at(i).toInt(0) > 0 ? 1 : 0;
    for (size_t i = 1; i < sigil_cliam.size(); ++i) sets += sigil_cliam.at(i).toInt(0) > 0 ? 1 : 0;
    for (int id = 1; id <= kAchievements; ++id) {
        const Goal& g = kGoals[static_cast<size_t>(id)];
        int have = 0;
        switch (g.kind) {
            case Goal::Levels: have = levels; break;
            case Goal::Stars: have = rec().SstarCount; break;
            case Goal::HintFreeLevels: have = hintFree; break;
            case Goal::Puzzles: have = rec().puzzAllCount; break;
            case Goal::SigilsFound: have = sigils; break;
            case Goal::SigilSets: have = sets; break;
            case Goal::ByPuzzleCall: continue;
        }
        if (have >= g.count) unlockAchievement(id);
    }
}

void CoinsAndRewards::buildAchieveScreen() {
    Clip* holder = shellFind("AchieveM");
    if (!holder) return;
    checkAchievements();
    holder->removeChildren();
    ClipPtr screen = core().getClass("achieve_mc");
    if (!screen) return;
    screen->name = "achieve_mc";
    holder->addChild(screen);
    setText(screen->find("txtCoins"), std::to_string(rec().totalCoins));
    for (int id = 1; id <= kAchievements; ++id) {
        Clip* row = screen->find("ach" + std::to_string(id));
        if (!row) continue;
        const bool unlocked = Arr_achieveFin.contains(id);
        row->gotoAndStop(!unlocked ? 1 : Arr_isAchieveGet.contains(id) ? 3 : 2);
        if (unlocked && !Arr_isAchieve.contains(id)) Arr_isAchieve.push(id);
        row->addEventListener(PointerType::Click, "claim", owner, [this, id, row](PointerEvent&) {
            if (row->currentFrame() != 2) return;
            core().api().btnSoundFun();
            claimAchievement(id);
            if (Arr_isAchieveGet.contains(id)) row->gotoAndStop(3);
            setText(shellFind("AchieveM.achieve_mc.txtCoins"), std::to_string(rec().totalCoins));
        });
    }
    rec().sharedobj3.set("Arr_isAchieve", Arr_isAchieve);
    save();
    if (Clip* close = screen->find("close_btn"))
        close->addEventListener(PointerType::Click, "close", owner, [this](PointerEvent&) {
            core().api().btnSoundFun();
            core().timeline().gotoAndStop(kTitle);
        });
    if (Clip* sigils = screen->find("sigilbtn"))
        sigils->addEventListener(PointerType::Click, "sigils", owner, [this](PointerEvent&) {
            core().api().btnSoundFun();
            showSigils();
        });
}

// ---------------------------------------------------------------- sigils

void CoinsAndRewards::claimSigilSet(int set, Clip* shownIn) {
    if (set < 1 || set * kSigilSetSize > kLastLevel) return;
    if (sigil_cliam.contains(set)) return;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s)
        if (!rec().sigil_count.contains(s) || sigil_collect.contains(s)) return;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s) sigil_collect.push(s);
    sigil_cliam.push(set);
    rec().sharedobj3.set("sigil_collect", sigil_collect);
    rec().sharedobj3.set("sigil_cliam", sigil_cliam);
    addCoins(kSigilSetCoins, shownIn);
    checkAchievements();
}

int CoinsAndRewards::sigilSetFrame(int set) const {
    if (sigil_cliam.contains(set)) return 3;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s)
        if (!rec().sigil_count.contains(s) || sigil_collect.contains(s)) return 1;
    return 2;
}

void CoinsAndRewards::showSigils() {
    Clip* holder = shellFind("AchieveM");
    ClipPtr screen = holder ? core().getClass("sigil_mc") : nullptr;
    if (!screen) return;
    screen->name = "sigil_mc";
    if (Clip* old = holder->getChildByName("sigil_mc")) holder->removeChild(old);
    holder->addChild(screen);
    Clip* balance = screen->find("txtCoins");
    setText(balance, std::to_string(rec().totalCoins));
    for (int set = 1; set * kSigilSetSize <= kLastLevel; ++set) {
        Clip* card = screen->find("set" + std::to_string(set));
        if (!card) continue;
        card->gotoAndStop(sigilSetFrame(set));
        for (int k = 1; k <= kSigilSetSize; ++k)
            if (Clip* dot = card->find("s" + std::to_string(k)))
                dot->gotoAndStop(rec().sigil_count.contains((set - 1) * kSigilSetSize + k) ? 2 : 1);
        card->addEventListener(PointerType::Click, "claim", owner, [this, set, card, balance](PointerEvent&) {
            if (card->currentFrame() != 2) return;
            core().api().btnSoundFun();
            claimSigilSet(set, balance);
            setText(balance, std::to_string(rec().totalCoins));
            card->gotoAndStop(sigilSetFrame(set));
        });
    }
    // Back to the achievements, made anew: a claimed set may have unlocked one.
    if (Clip* close = screen->find("close_btn"))
        close->addEventListener(PointerType::Click, "close", owner, [this](PointerEvent&) {
            core().api().btnSoundFun();
            buildAchieveScreen();
        });
}

// ---------------------------------------------------------------- update reward

void CoinsAndRewards::claimUpdateReward() {
    Clip* panel = shellFind("rewardPanel");
    if (!panel || !panel->visible) return;  // one claim per showing
    core().api().btnSoundFun();
    hide(panel);
    RewardShown = true;
    rec().IsUpdateClicked = false;
    rec().sharedobj3.set("RewardShown", true);
    rec().sharedobj3.set("IsUpdateClicked", false);
    addCoins(kUpdateReward, nullptr);
}

}  // namespace vella

#include "economy/coins_and_charges.h"

#include <climits>

#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"
#include "shell/screen_calls.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {

using F = RecordField;
using Panel = CoinPanels::Panel;

// The labels of a level not in play: no "-1" rises over them.
bool quietLabel(const std::string& l) { return l == "start" || l == "cong" || l == "empty" || l == "promo"; }

}  // namespace

CoinsAndCharges::CoinsAndCharges(ShellCore& core, Runtime& rt) : CoinPart(core), rt_(rt) {
    core.record().addFields({
        {"Arr_hintUse", F::List{&Arr_hintUse, [] { return Value::newList(); }}},
        {"claimstr", F::Int{&claimstr, 0, kMaxRestoredCount, 0}},
        {"RewardShown", F::Bool{&RewardShown, false}},
    });
}

void CoinsAndCharges::arrived(int f) {
    if (f != kPreloader) return;
    if (Clip* claim = shellFind("rewardPanel.claim"))
        claim->addEventListener(PointerType::Click, "claimUpdateReward", owner,
                                [this](PointerEvent&) { claimUpdateReward(); });
}

Clip* CoinsAndCharges::panel(Panel which) const {
    auto* panels = part<CoinPanels>();
    return panels ? panels->panel(which) : nullptr;
}

void CoinsAndCharges::openEarnPanel() {
    pending_.viaEarnPanel = true;
    if (auto* panels = part<CoinPanels>()) panels->openEarnPanel(1);
}

// ---------------------------------------------------------------- balance

int CoinsAndCharges::balance() const { return rec().totalCoins; }

bool CoinsAndCharges::takeCoins(int n) {
    // The balance never goes below zero: a price it cannot cover is not taken.
    if (n < 0 || rec().totalCoins < n) return false;
    rec().totalCoins -= n;
    return true;
}

void CoinsAndCharges::addCoins(int n, Clip* shownIn) {
    if (n > 0) {
        rec().totalCoins = rec().totalCoins > INT_MAX - n ? INT_MAX : rec().totalCoins + n;
        pulse(shownIn);
    }
    updateCoins();
}

void CoinsAndCharges::pulse(Clip* c) {
    if (!c || !c->parent()) return;
    ClipPtr p = c->parent()->sharedChild(c->name);
    if (!p) return;
    p->scaleX = p->scaleY = 1.35;
    rt_.tweens().start(owner, p, TweenTo{.scaleX = 1.0, .scaleY = 1.0}, 400, Ease::BackOut);
}

void CoinsAndCharges::updateCoins() {
    const std::string coins = std::to_string(rec().totalCoins);
    if (frame() >= kTitle) {
        for (Panel p : {Panel::EarnCoins, Panel::Hint})
            if (Clip* shown = panel(p)) setText(shown->find("txtCoins"), coins);
        if (frame() == kAchieve) setText(shellFind("AchieveM.achieve_mc.txtCoins"), coins);
    }
    rec().tcoin = rec().totalCoins;
    save();
}

void CoinsAndCharges::checkYouHaveEnoughCoins() {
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
                rt_.scheduler().delay(owner, 100, [this] {
                    if (pending_.what != Waiting::Hint || !pending_.viaEarnPanel) return;
                    hide(panel(Panel::EarnCoins));
                    HintdeductCoins();
                });
            }
            break;
        case Waiting::PuzzleSkip:
            if (!pending_.viaEarnPanel || total < kPuzzleSkipPrice) return;
            pending_.viaEarnPanel = false;
            hide(panel(Panel::EarnCoins));
            showSkipPanel(panel(Panel::PuzzleSkip), kPuzzleSkipPrice, isEnoughCoinAvaiable);
            break;
        case Waiting::LevelSkip:
            if (!pending_.viaEarnPanel || total < kLevelSkipPrice) return;
            pending_.viaEarnPanel = false;
            hide(panel(Panel::EarnCoins));
            showSkipPanel(panel(Panel::LevelSkip), kLevelSkipPrice, isLevelEnoughCoinAvaiable);
            break;
        case Waiting::None: break;
    }
}

void CoinsAndCharges::videoRewarded() {
    Clip* earn = panel(Panel::EarnCoins);
    addCoins(kVideoCoins, earn && earn->visible ? earn->find("txtCoins") : nullptr);
    checkYouHaveEnoughCoins();
}

void CoinsAndCharges::claimUpdateReward() {
    Clip* reward = shellFind("rewardPanel");
    if (!reward || !reward->visible) return;  // one claim per showing
    buttonSound();
    hide(reward);
    RewardShown = true;
    rec().IsUpdateClicked = false;
    addCoins(kUpdateReward, nullptr);
}

// ---------------------------------------------------------------- requests

CoinsAndCharges::Waiting CoinsAndCharges::waiting() const { return pending_.alive() ? pending_.what : Waiting::None; }

void CoinsAndCharges::wait(Waiting what, ChargeClient& from, ChargeAnswer answer, int number, int kind) {
    // One request waits at a time; a new one replaces an unanswered one.
    pending_ = {what, from.chargeOwner().token(), &from, std::move(answer), number, kind, false};
}

void CoinsAndCharges::answer(bool granted) {
    Pending p = std::move(pending_);
    pending_ = {};
    if (p.alive() && p.answer) p.answer(granted);
}

void CoinsAndCharges::dropWaiting() { pending_ = {}; }

void CoinsAndCharges::panelsReplaced() {
    pending_ = {};
    isLevelEnoughCoinAvaiable = isEnoughCoinAvaiable = isHintEnoughCoinAvaiable = false;
    HpuzzNo = BZoomID = 0;
}

std::string CoinsAndCharges::keyFor(int number) const { return std::to_string(rec().ssst) + std::to_string(number); }

void CoinsAndCharges::noteHintUse() {
    auto* book = part<AchievementBook>();
    if ((book && book->achieved(9)) || Arr_hintUse.contains(rec().ssst)) return;
    Arr_hintUse.push(rec().ssst);
}

// ---------------------------------------------------------------- hints

void CoinsAndCharges::deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer_, int /*level*/, int hint, int kind) {
    noteHintUse();
    wait(Waiting::Hint, from, std::move(answer_), hint, kind);
    HpuzzNo = hint;
    BZoomID = kind;
    const Value& list = kind == 0 ? rec().SarrShownHint : rec().ZSarrShownHint;
    if (list.contains(keyFor(hint))) {
        hide(panel(Panel::Hint));
        answer(true);
        return;
    }
    if (rec().totalCoins >= kHintPrice) {
        HintdeductCoins();
        return;
    }
    isHintEnoughCoinAvaiable = false;
    save();
    if (Clip* shown = panel(Panel::Hint)) {
        shown->gotoAndStop(1);
        setText(shown->find("txtCoins"), std::to_string(rec().totalCoins));
        localise(shown, {"title", "txt", "videobtn", "videotxt", "okbtn"});
        hide(shown->find("spinner"));
        shown->visible = true;
    }
}

void CoinsAndCharges::HintdeductCoins() {
    if (pending_.what != Waiting::Hint) return;
    if (!pending_.alive()) {
        pending_ = {};  // the level is gone: nobody to show the hint to, nothing taken
        hide(panel(Panel::Hint));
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
    save();
    hide(panel(Panel::Hint));
    if (!quietLabel(p.from->screenLabel())) p.from->playCoinCounter("-1");
    p.from->SupFun();
    if (!scene) updateCoins();
    if (!p.owner.expired() && p.answer) p.answer(true);
}

void CoinsAndCharges::reduceHint(ChargeClient& from, ChargeAnswer answer_, int, int, int) {
    noteHintUse();
    save();
    if (!from.chargeOwner().token().expired() && answer_) answer_(true);
}

void CoinsAndCharges::hintVideo() {
    Clip* hint = panel(Panel::Hint);
    if (pending_.what != Waiting::Hint || !hint || !hint->visible) return;
    claimstr = 104;
    save();
    if (!playVideo()) {
        // No video now: the earn-coins panel says so, the hint still waits.
        hide(hint);
        openEarnPanel();
        if (Clip* earn = panel(Panel::EarnCoins)) earn->gotoAndStop(2);
    }
}

void CoinsAndCharges::hintConfirm() {
    Clip* hint = panel(Panel::Hint);
    if (pending_.what != Waiting::Hint || !hint || !hint->visible) return;
    hide(hint);
    openEarnPanel();
}

void CoinsAndCharges::hintClose() {
    hide(panel(Panel::Hint));
    if (pending_.what == Waiting::Hint) pending_ = {};
}

// ---------------------------------------------------------------- skips

void CoinsAndCharges::showSkipPanel(Clip* shown, int price, bool& enough) {
    enough = rec().totalCoins >= price;
    if (!shown) return;
    shown->gotoAndStop(enough ? 1 : 2);
    setText(shown->find("pricetxt"), std::to_string(price));
    localise(shown, {"title", "txt", "yestxt"});
    shown->visible = true;
}

void CoinsAndCharges::deductSkipPuzzleCoins(ChargeClient& from, int /*level*/, int puzzle, ChargeAnswer answer_) {
    wait(Waiting::PuzzleSkip, from, std::move(answer_), puzzle, 0);
    showSkipPanel(panel(Panel::PuzzleSkip), kPuzzleSkipPrice, isEnoughCoinAvaiable);
}

void CoinsAndCharges::skipConfirm() {
    Clip* skip = panel(Panel::PuzzleSkip);
    if (pending_.what != Waiting::PuzzleSkip || !skip || !skip->visible) return;
    hide(skip);
    if (!pending_.alive()) {
        pending_ = {};
        return;
    }
    if (!takeCoins(kPuzzleSkipPrice)) {
        openEarnPanel();
        return;
    }
    pending_.from->updateCoins();
    const std::string key = keyFor(pending_.number);
    if (!rec().SSKarrShownHint.contains(key)) rec().SSKarrShownHint.push(key);
    save();
    answer(true);
}

void CoinsAndCharges::skipClose() {
    hide(panel(Panel::PuzzleSkip));
    if (pending_.what == Waiting::PuzzleSkip) pending_ = {};
}

void CoinsAndCharges::reduceSkip(ChargeClient& from, int, int, ChargeAnswer answer_) {
    save();
    if (!from.chargeOwner().token().expired() && answer_) answer_(true);
}

void CoinsAndCharges::skipThisLevel(ChargeClient& from, int /*level*/, ChargeAnswer answer_) {
    wait(Waiting::LevelSkip, from, std::move(answer_), 0, 0);
    showSkipPanel(panel(Panel::LevelSkip), kLevelSkipPrice, isLevelEnoughCoinAvaiable);
}

void CoinsAndCharges::levelSkipConfirm() {
    Clip* skip = panel(Panel::LevelSkip);
    if (pending_.what != Waiting::LevelSkip || !skip || !skip->visible) return;
    hide(skip);
    if (!pending_.alive()) {
        pending_ = {};
        return;
    }
    if (rec().totalCoins < kLevelSkipPrice) {
        openEarnPanel();
        return;
    }
    rec().levelComplete = true;
    takeCoins(kLevelSkipPrice);
    rec().lskipvar = true;
    save();
    answer(true);
}

void CoinsAndCharges::levelSkipClose() {
    hide(panel(Panel::LevelSkip));
    if (pending_.what != Waiting::LevelSkip) return;
    ChargeClient* from = pending_.from;
    std::weak_ptr<void> alive = pending_.owner;
    answer(false);
    if (!alive.expired()) from->recall_Supfun();
}

// ---------------------------------------------------------------- what other parts answer

void CoinsAndCharges::earnCoins(int state) {
    if (auto* screens = part<CoinCalls>()) screens->earnCoins(state);
}

void CoinsAndCharges::StarCheckFun() {
    if (auto* book = part<AchievementBook>()) book->StarCheckFun();
}

int CoinsAndCharges::starBoxCount() const {
    auto* book = part<AchievementBook>();
    return book ? book->starBoxCount() : 3;
}

void CoinsAndCharges::AchievementFun11() {
    if (auto* book = part<AchievementBook>()) book->AchievementFun11();
}

void CoinsAndCharges::AchievementFun14() {
    if (auto* book = part<AchievementBook>()) book->AchievementFun14();
}

}  // namespace vella

#include "economy/shop_panels.h"

#include <functional>

#include "shell/shell_frames.h"

namespace vella {

void ShopPanels::newMiniRound() {
    if (auto* gift = part<GiftCalls>()) gift->newMiniRound();
}

void ShopPanels::InitDailyBonus() {
    if (auto* gift = part<GiftCalls>()) gift->InitDailyBonus();
}

Clip* ShopPanels::panel(Panel which) const {
    switch (which) {
        case Panel::EarnCoins: return mcEarnCoins.get();
        case Panel::LevelSkip: return mcSkiplevelContainer.get();
        case Panel::PuzzleSkip: return mcSkipPuzzleContainer.get();
        case Panel::Hint: return mcHintPuzzleContainer.get();
    }
    return nullptr;
}

void ShopPanels::earnCoins(int state) {
    // Opened for its own sake: nothing waits on it any more.
    if (state == 0)
        if (auto* desk = part<ChargeDesk>()) desk->dropWaiting();
    openEarnPanel(state);
}

void ShopPanels::openEarnPanel(int state) {
    earnState = state;
    if (Clip* earn = mcEarnCoins.get()) {
        if (frame() == kTitle) hide(shellFind("versiontxt"));
        earn->gotoAndStop(1);
        localise(earn, {"title", "yours", "txt", "videobtn"});
        earn->visible = true;
    }
    if (auto* purse = part<CoinPurse>()) purse->updateCoins();
}

void ShopPanels::earnVideo() {
    if (!mcEarnCoins || !mcEarnCoins->visible || mcEarnCoins->currentFrame() != 1) return;
    if (!playVideo()) {
        mcEarnCoins->gotoAndStop(2);
        localise(mcEarnCoins.get(), {"title", "yours", "txt", "okbtn"});
    }
}

void ShopPanels::earnClose() {
    hide(mcEarnCoins.get());
    if (frame() == kTitle) show(shellFind("versiontxt"));
}

void ShopPanels::buildPanels() {
    // The panels a request was shown on are replaced.
    if (auto* desk = part<ChargeDesk>()) desk->panelsReplaced();
    struct Made {
        const char* linkage;
        const char* holder;
        const char* name;
        ClipPtr* field;
    };
    for (const Made& m : {Made{"earncoin_panel_mc", "earnmc1", "mcEarnCoins", &mcEarnCoins},
                          Made{"levelskip_mc", "Lskip", "mcSkiplevelContainer", &mcSkiplevelContainer},
                          Made{"mcSkipPuzzleContainer_mc", "Smc1", "mcSkipPuzzleContainer", &mcSkipPuzzleContainer},
                          Made{"mcHintPuzzleContainer_mc", "Hmc1", "mcHintPuzzleContainer", &mcHintPuzzleContainer}}) {
        ClipPtr& made = *m.field;
        made = core().getClass(m.linkage);
        if (!made) continue;
        made->name = m.name;
        made->gotoAndStop(1);
        made->visible = false;
        if (Clip* holder = shellFind(m.holder)) {
            holder->removeChildren();
            holder->addChild(made);
        }
    }
    wirePanels();
}

void ShopPanels::wirePanels() {
    auto on = [this](const ClipPtr& shown, const char* child, std::function<void()> fn) {
        if (!shown) return;
        // The panel takes the tap, so a child that changes with the frame
        // (the buttons of the short-of-coins face) still answers.
        shown->addEventListener(PointerType::Click, child, owner, [this, child, fn](PointerEvent& e) {
            for (Clip* c = e.target; c; c = c->parent())
                if (c->name == child) {
                    buttonSound();
                    fn();
                    return;
                }
        });
    };
    auto charge = [this](void (ChargeDesk::*fn)()) -> std::function<void()> {
        return [this, fn] {
            if (auto* desk = part<ChargeDesk>()) (desk->*fn)();
        };
    };
    on(mcEarnCoins, "videobtn", [this] { earnVideo(); });
    on(mcEarnCoins, "okbtn", [this] { earnClose(); });
    on(mcEarnCoins, "closebtn", [this] { earnClose(); });
    on(mcHintPuzzleContainer, "videobtn", charge(&ChargeDesk::hintVideo));
    on(mcHintPuzzleContainer, "okbtn", charge(&ChargeDesk::hintConfirm));
    on(mcHintPuzzleContainer, "closebtn", charge(&ChargeDesk::hintClose));
    on(mcSkipPuzzleContainer, "yesbtn", charge(&ChargeDesk::skipConfirm));
    on(mcSkipPuzzleContainer, "closebtn", charge(&ChargeDesk::skipClose));
    on(mcSkiplevelContainer, "yesbtn", charge(&ChargeDesk::levelSkipConfirm));
    on(mcSkiplevelContainer, "closebtn", charge(&ChargeDesk::levelSkipClose));
}

}  // namespace vella

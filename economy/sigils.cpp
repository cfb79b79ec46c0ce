#include "economy/sigils.h"

#include "shell/level_shards.h"

namespace vella {

Sigils::Sigils(ShellCore& core) : CoinPart(core) {
    core.record().addFields({
        {"sigil_collect", RecordField::List{&sigil_collect, ShellRecord::newPaddedIdList}},
        {"sigil_cliam", RecordField::List{&sigil_cliam, ShellRecord::newPaddedIdList}},
    });
}

int Sigils::setsClaimed() const {
    int sets = 0;
    for (size_t i = 1; i < sigil_cliam.size(); ++i) sets += sigil_cliam.at(i).toInt(0) > 0 ? 1 : 0;
    return sets;
}

void Sigils::claimSigilSet(int set, Clip* shownIn) {
    if (set < 1 || set * kSigilSetSize > kLastLevel) return;
    if (sigil_cliam.contains(set)) return;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s)
        if (!rec().sigil_count.contains(s) || sigil_collect.contains(s)) return;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s) sigil_collect.push(s);
    sigil_cliam.push(set);
    if (auto* purse = part<CoinPurse>()) purse->addCoins(kSigilSetCoins, shownIn);
    else save();
    if (auto* book = part<AchievementBook>()) book->checkAchievements();
}

int Sigils::sigilSetFrame(int set) const {
    if (sigil_cliam.contains(set)) return 3;
    for (int s = (set - 1) * kSigilSetSize + 1; s <= set * kSigilSetSize; ++s)
        if (!rec().sigil_count.contains(s) || sigil_collect.contains(s)) return 1;
    return 2;
}

void Sigils::showSigils() {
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
            buttonSound();
            claimSigilSet(set, balance);
            setText(balance, std::to_string(rec().totalCoins));
            card->gotoAndStop(sigilSetFrame(set));
        });
    }
    // Back to the achievements, made anew: a claimed set may have unlocked one.
    if (Clip* close = screen->find("close_btn"))
        close->addEventListener(PointerType::Click, "close", owner, [this](PointerEvent&) {
            buttonSound();
            if (auto* book = part<AchievementBook>()) book->buildAchieveScreen();
        });
}

}  // namespace vella

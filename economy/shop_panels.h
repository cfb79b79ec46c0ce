// The four coin panels, made anew at every title entry into holders placed
// on the shell: the earn-coins panel (rewarded videos for coins) and the
// panels a charge shows (hint, puzzle skip, level skip). This part owns the
// panels and their taps; what a charge's buttons do is the charge's own
// (ChargeDesk). It is also where the screens' coin calls arrive.
#pragma once

#include "economy/coin_part.h"
#include "economy/economy_api.h"
#include "shell/screen_calls.h"

namespace vella {

class ShopPanels : public CoinPart, public CoinCalls, public CoinPanels {
public:
    explicit ShopPanels(ShellCore& core) : CoinPart(core) {}

    // --- CoinCalls
    void buildPanels() override;
    void earnCoins(int state = 0) override;
    // The gift's own, passed on.
    void newMiniRound() override;
    void InitDailyBonus() override;

    // --- CoinPanels
    Clip* panel(Panel which) const override;
    void openEarnPanel(int state) override;

    // --- the earn-coins panel's buttons
    void earnVideo();
    void earnClose();

    ClipPtr mcEarnCoins, mcSkiplevelContainer, mcSkipPuzzleContainer, mcHintPuzzleContainer;
    int earnState = 0;

private:
    void wirePanels();
};

}  // namespace vella

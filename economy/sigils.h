// The sigil screen `sigil_mc`, over the achievements screen in `AchieveM`:
// the sigils found (the shell's sigil_count), in 20 sets of five, each
// complete set claimable once for its coins.
#pragma once

#include "economy/coin_part.h"
#include "economy/economy_api.h"

namespace vella {

class Sigils : public CoinPart, public SigilBook {
public:
    static constexpr int kSigilSetSize = 5;
    static constexpr int kSigilSetCoins = 10;

    explicit Sigils(ShellCore& core);

    // --- SigilBook
    int setsClaimed() const override;
    void showSigils() override;

    void claimSigilSet(int set, Clip* shownIn = nullptr);  // 1..20
    int sigilSetFrame(int set) const;  // 1 incomplete, 2 ready to claim, 3 claimed

    // --- saved fields (record keys of the same names)
    Value sigil_collect, sigil_cliam;  // PaddedIdList
};

}  // namespace vella

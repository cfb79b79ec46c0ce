// The coin parts, added to a shell in the order their hooks run. The balance
// and charges come first: a level finds them as Charging.
#pragma once

#include "economy/achievements.h"
#include "economy/coins_and_charges.h"
#include "economy/daily_gift.h"
#include "economy/shop_panels.h"
#include "economy/sigils.h"

namespace vella {

template <class Shell>
void addEconomyParts(Shell& shell, Runtime& rt) {
    shell.template addPart<CoinsAndCharges>(rt);
    shell.template addPart<ShopPanels>();
    shell.template addPart<DailyGift>(rt);
    shell.template addPart<Achievements>();
    shell.template addPart<Sigils>();
}

}  // namespace vella

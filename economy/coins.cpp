// The shell's forward to the coin economy, under the name the common UI's
// store button and the in-level settings call.
#include "shell/app_shell.h"

namespace vella {

void AppShell::store_reset() {
    if (Charging* coins = charging()) coins->earnCoins(0);
}

}  // namespace vella

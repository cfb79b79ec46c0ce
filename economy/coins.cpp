// Coins and rewards as the shell's start-up and bridge reach them.
#include "shell/app_shell.h"

namespace vella {

void AppShell::store_reset() {
    // The earn-coins panel opens on its first page; it is built by its screen.
    if (Clip* panel = find("earnmc1.mcEarnCoins")) panel->visible = true;
}

}  // namespace vella

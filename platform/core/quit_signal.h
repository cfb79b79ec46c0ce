// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) become a
// flag the loops look at, so the game saves before it goes. The handler stays
// in place: a second signal during that save only sets the flag again.
#pragma once

namespace vella {

// Installs the handlers; call before anything else (SDL) claims the signals.
void installQuitSignals();
// True once one of the signals arrived.
bool quitSignalled();

}  // namespace vella

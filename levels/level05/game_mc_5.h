// Level 5, the vault of symbols, the last room of chapter 1: the template
// filled with this room's tables (level05_data.h) and its scene scripts. The
// first clue opens the chest's three-wheel lock on the two Symbol Pieces;
// joined and glued in their close-up they make the stone Symbol, which opens
// the stone box on the bronze Symbol; the jade Symbol lies behind a loose
// stone. Both go into the door panel's sockets, the second clue opens its
// five-wheel lock, and the door opens on the story's end and the chapter
// cube.
#pragma once

#include <string>
#include <vector>

#include "engine/game_mc.h"

namespace vella {

class GameMc_5 : public GameMc {
public:
    GameMc_5();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers
    void main1Handler();
    void zoom1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void zoom4Handler();
    void zoom5Handler();
    void zoom6Handler();
    void zoom7Handler();
    void iner1Handler();

    // The tap on the loose stone of "zoom4".
    void movfun1();
    // The first Symbol for the sockets that a shown strip slot holds, from
    // slot 1 (0: none).
    int socketSymbolInStrip() const;

private:
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
    // The small picture of the loose stone every view shows.
    void showHidingPlace();
    // A Symbol set into a socket of the door panel; the second slides the
    // panel on to its lock.
    void socketFilled(const char* socket);
    // A dial lock's state "a2" (the chest's, the door panel's): the lock
    // button shown, its clue asked for while unseen, the wheels armed until
    // `counter` reaches 2, then on to "a3".
    void lockState(Clip* clip, int wheels, const std::string& counter, const std::vector<int>& code,
                   const std::string& clue);
    void hideLockButton();
};

}  // namespace vella

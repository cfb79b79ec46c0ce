// Level 4, the Queen's chamber: the template filled with this room's tables
// (level04_data.h) and its scene scripts. The Cutter frees the Buttons from
// the Sword's hilt; the Box's four dials give the Opener, which opens the
// pedestal on the Ball; the Stone cracks the Ball on the Symbol; the Symbol
// and the Buttons in the throne's socket, in either order, open it on the
// Queen's locket.
#pragma once

#include <string>

#include "engine/frame_dials.h"
#include "engine/game_mc.h"

namespace vella {

class GameMc_4 : public GameMc {
public:
    GameMc_4();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers (zoom2, zoom3 and zoom5 are the template's plain
    // views: their items are pick-ups of the tables, zoom3's sigil too)
    void main1Handler();
    void zoom1Handler();
    void zoom4Handler();
    void zoom6Handler();
    void iner1Handler();
    void iner2Handler();
    void iner3Handler();

    // The socket's pieces on mc6 as the counters say; with both in it opens.
    void showSocket(Clip* mc6);
    void socketPlaced();

    // The Box's four dials on imc2 at "a2", set afresh on every arrival.
    FrameDials dials;

private:
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
    // A close-up's clip waiting at "a1" for an item, then at "a2" on the
    // thing it gave.
    void bindCloseUp(Clip* clip, const char* needed, const char* counter, const char* cue);
};

}  // namespace vella

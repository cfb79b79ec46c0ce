// Level 2, the old mill: the template filled with this room's tables
// (level02_data.h) and its scene scripts. The Hammer, the Trowel's Handle
// and the tile puzzle's Wheel; the Handle fitted to the Wheel; the Hammer,
// the assembled Wheel and a turn of the machine give the Scroll; the Brush
// cleans the painting; the Scroll read ends the room.
#pragma once

#include <string>

#include "engine/game_mc.h"
#include "engine/tile_swap.h"

namespace vella {

class GameMc_2 : public GameMc {
public:
    GameMc_2();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // The story conditions: the mid text is due (M), the ending text is due
    // (E), the room is done (F).
    bool midDue() const;
    bool endingDue() const;
    bool finished() const;

    // --- scene handlers (zoom4 is the template's plain view: its Hammer is
    // a pick-up of the tables)
    void main1Handler();
    void zoom1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void zoom5Handler();
    void zoom6Handler();
    void iner1Handler();
    void iner2Handler();

    // The nine-tile board on mc3 at "a2", afresh on every arrival.
    void funz1();

    TileSwap tiles;

private:
    // State labels share a form: stop, input on, then the label's own step.
    void stateStep(Clip* clip);
    void fullIfFinished();
};

}  // namespace vella

// Level 6, the locked study: the template filled with this room's tables
// (level06_data.h) and its scene scripts. The painting gives the tile row's
// order, whose cabinet holds the red Book; the red Book gives the Phone's key
// order, whose screen gives the lock box's nine wheels; the lock box holds
// the blue Book, whose code opens the safe on the door's key.
#pragma once

#include <string>

#include "engine/game_mc.h"
#include "engine/tile_swap.h"
#include "levels/level06/level06_puzzles.h"

namespace vella {

class GameMc_6 : public GameMc {
public:
    GameMc_6();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers ("zoom1" is the template's plain view: its Phone is
    // a pick-up of the tables)
    void main1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void zoom4Handler();
    void zoom5Handler();
    void zoom6Handler();
    void iner1Handler();
    void iner2Handler();
    void iner3Handler();

    TileSwap tiles;
    PhoneKeys phone;
    Keypad keypad;

private:
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
    void refresh();
    // A puzzle's veil r: a message when its clue is missing (and on each tap
    // while it shows), else put away.
    void guard(Clip* scene, bool clueMissing, int message);
    void mc3fun2(Clip* mc3);
    void mc4fun2(Clip* mc4);
    void mc5fun2(Clip* mc5);
    void imc1fun2(Clip* imc1);
    // A Book's close-up: one tap opens it for good.
    void bindBook(Clip* book, const std::string& counter);
};

}  // namespace vella

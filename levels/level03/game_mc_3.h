// Level 3, the harbour warehouse: the template filled with this room's
// tables and its scene scripts. The Box from the shelf opens on the Crow
// bar; the Crow bar prises the sliding panel's flap off the Gear Wheel; the
// Gear Wheel powers the gear box; the Lifting hook on the crane's cable and
// a pull on its lever raise the shutter.
#pragma once

#include <string>

#include "engine/game_mc.h"

namespace vella {

class GameMc_3 : public GameMc {
public:
    GameMc_3();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers
    void main1Handler();
    void zoom2Handler();
    void zoom4Handler();
    void zoom5Handler();
    void iner1Handler();

private:
    // The three mechanisms, bound alike on the hub's copies and in their
    // views; the views add the cue sounds.
    void bindSlide(Clip* mc2, bool cues);
    void bindGearbox(Clip* mc4, bool cues);
    void bindCrane(Clip* mc5, bool cues);
    // The crane starts 300 ms after it passed "a2" with the gear box run.
    void startCrane();
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
};

}  // namespace vella

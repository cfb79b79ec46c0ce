// Level 1, the keeper's cottage: the template filled with this room's tables
// (level01_data.h) and its scene scripts. The Key on the desk opens the
// chest; the Note inside, looked at closely, shows the order of the door's
// four buttons; the door opened ends the room. The six bag tools lie about
// the room and go into the bag as they are found. The tour walks a new
// player through each gesture.
#pragma once

#include "engine/game_mc.h"
#include "engine/sequence_lock.h"
#include "engine/tutorial.h"

namespace vella {

class GameMc_1 : public GameMc {
public:
    GameMc_1();

    void setUpScenes() override;
    // Completing the room, by its door or by a paid level skip, ends the tour.
    void shared_object(int level, double score) override;

    bool finished() const { return holds(tables.progress.finalState); }

    void main1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void iner1Handler();

    SequenceLock door;
    Tutorial tutorial;

private:
    void stateStep(Clip* clip);
    void doorOpened();
};

}  // namespace vella

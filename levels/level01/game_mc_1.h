// Level 1, the keeper's cottage: the first room, small and guided. The Key
// on the desk opens the chest; the Note inside, looked at closely, shows the
// order of the door's four buttons; the door opened ends the room. The six
// bag tools lie about the room and go into the bag as they are found (the
// bag grants none here). The tour walks a new player through each gesture.
#pragma once

#include "engine/game_mc.h"
#include "engine/sequence_lock.h"
#include "engine/tutorial.h"

namespace vella {

class GameMc_1 : public GameMc {
public:
    enum Item : int { kKey = 7, kNote = 8 };
    static constexpr int kItemCount = 8;
    // The door's buttons (1 red, 2 blue, 3 green, 4 yellow) in the note's order.
    static const std::vector<int>& doorOrder();

    GameMc_1();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    bool finished() const { return state.num("puzzle5") >= 1; }

    void main1Handler();
    void zoom1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void iner1Handler();

    SequenceLock door;
    TutorialSettings tour;
    Tutorial tutorial;

private:
    void stateStep(Clip* clip);
    void doorOpened();
    void fillTour();
    // The strip slot that holds `item`, or null.
    Clip* slotOf(int item) const;
    // The back arrow of a view, or the close button of the close-up.
    Clip* wayBack() const;
    std::string here() const { return gameMc ? gameMc->currentLabel() : std::string(); }
    int hintsAtStep_ = 0;
};

}  // namespace vella

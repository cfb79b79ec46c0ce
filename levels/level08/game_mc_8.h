// Level 8, the astronomer's study: the template filled with this room's
// tables (level08_data.h) and its scene scripts. The star chart and the
// cabinet give the Box's switch pattern; the Box gives the Star symbol; the
// Sun, the Moon and the Star fill the wall panel's sockets; the File tells
// the order of its seven buttons, which give the Key to the door.
#pragma once

#include <string>

#include "engine/game_mc.h"
#include "engine/sequence_lock.h"

namespace vella {

class GameMc_8 : public GameMc {
public:
    GameMc_8();

    void setUpScenes() override;
    void OncompleteFunction1() override;

    // --- scene handlers
    void main1Handler();
    void zoom1Handler();
    void zoom2Handler();
    void zoom3Handler();
    void zoom5Handler();
    void zoom6Handler();
    void zoom7Handler();
    void zoom8Handler();
    void iner1Handler();
    void iner2Handler();

    // The wall panel's sequence lock, set up afresh at its "a4".
    void funr();
    SequenceLock panelLock;

    // The Symbol in the first strip slot that shows one (0: none).
    int firstSymbolInStrip() const;

private:
    // A state label: the clip held and input back on.
    void stateStep(Clip* clip);
    // The clue of the Box's lock: the chart seen and the cabinet open.
    void clueCheck();
    // A socket filled: its Symbol shown, and the panel plays on once all are.
    void socketFilled(const char* socket);
    bool socketsFilled() const;
    void showSockets(Clip* mc6);
    void hintButtonOn();
    void meterAt(int frame);
};

}  // namespace vella

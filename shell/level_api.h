// What the shell calls on the running level: pausing and resuming it, saving
// its level save, and reading its screen label. The level engine implements it.
#pragma once

#include <string>

#include "platform/core/value.h"

namespace vella {

class LevelApi {
public:
    virtual ~LevelApi() = default;
    virtual int levelNumber() const = 0;
    // The label the level clip gameMc stands at.
    virtual std::string screenLabel() const = 0;
    // The level's save (`data` of its `sharedobj`).
    virtual Value levelSave() const = 0;
    virtual void stopLevelMusic() = 0;   // mySoundChanel
    virtual void clearClock() = 0;       // the clock interval `id`
    virtual void startClock() = 0;       // `id` := a 1000 ms interval on `timerfun`
    virtual void removel() = 0;          // sound off, clock cleared, input detached
    virtual void attachInput() = 0;      // gameMc: release -> upFun, tap -> zoomFun
    virtual void soundreset() = 0;       // clears the pause flag
    virtual void gamesound() = 0;        // restarts the level music when music is on
    // The in-level settings panel is open (it holds the pause flag).
    virtual bool settingsPanelOpen() const = 0;
};

// "add", "cong", "start" and "inst": the level is not in play.
inline bool notInPlay(const std::string& label) {
    return label == "add" || label == "cong" || label == "start" || label == "inst";
}

}  // namespace vella

// The level side of the hosting contract, as the shell sees it: the root of
// a level package (LevelRootApi) and the level class it holds (LevelApi).
// The level engine implements both; the shell reaches a level only so.
#pragma once

#include <memory>
#include <string>

#include "platform/core/value.h"

namespace vella {

class Clip;
class CommonCode;
class ShellApi;

class LevelApi {
public:
    virtual ~LevelApi() = default;
    virtual int levelNumber() const = 0;
    // The label the level clip gameMc stands at.
    virtual std::string screenLabel() const = 0;
    // The level's save (`data` of its `sharedobj`); undefined once dropped.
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

    // --- the hand-over and the way back (a stand-in that is never handed
    // over, as in the pause tests, may leave them as they are)
    // objCommon: the bridge, set before init().
    virtual void setObjCommon(std::shared_ptr<CommonCode> /*bridge*/) {}
    // A fresh, empty save holder and the label scripts bound.
    virtual void init() {}
    // The level clip gameMc (its labels are the level's screens).
    virtual Clip* levelClip() const { return nullptr; }
    // `clear` of sharedobj: the level files a new empty save with the shell.
    virtual void clearSave() {}
    // `data` of sharedobj := undefined: the level keeps no save until it
    // binds a new one, so nothing it writes meanwhile reaches a shard.
    virtual void dropSave() {}
    // The level clock as last shown: `min` ":" `sec`, two digits each.
    virtual std::string clockTime() const { return "00:00"; }
    // The results panel `mcGameCong` its results screen made, wherever the
    // level placed it; null before the results.
    virtual Clip* resultsPanel() const { return nullptr; }
};

// The document class of a level package (its symbol has the package's name).
class LevelRootApi {
public:
    virtual ~LevelRootApi() = default;
    // `gamecontainer`: the level class instance; null when the package has none.
    virtual LevelApi* levelClass() = 0;
    // Takes the shell as parentContainer, `obj`, the level number, and the
    // shell's Game<levelNo> as bbj; then the level's fcall binds it.
    virtual void getAccess(ShellApi* shell, Value obj, int levelNo) = 0;
};

// "add", "cong", "start" and "inst": the level is not in play.
inline bool notInPlay(const std::string& label) {
    return label == "add" || label == "cong" || label == "start" || label == "inst";
}

// How leaving stores a level's save: by the label of its clip.
enum class LeaveKind {
    Finished,  // "cong": the save is cleared
    InPlay,    // any scene or view: stopped, its save stored, a cloud save
    NotInPlay, // "add", "start", "inst", "empty": its save stored as it is
};
inline LeaveKind leaveKindOf(const std::string& label) {
    if (label == "cong") return LeaveKind::Finished;
    if (label == "add" || label == "start" || label == "inst" || label == "empty") return LeaveKind::NotInPlay;
    return LeaveKind::InPlay;
}

}  // namespace vella

// Going to the background and coming back, as other parts trigger it (a
// rewarded video that opens pauses the game like the system does).
#pragma once

namespace vella {

class Clip;

class PauseApi {
public:
    virtual ~PauseApi() = default;
    // The application went to the background: pause pop-up, level paused, saved.
    virtual void deActivate() = 0;
    // The pause pop-up's continue: the level or the menu music goes on.
    virtual void continueFun() = 0;
    // The in-level settings panel's exit button: the exit panel.
    virtual void exitFun() = 0;
    // The exit panel, once made (the language follows a change on it too).
    virtual Clip* exitPanel() const = 0;
};

}  // namespace vella

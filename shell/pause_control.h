// Pause and continue, the back key and the exit panel. From "preloader" on,
// going to the background shows the pause pop-up `popupMc`, pauses and saves
// the running level and stops all sound; before that, on the first three
// frames, it closes the application. The back key, from the title on, opens
// and closes the exit panel unless another part takes it first.
#pragma once

#include "platform/scene/clip.h"
#include "shell/pause_api.h"
#include "shell/shell_part.h"

namespace vella {

class PauseControl : public ShellPart, public PauseApi {
public:
    explicit PauseControl(ShellCore& core) : ShellPart(core) {}

    // Frame 1 wires the application's events and the pop-up's continue; the
    // first arrival on the title (after the last package) makes the exit panel.
    void arrived(int frame) override;

    void deActivate() override;
    void Activate();
    void continueFun() override;
    void buttonPressed();
    void exit_viewfun();
    void exitFromGame() { exit_viewfun(); }
    // The in-level settings panel's exit button.
    void exitFun() override;
    Clip* exitPanel() const override { return exit_panel.get(); }
    void quitFun();
    void Enter_in();
    void init_fun();

    int Exit_count = 0;
    ClipPtr exit_panel;

private:
    Clip* find(const std::string& path) const { return core().timeline().find(path); }
    int frame() const { return core().timeline().currentFrame(); }
    // Something stands in the level area `MC`.
    bool levelLoaded() const {
        Clip* area = find("MC");
        return area && !area->children().empty();
    }
};

}  // namespace vella

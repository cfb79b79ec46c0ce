// Scene navigation: the tap dispatcher zoomFun, which decides by the tapped
// object's instance name, and the form every scene handler follows (record
// the resume label, set the back arrow, bind the state labels of its clips).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class SceneActions;

class SceneNavigation {
public:
    SceneNavigation(LevelScene& scene, LevelFields& fields, LevelResume& resume, LevelSceneHints& sceneHints,
                    LevelHooks& hooks, LevelHandlers& handlers, const LevelTables& tables, HintEngine& hints, SceneActions& actions,
                    InventoryStrip& strip)
        : scene_(scene),
          fields_(fields),
          resume_(resume),
          sceneHints_(sceneHints),
          hooks_(hooks),
          handlers_(handlers),
          tables_(tables),
          hints_(hints),
          actions_(actions),
          strip_(strip) {}
    template <HostOf<LevelScene, LevelFields, LevelResume, LevelSceneHints, LevelHooks, LevelHandlers> Host>
    SceneNavigation(Host& h, const LevelTables& tables, HintEngine& hints, SceneActions& actions, InventoryStrip& strip)
        : SceneNavigation(h, h, h, h, h, h, tables, hints, actions, strip) {}

    void zoomFun(PointerEvent& e);
    void go(const std::string& label);

    // currentlabel := the label gameMc shows, written as "labelname" with
    // "saved".
    void recordResume();
    // Binds a script to each state or cue label the clip has, and runs the
    // one of the frame it stands on now. The clip's pick-ups in the tables
    // are taken care of at their states.
    void bindStates(Clip* clip, std::map<std::string, std::function<void()>> scripts);
    // A plain view: resume label recorded, back arrow to `back` ("" keeps it).
    void plainView(const std::string& back);

    // The template's handlers of the spare labels.
    void bindTemplateHandlers();
    void spareHub();

    std::string backFrame, lastFrame;
    int HID = 0;

private:
    void closeUp();
    void showFade(Clip* fade);
    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
    LevelSceneHints& sceneHints_;
    LevelHooks& hooks_;
    LevelHandlers& handlers_;
    const LevelTables& tables_;
    HintEngine& hints_;
    SceneActions& actions_;
    InventoryStrip& strip_;
};

}  // namespace vella

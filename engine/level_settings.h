// The in-level settings panel `Settings_panel` and the level's music: the
// pause it holds while open, the effects and music toggles, the paid level
// skip, and the way out to the title, the map, the exit panel and the links.
//
// The panel owns its pause: while it is open the shell's continue leaves the
// level paused (no clock, no input), and its close restarts exactly one clock
// and the input when the shell stopped them meanwhile.
#pragma once

#include <functional>

#include "engine/level_host.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;

class LevelSettings {
public:
    LevelSettings(LevelScene& scene, LevelFields& fields, LevelClock& clock, LevelPause& pause, LevelStrip& strip,
                  LevelCharges& charges, LevelSound& sound, HintEngine& hints)
        : scene_(scene),
          fields_(fields),
          clock_(clock),
          pause_(pause),
          strip_(strip),
          charges_(charges),
          sound_(sound),
          hints_(hints) {}
    template <HostOf<LevelScene, LevelFields, LevelClock, LevelPause, LevelStrip, LevelCharges, LevelSound> Host>
    LevelSettings(Host& h, HintEngine& hints) : LevelSettings(h, h, h, h, h, h, h, hints) {}

    // The panel to open (PlayHud makes one at every arrival at "game").
    ClipPtr mcSettings;

    bool isOpen() const;

    void settings_fun();
    void close_setting();
    void Ratecall();
    void soundActions();
    void effectfun();
    void BgsoundActions();
    void Bgsoundfun();
    void skiplevelAction();
    void level_skipfun(bool granted);
    // A granted skip marks the save (level_skip_check) for the results.
    bool marksSkip = true;
    void recall_Supfun();

    // soundBg from its start, looped, while music is on; else every sound off.
    void gamesound();
    void soundreset();  // the shell's resume clears the pause flag

private:
    void wirePanel();
    void showToggles();
    LevelScene& scene_;
    LevelFields& fields_;
    LevelClock& clock_;
    LevelPause& pause_;
    LevelStrip& strip_;
    LevelCharges& charges_;
    LevelSound& sound_;
    HintEngine& hints_;
    Owner owner_;  // the level skip's answer; dies with the part
};

}  // namespace vella

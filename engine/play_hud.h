// The play HUD `fGamePlayUI` and the overlays made with it at every arrival
// at "game": coins, clock, star box, progress, the hint, settings, objectives
// and bag buttons, and the level's own pause overlay `pauseMc`.
#pragma once

#include <functional>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class PuzzleSkip;

class PlayHud {
public:
    PlayHud(LevelScene& scene, LevelFields& fields, LevelPause& pause, LevelCharges& charges, LevelSound& sound,
            LevelHud& play, HintEngine& hints, PuzzleSkip* skip = nullptr)
        : scene_(scene),
          fields_(fields),
          pause_(pause),
          charges_(charges),
          sound_(sound),
          play_(play),
          hints_(hints),
          skip_(skip) {}
    // The skip panel, where the level has one, shows the coins too.
    template <HostOf<LevelScene, LevelFields, LevelPause, LevelCharges, LevelSound, LevelHud> Host>
    PlayHud(Host& h, HintEngine& hints, PuzzleSkip* skip = nullptr) : PlayHud(h, h, h, h, h, h, hints, skip) {}

    // Builds the HUD in its fixed order, then starts play.
    void gameHandler();

    Clip* mcGamePlayUI() const { return hud_.get(); }
    ClipPtr mcSettings;  // made here, opened by the settings panel
    ClipPtr pauseMc;

    void updateCoins();
    void Star_Visiblefun();
    void starfun1();
    void starfun2();
    void levelobjfun();
    void Starobjfun();
    void gotoStore();

    // The level's own pause overlay; no button of the template opens it.
    void pauseGame();
    void HideGame();

private:
    Clip* game(const std::string& path) const;
    Clip* hud(const std::string& path) const { return hud_ ? hud_->find(path) : nullptr; }
    void on(const char* child, PointerType t, const char* key, std::function<void()> fn);

    LevelScene& scene_;
    LevelFields& fields_;
    LevelPause& pause_;
    LevelCharges& charges_;
    LevelSound& sound_;
    LevelHud& play_;
    HintEngine& hints_;
    PuzzleSkip* skip_;
    ClipPtr hud_, fade_;
    TimerId starDelay_ = 0;
};

}  // namespace vella

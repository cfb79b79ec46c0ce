// The panel of every puzzle view: skip (5 coins, paid once per level and
// puzzle under SSKarrShownHint), help text, reset, hint request and back,
// with the coin balance.
#pragma once

#include <string>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;

class PuzzleSkip {
    PuzzleHelpFrames ownHelp_ = kPuzzleHelpFrames;

public:
    // Reads the level's help frames when given them, else its own.
    PuzzleSkip(LevelScene& scene, LevelCharges& charges, HintEngine& hints, PuzzleGrants& grants,
               PuzzleHelpFrames* levelHelp = nullptr)
        : helpFrames(levelHelp ? *levelHelp : ownHelp_), scene_(scene), charges_(charges), hints_(hints), grants_(grants) {}
    template <HostOf<LevelScene, LevelCharges> Host>
    PuzzleSkip(Host& h, HintEngine& hints, PuzzleGrants& grants, PuzzleHelpFrames* levelHelp = nullptr)
        : PuzzleSkip(h, h, hints, grants, levelHelp) {}

    int videoID1 = 0;
    ClipPtr skippanels;
    // The help text's frame of mcHintContainer, by puzzle number (level data).
    PuzzleHelpFrames& helpFrames;
    void glowsOff();

    void skipCount1(const std::string& label);
    void skipcountfalse();
    // The view is left: its panel goes with it (a new entry makes a new one).
    void leaveView();
    void add_skip1fun();
    void yes_Skip1();
    void PuzzleSkip1Fun(int puzzle, bool granted);
    void BghintFun123();
    void updateCoins();

    Clip* resetButton() const { return skippanels ? skippanels->find("resetbtn") : nullptr; }
    void unbindReset();
    std::string skipKey() const { return std::to_string(scene_.levelNo()) + std::to_string(videoID1); }

private:
    LevelScene& scene_;
    LevelCharges& charges_;
    HintEngine& hints_;
    PuzzleGrants& grants_;
    Owner owner_;
};

}  // namespace vella

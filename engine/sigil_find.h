// A level's sigil: a clip hidden somewhere in a view that, tapped once, plays
// to its end and puts the level's sigil number into the shell's sigil_count,
// with a panel that says so for 3000 ms. Found once per player: the record
// keeps it, not the level's save.
#pragma once

#include <string>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;

class SigilFind {
public:
    SigilFind(LevelScene& scene, LevelSigils& sigils, HintEngine& hints, int sigil)
        : scene_(scene), sigils_(sigils), hints_(hints) {
        settings.number = sigil;
    }
    template <HostOf<LevelScene, LevelSigils> Host>
    SigilFind(Host& h, HintEngine& hints, int sigil) : SigilFind(h, h, hints, sigil) {}

    SigilSettings settings;  // the number: level 2: 1, level 4: 2, level 6: 3, level 8: 4

    // On entry of the view that holds the sigil.
    void setUp();
    void sigilfun1();
    void sigil_funclick();
    void sigilfun2();
    void sigilclosefun();

private:
    Clip* sigil() const;
    Clip* panel() const;
    void panelTexts();
    LevelScene& scene_;
    LevelSigils& sigils_;
    HintEngine& hints_;
    TimerId panelDelay_ = 0;
};

}  // namespace vella

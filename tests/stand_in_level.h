// A level in the level area that records what the shell asks of it, for the
// tests of the shell's pause and of the services that pause a level.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/scene/clip.h"
#include "shell/level_api.h"

namespace vella::testing {

struct StandInLevel : Clip, LevelApi {
    std::string label = "main1";
    bool panelOpen = false;
    Value save = Value::newMap({{"saved", "saved"}, {"labelname", "main1"}});
    std::string trace;
    int clocks = 0;  // running clock intervals
    ClipPtr results;  // the results panel, once the test made one

    int levelNumber() const override { return 2; }
    std::string screenLabel() const override { return label; }
    Value levelSave() const override { return save; }
    void stopLevelMusic() override { trace += "music-off "; }
    void clearClock() override {
        if (clocks > 0) --clocks;
        trace += "clock-off ";
    }
    void startClock() override {
        ++clocks;
        trace += "clock-on ";
    }
    void removel() override { trace += "removel "; }
    void attachInput() override { trace += "input "; }
    void soundreset() override { trace += "soundreset "; }
    void gamesound() override { trace += "gamesound "; }
    bool settingsPanelOpen() const override { return panelOpen; }
    Clip* resultsPanel() const override { return results.get(); }
};

}  // namespace vella::testing

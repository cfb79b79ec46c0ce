// The smallest level that plays from its title card to its results, the one
// docs/levels.md walks through. Its package is tests/data/FirstRoom.pkg: one
// room, a key that lies on its floor and a door the key opens; the open door
// ends the level.
#pragma once

#include <string>
#include <vector>

#include "engine/game_mc.h"

namespace vella::testing {

class GameMc_FirstRoom : public GameMc {
public:
    static constexpr int kLevel = 1;
    static constexpr int kKey = 1;  // item ids are the frames of the item pictures

    GameMc_FirstRoom() {
        tables.levelNumber = kLevel;
        // Item names by language number (1 English, 2 Arabic, 3 French, ...);
        // entry k is item k's name.
        tables.itemNames = {{"", "Key"}, {"", "مفتاح"}, {"", "Clé"}};
        // The key on the floor of "main1": taken, it raises puzzle1 to 1.
        tables.pickUps = {{"main1", "key", kKey, "puzzle1", 1, "", 1}};
        // The key dropped on the closed door: puzzle2 := 1, the door plays
        // on from "a1" and input stays locked until it stands at "a2".
        tables.dropRules = {{"main1", "door", "a1", kKey, "puzzle2", 1, "door", true, true, {}}};
        // The meter: one milestone, full once the door is open.
        tables.progress.slots = 1;
        tables.progress.step = 100;
        tables.progress.milestones = {{atLeast("puzzle2", 1)}};
        tables.progress.finalState = {atLeast("puzzle2", 1)};
    }

    // The handler of each screen the level scripts; the template has one for
    // every other label.
    void setUpScenes() override {
        handle("main1", [this] {
            nav.spareHub();
            Clip* door = mc("door");
            nav.bindStates(door, {{"a1",
                                   [this, door] {
                                       door->stop();
                                       enabletrue();
                                       if (state.num("puzzle2") >= 1) door->gotoAndStop("a2");
                                   }},
                                  {"a2", [this, door] {
                                       door->stop();
                                       enabletrue();
                                       results.showFull();
                                       nav.go("zoom90");
                                   }}});
        });
    }

    // What the package checker asks of the level's package: the template's
    // parts and what the level's own code finds by name.
    static std::vector<std::string> needs() {
        std::vector<std::string> n = templateNeeds();
        for (const char* c : {"gameMc.door", "gameMc.key"}) n.push_back(std::string("child:") + c);
        return n;
    }
};

}  // namespace vella::testing

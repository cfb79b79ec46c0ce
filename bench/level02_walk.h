// Level 2 from a first start, its walkthrough played up to one of its lines
// (not played), or whole when the line is empty.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/scene/driver.h"
#include "tests/temp_folder.h"

namespace vella::testing {

struct Level2Walk {
    TempFolder data, shots;
    std::unique_ptr<Game> game;
    std::string error;

    // `ready` runs once the game has started, before the walkthrough;
    // `afterLine` after each line played.
    explicit Level2Walk(const std::string& upTo, const std::function<void(Game&)>& ready = {},
                        const std::function<void(Game&)>& afterLine = {}) {
        GameConfig cfg;
        cfg.dataDir = data.path();
        cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
        game = std::make_unique<Game>(cfg);
        if (!game->start(&error)) return;
        game->driver().shotsDir = shots.path();
        if (ready) ready(*game);
        std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level02/walkthrough.play");
        for (std::string l; std::getline(in, l);) {
            if (!upTo.empty() && l == upTo) return;
            if (!game->driver().runLine(l)) {
                error = l + ": " + game->driver().error();
                return;
            }
            if (afterLine) afterLine(*game);
        }
        if (!upTo.empty()) error = "the walkthrough has no line " + upTo;
    }
    bool ok() const { return error.empty(); }
};

}  // namespace vella::testing

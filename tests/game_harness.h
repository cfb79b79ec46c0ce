// The whole program on the virtual clock, with a temporary data folder, the
// recording sound backend and the offscreen renderer, driven like a player.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "temp_folder.h"

namespace vella::testing {

inline std::string packagesDir() { return std::string(VELLA_DEFAULT_DATA) + "/packages"; }

class GameTest : public ::testing::Test {
protected:
    TempFolder data, cloud;
    std::ostringstream log;
    std::unique_ptr<Game> game;
    std::function<void(AppShell&)> addParts;  // extra shell parts for the next boot

    void boot(std::map<std::string, ServiceMode> modes = {}) {
        game.reset();
        GameConfig cfg;
        cfg.dataDir = data.path();
        cfg.cloudDir = cloud.path();
        cfg.packagesDir = packagesDir();
        cfg.serviceModes = std::move(modes);
        // Nothing leaves the machine: every remote address is a refused
        // loopback port, so feeds and probes fail at once.
        cfg.settingsFile = data.file("test-settings.json");
        std::ofstream(cfg.settingsFile) << R"({
            "levels": {"remoteFolder": "http://127.0.0.1:1/levels/"},
            "feeds": {"newRelease": "http://127.0.0.1:1/a.xml", "promotionPackage": "http://127.0.0.1:1/p",
                      "offers": "http://127.0.0.1:1/o.xml", "comingSoon": "http://127.0.0.1:1/c.xml"},
            "network": {"probeAddress": "http://127.0.0.1:1/"}})";
        cfg.log = &log;
        cfg.addParts = addParts;
        game = std::make_unique<Game>(cfg);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
    }
    Runtime& rt() { return game->runtime(); }
    AppShell& shell() { return game->shell(); }
    Driver& driver() { return game->driver(); }
    int64_t now() { return game->virtualClock()->nowMs(); }

    // Moves time on a millisecond at a time until the shell stands at the
    // label; false when it does not within maxMs.
    bool waitFor(const std::string& label, int64_t maxMs = 30000) {
        for (int64_t t = 0; t <= maxMs; ++t) {
            if (shell().currentLabel() == label && shell().currentFrameLabel() == label) return true;
            rt().advance(1);
        }
        return false;
    }

    // The analytics log, one JSON object a line.
    std::vector<nlohmann::json> events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(game->analytics().logPath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> out;
        for (const auto& p : game->recordedSound()->played) out.push_back(p.name);
        return out;
    }
};

}  // namespace vella::testing

// The whole program on the virtual clock, with a temporary data folder, the
// recording sound backend and the offscreen renderer, driven like a player.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "services/online_services.h"
#include "shell/pause_control.h"
#include "temp_folder.h"

namespace vella::testing {

inline std::string packagesDir() { return std::string(VELLA_DEFAULT_DATA) + "/packages"; }

// The label on a frame of the clip ("" for an unlabelled one).
inline std::string labelOn(const Clip& c, int frame) {
    for (const auto& l : c.currentLabels())
        if (l.frame == frame) return l.name;
    return "";
}

// Notes every shell frame the shell arrives on, by its label. (An earlier
// part may already have moved the shell on: the title to the language screen.)
struct ArrivalTrace : ShellPart {
    std::vector<std::string>* seen;
    ArrivalTrace(ShellCore& core, std::vector<std::string>* s) : ShellPart(core), seen(s) {}
    void arrived(int frame) override { seen->push_back(labelOn(core().timeline(), frame)); }
};

class GameTest : public ::testing::Test {
protected:
    TempFolder data, cloud;
    std::ostringstream log;
    std::unique_ptr<Game> game;
    bool headless = true;  // false: the system clock and the sound device
    std::function<void(AppShell&)> addParts;  // extra shell parts for the next boot
    std::string levelsDir;                    // the shipped level packages, when not the build's
    TempFolder* dataFolder = &data;           // private storage of the next boot
    FileSystem* files = nullptr;              // its file layer, when not the real disk
    // The settings of the next boot. Nothing leaves the machine: every remote
    // address is a refused loopback port, so feeds and probes fail at once.
    nlohmann::json settings = nlohmann::json::parse(R"({
        "levels": {"remoteFolder": "http://127.0.0.1:1/levels/"},
        "feeds": {"newRelease": "http://127.0.0.1:1/a.xml", "promotionPackage": "http://127.0.0.1:1/p",
                  "offers": "http://127.0.0.1:1/o.xml", "comingSoon": "http://127.0.0.1:1/c.xml"},
        "network": {"probeAddress": "http://127.0.0.1:1/"}})");

    void boot(std::map<std::string, ServiceMode> modes = {}) {
        game.reset();
        GameConfig cfg;
        cfg.headless = headless;
        cfg.dataDir = dataFolder->path();
        cfg.files = files;
        cfg.cloudDir = cloud.path();
        cfg.packagesDir = packagesDir();
        cfg.levelsDir = levelsDir;
        cfg.serviceModes = std::move(modes);
        cfg.settingsFile = dataFolder->file("test-settings.json");
        std::ofstream(cfg.settingsFile) << settings.dump();
        cfg.log = &log;
        arrivals.clear();
        cfg.addParts = [this](AppShell& s) {
            s.addPart<ArrivalTrace>(&arrivals);
            if (addParts) addParts(s);
        };
        game = std::make_unique<Game>(cfg);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
    }
    Runtime& rt() { return game->runtime(); }
    AppShell& shell() { return game->shell(); }
    PauseControl& pause() { return *shell().findPart<PauseControl>(); }
    // The first part of the run that is a P (the run has one).
    template <class P>
    P& part() {
        return *shell().findPart<P>();
    }
    Driver& driver() { return game->driver(); }
    int64_t now() { return game->virtualClock()->nowMs(); }

    // Moves time on a millisecond at a time until the shell stands at the
    // label, or has arrived on it meanwhile (a first start passes the title on
    // to the language screen in the same step); false when not within maxMs.
    bool waitFor(const std::string& label, int64_t maxMs = 30000) {
        const size_t from = arrivals.size();
        for (int64_t t = 0; t <= maxMs; ++t) {
            if (shell().currentLabel() == label && shell().currentFrameLabel() == label) return true;
            for (size_t i = from; i < arrivals.size(); ++i)
                if (arrivals[i] == label) return true;
            rt().advance(1);
        }
        return false;
    }
    // Past the first run's language screen, closed without a choice: on the title.
    bool reachTitle() {
        if (!waitFor("Title")) return false;
        if (shell().currentLabel() == "LangBg" && !driver().runLine("press LanguagePanel.close_btn")) return false;
        return shell().currentLabel() == "Title";
    }
    std::vector<std::string> arrivals;  // labels of the shell frames arrived on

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

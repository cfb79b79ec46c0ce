// vellamora: the game in a window, headless playing a script, or one symbol
// drawn for a level's author.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/data_folder.h"
#include "app/game.h"
#include "app/options.h"
#include "app/preview.h"
#include "platform/core/file_system.h"
#include "platform/core/quit_signal.h"

#ifndef VELLA_DATA_FROM_BIN
#define VELLA_DATA_FROM_BIN "../share/vellamora"
#endif

namespace {

// The packages named on the command line, else those found near the program.
std::string packagesFolder(const std::string& given, std::string& error) {
    if (!given.empty()) return given;
    char* base = SDL_GetBasePath();
    if (!base) {
        error = std::string("cannot tell where the program is (") + SDL_GetError() + "); give --packages DIR";
        return "";
    }
    vella::DataFolder found = vella::findDataFolder(base, VELLA_DATA_FROM_BIN);
    SDL_free(base);
    if (found.path.empty()) {
        error = "no packages folder in";
        for (const auto& t : found.tried) error += " " + t;
        error += "; give --packages DIR";
        return "";
    }
    return found.path + "/packages";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vella;
    // Ours before SDL's: a signal to end saves the game like a closed window.
    installQuitSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = parseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "vellamora: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (opts->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("vellamora %s\n", VELLA_VERSION);
        return 0;
    }
    const std::string packagesDir = packagesFolder(opts->packagesDir, error);
    if (packagesDir.empty()) {
        std::fprintf(stderr, "vellamora: %s\n", error.c_str());
        return 1;
    }
    if (!opts->show.empty()) {
        // Drawn offscreen: no display and no audio device are needed.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return showSymbol({opts->show, opts->shotsDir, packagesDir, opts->language, opts->outline, opts->frame});
    }
    if (opts->headless) {
        // No display and no audio device are needed.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    GameConfig cfg;
    cfg.headless = opts->headless;
    cfg.packagesDir = packagesDir;
    cfg.settingsFile = opts->settingsFile;
    cfg.serviceModes = opts->serviceModes;
    cfg.cloudDir = opts->cloudDir;
    cfg.log = &std::cout;
    if (opts->dataDir.empty()) {
        char* pref = SDL_GetPrefPath("vellamora", "vellamora");
        if (!pref) {
            std::fprintf(stderr, "vellamora: no private storage folder: %s\n", SDL_GetError());
            return 1;
        }
        cfg.dataDir = pref;
        SDL_free(pref);
    } else {
        cfg.dataDir = opts->dataDir;
    }
    // One running game a data folder: two would write over each other's saves.
    std::error_code ec;
    std::filesystem::create_directories(cfg.dataDir, ec);
    bool heldElsewhere = false;
    auto lock = FolderLock::take(cfg.dataDir, &error, &heldElsewhere);
    if (heldElsewhere) {
        std::fprintf(stderr, "vellamora: the game is already running with the data folder %s\n", cfg.dataDir.c_str());
        return 1;
    }
    // A folder that cannot hold the lock file cannot hold saves either; the
    // game plays on and says so when it saves.
    if (lock) lock->removeStaleTemporaries();
    else std::fprintf(stderr, "vellamora: %s\n", error.c_str());
    Game game(cfg);
    game.driver().shotsDir = opts->shotsDir;
    if (!game.start(&error)) {
        std::fprintf(stderr, "vellamora: %s\n", error.c_str());
        return 1;
    }
    if (!opts->playScript.empty()) return game.play(opts->playScript);
    return game.runWindow();
}

// Command-line options of the vellamora program.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/services.h"

namespace vella {

struct Options {
    bool headless = false;
    std::string dataDir;       // private storage; empty: SDL's pref path
    std::string playScript;    // --play FILE
    std::string shotsDir;      // where relative screenshot names go; with --show, the PNG
    std::string show;          // --show SYMBOL: draw that symbol to --shots and stop
    std::string language;      // --language L, with --show
    bool outline = false;      // --outline, with --show
    std::string frame;         // --frame LABEL, with --show: that frame of the symbol (of a level's gameMc)
    std::string settingsFile;  // --settings FILE
    std::string packagesDir;   // where the shipped packages are
    std::string cloudDir;      // the stand-in cloud folder
    // --service NAME=MODE: ads, games, push, analytics as working, missing, fail or refuse
    std::map<std::string, ServiceMode> serviceModes;
    bool help = false;
    bool version = false;
};

// Returns the options, or an error message in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace vella

#include "app/options.h"

#include <algorithm>

#include "shell/save_record.h"

namespace vella {

const char* usageText() {
    return "usage: vellamora [--play SCRIPT [--headless]] [--data-dir DIR] [--shots DIR]\n"
           "                 [--settings FILE] [--packages DIR] [--cloud-dir DIR]\n"
           "                 [--service ads|games|push|analytics=working|missing|fail|refuse]\n"
           "                 a script plays in the window at real speed, the game going on\n"
           "                 there after it; --headless plays it on a virtual clock and ends\n"
           "       vellamora --show SYMBOL --shots FILE.png [--frame LABEL] [--language L]\n"
           "                 [--outline] [--packages DIR]   draws one symbol of the packages\n"
           "                 (at LABEL: a frame of it, or of a level's gameMc) to FILE.png\n"
           "       vellamora --version | --help\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--play") { if (!value(o.playScript)) return std::nullopt; }
        else if (a == "--shots") { if (!value(o.shotsDir)) return std::nullopt; }
        else if (a == "--show") { if (!value(o.show)) return std::nullopt; }
        else if (a == "--language") { if (!value(o.language)) return std::nullopt; }
        else if (a == "--outline") o.outline = true;
        else if (a == "--frame") { if (!value(o.frame)) return std::nullopt; }
        else if (a == "--settings") { if (!value(o.settingsFile)) return std::nullopt; }
        else if (a == "--packages") { if (!value(o.packagesDir)) return std::nullopt; }
        else if (a == "--cloud-dir") { if (!value(o.cloudDir)) return std::nullopt; }
        else if (a == "--service") {
            std::string spec;
            if (!value(spec)) return std::nullopt;
            auto eq = spec.find('=');
            std::string service = spec.substr(0, eq);
            auto mode = eq == std::string::npos ? std::nullopt : parseServiceMode(spec.substr(eq + 1));
            if (!mode || (service != "ads" && service != "games" && service != "push" && service != "analytics")) {
                error = "--service takes NAME=MODE (ads, games, push, analytics; working, missing, fail, refuse), not " + spec;
                return std::nullopt;
            }
            o.serviceModes[service] = *mode;
        }
        else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.show.empty() && (o.outline || !o.language.empty() || !o.frame.empty())) {
        error = std::string(o.outline ? "--outline" : !o.frame.empty() ? "--frame" : "--language") +
                " goes with --show SYMBOL";
        return std::nullopt;
    }
    if (!o.show.empty()) {
        if (o.shotsDir.empty()) {
            error = "--show needs --shots FILE.png, the picture to write";
            return std::nullopt;
        }
        if (!o.playScript.empty() || o.headless) {
            error = "--show draws one symbol and plays nothing: leave out --play and --headless";
            return std::nullopt;
        }
        if (o.language.empty()) o.language = "english";
        const auto& names = ShellRecord::kLanguages;
        if (std::find(names.begin(), names.end(), o.language) == names.end()) {
            error = "--language takes one of the game's languages (english, arabic, french, ..., hungarian), not " +
                    o.language;
            return std::nullopt;
        }
    }
    // Headless, nothing would ever happen: refused before anything starts.
    if (o.headless && o.playScript.empty() && !o.help && !o.version) {
        error = "--headless needs --play SCRIPT";
        return std::nullopt;
    }
    return o;
}

}  // namespace vella

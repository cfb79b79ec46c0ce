#include "app/options.h"

namespace vella {

const char* usageText() {
    return "usage: vellamora [--headless] [--data-dir DIR] [--play SCRIPT] [--shots DIR]\n"
           "                 [--settings FILE] [--packages DIR] [--cloud-dir DIR]\n"
           "                 [--service ads|games|push|analytics=working|missing|fail|refuse]\n";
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
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--play") { if (!value(o.playScript)) return std::nullopt; }
        else if (a == "--shots") { if (!value(o.shotsDir)) return std::nullopt; }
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
    return o;
}

}  // namespace vella

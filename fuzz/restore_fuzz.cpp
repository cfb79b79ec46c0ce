// Restores a fuzzed save record, level save and cloud copy through the whole
// game: start-up with the record and the level's shard on disk, the title
// (the gift clock), the map, level 2 played for a few seconds of game time
// (its save restored, its clock running), the background (everything saved)
// and the cloud copy adopted. Restored numbers reach their users here, so
// UBSan sees what a parser fuzz target cannot.
//
// Input: the record file's bytes, then the level save and the cloud copy,
// each after a line "--" of its own.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "platform/core/json.h"
#include "platform/core/object_file.h"
#include "services/online_services.h"

namespace {

std::vector<std::string> parts(std::string_view in) {
    std::vector<std::string> out;
    for (;;) {
        const size_t cut = in.find("\n--\n");
        if (cut == std::string_view::npos || out.size() == 2) {
            out.emplace_back(in);
            break;
        }
        out.emplace_back(in.substr(0, cut));
        in.remove_prefix(cut + 4);
    }
    out.resize(3);
    return out;
}

const std::string& dataDir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vella-restore-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vella;
    const std::vector<std::string> in = parts(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string& record = in[0];
    const std::string& levelSave = in[1];
    const std::string& cloud = in[2];
    const std::string dir = dataDir() + "/run";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    ObjectStore files(dir);
    files.writeBytes("vellamora.conf", record);
    // The level save as its shard file holds it (the record's copy of the
    // shard, when it has one, wins as at every start).
    if (auto save = parseJsonValue(levelSave)) {
        Value shard = Value::newMap({{"Game2", *save}});
        files.write("File1to10.conf", shard);
    }

    GameConfig cfg;
    cfg.headless = true;
    cfg.dataDir = dir;
    cfg.cloudDir = dir + "/cloud";
    cfg.packagesDir = std::string(VELLA_DEFAULT_DATA) + "/packages";
    cfg.settingsFile = dir + "/settings.json";
    // Nothing leaves the machine: every remote address is a refused port.
    std::ofstream(cfg.settingsFile) << R"({"levels": {"remoteFolder": "http://127.0.0.1:1/levels/"},
        "feeds": {"newRelease": "http://127.0.0.1:1/a.xml", "promotionPackage": "http://127.0.0.1:1/p",
                  "offers": "http://127.0.0.1:1/o.xml", "comingSoon": "http://127.0.0.1:1/c.xml"},
        "network": {"probeAddress": "http://127.0.0.1:1/"}})";
    Game game(cfg);
    if (!game.start()) std::abort();
    Driver& d = game.driver();
    // A restored record may skip a screen or stand elsewhere: a step that
    // finds nothing to do is no failure here.
    for (const char* line : {"wait 17000", "press LanguagePanel.close_btn", "release", "wait 100", "tap start_mc",
                             "wait 100", "tap lpan.a2", "wait 4500", "press titleMc.btnContinue", "release",
                             "press titleMc.btnPlay", "release", "wait 3000", "background", "foreground",
                             "press continu", "release", "wait 3000"})
        d.runLine(line);
    if (auto* copy = game.shell().findPart<CloudCopy>()) {
        game.runtime().handle([&] { copy->adoptCloudRecord(cloud); });
        d.runLine("wait 2000");
    }
    return 0;
}

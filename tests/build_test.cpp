// The build as its users meet it: a bare configure, the presets, the install
// played from a fresh prefix, and the programs' answers to --version, --help
// and a headless run with nothing to play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/data_folder.h"
#include "run_command.h"
#include "temp_folder.h"

using namespace vella;
using namespace vella::testing;
namespace fs = std::filesystem;

namespace {

const std::string kCmake = VELLA_CMAKE;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// "NAME:TYPE=VALUE" of a configured build's cache.
std::string cached(const std::string& buildDir, const std::string& name) {
    std::istringstream cache(slurp(buildDir + "/CMakeCache.txt"));
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(name + ":", 0) == 0) return line.substr(line.find('=') + 1);
    return "<unset>";
}

TEST(Configure, BareConfigureBuildsTheGameAloneWithoutTestLibraries) {
    TempFolder bin;
    // GoogleTest and Google Benchmark made unfindable: a player's build
    // must not ask for them.
    Ran cfg = run(kCmake + " -S " VELLA_SOURCE_DIR " -B " + bin.path() +
                  " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON");
    ASSERT_EQ(cfg.status, 0) << cfg.output;
    EXPECT_EQ(cached(bin.path(), "VELLA_TESTS"), "OFF");
    EXPECT_EQ(cached(bin.path(), "VELLA_BENCH"), "OFF");
    Ran targets = run(kCmake + " --build " + bin.path() + " --target help");
    ASSERT_EQ(targets.status, 0) << targets.output;
    for (const char* t : {"vellamora", "packages"}) EXPECT_NE(targets.output.find(t), std::string::npos) << t;
    for (const char* t : {"vella_tests", "vella_bench"}) EXPECT_EQ(targets.output.find(t), std::string::npos) << t;
}

TEST(Configure, EveryPresetConfiguresWithItsOptions) {
    struct Case {
        const char* preset;
        const char* buildType;
        const char* tests;
        const char* sanitize;
        const char* fuzz;
    };
    const Case cases[] = {
        {"release", "Release", "ON", "OFF", "OFF"},
        {"debug", "Debug", "ON", "OFF", "OFF"},
        {"sanitize", "RelWithDebInfo", "ON", "ON", "OFF"},
        {"fuzz", "RelWithDebInfo", "OFF", "OFF", "ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        TempFolder bin;
        Ran cfg = run("cd " VELLA_SOURCE_DIR " && " + kCmake + " --preset " + c.preset + " -B " + bin.path());
        ASSERT_EQ(cfg.status, 0) << cfg.output;
        EXPECT_EQ(cached(bin.path(), "CMAKE_BUILD_TYPE"), c.buildType);
        EXPECT_EQ(cached(bin.path(), "VELLA_TESTS"), c.tests);
        EXPECT_EQ(cached(bin.path(), "VELLA_BENCH"), c.tests);
        EXPECT_EQ(cached(bin.path(), "VELLA_SANITIZE"), c.sanitize);
        EXPECT_EQ(cached(bin.path(), "VELLA_FUZZ"), c.fuzz);
    }
}

// Installed into a fresh prefix, the program finds its data there and plays
// level 2 to its results while the build folder is out of its reach: hidden
// under an empty folder where user namespaces allow it, and in any case its
// data folder named nowhere in the installed program.
TEST(Install, FreshPrefixPlaysLevelTwoWithoutTheBuildFolder) {
    TempFolder prefix, run_dir;
    Ran inst = run(kCmake + " --install " VELLA_BINARY_DIR " --strip --prefix " + prefix.path());
    ASSERT_EQ(inst.status, 0) << inst.output;
    const std::string program = prefix.file("bin/vellamora");
    const std::string data = prefix.file("share/vellamora");
    ASSERT_TRUE(fs::exists(program));
    for (const char* f : {"packages/AppShell.vpk", "packages/VLM_2.vpk", "settings.json", "descriptor.json"})
        EXPECT_TRUE(fs::exists(data + "/" + f)) << f;
    // The tests' own packages stay in the build.
    EXPECT_FALSE(fs::exists(data + "/packages/TestLevel.vpk"));
    EXPECT_FALSE(fs::exists(data + "/packages/.checked"));
    // (A sanitized program keeps its sources' paths for its reports: only
    // the data folder counts.)
    EXPECT_EQ(slurp(program).find(VELLA_DEFAULT_DATA), std::string::npos) << "the program names the build's data";

    fs::copy_file(VELLA_SOURCE_DIR "/levels/level02/walkthrough.play", run_dir.file("walkthrough.play"));
    const std::string play = program + " --headless --data-dir " + run_dir.file("data") + " --shots " +
                             run_dir.path() + " --play " + run_dir.file("walkthrough.play");
    std::string cmd = "cd " + run_dir.path() + " && " + play;
    if (run("unshare -r -m true").status == 0)
        cmd = "unshare -r -m sh -c 'mount -t tmpfs none " VELLA_BINARY_DIR " && " + cmd + "'";
    else
        std::cout << "no user namespaces here: the build folder stays visible\n";
    Ran played = run("timeout 300 " + cmd);
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("> expect level cong"), std::string::npos) << played.output;
    EXPECT_GT(fs::file_size(run_dir.file("l2-results.png")), 1000u);

    // --packages still wins over the folder the program found.
    TempFolder empty;
    Ran elsewhere = run(program + " --headless --data-dir " + run_dir.file("data2") + " --packages " + empty.path() +
                        " --play " + run_dir.file("walkthrough.play"));
    EXPECT_EQ(elsewhere.status, 1) << elsewhere.output;
    EXPECT_NE(elsewhere.output.find(empty.file("AppShell.vpk")), std::string::npos) << elsewhere.output;
}

TEST(Install, DataIsFoundBesideTheProgramOrInItsPrefix) {
    TempFolder root;
    auto make = [&](const std::string& dir) { fs::create_directories(root.file(dir)); };
    make("build/data/packages");
    make("both/data/packages");
    make("share/vellamora/packages");
    make("bin");
    make("far/away/lonely");
    struct Case {
        const char* program;
        const char* found;  // "" for none
        size_t tried;
    };
    const Case cases[] = {
        {"build", "build/data", 1},
        {"bin", "share/vellamora", 2},
        {"both", "both/data", 1},  // a build's own data comes first
        {"far/away/lonely", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        DataFolder f = findDataFolder(root.file(c.program) + "/", "../share/vellamora");
        EXPECT_EQ(f.path, *c.found ? root.file(c.found) : "");
        EXPECT_EQ(f.tried.size(), c.tried);
    }
}

// What a deleted or renamed package source left in the package folder goes,
// with its folder of files; what the sources make and anything else stays.
TEST(Packages, PruningKeepsExactlyWhatTheSourcesMake) {
    TempFolder dir;
    const std::string folder = dir.file("packages");
    for (const char* d : {"packages/Kept", "packages/Gone"}) fs::create_directories(dir.file(d));
    for (const char* f : {"packages/Kept.vpk", "packages/Kept/a.png", "packages/Gone.vpk", "packages/Gone/a.png",
                          "packages/Orphan.vpk", "packages/.checked"})
        std::ofstream(dir.file(f)) << "x";
    std::ofstream(dir.file("list.txt")) << folder << "/Kept.vpk\n" << folder << "/Other.vpk\n";
    Ran r = run(kCmake + " -DFOLDER=" + folder + " -DLIST=" + dir.file("list.txt") +
                " -P " VELLA_SOURCE_DIR "/tools/prune_packages.cmake");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* f : {"Kept.vpk", "Kept/a.png", ".checked"}) EXPECT_TRUE(fs::exists(folder + "/" + f)) << f;
    for (const char* f : {"Gone.vpk", "Gone", "Orphan.vpk"}) EXPECT_FALSE(fs::exists(folder + "/" + f)) << f;
}

TEST(Tools, VersionAndHelpAnswerAndHeadlessAloneIsRefusedBeforeStarting) {
    TempFolder data;
    const std::string game = VELLA_BINARY;
    struct Case {
        std::string cmd;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {game + " --version", 0, std::string("vellamora ") + VELLA_VERSION + "\n"},
        {game + " --help", 0, "usage: vellamora"},
        {VELLA_VPACK " --help", 0, "usage: vpack compile"},
        {VELLA_VSIGN " --help", 0, "usage: vsign keygen"},
        {VELLA_VPACK " nonsense", 2, "usage: vpack"},
        {game + " --headless --data-dir " + data.file("fresh"), 2, "--headless needs --play SCRIPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        Ran r = run(c.cmd);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // Refused before anything started: not even the data folder was made.
    EXPECT_FALSE(fs::exists(data.file("fresh")));
}

}  // namespace

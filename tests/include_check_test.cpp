// The build's include check: a quoted include that the compiler would find
// beside the including file, past the library's view, stops the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/run_command.h"
#include "tests/temp_folder.h"

namespace {

using vella::testing::run;
using vella::testing::TempFolder;

struct IncludeCheck : ::testing::Test {
    TempFolder tree;

    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(tree.file(rel)).parent_path());
        std::ofstream(tree.file(rel)) << text;
    }
    vella::testing::Ran check(const std::string& folder, const std::string& sees) {
        return run(std::string(VELLA_CMAKE) + " -DROOT=" + tree.path() + " -DFOLDER=" + folder + " -DSEES=" + sees +
                   " -P " VELLA_SOURCE_DIR "/tools/check_includes.cmake");
    }
};

TEST_F(IncludeCheck, IncludesNamedFromTheTopOfTheTreeInTheViewPass) {
    write("economy/coins_and_rewards.h", "#pragma once\n");
    write("shell/charging.h", "#pragma once\n");
    write("engine/level_tables.h", "#pragma once\n");
    write("engine/game_mc.cpp",
          "#include <vector>\n"
          "#include \"shell/charging.h\"\n"
          "  #  include \"engine/level_tables.h\"  // indented, with a comment\n");
    vella::testing::Ran r = check("engine", "platform,shell,engine");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(IncludeCheck, AnIncludeTheViewWouldNotFindStopsTheBuildNamingIt) {
    write("economy/coins_and_rewards.h", "#pragma once\n");
    write("engine/level_tables.h", "#pragma once\n");
    write("engine/parts/hud.cpp", "#include \"../../economy/coins_and_rewards.h\"\n");
    write("engine/game_mc.cpp",
          "#include \"../economy/coins_and_rewards.h\"\n"
          "#include \"./level_tables.h\"\n"
          "#include \"level_tables.h\"\n"
          "#include \"economy/coins_and_rewards.h\"\n"
          "#include \"engine/level_tables.h\"\n");
    vella::testing::Ran r = check("engine", "platform,shell,engine");
    EXPECT_NE(r.status, 0);
    for (const char* fault : {
             "engine/game_mc.cpp: #include \"../economy/coins_and_rewards.h\" is written relative to the file (it "
             "reaches economy/coins_and_rewards.h)",
             "engine/game_mc.cpp: #include \"./level_tables.h\" is written relative to the file (it reaches "
             "engine/level_tables.h)",
             "engine/game_mc.cpp: #include \"level_tables.h\" is not in a folder engine may include (platform shell "
             "engine)",
             "engine/game_mc.cpp: #include \"economy/coins_and_rewards.h\" is not in a folder engine may include",
             "engine/parts/hud.cpp: #include \"../../economy/coins_and_rewards.h\" is written relative to the file",
         })
        EXPECT_NE(r.output.find(fault), std::string::npos) << fault << "\n" << r.output;
    EXPECT_EQ(r.output.find("\"engine/level_tables.h\""), std::string::npos) << r.output;
}

}  // namespace

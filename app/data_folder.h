// Where the shipped data (packages, settings, descriptor) is when no
// --packages names it: beside the program in a build, or in the share folder
// of the prefix it was installed into.
#pragma once

#include <string>
#include <vector>

namespace vella {

struct DataFolder {
    std::string path;                  // holds packages/; empty when none was found
    std::vector<std::string> tried;    // the folders looked at, in order, for the error
};

// programDir: the folder the program runs from (SDL_GetBasePath).
// fromProgram: the install's data folder relative to its program folder.
DataFolder findDataFolder(const std::string& programDir, const std::string& fromProgram);

}  // namespace vella

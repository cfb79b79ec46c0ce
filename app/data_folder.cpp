#include "app/data_folder.h"

#include <filesystem>

namespace vella {

DataFolder findDataFolder(const std::string& programDir, const std::string& fromProgram) {
    namespace fs = std::filesystem;
    DataFolder found;
    const fs::path base(programDir);
    for (const fs::path& candidate : {base / "data", base / fromProgram}) {
        const std::string dir = candidate.lexically_normal().string();
        found.tried.push_back(dir);
        std::error_code ec;
        if (fs::is_directory(candidate / "packages", ec)) {
            found.path = dir;
            break;
        }
    }
    return found;
}

}  // namespace vella

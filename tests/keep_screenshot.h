// Pictures a test draws are kept for a person to look at when
// VELLA_KEEP_SCREENSHOTS names a folder: copied there as `as` (default: the
// picture's own file name).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vella::testing {

inline void keepScreenshot(const std::string& path, const std::string& as = {}) {
    const char* keep = std::getenv("VELLA_KEEP_SCREENSHOTS");
    if (!keep) return;
    const std::string name = as.empty() ? std::filesystem::path(path).filename().string() : as;
    std::filesystem::copy_file(path, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace vella::testing

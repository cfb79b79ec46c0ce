#include "platform/phone/desktop/desktop_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/file_system.h"
#include "platform/core/json.h"

namespace vella {

DesktopAnalytics::DesktopAnalytics(const Clock& clock, std::string privateDir, ServiceMode mode)
    : clock_(clock), path_((std::filesystem::path(privateDir) / "analytics.log").string()), mode_(mode) {}

ServiceResult DesktopAnalytics::initialise() {
    switch (mode_) {
        case ServiceMode::Missing: return ServiceResult::failure(Outcome::Unsupported, "analytics not available");
        case ServiceMode::Fail: return ServiceResult::failure(Outcome::Failed, "analytics set-up failed");
        case ServiceMode::Refuse: return ServiceResult::failure(Outcome::Refused, "analytics consent withheld");
        case ServiceMode::Working: break;
    }
    return ServiceResult::success();
}

void DesktopAnalytics::logEvent(const std::string& name, const EventParams& params) {
    if (mode_ != ServiceMode::Working) return;
    nlohmann::json j = {{"time", clock_.wallSeconds()}, {"event", name}, {"params", nlohmann::json::object()}};
    for (const auto& [k, v] : params) j["params"][k] = v;
    const std::string line = dumpJson(j) + "\n";
    // One write of a whole line with O_APPEND: lines never interleave.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    std::string why;
    int fd = openRegularForWriting(path_, O_CREAT | O_APPEND, &why);
    if (fd < 0) {
        std::fprintf(stderr, "analytics: cannot append to %s: %s\n", path_.c_str(), why.c_str());
        return;
    }
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::fprintf(stderr, "analytics: cannot append to %s\n", path_.c_str());
    ::close(fd);
}

}  // namespace vella

// The desktop's analytics: each event becomes one JSON line
// {"time":..., "event":..., "params":{...}} appended to analytics.log in
// private storage. Missing, Fail (set-up failed) and Refuse (no consent)
// record nothing.
#pragma once

#include <map>
#include <string>

#include "platform/phone/analytics.h"

namespace vella {

class DesktopAnalytics final : public Analytics {
public:
    DesktopAnalytics(const Clock& clock, std::string privateDir, ServiceMode mode = ServiceMode::Working);

    bool supported() const override { return mode_ != ServiceMode::Missing; }
    ServiceResult initialise() override;
    void logEvent(const std::string& name, const EventParams& params) override;

    void setMode(ServiceMode m) { mode_ = m; }
    ServiceMode mode() const { return mode_; }
    const std::string& logPath() const { return path_; }

private:
    const Clock& clock_;
    std::string path_;
    ServiceMode mode_;
};

}  // namespace vella

// The desktop's push service. The authorisation and the device token are
// kept in private storage (push.json), so a grant given now reads as
// authorised at the next start, as on a phone. Refuse: the player denies
// notifications; Fail: registration and the request fail; Missing: not
// supported. deliver() and selectAction() play an arriving notification.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/push.h"

namespace vella {

class DesktopPush final : public Push {
public:
    DesktopPush(Scheduler& scheduler, std::string privateDir, ServiceMode mode = ServiceMode::Working);

    bool supported() const override { return mode_ != ServiceMode::Missing; }
    void configure(const PushConfig& config) override;
    PushAuthorisation authorisation() const override;
    void requestAuthorisation() override;
    bool canOpenDeviceSettings() const override { return supported(); }
    void openDeviceSettings() override;
    void registerDevice() override;

    void deliver(const PushNotification& n);
    void selectAction(const std::string& actionId, const PushNotification& n);

    void setMode(ServiceMode m) { mode_ = m; }
    ServiceMode mode() const { return mode_; }
    const PushConfig& config() const { return config_; }
    int settingsOpened() const { return settingsOpened_; }
    int64_t replyMs = 200;

private:
    void loadState();
    void saveState();

    Scheduler& scheduler_;
    std::string statePath_;
    ServiceMode mode_;
    Owner owner_;
    PushConfig config_;
    PushAuthorisation stored_ = PushAuthorisation::NotDetermined;
    std::string token_;
    int settingsOpened_ = 0;
};

}  // namespace vella

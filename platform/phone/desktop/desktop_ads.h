// The desktop's video: a short overlay drawn by the shell through `overlay`,
// which turns into the reward after showMs. Refuse: the viewer closes it
// early (dismissed, no reward). Fail: no video ever loads. Missing: not
// supported, every call answers with an error.
#pragma once

#include <functional>
#include <string>

#include "platform/phone/ads.h"

namespace vella {

class DesktopRewardedVideo final : public RewardedVideo {
public:
    explicit DesktopRewardedVideo(Scheduler& scheduler, ServiceMode mode = ServiceMode::Working);
    ~DesktopRewardedVideo() override;  // takes down an overlay still shown

    bool supported() const override { return mode_ != ServiceMode::Missing; }
    void load(const std::string& adUnitId) override;
    bool isLoaded() const override { return loaded_; }
    bool isShowing() const override { return showing_; }
    void show() override;

    void setMode(ServiceMode m) { mode_ = m; }
    ServiceMode mode() const { return mode_; }

    std::function<void(bool visible)> overlay;
    int64_t loadMs = 500;
    int64_t showMs = 3000;
    Reward reward{"coins", 1};

private:
    void error(std::string why);

    Scheduler& scheduler_;
    ServiceMode mode_;
    Owner owner_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool overlayOn_ = false;
};

}  // namespace vella

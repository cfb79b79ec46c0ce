#include "platform/phone/desktop/desktop_ads.h"

#include <cstdio>

namespace vella {

DesktopRewardedVideo::DesktopRewardedVideo(Scheduler& scheduler, ServiceMode mode) : scheduler_(scheduler), mode_(mode) {}

DesktopRewardedVideo::~DesktopRewardedVideo() {
    if (overlayOn_ && overlay) overlay(false);
}

void DesktopRewardedVideo::error(std::string why) {
    std::fprintf(stderr, "rewarded video: %s\n", why.c_str());
    scheduler_.post(owner_, [this, why] { onError.emit(why); });
}

void DesktopRewardedVideo::load(const std::string& adUnitId) {
    if (mode_ == ServiceMode::Missing) return error("not supported on this device");
    if (adUnitId.empty()) return error("no ad unit id");
    if (loaded_ || loading_) return;  // one video at a time, as the real service
    loading_ = true;
    const ServiceMode mode = mode_;
    scheduler_.delay(owner_, loadMs, [this, mode] {
        loading_ = false;
        if (mode == ServiceMode::Fail) {
            std::fprintf(stderr, "rewarded video: no video available\n");
            onError.emit("no video available");
            return;
        }
        loaded_ = true;
        onLoaded.emit();
    });
}

void DesktopRewardedVideo::show() {
    if (mode_ == ServiceMode::Missing) return error("not supported on this device");
    if (showing_) return error("a video is already showing");
    if (!loaded_) return error("no video loaded");
    loaded_ = false;  // a video plays once; the caller loads the next
    showing_ = true;
    const bool watched = mode_ != ServiceMode::Refuse;
    scheduler_.post(owner_, [this] {
        overlayOn_ = true;
        if (overlay) overlay(true);
        onOpened.emit();
    });
    scheduler_.delay(owner_, showMs, [this, watched] {
        showing_ = false;
        overlayOn_ = false;
        if (overlay) overlay(false);
        if (watched) onReward.emit(reward);
        onDismissed.emit();
    });
}

}  // namespace vella

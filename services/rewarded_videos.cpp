#include "services/rewarded_videos.h"

#include "platform/phone/ads.h"
#include "shell/pause_api.h"
#include "shell/shell_events.h"
#include "shell/shell_frames.h"

namespace vella {

using online::hide;

void RewardedVideos::arrived(int frame) {
    if (frame != kPurchase) return;
    IWantToSeeVideoNow = false;
    ads_var = false;
    InitAdverts();
}

void RewardedVideos::InitAdverts() {
    const ShellContext& ctx = core().context();
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return;
    videoOwner_.cancelAll();  // one set of listeners, however often "purchase" comes
    ads->onOpened.connect(videoOwner_, [this] {
        rewardDue_ = true;
        ads_var = false;
        R_openedHandler();
    });
    ads->onReward.connect(videoOwner_, [this](const Reward&) {
        // Watched to its end: the video's coins, once, whatever the service reports.
        if (!rewardDue_) return;
        rewardDue_ = false;
        ads_var = true;
        if (auto* rewards = core().findPart<VideoRewards>()) rewards->videoRewarded();
    });
    ads->onDismissed.connect(videoOwner_, [this] {
        rewardDue_ = false;
        R_closedHandler();
    });
    ads->onLoaded.connect(videoOwner_, [this] {
        if (!IWantToSeeVideoNow) return;
        IWantToSeeVideoNow = false;
        playRewardedVideo();
    });
    ads->onError.connect(videoOwner_, [this](const std::string& why) {
        IWantToSeeVideoNow = false;
        core().notify("rewarded video: " + why);
    });
    ads->load(ctx.settings.rewardedAdUnitId);
}

bool RewardedVideos::playRewardedVideo() {
    const ShellContext& ctx = core().context();
    RewardedVideo* ads = ctx.ads;
    if (!ads || !ads->supported()) return false;
    if (ads->isShowing()) return true;  // a second tap waits for the same video
    if (!ads->isLoaded()) {
        ads->load(ctx.settings.rewardedAdUnitId);  // for the next tap
        return false;
    }
    ads->show();
    return true;
}

void RewardedVideos::R_openedHandler() {
    hide(find("Hmc1.mcHintPuzzleContainer.spinner"));
    shell_events::rewardVideoSuccess(core().context().analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->deActivate();
}

void RewardedVideos::R_closedHandler() {
    const ShellContext& ctx = core().context();
    hide(find("Hmc1.mcHintPuzzleContainer.spinner"));
    shell_events::rewardVideoSuccess(ctx.analytics);
    if (auto* pause = core().findPart<PauseApi>()) pause->continueFun();
    if (ctx.ads) ctx.ads->load(ctx.settings.rewardedAdUnitId);
}

}  // namespace vella

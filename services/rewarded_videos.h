// Rewarded videos: one set of listeners on the device's video service, the
// pause while a video plays, and the economy's coins once per video watched
// to its end. The economy's video buttons reach it as RewardedVideoPlayer.
#pragma once

#include "services/online_parts.h"
#include "shell/charging.h"

namespace vella {

class RewardedVideos : public OnlinePart, public RewardedVideoPlayer {
public:
    using OnlinePart::OnlinePart;

    // "purchase": the first video is asked for.
    void arrived(int frame) override;

    // False when no video is ready (one is asked for, for the next tap).
    bool playRewardedVideo() override;
    void InitAdverts();
    void R_openedHandler();
    void R_closedHandler();
    bool IWantToSeeVideoNow = false, ads_var = false;

private:
    Owner videoOwner_;
    bool rewardDue_ = false;  // a video opened and has not paid yet
};

}  // namespace vella

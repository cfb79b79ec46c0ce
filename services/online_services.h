// The online services: one shell part per concern, each with its own owner,
// fields and saved keys. The rest of the game reaches them through the
// narrow interfaces of shell/online_api.h (and RewardedVideoPlayer); they
// reach each other only through those of services/online_parts.h.
#pragma once

#include "services/cloud_copy.h"
#include "services/connectivity.h"
#include "services/games_and_leaderboard.h"
#include "services/cross_promotion.h"
#include "services/push_registration.h"
#include "services/release_feeds.h"
#include "services/rewarded_videos.h"
#include "services/support_mail.h"

namespace vella {

// Adds the online services' parts to `shell` (anything with addPart<P>()),
// in the order their hooks run on a frame: the cloud copy's state is reset
// before the silent sign-in can start its first comparison.
template <class Shell>
void addOnlineServices(Shell& shell) {
    shell.template addPart<RewardedVideos>();
    shell.template addPart<Connectivity>();
    shell.template addPart<CloudCopy>();
    shell.template addPart<GamesAndLeaderboard>();
    shell.template addPart<CrossPromotion>();
    shell.template addPart<PushRegistration>();
    shell.template addPart<ReleaseFeeds>();
    shell.template addPart<SupportMail>();
}

}  // namespace vella

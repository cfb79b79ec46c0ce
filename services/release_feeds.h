// The release feeds: coming soon (the levels announced, a saved key) and the
// offer feed's update notice, with the update reward on the map once the
// running version is the one announced.
#pragma once

#include <string>

#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class ReleaseFeeds : public OnlinePart, public UpdateReward {
public:
    explicit ReleaseFeeds(ShellCore& core);

    // "ganalytics": coming soon; "admob": the offer feed; "preloader" and
    // the map: the update reward.
    void arrived(int frame) override;

    bool updateRewardDue() const override;

    void ComingSoon();
    void LoadExternalOffers();
    void processUpdateXML(const std::string& id);
    std::string version1;        // the version the offer feed announced
    std::string ReleasedLevels;  // saved
};

}  // namespace vella

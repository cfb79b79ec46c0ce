// What the shell and its screens need of the online services: the network's
// last verdict, the update notice's test, the support links, and a signal
// when the network comes or goes. The services implement it.
#pragma once

#include <string>

#include "platform/phone/services.h"

namespace vella {

class OnlineApi {
public:
    virtual ~OnlineApi() = default;
    // The connectivity monitor last found the network unreachable.
    virtual bool networkFailed() const = 0;
    // The update notice was shown and the running version is the announced one.
    virtual bool updateRewardDue() const = 0;
    // The support mail's texts in the current language.
    virtual void ContactDetails() = 0;
    // The support mail as a link, with the copy addresses or without.
    virtual std::string supportMail(bool withCopies) const = 0;
    // LearderValue := the completed levels among 1 to 50, a number, with its
    // record key (the leaderboard score and the cloud comparison value).
    virtual void setLeaderValue(int completed) = 0;
    // The links of the in-level settings panel.
    virtual void EmailQel1c() = 0;
    virtual void FbQel1c() = 0;
    virtual void InstaQel1c() = 0;
    virtual void TweetQel1c() = 0;
    virtual void WatsappQel1c() = 0;

    // Each verdict of the connectivity monitor that changes it: true when the
    // network is reachable again.
    Signal<bool> connectionChanged;
};

}  // namespace vella

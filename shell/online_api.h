// What the shell, its screens and the level host ask of the online services:
// the network's last verdict, game services (sign-in, switching account, the
// cloud copy of the record, the leaderboard), the results panel's promotion,
// the update notice's test, the support mail and links, and a signal when the
// network comes or goes. The services implement it; a run without them has
// none of it.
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

    // --- game services (the settings screen's and the title's buttons)
    virtual bool isSignedIn() const = 0;
    virtual void login() = 0;
    virtual void SwitchBetweenAccounts() = 0;
    virtual void CheckSnapShots() = 0;
    virtual void showLeaderBoard() = 0;

    // --- completion and leaving a level
    // LearderValue := the completed levels among 1 to 50, a number, with its
    // record key (the leaderboard score and the cloud comparison value).
    virtual void setLeaderValue(int completed) = 0;
    // LearderValue := completedLevels, its record key as decimal text, and
    // the count sent to the leaderboard when signed in.
    virtual void submitScore(int completedLevels) = 0;
    // The cloud copy of the whole record; never overwrites a copy that holds
    // more progress without asking the player.
    virtual void AutoSave() = 0;
    // The cross-promotion on the running level's results panel.
    virtual void xmlfun() = 0;

    // --- support mail and links
    // The support mail's texts in the current language.
    virtual void ContactDetails() = 0;
    // The support mail as a link, with the copy addresses or without.
    virtual std::string supportMail(bool withCopies) const = 0;
    // The settings screen's links (click sound first).
    virtual void EmailQel() = 0;
    virtual void FbQel() = 0;
    virtual void InstaQel() = 0;
    virtual void TweetQel() = 0;
    virtual void WatsappQel() = 0;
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

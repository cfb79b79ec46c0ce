// What the shell, its screens and the level host ask of the online services,
// one narrow interface per caller's need. Each is offered by the services'
// part of that concern and found with ShellCore::findPart; a run without
// that part has none of it, and the caller does without.
#pragma once

#include <string>

#include "platform/phone/services.h"

namespace vella {

// The connectivity monitor's verdict (the level host refuses a remote level
// while the network is down).
class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    // The connectivity monitor last found the network unreachable.
    virtual bool networkFailed() const = 0;
    // Each verdict that changes it: true when the network is reachable again.
    Signal<bool> connectionChanged;
};

// Game services for the settings screen's and the title's buttons.
class GameAccount {
public:
    virtual ~GameAccount() = default;
    virtual bool isSignedIn() const = 0;
    virtual void login() = 0;
    virtual void SwitchBetweenAccounts() = 0;
    virtual void showLeaderBoard() = 0;
};

// What completing a level tells the leaderboard.
class LeaderboardScore {
public:
    virtual ~LeaderboardScore() = default;
    // LearderValue := the completed levels among 1 to 50, a number, with its
    // record key (the leaderboard score and the cloud comparison value).
    virtual void setLeaderValue(int completed) = 0;
    // LearderValue := completedLevels, its record key as decimal text, and
    // the count sent to the leaderboard when signed in.
    virtual void submitScore(int completedLevels) = 0;
};

// The cloud copy of the record: the settings' load and the save after play.
class CloudSave {
public:
    virtual ~CloudSave() = default;
    // The settings' load: the cloud copy, offered against this device's.
    virtual void CheckSnapShots() = 0;
    // The cloud copy of the whole record; never overwrites a copy that holds
    // more progress without asking the player.
    virtual void AutoSave() = 0;
};

// The cross-promotion on the running level's results panel.
class ResultsPromotion {
public:
    virtual ~ResultsPromotion() = default;
    virtual void xmlfun() = 0;
};

// The map's update reward.
class UpdateReward {
public:
    virtual ~UpdateReward() = default;
    // The update notice was shown and the running version is the announced one.
    virtual bool updateRewardDue() const = 0;
};

// The support mail and the links of the settings screens.
class SupportLinks {
public:
    virtual ~SupportLinks() = default;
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
};

}  // namespace vella

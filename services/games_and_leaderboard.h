// Game services and the leaderboard: the silent sign-in of a player who
// signed in on this device before, the sign-in and account switch of the
// settings screen, the leaderboard and its score (LearderValue, a saved key).
// With no game services on the device, each of its buttons says so.
#pragma once

#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class GamesAndLeaderboard : public OnlinePart, public GameAccount, public LeaderboardScore, public SignedInGames {
public:
    static constexpr int64_t kSignInAgainMs = 250;

    explicit GamesAndLeaderboard(ShellCore& core);

    // "ganalytics": the silent sign-in.
    void arrived(int frame) override;

    // --- GameAccount
    bool isSignedIn() const override;
    void login() override;
    void SwitchBetweenAccounts() override;
    void showLeaderBoard() override;

    // --- LeaderboardScore
    void setLeaderValue(int completed) override;
    void submitScore(int completedLevels) override;

    // --- SignedInGames
    GameServices* signedInServices(int popupFrame) override;
    bool signInFailed() const override { return isSignInFailed; }
    int completedLevels() const override { return LearderValue; }

    void CheckPlayGamesServices();
    bool isConnectedToGames = false, isSignInFailed = false;
    int LearderValue = 0;  // saved

private:
    // The sign-in pop-up's face that says this device has no game services.
    static constexpr int kServicesMissingFrame = 3;
    void servicesMissing();
    void signInSilently();
    void signIn();
    void signedIn();
    void swapAccountButtons(bool signedIn);
    // The score's record key is written as decimal text since the last
    // submission, as a number since the last count.
    bool scoreAsText_ = false;
};

}  // namespace vella

// The desktop's game services: saved games and leaderboards live as files
// in a "cloud" folder (beside private storage) that two data folders can
// share, like two devices on one account. Leaderboards keep the best score.
// Fail: sign-in and everything on the "network" fail; Refuse: the player
// declines sign-in; Missing: not supported.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/game_services.h"

namespace vella {

class DesktopGameServices final : public GameServices {
public:
    // deviceDir: where this device remembers that its player signed in
    // (empty: it never remembers).
    DesktopGameServices(Scheduler& scheduler, std::string cloudDir, ServiceMode mode = ServiceMode::Working,
                        std::string deviceDir = {});

    bool supported() const override { return mode_ != ServiceMode::Missing; }
    void checkAvailability(const Owner& owner, Done done) override;
    void signIn(const Owner& owner, Done done) override;
    void signOut(const Owner& owner, Done done) override;
    void signInSilently(const Owner& owner, Done done) override;
    bool isSignedIn() const override { return signedIn_; }
    std::optional<Player> player() const override;

    void submitScore(const Owner& owner, const std::string& board, int64_t score, Done done) override;
    void showLeaderboard(const Owner& owner, const std::string& board, Done done) override;

    void listSavedGames(const Owner& owner, Listed done) override;
    void loadSavedGame(const Owner& owner, const std::string& name, Loaded done) override;
    void writeSavedGame(const Owner& owner, const std::string& name, const std::string& description,
                        const std::string& data, Done done) override;

    void setMode(ServiceMode m) { mode_ = m; }
    ServiceMode mode() const { return mode_; }
    const std::string& cloudDir() const { return dir_; }
    std::optional<int64_t> bestScore(const std::string& board) const;

    int64_t replyMs = 150;

    // Names of saved games and boards: 1 to 100 of A-Z a-z 0-9 . _ -, not
    // starting with a dot.
    static bool validName(const std::string& name);

private:
    // The refusal every call gets in this mode (Missing, Fail, Refuse), if any.
    std::optional<ServiceResult> modeRefusal(bool needsSignIn) const;
    void reply(const Owner& owner, std::function<void()> fn);
    std::string savePath(const std::string& name) const;
    std::string boardPath(const std::string& board) const;
    std::string accountMark() const;
    void rememberAccount(bool signedIn);

    Scheduler& scheduler_;
    std::string dir_;
    std::string deviceDir_;
    ServiceMode mode_;
    Owner self_;
    bool signedIn_ = false;
};

}  // namespace vella

// Game services: availability, sign-in, the player, leaderboards and saved
// games. Every call answers once through its callback on the event loop,
// unless the owner given with it has died.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/services.h"

namespace vella {

struct Player {
    std::string id;
    std::string displayName;
};

struct SavedGameInfo {
    std::string name;
    std::string description;
    int64_t modifiedSeconds = 0;  // wall clock
    size_t size = 0;              // bytes of data
};

class GameServices {
public:
    using Done = std::function<void(const ServiceResult&)>;
    using Listed = std::function<void(const ServiceResult&, const std::vector<SavedGameInfo>&)>;
    using Loaded = std::function<void(const ServiceResult&, const std::string& data)>;

    virtual ~GameServices() = default;
    virtual bool supported() const = 0;
    virtual void checkAvailability(const Owner& owner, Done done) = 0;
    virtual void signIn(const Owner& owner, Done done) = 0;
    virtual void signOut(const Owner& owner, Done done) = 0;
    // Signs in again without asking, as at the start of a phone game, when
    // this device's player signed in before and did not sign out; otherwise
    // it fails and shows nothing.
    virtual void signInSilently(const Owner& owner, Done done) = 0;
    virtual bool isSignedIn() const = 0;
    virtual std::optional<Player> player() const = 0;  // while signed in

    virtual void submitScore(const Owner& owner, const std::string& board, int64_t score, Done done) = 0;
    virtual void showLeaderboard(const Owner& owner, const std::string& board, Done done) = 0;

    virtual void listSavedGames(const Owner& owner, Listed done) = 0;
    virtual void loadSavedGame(const Owner& owner, const std::string& name, Loaded done) = 0;
    virtual void writeSavedGame(const Owner& owner, const std::string& name, const std::string& description,
                                const std::string& data, Done done) = 0;
};

}  // namespace vella

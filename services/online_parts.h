// What the online services' parts share: a base with the few helpers every
// one of them uses, and the narrow interfaces through which the cloud copy
// asks the game services and the connectivity monitors for what it needs.
#pragma once

#include <functional>
#include <string>

#include "platform/phone/game_services.h"
#include "shell/shell_context.h"
#include "shell/shell_part.h"

namespace vella {

namespace online {
inline void hide(Clip* c) {
    if (c) c->visible = false;
}
inline void show(Clip* c) {
    if (c) c->visible = true;
}
// The leaderboard counts the completed levels among these.
constexpr int kLeaderboardLevels = 50;
}  // namespace online

class OnlinePart : public ShellPart {
public:
    using ShellPart::ShellPart;

protected:
    Clip* find(const std::string& path) const { return core().timeline().find(path); }
    // The device's game services, or null when it has none.
    GameServices* games() const {
        GameServices* gs = core().context().games;
        return gs && gs->supported() ? gs : nullptr;
    }
};

// The game services as the cloud copy needs them (the game services part).
class SignedInGames {
public:
    virtual ~SignedInGames() = default;
    // The services when signed in; otherwise null, and the sign-in pop-up
    // shows on its frame `popupFrame` (1: for the cloud, 2: for the
    // leaderboard), or on the face that says the device has none.
    virtual GameServices* signedInServices(int popupFrame) = 0;
    // The last sign-in tapped failed (the automatic cloud save waits).
    virtual bool signInFailed() const = 0;
    // LearderValue: this device's completed levels.
    virtual int completedLevels() const = 0;
};

// What runs once a sign-in succeeds (the cloud copy's first comparison).
class SignInFollowUp {
public:
    virtual ~SignInFollowUp() = default;
    virtual void signedIn() = 0;
};

// The cloud checks on their own monitors (the connectivity part): `then`
// runs once the network answers within the check's time, when signed in.
class NetChecks {
public:
    virtual ~NetChecks() = default;
    virtual void CheckNetBeforeSave(std::function<void()> then) = 0;
    virtual void CheckNetBeforeAutoSave(std::function<void()> then) = 0;
};

}  // namespace vella

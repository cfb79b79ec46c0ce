// The shell is a document (its timeline, the package chain, forwards under
// the names other code calls) and a list of parts. A part is one concern of
// the shell — a screen, coins and rewards, the online services, the pause and
// exit panel — with its own fields, operations and Owner. Parts share the
// small core below and see each other only through narrow interfaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class LevelApi;
class ShellApi;
class ShellPart;
class ShellRecord;
struct ShellContext;

// What every part may use of the shell.
class ShellCore {
public:
    virtual ~ShellCore() = default;
    virtual ShellContext& context() = 0;
    virtual ShellRecord& record() = 0;
    // The shell's timeline: its frames and the clips placed on them.
    virtual Clip& timeline() = 0;
    // Sound and the other calls clips make on the shell.
    virtual ShellApi& api() = 0;
    virtual ClipPtr getClass(const std::string& linkage) = 0;
    // One diagnostic trace.
    virtual void notify(const std::string& line) = 0;
    // Timers of the run's event loop.
    virtual Scheduler& scheduler() = 0;

    // The level in the level area `MC`, or nullptr while none is loaded.
    virtual LevelApi* loadedLevel() = 0;
    // The running level's pause flag on the bridge the levels share.
    virtual void setLevelPaused(bool paused) = 0;
    // The menu music, when music is on; a second start replaces the first.
    virtual void mainplaysound() = 0;
    // The running level's sound after a pause: its flag cleared, its music back.
    virtual void soundreset() = 0;
    // The confirmation before `url` opens outside the game.
    virtual void askToOpen(const std::string& url) = 0;

    // The parts, in the order they were added.
    virtual const std::vector<std::unique_ptr<ShellPart>>& parts() const = 0;
    // The first part that offers interface I (parts reach each other so).
    template <class I>
    I* findPart() const;
    // A service by its interface: the shell's own when it offers I (the
    // navigation, the level slot), else the first part's.
    template <class I>
    I* service() const;
};

class ShellPart {
public:
    explicit ShellPart(ShellCore& core) : core_(core) {}
    virtual ~ShellPart() = default;
    ShellPart(const ShellPart&) = delete;
    ShellPart& operator=(const ShellPart&) = delete;

    // Hooks the shell calls, in the order the parts were added.
    // The shell arrived on `frame` (after the shell's own script for it).
    virtual void arrived(int /*frame*/) {}
    // The application went to the background / came back and continued.
    virtual void paused() {}
    virtual void continued() {}
    // The back key; true when the part took it (no later part sees it).
    virtual bool backKey() { return false; }

protected:
    ShellCore& core() const { return core_; }
    // Everything the part arms (listeners, timers, tweens, signals) is owned
    // by this, so it all goes quiet when the part does.
    Owner owner;

private:
    ShellCore& core_;
};

template <class I>
I* ShellCore::findPart() const {
    for (const auto& p : parts())
        if (auto* i = dynamic_cast<I*>(p.get())) return i;
    return nullptr;
}

template <class I>
I* ShellCore::service() const {
    if (auto* own = dynamic_cast<I*>(const_cast<ShellCore*>(this))) return own;
    return findPart<I>();
}

}  // namespace vella

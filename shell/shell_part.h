// The shell is a document (its timeline, the package chain, forwards under
// the names other code calls) and a list of parts. A part is one concern of
// the shell — a screen, coins and rewards, the online services, the pause and
// exit panel — with its own fields, operations and Owner. Parts share the
// small core below and see each other only through narrow interfaces.
#pragma once

#include <string>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class ShellApi;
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

}  // namespace vella

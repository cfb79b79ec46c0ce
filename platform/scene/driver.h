// Plays the game the way a player does, from a text script or from test code:
// taps on clips named by their instance names, drags, the back key, going to
// the background, waiting on the virtual clock, screenshots and checks.
//
// A PATH is an instance name or a dot-separated tail of instance names
// ("zoom1", "mc5.scroll1") that must match exactly one clip on the stage
// (shown clips first), or an alias the game registers ("shell", "level").
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/runtime.h"

namespace vella {

class Driver {
public:
    explicit Driver(Runtime& rt, std::ostream* log = nullptr) : rt_(rt), log_(log) {}

    void setAlias(const std::string& name, std::function<Clip*()> resolve) { aliases_[name] = std::move(resolve); }
    // Writes a PNG of the stage; returns false with a reason on failure.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Where relative screenshot names go.
    std::string shotsDir;
    // Lets game time pass; default: the runtime's virtual clock. A window
    // plays the steps at real speed through its own loop instead.
    std::function<void(int64_t ms)> passTime;

    // The longest wait a step may ask for: one day of game time.
    static constexpr int64_t kMaxWaitMs = int64_t(24) * 60 * 60 * 1000;
    // Longer script lines are bad steps, shown cut.
    static constexpr size_t kMaxLineBytes = 1000;

    // Each step returns false and sets error() on failure.
    bool wait(int64_t ms);
    bool tap(const std::string& path);
    bool press(const std::string& path);
    bool release();
    bool drag(const std::string& from, const std::string& onto);
    bool back();
    bool background();
    bool foreground();
    bool shot(const std::string& file);
    bool show(const std::string& path, std::string* out = nullptr);
    bool expect(const std::string& path, const std::string& label);

    // One script line ("tap zoom1"); blank lines and # comments do nothing.
    bool runLine(const std::string& line);
    // A whole script; stops at the first failing step. Line numbers in errors.
    bool runScript(std::istream& in);

    Clip* resolve(const std::string& path);  // null with error() set
    std::vector<Clip*> matches(const std::string& path);
    const std::string& error() const { return error_; }

private:
    bool fail(std::string msg);
    bool pointAt(Clip* c, const std::string& verb, double& sx, double& sy);
    // Resolves the path and puts the finger down on the clip.
    bool fingerDown(const std::string& path, const std::string& verb);
    void say(const std::string& line);
    void advance(int64_t ms);

    Runtime& rt_;
    std::ostream* log_;
    std::map<std::string, std::function<Clip*()>> aliases_;
    std::string error_;
    bool pressed_ = false;
};

}  // namespace vella

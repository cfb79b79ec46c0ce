// Time for the whole game from one injectable clock: the millisecond clock,
// the wall-clock date, one-shot delays, repeating intervals and callbacks
// posted onto the event loop. Every callback has an Owner; when the owner dies
// (or cancels), its callbacks never run.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace vella {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;          // monotonic milliseconds
    virtual int64_t wallSeconds() const = 0;    // seconds since the epoch
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    int64_t wallSeconds() const override;
};

// Tests and headless play: time moves only when told.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t wallStart = 1798675200 /* 2027-01-01 */) : wall0_(wallStart) {}
    int64_t nowMs() const override { return now_; }
    int64_t wallSeconds() const override { return wall0_ + now_ / 1000; }
    void setMs(int64_t ms) { now_ = ms; }
    void advance(int64_t ms) { now_ += ms; }
    void setWall(int64_t seconds) { wall0_ = seconds - now_ / 1000; }

private:
    int64_t now_ = 0;
    int64_t wall0_;
};

// Embed one in anything that starts callbacks. Every timer, delayed or posted
// callback, tween, pointer listener, per-frame handler, poller, application
// event handler and sound takes one; there is no way to start them without.
// One rule for when they stop: when their owner dies (or cancelAll() runs),
// and, for what is attached to a clip (its listeners, its tweens), when that
// clip dies. A level's code passes the level's owner even for what it attaches
// to shell clips, so unloading the level silences it all.
class Owner {
public:
    Owner() : token_(std::make_shared<char>(0)) {}
    Owner(const Owner&) : Owner() {}             // a copy owns nothing yet
    Owner& operator=(const Owner&) { return *this; }
    ~Owner() = default;
    std::weak_ptr<void> token() const { return token_; }
    void cancelAll() { token_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<void> token_;
};

using TimerId = uint64_t;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    TimerId delay(const Owner& owner, int64_t ms, std::function<void()> fn);
    TimerId interval(const Owner& owner, int64_t ms, std::function<void()> fn);
    // Runs at the next pump of the event loop (network and loader callbacks).
    TimerId post(const Owner& owner, std::function<void()> fn) { return delay(owner, 0, std::move(fn)); }
    void cancel(TimerId id);
    bool isActive(TimerId id) const;

    // Runs every callback due by now, earliest first (posting order among
    // equals). Returns how many ran.
    int runDue();
    // Due time of the earliest live callback, or -1.
    int64_t nextDue() const;
    // Due time of the earliest live one-shot callback (a delay or a post), or
    // -1: what repeats for ever (a clock, a poll) is left out.
    int64_t nextOneShotDue() const;
    size_t liveCount() const;

    // Called after each callback returns (the runtime flushes frame scripts).
    std::function<void()> afterCallback;

    const Clock& clock() const { return clock_; }

private:
    struct Entry {
        TimerId id;
        int64_t due;
        int64_t period;  // 0: one-shot
        std::weak_ptr<void> owner;
        std::shared_ptr<std::function<void()>> fn;
    };
    void prune();

    const Clock& clock_;
    std::vector<Entry> entries_;
    TimerId next_ = 1;
};

}  // namespace vella

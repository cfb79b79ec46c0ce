#include "platform/core/clock.h"

#include <algorithm>
#include <chrono>

namespace vella {

int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TimerId Scheduler::delay(const Owner& owner, int64_t ms, std::function<void()> fn) {
    TimerId id = next_++;
    entries_.push_back({id, clock_.nowMs() + std::max<int64_t>(ms, 0), 0, owner.token(),
                        std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

TimerId Scheduler::interval(const Owner& owner, int64_t ms, std::function<void()> fn) {
    TimerId id = next_++;
    int64_t period = std::max<int64_t>(ms, 1);
    entries_.push_back({id, clock_.nowMs() + period, period, owner.token(),
                        std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Scheduler::cancel(TimerId id) {
    for (auto& e : entries_)
        if (e.id == id) e.fn.reset();
}

bool Scheduler::isActive(TimerId id) const {
    for (const auto& e : entries_)
        if (e.id == id) return e.fn && !e.owner.expired();
    return false;
}

void Scheduler::prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.fn || e.owner.expired(); });
}

int Scheduler::runDue() {
    int ran = 0;
    const int64_t now = clock_.nowMs();
    for (;;) {
        prune();
        // Earliest due first; ids break ties so posting order holds.
        Entry* best = nullptr;
        for (auto& e : entries_)
            if (e.due <= now && (!best || e.due < best->due || (e.due == best->due && e.id < best->id)))
                best = &e;
        if (!best) break;
        auto fn = best->fn;
        auto owner = best->owner.lock();
        if (best->period > 0) {
            best->due += best->period;
            // An interval that fell far behind does not replay every missed tick.
            if (best->due <= now - best->period * 4) best->due = now + best->period;
        } else {
            best->fn.reset();
        }
        if (owner && fn) {
            (*fn)();
            ++ran;
            if (afterCallback) afterCallback();
        }
    }
    return ran;
}

int64_t Scheduler::nextDue() const {
    int64_t best = -1;
    for (const auto& e : entries_)
        if (e.fn && !e.owner.expired() && (best < 0 || e.due < best)) best = e.due;
    return best;
}

int64_t Scheduler::nextOneShotDue() const {
    int64_t best = -1;
    for (const auto& e : entries_)
        if (e.period == 0 && e.fn && !e.owner.expired() && (best < 0 || e.due < best)) best = e.due;
    return best;
}

size_t Scheduler::liveCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.fn && !e.owner.expired()) ++n;
    return n;
}

}  // namespace vella

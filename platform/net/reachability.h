// Watches whether an address can be reached: while started, it asks for the
// address's headers at once and then every interval, and reports "available"
// or "unavailable". The first answer after each start is always reported;
// after that only changes are.
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/net/http.h"

namespace vella {

class ReachabilityMonitor {
public:
    enum class Status { Unknown, Available, Unavailable };

    ReachabilityMonitor(HttpClient& http, Scheduler& scheduler, std::string url, int64_t intervalMs = 10000,
                        int64_t probeTimeoutMs = 5000);
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    // Called with "available" or "unavailable" on the event loop.
    std::function<void(const std::string& code)> onStatus;

    void start();  // no effect while running
    void stop();   // drops the probe under way; status() keeps the last verdict
    bool running() const { return running_; }
    Status status() const { return status_; }
    bool available() const { return status_ == Status::Available; }
    const std::string& url() const { return url_; }

    static const char* code(Status s);

private:
    void probe();
    void verdict(Status s);

    HttpClient& http_;
    Scheduler& scheduler_;
    std::string url_;
    int64_t intervalMs_;
    int64_t timeoutMs_;
    Owner owner_;  // timers and the probe of the current run
    bool running_ = false;
    bool reported_ = false;  // something was reported since start()
    bool probing_ = false;
    Status status_ = Status::Unknown;
};

}  // namespace vella

#include "platform/net/reachability.h"

namespace vella {

ReachabilityMonitor::ReachabilityMonitor(HttpClient& http, Scheduler& scheduler, std::string url, int64_t intervalMs,
                                         int64_t probeTimeoutMs)
    : http_(http), scheduler_(scheduler), url_(std::move(url)), intervalMs_(intervalMs), timeoutMs_(probeTimeoutMs) {}

ReachabilityMonitor::~ReachabilityMonitor() = default;

const char* ReachabilityMonitor::code(Status s) {
    switch (s) {
        case Status::Available: return "available";
        case Status::Unavailable: return "unavailable";
        case Status::Unknown: break;
    }
    return "unknown";
}

void ReachabilityMonitor::start() {
    if (running_) return;
    running_ = true;
    reported_ = false;
    scheduler_.post(owner_, [this] { probe(); });
    scheduler_.interval(owner_, intervalMs_, [this] { probe(); });
}

void ReachabilityMonitor::stop() {
    if (!running_) return;
    running_ = false;
    probing_ = false;
    owner_.cancelAll();  // the timers and the probe in flight
}

void ReachabilityMonitor::probe() {
    if (probing_) return;  // a slow probe is not stacked on
    probing_ = true;
    HttpOptions o;
    o.headOnly = true;
    o.timeoutMs = timeoutMs_;
    o.connectTimeoutMs = timeoutMs_;
    o.maxBytes = 64 * 1024;
    http_.fetchText(
        owner_, url_, [this](std::string) { verdict(Status::Available); },
        [this](const HttpError&) { verdict(Status::Unavailable); }, o);
}

void ReachabilityMonitor::verdict(Status s) {
    probing_ = false;
    const bool changed = s != status_;
    status_ = s;
    if ((changed || !reported_) && onStatus) {
        reported_ = true;
        onStatus(code(s));
    } else {
        reported_ = true;
    }
}

}  // namespace vella

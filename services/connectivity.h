// The connectivity monitors: one that follows the network for the whole run
// (its verdict is what NetworkStatus tells the others), and two that start
// only for a cloud check and stop again after it.
#pragma once

#include <functional>
#include <memory>

#include "platform/net/reachability.h"
#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class Connectivity : public OnlinePart, public NetworkStatus, public NetChecks {
public:
    static constexpr int64_t kCloudCheckMs = 3000;

    using OnlinePart::OnlinePart;

    // "admob": the monitors are made and the first starts.
    void arrived(int frame) override;

    bool networkFailed() const override { return isNetworkFailed; }

    void startMonitors();
    void onConnection(bool available);
    // When signed in: starts CloudMonitor (CloudMonitor2) and runs `then`
    // once it finds the network within 3000 ms; otherwise, or when it does
    // not, the monitor is stopped again and nothing runs.
    void CheckNetBeforeSave(std::function<void()> then) override;
    void CheckNetBeforeAutoSave(std::function<void()> then) override;

    std::unique_ptr<ReachabilityMonitor> monitor, CloudMonitor, CloudMonitor2;
    bool isNetworkFailed = false;

private:
    void checkNetBefore(ReachabilityMonitor* m, Owner& check, std::function<void()> then);
    Owner cloudCheck_, autoCheck_;  // the pending check of each cloud monitor
};

}  // namespace vella

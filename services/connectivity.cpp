#include "services/connectivity.h"

#include "platform/scene/library.h"
#include "shell/shell_frames.h"

namespace vella {

using online::hide;

void Connectivity::arrived(int frame) {
    if (frame == kAdmob) startMonitors();
}

void Connectivity::startMonitors() {
    const ShellContext& ctx = core().context();
    if (!ctx.http) return;
    Scheduler& s = core().scheduler();
    monitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    monitor->onStatus = [this](const std::string& code) { onConnection(code == "available"); };
    monitor->start();
    // The cloud monitors start only for a cloud check.
    CloudMonitor = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
    CloudMonitor2 = std::make_unique<ReachabilityMonitor>(*ctx.http, s, ctx.settings.probeAddress);
}

void Connectivity::onConnection(bool available) {
    const bool changed = available == isNetworkFailed;
    if (available) {
        hide(find("internetPopup"));
        if (core().timeline().currentFrame() == kGamePage) hide(find("txtInfo1"));
        isNetworkFailed = false;
    } else {
        isNetworkFailed = true;
    }
    if (changed) connectionChanged.emit(available);
}

void Connectivity::CheckNetBeforeSave(std::function<void()> then) {
    checkNetBefore(CloudMonitor.get(), cloudCheck_, std::move(then));
}

void Connectivity::CheckNetBeforeAutoSave(std::function<void()> then) {
    checkNetBefore(CloudMonitor2.get(), autoCheck_, std::move(then));
}

void Connectivity::checkNetBefore(ReachabilityMonitor* m, Owner& check, std::function<void()> then) {
    if (!m) return;
    GameServices* gs = core().context().games;
    check.cancelAll();
    if (!gs || !gs->isSignedIn()) {
        m->stop();
        return;
    }
    // Stopped after every check, so the next start reports again.
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    m->onStatus = [m, &check, pending](const std::string& code) {
        if (code != "available" || !*pending) return;
        auto run = std::move(*pending);
        *pending = nullptr;
        check.cancelAll();
        m->stop();
        run();
    };
    m->stop();
    m->start();
    core().scheduler().delay(check, kCloudCheckMs, [m, pending] {
        *pending = nullptr;
        m->stop();
    });
}

VELLA_NEEDS(AppShell, {"child:internetPopup"});

}  // namespace vella

#include "platform/phone/desktop/desktop_push.h"

#include <sodium.h>

#include <cstdio>
#include <filesystem>

#include "platform/core/json.h"

namespace vella {

const char* toString(PushAuthorisation a) {
    switch (a) {
        case PushAuthorisation::NotDetermined: return "not determined";
        case PushAuthorisation::Denied: return "denied";
        case PushAuthorisation::Authorised: return "authorised";
    }
    return "?";
}

std::string redactToken(std::string_view token) {
    if (token.size() <= 8) return "(token hidden)";
    return "(token ..." + std::string(token.substr(token.size() - 4)) + ")";
}

DesktopPush::DesktopPush(Scheduler& scheduler, std::string privateDir, ServiceMode mode)
    : scheduler_(scheduler), statePath_((std::filesystem::path(privateDir) / "push.json").string()), mode_(mode) {
    loadState();
}

void DesktopPush::loadState() {
    auto file = readServiceFile(statePath_);
    if (file.missing()) return;
    if (!file.ok()) {
        std::fprintf(stderr, "push: cannot read %s (%s); starting afresh\n", statePath_.c_str(), file.why.c_str());
        return;
    }
    auto j = parseJson(file.bytes);
    if (!j || !j->is_object()) {
        std::fprintf(stderr, "push: %s is damaged; starting afresh\n", statePath_.c_str());
        return;
    }
    const std::string a = textField(*j, "authorisation").value_or("");
    if (a == toString(PushAuthorisation::Authorised)) stored_ = PushAuthorisation::Authorised;
    else if (a == toString(PushAuthorisation::Denied)) stored_ = PushAuthorisation::Denied;
    token_ = textField(*j, "token").value_or("");
}

void DesktopPush::saveState() {
    nlohmann::json j = {{"authorisation", toString(stored_)}, {"token", token_}};
    std::string why;
    if (!writeServiceFile(statePath_, dumpJson(j), &why)) std::fprintf(stderr, "push: %s\n", why.c_str());
}

void DesktopPush::configure(const PushConfig& config) {
    if (!supported()) return;
    config_ = config;
    std::fprintf(stderr, "push: %zu categories, %zu channels\n", config.categories.size(), config.channels.size());
}

PushAuthorisation DesktopPush::authorisation() const {
    if (mode_ == ServiceMode::Refuse) return PushAuthorisation::Denied;
    return stored_;
}

void DesktopPush::requestAuthorisation() {
    if (!supported()) return;
    const ServiceMode mode = mode_;
    scheduler_.delay(owner_, replyMs, [this, mode] {
        if (mode == ServiceMode::Fail) {
            onError.emit("the authorisation request failed");
            return;
        }
        stored_ = mode == ServiceMode::Refuse ? PushAuthorisation::Denied : PushAuthorisation::Authorised;
        saveState();
        onAuthorisationChanged.emit(stored_);
    });
}

void DesktopPush::openDeviceSettings() {
    if (!canOpenDeviceSettings()) return;
    ++settingsOpened_;
    std::fprintf(stderr, "push: the device's notification settings would open here\n");
}

void DesktopPush::registerDevice() {
    if (!supported()) {
        scheduler_.post(owner_, [this] { onRegisterFailed.emit("push is not supported on this device"); });
        return;
    }
    const ServiceMode mode = mode_;
    const bool authorised = authorisation() == PushAuthorisation::Authorised;
    scheduler_.post(owner_, [this] { onRegistering.emit(); });
    scheduler_.delay(owner_, replyMs, [this, mode, authorised] {
        if (!authorised) {
            onRegisterFailed.emit("notifications are not authorised");
            return;
        }
        if (mode == ServiceMode::Fail) {
            std::fprintf(stderr, "push: registration failed\n");
            onRegisterFailed.emit("registration failed (network error)");
            return;
        }
        if (token_.empty() && sodium_init() >= 0) {
            unsigned char raw[32];
            randombytes_buf(raw, sizeof raw);
            char hex[2 * sizeof raw + 1];
            sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
            token_ = hex;
            saveState();
        }
        std::fprintf(stderr, "push: registered %s\n", redactToken(token_).c_str());
        onRegistered.emit(token_);
    });
}

void DesktopPush::deliver(const PushNotification& n) {
    if (!supported() || authorisation() != PushAuthorisation::Authorised) return;
    scheduler_.post(owner_, [this, n] { onNotification.emit(n); });
}

void DesktopPush::selectAction(const std::string& actionId, const PushNotification& n) {
    if (!supported() || authorisation() != PushAuthorisation::Authorised) return;
    scheduler_.post(owner_, [this, actionId, n] { onAction.emit(actionId, n); });
}

}  // namespace vella

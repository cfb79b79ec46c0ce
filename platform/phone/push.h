// Push notifications: the authorisation, the device's notification
// settings, registration with a device token, and the notification and
// action events. Events arrive on the event loop.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/services.h"

namespace vella {

enum class PushAuthorisation { NotDetermined, Denied, Authorised };
const char* toString(PushAuthorisation a);

struct PushAction {
    std::string id;
    std::string title;
    bool destructive = false;
};

struct PushCategory {
    std::string id;
    std::vector<PushAction> actions;
};

struct PushChannel {
    std::string id;
    std::string name;
};

struct PushConfig {
    bool showWhileActive = true;
    std::vector<PushCategory> categories;
    std::vector<PushChannel> channels;
};

struct PushNotification {
    std::string id;
    std::string title;
    std::string body;
    std::string category;
    std::map<std::string, std::string> data;
};

class Push {
public:
    virtual ~Push() = default;
    virtual bool supported() const = 0;
    virtual void configure(const PushConfig& config) = 0;
    virtual PushAuthorisation authorisation() const = 0;
    // Asks the player; answers with onAuthorisationChanged (or onError).
    virtual void requestAuthorisation() = 0;
    virtual bool canOpenDeviceSettings() const = 0;
    virtual void openDeviceSettings() = 0;
    // onRegistering, then onRegistered(token) or onRegisterFailed(why).
    virtual void registerDevice() = 0;

    Signal<PushAuthorisation> onAuthorisationChanged;
    Signal<> onRegistering;
    Signal<const std::string&> onRegistered;          // the device token
    Signal<const std::string&> onRegistrationChanged; // a new token
    Signal<const std::string&> onRegisterFailed;
    Signal<const std::string&> onError;
    Signal<const PushNotification&> onNotification;   // received, or selected by the player
    Signal<const std::string&, const PushNotification&> onAction;  // action id
    Signal<const std::string&> onGroupSelected;
};

// For logs: a token shown by its last four characters only.
std::string redactToken(std::string_view token);

}  // namespace vella

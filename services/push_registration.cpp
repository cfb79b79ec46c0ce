#include "services/push_registration.h"

#include "platform/phone/push.h"
#include "shell/shell_frames.h"

namespace vella {

void PushRegistration::arrived(int frame) {
    if (frame == kAdmob) setUpPush();
}

void PushRegistration::setUpPush() {
    Push* push = core().context().push;
    if (!push || !push->supported()) return;
    PushConfig cfg;
    cfg.showWhileActive = true;
    cfg.categories = {{"INVITE_CATEGORY", {{"ACCEPT_IDENTIFIER", "Accept", false}, {"DELETE_IDENTIFIER", "Delete", true}}}};
    cfg.channels = {{"test_channel", "Test Channel"}};
    push->configure(cfg);
    push->onAuthorisationChanged.connect(owner, [](PushAuthorisation) {});
    auto say = [this](const std::string& line) { core().notify("push: " + line); };
    switch (push->authorisation()) {
        case PushAuthorisation::Authorised:
            push->onRegistering.connect(owner, [say] { say("registering"); });
            push->onRegistered.connect(owner, [say](const std::string& token) { say("registered, token " + redactToken(token)); });
            push->onRegistrationChanged.connect(owner, [say](const std::string& token) {
                say("registration changed, token " + redactToken(token));
            });
            push->onRegisterFailed.connect(owner, [say](const std::string& why) { say("register failed: " + why); });
            push->onError.connect(owner, [say](const std::string& why) { say(why); });
            push->onNotification.connect(owner, [say](const PushNotification& n) { say("notification " + n.id); });
            push->onAction.connect(owner, [say](const std::string& action, const PushNotification&) { say("action " + action); });
            push->onGroupSelected.connect(owner, [say](const std::string& g) { say("group " + g); });
            push->registerDevice();
            break;
        case PushAuthorisation::NotDetermined: push->requestAuthorisation(); break;
        case PushAuthorisation::Denied:
            if (push->canOpenDeviceSettings()) push->openDeviceSettings();
            break;
    }
    pushSetUp = true;
}

}  // namespace vella

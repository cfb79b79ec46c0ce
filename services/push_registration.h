// Push registration: the channels and categories, the authorisation asked
// for (or the device's settings offered once denied), and the registration's
// events in the log, a token only by its last four characters.
#pragma once

#include "services/online_parts.h"

namespace vella {

class PushRegistration : public OnlinePart {
public:
    using OnlinePart::OnlinePart;

    // "admob": set up once the shell is there.
    void arrived(int frame) override;

    void setUpPush();
    bool pushSetUp = false;
};

}  // namespace vella

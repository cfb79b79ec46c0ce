// Rewarded videos. load() answers with onLoaded or onError; show() of a
// loaded video answers with onOpened, then onReward when it was watched to
// the end, then onDismissed (or with onError when nothing could be shown).
// Every event arrives on the event loop, never inside the call.
#pragma once

#include <functional>
#include <string>

#include "platform/phone/services.h"

namespace vella {

struct Reward {
    std::string type;
    int amount = 0;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool supported() const = 0;
    virtual void load(const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isShowing() const = 0;
    virtual void show() = 0;

    Signal<> onLoaded;
    Signal<const std::string&> onError;
    Signal<> onOpened;
    Signal<const Reward&> onReward;
    Signal<> onDismissed;
};

}  // namespace vella

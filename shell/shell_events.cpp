#include "shell/shell_events.h"

#include "platform/phone/analytics.h"

namespace vella::shell_events {

void levelStart(Analytics* a, const std::string& level) {
    if (a) a->logEvent("LEVEL_START", {{analytics::kLevelName, level}, {analytics::kContentType, "LEVEL_STARTED"}});
}

void levelEnd(Analytics* a, const std::string& level) {
    if (a) a->logEvent("LEVEL_END", {{analytics::kLevelName, level}, {analytics::kContentType, "LEVEL_ENDED"}});
}

void newRelease(Analytics* a, const std::string& game) {
    if (a) a->logEvent("NEW_RELEASE", {{analytics::kItemId, game}, {analytics::kContentType, "NEW_RELEASE"}});
}

void rewardVideoSuccess(Analytics* a) {
    if (a) a->logEvent("REWARDED_AD-SUCCESS", {{analytics::kItemId, "REWARD_AD"}, {analytics::kContentType, "REWARD_AD_SUCCESS"}});
}

}  // namespace vella::shell_events

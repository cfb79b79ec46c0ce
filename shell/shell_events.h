// The analytics events the shell and its parts send, each with exactly its
// name and parameters. Nothing is sent without an analytics service.
#pragma once

#include <string>

namespace vella {

class Analytics;

namespace shell_events {
void levelStart(Analytics* a, const std::string& level);
void levelEnd(Analytics* a, const std::string& level);
void newRelease(Analytics* a, const std::string& game);
void rewardVideoSuccess(Analytics* a);
}  // namespace shell_events

}  // namespace vella

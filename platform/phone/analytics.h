// Analytics events: a name and text parameters, sent and forgotten. A send
// never reports back and never fails the caller.
#pragma once

#include <map>
#include <string>

#include "platform/phone/services.h"

namespace vella {

using EventParams = std::map<std::string, std::string>;

// The standard parameter names the game's events use.
namespace analytics {
inline constexpr const char* kLevelName = "level_name";
inline constexpr const char* kContentType = "content_type";
inline constexpr const char* kItemId = "item_id";
}  // namespace analytics

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual bool supported() const = 0;
    // Sets the service up once at start; a failure is only for the log.
    virtual ServiceResult initialise() = 0;
    virtual void logEvent(const std::string& name, const EventParams& params) = 0;
};

}  // namespace vella

// What the phone services share: the mode a desktop stand-in runs in, the
// outcome of a service call, and owned event signals. Each service has its
// own interface and stand-in: ads.h, game_services.h, push.h, analytics.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/file_system.h"

namespace vella {

// How a stand-in behaves, so every caller's path can be played on a desktop:
// Working as the real service would; Missing as on a device without it;
// Fail as with the network or the service down; Refuse as when the player
// or the platform says no (sign-in declined, notifications denied, a video
// closed before its end, analytics consent withheld).
enum class ServiceMode { Working, Missing, Fail, Refuse };

const char* toString(ServiceMode m);
// "working", "missing", "fail", "refuse" (any case).
std::optional<ServiceMode> parseServiceMode(std::string_view text);

enum class Outcome { Ok, Failed, Refused, Unsupported };

struct ServiceResult {
    Outcome outcome = Outcome::Ok;
    std::string message;
    bool ok() const { return outcome == Outcome::Ok; }
    static ServiceResult success() { return {}; }
    static ServiceResult failure(Outcome o, std::string why) { return {o, std::move(why)}; }
};

const char* toString(Outcome o);

// Listeners with owners: a listener whose owner has died is never called.
// Emitting is safe while listeners connect or die.
template <class... Args>
class Signal {
public:
    void connect(const Owner& owner, std::function<void(Args...)> fn) {
        slots_.push_back({owner.token(), std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    }
    void emit(Args... args) {
        std::erase_if(slots_, [](const Slot& s) { return s.owner.expired(); });
        auto slots = slots_;
        for (auto& s : slots)
            if (!s.owner.expired()) (*s.fn)(args...);
    }
    size_t size() const {
        size_t n = 0;
        for (auto& s : slots_) n += s.owner.expired() ? 0 : 1;
        return n;
    }

private:
    struct Slot {
        std::weak_ptr<void> owner;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    std::vector<Slot> slots_;
};

// The stand-ins' files, through the file layer: written atomically (the
// folder made first; temporaries named by process, since two "devices" may
// share a cloud folder), and read whole.
bool writeServiceFile(const std::string& path, std::string_view data, std::string* error = nullptr);
FileRead readServiceFile(const std::string& path);

}  // namespace vella

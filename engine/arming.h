// The one place the level engine arms timers, tweens, per-frame handlers,
// listeners and sounds. Each takes the Owner of the level or of the part
// that arms it, so nothing outlives the level that started it.
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "platform/scene/tween.h"

namespace vella::arm {

inline TimerId delay(const Owner& o, int64_t ms, std::function<void()> fn) {
    return Runtime::current().scheduler().delay(o, ms, std::move(fn));
}
inline TimerId interval(const Owner& o, int64_t ms, std::function<void()> fn) {
    return Runtime::current().scheduler().interval(o, ms, std::move(fn));
}
inline void cancel(TimerId id) {
    if (id) Runtime::current().scheduler().cancel(id);
}
inline bool active(TimerId id) { return id && Runtime::current().scheduler().isActive(id); }
// A one-shot that replaces the one `id` holds; `id` is cleared when it runs.
inline void redelay(TimerId& id, const Owner& o, int64_t ms, std::function<void()> fn) {
    cancel(id);
    id = delay(o, ms, [&id, fn = std::move(fn)] {
        id = 0;
        fn();
    });
}
inline TimerId everyFrame(const Owner& o, std::function<void()> fn) {
    return Runtime::current().onEnterFrame(o, std::move(fn));
}
inline void stopEveryFrame(TimerId& id) {
    if (id) Runtime::current().removeEnterFrame(id);
    id = 0;
}
inline void listen(Clip* c, PointerType t, const std::string& key, const Owner& o, PointerHandler fn) {
    if (c) c->addEventListener(t, key, o, std::move(fn));
}
inline void unlisten(Clip* c, PointerType t, const std::string& key) {
    if (c) c->removeEventListener(t, key);
}
inline TweenId tween(const Owner& o, const ClipPtr& c, const TweenTo& to, int64_t ms, std::function<void()> done,
                     Ease ease = Ease::QuadOut) {
    return Runtime::current().tweens().start(o, c, to, ms, ease, std::move(done));
}
inline void cancelTween(TweenId id) {
    if (id) Runtime::current().tweens().cancel(id);
}
inline bool tweening(TweenId id) { return id && Runtime::current().tweens().isActive(id); }
inline ChannelId sound(const Owner& o, const ClassSpace& space, const std::string& name, double volume) {
    return Runtime::current().sound().play(o, space, name, volume);
}

inline ChannelId music(const Owner& o, const ClassSpace& space, const std::string& name, double volume) {
    return Runtime::current().sound().playMusic(o, space, name, volume);
}

}  // namespace vella::arm

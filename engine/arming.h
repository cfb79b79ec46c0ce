// The one place the level engine arms timers, tweens, per-frame handlers,
// listeners and sounds. Each takes the runtime the level moves in and the
// Owner of the level or of the part that arms it, so nothing outlives the
// level that started it.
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

inline TimerId delay(Runtime& rt, const Owner& o, int64_t ms, std::function<void()> fn) {
    return rt.scheduler().delay(o, ms, std::move(fn));
}
inline TimerId interval(Runtime& rt, const Owner& o, int64_t ms, std::function<void()> fn) {
    return rt.scheduler().interval(o, ms, std::move(fn));
}
inline void cancel(Runtime& rt, TimerId id) {
    if (id) rt.scheduler().cancel(id);
}
inline bool active(Runtime& rt, TimerId id) { return id && rt.scheduler().isActive(id); }
// A one-shot that replaces the one `id` holds; `id` is cleared when it runs.
inline void redelay(Runtime& rt, TimerId& id, const Owner& o, int64_t ms, std::function<void()> fn) {
    cancel(rt, id);
    id = delay(rt, o, ms, [&id, fn = std::move(fn)] {
        id = 0;
        fn();
    });
}
inline TimerId everyFrame(Runtime& rt, const Owner& o, std::function<void()> fn) {
    return rt.onEnterFrame(o, std::move(fn));
}
inline void stopEveryFrame(Runtime& rt, TimerId& id) {
    if (id) rt.removeEnterFrame(id);
    id = 0;
}
inline void listen(Clip* c, PointerType t, const std::string& key, const Owner& o, PointerHandler fn) {
    if (c) c->addEventListener(t, key, o, std::move(fn));
}
inline void unlisten(Clip* c, PointerType t, const std::string& key) {
    if (c) c->removeEventListener(t, key);
}
inline TweenId tween(Runtime& rt, const Owner& o, const ClipPtr& c, const TweenTo& to, int64_t ms, std::function<void()> done,
                     Ease ease = Ease::QuadOut) {
    return rt.tweens().start(o, c, to, ms, ease, std::move(done));
}
inline void cancelTween(Runtime& rt, TweenId id) {
    if (id) rt.tweens().cancel(id);
}
inline bool tweening(Runtime& rt, TweenId id) { return id && rt.tweens().isActive(id); }
inline ChannelId sound(Runtime& rt, const Owner& o, const ClassSpace& space, const std::string& name, double volume) {
    return rt.sound().play(o, space, name, volume);
}

inline ChannelId music(Runtime& rt, const Owner& o, const ClassSpace& space, const std::string& name, double volume) {
    return rt.sound().playMusic(o, space, name, volume);
}

}  // namespace vella::arm

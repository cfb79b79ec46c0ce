#include "platform/scene/tween.h"

#include <algorithm>

#include <tweeny/easing.h>

namespace vella {

namespace {
double eased(Ease e, double t, double a, double b) {
    using E = tweeny::easing;
    float p = static_cast<float>(t);
    switch (e) {
        case Ease::Linear: return E::linear.run(p, a, b);
        case Ease::QuadIn: return E::quadraticIn.run(p, a, b);
        case Ease::QuadOut: return E::quadraticOut.run(p, a, b);
        case Ease::QuadInOut: return E::quadraticInOut.run(p, a, b);
        case Ease::CubicOut: return E::cubicOut.run(p, a, b);
        case Ease::BackOut: return E::backOut.run(p, a, b);
        case Ease::BounceOut: return E::bounceOut.run(p, a, b);
        case Ease::ElasticOut: return E::elasticOut.run(p, a, b);
        case Ease::SineInOut: return E::sinusoidalInOut.run(p, a, b);
    }
    return b;
}
}  // namespace

TweenId TweenSet::start(const Owner& owner, const ClipPtr& c, const TweenTo& to, int64_t ms, Ease ease,
                        std::function<void()> onComplete) {
    if (!c) return 0;
    TweenId id = next_++;
    if (to.visibleAtStart) c->visible = *to.visibleAtStart;
    tweens_.push_back({id, c, owner.token(), c->x, c->y, c->scaleX, c->scaleY, c->alpha, to, clock_.nowMs(),
                       std::max<int64_t>(ms, 0), ease, std::move(onComplete)});
    return id;
}

void TweenSet::cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id) t.dead = true;
}

void TweenSet::cancelFor(const Clip* c) {
    for (auto& t : tweens_)
        if (t.clip.lock().get() == c) t.dead = true;
}

bool TweenSet::isActive(TweenId id) const {
    for (const auto& t : tweens_)
        if (t.id == id) return !t.dead && !t.clip.expired() && !t.owner.expired();
    return false;
}

size_t TweenSet::activeCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (!t.dead && !t.clip.expired() && !t.owner.expired()) ++n;
    return n;
}

void TweenSet::update() {
    const int64_t now = clock_.nowMs();
    struct Done {
        std::weak_ptr<Clip> clip;
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    std::vector<Done> finished;
    for (auto& t : tweens_) {
        if (t.dead) continue;
        ClipPtr c = t.clip.lock();
        if (!c || t.owner.expired()) {
            t.dead = true;
            continue;
        }
        double p = t.ms == 0 ? 1.0 : std::clamp(double(now - t.startMs) / double(t.ms), 0.0, 1.0);
        if (t.to.x) c->x = eased(t.ease, p, t.fx, *t.to.x);
        if (t.to.y) c->y = eased(t.ease, p, t.fy, *t.to.y);
        if (t.to.scaleX) c->scaleX = eased(t.ease, p, t.fsx, *t.to.scaleX);
        if (t.to.scaleY) c->scaleY = eased(t.ease, p, t.fsy, *t.to.scaleY);
        if (t.to.alpha) c->alpha = eased(t.ease, p, t.fa, *t.to.alpha);
        if (p >= 1.0) {
            if (t.to.visibleAtEnd) c->visible = *t.to.visibleAtEnd;
            t.dead = true;
            if (t.done) finished.push_back({t.clip, t.owner, std::move(t.done)});
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    for (auto& d : finished) {
        // An earlier completion may have removed this tween's clip or owner.
        if (d.clip.expired() || d.owner.expired()) continue;
        d.fn();
        if (afterCallback) afterCallback();
    }
}

}  // namespace vella

#include "platform/scene/clip.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/scene/library.h"

namespace vella {

Clip::Clip() = default;

Clip::~Clip() {
    for (auto& c : children_) c->parent_ = nullptr;
}

// --- tree

Clip* Clip::addChild(ClipPtr c) { return addChildAt(std::move(c), children_.size()); }

Clip* Clip::addChildAt(ClipPtr c, size_t index) {
    if (!c || c.get() == this || c->contains(this)) return nullptr;
    if (c->parent_) {
        ClipPtr keep = c;  // removing from the old parent must not free it
        c->parent_->removeChild(c.get());
    }
    c->parent_ = this;
    noteShownChange();
    Clip* raw = c.get();
    children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), std::move(c));
    return raw;
}

void Clip::removeChild(Clip* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const ClipPtr& p) { return p.get() == c; });
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
    noteShownChange();
}

void Clip::removeChildren() {
    if (!children_.empty()) noteShownChange();
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
    placed_.clear();
}

void Clip::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

bool Clip::contains(const Clip* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

Clip* Clip::getChildByName(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

ClipPtr Clip::sharedChild(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

Clip* Clip::find(const std::string& path) const {
    const Clip* at = this;
    size_t start = 0;
    while (at) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        at = at->getChildByName(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return const_cast<Clip*>(at);
}

Clip* Clip::root() {
    Clip* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

std::string Clip::path() const {
    std::string out = name.empty() ? "(unnamed)" : name;
    for (const Clip* c = parent_; c && c->parent_; c = c->parent_)
        out = (c->name.empty() ? "(unnamed)" : c->name) + "." + out;
    return out;
}

// --- timeline

int Clip::totalFrames() const { return symbol_ ? std::max(1, symbol_->frames) : 1; }

std::string Clip::currentLabel() const {
    if (!symbol_) return {};
    const FrameLabel* best = nullptr;
    for (const auto& l : symbol_->labels)
        if (l.frame <= frame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? best->name : std::string();
}

std::string Clip::currentFrameLabel() const {
    if (!symbol_) return {};
    for (const auto& l : symbol_->labels)
        if (l.frame == frame_) return l.name;
    return {};
}

std::vector<FrameLabel> Clip::currentLabels() const { return symbol_ ? symbol_->labels : std::vector<FrameLabel>{}; }

int Clip::frameOf(const std::string& label) const { return symbol_ ? symbol_->frameOf(label) : 0; }

void Clip::play() { playing_ = totalFrames() > 1; }
void Clip::stop() { playing_ = false; }

std::shared_ptr<Scene> Clip::scene() const {
    for (const Clip* c = this; c; c = c->parent_)
        if (auto s = c->scene_.lock()) return s;
    return nullptr;
}

// Frame scripts run only through a scene: a move without one would skip them.
static std::shared_ptr<Scene> sceneFor(const Clip& c, int frame) {
    auto s = c.scene();
    if (!s)
        throw std::logic_error("clip " + c.path() + " moved to frame " + std::to_string(frame) +
                               " outside any scene; its frame scripts would never run");
    return s;
}

void Clip::moveTo(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    auto sc = sceneFor(*this, frame);
    if (frame == frame_) return;
    int from = frame_;
    frame_ = frame;
    noteShownChange();
    reconcilePlacements();
    sc->noteArrival(this, from);
}

static void reportMissingLabel(const Clip& c, const std::string& label) {
    std::fprintf(stderr, "clip %s has no frame label \"%s\"\n", c.path().c_str(), label.c_str());
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    moveTo(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    int f = frameOf(label);
    if (!f) return reportMissingLabel(*this, label);
    gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
    moveTo(frame);
    play();
}

void Clip::gotoAndPlay(const std::string& label) {
    int f = frameOf(label);
    if (!f) return reportMissingLabel(*this, label);
    gotoAndPlay(f);
}

void Clip::nextFrame() { gotoAndStop(frame_ + 1); }
void Clip::prevFrame() { gotoAndStop(frame_ - 1); }

void Clip::addFrameScript(int frame, const Owner& o, std::function<void()> fn) {
    if (fn) scripts_[frame] = FrameScript{o.token(), std::move(fn)};
    else scripts_.erase(frame);
}

void Clip::addFrameScript(const std::string& label, const Owner& o, std::function<void()> fn) {
    int f = frameOf(label);
    if (!f) return reportMissingLabel(*this, label);
    addFrameScript(f, o, std::move(fn));
}

void Clip::removeFrameScript(const std::string& label) {
    if (int f = frameOf(label)) removeFrameScript(f);
}

bool Clip::hasFrameScript(int frame) const {
    auto it = scripts_.find(frame);
    return it != scripts_.end() && !it->second.owner.expired();
}

void Clip::runFrameScript(int frame) {
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    if (it->second.owner.expired()) {
        scripts_.erase(it);  // whoever armed it is gone
        return;
    }
    auto fn = it->second.fn;  // the script may replace itself
    fn();
}

void Clip::localise(const std::string& language) {
    if (int f = frameOf(language)) gotoAndStop(f);
}

void Clip::advanceFrame() {
    if (!playing_) return;
    int n = totalFrames();
    moveTo(frame_ >= n ? 1 : frame_ + 1);
}

void Clip::reconcilePlacements() {
    if (!symbol_) return;
    for (const auto& p : symbol_->placements) {
        bool inSpan = frame_ >= p.from && frame_ <= p.to;
        auto it = placed_.find(&p);
        ClipPtr existing = it != placed_.end() ? it->second.lock() : nullptr;
        if (existing && existing->parent_ != this) existing = nullptr;  // taken away by code
        if (inSpan && !existing) {
            auto place = [&p](Clip& c) {
                c.name = p.name;
                c.x = p.x;
                c.y = p.y;
                c.scaleX = p.scaleX;
                c.scaleY = p.scaleY;
                c.visible = p.visible;
                for (const auto& d : p.drawings) {
                    if (p.textField && d.kind == Drawing::Kind::Text) {
                        c.makeTextField(d.style, d.box);
                        c.setText(d.text);
                    } else {
                        c.drawings.push_back(d);
                    }
                }
            };
            auto sc = sceneFor(*this, frame_);
            ClipPtr c;
            if (auto sp = space_.lock(); sp && !p.symbol.empty()) c = sp->create(p.symbol, *sc, false, place);
            if (!c) {
                if (!p.symbol.empty())
                    std::fprintf(stderr, "symbol \"%s\" for child %s of %s is not defined\n", p.symbol.c_str(),
                                 p.name.c_str(), symbol_->linkage.c_str());
                c = std::make_shared<Clip>();
                place(*c);
            }
            // Keep the timeline's stacking order: after the placed siblings
            // that come before it in the symbol.
            size_t index = 0;
            for (const auto& q : symbol_->placements) {
                if (&q == &p) break;
                auto qi = placed_.find(&q);
                if (qi == placed_.end()) continue;
                if (auto qc = qi->second.lock(); qc && qc->parent_ == this) {
                    auto pos = std::find(children_.begin(), children_.end(), qc);
                    index = std::max(index, static_cast<size_t>(pos - children_.begin()) + 1);
                }
            }
            addChildAt(c, index);
            placed_[&p] = c;
            sc->noteArrival(c.get(), 0);
        } else if (!inSpan && existing) {
            removeChild(existing.get());
            placed_.erase(&p);
        }
    }
}

void Clip::applySymbol(std::shared_ptr<const SymbolDef> def, ClassSpace* sp) {
    symbol_ = std::move(def);
    noteShownChange();
    space_ = sp ? sp->weak_from_this() : std::weak_ptr<ClassSpace>();
    frame_ = 1;
    playing_ = symbol_ && symbol_->autoplay && symbol_->frames > 1;
    reconcilePlacements();
}

// --- drawing

void Clip::makeTextField(const TextStyle& style, Rect box) {
    noteShownChange();
    textField_ = true;
    textStyle_ = style;
    textBox_ = box;
}

void Clip::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    noteShownChange();
}

std::vector<const Drawing*> Clip::activeDrawings() const {
    std::vector<const Drawing*> out;
    if (symbol_)
        for (const auto& d : symbol_->drawings)
            if (frame_ >= d.from && frame_ <= d.to) out.push_back(&d);
    for (const auto& d : drawings) out.push_back(&d);
    return out;
}

// --- geometry

void Clip::localToGlobal(double& px, double& py) const {
    for (const Clip* c = this; c; c = c->parent_) {
        px = c->x + px * c->scaleX;
        py = c->y + py * c->scaleY;
    }
}

void Clip::globalToLocal(double& px, double& py) const {
    std::vector<const Clip*> chain;
    for (const Clip* c = this; c; c = c->parent_) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Clip* c = *it;
        px = (px - c->x) / (c->scaleX != 0 ? c->scaleX.get() : 1);
        py = (py - c->y) / (c->scaleY != 0 ? c->scaleY.get() : 1);
    }
}

double Clip::globalScaleX() const {
    double s = 1;
    for (const Clip* c = this; c; c = c->parent_) s *= c->scaleX;
    return s;
}

double Clip::globalScaleY() const {
    double s = 1;
    for (const Clip* c = this; c; c = c->parent_) s *= c->scaleY;
    return s;
}

Rect Clip::ownBounds() const {
    Rect r;
    for (const Drawing* d : activeDrawings()) r = r.united(d->box);
    if (textField_) r = r.united(textBox_);
    return r;
}

Rect Clip::boundsInParent() const {
    Rect r = ownBounds();
    for (const auto& c : children_) r = r.united(c->boundsInParent());
    if (r.empty()) return r;
    double l = x + r.x * scaleX, t = y + r.y * scaleY;
    double rr = x + (r.x + r.w) * scaleX, b = y + (r.y + r.h) * scaleY;
    return {std::min(l, rr), std::min(t, b), std::abs(rr - l), std::abs(b - t)};
}

Rect Clip::stageBounds() const {
    Rect r = boundsInParent();
    if (r.empty()) return r;
    double l = r.x, t = r.y, rr = r.x + r.w, b = r.y + r.h;
    if (parent_) {
        parent_->localToGlobal(l, t);
        parent_->localToGlobal(rr, b);
    }
    return {std::min(l, rr), std::min(t, b), std::abs(rr - l), std::abs(b - t)};
}

bool Clip::hitTestPoint(double sx, double sy) const {
    if (!visible) return false;
    double lx = sx, ly = sy;
    globalToLocal(lx, ly);
    if (clipRect.get() && !clipRect.get()->contains(lx, ly)) return false;
    if (ownBounds().contains(lx, ly)) return true;
    for (const auto& c : children_)
        if (c->hitTestPoint(sx, sy)) return true;
    return false;
}

bool Clip::shownThroughClips(double sx, double sy) const {
    for (const Clip* c = this; c; c = c->parent_) {
        if (c->escapesClip) return true;
        if (!c->clipRect.get()) continue;
        double lx = sx, ly = sy;
        c->globalToLocal(lx, ly);
        if (!c->clipRect.get()->contains(lx, ly)) return false;
    }
    return true;
}

bool Clip::isShown() const {
    for (const Clip* c = this; c; c = c->parent_)
        if (!c->visible) return false;
    return true;
}

// --- events

void Clip::addEventListener(PointerType t, const std::string& key, const Owner& o, PointerHandler fn) {
    removeEventListener(t, key);
    listeners_.push_back({t, key, o.token(), std::make_shared<PointerHandler>(std::move(fn))});
}

void Clip::removeEventListener(PointerType t, const std::string& key) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.type == t && l.key == key; });
}

bool Clip::hasEventListener(PointerType t, const std::string& key) const {
    for (const auto& l : listeners_)
        if (l.type == t && (key.empty() || l.key == key) && !l.owner.expired()) return true;
    return false;
}

void Clip::dispatch(PointerEvent& e) {
    // A copy: handlers may add or remove listeners while we run.
    std::erase_if(listeners_, [](const Listener& l) { return l.owner.expired(); });
    std::vector<std::shared_ptr<PointerHandler>> run;
    for (const auto& l : listeners_)
        if (l.type == e.type) run.push_back(l.fn);
    e.currentTarget = this;
    for (const auto& fn : run) {
        // Skip a listener that an earlier one removed or whose owner it ended.
        bool live = std::any_of(listeners_.begin(), listeners_.end(), [&fn](const Listener& l) {
            return l.fn == fn && !l.owner.expired();
        });
        if (live) (*fn)(e);
    }
}

ClipPtr makeTextPanel(const std::string& name, Rect box, Color fill, int textSize) {
    auto p = std::make_shared<Clip>();
    p->name = name;
    Drawing bg;
    bg.kind = Drawing::Kind::RoundRect;
    bg.box = box;
    bg.radius = 16;
    bg.fill = fill;
    p->drawings.push_back(bg);
    auto t = std::make_shared<Clip>();
    t->name = "txt";
    TextStyle style;
    style.size = textSize;
    style.align = TextAlign::Center;
    t->makeTextField(style, {box.x + 20, box.y + 20, box.w - 40, box.h - 40});
    p->addChild(t);
    return p;
}

}  // namespace vella

#include "engine/sliding_blocks.h"

#include "engine/arming.h"

namespace vella {

namespace {
// Wall markers by direction: 1 up, 2 right, 3 down, 4 left.
const std::vector<int>& walls(int dir) {
    static const std::vector<int> w[5] = {{},
                                          {1, 3, 9, 15, 17, 19, 25, 31},
                                          {2, 4, 6, 10, 18, 20, 22, 26},
                                          {5, 7, 13, 11, 21, 23, 27, 29},
                                          {8, 12, 14, 16, 24, 28, 30, 32}};
    return w[dir >= 1 && dir <= 4 ? dir : 0];
}
// Goal light k: block, its marker, the fixed marker it must meet.
struct Goal {
    int block;
    const char* marker;
    const char* fixed;
};
constexpr Goal kGoals[4] = {{1, "q2", "q1"}, {19, "q4", "q3"}, {24, "q6", "q5"}, {35, "q8", "q7"}};
}  // namespace

Clip* SlidingBlocks::block(int k) const { return puz() ? puz()->find("a" + std::to_string(k)) : nullptr; }

void SlidingBlocks::funz41(Clip* board, std::function<void()> solved) {
    stop();
    puzRef_ = board ? board->shared_from_this() : nullptr;
    solved_ = std::move(solved);
    z41_mc.reset();
    z41_num = 0;
    z41_navnum = 0;
    home_.clear();
    for (int k = 1; k <= kBlocks; ++k)
        if (Clip* b = block(k)) {
            home_[k] = {b->x, b->y};
            b->glow.on = false;
        }
    bind(true);
    lights();
}

void SlidingBlocks::bind(bool on) {
    if (!puz()) return;
    for (int k = 1; k <= kBlocks; ++k) {
        Clip* b = block(k);
        if (!b) continue;
        if (on)
            b->addEventListener(PointerType::Press, "z41listen", owner_, [this, b](PointerEvent&) { z41listen(b); });
        else
            b->removeEventListener(PointerType::Press, "z41listen");
    }
    for (int d = 1; d <= 4; ++d) {
        Clip* n = puz()->find("n" + std::to_string(d));
        if (!n) continue;
        if (on)
            n->addEventListener(PointerType::Press, "z41nav", owner_, [this, d](PointerEvent&) { z41nav(d); });
        else
            n->removeEventListener(PointerType::Press, "z41nav");
    }
}

void SlidingBlocks::resetbtn_fun() {
    scene_.playsound("puz1");
    Clip* clip = puz();
    for (const auto& [k, pos] : home_)
        if (Clip* b = block(k)) {
            b->x = pos.first;
            b->y = pos.second;
        }
    scene_.enabletrue();
    funz41(clip, solved_);
}

void SlidingBlocks::z41listen(Clip* b) {
    for (int k = 1; k <= kBlocks; ++k)
        if (Clip* o = block(k)) o->glow.on = false;
    z41_mc = b->shared_from_this();
    z41_num = Value(b->name.substr(1)).toInt();
    b->glow.on = true;
    b->glow.color = {0, 255, 255, 255};
    b->glow.blur = 10;
    b->glow.alpha = 1;
    if (!frame_) frame_ = arm::everyFrame(scene_.runtime(), owner_, [this] { z41_enterfrm(); });
}

void SlidingBlocks::z41nav(int d) {
    if (z41_mc.expired()) return;
    z41_navnum = d;
    if (!frame_) frame_ = arm::everyFrame(scene_.runtime(), owner_, [this] { z41_enterfrm(); });
}

void SlidingBlocks::z41_enterfrm() {
    ClipPtr moving = z41_mc.lock();
    if (!moving || !puz()) return stop();
    if (z41_navnum != 0) {
        scene_.enablefalse();
        double dx = z41_navnum == 2 ? kStep : z41_navnum == 4 ? -kStep : 0;
        double dy = z41_navnum == 3 ? kStep : z41_navnum == 1 ? -kStep : 0;
        moving->x += dx;
        moving->y += dy;
        if (z41checkhitfun()) {
            moving->x -= dx;
            moving->y -= dy;
            z41remove();
        }
    }
    lights();
    if (allLit()) {
        scene_.enabletrue();
        stop();
        if (solved_) {
            auto done = solved_;
            done();
        }
    }
}

bool SlidingBlocks::z41checkhitfun() {
    ClipPtr moving = z41_mc.lock();
    if (!moving || !puz()) return true;
    Clip* hit = moving->find("hit");
    const Clip& area = hit ? *hit : *moving;
    for (int w : walls(z41_navnum))
        if (Clip* m = puz()->find("h" + std::to_string(w)); m && area.hitTestObject(*m)) return true;
    for (int k = 1; k <= kBlocks; ++k) {
        Clip* o = block(k);
        if (!o || o == moving.get()) continue;
        Clip* ohit = o->find("hit");
        if (area.hitTestObject(ohit ? *ohit : *o)) return true;
    }
    // A layout with an open edge: the board's edge stops the block too.
    Clip* edgeClip = puz()->find("board");
    Rect edge = edgeClip ? edgeClip->stageBounds() : Rect{0, 0, 1220, 868};
    Rect r = area.stageBounds();
    return r.x < edge.x || r.y < edge.y || r.x + r.w > edge.x + edge.w || r.y + r.h > edge.y + edge.h;
}

void SlidingBlocks::z41remove() {
    arm::stopEveryFrame(scene_.runtime(), frame_);
    z41_navnum = 0;
    scene_.enabletrue();
}

void SlidingBlocks::lights() {
    for (int k = 0; k < 4; ++k)
        if (Clip* l = puz() ? puz()->find("l" + std::to_string(k + 1)) : nullptr) l->gotoAndStop(lit(k + 1) ? 2 : 1);
}

bool SlidingBlocks::lit(int k) const {
    if (!puz() || k < 1 || k > 4) return false;
    const Goal& g = kGoals[k - 1];
    Clip* b = block(g.block);
    Clip* m = b ? b->find(g.marker) : nullptr;
    Clip* f = puz()->find(g.fixed);
    return m && f && m->hitTestObject(*f);
}

bool SlidingBlocks::allLit() const {
    for (int k = 1; k <= 4; ++k)
        if (!lit(k)) return false;
    return true;
}

void SlidingBlocks::stop() {
    arm::stopEveryFrame(scene_.runtime(), frame_);
    z41_navnum = 0;
    bind(false);
}

}  // namespace vella

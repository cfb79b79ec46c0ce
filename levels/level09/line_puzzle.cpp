#include "levels/level09/line_puzzle.h"

#include <algorithm>
#include <string>

#include "engine/arming.h"

namespace vella::level09 {

const std::array<std::vector<int>, 6>& LinePuzzle::neighbours() {
    static const std::array<std::vector<int>, 6> n{{{2, 3}, {4, 3, 5, 1}, {2, 4, 5, 1}, {3, 2, 5, 6}, {3, 2, 4, 6}, {5, 4}}};
    return n;
}

const std::array<std::pair<int, int>, 10>& LinePuzzle::lines() {
    static const std::array<std::pair<int, int>, 10> l{
        {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}, {5, 6}, {4, 6}}};
    return l;
}

Clip* LinePuzzle::node(int k) const {
    auto p = puz_.lock();
    return p ? p->find("q" + std::to_string(k)) : nullptr;
}

Clip* LinePuzzle::line(int k) const {
    auto p = puz_.lock();
    return p ? p->find("l" + std::to_string(k)) : nullptr;
}

void LinePuzzle::listen(int k, bool on) {
    Clip* c = node(k);
    if (!c) return;
    if (!on) return c->removeEventListener(PointerType::Click, "q_fun");
    c->addEventListener(PointerType::Click, "q_fun", scene_.levelOwner(), [this, k](PointerEvent&) { tap(k); });
}

void LinePuzzle::setUp(Clip* puz) {
    owner_.cancelAll();
    puz_ = puz ? puz->weak_from_this() : std::weak_ptr<Clip>();
    started_ = drew_ = done_ = false;
    standing_ = last_ = 0;
    for (int k = 1; k <= 6; ++k) {
        if (Clip* c = node(k)) c->gotoAndStop(k == 1 ? 3 : 1);
        listen(k, k == 1);
    }
    for (int k = 1; k <= 10; ++k)
        if (Clip* c = line(k)) c->gotoAndStop(1);
}

void LinePuzzle::tap(int k) {
    Clip* tapped = node(k);
    if (!tapped || done_) return;
    tapped->gotoAndStop(2);
    if (!started_) {
        started_ = true;
        standing_ = 1;
        for (int n = 2; n <= 6; ++n) listen(n, true);
        return;
    }
    if (drew_) standing_ = last_;
    last_ = k;
    const std::vector<int>& near = neighbours()[static_cast<size_t>(standing_ - 1)];
    if (k == standing_ || std::find(near.begin(), near.end(), k) == near.end()) return setUp(puz_.lock().get());
    judge(standing_, k);
}

void LinePuzzle::judge(int from, int to) {
    int which = 0;
    for (size_t i = 0; i < lines().size(); ++i)
        if (lines()[i] == std::pair{from, to} || lines()[i] == std::pair{to, from}) which = static_cast<int>(i) + 1;
    Clip* l = line(which);
    if (!l || l->currentFrame() != 1) {
        setUp(puz_.lock().get());
    } else {
        if (Clip* c = node(from)) c->gotoAndStop(3);
        if (Clip* c = node(to)) c->gotoAndStop(2);
        l->gotoAndStop(2);
        drew_ = true;
    }
    // The test of a refused move finds the picture at its start.
    auto alive = owner_.token();
    arm::delay(scene_.runtime(), scene_.levelOwner(), 200, [this, alive] {
        if (!alive.expired()) check();
    });
}

int LinePuzzle::linesDrawn() const {
    int n = 0;
    for (int k = 1; k <= 10; ++k)
        if (Clip* c = line(k); c && c->currentFrame() == 2) ++n;
    return n;
}

void LinePuzzle::check() {
    if (done_ || linesDrawn() < 10) return;
    done_ = true;
    for (int k = 1; k <= 6; ++k) listen(k, false);
    if (solved) solved();
}

}  // namespace vella::level09

#include "engine/row_shift.h"

#include "engine/arming.h"

namespace vella {

namespace {
int rowOf(int c) { return (c - 1) / 3 + 1; }
int colOf(int c) { return (c - 1) % 3 + 1; }
int cellAt(int row, int col) { return (row - 1) * 3 + col; }
constexpr int kPassage = 4;
}  // namespace

std::vector<int> RowShift::path(int from, int to) {
    std::vector<int> p;
    int r = rowOf(from), c = colOf(from), tc = colOf(to);
    for (int row = r + 1; row <= kPassage; ++row) p.push_back(cellAt(row, c));
    int step = tc > c ? 1 : -1;
    for (int col = c + step; col != tc + step; col += step) p.push_back(cellAt(kPassage, col));
    for (int row = kPassage - 1; row >= r; --row) p.push_back(cellAt(row, tc));
    return p;
}

Clip* RowShift::cell(int k) const { return puz() ? puz()->find("a" + std::to_string(k)) : nullptr; }
Clip* RowShift::mark(int k) const { return puz() ? puz()->find("n" + std::to_string(k)) : nullptr; }

int RowShift::content(int k) const {
    Clip* c = cell(k);
    int f = c ? c->currentFrame() : kEmpty;
    return f >= 1 && f <= 4 ? f : 0;
}

bool RowShift::lit(int k) const {
    Clip* m = mark(k);
    return m && m->currentFrame() == 2;
}

void RowShift::marksOff() {
    for (int k = 1; k <= 12; ++k)
        if (Clip* m = mark(k)) m->gotoAndStop(1);
}

void RowShift::fun42(Clip* board, std::function<void()> solved) {
    stop();
    puzRef_ = board ? board->shared_from_this() : nullptr;
    solved_ = std::move(solved);
    for (int k = 1; k <= 12; ++k) {
        Clip* c = cell(k);
        if (!c) continue;
        home_[static_cast<size_t>(k)] = {c->x, c->y};
        c->gotoAndStop(kEmpty);
        c->addEventListener(PointerType::Press, "onJKL", owner_, [this, k](PointerEvent&) { onJKL(k); });
    }
    marksOff();
    Nstr1 = Nstr2 = tcount = njk = 0;
    SArr = {0, 0, 0};
    moveFin = false;
    const int start[4] = {1, 4, 7, 10};
    for (int p = 1; p <= 4; ++p)
        if (Clip* c = cell(start[p - 1])) c->gotoAndStop(p);
}

void RowShift::resetfun42() {
    scene_.playsound("puz2");
    Clip* clip = puz();
    fun42(clip, solved_);
}

void RowShift::onJKL(int k) {
    scene_.playsound("puz2");
    if (moveFin) return;
    ++tcount;
    if (tcount == 1) {
        Nstr1 = k;
        Nstr2 = content(k);
        SArr = {0, 0, 0};
        if (Nstr2 == 0) {
            tcount = 0;
            return;
        }
        int found = 0;
        for (int col = 1; col <= 3; ++col) {
            int t = cellAt(rowOf(k), col);
            if (t == k) continue;
            bool clear = true;
            for (int c : path(k, t)) clear = clear && content(c) == 0;
            if (!clear) continue;
            SArr[static_cast<size_t>(++found)] = t;
            if (Clip* m = mark(t)) m->gotoAndStop(2);
        }
        if (found == 0) tcount = 0;
        return;
    }
    if (content(k) != 0) {
        --tcount;  // an occupied cell keeps the selection
        return;
    }
    if (k != SArr[1] && k != SArr[2]) {
        tcount = 0;
        marksOff();
        return;
    }
    njk = k;
    moveFin = true;
    tcount = 0;
    scene_.enablefalse();
    std::vector<int> stops;
    if (rowOf(Nstr1) == kPassage) {
        stops = {k};
    } else {
        stops = {cellAt(kPassage, colOf(Nstr1)), cellAt(kPassage, colOf(k)), k};
    }
    leg(stops, 0);
}

void RowShift::leg(const std::vector<int>& stops, size_t i) {
    Clip* mover = cell(Nstr1);
    if (!mover || i >= stops.size()) {
        compleFun();
        return;
    }
    TweenTo to;
    to.x = home_[static_cast<size_t>(stops[i])].first;
    to.y = home_[static_cast<size_t>(stops[i])].second;
    arm::tween(scene_.runtime(), owner_, mover->shared_from_this(), to, kLegMs, [this, stops, i] { leg(stops, i + 1); }, Ease::Linear);
}

void RowShift::compleFun() {
    scene_.enabletrue();
    tcount = 0;
    moveFin = false;
    if (Clip* mover = cell(Nstr1)) {
        mover->x = home_[static_cast<size_t>(Nstr1)].first;
        mover->y = home_[static_cast<size_t>(Nstr1)].second;
        mover->gotoAndStop(kEmpty);
    }
    if (Clip* t = cell(njk)) t->gotoAndStop(Nstr2);
    marksOff();
    if (content(3) && content(6) && content(9) && content(12)) {
        scene_.enablefalse();
        stop();
        arm::delay(scene_.runtime(), owner_, 20, [this] {
            if (solved_) {
                auto done = solved_;
                done();
            }
        });
    }
}

void RowShift::stop() {
    for (int k = 1; k <= 12; ++k)
        if (Clip* c = cell(k)) c->removeEventListener(PointerType::Press, "onJKL");
    if (moveFin) {
        // A move cut short (a skip): the piece lands where it was going.
        moveFin = false;
        owner_.cancelAll();
        if (Clip* mover = cell(Nstr1)) {
            mover->x = home_[static_cast<size_t>(Nstr1)].first;
            mover->y = home_[static_cast<size_t>(Nstr1)].second;
        }
    }
}

}  // namespace vella

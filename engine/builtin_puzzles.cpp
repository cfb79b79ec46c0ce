#include "engine/builtin_puzzles.h"

#include <algorithm>

#include "engine/arming.h"
#include "shell/charging.h"

namespace vella {

BuiltinPuzzles::BuiltinPuzzles(LevelScene& scene, LevelFields& fields, LevelCharges& charges, LevelRecord& record,
                               PuzzleSkip& skip, PuzzleViews* levelViews)
    : views(levelViews ? *levelViews : ownViews_),
      sliding(scene),
      rowShift(scene),
      scene_(scene),
      fields_(fields),
      charges_(charges),
      record_(record),
      skip_(skip) {}

const PuzzleView* BuiltinPuzzles::viewFor(const std::string& label) const {
    for (const auto& v : views)
        if (v.label == label) return &v;
    return nullptr;
}

const PuzzleView* BuiltinPuzzles::viewNumber(int puzzle) const {
    for (const auto& v : views)
        if (v.number == puzzle) return &v;
    return nullptr;
}

bool BuiltinPuzzles::solved(const PuzzleView& v) const { return fields_.num(v.counter) >= v.solvedAt; }

Clip* BuiltinPuzzles::clipOf(const PuzzleView& v) const {
    Clip* g = scene_.gameClip();
    return g ? g->find(v.clip) : nullptr;
}

void BuiltinPuzzles::leaveView() {
    sliding.stop();
    rowShift.stop();
    skip_.leaveView();
    owner_.cancelAll();
    chain_ = 0;
}

void BuiltinPuzzles::enter(size_t i) {
    const PuzzleView& v = views[i];
    leaveView();
    fields_.recordLabel(v.label);
    scene_.setBackFrame(v.back);
    skip_.videoID1 = v.number;
    skip_.glowsOff();
    skip_.skipCount1(v.label);
    Clip* puz = clipOf(v);
    if (solved(v)) {
        skip_.skipcountfalse();
        if (puz) {
            puz->removeFrameScript("a2");
            puz->gotoAndStop("a2");
        }
        hk123();
        return;
    }
    if (!puz) return;
    puz->stop();
    puz->addFrameScript("a1", scene_.levelOwner(), [this, &v, puz] { setUp(v, puz); });
    puz->addFrameScript("a2", scene_.levelOwner(), [this, &v, puz] { solvedChain(v, puz); });
    // Standing at "a1" already, the set-up runs now (a new view arrives there).
    if (puz->currentLabel() == "a1") setUp(v, puz);
}

void BuiltinPuzzles::setUp(const PuzzleView& v, Clip* puz) {
    puz->stop();
    chain_ = 0;
    auto solvedNow = [this, &v, puz] {
        if (v.number == 1) {
            std::string key = std::to_string(scene_.levelNo()) + "1";
            if (record_.countSlidingPuzzle(key))
                if (Charging* pay = charges_.charging()) {
                    pay->AchievementFun11();
                    pay->AchievementFun14();
                }
            arm::delay(scene_.runtime(), owner_, 300, [weak = puz->weak_from_this()] {
                if (ClipPtr p = weak.lock()) p->gotoAndPlay(2);
            });
        } else {
            puz->gotoAndStop("a2");
        }
    };
    Clip* reset = skip_.resetButton();
    auto bindReset = [&](auto fn) {
        if (reset)
            reset->addEventListener(PointerType::Click, "resetbtn", scene_.levelOwner(), [fn](PointerEvent&) { fn(); });
    };
    switch (v.number) {
    case 1:
        sliding.funz41(puz, [this, solvedNow] {
            skip_.unbindReset();
            solvedNow();
        });
        bindReset([this] { sliding.resetbtn_fun(); });
        break;
    case 2:
        rowShift.fun42(puz, [this, solvedNow] { solvedNow(); });
        bindReset([this] {
            rowShift.resetfun42();
            scene_.enabletrue();
        });
        break;
    default:
        bindReset([this] { scene_.playsound("puz1"); });
        break;
    }
}

void BuiltinPuzzles::solvedChain(const PuzzleView& v, Clip* puz) {
    if (chain_ != 0) return;
    chain_ = 1;
    sliding.stop();
    rowShift.stop();
    skip_.skipcountfalse();
    puz->stop();
    Clip* zoom10 = puz->find("zoom10");
    if (!zoom10 || !zoom10->hasLabel("a1") || !zoom10->hasLabel("a2")) {
        // No reward clip: straight on, input back.
        markSolved(v);
        rewardEnd(nullptr);
        return;
    }
    zoom10->addFrameScript("a1", scene_.levelOwner(), [this, &v, zoom10] { rewardStart(v, zoom10); });
    zoom10->addFrameScript("a2", scene_.levelOwner(), [this, zoom10] { rewardEnd(zoom10); });
    if (zoom10->currentLabel() == "a1") rewardStart(v, zoom10);
}

void BuiltinPuzzles::rewardStart(const PuzzleView& v, Clip* zoom10) {
    if (chain_ != 1) return;
    zoom10->stop();
    scene_.enablefalse();
    if (solved(v)) {
        zoom10->gotoAndStop("a2");
        return;
    }
    markSolved(v);
    zoom10->gotoAndPlay(2);
}

void BuiltinPuzzles::rewardEnd(Clip* zoom10) {
    if (chain_ == 2) return;
    chain_ = 2;
    if (zoom10) zoom10->stop();
    scene_.enabletrue();
    arm::delay(scene_.runtime(), owner_, 20, [this] { hk123(); });
}

void BuiltinPuzzles::markSolved(const PuzzleView& v) {
    if (fields_.num(v.counter) < v.solvedAt) fields_.setField(v.counter, v.solvedAt);
}

void BuiltinPuzzles::hk123() {
    Clip* g = scene_.gameClip();
    const PuzzleView* v = viewFor(g ? g->currentLabel() : "");
    if (!v) return;
    markSolved(*v);
    leaveView();
    scene_.go(v->exit);
}

void BuiltinPuzzles::PuzzleSkip1Fun(int puzzle) {
    const PuzzleView* v = viewNumber(puzzle);
    if (!v) return;
    Clip* g = scene_.gameClip();
    bool onView = g && g->currentLabel() == v->label;
    if (v->number != 1) markSolved(*v);
    if (!onView) {
        // Paid after the view was left: the puzzle is finished all the same.
        markSolved(*v);
        return;
    }
    sliding.stop();
    rowShift.stop();
    scene_.enabletrue();
    if (Clip* puz = clipOf(*v)) {
        puz->gotoAndStop("a2");
        if (chain_ == 0) solvedChain(*v, puz);
    } else {
        hk123();
    }
}

}  // namespace vella

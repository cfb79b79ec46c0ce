#include "engine/level_results.h"

#include <cmath>

#include "engine/arming.h"

namespace vella {

int LevelResults::starsFor(int64_t t, bool lskipvar) {
    if (lskipvar) return 0;
    if (t <= 600) return 3;
    if (t <= 1200) return 2;
    if (t <= 1500) return 1;
    return 0;
}

double LevelResults::scoreFor(int stars) {
    switch (stars) {
    case 3: return 10000;
    case 2: return 5000;
    case 1: return 2500;
    default: return 1000;
    }
}

Clip* LevelResults::hudPart(const std::string& path) const {
    Clip* g = h_.gameClip();
    return g ? g->find("mcGamePlayUiContainer.mcGamePlayUI." + path) : nullptr;
}

void LevelResults::loaderinc() {
    if (seeHintArr4.size() < progress.milestones.size() + 1) seeHintArr4.resize(progress.milestones.size() + 1, 0);
    for (size_t k = 0; k < progress.milestones.size(); ++k)
        if (h_.holds(progress.milestones[k])) seeHintArr4[k + 1] = 1;
}

void LevelResults::hintloadfun() {
    int reached = 0;
    for (int k = 1; k <= progress.slots && static_cast<size_t>(k) < seeHintArr4.size(); ++k)
        if (seeHintArr4[static_cast<size_t>(k)] == 1) ++reached;
    double incval = h_.field("incval").toNumber(10);
    pcount = static_cast<int>(std::trunc(reached * incval));
    h_.setField("pcount", pcount);
    h_.setField("incval", progress.step);
    if (Clip* t = hudPart("ProgressMc.Txt")) t->setText(std::to_string(pcount));
    if (Clip* bar = hudPart("ProgressMc.lbar")) bar->gotoAndStop(pcount > 0 ? pcount : 1);
    if (h_.holds(progress.finalState)) showFull();
}

void LevelResults::showFull() {
    pcount = 100;
    if (Clip* t = hudPart("ProgressMc.Txt")) t->setText("100");
    if (Clip* bar = hudPart("ProgressMc.lbar")) bar->gotoAndStop(bar->totalFrames());
}

void LevelResults::zoom90Handler() {
    h_.recordLabel("zoom90");
    Clip* holder = h_.gameClip() ? h_.gameClip()->find("Level_comc") : nullptr;
    if (Levelfinish) Levelfinish->removeFromParent();
    Levelfinish = h_.getClass("level_completed");
    if (!holder || !Levelfinish) {
        // Without the clip the level still reaches its results.
        h_.go("cong");
        return;
    }
    holder->addChild(Levelfinish);
    Clip* clip = Levelfinish.get();
    if (Clip* t = clip->find("txt")) t->localise(h_.language());
    clip->addFrameScript("a1", h_.levelOwner(), [this, clip] {
        clip->stop();
        h_.enablefalse();
        h_.playsound("clap");
        clip->gotoAndPlay("a1");
    });
    if (completion.levelFinishCue && clip->hasLabel("s1"))
        clip->addFrameScript("s1", h_.levelOwner(), [this, clip] {
            if (Clip* t = clip->find("txt")) t->localise(h_.language());
        });
    clip->addFrameScript("a2", h_.levelOwner(), [this, clip] {
        clip->stop();
        h_.enabletrue();
        if (!completion.keepLevelFinishClip) clip->removeFromParent();
        h_.go("cong");
    });
}

void LevelResults::zoom91Handler() {
    h_.recordLabel("zoom91");
    Clip* holder = h_.gameClip() ? h_.gameClip()->find("cubeMc") : nullptr;
    if (cubeLevel) cubeLevel->removeFromParent();
    cubeLevel = h_.getClass("cube_mc");
    auto award = [this] {
        h_.enabletrue();
        h_.awardCube();
        h_.check_chapter();
        h_.MainStorage();
        h_.go("main1");
    };
    if (!holder || !cubeLevel) {
        award();
        return;
    }
    holder->addChild(cubeLevel);
    Clip* clip = cubeLevel.get();
    clip->addFrameScript("a1", h_.levelOwner(), [this, clip] {
        clip->stop();
        h_.enablefalse();
        clip->gotoAndPlay("a1");
    });
    clip->addFrameScript("a2", h_.levelOwner(), [clip, award] {
        clip->stop();
        award();
    });
}

void LevelResults::congHandler() {
    h_.enabletrue();
    Clip* g = h_.gameClip();
    Clip* holder = g ? g->find("congUI") : nullptr;
    if (mcGameCong) mcGameCong->removeFromParent();
    mcGameCong = h_.getClass("fgameCong");
    if (mcGameCong) {
        mcGameCong->name = "mcGameCong";
        (holder ? holder : g)->addChild(mcGameCong);
    }
    h_.removel();
    h_.check_chapter();
    if (Clip* again = mcGameCong ? mcGameCong->find("playagnbtn1") : nullptr)
        again->addEventListener(PointerType::Click, "Cong_playagnfn", h_.levelOwner(),
                                [this](PointerEvent&) { Cong_playagnfn(); });
    int64_t timeCount = h_.num("timeCount");
    bool skipped = h_.flag("level_skip_check");
    // The save is emptied at once: leaving from here stores the empty one.
    h_.clean();
    int stars = starsFor(timeCount, h_.lskipvar());
    lastStars = stars;
    scoreValue = scoreFor(stars);
    h_.setResults(stars, timeCount);
    if (mcGameCong) {
        mcGameCong->gotoAndStop(2);
        Clip* star = mcGameCong->find("congMc.star");
        if (star) star->visible = true;
        if (!h_.levelComplete() && scoreValue != 1000) {
            CongSript(stars);
        } else if (star) {
            star->visible = false;
            star->gotoAndStop(1);
        }
        if (Clip* s = mcGameCong->find("score1")) s->setText(std::to_string(static_cast<int64_t>(scoreValue)));
    }
    h_.shared_object(h_.levelNo(), scoreValue);
    if (skipped) {
        finishCong();
        return;
    }
    h_.playsound("congs");
    h_.enablefalse();
    // Owned by the level: leaving within the delay cancels it.
    arm::redelay(congDelay_, h_.levelOwner(), 500, [this] {
        h_.enabletrue();
        finishCong();
    });
}

bool LevelResults::congDelayPending() const {
    return arm::active(congDelay_);
}

void LevelResults::finishCong() {
    h_.resets();
    resetProgress();
    h_.clean();
    h_.removel();
    h_.storeData1(h_.levelSave());
}

void LevelResults::CongSript(int stars) {
    Clip* star = mcGameCong ? mcGameCong->find("congMc.star") : nullptr;
    if (!star) return;
    for (int k = 1; k <= 3; ++k)
        if (Clip* s = star->find("st" + std::to_string(k))) s->visible = k <= stars;
}

void LevelResults::Cong_playagnfn() {
    h_.playsound("clicknew1");
    h_.playAgainFun();
    h_.soundoff();
    h_.removel();
    h_.resets();
    resetProgress();
    h_.clean();
    h_.go("empty");
}

}  // namespace vella

#include "engine/level_results.h"

#include <algorithm>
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
    Clip* g = scene_.gameClip();
    return g ? g->find("mcGamePlayUiContainer.mcGamePlayUI." + path) : nullptr;
}

void LevelResults::loaderinc() {
    if (seeHintArr4.size() < progress.milestones.size() + 1) seeHintArr4.resize(progress.milestones.size() + 1, 0);
    for (size_t k = 0; k < progress.milestones.size(); ++k)
        if (fields_.holds(progress.milestones[k])) seeHintArr4[k + 1] = 1;
}

void LevelResults::hintloadfun() {
    int reached = 0;
    for (int k = 1; k <= progress.slots && static_cast<size_t>(k) < seeHintArr4.size(); ++k)
        if (seeHintArr4[static_cast<size_t>(k)] == 1) ++reached;
    double incval = fields_.field("incval").toNumber(10);
    // A meter reads at most 100, whatever the milestones multiply to.
    pcount = std::min(100, static_cast<int>(std::trunc(reached * incval)));
    fields_.setField("pcount", pcount);
    fields_.setField("incval", progress.step);
    if (Clip* t = hudPart("ProgressMc.Txt")) t->setText(std::to_string(pcount));
    if (Clip* bar = hudPart("ProgressMc.lbar")) bar->gotoAndStop(pcount > 0 ? pcount : 1);
    if (fields_.holds(progress.finalState)) showFull();
}

void LevelResults::showFull() {
    pcount = 100;
    if (Clip* t = hudPart("ProgressMc.Txt")) t->setText("100");
    if (Clip* bar = hudPart("ProgressMc.lbar")) bar->gotoAndStop(bar->totalFrames());
}

void LevelResults::zoom90Handler() {
    fields_.recordLabel("zoom90");
    Clip* holder = scene_.gameClip() ? scene_.gameClip()->find("Level_comc") : nullptr;
    if (Levelfinish) Levelfinish->removeFromParent();
    Levelfinish = scene_.getClass("level_completed");
    if (!holder || !Levelfinish) {
        // Without the clip the level still reaches its results.
        scene_.go("cong");
        return;
    }
    holder->addChild(Levelfinish);
    Clip* clip = Levelfinish.get();
    if (Clip* t = clip->find("txt")) t->localise(scene_.language());
    clip->addFrameScript("a1", scene_.levelOwner(), [this, clip] {
        clip->stop();
        scene_.enablefalse();
        scene_.playsound("clap");
        clip->gotoAndPlay("a1");
    });
    if (completion.levelFinishCue && clip->hasLabel("s1"))
        clip->addFrameScript("s1", scene_.levelOwner(), [this, clip] {
            if (Clip* t = clip->find("txt")) t->localise(scene_.language());
        });
    clip->addFrameScript("a2", scene_.levelOwner(), [this, clip] {
        clip->stop();
        scene_.enabletrue();
        if (!completion.keepLevelFinishClip) clip->removeFromParent();
        scene_.go("cong");
    });
}

void LevelResults::zoom91Handler() {
    fields_.recordLabel("zoom91");
    Clip* holder = scene_.gameClip() ? scene_.gameClip()->find("cubeMc") : nullptr;
    if (cubeLevel) cubeLevel->removeFromParent();
    cubeLevel = scene_.getClass("cube_mc");
    auto award = [this] {
        scene_.enabletrue();
        record_.awardCube();
        record_.check_chapter();
        record_.MainStorage();
        scene_.go(completion.cubeExit);
    };
    if (!holder || !cubeLevel) {
        award();
        return;
    }
    holder->addChild(cubeLevel);
    Clip* clip = cubeLevel.get();
    clip->addFrameScript("a1", scene_.levelOwner(), [this, clip] {
        clip->stop();
        scene_.enablefalse();
        clip->gotoAndPlay("a1");
    });
    clip->addFrameScript("a2", scene_.levelOwner(), [clip, award] {
        clip->stop();
        award();
    });
}

void LevelResults::congHandler() {
    scene_.enabletrue();
    Clip* g = scene_.gameClip();
    Clip* holder = g ? g->find("congUI") : nullptr;
    if (mcGameCong) mcGameCong->removeFromParent();
    mcGameCong = scene_.getClass("fgameCong");
    if (mcGameCong) {
        mcGameCong->name = "mcGameCong";
        (holder ? holder : g)->addChild(mcGameCong);
    }
    stop_.removel();
    if (completion.cubeUnlessChapter > 0 && !record_.chapterOpenable(completion.cubeUnlessChapter))
        record_.awardCube();
    record_.check_chapter();
    int64_t timeCount = fields_.num("timeCount");
    bool skipped = completion.quietResults || fields_.flag("level_skip_check");
    // The save is emptied at once: leaving from here stores the empty one.
    fields_.clean();
    int stars = starsFor(timeCount, record_.lskipvar());
    lastStars = stars;
    scoreValue = scoreFor(stars);
    record_.setResults(stars, timeCount);
    if (mcGameCong) {
        mcGameCong->gotoAndStop(2);
        // The button stands on the results frame only: wired once it is there.
        if (Clip* again = mcGameCong->find("playagnbtn1"))
            again->addEventListener(PointerType::Click, "Cong_playagnfn", scene_.levelOwner(),
                                    [this](PointerEvent&) { Cong_playagnfn(); });
        Clip* star = mcGameCong->find("congMc.star");
        if (star) star->visible = true;
        if (!record_.levelComplete() && scoreValue != 1000) {
            CongSript(stars);
        } else if (star) {
            star->visible = false;
            star->gotoAndStop(1);
        }
        if (Clip* s = mcGameCong->find("score1")) s->setText(std::to_string(static_cast<int64_t>(scoreValue)));
    }
    record_.shared_object(scene_.levelNo(), scoreValue);
    if (skipped) {
        finishCong();
        return;
    }
    scene_.playsound("congs");
    scene_.enablefalse();
    // Owned by the level: leaving within the delay cancels it.
    arm::redelay(scene_.runtime(), congDelay_, scene_.levelOwner(), 500, [this] {
        scene_.enabletrue();
        finishCong();
    });
}

bool LevelResults::congDelayPending() const {
    return arm::active(scene_.runtime(), congDelay_);
}

void LevelResults::finishCong() {
    fields_.resets();
    resetProgress();
    fields_.clean();
    stop_.removel();
    record_.storeData1(fields_.levelSave());
}

void LevelResults::CongSript(int stars) {
    Clip* star = mcGameCong ? mcGameCong->find("congMc.star") : nullptr;
    if (!star) return;
    for (int k = 1; k <= 3; ++k)
        if (Clip* s = star->find("st" + std::to_string(k))) s->visible = k <= stars;
}

void LevelResults::Cong_playagnfn() {
    scene_.playsound("clicknew1");
    record_.playAgainFun();
    scene_.soundoff();
    stop_.removel();
    fields_.resets();
    resetProgress();
    fields_.clean();
    scene_.go("empty");
}

}  // namespace vella

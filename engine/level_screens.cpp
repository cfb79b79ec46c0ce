#include "engine/level_screens.h"

#include <cstdio>

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/item_drag.h"
#include "engine/level_settings.h"
#include "engine/level_state.h"
#include "engine/navigation.h"

namespace vella {

namespace {
std::string twoDigits(int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
void frame(Clip* c, int f) {
    if (c) c->gotoAndStop(f);
}
}  // namespace

// --- title card

void LevelScreens::startHandler() {
    Clip* gm = scene_.gameClip();
    if (sharedPopup) sharedPopup->removeFromParent();
    sharedPopup = scene_.getClass("Sharepop");
    if (sharedPopup) {
        sharedPopup->name = "sharedPopup";
        sharedPopup->visible = false;
        gm->addChild(sharedPopup);
    }
    TMC = scene_.mc("TMC");
    titleMc = scene_.getClass("TitleMc");
    if (titleMc) {
        titleMc->name = "titleMc";
        if (TMC) TMC->removeChildren();
        (TMC ? TMC : gm)->addChild(titleMc);
        if (Clip* coins = titleMc->find("txtCoins"); coins)
            coins->setText(std::to_string(charges_.coinBalance()));
    }
    stopbtnPlay();
    Clip* play = titleMc ? titleMc->find("btnPlay") : nullptr;
    Clip* cont = titleMc ? titleMc->find("btnContinue") : nullptr;
    if (!fields_.hasSave()) {
        fields_.resets();
        fields_.clean();
        if (cont) {
            cont->visible = false;
            frame(cont->find("Mc"), 2);
        }
        if (play) frame(play->find("Mc"), 1);
    } else {
        state_.sharedfun();
        if (cont) {
            cont->visible = true;
            frame(cont->find("Mc"), 1);
        }
        if (play) frame(play->find("Mc"), 2);
        stopbtnContinue();
    }
    for (const char* t : {"Ttxt1", "Ttxt2"})
        if (Clip* c = scene_.mc(t)) c->localise(scene_.language());
}

void LevelScreens::stopbtnPlay() {
    arm::listen(titleMc ? titleMc->find("btnPlay") : nullptr, PointerType::Press, "btnPlayclickfun", owner,
                [this](PointerEvent&) { btnPlayclickfun(); });
}

void LevelScreens::stopbtnContinue() {
    arm::listen(titleMc ? titleMc->find("btnContinue") : nullptr, PointerType::Press, "btnContinueclickfun", owner,
                [this](PointerEvent&) { btnContinueclickfun(); });
}

void LevelScreens::btnPlayclickfun() {
    scene_.playsound("clicknew1");
    Clip* cont = titleMc ? titleMc->find("btnContinue") : nullptr;
    arm::unlisten(titleMc ? titleMc->find("btnPlay") : nullptr, PointerType::Press, "btnPlayclickfun");
    bool fresh = !fields_.hasSave() || (tables_.playFreshWhenContinueHidden && cont && !cont->visible);
    if (fresh || !sharedPopup) {
        fields_.resets();
        fields_.clean();
        nav_.go("game");
        return;
    }
    sharedPopup->visible = true;
    arm::listen(sharedPopup->find("btnPlay"), PointerType::Click, "btnPlayclickfun1", owner,
                [this](PointerEvent&) { btnPlayclickfun1(); });
    arm::listen(sharedPopup->find("btnContinue"), PointerType::Press, "btnContinueclickfun", owner,
                [this](PointerEvent&) { btnContinueclickfun(); });
}

void LevelScreens::btnPlayclickfun1() {
    scene_.playsound("clicknew1");
    if (sharedPopup) {
        arm::unlisten(sharedPopup->find("btnPlay"), PointerType::Click, "btnPlayclickfun1");
        sharedPopup->visible = false;
    }
    fields_.resets();
    fields_.clean();
    nav_.go("game");
}

void LevelScreens::btnContinueclickfun() {
    scene_.playsound("clicknew1");
    arm::unlisten(titleMc ? titleMc->find("btnContinue") : nullptr, PointerType::Press, "btnContinueclickfun");
    if (sharedPopup) sharedPopup->visible = false;
    nav_.go("game");
}

void LevelScreens::emptyHandler() { nav_.go("start"); }

// --- play

void LevelScreens::startgame() {
    strip_.ScrollbarContentExampleView();
    nav_.backFrame.clear();
    nav_.lastFrame.clear();
    if (Clip* card = scene_.mc("Invbox")) {
        card->gotoAndStop(1);
        card->visible = false;
    }
    frame(scene_.mc("_tween"), 1);
    pause_.setPaused(false);
    strip_.inventaryitemcount = InventoryStrip::kSlots;
    interaction();
    settings_.gamesound();
    strip_.hideinventary();
    // Tools lost in flight come back first, so a start removal also takes them.
    hooks_.stripRestored();
    strip_.inerwindowfun();
    hints_.hintfuncom();
    clock_.attachInput();
    hooks_.loaderinc();
    hooks_.hintloadfun();
    showFirstScreen();
}

void LevelScreens::showFirstScreen() {
    for (const auto& [flag, label] : tables_.firstScreens)
        if (!fields_.flag(flag)) return nav_.go(label);
    std::string resume = resume_.currentlabel();
    nav_.go(resume.empty() ? "main1" : resume);
}

// --- clock

void LevelScreens::interaction() {
    startClock();
    if (!fields_.hasSave())
        if (Clip* t = scene_.mc("mcGamePlayUiContainer.mcGamePlayUI.timeText")) t->setText("0:0");
}

void LevelScreens::startClock() {
    // One interval at a time, whoever starts it.
    clearClock();
    id = arm::interval(scene_.runtime(), owner, 1000, [this] { timerfun(); });
}

void LevelScreens::clearClock() {
    arm::cancel(scene_.runtime(), id);
    id = 0;
}

bool LevelScreens::clockRunning() const { return arm::active(scene_.runtime(), id); }

void LevelScreens::timerfun() {
    if (!scene_.gameClip() || scene_.gameClip()->currentLabel() == "cong") return;
    if (pause_.paused()) return;
    int64_t t = fields_.num("timeCount") + 1;
    fields_.setField("timeCount", t);
    resume_.markSaved();
    sec = twoDigits(t % 60);
    min = twoDigits(t / 60);
    if (Clip* text = scene_.mc("mcGamePlayUiContainer.mcGamePlayUI.timeText")) text->setText(min + ":" + sec);
}

std::string LevelScreens::clockText() const {
    if (!min.empty() && !sec.empty()) return min + ":" + sec;
    const int64_t t = fields_.num("timeCount");
    return twoDigits(t / 60) + ":" + twoDigits(t % 60);
}

void LevelScreens::removel() {
    scene_.soundoff();
    clearClock();
    detachInput();
}

void LevelScreens::attachInput() {
    arm::listen(scene_.gameClip(), PointerType::Release, "upFun", scene_.levelOwner(), [this](PointerEvent&) {
        drag_.upFun();
        hints_.pointerReleased();
    });
    arm::listen(scene_.gameClip(), PointerType::Click, "zoomFun", scene_.levelOwner(), [this](PointerEvent& e) { nav_.zoomFun(e); });
    // The pointer leaving the stage cancels a drag.
    arm::listen(&scene_.runtime().stage(), PointerType::StageLeave, "upFun1", scene_.levelOwner(),
                [this](PointerEvent&) { drag_.upFun1(); });
}

void LevelScreens::detachInput() {
    arm::unlisten(scene_.gameClip(), PointerType::Release, "upFun");
    arm::unlisten(scene_.gameClip(), PointerType::Click, "zoomFun");
    arm::unlisten(&scene_.runtime().stage(), PointerType::StageLeave, "upFun1");
}

}  // namespace vella

#include "engine/level_screens.h"

#include <cstdio>

#include "engine/arming.h"
#include "engine/game_mc.h"
#include "shell/common_code.h"
#include "shell/shell_api.h"

namespace vella {

namespace {
std::string twoDigits(int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }
void frame(Clip* c, int f) {
    if (c) c->gotoAndStop(f);
}
}  // namespace

// --- title card

void LevelScreens::startHandler() {
    Clip* gm = g_.gameMc;
    if (sharedPopup) sharedPopup->removeFromParent();
    sharedPopup = g_.getClass("Sharepop");
    if (sharedPopup) {
        sharedPopup->name = "sharedPopup";
        sharedPopup->visible = false;
        gm->addChild(sharedPopup);
    }
    TMC = g_.mc("TMC");
    titleMc = g_.getClass("TitleMc");
    if (titleMc) {
        titleMc->name = "titleMc";
        if (TMC) TMC->removeChildren();
        (TMC ? TMC : gm)->addChild(titleMc);
        if (Clip* coins = titleMc->find("txtCoins"); coins && g_.shell)
            coins->setText(std::to_string(g_.shell->coinBalance()));
    }
    stopbtnPlay();
    Clip* play = titleMc ? titleMc->find("btnPlay") : nullptr;
    Clip* cont = titleMc ? titleMc->find("btnContinue") : nullptr;
    if (!g_.state.hasSave()) {
        g_.resets();
        g_.clean();
        if (cont) {
            cont->visible = false;
            frame(cont->find("Mc"), 2);
        }
        if (play) frame(play->find("Mc"), 1);
    } else {
        g_.sharedfun();
        if (cont) {
            cont->visible = true;
            frame(cont->find("Mc"), 1);
        }
        if (play) frame(play->find("Mc"), 2);
        stopbtnContinue();
    }
    for (const char* t : {"Ttxt1", "Ttxt2"})
        if (Clip* c = g_.mc(t)) c->localise(g_.language());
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
    g_.playsound("clicknew1");
    Clip* cont = titleMc ? titleMc->find("btnContinue") : nullptr;
    arm::unlisten(titleMc ? titleMc->find("btnPlay") : nullptr, PointerType::Press, "btnPlayclickfun");
    bool fresh = !g_.state.hasSave() || (g_.tables.playFreshWhenContinueHidden && cont && !cont->visible);
    if (fresh || !sharedPopup) {
        g_.resets();
        g_.clean();
        g_.nav.go("game");
        return;
    }
    sharedPopup->visible = true;
    arm::listen(sharedPopup->find("btnPlay"), PointerType::Click, "btnPlayclickfun1", owner,
                [this](PointerEvent&) { btnPlayclickfun1(); });
    arm::listen(sharedPopup->find("btnContinue"), PointerType::Press, "btnContinueclickfun", owner,
                [this](PointerEvent&) { btnContinueclickfun(); });
}

void LevelScreens::btnPlayclickfun1() {
    g_.playsound("clicknew1");
    if (sharedPopup) {
        arm::unlisten(sharedPopup->find("btnPlay"), PointerType::Click, "btnPlayclickfun1");
        sharedPopup->visible = false;
    }
    g_.resets();
    g_.clean();
    g_.nav.go("game");
}

void LevelScreens::btnContinueclickfun() {
    g_.playsound("clicknew1");
    arm::unlisten(titleMc ? titleMc->find("btnContinue") : nullptr, PointerType::Press, "btnContinueclickfun");
    if (sharedPopup) sharedPopup->visible = false;
    g_.nav.go("game");
}

void LevelScreens::emptyHandler() { g_.nav.go("start"); }

// --- play

void LevelScreens::startgame() {
    g_.strip.ScrollbarContentExampleView();
    g_.nav.backFrame.clear();
    g_.nav.lastFrame.clear();
    if (Clip* card = g_.mc("Invbox")) {
        card->gotoAndStop(1);
        card->visible = false;
    }
    frame(g_.mc("_tween"), 1);
    g_.setPaused(false);
    g_.strip.inventaryitemcount = InventoryStrip::kSlots;
    interaction();
    g_.gamesound();
    g_.strip.hideinventary();
    // Tools lost in flight come back first, so a start removal also takes them.
    g_.stripRestored();
    g_.strip.inerwindowfun();
    g_.hintfuncom();
    g_.attachInput();
    g_.loaderinc();
    g_.hintloadfun();
    showFirstScreen();
}

void LevelScreens::showFirstScreen() {
    for (const auto& [flag, label] : g_.tables.firstScreens)
        if (!g_.state.flag(flag)) return g_.nav.go(label);
    std::string resume = g_.state.text("currentlabel");
    g_.nav.go(resume.empty() ? "main1" : resume);
}

// --- clock

void LevelScreens::interaction() {
    startClock();
    if (!g_.state.hasSave())
        if (Clip* t = g_.mc("mcGamePlayUiContainer.mcGamePlayUI.timeText")) t->setText("0:0");
}

void LevelScreens::startClock() {
    // One interval at a time, whoever starts it.
    clearClock();
    id = arm::interval(g_.runtime(), owner, 1000, [this] { timerfun(); });
}

void LevelScreens::clearClock() {
    arm::cancel(g_.runtime(), id);
    id = 0;
}

bool LevelScreens::clockRunning() const { return arm::active(g_.runtime(), id); }

void LevelScreens::timerfun() {
    if (!g_.gameMc || g_.gameMc->currentLabel() == "cong") return;
    if (g_.paused()) return;
    int64_t t = g_.state.num("timeCount") + 1;
    g_.state.set("timeCount", t);
    g_.state.markSaved();
    sec = twoDigits(t % 60);
    min = twoDigits(t / 60);
    if (Clip* text = g_.mc("mcGamePlayUiContainer.mcGamePlayUI.timeText")) text->setText(min + ":" + sec);
}

std::string LevelScreens::clockText() const {
    if (!min.empty() && !sec.empty()) return min + ":" + sec;
    const int64_t t = g_.state.num("timeCount");
    return twoDigits(t / 60) + ":" + twoDigits(t % 60);
}

void LevelScreens::removel() {
    g_.soundoff();
    clearClock();
    detachInput();
}

void LevelScreens::attachInput() {
    arm::listen(g_.gameMc, PointerType::Release, "upFun", g_.levelOwner(), [this](PointerEvent&) {
        g_.drag.upFun();
        g_.hints.pointerReleased();
    });
    arm::listen(g_.gameMc, PointerType::Click, "zoomFun", g_.levelOwner(), [this](PointerEvent& e) { g_.nav.zoomFun(e); });
    // The pointer leaving the stage cancels a drag.
    arm::listen(&g_.runtime().stage(), PointerType::StageLeave, "upFun1", g_.levelOwner(),
                [this](PointerEvent&) { g_.drag.upFun1(); });
}

void LevelScreens::detachInput() {
    arm::unlisten(g_.gameMc, PointerType::Release, "upFun");
    arm::unlisten(g_.gameMc, PointerType::Click, "zoomFun");
    arm::unlisten(&g_.runtime().stage(), PointerType::StageLeave, "upFun1");
}

}  // namespace vella

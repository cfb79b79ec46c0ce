#include "shell/pause_control.h"

#include "platform/scene/runtime.h"
#include "shell/level_api.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {
void hide(Clip* c) {
    if (c) c->visible = false;
}
}  // namespace

void PauseControl::arrived(int f) {
    if (f == kIntro) {
        Exit_count = 0;
        Runtime& rt = *core().context().runtime;
        rt.setOnDeactivate(owner, [this] { deActivate(); });
        rt.setOnActivate(owner, [this] { Activate(); });
        rt.setOnBack(owner, [this] { buttonPressed(); });
        if (Clip* pop = find("popupMc")) {
            pop->visible = false;
            if (Clip* cont = pop->find("continu"))
                cont->addEventListener(PointerType::Press, "continueFun", owner, [this](PointerEvent&) { continueFun(); });
        }
    } else if (f == kTitle && !exit_panel) {
        init_fun();
    }
}

void PauseControl::deActivate() {
    const int f = frame();
    if (f >= kPreloader) {
        ShellRecord& rec = core().record();
        if (Clip* pop = find("popupMc")) pop->visible = true;
        if (LevelApi* lv = core().loadedLevel()) {
            core().setLevelPaused(true);
            lv->stopLevelMusic();
            rec.storeData1(lv->levelSave());
            if (!notInPlay(lv->screenLabel())) {
                lv->clearClock();
                lv->removel();
            }
        }
        rec.MainStorage();
        core().api().soundOff();
        for (const auto& p : core().parts()) p->paused();
    } else if (f <= kPurchase) {
        core().context().runtime->requestClose();
    }
}

void PauseControl::Activate() {
    // The display is landscape already on the desktop; nothing else changes.
}

void PauseControl::continueFun() {
    core().api().btnSoundFun();
    if (frame() < kPreloader) return;
    core().api().soundOff();
    hide(find("popupMc"));
    LevelApi* lv = core().loadedLevel();
    if (lv && !notInPlay(lv->screenLabel())) {
        // The in-level settings panel still holds the pause: leave the level
        // paused until the panel itself closes.
        if (lv->settingsPanelOpen()) return;
        core().soundreset();
        lv->clearClock();  // one clock, never two
        lv->startClock();
        lv->attachInput();
    } else if (!lv) {
        core().mainplaysound();
    }
    for (const auto& p : core().parts()) p->continued();
}

void PauseControl::buttonPressed() {
    if (frame() <= kPreloader) return;
    for (const auto& p : core().parts())
        if (p->backKey()) return;
    if (!exit_panel) return;
    Exit_count += 1;
    if (Exit_count == 1) {
        core().api().btnSoundFun();
        exit_panel->gotoAndStop(levelLoaded() ? 2 : 1);
        exit_panel->visible = true;
    } else if (Exit_count >= 2) {
        core().api().btnSoundFun();
        Exit_count = 0;
        exit_panel->visible = false;
    }
    exit_viewfun();
}

void PauseControl::exit_viewfun() {
    if (!exit_panel || !exit_panel->visible) return;
    exit_panel->gotoAndStop(levelLoaded() ? 2 : 1);
    exit_panel->visible = true;
    if (Clip* q = exit_panel->find("exit_btn"))
        q->addEventListener(PointerType::Press, "quitFun", owner, [this](PointerEvent&) { quitFun(); });
    if (Clip* s = exit_panel->find("enter_inside"))
        s->addEventListener(PointerType::Press, "Enter_in", owner, [this](PointerEvent&) { Enter_in(); });
}

void PauseControl::exitFun() {
    if (exit_panel) exit_panel->visible = true;
    exitFromGame();
}

void PauseControl::quitFun() {
    core().api().btnSoundFun();
    Exit_count = 0;
    if (levelLoaded()) {
        hide(exit_panel.get());
        for (const char* n : {"mcHintPuzzleContainer", "mcSkipPuzzleContainer", "mcSkiplevelContainer", "achieveMsg1",
                              "mcEarnCoins"})
            for (Clip* c : {find(n), find(std::string("Hmc1.") + n), find(std::string("Smc1.") + n),
                            find(std::string("Lskip.") + n), find(std::string("earnmc1.") + n)})
                hide(c);
        core().api().MainMenu();
    } else {
        core().context().runtime->requestClose();
    }
}

void PauseControl::Enter_in() {
    core().api().btnSoundFun();
    Exit_count = 0;
    hide(exit_panel.get());
}

void PauseControl::init_fun() {
    exit_panel = core().getClass("exit_panel_mc");
    if (!exit_panel) return;
    exit_panel->name = "exit_panel";
    if (Clip* holder = find("extmc1")) holder->addChild(exit_panel);
    else core().timeline().addChild(exit_panel);
    exit_panel->visible = false;
    exit_viewfun();
}

}  // namespace vella

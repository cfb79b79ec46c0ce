#include "levels/level06/game_mc_6.h"

#include "engine/arming.h"
#include "levels/level06/level06_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level06;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "obj1", "mc3", "mc3.obj3", "mc3.r", "mc4", "mc4.obj4",
          "mc4.r", "lock1", "mc5", "mc5.obj5", "mc5.r", "mc5.Text", "mc5.Text1", "mc5.Text2", "mc5.Text3", "mc6",
          "mc6.r", "sigil", "sigil_panel.txt", "sigil_panel.txt1", "sigil_panel.btnClose", "imc1", "imc1.r",
          "imc1.loadmc", "imc2", "imc3", "cut2", "downbtn", "closeBtn", "downbtn1", "downbtn1.play_text",
          "downbtn1.continue_text", "bg", "objective", "obj1e", "op1", "starttext", "endtext", "Mtxt", "hand1",
          "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 9; ++k) {
        const std::string d = std::to_string(k);
        for (const std::string& c : {"mc4.a" + d, "mc4.n" + d, "mc5.s" + d, "imc1.n" + d})
            n.push_back("child:gameMc." + c);
        if (k <= 5) n.push_back("child:gameMc.mc3.a" + d);
    }
    for (const char* s : {"bookd_1", "boxopen_1", "numcick_1", "slide_1", "door_open_1", "hintsnd_1"})
        n.push_back(std::string("sound:") + s);
    return n;
}

}  // namespace

VELLA_CLASS(GameMc_6, (needs()));

GameMc_6::GameMc_6() : tiles(*this), phone(*this), keypad(*this) {
    tables = level06::tables([this] { return nav.lastFrame; });
    // The objectives sheet turns green once its one objective is done.
    tables.story.afterTicks = [this] {
        if (state.num("puzzle5") >= 3)
            if (Clip* bg = mc("bg")) bg->gotoAndStop(2);
    };
    tiles.settings = tileRow();
    phone.order = kPhoneOrder;
    phone.clueRead = [this] { return state.num("ipuzzle2") >= 1; };
    phone.entered = [this] {
        strip.visiblefalse(kRedBook);
        state.set("ipuzzle1", 2);
        refresh();
        // Only the close-up still on screen moves on; one closed meanwhile
        // passes to its last state when it is opened again.
        arm::delay(runtime(), levelOwner(), 200, [this] {
            if (gameMc && gameMc->currentLabel() == "iner1")
                if (Clip* imc1 = mc("imc1")) imc1->gotoAndStop("a3");
        });
    };
    keypad.code = kKeypadCode;
    keypad.clueRead = [this] { return state.num("ipuzzle3") >= 1; };
    keypad.right = [this] { state.set("puzzle5", 2); };
    keypad.opened = [this] {
        playsound("slide");
        if (gameMc && gameMc->currentLabel() == "zoom5")
            if (Clip* mc5 = mc("mc5")) mc5->gotoAndPlay(2);
    };
}

void GameMc_6::refresh() {
    loaderinc();
    hintloadfun();
}

void GameMc_6::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_6::guard(Clip* scene, bool clueMissing, int message) {
    Clip* r = scene ? scene->find("r") : nullptr;
    if (!clueMissing) {
        if (r) r->visible = false;
        return;
    }
    actions.Mcfun(message);
    arm::listen(r, PointerType::Click, "guard", levelOwner(), [this, message](PointerEvent&) {
        playsound("clicknew1");
        actions.Mcfun(message);
    });
}

// --- after every landing

void GameMc_6::OncompleteFunction1() {
    enabletrue();
    // The key in hand: the objective is met.
    if (state.num("puzzle5") >= 3 && state.num("puzzle45") < 2) nav.go("zoom45");
    refresh();
}

// --- scenes

void GameMc_6::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [this] { iner2Handler(); });
    handle("iner3", [this] { iner3Handler(); });
}

void GameMc_6::main1Handler() {
    // The ticked objective, then the ending, once they are due.
    if (hubArrived()) {
        auto hide = [this](const char* path) {
            if (Clip* c = mc(path)) c->visible = false;
        };
        for (const char* c : {"mc3", "mc4", "mc5", "mc6"})
            if (Clip* clip = mc(c)) clip->stop();
        if (state.num("puzzle1") >= 1) {
            hide("obj1");
            hide("zoom1");
        }
        if (state.num("puzzle3") >= 2) {
            hide("zoom2");
            if (Clip* c = mc("mc3")) c->gotoAndStop("a2");
        }
        if (state.num("puzzle3") >= 3) {
            hide("mc3.obj3");
            hide("zoom3");
        }
        if (state.num("puzzle4") >= 2)
            if (Clip* c = mc("mc4")) c->gotoAndStop("a2");
        if (state.num("puzzle4") >= 3) {
            hide("mc4.obj4");
            hide("zoom4");
        }
        if (state.num("puzzle5") >= 2)
            if (Clip* c = mc("mc5")) c->gotoAndStop("a2");
        if (state.num("puzzle5") >= 3) {
            hide("mc5.obj5");
            hide("zoom5");
        }
        if (state.num("puzzle6") >= 1) hide("zoom6");
        if (Clip* s = mc("sigil")) {
            s->gotoAndStop(1);
            if (sigilHeld(tables.sigil.number)) s->visible = false;
        }
    }
    refresh();
}

void GameMc_6::zoom2Handler() {
    nav.plainView("main1");
    enabletrue();
    state.set("puzzle2", 1);
    refresh();
}

// The Book in the cabinet, the one in the lock box and the key in the safe
// are pick-ups of the tables at their clips' "a3".

void GameMc_6::zoom3Handler() {
    nav.plainView("main1");
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              stateStep(mc3);
                              actions.tapStepAt(mc3, "puzzle3", 1, "a2", "clicknew1");
                          }},
                         {"a2", [this, mc3] { mc3fun2(mc3); }},
                         {"a3", [this, mc3] { stateStep(mc3); }}});
}

void GameMc_6::mc3fun2(Clip* mc3) {
    stateStep(mc3);
    guard(mc3, state.num("puzzle2") < 1, 2);
    if (state.num("puzzle3") >= 2) {
        mc3->gotoAndStop("a3");
        return;
    }
    tiles.setUp(mc3);
}

void GameMc_6::zoom4Handler() {
    nav.plainView("main1");
    // Shown by the wheels' state only.
    if (Clip* lock = mc("lock1")) lock->visible = false;
    Clip* mc4 = mc("mc4");
    nav.bindStates(mc4, {{"a1",
                          [this, mc4] {
                              mc4->stop();
                              actions.tapStepAt(mc4, "puzzle4", 1, "a2", "clicknew1");
                          }},
                         {"a2", [this, mc4] { mc4fun2(mc4); }},
                         {"a3", [this, mc4] {
                              stateStep(mc4);
                              if (Clip* lock = mc("lock1")) lock->visible = false;
                              strip.visiblefalse(kHandset);
                          }}});
}

void GameMc_6::mc4fun2(Clip* mc4) {
    stateStep(mc4);
    Clip* lock = mc("lock1");
    if (lock) lock->visible = true;
    guard(mc4, state.num("ipuzzle1") < 2, 2);
    if (lock) lock->gotoAndStop(state.num("puzzle4") < 2 ? 1 : 2);
    if (state.num("puzzle4") >= 2) {
        mc4->gotoAndStop("a3");
        return;
    }
    // The wheels start from 1 at every arming: the code is never shown set.
    for (int k = 1; k <= 9; ++k)
        if (Clip* wheel = mc4->find("a" + std::to_string(k))) wheel->gotoAndStop(1);
    Value answers = Value::newList();
    for (int a : kDialAnswer) answers.push(a);
    actions.openLock(mc4, 9, "puzzle4", answers, "ipuzzle1", "a2", "n", "boxopen", lock, state.num("puzzle4"), "", "a");
}

void GameMc_6::zoom5Handler() {
    nav.plainView("main1");
    Clip* mc5 = mc("mc5");
    nav.bindStates(mc5, {{"a1",
                          [this, mc5] {
                              mc5->stop();
                              actions.tapStepAt(mc5, "puzzle5", 1, "a2", "clicknew1");
                          }},
                         {"a2", [this, mc5] { mc5fun2(mc5); }},
                         {"a3", [this, mc5] {
                              stateStep(mc5);
                              strip.visiblefalse(kBlueBook);
                          }}});
}

void GameMc_6::mc5fun2(Clip* mc5) {
    stateStep(mc5);
    guard(mc5, state.num("ipuzzle3") < 1, 2);
    if (state.num("puzzle5") >= 2) {
        mc5->gotoAndStop("a3");
        return;
    }
    keypad.setUp(mc5);
}

void GameMc_6::zoom6Handler() {
    nav.plainView("main1");
    Clip* mc6 = mc("mc6");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6] {
                              stateStep(mc6);
                              if (Clip* r = mc6->find("r"))
                                  arm::listen(r, PointerType::Click, "mc64fun", levelOwner(), [this](PointerEvent&) {
                                      playsound("clicknew1");
                                      actions.Mcfun(6);
                                  });
                              if (state.num("puzzle5") < 3) {
                                  actions.Mcfun(6);
                              } else if (Clip* r = mc6->find("r")) {
                                  r->visible = false;  // the key's drop still counts over it
                              }
                              if (state.num("puzzle6") >= 1) {
                                  playsound("door_open");
                                  mc6->gotoAndStop("a2");
                              }
                          }},
                         {"a2", [this, mc6] {
                              stateStep(mc6);
                              if (state.num("puzzle6") >= 1) results.showFull();
                              arm::delay(runtime(), levelOwner(), 200, [this] { nav.go("zoom50"); });
                          }}});
}

// The close-ups record no resume label: a game left in one resumes on the
// view it was opened from.

void GameMc_6::iner1Handler() {
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               if (state.num("ipuzzle1") >= 1) {
                                   imc1->gotoAndStop("a2");
                                   return;
                               }
                               // The power button: no sound, no meter step.
                               arm::listen(imc1->find("r"), PointerType::Click, "call5", levelOwner(),
                                           [this, imc1](PointerEvent&) {
                                               enabletrue();
                                               GlowVisFalseFun();
                                               state.set("ipuzzle1", 1);
                                               arm::unlisten(imc1->find("r"), PointerType::Click, "call5");
                                               imc1->play();
                                           });
                           }},
                          {"a2", [this, imc1] { imc1fun2(imc1); }},
                          {"a3", [this, imc1] {
                               stateStep(imc1);
                               GlowVisFalseFun();
                           }}});
}

void GameMc_6::imc1fun2(Clip* imc1) {
    stateStep(imc1);
    GlowVisFalseFun();
    guard(imc1, state.num("ipuzzle2") < 1, 2);
    if (state.num("ipuzzle1") >= 2) {
        imc1->gotoAndStop("a3");
        return;
    }
    phone.setUp(imc1);
}

void GameMc_6::bindBook(Clip* book, const std::string& counter) {
    nav.bindStates(book, {{"a1",
                           [this, book, counter] {
                               stateStep(book);
                               actions.tapStepAt(book, counter, 1, "a2", "slide");
                           }},
                          {"a2", [this, book] {
                               stateStep(book);
                               GlowVisFalseFun();
                           }}});
}

void GameMc_6::iner2Handler() { bindBook(mc("imc2"), "ipuzzle2"); }

void GameMc_6::iner3Handler() { bindBook(mc("imc3"), "ipuzzle3"); }

}  // namespace vella

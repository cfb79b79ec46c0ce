#include "levels/level08/game_mc_8.h"

#include "engine/arming.h"
#include "levels/level08/level08_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level08;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "zoom7", "obj1", "obj2", "sigil", "mc3", "mc5",
          "mc5.coin5", "mc5.file5", "mc5.obj3", "mc5.obj4", "mc6", "mc6.key6", "mc6.obj5", "mc6.s1", "mc6.s2",
          "mc6.s3", "mc6.q1", "mc6.q7", "loadMc", "mc7", "mc8", "imc1", "imc1.n1", "imc1.a16", "imc1.obj6", "lock1",
          "imc2", "cutscene8", "sigil_panel.txt", "sigil_panel.txt1", "sigil_panel.btnClose", "downbtn", "closeBtn",
          "downbtn1", "downbtn1.play_text", "downbtn1.continue_text", "bg", "objective", "obj1e", "obj2e", "op1",
          "op2", "Mtxt", "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (const char* s : {"boxopen_1", "door_1", "slide_1"}) n.push_back(std::string("sound:") + s);
    return n;
}

constexpr int kPanelOpenFrame = 36;  // loadMc's last frame: the lock open

}  // namespace

VELLA_CLASS(GameMc_8, (needs()));

GameMc_8::GameMc_8() : panelLock(*this, hints, actions) {
    tables = level08::tables({[this] { return firstSymbolInStrip(); },
                              [this] { return nav.lastFrame == "zoom6"; }});
    for (DropRule& r : tables.dropRules)
        if (r.view == "zoom6") {
            const std::string socket = r.target.substr(r.target.find('.') + 1);
            r.followUp = [this, socket] { socketFilled(socket.c_str()); };
        }
    // The objectives sheet turns green once the Key is found.
    tables.story.afterTicks = [this] {
        if (state.num("puzzle6") >= 5)
            if (Clip* bg = mc("bg")) bg->gotoAndStop(2);
    };
    panelLock.settings = level08::panelLock();
    panelLock.settings.progress = [this](int presses) { meterAt(presses > 0 ? 5 * presses : 1); };
    panelLock.settings.opened = [this] { meterAt(kPanelOpenFrame); };
}

// --- after every landing

void GameMc_8::OncompleteFunction1() {
    enabletrue();
    if (state.num("ipuzzle1") >= 3) strip.visiblefalse(kBox);
}

int GameMc_8::firstSymbolInStrip() const {
    for (int k = 1; k <= InventoryStrip::kSlots; ++k) {
        const int id = strip.itemIn(k);
        if (id == kSun || id == kMoon || id == kStar) {
            Clip* slot = mc("mcContent.mcContainer.i" + std::to_string(k));
            if (slot && slot->visible) return id;
        }
    }
    return 0;
}

// --- scenes

void GameMc_8::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("zoom7", [this] { zoom7Handler(); });
    handle("zoom8", [this] { zoom8Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [this] { iner2Handler(); });
    // The cutscene's caption speaks the player's language.
    handle("zoom51", [this] {
        story.zoom51Handler();
        if (Clip* c = mc("cutscene8.caption")) c->localise(language());
    });
}

void GameMc_8::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_8::hintButtonOn() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
}

void GameMc_8::main1Handler() {
    // Once the Key is taken, the hub first shows the ticked objectives.
    if (!hubArrived()) return;
    auto hide = [this](const char* path) {
        if (Clip* c = mc(path)) c->visible = false;
    };
    const bool sigilFound = sigilHeld(kSigil);
    if (state.num("ipuzzle1") >= 2) {
        hide("zoom2");
        hide("zoom3");
    }
    if (Clip* s = mc("sigil")) {
        s->gotoAndStop(1);
        s->visible = !sigilFound;
    }
    hints.seeHintArr[1] = state.num("puzzle1") >= 1 ? 1 : 0;
    if (state.num("puzzle1") >= 1) {
        hide("obj1");
        if (sigilFound) hide("zoom1");
    }
    if (Clip* mc3 = mc("mc3")) {
        mc3->stop();
        if (state.num("puzzle3") >= 1) mc3->gotoAndStop(10);
    }
    if (state.num("puzzle4") >= 1) {
        hide("obj2");
        hide("zoom4");
    }
    if (Clip* mc6 = mc("mc6")) {
        mc6->stop();
        const int64_t p6 = state.num("puzzle6");
        if (p6 >= 1) mc6->gotoAndStop(8);
        if (p6 >= 3 && state.num("puzzle12") >= 1 && state.num("puzzle13") >= 1) mc6->gotoAndStop(10);
        if (p6 >= 4) mc6->gotoAndStop(17);
        if (p6 >= 5) {
            hide("mc6.key6");
            hide("zoom6");
        }
    }
    if (Clip* mc5 = mc("mc5")) {
        mc5->stop();
        if (state.num("puzzle5") >= 1) mc5->gotoAndStop(9);
    }
    if (Clip* mc7 = mc("mc7")) {
        mc7->stop();
        if (state.num("puzzle7") >= 1) mc7->gotoAndStop(14);
    }
    if (state.num("puzzle5") >= 2) hide("mc5.coin5");
    if (state.num("puzzle10") >= 1) hide("mc5.file5");
    if (state.num("puzzle5") >= 2 && state.num("puzzle10") >= 1) hide("zoom5");
    loaderinc();
    hintloadfun();
}

// The sigil and the Sun are the tables'.
void GameMc_8::zoom1Handler() {
    nav.plainView("main1");
    hintButtonOn();
}

void GameMc_8::clueCheck() {
    if (state.num("puzzle2") >= 1 && state.num("puzzle3") >= 2) state.set("puzzle16", 1);
}

// The star chart: seeing it is the step.
void GameMc_8::zoom2Handler() {
    nav.plainView("main1");
    state.set("puzzle2", 1);
    clueCheck();
}

void GameMc_8::zoom3Handler() {
    nav.plainView("main1");
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              stateStep(mc3);
                              actions.tapStepAt(mc3, "puzzle3", 1, "a2", "slide");
                          }},
                         {"a2",
                          [this, mc3] {
                              stateStep(mc3);
                              actions.tapStepAt(mc3, "puzzle3", 2, "a3", "clicknew1");
                          }},
                         {"a3", [this, mc3] {
                              stateStep(mc3);
                              clueCheck();
                          }}});
}

// The chest; its Moon and File are the tables' pick-ups at "a2".
void GameMc_8::zoom5Handler() {
    nav.plainView("main1");
    Clip* mc5 = mc("mc5");
    nav.bindStates(mc5, {{"a1",
                          [this, mc5] {
                              stateStep(mc5);
                              actions.tapStepAt(mc5, "puzzle5", 1, "a2", "slide");
                          }},
                         {"a2", [this, mc5] { stateStep(mc5); }}});
}

// --- the wall panel

bool GameMc_8::socketsFilled() const {
    return state.num("puzzle6") >= 3 && state.num("puzzle12") >= 1 && state.num("puzzle13") >= 1;
}

void GameMc_8::showSockets(Clip* mc6) {
    const bool filled[] = {state.num("puzzle6") >= 3, state.num("puzzle12") >= 1, state.num("puzzle13") >= 1};
    for (int k = 0; k < 3; ++k)
        if (Clip* s = mc6->find("s" + std::to_string(k + 1))) s->gotoAndStop(filled[k] ? 1 : 2);
}

void GameMc_8::socketFilled(const char* socket) {
    if (Clip* s = mc(std::string("mc6.") + socket)) s->gotoAndStop(1);
    if (!socketsFilled()) return;
    if (Clip* mc6 = mc("mc6")) mc6->gotoAndPlay(mc6->currentFrame() + 1);
}

void GameMc_8::meterAt(int frame) {
    if (gameMc->currentLabel() != "zoom6") return;
    if (Clip* m = mc("loadMc")) {
        m->visible = true;
        m->gotoAndStop(frame);
    }
}

void GameMc_8::zoom6Handler() {
    nav.plainView("main1");
    Clip* mc6 = mc("mc6");
    Clip* meter = mc("loadMc");
    if (meter) meter->gotoAndStop(state.num("puzzle6") >= 3 ? 1 : meter->totalFrames());
    auto hideMeter = [meter] {
        if (meter) meter->visible = false;
    };
    nav.bindStates(mc6, {{"a1",
                          [this, mc6, hideMeter] {
                              stateStep(mc6);
                              hideMeter();
                              if (state.num("puzzle6") < 1) actions.Mcfun(1);
                              actions.tapStepAt(mc6, "puzzle6", 1, "a2", "slide");
                          }},
                         {"a2",
                          [this, mc6, hideMeter] {
                              stateStep(mc6);
                              hideMeter();
                              actions.tapStepAt(mc6, "puzzle6", 2, "a3", "clicknew1");
                          }},
                         {"a3",
                          [this, mc6, hideMeter] {
                              stateStep(mc6);
                              hideMeter();
                              showSockets(mc6);
                              if (socketsFilled()) mc6->gotoAndStop("a4");
                          }},
                         {"a4",
                          [this, mc6] {
                              stateStep(mc6);
                              if (state.num("ipuzzle2") < 2) actions.Mcfun(2);
                              if (state.num("puzzle6") >= 4) mc6->gotoAndStop("a5");
                              else funr();
                          }},
                         {"a5", [this, mc6, hideMeter] {
                              stateStep(mc6);
                              strip.visiblefalse(kFile);
                              hideMeter();
                          }}});
}

// The buttons take presses only once the File has been read.
void GameMc_8::funr() {
    Clip* mc6 = mc("mc6");
    if (!mc6) return;
    meterAt(1);
    for (int k = 1; k <= 7; ++k)
        if (Clip* q = mc6->find("q" + std::to_string(k))) q->gotoAndStop(1);
    if (state.num("ipuzzle2") >= 2) panelLock.setUp(mc6);
}

// --- the door

void GameMc_8::zoom7Handler() {
    nav.plainView("main1");
    auto keyMissing = [this] { return state.num("puzzle6") < 5; };
    if (keyMissing()) actions.Mcfun(6);
    Clip* mc7 = mc("mc7");
    nav.bindStates(mc7, {{"a1",
                          [this, mc7, keyMissing] {
                              stateStep(mc7);
                              if (keyMissing()) actions.Mcfun(6);
                              if (state.num("puzzle7") >= 1) mc7->gotoAndStop("a2");
                          }},
                         {"a2", [this, mc7] {
                              stateStep(mc7);
                              nav.go("zoom8");
                          }}});
}

void GameMc_8::zoom8Handler() {
    nav.plainView("main1");
    Clip* mc8 = mc("mc8");
    nav.bindStates(mc8, {{"a1",
                          [this, mc8] {
                              stateStep(mc8);
                              if (state.num("puzzle7") < 1) return;
                              results.showFull();
                              if (state.num("puzzle8") < 1) {
                                  state.set("puzzle8", 1);
                                  playsound("door");
                                  mc8->gotoAndPlay(2);
                              } else {
                                  mc8->gotoAndStop("a2");
                              }
                          }},
                         {"a2", [this, mc8] {
                              stateStep(mc8);
                              arm::delay(runtime(), levelOwner(), 300, [this] { nav.go("zoom90"); });
                          }}});
}

// --- the close-ups (no resume label: a game left here resumes where the
// item was pressed)

void GameMc_8::iner1Handler() {
    hintButtonOn();
    Clip* imc1 = mc("imc1");
    Clip* lock1 = mc("lock1");
    if (lock1) {
        lock1->gotoAndStop(1);
        lock1->visible = state.num("ipuzzle1") >= 1;
    }
    nav.bindStates(
        imc1, {{"a1",
                [this, imc1] {
                    stateStep(imc1);
                    if (state.num("ipuzzle1") < 1) actions.Mcfun(1);
                    actions.tapStepAt(imc1, "ipuzzle1", 1, "a2", "clicknew1");
                }},
               {"a2",
                [this, imc1, lock1] {
                    stateStep(imc1);
                    if (lock1) {
                        lock1->gotoAndStop(1);
                        lock1->visible = true;
                    }
                    if (state.num("puzzle16") < 1) actions.Mcfun(2);
                    if (state.num("ipuzzle1") >= 2) {
                        if (lock1) lock1->gotoAndStop(2);
                        imc1->gotoAndStop("a3");
                        return;
                    }
                    Value answers = Value::newList();
                    for (int v : switchAnswer()) answers.push(v);
                    actions.openLock(imc1, 16, "ipuzzle1", answers, "puzzle16", "a2", "n", "boxopen", lock1,
                                     state.num("ipuzzle1"), "", "a");
                }},
               {"a3", [this, imc1, lock1] {
                    stateStep(imc1);
                    if (lock1) {
                        lock1->gotoAndStop(2);
                        lock1->visible = false;
                    }
                }}});
}

void GameMc_8::iner2Handler() {
    Clip* imc2 = mc("imc2");
    nav.bindStates(imc2, {{"a1",
                           [this, imc2] {
                               stateStep(imc2);
                               actions.tapStepAt(imc2, "ipuzzle2", 1, "a2", "clicknew1");
                           }},
                          {"a2",
                           [this, imc2] {
                               stateStep(imc2);
                               actions.tapStepAt(imc2, "ipuzzle2", 2, "a3", "clicknew1");
                           }},
                          {"a3", [this, imc2] { stateStep(imc2); }}});
}

}  // namespace vella

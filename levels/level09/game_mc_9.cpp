#include "levels/level09/game_mc_9.h"

#include "engine/arming.h"
#include "levels/level09/level09_data.h"
#include "levels/level09/level09_tiles.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level09;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c : {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "mc1", "mc1.obj1", "mc2", "mc2.obj2", "mc2.puz",
                          "mc3", "mc3.mc3a", "mc4", "mc4.conn", "mc4.conn2", "mc4.conn.txt1", "mc4.conn2.txt12",
                          "mc4.conn.btn_submit1", "mc4.conn.clr", "mc4.conn2.btn_submit1", "mc4.conn2.clr", "mc4.puzz65",
                          "aashe", "lock1", "mc6", "mc6.aa1", "mc6.aa2", "mc4aa", "mc4aa.obj4a", "mc7", "imc1", "downbtn",
                          "closeBtn", "downbtn1", "downbtn1.play_text", "downbtn1.continue_text", "bg", "objective", "op1",
                          "op2", "obj1e", "obj2e", "Mtxt", "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 3; ++k) {
        n.push_back("child:gameMc.mc1.n" + std::to_string(k));
        n.push_back("child:gameMc.mc1.a" + std::to_string(k));
    }
    for (int k = 1; k <= 5; ++k) {
        n.push_back("child:gameMc.mc6.n" + std::to_string(k));
        n.push_back("child:gameMc.mc6.a" + std::to_string(k));
    }
    for (int k = 1; k <= 6; ++k) n.push_back("child:gameMc.mc2.puz.q" + std::to_string(k));
    for (int k = 1; k <= 10; ++k) n.push_back("child:gameMc.mc2.puz.l" + std::to_string(k));
    for (int k = 1; k <= 9; ++k) n.push_back("child:gameMc.mc4.puzz65.a" + std::to_string(k));
    for (const std::string& key : CodeKeypad::keys()) {
        n.push_back("child:gameMc.mc4.conn." + key);
        n.push_back("child:gameMc.mc4.conn2." + key);
    }
    for (const char* s : {"door", "boxopen", "hintsnd"}) n.push_back(std::string("sound:") + s + "_1");
    return n;
}

Value answers(const std::vector<int>& code) {
    Value v = Value::newList();
    v.push("");
    for (int frame : code) v.push(frame);
    return v;
}

}  // namespace

VELLA_CLASS(GameMc_9, (needs()));

GameMc_9::GameMc_9() : firstPad(*this), secondPad(*this), tiles(*this), lines(*this) {
    tables = level09::tables();
    // The main road ends on the terminal, the second way on its door; at
    // either end the meter reads 100.
    tables.progress.finalState = When([this] { return state.num("puzzle4") >= 5 || state.num("puzzle6") >= 3; });
    // The Book opened from the terminal: its codes are what the player came
    // for, so the hint only points the way back.
    auto& iner1 = tables.hints.views["iner1"];
    iner1.insert(iner1.begin() + 2, {When([this] { return nav.lastFrame == "zoom4"; }), HintChoice::backGlow()});
    tables.hints.textFrames["zoom4"] = {3, true, [this] {
                                            const std::string at = clipState("mc4");
                                            return at == "a2" ? 3 : at == "a4" ? 4 : at == "a5" ? 5 : 0;
                                        }};
    tables.dropRules.insert(tables.dropRules.begin() + 1,
                            {{"zoom6", "mc6", "a1", kKnife, "puzzle6", 1, "clicknew1", false, false,
                              [this] { socketFilled("aa1", "puzzle9"); }},
                             {"zoom6", "mc6", "a1", kBrush, "puzzle9", 1, "clicknew1", false, false,
                              [this] { socketFilled("aa2", "puzzle6"); }}});
    for (DropRule& r : tables.dropRules)
        if (r.item == kTrowel) r.followUp = [this] { strip.visiblefalse(kTrowel); };
    tables.story.afterTicks = [this] {
        state.set("puzzlesolved13", true);
        const bool done = state.num("puzzle4") >= 5;
        if (Clip* t = mc("obj1e")) t->gotoAndStop(done ? 2 : 1);
        if (Clip* bg = mc("bg")) bg->gotoAndStop(done ? 2 : 1);
        if (Clip* t = mc("obj2e")) t->gotoAndStop(state.num("ipuzzle6") >= 4 ? 2 : 1);
    };

    auto refused = [this] { actions.Mcfun(4); };
    auto bookRead = [this] { return state.num("ipuzzle1") >= 2; };
    firstPad.code = kFirstCode;
    firstPad.field = "txt1";
    firstPad.canAccept = bookRead;
    firstPad.refused = refused;
    firstPad.accepted = [this] {
        state.set("puzzle4", 2);
        if (Clip* mc4 = mc("mc4")) mc4->gotoAndStop("a3");
    };
    secondPad.code = kSecondCode;
    secondPad.field = "txt12";
    secondPad.canAccept = bookRead;
    secondPad.refused = refused;
    secondPad.accepted = [this] {
        strip.visiblefalse(kBook);
        state.set("puzzle4", 4);
        if (Clip* mc4 = mc("mc4")) mc4->gotoAndStop("a5");
    };
    tiles.settings = tileBoard();
    lines.solved = [this] {
        state.set("puzzle2", 3);
        arm::delay(runtime(), levelOwner(), 100, [this] {
            if (gameMc->currentLabel() != "zoom2") return;
            playsound("boxopen");
            if (Clip* mc2 = mc("mc2")) mc2->gotoAndPlay(10);
        });
    };
}

void GameMc_9::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

// --- after every landing

void GameMc_9::OncompleteFunction1() {
    enabletrue();
    loaderinc();
    hintloadfun();
    if (state.num("puzzle4") >= 5) strip.visiblefalse(kPhone);
}

// --- scenes

void GameMc_9::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("zoom7", [this] { zoom7Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [] {});
    handle("iner3", [] {});
}

// The hub's copies only mirror the counters; nothing is armed on them.
void GameMc_9::main1Handler() {
    if (!hubArrived()) return;
    auto show = [this](const char* path, bool on) {
        if (Clip* c = mc(path)) c->visible = on;
    };
    auto at = [this](const char* path, const std::string& label) {
        if (Clip* c = mc(path)) c->gotoAndStop(label);
    };
    show("zoom4", false);
    show("aashe", true);
    const int64_t p1 = state.num("puzzle1"), p2 = state.num("puzzle2"), p3 = state.num("puzzle3"),
                  p4 = state.num("puzzle4");
    at("mc1", p1 >= 2 ? "a3" : p1 >= 1 ? "a2" : "a1");
    if (p1 >= 3) {
        show("mc1.obj1", false);
        show("zoom1", false);
    }
    at("mc2", p2 >= 3 ? "a3" : p2 >= 1 ? "a2" : "a1");
    if (p2 >= 4) {
        show("mc2.obj2", false);
        show("zoom2", false);
    }
    at("mc3", p3 >= 2 ? "a3" : p3 >= 1 ? "a2" : "a1");
    if (p3 >= 2) {
        show("zoom3", false);
        show("zoom4", true);
        show("aashe", false);
    }
    at("mc4", "a" + std::to_string(1 + std::min<int64_t>(p4, 5)));
    if (p4 >= 5) {
        show("zoom5", false);
        show("zoom4", false);
    }
    loaderinc();
    hintloadfun();
}

void GameMc_9::zoom1Handler() {
    nav.plainView("main1");
    Clip* mc1 = mc("mc1");
    Clip* lock = mc("lock1");
    auto lockAt = [lock](int frame) {
        if (!lock) return;
        lock->visible = true;
        lock->gotoAndStop(frame);
    };
    nav.bindStates(mc1, {{"a1",
                          [this, mc1, lockAt] {
                              stateStep(mc1);
                              lockAt(1);
                              actions.tapStepAt(mc1, "puzzle1", 1, "a2", "clicknew1");
                          }},
                         {"a2",
                          [this, mc1, lock, lockAt] {
                              stateStep(mc1);
                              const int64_t p1 = state.num("puzzle1");
                              lockAt(p1 < 2 ? 1 : 2);
                              if (p1 >= 2) return mc1->gotoAndStop("a3");
                              actions.openLock(mc1, 3, "puzzle1", answers(kChestCode), "", "a2", "n", "boxopen", lock, p1,
                                               "", "a");
                          }},
                         {"a3", [this, mc1, lockAt] {
                              stateStep(mc1);
                              lockAt(2);
                          }}});
}

void GameMc_9::zoom2Handler() {
    nav.plainView("main1");
    Clip* mc2 = mc("mc2");
    nav.bindStates(mc2, {{"a1",
                          [this, mc2] {
                              stateStep(mc2);
                              actions.tapStepAt(mc2, "puzzle2", 1, "a2", "door");
                          }},
                         {"a2",
                          [this, mc2] {
                              stateStep(mc2);
                              actions.tapStepAt(mc2, "puzzle2", 2, "a3", "clicknew1");
                          }},
                         {"a3",
                          [this, mc2] {
                              stateStep(mc2);
                              if (state.num("puzzle2") >= 3) return mc2->gotoAndStop("a4");
                              lines.setUp(mc2->find("puz"));
                          }},
                         {"a4", [this, mc2] { stateStep(mc2); }}});
}

void GameMc_9::zoom3Handler() {
    nav.plainView("main1");
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              // The input stays as it was.
                              mc3->stop();
                              if (state.num("puzzle3") >= 1) return mc3->gotoAndStop("a2");
                              Clip* cover = mc3->find("mc3a");
                              arm::listen(cover, PointerType::Click, "movfun1", levelOwner(), [this, mc3, cover](PointerEvent&) {
                                  GlowVisFalseFun();
                                  state.set("puzzle3", 1);
                                  arm::unlisten(cover, PointerType::Click, "movfun1");
                                  mc3->gotoAndPlay(2);
                              });
                          }},
                         {"a2",
                          [this, mc3] {
                              stateStep(mc3);
                              if (state.num("puzzle3") >= 2) mc3->gotoAndStop("a3");
                          }},
                         {"a3", [this, mc3] {
                              stateStep(mc3);
                              state.set("puzzle3", 3);
                              nav.go("zoom4");
                          }}});
}

void GameMc_9::zoom4Handler() {
    nav.plainView("main1");
    Clip* mc4 = mc("mc4");
    auto clueMissing = [this] {
        if (state.num("ipuzzle1") < 2) actions.Mcfun(2);
    };
    nav.bindStates(mc4, {{"a1",
                          [this, mc4] {
                              stateStep(mc4);
                              actions.tapStepAt(mc4, "puzzle4", 1, "a2", "clicknew1");
                          }},
                         {"a2",
                          [this, mc4, clueMissing] {
                              stateStep(mc4);
                              clueMissing();
                              if (state.num("puzzle4") >= 2) return mc4->gotoAndStop("a3");
                              firstPad.arm(mc4->find("conn"));
                          }},
                         {"a3",
                          [this, mc4] {
                              stateStep(mc4);
                              actions.tapStepAt(mc4, "puzzle4", 3, "a4", "clicknew1");
                          }},
                         {"a4",
                          [this, mc4, clueMissing] {
                              stateStep(mc4);
                              clueMissing();
                              if (state.num("puzzle4") >= 4) return mc4->gotoAndStop("a5");
                              secondPad.arm(mc4->find("conn2"));
                          }},
                         {"a5",
                          [this, mc4] {
                              stateStep(mc4);
                              if (state.num("puzzle4") >= 5) return mc4->gotoAndStop("a6");
                              tiles.setUp(mc4->find("puzz65"));
                          }},
                         {"a6", [this, mc4] {
                              stateStep(mc4);
                              finished();
                          }}});
}

void GameMc_9::finished() {
    state.set("puzzle4", 6);
    results.showFull();
    nav.go("zoom45");
}

void GameMc_9::zoom5Handler() {
    nav.plainView("main1");
    state.set("puzzle5", 1);
}

void GameMc_9::socketFilled(const char* mark, const char* other) {
    Clip* mc6 = mc("mc6");
    if (!mc6) return;
    if (Clip* m = mc6->find(mark)) m->visible = true;
    if (state.num(other) < 1) return;
    playsound("boxopen");
    mc6->gotoAndStop("a2");
}

void GameMc_9::zoom6Handler() {
    nav.plainView("main1");
    const int64_t p4 = state.num("puzzle4");
    if (Clip* pic = mc("mc4aa")) {
        pic->gotoAndStop(p4 >= 1 ? "a2" : "a1");
        if (Clip* o = pic->find("obj4a")) o->visible = p4 < 2;
    }
    Clip* mc6 = mc("mc6");
    Clip* lock = mc("lock1");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6, lock] {
                              stateStep(mc6);
                              if (lock) lock->visible = false;
                              if (Clip* m = mc6->find("aa1")) m->visible = state.num("puzzle6") >= 1;
                              if (Clip* m = mc6->find("aa2")) m->visible = state.num("puzzle9") >= 1;
                              if (state.num("puzzle6") >= 1 && state.num("puzzle9") >= 1) mc6->gotoAndStop("a2");
                          }},
                         {"a2",
                          [this, mc6, lock] {
                              stateStep(mc6);
                              const int64_t p6 = state.num("puzzle6");
                              if (lock) {
                                  lock->visible = true;
                                  lock->gotoAndStop(p6 < 2 ? 1 : 2);
                              }
                              if (state.num("puzzle5") < 1) actions.Mcfun(2);
                              if (p6 >= 2) return mc6->gotoAndStop("a3");
                              actions.openLock(mc6, 5, "puzzle6", answers(kSocketCode), "puzzle5", "a2", "n", "boxopen",
                                               lock, p6, "", "a");
                          }},
                         {"a3", [this, mc6] {
                              stateStep(mc6);
                              state.set("puzzle6", 3);
                              results.showFull();
                              nav.go("zoom7");
                          }}});
}

void GameMc_9::zoom7Handler() {
    nav.plainView("main1");
    Clip* mc7 = mc("mc7");
    nav.bindStates(mc7, {{"a1",
                          [this, mc7] {
                              mc7->stop();
                              enabletrue();
                              playsound("door");
                              mc7->gotoAndPlay(2);
                          }},
                         {"a2", [this, mc7] {
                              mc7->stop();
                              enabletrue();
                              state.set("puzzle7", 1);
                              nav.go("zoom90");
                          }}});
}

// The close-up records no resume label: a game left here resumes where the
// Book was pressed.
void GameMc_9::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               actions.tapStepAt(imc1, "ipuzzle1", 1, "a2", "clicknew1");
                           }},
                          {"a2", [this, imc1] {
                               stateStep(imc1);
                               state.set("ipuzzle1", 2);
                           }}});
}

}  // namespace vella

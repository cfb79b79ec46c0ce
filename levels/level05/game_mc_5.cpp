#include "levels/level05/game_mc_5.h"

#include "engine/arming.h"
#include "levels/level05/level05_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level05;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1",      "zoom2",     "zoom3",       "zoom4",     "zoom5",     "zoom6",   "mc2",         "mc2.obj1",
          "mc2.obj2",   "mc3",       "mc3.obj3",    "mc4",       "mc4.mc4a",  "mc4.obj4", "mc4aa",      "mc4aa.obj4a",
          "mc6",        "mc6.aa1",   "mc6.aa2",     "mc7",       "lock1",     "imc1",    "imc1.obj5",   "starttext",
          "endtext",    "endtext2",  "cut2",        "downbtn",   "closeBtn",  "downbtn1", "downbtn1.play_text",
          "downbtn1.continue_text",  "bg",          "objective", "obj1e",     "obj2e",   "op1",         "op2",
          "Mtxt",       "hand1",     "Level_comc",  "cubeMc",    "congUI",    "mcHintContainer.txt"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 3; ++k) {
        n.push_back("child:gameMc.mc2.a" + std::to_string(k));
        n.push_back("child:gameMc.mc2.n" + std::to_string(k));
    }
    for (int k = 1; k <= 5; ++k) {
        n.push_back("child:gameMc.mc6.a" + std::to_string(k));
        n.push_back("child:gameMc.mc6.n" + std::to_string(k));
    }
    for (const char* s : {"boxopen_1", "slide_1", "door_1", "hintsnd_1"}) n.push_back(std::string("sound:") + s);
    return n;
}

Value dialCode(const std::vector<int>& frames) {
    Value v = Value::newList();
    v.push("");
    for (size_t k = 1; k < frames.size(); ++k) v.push(frames[k]);
    return v;
}

}  // namespace

VELLA_CLASS(GameMc_5, (needs()));

GameMc_5::GameMc_5() {
    tables = level05::tables([this] { return socketSymbolInStrip(); });
    // The door panel's two sockets, in either order; the first leaves the
    // input on so the second can follow.
    tables.dropRules.push_back({"zoom6", "mc6", "a1", kMoonSymbol, "puzzle6", 1, "clicknew1", false, false,
                                [this] { socketFilled("aa1"); }});
    tables.dropRules.push_back({"zoom6", "mc6", "a1", kSpiralSymbol, "puzzle9", 1, "clicknew1", false, false,
                                [this] { socketFilled("aa2"); }});
    // The second objective has no step in this room: its mark stays open.
    tables.story.afterTicks = [this] {
        if (Clip* t = mc("obj2e")) t->gotoAndStop(state.num("ipuzzle6") >= 4 ? 2 : 1);
    };
}

int GameMc_5::socketSymbolInStrip() const {
    for (int k = 1; k <= InventoryStrip::kSlots; ++k) {
        Clip* s = strip.slot(k);
        const int item = strip.itemIn(k);
        if (s && s->visible && (item == kMoonSymbol || item == kSpiralSymbol)) return item;
    }
    return 0;
}

// --- after every landing

void GameMc_5::OncompleteFunction1() {
    enabletrue();
    // The glued Symbol has used up the Symbol Piece.
    if (state.num("ipuzzle1") >= 3) strip.visiblefalse(kPieceLeft);
}

// --- scenes

void GameMc_5::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("zoom7", [this] { zoom7Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_5::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_5::showHidingPlace() {
    Clip* copy = mc("mc4aa");
    if (!copy) return;
    copy->gotoAndStop(state.num("puzzle4") >= 1 ? "a2" : "a1");
    if (state.num("puzzle4") >= 2)
        if (Clip* symbol = copy->find("obj4a")) symbol->visible = false;
}

void GameMc_5::hideLockButton() {
    if (Clip* l = mc("lock1")) l->visible = false;
}

void GameMc_5::lockState(Clip* clip, int wheels, const std::string& counter, const std::vector<int>& code,
                         const std::string& clue) {
    stateStep(clip);
    if (Clip* lock = mc("lock1")) {
        lock->visible = true;
        lock->gotoAndStop(state.num(counter) < 2 ? 1 : 2);
    }
    if (state.num(clue) < 1) actions.Mcfun(2);
    if (state.num(counter) >= 2) {
        clip->gotoAndStop("a3");
        return;
    }
    actions.openLock(clip, wheels, counter, dialCode(code), clue, "a2", "n", "boxopen", mc("lock1"), state.num(counter),
                     "", "a");
}

void GameMc_5::main1Handler() {
    if (!hubArrived()) return;
    auto hide = [this](const char* path) {
        if (Clip* c = mc(path)) c->visible = false;
    };
    auto show = [this](const char* path) {
        if (Clip* c = mc(path)) c->visible = true;
    };
    auto to = [this](const char* path, const char* label) {
        if (Clip* c = mc(path)) c->gotoAndStop(label);
    };
    for (const char* c : {"mc2", "mc3", "mc4", "mc6", "mc7"}) to(c, "a1");
    hide("mc6.aa1");
    hide("mc6.aa2");
    const auto n = [this](const char* c) { return state.num(c); };
    if (n("puzzle2") >= 1) to("mc2", "a2");
    if (n("puzzle2") >= 2) {
        to("mc2", "a3");
        hide("zoom1");
    }
    if (n("puzzle2") >= 3) hide("mc2.obj1");
    if (n("puzzle8") >= 1) {
        to("mc2", "a3");
        hide("mc2.obj2");
    }
    if (n("puzzle2") >= 3 && n("puzzle8") >= 1) hide("zoom2");
    if (n("puzzle3") >= 1) to("mc3", "a2");
    if (n("puzzle3") >= 2) {
        hide("mc3.obj3");
        hide("zoom3");
    }
    if (n("puzzle4") >= 1) to("mc4", "a2");
    if (n("puzzle4") >= 2) {
        hide("mc4.obj4");
        hide("zoom4");
    }
    if (n("puzzle6") >= 1) show("mc6.aa1");
    if (n("puzzle9") >= 1) show("mc6.aa2");
    if (n("puzzle6") >= 1 && n("puzzle9") >= 1) to("mc6", "a2");
    if (n("puzzle6") >= 2) {
        to("mc6", "a2");
        hide("zoom5");
        hide("zoom6");
    }
    if (n("puzzle7") >= 1) {
        to("mc7", "a2");
        hide("zoom6");
    }
    loaderinc();
    hintloadfun();
}

// The first clue: the three signs of the chest's lock.
void GameMc_5::zoom1Handler() {
    nav.plainView("main1");
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    showHidingPlace();
    state.set("puzzle1", 1);
}

// The chest: its lid opened by a tap, its three-wheel lock, the two Symbol
// Pieces inside (pick-ups of the tables at "a3").
void GameMc_5::zoom2Handler() {
    nav.plainView("main1");
    showHidingPlace();
    Clip* mc2 = mc("mc2");
    nav.bindStates(mc2, {{"a1",
                          [this, mc2] {
                              stateStep(mc2);
                              hideLockButton();
                              actions.tapStepAt(mc2, "puzzle2", 1, "a2", "clicknew1");
                          }},
                         {"a2", [this, mc2] { lockState(mc2, 3, "puzzle2", kChestCode, "puzzle1"); }},
                         {"a3", [this, mc2] {
                              stateStep(mc2);
                              hideLockButton();
                          }}});
}

// The stone box: the stone Symbol laid in its recess opens it (a drop rule)
// on the bronze Symbol.
void GameMc_5::zoom3Handler() {
    nav.plainView("main1");
    showHidingPlace();
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              mc3->stop();
                              if (state.num("puzzle3") >= 1) mc3->gotoAndStop("a2");
                          }},
                         {"a2", [this, mc3] { stateStep(mc3); }}});
}

// The loose stone: a tap moves it aside, silently, on the jade Symbol.
void GameMc_5::zoom4Handler() {
    nav.plainView("main1");
    showHidingPlace();
    Clip* mc4 = mc("mc4");
    nav.bindStates(mc4, {{"a1",
                          [this, mc4] {
                              mc4->stop();
                              if (state.num("puzzle4") >= 1) {
                                  mc4->gotoAndStop("a2");
                                  return;
                              }
                              arm::listen(mc4->find("mc4a"), PointerType::Click, "movfun1", levelOwner(),
                                          [this](PointerEvent&) { movfun1(); });
                          }},
                         {"a2", [this, mc4] {
                              stateStep(mc4);
                              if (state.num("puzzle4") < 2) return;
                              if (Clip* c = mc("mc4aa.obj4a")) c->visible = false;
                          }}});
}

void GameMc_5::movfun1() {
    state.set("puzzle4", 1);
    GlowVisFalseFun();
    if (Clip* copy = mc("mc4aa")) copy->gotoAndStop("a2");
    Clip* mc4 = mc("mc4");
    if (!mc4) return;
    arm::unlisten(mc4->find("mc4a"), PointerType::Click, "movfun1");
    mc4->gotoAndPlay(2);
}

// The second clue: the five signs of the door panel's lock.
void GameMc_5::zoom5Handler() {
    nav.plainView("main1");
    showHidingPlace();
    state.set("puzzle5", 1);
}

// The door panel: two sockets, then the five-wheel lock, then the way through.
void GameMc_5::zoom6Handler() {
    nav.plainView("main1");
    showHidingPlace();
    Clip* mc6 = mc("mc6");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6] {
                              stateStep(mc6);
                              hideLockButton();
                              if (state.num("puzzle6") >= 1 && state.num("puzzle9") >= 1) {
                                  mc6->gotoAndStop("a2");
                                  return;
                              }
                              if (Clip* s = mc6->find("aa1")) s->visible = state.num("puzzle6") >= 1;
                              if (Clip* s = mc6->find("aa2")) s->visible = state.num("puzzle9") >= 1;
                          }},
                         {"a2", [this, mc6] { lockState(mc6, 5, "puzzle6", kDoorCode, "puzzle5"); }},
                         {"a3", [this, mc6] {
                              stateStep(mc6);
                              hideLockButton();
                              state.set("puzzle6", 3);
                              hintloadfun();
                              nav.go("zoom7");
                          }}});
}

void GameMc_5::socketFilled(const char* socket) {
    Clip* mc6 = mc("mc6");
    if (!mc6) return;
    if (Clip* s = mc6->find(socket)) s->visible = true;
    if (state.num("puzzle6") < 1 || state.num("puzzle9") < 1) return;
    // Both in: the panel slides aside on its lock, and takes no tap meanwhile.
    playsound("slide");
    enablefalse();
    mc6->gotoAndPlay(2);
}

// The door: it opens every time the view is reached, then the objectives.
void GameMc_5::zoom7Handler() {
    nav.plainView("main1");
    Clip* mc7 = mc("mc7");
    nav.bindStates(mc7, {{"a1",
                          [this, mc7] {
                              mc7->stop();
                              enablefalse();
                              hintloadfun();
                              playsound("door");
                              mc7->gotoAndPlay(2);
                          }},
                         {"a2", [this, mc7] {
                              stateStep(mc7);
                              state.set("puzzle7", 1);
                              nav.go("zoom45");
                          }}});
}

// The close-up of the Symbol Piece: the second half joined, the Glue, the
// stone Symbol to take. It is never the resume label.
void GameMc_5::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               if (Clip* h = mc("hand1")) h->visible = false;
                               if (state.num("ipuzzle1") >= 1) imc1->gotoAndStop("a2");
                           }},
                          {"a2",
                           [this, imc1] {
                               stateStep(imc1);
                               if (state.num("ipuzzle1") >= 2) imc1->gotoAndStop("a3");
                           }},
                          {"a3", [this, imc1] {
                               stateStep(imc1);
                               if (state.num("ipuzzle1") >= 3) strip.visiblefalse(kPieceLeft);
                           }}});
}

}  // namespace vella

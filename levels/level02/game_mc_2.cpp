#include "levels/level02/game_mc_2.h"

#include "engine/arming.h"
#include "levels/level02/level02_data.h"
#include "platform/scene/library.h"

namespace vella {

namespace l2 = level02;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "mc1.handle1", "mc1.obj1", "mc2", "mc3.obj2", "mc5.scroll1",
          "mc5.obj4", "mc6", "obj3", "sigil", "sigil_panel.txt", "sigil_panel.txt1", "sigil_panel.btnClose", "hand1",
          "imc1", "imc2.obj5", "downbtn", "closeBtn", "downbtn1", "starttext", "endtext", "endtext2", "obj1e", "obj2e",
          "op1", "op2", "Mtxt"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 9; ++k) n.push_back("child:gameMc.mc3.q" + std::to_string(k));
    return n;
}

}  // namespace

VELLA_CLASS(GameMc_2, (needs()));

GameMc_2::GameMc_2() : tiles(*this) {
    tables = l2::tables();
    tiles.settings = l2::tileBoard();
}

bool GameMc_2::midDue() const { return storyDue("zoom52"); }
bool GameMc_2::endingDue() const { return storyDue("zoom50"); }
bool GameMc_2::finished() const { return holds(tables.progress.finalState); }

void GameMc_2::fullIfFinished() {
    if (finished()) results.showFull();
}

void GameMc_2::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

// --- after every landing

void GameMc_2::OncompleteFunction1() {
    enabletrue();
    if (state.num("ipuzzle2") >= 2) strip.visiblefalse(l2::kWheel);
    fullIfFinished();
    if (midDue()) nav.go("zoom52");
    if (endingDue()) nav.go("zoom50");
}

// --- scenes

void GameMc_2::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [this] { iner2Handler(); });
}

void GameMc_2::main1Handler() {
    state.set("puzzle2", 1);
    if (hubArrived()) {
        auto hide = [this](const char* path) {
            if (Clip* c = mc(path)) c->visible = false;
        };
        if (Clip* mc2 = mc("mc2")) mc2->gotoAndStop(1);
        if (sigilHeld(tables.sigil.number)) {
            hide("zoom2");
            hide("sigil");
        } else if (Clip* s = mc("sigil")) {
            s->gotoAndStop(1);
        }
        if (Clip* mc1 = mc("mc1")) {
            mc1->stop();
            if (state.num("puzzle1") >= 2) {
                mc1->gotoAndStop(50);
                hide("mc1.handle1");
                hide("zoom1");
            }
        }
        if (Clip* mc3 = mc("mc3")) mc3->gotoAndStop(state.num("puzzle3") < 2 ? "a1" : "a3");
        if (state.num("puzzle3") >= 3) {
            hide("mc3.obj2");
            hide("zoom3");
        }
        if (state.num("puzzle4") >= 1) {
            hide("obj3");
            hide("zoom4");
        }
        if (Clip* mc6 = mc("mc6")) {
            mc6->stop();
            if (state.num("puzzle6") >= 1) mc6->gotoAndStop(42);
        }
        if (Clip* mc5 = mc("mc5")) {
            mc5->stop();
            const int64_t p5 = state.num("puzzle5");
            if (p5 >= 1) mc5->gotoAndStop(46);
            if (p5 >= 2) mc5->gotoAndStop(75);
            if (p5 >= 4) {
                hide("mc5.scroll1");
                hide("zoom5");
            }
        }
    }
    loaderinc();
    hintloadfun();
}

// The Handle on mc1's "a2", the Wheel on mc3's "a3", the Scroll on mc5's
// "a4" and the assembled Wheel on imc2's "a2" are pick-ups of the tables.

void GameMc_2::zoom1Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    Clip* mc1 = mc("mc1");
    nav.bindStates(mc1, {{"a1", [this, mc1] {
                              stateStep(mc1);
                              if (!state.flag("pickbag_obj2")) actions.Mcfun(6);
                              if (state.num("puzzle1") >= 1) mc1->gotoAndStop("a2");
                          }}});
}

void GameMc_2::zoom2Handler() {
    nav.plainView("main1");
    if (Clip* mc2 = mc("mc2")) mc2->stop();
    state.set("puzzle2", 1);
}

void GameMc_2::zoom3Handler() {
    nav.plainView("main1");
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              mc3->stop();
                              actions.tapStepAt(mc3, "puzzle3", 1, "a2", "clicknew1");
                          }},
                         {"a2",
                          [this, mc3] {
                              stateStep(mc3);
                              if (state.num("puzzle3") >= 2) mc3->gotoAndStop("a3");
                              else funz1();
                          }},
                         {"a", [this] { playsound("slide"); }}});
}

void GameMc_2::funz1() { tiles.setUp(mc("mc3")); }

void GameMc_2::zoom5Handler() {
    nav.plainView("main1");
    Clip* mc5 = mc("mc5");
    nav.bindStates(mc5, {{"a1",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("puzzle4") < 1) actions.Mcfun(6);
                              if (state.num("puzzle5") >= 1) mc5->gotoAndStop("a2");
                          }},
                         {"b", [this] { playsound("axe"); }},
                         {"a2",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("ipuzzle2") < 2) actions.Mcfun(6);
                              if (state.num("puzzle5") >= 2) mc5->gotoAndStop("a3");
                          }},
                         {"a3", [this, mc5] {
                              stateStep(mc5);
                              actions.tapStepAt(mc5, "puzzle5", 3, "a4", "wheel");
                          }}});
}

void GameMc_2::zoom6Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    Clip* mc6 = mc("mc6");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6] {
                              stateStep(mc6);
                              if (!state.flag("pickbag_obj4")) actions.Mcfun(6);
                              if (state.num("puzzle6") >= 1) mc6->gotoAndStop("a2");
                          }},
                         {"a", [this] { playsound("brush"); }},
                         {"a2", [this, mc6] {
                              stateStep(mc6);
                              fullIfFinished();
                              if (endingDue()) nav.go("zoom50");
                          }}});
}

void GameMc_2::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               actions.tapStepAt(imc1, "ipuzzle1", 1, "a2", "clicknew1");
                           }},
                          {"a", [this] { playsound("statue"); }},
                          {"b", [this] { playsound("scroll"); }},
                          {"a2", [this, imc1] {
                               stateStep(imc1);
                               state.set("ipuzzle1", 1);
                               fullIfFinished();
                               if (endingDue()) arm::delay(runtime(), levelOwner(), 200, [this] { nav.go("zoom50"); });
                           }}});
}

void GameMc_2::iner2Handler() {
    Clip* imc2 = mc("imc2");
    nav.bindStates(imc2, {{"a1",
                           [this, imc2] {
                               stateStep(imc2);
                               if (state.num("ipuzzle2") >= 1) imc2->gotoAndStop("a2");
                           }},
                          {"a2", [this, imc2] {
                               stateStep(imc2);
                               GlowVisFalseFun();
                           }}});
}

}  // namespace vella

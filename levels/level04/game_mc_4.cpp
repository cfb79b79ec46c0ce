#include "levels/level04/game_mc_4.h"

#include "levels/level04/level04_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level04;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "mc1", "mc1.obj1", "obj2", "mc3", "mc3.obj3", "mc4",
          "mc4.obj4", "obj5", "mc6", "mc6.obj6", "mc6.k", "mc6.t1", "mc6.t2", "mc6.t3", "sigil", "sigil_panel.txt",
          "sigil_panel.txt1", "sigil_panel.btnClose", "imc1", "imc1.obj8", "imc2", "imc2.obj9", "imc3", "imc3.obj10",
          "downbtn", "closeBtn", "downbtn1", "downbtn1.play_text", "downbtn1.continue_text", "bg", "objective", "obj1e",
          "op1", "starttext", "endtext2", "cut2", "Mtxt", "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 4; ++k) n.push_back("child:gameMc.imc2.a" + std::to_string(k));
    return n;
}

}  // namespace

VELLA_CLASS(GameMc_4, (needs()));

GameMc_4::GameMc_4() : dials(*this) {
    tables = level04::tables();
    // Both pieces in the throne's socket, saved beside the template's
    // counters.
    state.addField({"puzzle6a", "puzzle6a", LevelState::Kind::Int, Value(0)});
    dials.settings.startFrames.assign(std::begin(kDialStarts), std::end(kDialStarts));
    dials.settings.solvedCounter = "ipuzzle2";
    dials.settings.solvedValue = 2;
    dials.settings.openSound = "boxopen";
    dials.settings.openFrom = 11;
    // The socket's two pieces: each shows at once, the second opens it.
    for (DropRule& r : tables.dropRules)
        if (r.target == "mc6") r.followUp = [this] { socketPlaced(); };
    // The objectives sheet turns gold once the locket is in hand.
    tables.story.afterTicks = [this] {
        if (state.num("puzzle6") >= 2)
            if (Clip* bg = mc("bg")) bg->gotoAndStop(2);
    };
}

// --- after every landing

void GameMc_4::OncompleteFunction1() {
    enabletrue();
    loaderinc();
    hintloadfun();
    if (storyDue("zoom45")) nav.go("zoom45");
}

// --- scenes

void GameMc_4::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [this] { iner2Handler(); });
    handle("iner3", [this] { iner3Handler(); });
}

void GameMc_4::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_4::main1Handler() {
    const bool sigilFound = sigilHeld(kSigil);
    if (Clip* s = mc("sigil")) {
        s->gotoAndStop(1);
        s->visible = !sigilFound;
    }
    // Once the locket is in hand the hub only sends on to the objectives.
    if (!hubArrived()) return;
    auto hide = [this](const char* path) {
        if (Clip* c = mc(path)) c->visible = false;
    };
    if (Clip* mc6 = mc("mc6")) mc6->stop();
    if (Clip* mc3 = mc("mc3")) mc3->stop();
    // The same removals as after a close-up.
    closeUpFollowUps();

    if (Clip* mc1 = mc("mc1")) mc1->gotoAndStop(state.num("puzzle1") >= 1 ? 8 : 1);
    if (state.num("puzzle1") >= 2) {
        hide("mc1.obj1");
        hide("zoom1");
    }
    if (state.num("puzzle2") >= 1) {
        hide("obj2");
        hide("zoom2");
    }
    if (Clip* mc3 = mc("mc3")) mc3->gotoAndStop(1);
    if (state.num("puzzle3") >= 1) {
        hide("mc3.obj3");
        if (sigilFound) hide("zoom3");
    }
    if (Clip* mc4 = mc("mc4")) mc4->gotoAndStop(state.num("puzzle4") >= 1 ? 59 : 1);
    if (state.num("puzzle4") >= 2) {
        hide("mc4.obj4");
        hide("zoom4");
    }
    if (state.num("puzzle5") >= 1) {
        hide("obj5");
        hide("zoom5");
    }
    if (Clip* mc6 = mc("mc6")) {
        if (state.num("puzzle6") == 0) mc6->gotoAndStop(1);
        showSocket(mc6);
        if (state.num("puzzle6") >= 1 && state.num("puzzle17") >= 1) mc6->gotoAndStop(12);
    }
    if (state.num("puzzle6") >= 2) {
        hide("mc6.obj6");
        hide("zoom6");
    }
    loaderinc();
    hintloadfun();
}

void GameMc_4::showSocket(Clip* mc6) {
    if (Clip* k = mc6->find("k")) k->visible = state.num("puzzle6") >= 1;
    for (const char* t : {"t1", "t2", "t3"})
        if (Clip* c = mc6->find(t)) c->visible = state.num("puzzle17") >= 1;
}

void GameMc_4::socketPlaced() {
    Clip* mc6 = mc("mc6");
    if (!mc6) return;
    showSocket(mc6);
    if (state.num("puzzle6") >= 1 && state.num("puzzle17") >= 1) {
        state.set("puzzle6a", 1);
        mc6->gotoAndStop("a2");
    }
}

// The cabinet: a tap opens it on the Sword (the pick-up of "a2" is the
// tables').
void GameMc_4::zoom1Handler() {
    nav.plainView("main1");
    Clip* mc1 = mc("mc1");
    nav.bindStates(mc1, {{"a1",
                          [this, mc1] {
                              mc1->stop();
                              actions.tapStepAt(mc1, "puzzle1", 1, "a2", "slide");
                          }},
                         {"a2", [this, mc1] {
                              stateStep(mc1);
                              GlowVisFalseFun();
                          }}});
}

// The pedestal's lock takes the Opener (a drop rule) and opens on the Ball.
void GameMc_4::zoom4Handler() {
    nav.plainView("main1");
    Clip* mc4 = mc("mc4");
    nav.bindStates(mc4, {{"a1",
                          [this, mc4] {
                              stateStep(mc4);
                              if (state.num("ipuzzle15") < 1) actions.Mcfun(6);
                              if (state.num("puzzle4") >= 1) mc4->gotoAndStop("a2");
                          }},
                         {"a2", [this, mc4] { stateStep(mc4); }}});
}

// The throne's socket: the Symbol and the Buttons (drop rules), then its
// opening, played once, to the locket.
void GameMc_4::zoom6Handler() {
    nav.plainView("main1");
    Clip* mc6 = mc("mc6");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6] {
                              stateStep(mc6);
                              if (state.num("ipuzzle3") < 2) actions.Mcfun(6);
                              showSocket(mc6);
                              if (state.num("puzzle6a") >= 1) mc6->gotoAndStop("a2");
                          }},
                         {"a2",
                          [this, mc6] {
                              stateStep(mc6);
                              if (state.flag("puzzlesolved10")) {
                                  mc6->gotoAndStop("a3");
                              } else if (state.num("puzzle6a") >= 1) {
                                  state.set("puzzlesolved10", true);
                                  mc6->play();
                              }
                          }},
                         {"s1", [this] { playsound("slide"); }},
                         {"a3", [this, mc6] {
                              stateStep(mc6);
                              strip.visiblefalse(kBall);
                              strip.visiblefalse(kSword);
                              if (state.num("puzzle6") >= 2) {
                                  if (Clip* l = mc6->find("obj6")) l->visible = false;
                                  nav.go("zoom45");
                              }
                          }}});
}

void GameMc_4::bindCloseUp(Clip* clip, const char* needed, const char* counter, const char* cue) {
    if (!clip) return;
    nav.bindStates(clip, {{"a1",
                           [this, clip, needed, counter] {
                               stateStep(clip);
                               if (state.num(needed) < 1) actions.Mcfun(6);
                               if (state.num(counter) >= 1) clip->gotoAndStop("a2");
                           }},
                          {"s1", [this, cue] { playsound(cue); }},
                          {"a2", [this, clip] {
                               stateStep(clip);
                               GlowVisFalseFun();
                           }}});
}

// The close-ups record no resume label: a game left in one resumes where
// its item was pressed.
void GameMc_4::iner1Handler() { bindCloseUp(mc("imc1"), "puzzle2", "ipuzzle1", "puz2"); }

void GameMc_4::iner3Handler() { bindCloseUp(mc("imc3"), "puzzle5", "ipuzzle3", "slide"); }

// The Box: a tap lifts its lid on the four dials; all four on the sun open
// it on the Opener.
void GameMc_4::iner2Handler() {
    Clip* imc2 = mc("imc2");
    nav.bindStates(imc2, {{"a1",
                           [this, imc2] {
                               stateStep(imc2);
                               actions.tapStepAt(imc2, "ipuzzle2", 1, "a2", "clicknew1");
                           }},
                          {"s1", [this] { playsound("boxopen"); }},
                          {"a2",
                           [this, imc2] {
                               stateStep(imc2);
                               if (state.num("ipuzzle2") >= 2) imc2->gotoAndStop("a3");
                               else dials.setUp(imc2);
                           }},
                          {"a3", [this, imc2] {
                               stateStep(imc2);
                               GlowVisFalseFun();
                           }}});
}

}  // namespace vella

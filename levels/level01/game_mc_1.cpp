#include "levels/level01/game_mc_1.h"

#include "engine/arming.h"
#include "levels/level01/level01_data.h"
#include "platform/scene/library.h"

namespace vella {

namespace l1 = level01;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c : {"zoom1", "zoom2", "zoom3", "obj1", "mc2", "mc2.obj2", "mc2.tool3", "mc3", "mc3.lockPanel",
                          "imc1", "downbtn", "closeBtn", "downbtn1", "starttext", "obj1e", "obj2e", "op1", "op2", "Mtxt",
                          "Object_Mc", "tool1", "tool2", "tool4", "tool5", "tool6"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 4; ++k) {
        n.push_back("child:gameMc.mc3.b" + std::to_string(k));
        n.push_back("child:gameMc.mc3.l" + std::to_string(k));
    }
    for (auto& t : Tutorial::needs()) n.push_back(std::move(t));
    return n;
}

}  // namespace

VELLA_CLASS(GameMc_1, (needs()));

GameMc_1::GameMc_1() : door(*this, hints, actions), tutorial(*this, state, hints, strip, bag) {
    tables = l1::tables();
    door.settings = l1::doorLock();
    tutorial.settings = l1::tour();
}

void GameMc_1::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_1::shared_object(int level, double score) {
    tutorial.finish();
    GameMc::shared_object(level, score);
}

void GameMc_1::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] {
        nav.plainView("main1");
        tutorial.watch();
    });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_1::main1Handler() {
    if (!hubArrived()) return;
    if (Clip* chest = mc("mc2")) chest->gotoAndStop(state.num("puzzle2") >= 1 ? 2 : 1);
    if (Clip* d = mc("mc3")) d->gotoAndStop(1);
    loaderinc();
    hintloadfun();
    tutorial.watch();
}

void GameMc_1::zoom2Handler() {
    nav.plainView("main1");
    Clip* chest = mc("mc2");
    if (chest) actions.messageOnTap(chest, 6, [this] { return state.num("puzzle2") < 1; });
    nav.bindStates(chest, {{"a1",
                            [this, chest] {
                                stateStep(chest);
                                if (state.num("puzzle2") >= 1) chest->gotoAndStop("a2");
                            }},
                           {"a2", [this, chest] {
                                stateStep(chest);
                                loaderinc();
                                hintloadfun();
                            }}});
    tutorial.watch();
}

void GameMc_1::zoom3Handler() {
    nav.plainView("main1");
    Clip* d = mc("mc3");
    nav.bindStates(d, {{"a1",
                        [this, d] {
                            stateStep(d);
                            if (finished()) d->gotoAndStop("a2");
                            else door.setUp(d);
                        }},
                       {"a2", [this, d] {
                            stateStep(d);
                            doorOpened();
                        }}});
    tutorial.watch();
}

void GameMc_1::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* note = mc("imc1");
    nav.bindStates(note, {{"a1",
                           [this, note] {
                               stateStep(note);
                               const int64_t v = state.num("ipuzzle1");
                               if (v >= 1) note->gotoAndStop("a2");
                               else actions.Click_Movefun(note, "ipuzzle1", "a1", "paper", v);
                           }},
                          {"a2", [this, note] {
                               stateStep(note);
                               state.set("ipuzzle1", 1);
                               GlowVisFalseFun();
                               loaderinc();
                               hintloadfun();
                           }}});
    tutorial.watch();
}

// The door stands open: the room is done, the tour with it, and after a
// look at the clearing the results.
void GameMc_1::doorOpened() {
    results.showFull();
    tutorial.finish();
    enablefalse();
    arm::delay(runtime(), levelOwner(), 1000, [this] {
        enabletrue();
        nav.go("zoom90");
    });
}

}  // namespace vella

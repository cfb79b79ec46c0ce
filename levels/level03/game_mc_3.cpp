#include "levels/level03/game_mc_3.h"

#include "engine/arming.h"
#include "levels/level03/level03_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level03;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "obj1", "obj4", "door", "mc2", "mc2.obj3", "mc4", "mc4.obj1",
          "mc4.obj4", "mc5", "imc1", "imc1.obj2", "mc53", "downbtn", "closeBtn", "downbtn1", "downbtn1.play_text",
          "downbtn1.continue_text", "bg", "objective", "obj1e", "op1", "starttext", "endtext", "endtext2", "Mtxt",
          "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    return n;
}

}  // namespace

VELLA_CLASS(GameMc_3, (needs()));

GameMc_3::GameMc_3() {
    tables = level03::tables();
    // The objectives sheet turns green once its one objective is done.
    tables.story.afterTicks = [this] {
        if (state.num("puzzle5") >= 4)
            if (Clip* bg = mc("bg")) bg->gotoAndStop(2);
    };
}

// --- after every landing

void GameMc_3::OncompleteFunction1() {
    enabletrue();
    if (storyDue("zoom52")) nav.go("zoom52");
    if (storyDue("zoom50")) nav.go("zoom50");
    if (state.num("ipuzzle1") >= 2) strip.visiblefalse(kBox);
}

// --- scenes

void GameMc_3::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_3::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_3::main1Handler() {
    // Before the objectives are read and once the shutter is up, the hub
    // only sends on.
    if (!hubArrived()) return;

    if (state.num("ipuzzle1") >= 2) strip.visiblefalse(kBox);
    auto hide = [this](const char* path) {
        if (Clip* c = mc(path)) c->visible = false;
    };
    if (state.num("puzzle1") >= 1) {
        hide("zoom1");
        hide("obj1");
        hide("mc4.obj1");
    }
    if (state.num("puzzle2") >= 3) hide("zoom2");
    if (state.num("puzzle3") >= 1) {
        hide("zoom3");
        hide("obj4");
        hide("mc4.obj4");
    }
    if (state.num("puzzle4") >= 3) {
        hide("zoom4");
        hide("zoom2");
    }
    if (state.num("puzzle5") >= 4) hide("zoom5");

    bindSlide(mc("mc2"), false);
    if (Clip* mc4 = mc("mc4")) {
        mc4->stop();
        bindGearbox(mc4, false);
    }
    bindCrane(mc("mc5"), false);
    if (Clip* door = mc("door")) door->stop();
    loaderinc();
    hintloadfun();
}

void GameMc_3::zoom2Handler() {
    nav.plainView("main1");
    bindSlide(mc("mc2"), true);
}

void GameMc_3::zoom4Handler() {
    nav.plainView("main1");
    if (state.num("puzzle1") >= 1)
        if (Clip* c = mc("mc4.obj1")) c->visible = false;
    if (state.num("puzzle3") >= 1)
        if (Clip* c = mc("mc4.obj4")) c->visible = false;
    bindGearbox(mc("mc4"), true);
}

void GameMc_3::zoom5Handler() {
    nav.plainView("main1");
    bindCrane(mc("mc5"), true);
}

// The close-up records no resume label: a game left here resumes where the
// Box was pressed.
void GameMc_3::iner1Handler() {
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               actions.tapStepAt(imc1, "ipuzzle1", 1, "a2", "clicknew1");
                           }},
                          {"a2", [this, imc1] { stateStep(imc1); }}});
}

// --- the mechanisms

void GameMc_3::bindSlide(Clip* mc2, bool cues) {
    if (!mc2) return;
    std::map<std::string, std::function<void()>> s{
        {"a1",
         [this, mc2] {
             stateStep(mc2);
             actions.tapStepAt(mc2, "puzzle2", 1, "a2", "slide");
         }},
        {"a2",
         [this, mc2] {
             stateStep(mc2);
             actions.messageOnTap(mc2, 6, [this] { return state.num("puzzle2") < 2; });
             if (state.num("puzzle2") >= 2) mc2->gotoAndStop("a3");
         }},
        {"a3", [this, mc2] {
             stateStep(mc2);
             // The view's pick-up is the tables'; the hub's copy only shows
             // whether the wheel is still there.
             if (state.num("puzzle2") >= 3)
                 if (Clip* wheel = mc2->find("obj3")) wheel->visible = false;
         }}};
    if (cues) s["s1"] = [this] { playsound("lever"); };
    nav.bindStates(mc2, s);
}

void GameMc_3::bindGearbox(Clip* mc4, bool cues) {
    if (!mc4) return;
    std::map<std::string, std::function<void()>> s{
        {"a1",
         [this, mc4] {
             stateStep(mc4);
             actions.messageOnTap(mc4, 6, [this] { return state.num("puzzle4") < 1; });
             if (state.num("puzzle4") >= 1) mc4->gotoAndStop("a2");
         }},
        {"a2",
         [this, mc4] {
             stateStep(mc4);
             actions.tapStepAt(mc4, "puzzle4", 2, "a3", "clicknew1");
         }},
        {"a3", [this, mc4] {
             stateStep(mc4);
             // The first run ends in a look at the crane it now drives.
             if (state.num("puzzle4") != 3) arm::delay(runtime(), levelOwner(), 300, [this] { nav.go("zoom5"); });
             state.set("puzzle4", 3);
         }}};
    if (cues) {
        s["s1"] = [this] { playsound("handle"); };
        s["s2"] = [this] { playsound("wheel"); };
    }
    nav.bindStates(mc4, s);
}

void GameMc_3::bindCrane(Clip* mc5, bool cues) {
    if (!mc5) return;
    std::map<std::string, std::function<void()>> s{
        {"a1",
         [this, mc5] {
             stateStep(mc5);
             actions.messageOnTap(mc5, 6, [this] { return state.num("puzzle5") < 1; });
             if (state.num("puzzle5") >= 1) mc5->gotoAndStop("a2");
         }},
        {"a2",
         [this, mc5] {
             stateStep(mc5);
             // Either the crane starts now (the gear box has run), or it has
             // started before and goes on to its lever, or it waits.
             if (state.num("puzzle4") >= 3 && state.num("puzzle5") < 2) {
                 state.set("puzzle5", 2);
                 arm::delay(runtime(), levelOwner(), 300, [this] { startCrane(); });
             } else if (state.num("puzzle5") >= 2) {
                 mc5->gotoAndStop("a3");
             }
         }},
        {"a3",
         [this, mc5] {
             stateStep(mc5);
             actions.tapStepAt(mc5, "puzzle5", 3, "a4", "clicknew1");
         }},
        {"a4", [this, mc5] {
             stateStep(mc5);
             state.set("puzzle5", 4);
             if (state.num("puzzle45") < 2 && !state.flag("puzzlesolved6")) {
                 results.showFull();
                 arm::delay(runtime(), levelOwner(), 300, [this] { nav.go("zoom53"); });
             }
         }}};
    if (cues) {
        s["k1"] = [this] { playsound("handle"); };
        s["s1"] = [this] { playsound("wheel"); };
    }
    nav.bindStates(mc5, s);
}

// The crane of the screen shown when the delay ends (the hub's copy when the
// player went back); a screen without one leaves the input as it is.
void GameMc_3::startCrane() {
    Clip* mc5 = mc("mc5");
    if (!mc5) return;
    enablefalse();
    mc5->gotoAndPlay(11);
}

}  // namespace vella

#include "levels/level03/game_mc_3.h"

#include "engine/arming.h"
#include "engine/common_items.h"
#include "platform/scene/library.h"

namespace vella {

namespace {

enum Item : int { kBox = 8, kCrowBar = 9, kGearWheel = 10, kLiftingHook = 11 };

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "obj1", "obj4", "door", "mc2", "mc2.obj3", "mc4", "mc4.obj1",
          "mc4.obj4", "mc5", "imc1", "imc1.obj2", "mc53", "downbtn", "closeBtn", "downbtn1", "downbtn1.play_text",
          "downbtn1.continue_text", "bg", "objective", "obj1e", "op1", "starttext", "endtext", "endtext2", "Mtxt",
          "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (const char* s : {"slide_1", "lever_1", "handle_1", "wheel_1", "clicknew1_1", "collect_1", "hintsnd_1"})
        n.push_back(std::string("sound:") + s);
    return n;
}

// Box, Crow bar, Gear Wheel, Lifting hook: language n's names of items 8 to
// 11 in row n - 1.
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Box", "Crow bar", "Gear Wheel", "Lifting hook"},                       // english
        {"صندوق", "عتلة", "عجلة مسننة", "خطاف رفع"},                            // arabic
        {"Boîte", "Pied-de-biche", "Roue dentée", "Crochet de levage"},          // french
        {"Kiste", "Brecheisen", "Zahnrad", "Lasthaken"},                         // german
        {"Κουτί", "Λοστός", "Γρανάζι", "Γάντζος ανύψωσης"},                      // greek
        {"Scatola", "Piede di porco", "Ruota dentata", "Gancio di sollevamento"}, // italian
        {"Pudełko", "Łom", "Koło zębate", "Hak do podnoszenia"},                 // polish
        {"Caixa", "Pé de cabra", "Roda dentada", "Gancho de elevação"},          // portuguese
        {"Ящик", "Лом", "Шестерня", "Грузовой крюк"},                            // russian
        {"Kutu", "Levye", "Dişli çark", "Kaldırma kancası"},                     // turkish
        {"盒子", "撬棍", "齿轮", "吊钩"},                                        // chineses
        {"盒子", "撬棍", "齒輪", "吊鉤"},                                        // chineseT
        {"Kasse", "Koben", "Tandhjul", "Løftekrog"},                             // danish
        {"箱", "バール", "歯車", "吊りフック"},                                  // japanese
        {"상자", "쇠지렛대", "톱니바퀴", "인양 갈고리"},                         // korean
        {"Kotak", "Tuil besi", "Roda gear", "Cangkuk angkat"},                   // malay
        {"Caja", "Palanca", "Rueda dentada", "Gancho de elevación"},             // spanish
        {"Låda", "Kofot", "Kugghjul", "Lyftkrok"},                               // swedish
        {"Hộp", "Xà beng", "Bánh răng", "Móc cẩu"},                              // vietnamese
        {"Kist", "Koevoet", "Tandwiel", "Hijshaak"},                             // dutch
        {"Krabice", "Páčidlo", "Ozubené kolo", "Zvedací hák"},                   // czech
        {"डिब्बा", "सब्बल", "गियर का पहिया", "उठाने वाला हुक"},                  // Hindi
        {"Kotak", "Linggis", "Roda gigi", "Kait pengangkat"},                    // indonesia
        {"กล่อง", "ชะแลง", "ล้อเฟือง", "ตะขอยก"},                                // thai
        {"Doboz", "Feszítővas", "Fogaskerék", "Emelőhorog"},                     // hungarian
    };
    return names;
}

}  // namespace

VELLA_CLASS(GameMc_3, (needs()));

GameMc_3::GameMc_3() {
    auto num = [this](const char* f) { return [this, f] { return state.num(f); }; };
    auto atLeast = [num](const char* f, int v) { return [n = num(f), v] { return n() >= v; }; };

    tables.levelNumber = 3;
    tables.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    tables.main2Arr = {"", "zoom1", "zoom3", "zoom2", "zoom4", "zoom5"};
    tables.examinable[kBox] = "iner1";
    tables.dropRules = {{"zoom2", "mc2", "a2", kCrowBar, "puzzle2", 2, "", true, true, {}},
                        {"zoom4", "mc4", "a1", kGearWheel, "puzzle4", 1, "clicknew1", true, true, {}},
                        {"zoom5", "mc5", "a1", kLiftingHook, "puzzle5", 1, "", true, true, {}}};
    // The emptied Box leaves the strip at every chance.
    tables.startRemovals = {{atLeast("ipuzzle1", 2), kBox}};
    tables.closeUpRemovals = {{atLeast("ipuzzle1", 2), kBox}};
    tables.itemNames = itemNamesWith(ownItemNames());
    tables.bag.toolFlags[3] = {"pickbag_obj3"};
    tables.bag.glowsOffOnOpen = false;
    tables.playFreshWhenContinueHidden = true;

    // Six milestones; the first refresh after a reset counts 10 a milestone,
    // every later one 20, and the last step shows 100.
    tables.progress.slots = 6;
    tables.progress.step = 20;
    tables.progress.milestones = {atLeast("puzzle1", 1), atLeast("ipuzzle1", 2), atLeast("puzzle2", 3),
                                  atLeast("puzzle3", 1), atLeast("puzzle4", 3), atLeast("puzzle5", 4)};
    tables.progress.finalState = atLeast("puzzle5", 4);

    fillHints();
    fillStory();
}

void GameMc_3::fillHints() {
    auto below = [this](const char* f, int v) { return [this, f, v] { return state.num(f) < v; }; };
    auto craneAt = [this](const char* label) {
        return [this, label] {
            Clip* mc5 = mc("mc5");
            return mc5 && mc5->currentLabel() == label;
        };
    };
    auto both = [](std::function<bool()> a, std::function<bool()> b) {
        return [a = std::move(a), b = std::move(b)] { return a() && b(); };
    };
    using H = HintChoice;
    HintScript& hs = tables.hints;
    hs.main1Arr = {"", "1", "3", "2", "4", "5"};
    hs.views["zoom1"] = {{below("puzzle1", 1), H::pointer(1)}, {nullptr, H::backGlow()}};
    hs.views["zoom2"] = {{below("puzzle2", 1), H::pointer(2)},
                         {both(below("puzzle2", 2), below("puzzle1", 1)), H::goBack("main1", 1, 21)},
                         {both(below("puzzle2", 2), below("ipuzzle1", 2)), H::itemHint(kBox, 7)},
                         {below("puzzle2", 2), H::itemHint(kCrowBar, 12)},
                         {below("puzzle2", 3), H::pointer(7)},
                         {nullptr, H::backGlow()}};
    hs.views["zoom3"] = {{below("puzzle3", 1), H::pointer(3)}, {nullptr, H::backGlow()}};
    hs.views["zoom4"] = {{both(below("puzzle4", 1), below("puzzle1", 1)), H::goBack("main1", 1, 21)},
                         {both(below("puzzle4", 1), below("ipuzzle1", 2)), H::itemHint(kBox, 7)},
                         {both(below("puzzle4", 1), below("puzzle2", 3)), H::goBack("main1", 3, 23)},
                         {below("puzzle4", 1), H::itemHint(kGearWheel, 13)},
                         {below("puzzle4", 2), H::pointer(7)},
                         {nullptr, H::backGlow()}};
    // "zoom5" by the crane's state label: waiting for the hook at "a1", for
    // the gear box at "a2" (the steps still undone, earliest first), for its
    // lever at "a3"; anything else gives nothing.
    const std::vector<HintRow> craneRules{{below("puzzle3", 1), H::goBack("main1", 2, 22)},
                                          {below("puzzle5", 1), H::itemHint(kLiftingHook, 14)},
                                          {below("puzzle1", 1), H::goBack("main1", 1, 21)},
                                          {below("ipuzzle1", 1), H::itemHint(kBox, 11)},
                                          {below("puzzle2", 3), H::goBack("main1", 3, 23)},
                                          {below("puzzle4", 3), H::goBack("main1", 4, 24)}};
    auto& zoom5 = hs.views["zoom5"];
    for (const HintRow& r : craneRules) zoom5.push_back({both(both(craneAt("a1"), below("puzzle5", 1)), r.when), r.hint});
    zoom5.push_back({craneAt("a1"), H::make(HintChoice::Kind::Nothing)});
    for (const HintRow& r : craneRules) zoom5.push_back({both(craneAt("a2"), r.when), r.hint});
    zoom5.push_back({craneAt("a2"), H::make(HintChoice::Kind::Nothing)});
    zoom5.push_back({both(craneAt("a3"), below("puzzle5", 3)), H::pointer(4)});
    zoom5.push_back({craneAt("a3"), H::backGlow()});
    zoom5.push_back({nullptr, H::make(HintChoice::Kind::Nothing)});
    hs.views["iner1"] = {{below("ipuzzle1", 1), H::pointer(5)}, {below("ipuzzle1", 2), H::pointer(6)},
                         {nullptr, H::backGlow()}};
    hs.handPaths = {{{"zoom2", kCrowBar}, 11}, {{"zoom4", kGearWheel}, 12}, {{"zoom5", kLiftingHook}, 13}};
}

// Eleven pages of opening text; the cutscene, then the one-page mid text,
// then the ticked objective; the ending's five pages, then the results.
void GameMc_3::fillStory() {
    StorySettings& s = tables.story;
    s.startPages = 11;
    s.endPages = {{"zoom50", 5}, {"zoom52", 1}};
    s.endActions = {{"zoom50", {"puzzlesolved2", 50, "zoom90"}}, {"zoom52", {"puzzlesolved6", 300, "zoom45"}}};
    Cutscene cut = Cutscene::of("mc53", "zoom52");
    cut.recordResume = true;
    cut.backFrame = "main1";
    cut.exitDelayMs = 200;
    s.cutscenes = {{"zoom53", cut}};
    s.ticks = {{[this] { return state.num("puzzle5") >= 4; }, "puzzle45", "obj1e", 2}};
    s.objectiveTexts = 1;
    s.afterTicks = [this] {
        if (state.num("puzzle5") >= 4)
            if (Clip* bg = mc("bg")) bg->gotoAndStop(2);
    };
}

// --- after every landing

void GameMc_3::OncompleteFunction1() {
    enabletrue();
    const bool done = state.num("puzzle5") >= 4;
    if (done && !state.flag("puzzlesolved6")) nav.go("zoom52");
    if (done && !state.flag("puzzlesolved2")) nav.go("zoom50");
    if (state.num("ipuzzle1") >= 2) strip.visiblefalse(kBox);
}

// --- scenes

void GameMc_3::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_3::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_3::pickUp(Clip* picture, int item, const std::string& counter, int done) {
    if (state.num(counter) >= done) {
        if (picture) picture->visible = false;
    } else {
        actions.object_takenfun(picture, item, counter);
    }
}

void GameMc_3::main1Handler() {
    nav.recordResume();
    if (Clip* m = mc("Mtxt")) m->gotoAndStop(10);
    if (Clip* h = mc("hand1")) h->visible = false;

    // Once the crane has lifted the shutter the hub only sends on.
    const bool done = state.num("puzzle5") >= 4;
    if (done && !state.flag("puzzlesolved2")) return nav.go("zoom50");
    if (state.flag("puzzlesolved2")) return nav.go("zoom90");
    if (state.num("puzzle45") < 1) return nav.go("zoom45");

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
    if (done) hide("zoom5");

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

void GameMc_3::zoom1Handler() {
    nav.plainView("main1");
    pickUp(mc("obj1"), kBox, "puzzle1", 1);
}

void GameMc_3::zoom2Handler() {
    nav.plainView("main1");
    bindSlide(mc("mc2"), true);
}

void GameMc_3::zoom3Handler() {
    nav.plainView("main1");
    pickUp(mc("obj4"), kLiftingHook, "puzzle3", 1);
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
                               const int64_t v = state.num("ipuzzle1");
                               if (v >= 1) imc1->gotoAndStop("a2");
                               else actions.Click_Movefun(imc1, "ipuzzle1", "a1", "clicknew1", v);
                           }},
                          {"a2", [this, imc1] {
                               stateStep(imc1);
                               pickUp(imc1->find("obj2"), kCrowBar, "ipuzzle1", 2);
                           }}});
}

// --- the mechanisms

void GameMc_3::bindSlide(Clip* mc2, bool cues) {
    if (!mc2) return;
    std::map<std::string, std::function<void()>> s{
        {"a1",
         [this, mc2] {
             stateStep(mc2);
             const int64_t v = state.num("puzzle2");
             if (v >= 1) mc2->gotoAndStop("a2");
             else actions.Click_Movefun(mc2, "puzzle2", "a1", "slide", v);
         }},
        {"a2",
         [this, mc2] {
             stateStep(mc2);
             actions.messageOnTap(mc2, 6, [this] { return state.num("puzzle2") < 2; });
             if (state.num("puzzle2") >= 2) mc2->gotoAndStop("a3");
         }},
        {"a3", [this, mc2] {
             stateStep(mc2);
             pickUp(mc2->find("obj3"), kGearWheel, "puzzle2", 3);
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
             const int64_t v = state.num("puzzle4");
             if (v >= 2) mc4->gotoAndStop("a3");
             else actions.Click_Movefun(mc4, "puzzle4", "a2", "clicknew1", v);
         }},
        {"a3", [this, mc4] {
             stateStep(mc4);
             // The first run ends in a look at the crane it now drives.
             if (state.num("puzzle4") != 3) arm::delay(levelOwner(), 300, [this] { nav.go("zoom5"); });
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
                 arm::delay(levelOwner(), 300, [this] { startCrane(); });
             } else if (state.num("puzzle5") >= 2) {
                 mc5->gotoAndStop("a3");
             }
         }},
        {"a3",
         [this, mc5] {
             stateStep(mc5);
             const int64_t v = state.num("puzzle5");
             if (v >= 3) mc5->gotoAndStop("a4");
             else actions.Click_Movefun(mc5, "puzzle5", "a3", "clicknew1", v);
         }},
        {"a4", [this, mc5] {
             stateStep(mc5);
             state.set("puzzle5", 4);
             if (state.num("puzzle45") < 2 && !state.flag("puzzlesolved6")) {
                 results.showFull();
                 arm::delay(levelOwner(), 300, [this] { nav.go("zoom53"); });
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

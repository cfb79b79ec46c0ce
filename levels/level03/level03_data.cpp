#include "levels/level03/level03_data.h"

namespace vella::level03 {

namespace {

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

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

AllOf with(AllOf a, const AllOf& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

HintScript hintScript() {
    HintScript s;
    s.main1Arr = {"", "1", "3", "2", "4", "5"};
    s.views["zoom1"] = {{{below("puzzle1", 1)}, pointer(1)}, {{}, kBack}};
    s.views["zoom2"] = {{{below("puzzle2", 1)}, pointer(2)},
                        {{below("puzzle2", 2), below("puzzle1", 1)}, goBack(1, 21)},
                        {{below("puzzle2", 2), below("ipuzzle1", 2)}, item(kBox, 7)},
                        {{below("puzzle2", 2)}, item(kCrowBar, 12)},
                        {{below("puzzle2", 3)}, pointer(7)},
                        {{}, kBack}};
    s.views["zoom3"] = {{{below("puzzle3", 1)}, pointer(3)}, {{}, kBack}};
    s.views["zoom4"] = {{{below("puzzle4", 1), below("puzzle1", 1)}, goBack(1, 21)},
                        {{below("puzzle4", 1), below("ipuzzle1", 2)}, item(kBox, 7)},
                        {{below("puzzle4", 1), below("puzzle2", 3)}, goBack(3, 23)},
                        {{below("puzzle4", 1)}, item(kGearWheel, 13)},
                        {{below("puzzle4", 2)}, pointer(7)},
                        {{}, kBack}};
    // The crane's view goes by its state label: waiting for the hook at
    // "a1", for the gear box at "a2" (the steps still undone, earliest
    // first), for its lever at "a3"; anything else gives nothing.
    const std::vector<std::pair<AllOf, HintChoice>> crane{{{below("puzzle3", 1)}, goBack(2, 22)},
                                                          {{below("puzzle5", 1)}, item(kLiftingHook, 14)},
                                                          {{below("puzzle1", 1)}, goBack(1, 21)},
                                                          {{below("ipuzzle1", 1)}, item(kBox, 11)},
                                                          {{below("puzzle2", 3)}, goBack(3, 23)},
                                                          {{below("puzzle4", 3)}, goBack(4, 24)}};
    auto& zoom5 = s.views["zoom5"];
    for (const auto& [when, hint] : crane) zoom5.push_back({clipAt("mc5", "a1", with({below("puzzle5", 1)}, when)), hint});
    zoom5.push_back({clipAt("mc5", "a1"), kNothing});
    for (const auto& [when, hint] : crane) zoom5.push_back({clipAt("mc5", "a2", when), hint});
    zoom5.push_back({clipAt("mc5", "a2"), kNothing});
    zoom5.push_back({clipAt("mc5", "a3", {below("puzzle5", 3)}), pointer(4)});
    zoom5.push_back({clipAt("mc5", "a3"), kBack});
    zoom5.push_back({{}, kNothing});
    s.views["iner1"] = {{{below("ipuzzle1", 1)}, pointer(5)}, {{below("ipuzzle1", 2)}, pointer(6)}, {{}, kBack}};
    s.handPaths = {{{"zoom2", kCrowBar}, 11}, {{"zoom4", kGearWheel}, 12}, {{"zoom5", kLiftingHook}, 13}};
    return s;
}

// Eleven pages of opening text; the cutscene, then the one-page mid text,
// then the ticked objective; the ending's five pages, then the results.
void story(StorySettings& s) {
    s.startPages = 11;
    s.endPages = {{"zoom50", 5}, {"zoom52", 1}};
    s.endActions = {{"zoom50", {"puzzlesolved2", 50, "zoom90"}}, {"zoom52", {"puzzlesolved6", 300, "zoom45"}}};
    Cutscene cut = Cutscene::of("mc53", "zoom52");
    cut.recordResume = true;
    cut.backFrame = "main1";
    cut.exitDelayMs = 200;
    s.cutscenes = {{"zoom53", cut}};
    s.ticks = {{{atLeast("puzzle5", 4)}, "puzzle45", "obj1e", 2}};
    s.objectiveTexts = 1;
    const Condition lifted = atLeast("puzzle5", 4);
    s.due = {{"zoom52", {{lifted, isFalse("puzzlesolved6")}}}, {"zoom50", {{lifted, isFalse("puzzlesolved2")}}}};
    // Tested in turn, the last that holds deciding: the ending text once the
    // shutter is up, the level's end once it is read, else the objectives
    // until they have been shown.
    s.hubRedirects = {{{{below("puzzle45", 1)}}, "zoom45"},
                      {{{isTrue("puzzlesolved2")}}, "zoom90"},
                      {{{lifted, isFalse("puzzlesolved2")}}, "zoom50"}};
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kBox, "iner1"}};
    t.pickUps = {{"zoom1", "obj1", kBox, "puzzle1", 1, "", 1},
                 {"zoom3", "obj4", kLiftingHook, "puzzle3", 1, "", 1},
                 {"zoom2", "mc2.obj3", kGearWheel, "puzzle2", 3, "a3", 1},
                 {"iner1", "imc1.obj2", kCrowBar, "ipuzzle1", 2, "a2", 1}};
    t.dropRules = {{"zoom2", "mc2", "a2", kCrowBar, "puzzle2", 2, "", true, true, {}},
                   {"zoom4", "mc4", "a1", kGearWheel, "puzzle4", 1, "clicknew1", true, true, {}},
                   {"zoom5", "mc5", "a1", kLiftingHook, "puzzle5", 1, "", true, true, {}}};
    // The emptied Box leaves the strip at every chance.
    t.startRemovals = {{{atLeast("ipuzzle1", 2)}, kBox}};
    t.closeUpRemovals = {{{atLeast("ipuzzle1", 2)}, kBox}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.bag.toolFlags = {{kKnife, {"pickbag_obj3"}}};
    t.bag.glowsOffOnOpen = false;
    t.playFreshWhenContinueHidden = true;
    t.forms.backDropsGoBackHint = true;
    t.forms.releaseEmptiesHudName = true;
    t.forms.pressEndsHandHint = true;
    // Six milestones; the first refresh after a reset counts 10 a milestone,
    // every later one 20, and the last step shows 100.
    t.progress.slots = 6;
    t.progress.step = 20;
    t.progress.milestones = {{atLeast("puzzle1", 1)}, {atLeast("ipuzzle1", 2)}, {atLeast("puzzle2", 3)},
                             {atLeast("puzzle3", 1)}, {atLeast("puzzle4", 3)},  {atLeast("puzzle5", 4)}};
    t.progress.finalState = {atLeast("puzzle5", 4)};
    t.hints = hintScript();
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    // The opening text until it is read, then the objectives until shown.
    t.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    story(t.story);
    return t;
}

}  // namespace vella::level03

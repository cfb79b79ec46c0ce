#include "levels/level04/level04_data.h"

namespace vella::level04 {

namespace {

// Sword, Cutter, Box, Ball, Stone, Queen s locket, Buttons, Opener, Symbol:
// language n's names of items 7 to 12 and 14 to 16 in row n - 1.
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Sword", "Cutter", "Box", "Ball", "Stone", "Queen s locket", "Buttons", "Opener", "Symbol"},  // english
        {"سيف", "قاطعة", "صندوق", "كرة", "حجر", "قلادة الملكة", "أزرار", "فتّاحة", "رمز"},  // arabic
        {"Épée", "Cutter", "Boîte", "Boule", "Pierre", "Médaillon de la reine", "Boutons", "Ouvre-boîte", "Symbole"},  // french
        {"Schwert", "Cutter", "Kästchen", "Kugel", "Stein", "Medaillon der Königin", "Knöpfe", "Öffner", "Symbol"},  // german
        {"Σπαθί", "Κόφτης", "Κουτί", "Μπάλα", "Πέτρα", "Μενταγιόν της βασίλισσας", "Κουμπιά", "Ανοιχτήρι", "Σύμβολο"},  // greek
        {"Spada", "Taglierino", "Scatola", "Sfera", "Pietra", "Medaglione della regina", "Bottoni", "Apriscatole", "Simbolo"},  // italian
        {"Miecz", "Nożyk", "Pudełko", "Kula", "Kamień", "Medalion królowej", "Guziki", "Otwieracz", "Symbol"},  // polish
        {"Espada", "Cortador", "Caixa", "Bola", "Pedra", "Medalhão da rainha", "Botões", "Abridor", "Símbolo"},  // portuguese
        {"Меч", "Резак", "Шкатулка", "Шар", "Камень", "Медальон королевы", "Пуговицы", "Открывалка", "Символ"},  // russian
        {"Kılıç", "Maket bıçağı", "Kutu", "Top", "Taş", "Kraliçenin madalyonu", "Düğmeler", "Açacak", "Sembol"},  // turkish
        {"剑", "切割刀", "盒子", "球", "石头", "女王的挂坠盒", "纽扣", "开启器", "符号"},  // chineses
        {"劍", "切割刀", "盒子", "球", "石頭", "女王的墜盒", "鈕扣", "開啟器", "符號"},  // chineseT
        {"Sværd", "Hobbykniv", "Æske", "Kugle", "Sten", "Dronningens medaljon", "Knapper", "Åbner", "Symbol"},  // danish
        {"剣", "カッター", "箱", "玉", "石", "女王のロケット", "ボタン", "オープナー", "紋章"},  // japanese
        {"검", "커터", "상자", "공", "돌", "여왕의 로켓", "단추", "오프너", "문양"},  // korean
        {"Pedang", "Pemotong", "Kotak", "Bola", "Batu", "Loket permaisuri", "Butang", "Pembuka", "Simbol"},  // malay
        {"Espada", "Cúter", "Caja", "Bola", "Piedra", "Guardapelo de la reina", "Botones", "Abridor", "Símbolo"},  // spanish
        {"Svärd", "Mattkniv", "Ask", "Kula", "Sten", "Drottningens medaljong", "Knappar", "Öppnare", "Symbol"},  // swedish
        {"Thanh kiếm", "Dao rọc", "Hộp", "Quả cầu", "Hòn đá", "Mặt dây chuyền của nữ hoàng", "Cúc áo", "Cái mở", "Biểu tượng"},  // vietnamese
        {"Zwaard", "Snijmes", "Doosje", "Bal", "Steen", "Medaillon van de koningin", "Knopen", "Opener", "Symbool"},  // dutch
        {"Meč", "Řezák", "Krabička", "Koule", "Kámen", "Královnin medailon", "Knoflíky", "Otvírák", "Symbol"},  // czech
        {"तलवार", "कटर", "डिब्बा", "गेंद", "पत्थर", "रानी का लॉकेट", "बटन", "ओपनर", "प्रतीक"},  // Hindi
        {"Pedang", "Pemotong", "Kotak", "Bola", "Batu", "Liontin ratu", "Kancing", "Pembuka", "Simbol"},  // indonesia
        {"ดาบ", "คัตเตอร์", "กล่อง", "ลูกบอล", "หิน", "ล็อกเก็ตของราชินี", "กระดุม", "ที่เปิด", "สัญลักษณ์"},  // thai
        {"Kard", "Vágókés", "Doboz", "Gömb", "Kő", "A királynő medálja", "Gombok", "Nyitó", "Jelkép"},  // hungarian
    };
    return names;
}

// The tools 1 to 6, the room's items 7 to 12, the shared Key as 13, then
// items 14 to 16.
std::vector<std::vector<std::string>> itemNames() {
    std::vector<std::vector<std::string>> lists;
    for (size_t n = 0; n < commonItemNames().size(); ++n) {
        const auto& common = commonItemNames()[n];
        const auto& own = ownItemNames()[n];
        std::vector<std::string> list{""};
        list.insert(list.end(), common.begin(), common.begin() + 6);
        list.insert(list.end(), own.begin(), own.begin() + 6);
        list.emplace_back(common[6]);
        list.insert(list.end(), own.begin() + 6, own.end());
        lists.push_back(std::move(list));
    }
    return lists;
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

// Hub positions: 1 zoom1, 2 zoom2, 3 zoom4, 4 zoom3, 5 zoom5, 6 zoom6.
HintScript hintScript() {
    HintScript s;
    s.main1Arr = {"", "1", "2", "4", "3", "5", "6"};
    // The Box's hotspot stays for the sigil once the Box is taken; the scan
    // passes it by.
    s.hubUpdates = {{{atLeast("puzzle3", 1)}, 4}};
    s.hubRows = {{{below("puzzle1", 2)}, goBack(1, 20)},
                 {{atLeast("puzzle3", 1), below("ipuzzle2", 2)}, item(kBox, 115)},
                 {{atLeast("puzzle3", 1), below("ipuzzle15", 1)}, item(kBox, 115)},
                 {{atLeast("puzzle1", 2), below("puzzle2", 1)}, goBack(2, 21)},
                 {{atLeast("puzzle2", 1), below("ipuzzle1", 2)}, item(kSword, 114)},
                 {{atLeast("ipuzzle1", 2), below("puzzle3", 1)}, goBack(4, 22)},
                 {{atLeast("ipuzzle15", 1), below("puzzle4", 2)}, goBack(3, 23)},
                 {{atLeast("puzzle4", 2), below("puzzle5", 1)}, goBack(5, 24)},
                 {{atLeast("puzzle5", 1), atLeast("puzzle4", 2), below("ipuzzle3", 2)}, item(kBall, 116)},
                 {{atLeast("ipuzzle3", 2), below("puzzle6", 2)}, goBack(6, 27)}};

    s.views["zoom1"] = {{clipAt("mc1", "a1"), pointer(1)},
                        {clipAt("mc1", "a2", {below("puzzle1", 2)}), pointer(2)},
                        {clipAt("mc1", "a2"), kBack},
                        {{}, kNothing}};
    s.views["zoom2"] = {{{below("puzzle2", 1)}, pointer(3)}, {{}, kBack}};
    s.views["zoom3"] = {{{below("puzzle3", 1)}, pointer(4)}, {{}, kBack}};
    s.views["zoom4"] = {{clipAt("mc4", "a1", {below("puzzle4", 1), below("puzzle3", 1)}), goBack(4, 2)},
                        {clipAt("mc4", "a1", {below("puzzle4", 1), below("ipuzzle2", 2)}), item(kBox, 102)},
                        {clipAt("mc4", "a1", {below("puzzle4", 1), below("ipuzzle15", 1)}), item(kBox, 102)},
                        {clipAt("mc4", "a1", {below("puzzle4", 1)}), item(kOpener, 104)},
                        {{below("puzzle4", 1)}, kNothing},
                        {{below("puzzle4", 2)}, pointer(6)},
                        {{}, kBack}};
    s.views["zoom5"] = {{{below("puzzle5", 1)}, pointer(7)}, {{}, kBack}};
    // The socket waits for the Symbol and the Buttons: the one in hand
    // first, else the step still undone, earliest first.
    const std::vector<std::pair<AllOf, HintChoice>> socket{
        {{atLeast("ipuzzle3", 2), below("puzzle6", 1)}, item(kSymbol, 108)},
        {{below("puzzle1", 2)}, goBack(1, 8)},
        {{below("puzzle2", 1)}, goBack(2, 9)},
        {{atLeast("puzzle1", 2), below("ipuzzle1", 2)}, item(kSword, 110)},
        {{atLeast("ipuzzle1", 2), below("puzzle17", 1)}, item(kButtons, 111)},
        {{below("puzzle3", 1)}, goBack(4, 3)},
        {{atLeast("puzzle3", 1), below("ipuzzle2", 2)}, item(kBox, 105)},
        {{atLeast("ipuzzle2", 2), below("ipuzzle15", 1)}, item(kBox, 105)},
        {{atLeast("ipuzzle15", 1), below("puzzle4", 2)}, goBack(3, 6)},
        {{atLeast("puzzle4", 2), below("puzzle5", 1)}, goBack(5, 7)},
        {{atLeast("puzzle5", 1), below("ipuzzle3", 2)}, item(kBall, 107)}};
    auto& zoom6 = s.views["zoom6"];
    for (const auto& [when, hint] : socket) zoom6.push_back({clipAt("mc6", "a1", when), hint});
    zoom6.push_back({clipAt("mc6", "a1"), kNothing});
    zoom6.push_back({clipAt("mc6", "a3", {below("puzzle6", 2)}), pointer(8)});
    zoom6.push_back({clipAt("mc6", "a3"), kBack});
    zoom6.push_back({{}, kNothing});

    s.views["iner1"] = {{clipAt("imc1", "a1", {below("puzzle2", 1)}), goBack(2, 11)},
                        {clipAt("imc1", "a1"), item(kCutter, 112)},
                        {clipAt("imc1", "a2", {below("ipuzzle1", 2)}), pointer(18)},
                        {clipAt("imc1", "a2"), kBack},
                        {{}, kNothing}};
    s.views["iner2"] = {{clipAt("imc2", "a1"), pointer(15)},
                        {clipAt("imc2", "a2"), HintChoice::text(202)},
                        {clipAt("imc2", "a3", {below("ipuzzle15", 1)}), pointer(16)},
                        {clipAt("imc2", "a3"), kBack},
                        {{}, kNothing}};
    s.views["iner3"] = {{clipAt("imc3", "a1", {below("puzzle5", 1)}), goBack(5, 12)},
                        {clipAt("imc3", "a1"), item(kStone, 113)},
                        {clipAt("imc3", "a2", {below("ipuzzle3", 2)}), pointer(17)},
                        {clipAt("imc3", "a2"), kBack},
                        {{}, kNothing}};
    s.handPaths = {{{"iner1", kCutter}, 11},
                   {{"iner3", kStone}, 12},
                   {{"zoom4", kOpener}, 12},
                   {{"zoom6", kSymbol}, 12},
                   {{"zoom6", kButtons}, 12}};
    // The four-dial clue.
    s.textFrames = {{"iner2", {1, true, {}}}};
    return s;
}

// Four pages of opening text, the objectives; once the locket is in hand
// the ticked objective, three pages of mid text, the cutscene, the end.
void story(StorySettings& s) {
    s.startPages = 4;
    s.endPages = {{"zoom52", 3}};
    s.endActions = {{"zoom52", {"puzzlesolved6", 300, "zoom53"}}};
    Cutscene cut = Cutscene::of("cut2", "zoom90");
    cut.inputOnEntry = true;
    cut.inputOffWhilePlaying = true;
    s.cutscenes = {{"zoom53", cut}};
    const Condition locket = atLeast("puzzle6", 2);
    s.ticks = {{{locket}, "puzzle16", "obj1e", 1}};
    s.objectiveTexts = 1;
    // The first screen never waits on the objectives here.
    s.shownFlag.clear();
    // The locket in hand and the objective not yet ticked: the objectives
    // screen, from a landing or from the hub.
    s.due = {{"zoom45", {{locket, below("puzzle16", 1)}}}};
    s.hubRedirects = {{{{locket, below("puzzle16", 1)}}, "zoom45"}};
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kSword, "iner1"}, {kBox, "iner2"}, {kBall, "iner3"}};
    t.pickUps = {{"zoom1", "mc1.obj1", kSword, "puzzle1", 2, "a2", 1},
                 {"zoom2", "obj2", kCutter, "puzzle2", 1, "", 1},
                 {"zoom3", "mc3.obj3", kBox, "puzzle3", 1, "", 1},
                 {"zoom4", "mc4.obj4", kBall, "puzzle4", 2, "a2", 1},
                 {"zoom5", "obj5", kStone, "puzzle5", 1, "", 1},
                 {"zoom6", "mc6.obj6", kLocket, "puzzle6", 2, "a3", 1},
                 {"iner1", "imc1.obj8", kButtons, "ipuzzle1", 2, "a2", 1},
                 {"iner2", "imc2.obj9", kOpener, "ipuzzle15", 1, "a3", 1},
                 {"iner3", "imc3.obj10", kSymbol, "ipuzzle3", 2, "a2", 1}};
    t.dropRules = {{"iner1", "imc1", "a1", kCutter, "ipuzzle1", 1, "clicknew1", true, true, {}},
                   {"zoom4", "mc4", "a1", kOpener, "puzzle4", 1, "clicknew1", true, true, {}},
                   {"zoom6", "mc6", "a1", kSymbol, "puzzle6", 1, "clicknew1", false, false, {}},
                   {"zoom6", "mc6", "a1", kButtons, "puzzle17", 1, "clicknew1", false, false, {}},
                   {"iner3", "imc3", "a1", kStone, "ipuzzle3", 1, "clicknew1", true, true, {}}};
    // An examined item leaves the strip once the thing inside it has landed.
    const std::vector<ItemRemoval> examined{
        {{atLeast("ipuzzle1", 2)}, kSword}, {{atLeast("ipuzzle15", 1)}, kBox}, {{atLeast("ipuzzle3", 2)}, kBall}};
    t.startRemovals = examined;
    t.closeUpRemovals = examined;
    t.objectivesExits = {{{atLeast("puzzle6", 2), atLeast("puzzle16", 1)}, "zoom52"}};
    t.itemNames = itemNames();
    t.bag.toolFlags = {{kKnife, {"pickbag_obj3"}}};
    t.bag.glowsOffOnOpen = false;
    // A message showing while the bag is used hides itself.
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    t.playFreshWhenContinueHidden = true;
    t.forms.backDropsGoBackHint = true;
    t.forms.releaseEmptiesHudName = true;
    t.forms.pressEndsHandHint = true;
    // Ten slots, eight of them milestones of 10 each; the locket in hand
    // fills the meter.
    t.progress.slots = 10;
    t.progress.step = 10;
    t.progress.milestones = {{atLeast("puzzle1", 2)},  {atLeast("puzzle2", 1)},
                             {atLeast("puzzle3", 1)},  {atLeast("puzzle4", 2)},
                             When::neverHolds(),       {atLeast("puzzle5", 1)},
                             When::neverHolds(),       {atLeast("ipuzzle1", 2)},
                             {atLeast("ipuzzle2", 2), atLeast("ipuzzle15", 1)}, {atLeast("ipuzzle3", 2)}};
    t.progress.finalState = {atLeast("puzzle6", 2)};
    t.hints = hintScript();
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    t.firstScreens = {{"puzzlesolved1", "zoom55"}};
    // The sliding blocks keep their solved mark in the third screen's counter.
    t.puzzles[0].counter = "puzzle12";
    t.sigil = {kSigil, "zoom3", "sigil", "sigil_panel"};
    story(t.story);
    return t;
}

}  // namespace vella::level04

#include "levels/level05/level05_data.h"

namespace vella::level05 {

namespace {

// Symbol Piece, Symbol Piece, Symbol, Symbol, Symbol: language n's names of
// items 8 to 12 in row n - 1.
std::vector<std::vector<std::string>> ownItemNames() {
    auto row = [](const char* piece, const char* symbol) {
        return std::vector<std::string>{piece, piece, symbol, symbol, symbol};
    };
    return {
        row("Symbol Piece", "Symbol"),             // english
        row("قطعة الرمز", "رمز"),                 // arabic
        row("Pièce de symbole", "Symbole"),        // french
        row("Symbolstück", "Symbol"),              // german
        row("Κομμάτι συμβόλου", "Σύμβολο"),        // greek
        row("Pezzo di simbolo", "Simbolo"),        // italian
        row("Fragment symbolu", "Symbol"),         // polish
        row("Peça do símbolo", "Símbolo"),         // portuguese
        row("Фрагмент символа", "Символ"),         // russian
        row("Sembol parçası", "Sembol"),           // turkish
        row("符号碎片", "符号"),                   // chineses
        row("符號碎片", "符號"),                   // chineseT
        row("Symbolstykke", "Symbol"),             // danish
        row("シンボルのかけら", "シンボル"),       // japanese
        row("심볼 조각", "심볼"),                  // korean
        row("Kepingan simbol", "Simbol"),          // malay
        row("Pieza de símbolo", "Símbolo"),        // spanish
        row("Symbolbit", "Symbol"),                // swedish
        row("Mảnh biểu tượng", "Biểu tượng"),      // vietnamese
        row("Symboolstuk", "Symbool"),             // dutch
        row("Část symbolu", "Symbol"),             // czech
        row("प्रतीक का टुकड़ा", "प्रतीक"),          // Hindi
        row("Kepingan simbol", "Simbol"),          // indonesia
        row("ชิ้นส่วนสัญลักษณ์", "สัญลักษณ์"),      // thai
        row("Szimbólumdarab", "Szimbólum"),        // hungarian
    };
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice text(int number) { return HintChoice::text(number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

AllOf with(AllOf a, const AllOf& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
When with(When w, const AllOf& b) {
    w.all.insert(w.all.end(), b.begin(), b.end());
    return w;
}

HintScript hintScript(const SocketSymbolInStrip& socketSymbol) {
    HintScript s;
    // Hub hints 1 to 6: the hiding place, the first clue, the chest, the
    // stone box, the second clue, the door panel.
    s.main1Arr = {"", "4", "1", "2", "3", "5", "6"};
    // A clue view once seen needs no hub hint.
    s.hubUpdates = {{{atLeast("puzzle1", 1)}, 2}, {{atLeast("puzzle5", 1)}, 5}};
    // Both halves in hand and not yet joined: look at them.
    s.hubRows = {{{atLeast("puzzle2", 3), atLeast("puzzle8", 1), below("ipuzzle1", 3)}, item(kPieceLeft, 103)}};

    // What the stone box, the second clue and the door panel still wait
    // for, earliest first.
    const Condition halvesTaken[] = {below("puzzle2", 3), below("puzzle8", 1)};
    auto chestAndPieces = [&](int firstClue) {
        return std::vector<HintRow>{{{below("puzzle1", 1)}, goBack(2, firstClue)},
                                    {{halvesTaken[0]}, goBack(3, 21)},
                                    {{halvesTaken[1]}, goBack(3, 21)},
                                    {{below("ipuzzle1", 3)}, item(kPieceLeft, 7)}};
    };

    s.views["zoom1"] = {{{below("puzzle2", 2)}, goBack(3, 26)}, {{}, kBack}};
    s.views["zoom2"] = {{{below("puzzle2", 1)}, pointer(1)},
                        {{below("puzzle2", 2), below("puzzle1", 1)}, goBack(2, 24)},
                        {{below("puzzle2", 2)}, text(202)},
                        {{below("puzzle2", 3)}, pointer(2)},
                        {{below("puzzle8", 1)}, pointer(3)},
                        {{}, kBack}};
    auto& zoom3 = s.views["zoom3"];
    for (HintRow r : chestAndPieces(22)) zoom3.push_back({with(r.when, {below("puzzle3", 1)}), r.hint});
    zoom3.push_back({{below("puzzle3", 1)}, item(kStoneSymbol, 76)});
    zoom3.push_back({{below("puzzle3", 2)}, pointer(4)});
    zoom3.push_back({{}, kBack});
    s.views["zoom4"] = {{{below("puzzle4", 1)}, pointer(5)}, {{below("puzzle4", 2)}, pointer(6)}, {{}, kBack}};
    auto& zoom5 = s.views["zoom5"];
    zoom5.push_back({{below("puzzle6", 2), below("puzzle4", 2)}, goBack(1, 42)});
    for (HintRow r : chestAndPieces(23)) zoom5.push_back({with(r.when, {below("puzzle6", 2)}), r.hint});
    zoom5.push_back({{below("puzzle6", 2), below("puzzle3", 2)}, goBack(4, 22)});
    zoom5.push_back({{below("puzzle6", 2)}, goBack(6, 62)});
    zoom5.push_back({{}, kBack});
    // The door panel: a Symbol in the strip goes into its socket; else, at
    // the sockets ("a1"), what is missing for them; at the lock ("a2"), its
    // clue, then its text. While it slides, nothing.
    auto& zoom6 = s.views["zoom6"];
    for (int symbol : {kMoonSymbol, kSpiralSymbol}) {
        When shows([socketSymbol, symbol] { return socketSymbol && socketSymbol() == symbol; });
        zoom6.push_back({with(shows, {below("puzzle6", 2)}), item(symbol, 200 + symbol)});
    }
    zoom6.push_back({clipAt("mc6", "a1", {below("puzzle6", 2), below("puzzle4", 2)}), goBack(1, 42)});
    for (HintRow r : chestAndPieces(23)) zoom6.push_back({clipAt("mc6", "a1", with(r.when.all, {below("puzzle6", 2)})), r.hint});
    zoom6.push_back({clipAt("mc6", "a1", {below("puzzle6", 2), below("puzzle3", 2)}), goBack(4, 22)});
    zoom6.push_back({clipAt("mc6", "a2", {below("puzzle6", 2), below("puzzle5", 1)}), goBack(5, 52)});
    zoom6.push_back({clipAt("mc6", "a2", {below("puzzle6", 2)}), text(204)});
    zoom6.push_back({{below("puzzle6", 2)}, kNothing});
    zoom6.push_back({{}, kBack});
    // The close-up: the second half, then the Glue (from the bag first),
    // then the glued Symbol to take.
    s.views["iner1"] = {{clipAt("imc1", "a1", {below("ipuzzle1", 2), below("puzzle8", 1)}), goBack(3, 22)},
                        {clipAt("imc1", "a1", {below("ipuzzle1", 1)}), item(kPieceRight, 72)},
                        {clipAt("imc1", "a2", {below("ipuzzle1", 2), isFalse("pickbag_obj5")}), HintChoice::bag(kGlue)},
                        {clipAt("imc1", "a2", {below("ipuzzle1", 2), isTrue("pickbag_obj5")}), item(kGlue, 125)},
                        {{below("ipuzzle1", 2)}, kNothing},
                        {{below("ipuzzle1", 3)}, pointer(7)},
                        {{}, kBack}};
    s.handPaths = {{{"zoom3", kStoneSymbol}, 11},
                   {{"zoom6", kMoonSymbol}, 12},
                   {{"zoom6", kSpiralSymbol}, 12},
                   {{"iner1", kPieceRight}, 13},
                   {{"iner1", kGlue}, 14}};
    s.textFrames = {{"zoom2", {1, true, nullptr}}, {"zoom6", {2, true, nullptr}}};
    return s;
}

// Four pages of opening text and the objectives; after the door the
// objectives, four pages of mid text, the cutscene, two pages of ending, the
// cube and the level's end.
void story(StorySettings& s) {
    s.startPages = 4;
    s.endPages = {{"zoom52", 4}, {"zoom50", 2}};
    s.endActions = {{"zoom52", {"puzzlesolved6", 300, "zoom53"}}, {"zoom50", {"puzzlesolved2", 0, "zoom91"}}};
    Cutscene cut = Cutscene::of("cut2", "zoom50");
    cut.recordResume = true;
    cut.backFrame = "main1";
    cut.inputOnEntry = true;
    cut.inputOffWhilePlaying = true;
    cut.flag = "puzzlesolved19";
    cut.flagAtStart = false;
    s.cutscenes = {{"zoom53", cut}};
    s.ticks = {{{atLeast("puzzle7", 1)}, "puzzle16", "obj1e", 1}};
    s.objectiveTexts = 2;
}

}  // namespace

LevelTables tables(SocketSymbolInStrip socketSymbol) {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kPieceLeft, "iner1"}};
    t.pickUps = {{"zoom2", "mc2.obj1", kPieceLeft, "puzzle2", 3, "a3", 1},
                 {"zoom2", "mc2.obj2", kPieceRight, "puzzle8", 1, "a3", 2},
                 {"zoom3", "mc3.obj3", kMoonSymbol, "puzzle3", 2, "a2", 1},
                 {"zoom4", "mc4.obj4", kSpiralSymbol, "puzzle4", 2, "a2", 1},
                 {"iner1", "imc1.obj5", kStoneSymbol, "ipuzzle1", 3, "a3", 1}};
    // The sockets take the two Symbols in either order; their rules are the
    // level's own (GameMc_5), since the second one slides the panel on.
    t.dropRules = {{"zoom3", "mc3", "a1", kStoneSymbol, "puzzle3", 1, "boxopen", true, true, {}},
                   {"iner1", "imc1", "a1", kPieceRight, "ipuzzle1", 1, "", true, true, {}},
                   {"iner1", "imc1", "a2", kGlue, "ipuzzle1", 2, "", true, true, {}}};
    // The glued halves leave the strip; the Phone goes once the Glue is on.
    t.closeUpRemovals = {{{atLeast("ipuzzle1", 3)}, kPieceLeft}};
    t.startRemovals = {{{atLeast("ipuzzle1", 2)}, kPhone}};
    t.objectivesExits = {{{atLeast("puzzle7", 1), isFalse("puzzlesolved6")}, "zoom52"},
                         // Past the mid text the hub has nothing left: on to the ending.
                         {{atLeast("puzzle7", 1)}, "zoom50"}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.bag.toolFlags = {{kGlue, {"pickbag_obj5"}}};
    t.bag.hints = {{kGlue, "iner1"}};
    t.bag.localiseLabels = false;
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    t.bag.closeRemovesPanel = false;
    // Seven milestones; the first refresh after a reset counts 10 a
    // milestone, every later one 14.28, and the door open shows 100.
    t.progress.slots = 7;
    t.progress.step = 14.28;
    t.progress.milestones = {{atLeast("puzzle1", 1)}, {atLeast("puzzle2", 3)},  {atLeast("puzzle3", 2)},
                             {atLeast("puzzle4", 2)}, {atLeast("puzzle5", 1)},  {atLeast("ipuzzle1", 2)},
                             {atLeast("puzzle6", 3)}};
    t.progress.finalState = {atLeast("puzzle6", 3)};
    t.completion.cubeExit = "zoom90";
    t.completion.cubeUnlessChapter = 2;
    t.completion.quietResults = true;
    t.hints = hintScript(socketSymbol);
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    t.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    story(t.story);
    return t;
}

}  // namespace vella::level05

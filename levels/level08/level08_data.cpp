#include "levels/level08/level08_data.h"

namespace vella::level08 {

namespace {

// Sun, Box, Moon, File, Key, Star: language n's names of items 8 to 13 in
// row n - 1 (the Symbols are named by what they show).
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Sun symbol", "Box", "Moon symbol", "File", "Key", "Star symbol"},                          // english
        {"رمز الشمس", "صندوق", "رمز القمر", "ملف", "مفتاح", "رمز النجمة"},                          // arabic
        {"Symbole du soleil", "Boîte", "Symbole de la lune", "Dossier", "Clé", "Symbole de l'étoile"},  // french
        {"Sonnensymbol", "Kasten", "Mondsymbol", "Akte", "Schlüssel", "Sternsymbol"},                 // german
        {"Σύμβολο ήλιου", "Κουτί", "Σύμβολο φεγγαριού", "Φάκελος", "Κλειδί", "Σύμβολο αστεριού"},     // greek
        {"Simbolo del sole", "Scatola", "Simbolo della luna", "Fascicolo", "Chiave", "Simbolo della stella"},  // italian
        {"Symbol słońca", "Pudełko", "Symbol księżyca", "Teczka", "Klucz", "Symbol gwiazdy"},         // polish
        {"Símbolo do sol", "Caixa", "Símbolo da lua", "Pasta", "Chave", "Símbolo da estrela"},        // portuguese
        {"Символ солнца", "Шкатулка", "Символ луны", "Папка", "Ключ", "Символ звезды"},               // russian
        {"Güneş sembolü", "Kutu", "Ay sembolü", "Dosya", "Anahtar", "Yıldız sembolü"},                // turkish
        {"太阳符号", "盒子", "月亮符号", "文件夹", "钥匙", "星星符号"},                               // chineses
        {"太陽符號", "盒子", "月亮符號", "文件夾", "鑰匙", "星星符號"},                               // chineseT
        {"Solsymbol", "Kasse", "Månesymbol", "Mappe", "Nøgle", "Stjernesymbol"},                      // danish
        {"太陽のシンボル", "箱", "月のシンボル", "ファイル", "鍵", "星のシンボル"},                   // japanese
        {"태양 상징", "상자", "달 상징", "서류철", "열쇠", "별 상징"},                                // korean
        {"Simbol matahari", "Kotak", "Simbol bulan", "Fail", "Kunci", "Simbol bintang"},              // malay
        {"Símbolo del sol", "Caja", "Símbolo de la luna", "Carpeta", "Llave", "Símbolo de la estrella"},  // spanish
        {"Solsymbol", "Låda", "Månsymbol", "Mapp", "Nyckel", "Stjärnsymbol"},                         // swedish
        {"Biểu tượng mặt trời", "Hộp", "Biểu tượng mặt trăng", "Tập hồ sơ", "Chìa khóa", "Biểu tượng ngôi sao"},  // vietnamese
        {"Zonsymbool", "Doos", "Maansymbool", "Dossier", "Sleutel", "Stersymbool"},                   // dutch
        {"Symbol slunce", "Krabice", "Symbol měsíce", "Složka", "Klíč", "Symbol hvězdy"},             // czech
        {"सूर्य का प्रतीक", "डिब्बा", "चाँद का प्रतीक", "फ़ाइल", "चाबी", "तारे का प्रतीक"},                     // Hindi
        {"Simbol matahari", "Kotak", "Simbol bulan", "Map", "Kunci", "Simbol bintang"},               // indonesia
        {"สัญลักษณ์ดวงอาทิตย์", "กล่อง", "สัญลักษณ์ดวงจันทร์", "แฟ้ม", "กุญแจ", "สัญลักษณ์ดวงดาว"},   // thai
        {"Napszimbólum", "Doboz", "Holdszimbólum", "Dosszié", "Kulcs", "Csillagszimbólum"},           // hungarian
    };
    return names;
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
// A go-back hint to hub position k, paid as 20 + k.
HintChoice goBack(int hub) { return HintChoice::goBack("main1", hub, 20 + hub); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

// A test on the fields and, when given, a hook.
When also(AllOf all, std::function<bool()> hook) {
    When w(std::move(all));
    w.hook = std::move(hook);
    return w;
}

// The collecting steps still undone, earliest first, as the panel's
// sockets, the door and the File ask for them.
std::vector<HintRow> collecting() {
    return {{{below("puzzle1", 1)}, goBack(1)},
            {{below("puzzle5", 2)}, goBack(5)},
            {{below("puzzle2", 1)}, goBack(3)},
            {{below("puzzle3", 2)}, goBack(4)},
            {{below("puzzle4", 1)}, goBack(2)}};
}

void append(std::vector<HintRow>& rows, const std::vector<HintRow>& more, const AllOf& extra = {}) {
    for (HintRow r : more) {
        r.when.all.insert(r.when.all.end(), extra.begin(), extra.end());
        rows.push_back(std::move(r));
    }
}

HintScript hintScript(const HintHooks& hooks) {
    HintScript s;
    s.main1Arr = {"", "1", "4", "2", "3", "5", "6", "7"};
    // Hub hint 1 once the Sun is taken, 3 once the chart is seen, 4 once the
    // cabinet is open.
    s.hubUpdates = {{{atLeast("puzzle1", 1)}, 1}, {{atLeast("puzzle2", 1)}, 3}, {{atLeast("puzzle3", 2)}, 4}};
    s.hubRows = {{{atLeast("puzzle10", 1), below("ipuzzle2", 2)}, item(kFile, 111)},
                 {{atLeast("puzzle4", 1), below("ipuzzle1", 3), atLeast("puzzle16", 1)}, item(kBox, 19)}};
    s.views["zoom1"] = {{{below("puzzle1", 1)}, pointer(1)}, {{}, kBack}};
    s.views["zoom2"] = {
        {{atLeast("puzzle2", 1), atLeast("puzzle3", 2), below("ipuzzle1", 2), below("puzzle4", 1)}, goBack(2)},
        {{atLeast("puzzle2", 1), atLeast("puzzle3", 2), below("ipuzzle1", 2)}, item(kBox, 19)},
        {{}, kBack}};
    s.views["zoom3"] = {{{below("puzzle3", 1)}, pointer(2)},
                        {{below("puzzle3", 2)}, pointer(3)},
                        {{atLeast("puzzle2", 1), below("ipuzzle1", 2), below("puzzle4", 1)}, goBack(2)},
                        {{atLeast("puzzle2", 1), below("ipuzzle1", 2)}, item(kBox, 19)},
                        {{}, kBack}};
    s.views["zoom4"] = {{{below("puzzle4", 1)}, pointer(4)}, {{}, kBack}};
    s.views["zoom5"] = {{{below("puzzle5", 1)}, pointer(5)},
                        {{below("puzzle5", 2)}, pointer(6)},
                        {{below("puzzle10", 1)}, pointer(7)},
                        {{}, kBack}};

    // The panel: its two taps, then its sockets (a Symbol in the strip
    // first, else where the missing ones are), then its sequence, then the
    // Key waiting.
    auto& zoom6 = s.views["zoom6"];
    zoom6 = {{{below("puzzle6", 1)}, pointer(8)}, {{below("puzzle6", 2)}, pointer(9)}};
    // A Symbol still in the strip still has its socket to go to.
    const auto firstSymbol = hooks.firstSymbol;
    for (int symbol : {kSun, kMoon, kStar})
        zoom6.push_back({also({}, [firstSymbol, symbol] { return firstSymbol && firstSymbol() == symbol; }),
                         item(symbol, 100 + symbol)});
    // While any socket is empty (one group of rows each, as the tests are
    // all-of): where the missing Symbols are, else nothing.
    const std::vector<AllOf> unfilled{{below("puzzle6", 3)}, {below("puzzle12", 1)}, {below("puzzle13", 1)}};
    for (const AllOf& open : unfilled) {
        append(zoom6, collecting(), open);
        AllOf boxShut = open;
        boxShut.push_back(below("ipuzzle1", 3));
        zoom6.push_back({boxShut, item(kBox, 19)});
        zoom6.push_back({open, kNothing});
    }
    zoom6.push_back({{below("puzzle6", 4), below("puzzle10", 1)}, goBack(5)});
    zoom6.push_back({{below("puzzle6", 4), below("ipuzzle2", 2)}, item(kFile, 111)});
    zoom6.push_back({{below("puzzle6", 4)}, HintChoice::text(42)});
    zoom6.push_back({{below("puzzle6", 5)}, pointer(9)});
    zoom6.push_back({{}, kBack});

    auto& zoom7 = s.views["zoom7"];
    std::vector<HintRow> door = collecting();
    door.push_back({{below("ipuzzle1", 3)}, item(kBox, 19)});
    door.push_back({{below("puzzle10", 1)}, goBack(5)});
    door.push_back({{below("ipuzzle2", 2)}, item(kFile, 111)});
    door.push_back({{below("puzzle6", 5)}, goBack(6)});
    door.push_back({{}, item(kKey, 112)});
    append(zoom7, door, {below("puzzle7", 1)});
    zoom7.push_back({{}, kNothing});

    s.views["iner1"] = {{{below("ipuzzle1", 1)}, pointer(10)},
                        {{below("ipuzzle1", 2), below("puzzle2", 1)}, goBack(3)},
                        {{below("ipuzzle1", 2), below("puzzle3", 2)}, goBack(4)},
                        {{below("ipuzzle1", 2)}, HintChoice::text(41)},
                        {{below("ipuzzle1", 3)}, pointer(11)},
                        {{}, kBack}};
    auto& iner2 = s.views["iner2"];
    iner2 = {{{below("ipuzzle2", 1)}, pointer(12)},
             {{below("ipuzzle2", 2)}, pointer(13)},
             {also({}, hooks.openedFromPanel ? hooks.openedFromPanel : [] { return false; }), kBack}};
    append(iner2, collecting());
    // The Box still shut: its item hint once this close-up is closed.
    iner2.push_back({{below("ipuzzle1", 3)}, HintChoice::defer(0)});
    s.deferred = {{{}, item(kBox, 19)}};
    iner2.push_back({{}, goBack(6)});

    s.handPaths = {{{"zoom6", kSun}, 11}, {{"zoom6", kMoon}, 12}, {{"zoom6", kStar}, 13}, {{"zoom7", kKey}, 13}};
    s.textFrames = {{"iner1", {1, false, {}}}, {"zoom6", {2, false, {}}}};
    return s;
}

void story(StorySettings& s) {
    // The opening cutscene, once a game: its flag is set as it starts, so
    // a game left during it passes on to the objectives.
    Cutscene cut = Cutscene::of("cutscene8", "zoom45");
    cut.recordResume = true;
    cut.backFrame = "main1";
    cut.inputOffWhilePlaying = true;
    cut.flag = "puzzlesolved17";
    cut.flagAtStart = true;
    cut.skipWhenFlagged = true;
    s.cutscenes["zoom51"] = cut;
    s.ticks = {{{atLeast("puzzle6", 5)}, "puzzle15", "obj1e", 1}};
    s.objectiveTexts = 2;
    // Once the Key is taken the hub shows the objectives, ticked, once.
    s.hubRedirects = {{{{atLeast("puzzle6", 5), below("puzzle15", 1)}}, "zoom45"}};
}

}  // namespace

LevelTables tables(const HintHooks& hooks) {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kBox, "iner1"}, {kFile, "iner2"}};
    t.pickUps = {{"zoom1", "obj1", kSun, "puzzle1", 1, "", 1},
                 {"zoom4", "obj2", kBox, "puzzle4", 1, "", 1},
                 {"zoom5", "mc5.obj3", kMoon, "puzzle5", 2, "a2", 1},
                 {"zoom5", "mc5.obj4", kFile, "puzzle10", 1, "a2", 2},
                 {"zoom6", "mc6.obj5", kKey, "puzzle6", 5, "a5", 1},
                 {"iner1", "imc1.obj6", kStar, "ipuzzle1", 3, "a3", 1}};
    // Each socket takes its own Symbol while the plate is up; the drop keeps
    // the input (the level completes the panel in the rule's follow-up).
    t.dropRules = {{"zoom6", "mc6.s1", "a3", kSun, "puzzle6", 3, "", false, false, {}, "mc6"},
                   {"zoom6", "mc6.s2", "a3", kMoon, "puzzle12", 1, "", false, false, {}, "mc6"},
                   {"zoom6", "mc6.s3", "a3", kStar, "puzzle13", 1, "", false, false, {}, "mc6"},
                   {"zoom7", "mc7", "a1", kKey, "puzzle7", 1, "", true, true, {}}};
    // The emptied Box leaves the strip at the start of play too.
    t.startRemovals = {{{atLeast("ipuzzle1", 3)}, kBox}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.bag.toolFlags = {{kTrowel, {"pickbag_obj2"}}, {kBrush, {"pickbag_obj4"}}};
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    t.message.sound = "";
    t.message.ms = 1000;
    t.forms.lockClueMessage = 2;
    // Seven slots, six of them reachable (slot 5 never is); the first
    // refresh after a reset counts 10 a milestone, every later one 14, and
    // the opened door shows 100.
    t.progress.slots = 7;
    t.progress.step = 14;
    t.progress.milestones = {{atLeast("puzzle1", 1)},
                             {atLeast("puzzle2", 1)},
                             {atLeast("puzzle3", 2)},
                             {atLeast("puzzle4", 1)},
                             When::neverHolds(),
                             {atLeast("puzzle5", 2), atLeast("puzzle10", 1)},
                             {atLeast("puzzle6", 5)}};
    t.progress.finalState = {atLeast("puzzle7", 1)};
    t.hints = hintScript(hooks);
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    // The cutscene until it has started, then the objectives until shown.
    t.firstScreens = {{"puzzlesolved17", "zoom51"}, {"puzzlesolved7", "zoom45"}};
    story(t.story);
    t.sigil = {kSigil, "zoom1", "sigil", "sigil_panel"};
    return t;
}

SequenceLockSettings panelLock() {
    SequenceLockSettings s;
    s.order = {1, 2, 3, 4, 5, 6, 7};
    s.buttonPrefix = "q";
    s.lampPrefix = "";
    s.counter = "";  // each visit starts the order afresh
    s.solvedCounter = "puzzle6";
    s.solvedValue = 4;
    s.wrongMessage = 0;
    s.keepPressed = true;
    s.openSound = "boxopen";
    s.openDelayMs = 100;
    return s;
}

}  // namespace vella::level08

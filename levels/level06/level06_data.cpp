#include "levels/level06/level06_data.h"

namespace vella::level06 {

namespace {

// Phone, Book, Book, Notebook, key: language n's names of items 8 to 12 in
// row n - 1.
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Phone", "Book", "Book", "Notebook", "key"},                            // english
        {"الهاتف", "كتاب", "كتاب", "دفتر", "مفتاح"},                             // arabic
        {"Téléphone", "Livre", "Livre", "Carnet", "clé"},                        // french
        {"Telefon", "Buch", "Buch", "Notizbuch", "Schlüssel"},                   // german
        {"Τηλέφωνο", "Βιβλίο", "Βιβλίο", "Σημειωματάριο", "κλειδί"},             // greek
        {"Telefono", "Libro", "Libro", "Taccuino", "chiave"},                    // italian
        {"Telefon", "Książka", "Książka", "Notatnik", "klucz"},                  // polish
        {"Telefone", "Livro", "Livro", "Caderno", "chave"},                      // portuguese
        {"Телефон", "Книга", "Книга", "Блокнот", "ключ"},                        // russian
        {"Telefon", "Kitap", "Kitap", "Not defteri", "anahtar"},                 // turkish
        {"电话", "书", "书", "笔记本", "钥匙"},                                  // chineses
        {"電話", "書", "書", "筆記本", "鑰匙"},                                  // chineseT
        {"Telefon", "Bog", "Bog", "Notesbog", "nøgle"},                          // danish
        {"電話", "本", "本", "ノート", "鍵"},                                    // japanese
        {"전화", "책", "책", "공책", "열쇠"},                                    // korean
        {"Telefon", "Buku", "Buku", "Buku nota", "kunci"},                       // malay
        {"Teléfono", "Libro", "Libro", "Cuaderno", "llave"},                     // spanish
        {"Telefon", "Bok", "Bok", "Anteckningsbok", "nyckel"},                   // swedish
        {"Điện thoại", "Sách", "Sách", "Sổ tay", "Chìa khóa"},                   // vietnamese
        {"Telefoon", "Boek", "Boek", "Notitieboekje", "sleutel"},                // dutch
        {"Telefon", "Kniha", "Kniha", "Zápisník", "klíč"},                       // czech
        {"फ़ोन", "पुस्तक", "पुस्तक", "स्मरण पुस्तक", "चाभी"},                      // Hindi
        {"Telepon", "Buku", "Buku", "Buku catatan", "kunci"},                    // indonesia
        {"โทรศัพท์", "หนังสือ", "หนังสือ", "สมุดบันทึก", "กุญแจ"},                 // thai
        {"Telefon", "Könyv", "Könyv", "Jegyzetfüzet", "kulcs"},                  // hungarian
    };
    return names;
}

AllOf with(AllOf a, const Condition& c) {
    a.push_back(c);
    return a;
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice text(int number) { return HintChoice::text(number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
const HintChoice kBack = HintChoice::backGlow();

// The deferred hints, in the order a closed close-up tries them.
enum Deferred { kReadRedBook = 0, kUsePhone = 1 };

using Rows = std::vector<HintRow>;

// The same rows on a state label of a scene clip.
Rows at(const std::string& clip, const std::string& label, const std::vector<std::pair<AllOf, HintChoice>>& rows) {
    Rows out;
    for (const auto& [when, hint] : rows) out.push_back({clipAt(clip, label, when), hint});
    return out;
}
void append(Rows& to, const Rows& more) { to.insert(to.end(), more.begin(), more.end()); }

HintScript hintScript(const OpenedFrom& openedFrom) {
    HintScript s;
    s.main1Arr = {"", "1", "2", "3", "4", "5", "6"};
    // The clue seen, and the tile row's Book taken, need no glow.
    s.hubUpdates = {{{atLeast("puzzle2", 1)}, 2}, {{atLeast("puzzle3", 3)}, 3}};
    s.hubRows = {{{atLeast("puzzle1", 1), atLeast("ipuzzle2", 1), below("ipuzzle1", 2)}, item(kHandset, 18)},
                 {{atLeast("puzzle3", 3), below("ipuzzle2", 1)}, item(kRedBook, 19)},
                 {{atLeast("puzzle4", 3), below("ipuzzle3", 1)}, item(kBlueBook, 10)}};

    // The chain the dial lock waits for, then the keypad's, then the door's.
    const std::vector<std::pair<AllOf, HintChoice>> toLock{
        {{below("puzzle1", 1)}, goBack(1, 24)},
        {{below("puzzle2", 1)}, goBack(2, 22)},
        {{below("puzzle3", 3)}, goBack(3, 23)},
        {{below("ipuzzle2", 1)}, item(kRedBook, 19)},
        {{below("ipuzzle1", 2)}, item(kHandset, 19)}};
    auto toKeypad = toLock;
    toKeypad.push_back({{below("puzzle4", 3)}, goBack(4, 24)});
    toKeypad.push_back({{below("ipuzzle3", 1)}, item(kBlueBook, 110)});
    auto toDoor = toKeypad;
    toDoor.push_back({{below("puzzle5", 3)}, goBack(5, 25)});

    auto opened = [openedFrom](std::string view) { return When([openedFrom, view] { return openedFrom() == view; }); };

    s.views["zoom1"] = {{{below("puzzle1", 1)}, pointer(1)}, {{}, kBack}};
    s.views["zoom2"] = {{{below("puzzle3", 2)}, goBack(3, 23)}, {{}, kBack}};
    s.views["zoom3"] = {{clipAt("mc3", "a1"), pointer(2)},
                        {clipAt("mc3", "a2", {below("puzzle2", 1)}), goBack(2, 22)},
                        {clipAt("mc3", "a2"), text(42)},
                        {{below("puzzle3", 3)}, pointer(3)},
                        {{}, kBack}};

    Rows zoom4{{{below("puzzle4", 1)}, pointer(4)}};
    for (auto [when, hint] : toLock) zoom4.push_back({with(when, below("puzzle4", 2)), hint});
    zoom4.push_back({{below("puzzle4", 2)}, text(44)});
    zoom4.push_back({{below("puzzle4", 3)}, pointer(5)});
    zoom4.push_back({{}, kBack});
    s.views["zoom4"] = zoom4;

    Rows zoom5{{clipAt("mc5", "a1"), pointer(9)}};
    for (auto [when, hint] : toKeypad) zoom5.push_back({with(when, below("puzzle5", 2)), hint});
    zoom5.push_back({{below("puzzle5", 2)}, text(45)});
    zoom5.push_back({{below("puzzle5", 3)}, pointer(10)});
    zoom5.push_back({{}, kBack});
    s.views["zoom5"] = zoom5;

    Rows zoom6 = at("mc6", "a1", toDoor);
    zoom6.push_back({clipAt("mc6", "a1"), item(kDoorKey, 112)});
    zoom6.push_back({clipAt("mc6", "a2"), kBack});
    s.views["zoom6"] = zoom6;

    Rows iner1{{clipAt("imc1", "a1"), pointer(6)}};
    append(iner1, at("imc1", "a2",
                     {{{below("puzzle2", 1)}, goBack(2, 22)},
                      {{below("puzzle3", 3)}, goBack(3, 23)},
                      {{below("ipuzzle2", 1)}, HintChoice::defer(kReadRedBook)},
                      {{}, text(441)}}));
    iner1.push_back({opened("zoom4"), kBack});
    iner1.push_back({clipAt("imc1", "a3", {below("puzzle4", 2)}), goBack(4, 24)});
    s.views["iner1"] = iner1;

    Rows iner2{{clipAt("imc2", "a1"), pointer(7)}, {opened("zoom4"), kBack}};
    append(iner2, at("imc2", "a2",
                     {{{below("puzzle1", 1)}, goBack(1, 21)},
                      {{below("ipuzzle1", 2)}, HintChoice::defer(kUsePhone)},
                      {{}, kBack}}));
    iner2.push_back({{}, kBack});
    s.views["iner2"] = iner2;

    Rows iner3{{clipAt("imc3", "a1"), pointer(8)}, {opened("zoom5"), kBack}};
    append(iner3, at("imc3", "a2", {{{below("puzzle5", 2)}, goBack(5, 25)}}));
    s.views["iner3"] = iner3;

    s.deferred = {{{below("ipuzzle2", 1)}, item(kRedBook, 19)}, {{below("ipuzzle1", 2)}, item(kHandset, 18)}};
    s.handPaths = {{{"zoom6", kDoorKey}, 11}};
    s.textFrames = {{"zoom3", {1, true, nullptr}},
                    {"iner1", {2, false, nullptr}},
                    {"zoom4", {3, false, nullptr}},
                    {"zoom5", {4, false, nullptr}}};
    return s;
}

// Seven pages of opening text after the opening cutscene; one page of
// ending, then the level's end.
void story(StorySettings& s) {
    s.startPages = 7;
    s.endPages = {{"zoom50", 1}, {"zoom52", 1}};
    s.endActions = {{"zoom50", {"puzzlesolved2", 50, "zoom90"}}, {"zoom52", {"puzzlesolved6", 300, "cong"}}};
    s.cutscenes["zoom53"].flag = "puzzlesolved3";
    s.ticks = {{{atLeast("puzzle5", 3)}, "puzzle45", "obj1e", 2}};
    s.objectiveTexts = 1;
    // Tested in turn, the last that holds deciding: the ticked objective
    // once the key is taken, the ending once the door is open.
    s.hubRedirects = {{{{atLeast("puzzle5", 3), below("puzzle45", 2)}}, "zoom45"},
                      {{{atLeast("puzzle6", 1)}}, "zoom50"}};
}

}  // namespace

LevelTables tables(OpenedFrom openedFrom) {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kHandset, "iner1"}, {kRedBook, "iner2"}, {kBlueBook, "iner3"}};
    t.pickUps = {{"zoom1", "obj1", kHandset, "puzzle1", 1, "", 1},
                 {"zoom3", "mc3.obj3", kRedBook, "puzzle3", 3, "a3", 1},
                 {"zoom4", "mc4.obj4", kBlueBook, "puzzle4", 3, "a3", 1},
                 {"zoom5", "mc5.obj5", kDoorKey, "puzzle5", 3, "a3", 1}};
    // The door's clip is no larger than its area r, which counts hidden.
    t.dropRules = {{"zoom6", "mc6", "a1", kDoorKey, "puzzle6", 1, "boxopen", true, true, {}}};
    // What each solved puzzle used up leaves the strip at every close.
    t.closeUpRemovals = {{{atLeast("ipuzzle1", 2)}, kRedBook},
                         {{atLeast("puzzle4", 2)}, kHandset},
                         {{atLeast("puzzle5", 2)}, kBlueBook}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.bag.grantsTools = false;
    t.bag.toolFlags = {{kKnife, {"pickbag_obj3"}}};
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    t.bag.closeRemovesPanel = false;
    t.refreshAfterActions = true;
    // Nine milestones of 11.11 (10 at the first refresh of a new game), and
    // 100 once the door is open.
    t.progress.slots = 9;
    t.progress.step = 11.11;
    t.progress.milestones = {{atLeast("puzzle1", 1)},  {atLeast("puzzle2", 1)},  {atLeast("puzzle3", 3)},
                             {atLeast("puzzle4", 3)},  {atLeast("puzzle5", 2)},  {atLeast("ipuzzle3", 1)},
                             {atLeast("ipuzzle2", 1)}, {atLeast("ipuzzle1", 2)}, {atLeast("puzzle6", 1)}};
    t.progress.finalState = {atLeast("puzzle6", 1)};
    t.hints = hintScript(openedFrom);
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    t.firstScreens = {{"puzzlesolved3", "zoom53"}, {"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    t.sigil = {3, "zoom6", "sigil", "sigil_panel"};
    story(t.story);
    return t;
}

TileSwapSettings tileRow() {
    TileSwapSettings s;
    s.prefix = "a";
    s.startFrames = {1, 2, 3, 4, 5};
    s.solvedFrames = {5, 3, 4, 2, 1};
    s.neighbours = {{2}, {1, 3}, {2, 4}, {3, 5}, {4}};
    s.glowColor = Color{255, 0, 0, 255};
    // Only once the clue has been seen; the tiles are pressed, not clicked.
    s.canTap = {atLeast("puzzle2", 1)};
    s.raiseTile = false;
    s.swapDelayMs = 0;
    s.slideMs = 500;
    s.settleMs = 200;
    s.repickDrops = true;
    s.lockUntilChecked = true;
    s.hideWhenSolved = false;
    s.counter = "puzzle3";
    s.solvedValue = 2;
    s.solvedSound = "bookd";
    s.playOn = "mc3";
    s.playOnFrom = 3;
    return s;
}

}  // namespace vella::level06

#include "levels/level07/level07_data.h"

namespace vella::level07 {

namespace {

// Key, Book: language n's names of items 8 and 9 in row n - 1.
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Key", "Book"},              // english
        {"مفتاح", "كتاب"},            // arabic
        {"Clé", "Livre"},             // french
        {"Schlüssel", "Buch"},        // german
        {"Κλειδί", "Βιβλίο"},         // greek
        {"Chiave", "Libro"},          // italian
        {"Klucz", "Książka"},         // polish
        {"Chave", "Livro"},           // portuguese
        {"Ключ", "Книга"},            // russian
        {"Anahtar", "Kitap"},         // turkish
        {"钥匙", "书"},               // chineses
        {"鑰匙", "書"},               // chineseT
        {"Nøgle", "Bog"},             // danish
        {"鍵", "本"},                 // japanese
        {"열쇠", "책"},               // korean
        {"Kunci", "Buku"},            // malay
        {"Llave", "Libro"},           // spanish
        {"Nyckel", "Bok"},            // swedish
        {"Chìa khóa", "Sách"},        // vietnamese
        {"Sleutel", "Boek"},          // dutch
        {"Klíč", "Kniha"},            // czech
        {"चाबी", "किताब"},            // Hindi
        {"Kunci", "Buku"},            // indonesia
        {"กุญแจ", "หนังสือ"},          // thai
        {"Kulcs", "Könyv"},           // hungarian
    };
    return names;
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
// Go-back hints share their numbers with the hub hint they lead to.
HintChoice goBack(int hub) { return HintChoice::goBack("main1", hub, hub); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
HintChoice text(int number) { return HintChoice::text(number); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

AllOf with(AllOf a, const AllOf& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The Magnifier still in the bag: neither flag of its take button set.
const AllOf kInBag{isFalse("pickbag_obj6"), isFalse("puzzlesolved20")};

// A grid view's second stage: the grid on screen asks for the clue first,
// then gives the grids' one text; at the Magnifier's spot the bag hint
// until the tool is out, then the hand from its slot.
void gridStage(std::vector<HintRow>& rows, const AllOf& stage, const std::string& clip, bool gridByState) {
    if (gridByState) {
        rows.push_back({clipAt(clip, "a2", with(stage, {below("puzzle2", 1)})), goBack(2)});
        rows.push_back({clipAt(clip, "a2", stage), text(201)});
    }
    rows.push_back({clipAt(clip, gridByState ? "a3" : "a7", with(stage, kInBag)), HintChoice::bag(kMagnifier)});
    rows.push_back({clipAt(clip, gridByState ? "a3" : "a7", stage), item(kMagnifier, 106)});
    rows.push_back({stage, kNothing});
}

HintScript hintScript() {
    HintScript s;
    s.main1Arr = {"", "1", "2", "3", "6", "7"};
    s.hubUpdates = {{{atLeast("puzzle2", 1)}, 2}, {{atLeast("puzzle3", 7)}, 3}, {{atLeast("puzzle6", 8)}, 4}};
    s.hubRows = {{{below("ipuzzle1", 1), atLeast("puzzle7", 3)}, item(kBook, 109)}};

    s.views["zoom1"] = {{{below("puzzle1", 1)}, pointer(1)}, {{below("puzzle1", 2)}, pointer(2)}, {{}, kBack}};
    s.views["zoom2"] = {{{below("puzzle2", 1)}, pointer(3)}, {{below("puzzle3", 6)}, goBack(3)}, {{}, kBack}};

    // "zoom3" by its counter: a tap, a grid, a tap, a grid, a tap, a grid,
    // then the Magnifier; done, the views still undone.
    auto& z3 = s.views["zoom3"];
    z3.push_back({{below("puzzle3", 1)}, pointer(4)});
    const int taps[] = {0, 5, 6};
    for (int g = 0; g < 3; ++g) {
        const int grid = 2 * g + 2;
        if (g > 0) z3.push_back({{below("puzzle3", grid - 1)}, pointer(taps[g])});
        z3.push_back({{below("puzzle3", grid), below("puzzle2", 1)}, goBack(2)});
        z3.push_back({{below("puzzle3", grid)}, text(201)});
    }
    gridStage(z3, {below("puzzle3", 7)}, "mc3", false);
    z3.push_back({{below("puzzle1", 1)}, goBack(1)});
    z3.push_back({{below("puzzle6", 7)}, goBack(4)});
    z3.push_back({{}, kBack});

    auto& z4 = s.views["zoom4"];
    z4.push_back({{below("puzzle4", 1)}, pointer(5)});
    gridStage(z4, {below("puzzle4", 3)}, "mc4", true);
    z4.push_back({{}, kBack});
    auto& z5 = s.views["zoom5"];
    z5.push_back({{below("puzzle5", 1)}, pointer(6)});
    gridStage(z5, {below("puzzle5", 3)}, "mc5", true);
    z5.push_back({{}, kBack});

    // "zoom6" by the box's state label: the Key, then a tap and a code
    // three times, then the lid.
    auto& z6 = s.views["zoom6"];
    z6.push_back({clipAt("mc6", "a1", {below("puzzle1", 2)}), goBack(1)});
    z6.push_back({clipAt("mc6", "a1"), item(kDrawerKey, 108)});
    z6.push_back({clipAt("mc6", "a2"), pointer(7)});
    z6.push_back({clipAt("mc6", "a3", {below("puzzle2", 1)}), goBack(2)});
    for (const char* code : {"a3", "a5", "a7"}) {
        z6.push_back({clipAt("mc6", code, {below("puzzle3", 7)}), goBack(3)});
        z6.push_back({clipAt("mc6", code), text(202)});
    }
    z6.push_back({clipAt("mc6", "a4"), pointer(8)});
    z6.push_back({clipAt("mc6", "a6"), pointer(9)});
    z6.push_back({clipAt("mc6", "a8"), pointer(10)});
    z6.push_back({clipAt("mc6", "a9", {below("puzzle7", 2)}), goBack(5)});
    z6.push_back({clipAt("mc6", "a9"), kBack});
    z6.push_back({{}, kNothing});

    // "zoom7": the lock waits on the views before it, earliest first.
    auto& z7 = s.views["zoom7"];
    z7.push_back({clipAt("mc7", "a1"), pointer(11)});
    const std::pair<Condition, int> before[] = {{below("puzzle1", 2), 1},
                                                {below("puzzle2", 1), 2},
                                                {below("puzzle3", 7), 3},
                                                {below("puzzle6", 8), 4}};
    for (const auto& [undone, hub] : before) z7.push_back({clipAt("mc7", "a2", {undone}), goBack(hub)});
    z7.push_back({clipAt("mc7", "a2"), text(204)});
    z7.push_back({clipAt("mc7", "a3", {below("puzzle7", 3)}), pointer(12)});
    z7.push_back({clipAt("mc7", "a3"), kBack});
    z7.push_back({{}, kNothing});

    s.views["iner1"] = {{clipAt("imc1", "a1"), pointer(13)}, {clipAt("imc1", "a2"), kBack}, {{}, kNothing}};

    s.handPaths = {{{"zoom3", kMagnifier}, 11},
                   {{"zoom4", kMagnifier}, 12},
                   {{"zoom5", kMagnifier}, 13},
                   {{"zoom6", kDrawerKey}, 14}};
    // The panel's texts show the language they were made in.
    s.textFrames = {{"zoom3", {1, false, {}}}, {"zoom4", {1, false, {}}}, {"zoom5", {1, false, {}}},
                    {"zoom6", {2, false, {}}}, {"zoom7", {13, false, {}}}};
    return s;
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kBook, "iner1"}};
    t.pickUps = {{"zoom1", "mc1.obj8", kDrawerKey, "puzzle1", 2, "a2", 1},
                 {"zoom7", "mc7.obj9", kBook, "puzzle7", 3, "a3", 1}};
    // The Magnifier serves zoom3's clue again and again, and the two
    // windows of zoom4 and zoom5 once each: it is used up by the second of
    // those two.
    DropRule clue{"zoom3", "mc3", "a7", kMagnifier, "puzzle3", 7, "", true, true, {}};
    clue.usedUp = When::neverHolds();
    clue.counterTest = false;
    DropRule window4{"zoom4", "mc4", "a3", kMagnifier, "puzzle4", 3, "boxopen", true, true, {}};
    window4.usedUp = {atLeast("puzzle5", 3)};
    DropRule window5{"zoom5", "mc5", "a3", kMagnifier, "puzzle5", 3, "boxopen", true, true, {}};
    window5.usedUp = {atLeast("puzzle4", 3)};
    t.dropRules = {clue, window4, window5, {"zoom6", "mc6", "a1", kDrawerKey, "puzzle6", 1, "boxopen", true, true, {}}};
    // The chest's third code takes the Magnifier for good: a game resumed
    // after it does not get the tool back from the bag's record.
    t.startRemovals = {{{atLeast("puzzle6", 7)}, kMagnifier}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.message.sound = "";
    // Taking the Magnifier out is what the hints and zoom3's message ask for.
    t.bag.toolFlags = {{kMagnifier, {"pickbag_obj6", "puzzlesolved20"}}};
    t.bag.hints = {{kMagnifier, "zoom3"}, {kMagnifier, "zoom4"}, {kMagnifier, "zoom5"}};
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    // Six milestones; the first refresh after a reset counts 10 a milestone,
    // every later one 16.7, and the read Book shows 100.
    t.progress.slots = 6;
    t.progress.step = 16.7;
    t.progress.milestones = {{atLeast("puzzle1", 2)}, {atLeast("puzzle2", 1)}, {atLeast("puzzle3", 7)},
                             {atLeast("puzzle6", 8)}, {atLeast("puzzle7", 3)}, {atLeast("ipuzzle1", 1)}};
    t.progress.finalState = {atLeast("ipuzzle1", 1)};
    t.hints = hintScript();
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    t.firstScreens = {{"puzzlesolved7", "zoom45"}};
    t.story.endPages = {{"zoom50", 2}};
    t.story.endActions = {{"zoom50", {"puzzlesolved2", 50, "zoom90"}}};
    // The second line's tick waits on a close-up this room does not have.
    t.story.ticks = {{{atLeast("ipuzzle1", 1)}, "puzzle45", "obj1e", 1}, {{atLeast("ipuzzle6", 4)}, "puzzle45", "obj2e", 1}};
    t.story.objectiveTexts = 2;
    return t;
}

}  // namespace vella::level07

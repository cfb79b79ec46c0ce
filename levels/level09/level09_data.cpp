#include "levels/level09/level09_data.h"

namespace vella::level09 {

namespace {

// Book, PenDrive: language n's names of items 8 and 9 in row n - 1.
const std::vector<std::vector<std::string>>& ownItemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"Book", "PenDrive"},            // english
        {"كتاب", "ذاكرة فلاش"},          // arabic
        {"Livre", "Clé USB"},            // french
        {"Buch", "USB-Stick"},           // german
        {"Βιβλίο", "Στικάκι USB"},       // greek
        {"Libro", "Chiavetta USB"},      // italian
        {"Książka", "Pendrive"},         // polish
        {"Livro", "Pen drive"},          // portuguese
        {"Книга", "Флешка"},             // russian
        {"Kitap", "USB bellek"},         // turkish
        {"书", "U盘"},                   // chineses
        {"書", "隨身碟"},                // chineseT
        {"Bog", "USB-nøgle"},            // danish
        {"本", "USBメモリ"},             // japanese
        {"책", "USB 메모리"},            // korean
        {"Buku", "Pemacu pen"},          // malay
        {"Libro", "Memoria USB"},        // spanish
        {"Bok", "USB-minne"},            // swedish
        {"Sách", "USB"},                 // vietnamese
        {"Boek", "USB-stick"},           // dutch
        {"Kniha", "Flash disk"},         // czech
        {"किताब", "पेन ड्राइव"},           // Hindi
        {"Buku", "Flashdisk"},           // indonesia
        {"หนังสือ", "แฟลชไดรฟ์"},          // thai
        {"Könyv", "Pendrive"},           // hungarian
    };
    return names;
}

HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
HintChoice text(int number) { return HintChoice::text(number); }
const HintChoice kBack = HintChoice::backGlow();
const HintChoice kNothing = HintChoice::make(HintChoice::Kind::Nothing);

HintScript hintScript() {
    HintScript s;
    // Hub hints 1 to 5: the painting, the chest, the cabinet, the computer,
    // the terminal.
    s.main1Arr = {"", "5", "1", "2", "3", "4"};
    s.hubUpdates = {{{atLeast("puzzle5", 1)}, 1}};
    s.hubRows = {{{atLeast("puzzle1", 3), below("ipuzzle1", 2)}, item(kBook, 103)}};
    s.views["zoom1"] = {{{below("puzzle1", 1)}, pointer(1)},
                        {{below("puzzle1", 2)}, text(202)},
                        {{below("puzzle1", 3)}, pointer(2)},
                        {{}, kBack}};
    s.views["zoom2"] = {{{below("puzzle2", 1)}, pointer(3)},
                        {{below("puzzle2", 2)}, pointer(4)},
                        {{below("puzzle2", 3)}, text(203)},
                        {{below("puzzle2", 4)}, pointer(5)},
                        {{}, kBack}};
    s.views["zoom3"] = {{{below("puzzle3", 1)}, pointer(6)},
                        {{below("puzzle3", 2), below("puzzle2", 4)}, goBack(3, 32)},
                        {{below("puzzle3", 2)}, item(kPenDrive, 7)},
                        {{}, kBack}};
    // The terminal goes by the state its screen clip rests at: the first
    // keypad at "a2", the second at "a4", the tiles at "a5"; at "a3" (the
    // tap between the keypads) nothing.
    const Condition open = below("puzzle4", 5);
    s.views["zoom4"] = {{{below("puzzle4", 1)}, pointer(7)},
                        {clipAt("mc4", "a2", {open, below("puzzle1", 3)}), goBack(2, 22)},
                        {clipAt("mc4", "a2", {open, below("ipuzzle1", 2)}), item(kBook, 11)},
                        {clipAt("mc4", "a2", {open}), text(204)},
                        {clipAt("mc4", "a4", {open}), text(205)},
                        {clipAt("mc4", "a5", {open, below("puzzle5", 1)}), goBack(1, 12)},
                        {clipAt("mc4", "a5", {open}), text(206)},
                        {{open}, kNothing},
                        {{}, kBack}};
    s.views["zoom5"] = {{{atLeast("puzzle4", 5)}, kBack},
                        {{below("puzzle1", 3)}, goBack(2, 22)},
                        {{below("ipuzzle1", 2)}, item(kBook, 11)},
                        {{below("puzzle2", 4)}, goBack(3, 32)},
                        {{below("puzzle3", 2)}, goBack(4, 42)},
                        {{}, goBack(5, 52)}};
    // "iner1"'s third row (opened from the terminal) needs the running
    // level: GameMc_9 puts it in.
    s.views["iner1"] = {{{below("ipuzzle1", 1)}, pointer(8)},
                        {{atLeast("puzzle4", 4)}, kBack},
                        {{below("puzzle2", 4)}, goBack(3, 32)},
                        {{below("puzzle3", 2)}, goBack(4, 42)},
                        {{below("puzzle4", 2)}, goBack(5, 52)},
                        {{}, goBack(5, 525)}};
    s.handPaths = {{{"zoom3", kPenDrive}, 11}};
    s.textFrames = {{"zoom1", {1, true, {}}}, {"zoom2", {2, true, {}}}};
    return s;
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.examinable = {{kBook, "iner1"}};
    t.pickUps = {{"zoom1", "mc1.obj1", kBook, "puzzle1", 3, "a3", 1},
                 {"zoom2", "mc2.obj2", kPenDrive, "puzzle2", 4, "a4", 1}};
    t.dropRules = {{"zoom3", "mc3", "a2", kPenDrive, "puzzle3", 2, "", true, true, {}},
                   {"iner1", "imc1", "a1", kTrowel, "ipuzzle1", 1, "", true, true, {}}};
    // The Phone has no use once the terminal is done.
    t.startRemovals = {{{atLeast("puzzle4", 5)}, kPhone}};
    t.closeUpRemovals = {{{atLeast("puzzle4", 5)}, kPhone}};
    t.objectivesExits = {{{atLeast("puzzle4", 5)}, "zoom90"}};
    t.itemNames = itemNamesWith(ownItemNames());
    t.bag.grantsTools = false;
    t.bag.toolFlags = {{kKnife, {"pickbag_obj3"}}};
    t.bag.glowsOffOnOpen = false;
    t.bag.openSound.clear();
    t.bag.closeSound.clear();
    t.bag.takeSound.clear();
    t.bag.takeHidesMessage = false;
    t.bag.handHidesMessage = false;
    t.refreshAfterActions = true;
    // Seven milestones at 14.28 each; the first refresh after a reset
    // multiplies by 10, but nothing is reached then.
    t.progress.slots = 7;
    t.progress.step = 14.28;
    t.progress.milestones = {{atLeast("puzzle1", 1)}, {atLeast("puzzle2", 3)}, {atLeast("puzzle3", 2)},
                             {atLeast("puzzle4", 2)}, {atLeast("puzzle5", 1)}, {atLeast("ipuzzle1", 2)},
                             {atLeast("puzzle6", 3)}};
    t.hints = hintScript();
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    // The objectives until they have once been shown.
    t.firstScreens = {{"puzzlesolved13", "zoom45"}};
    t.story.objectiveTexts = 2;
    t.completion.keepLevelFinishClip = true;
    t.completion.levelFinishCue = false;
    return t;
}

}  // namespace vella::level09

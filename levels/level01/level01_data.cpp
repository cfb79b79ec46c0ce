#include "levels/level01/level01_data.h"

namespace vella::level01 {

namespace {

// Item names, one list per language in the game's order (1 English); entry
// 0 is "", entry k item k: Phone, Trowel, Knife, Brush, Glue, Magnifier, Key,
// Note.
std::vector<std::vector<std::string>> itemNames() {
    return {
        {"", "Phone", "Trowel", "Knife", "Brush", "Glue", "Magnifier", "Key", "Note"},
        {"", "هاتف", "مالج", "سكين", "فرشاة", "غراء", "عدسة مكبرة", "مفتاح", "ورقة"},
        {"", "Téléphone", "Truelle", "Couteau", "Brosse", "Colle", "Loupe", "Clé", "Billet"},
        {"", "Telefon", "Kelle", "Messer", "Bürste", "Kleber", "Lupe", "Schlüssel", "Zettel"},
        {"", "Τηλέφωνο", "Μυστρί", "Μαχαίρι", "Βούρτσα", "Κόλλα", "Μεγεθυντικός φακός", "Κλειδί", "Σημείωμα"},
        {"", "Telefono", "Cazzuola", "Coltello", "Spazzola", "Colla", "Lente", "Chiave", "Biglietto"},
        {"", "Telefon", "Kielnia", "Nóż", "Szczotka", "Klej", "Lupa", "Klucz", "Liścik"},
        {"", "Telefone", "Colher de pedreiro", "Faca", "Escova", "Cola", "Lupa", "Chave", "Bilhete"},
        {"", "Телефон", "Мастерок", "Нож", "Щётка", "Клей", "Лупа", "Ключ", "Записка"},
        {"", "Telefon", "Mala", "Bıçak", "Fırça", "Yapıştırıcı", "Büyüteç", "Anahtar", "Not"},
        {"", "手机", "泥铲", "小刀", "刷子", "胶水", "放大镜", "钥匙", "纸条"},
        {"", "手機", "泥鏟", "小刀", "刷子", "膠水", "放大鏡", "鑰匙", "紙條"},
        {"", "Telefon", "Murske", "Kniv", "Børste", "Lim", "Lup", "Nøgle", "Seddel"},
        {"", "電話", "こて", "ナイフ", "ブラシ", "のり", "虫めがね", "鍵", "メモ"},
        {"", "전화기", "흙손", "칼", "솔", "풀", "돋보기", "열쇠", "쪽지"},
        {"", "Telefon", "Sudip", "Pisau", "Berus", "Gam", "Kanta pembesar", "Kunci", "Nota"},
        {"", "Teléfono", "Paleta", "Cuchillo", "Cepillo", "Pegamento", "Lupa", "Llave", "Nota"},
        {"", "Telefon", "Murslev", "Kniv", "Borste", "Lim", "Förstoringsglas", "Nyckel", "Lapp"},
        {"", "Điện thoại", "Bay", "Dao", "Bàn chải", "Keo", "Kính lúp", "Chìa khóa", "Mẩu giấy"},
        {"", "Telefoon", "Troffel", "Mes", "Borstel", "Lijm", "Vergrootglas", "Sleutel", "Briefje"},
        {"", "Telefon", "Zednická lžíce", "Nůž", "Kartáč", "Lepidlo", "Lupa", "Klíč", "Lístek"},
        {"", "फ़ोन", "करनी", "चाकू", "ब्रश", "गोंद", "आवर्धक लेंस", "चाबी", "पर्ची"},
        {"", "Telepon", "Sendok semen", "Pisau", "Sikat", "Lem", "Kaca pembesar", "Kunci", "Catatan"},
        {"", "โทรศัพท์", "เกรียง", "มีด", "แปรง", "กาว", "แว่นขยาย", "กุญแจ", "บันทึก"},
        {"", "Telefon", "Vakolókanál", "Kés", "Kefe", "Ragasztó", "Nagyító", "Kulcs", "Cetli"},
    };
}

PickUp tool(std::string view, std::string clip, int id, std::string stage = "") {
    PickUp p;
    p.view = std::move(view);
    p.clip = std::move(clip);
    p.item = id;
    p.stage = std::move(stage);
    p.toBag = true;
    return p;
}

HintScript hintScript() {
    HintScript s;
    s.main1Arr = {"", "1", "2", "3"};
    // The desk is done once the Key is taken, the chest once the Note is.
    s.hubUpdates = {{{atLeast("puzzle1", 1)}, 1}, {{atLeast("puzzle3", 1)}, 2}};
    s.hubRows = {{{atLeast("puzzle3", 1), below("ipuzzle1", 1)}, HintChoice::itemHint(kNote, 18)}};
    const HintChoice back = HintChoice::backGlow();
    s.views = {
        {"zoom1", {{{below("puzzle1", 1)}, HintChoice::pointer(1)}, {{}, back}}},
        {"zoom2",
         {{{below("puzzle2", 1), below("puzzle1", 1)}, HintChoice::goBack("main1", 1, 21)},
          {{below("puzzle2", 1)}, HintChoice::itemHint(kKey, 17)},
          {{below("puzzle3", 1)}, HintChoice::pointer(2)},
          {{below("ipuzzle1", 1)}, HintChoice::itemHint(kNote, 18)},
          {{}, back}}},
        {"zoom3",
         {{{below("puzzle3", 1), below("ipuzzle1", 1)}, HintChoice::goBack("main1", 2, 22)},
          {{below("puzzle5", 1)}, HintChoice::text(31)},
          {{}, back}}},
        {"iner1", {{{below("ipuzzle1", 1)}, HintChoice::pointer(3)}, {{}, back}}},
    };
    s.handPaths = {{{"zoom2", kKey}, 11}};
    s.textFrames = {{"zoom3", {1, true, nullptr}}};
    return s;
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    t.main2Arr = {"", "zoom1", "zoom2", "zoom3"};
    t.examinable = {{kNote, "iner1"}};
    t.pickUps = {
        {"zoom1", "obj1", kKey, "puzzle1", 1, "", 1},
        {"zoom2", "mc2.obj2", kNote, "puzzle3", 1, "a2", 1},
        tool("zoom1", "tool1", kPhone),
        tool("main1", "tool2", kTrowel),
        tool("zoom2", "mc2.tool3", kKnife, "a2"),
        tool("main1", "tool4", kBrush),
        tool("zoom1", "tool5", kGlue),
        tool("zoom3", "tool6", kMagnifier),
    };
    // The Key on the shut chest opens it; its lid plays on to "a2".
    t.dropRules = {{"zoom2", "mc2", "a1", kKey, "puzzle2", 1, "unlock", true, true, {}}};
    t.itemNames = itemNames();
    // Level 1 lets the player find the tools one by one.
    t.bag.grantsTools = false;
    t.hints = hintScript();

    // Progress: the Key, the chest, the Note taken and read; 100 at the door.
    t.progress.slots = 5;
    t.progress.step = 20;
    t.progress.milestones = {{atLeast("puzzle1", 1)}, {atLeast("puzzle2", 1)}, {atLeast("puzzle3", 1)},
                             {atLeast("ipuzzle1", 1)}, When::neverHolds()};
    t.progress.finalState = {atLeast("puzzle5", 1)};

    // The start text's two pages and the two objectives; no later texts. A
    // room left with the door open goes on to its results.
    StorySettings& s = t.story;
    s.startPages = 2;
    s.endPages.clear();
    s.endActions.clear();
    s.ticks = {{{atLeast("puzzle2", 1)}, "puzzle15", "obj1e", 1}, {{atLeast("puzzle5", 1)}, "puzzle16", "obj2e", 1}};
    s.objectiveTexts = 2;
    s.hubRedirects = {{{{atLeast("puzzle5", 1)}}, "zoom90"}};
    return t;
}

SequenceLockSettings doorLock() {
    SequenceLockSettings s;
    s.order = {3, 1, 4, 2};
    s.counter = "puzzle4";
    s.solvedCounter = "puzzle5";
    s.wrongMessage = 4;
    s.rightSound = "lamp";
    s.wrongSound = "buzz";
    s.openSound = "door";
    return s;
}

TutorialSettings tour() {
    TutorialSettings t;
    t.playScreens = {"main1", "zoom1", "zoom2", "zoom3", "iner1"};
    const std::string back = TutorialSettings::kBack;
    auto step = [](int frame) {
        TutorialStep s;
        s.frame = frame;
        return s;
    };
    // 1 tap a hotspot: the desk
    TutorialStep tap = step(1);
    tap.pointAt = {{"main1", "zoom1"}};
    tap.doneAt = {"zoom1", "zoom2", "zoom3"};
    tap.done = {atLeast("puzzle1", 1)};
    // 2 pick up an item: the Key
    TutorialStep pick = step(2);
    pick.pointAt = {{"main1", "zoom1"}, {"zoom1", "obj1"}, {"", back}};
    pick.done = {atLeast("puzzle1", 1)};
    // 3 go back
    TutorialStep goBack = step(3);
    goBack.pointAt = {{"", back}};
    goBack.doneAt = {"main1"};
    // 4 drag an item onto its target: the Key onto the chest
    TutorialStep drag = step(4);
    drag.slotOf = kKey;
    drag.slotOn = {"zoom2"};
    drag.pointAt = {{"main1", "zoom2"}, {"", back}};
    drag.done = {atLeast("puzzle2", 1)};
    // 5 examine an item: the Note taken, then pressed in the strip
    TutorialStep examine = step(5);
    examine.slotOf = kNote;
    examine.pointAt = {{"main1", "zoom2"}, {"zoom2", "mc2.obj2"}, {"", back}};
    examine.doneAt = {"iner1"};
    examine.done = {atLeast("ipuzzle1", 1)};
    // 6 open the bag
    TutorialStep bag = step(6);
    bag.pointAt = {{"", "mcGamePlayUiContainer.mcGamePlayUI.bag_btn"}};
    bag.endsOnBag = true;
    // 7 the hint button
    TutorialStep hint = step(7);
    hint.pointAt = {{"", "mcGamePlayUiContainer.mcGamePlayUI.Bg_hint"}};
    hint.endsOnHint = true;
    // 8 solve the lock
    TutorialStep lock = step(8);
    lock.pointAt = {{"main1", "zoom3"}, {"zoom3", "mc3.lockPanel"}, {"", back}};
    lock.done = {atLeast("puzzle5", 1)};
    t.steps = {tap, pick, goBack, drag, examine, bag, hint, lock};
    return t;
}

}  // namespace vella::level01

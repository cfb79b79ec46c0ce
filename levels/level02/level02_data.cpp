#include "levels/level02/level02_data.h"

namespace vella::level02 {

namespace {

// strInventoryObject1 to strInventoryObject25: list n is language n of the
// game's language list (1 English); entry 0 is "", entry k item k's name.
std::vector<std::vector<std::string>> itemNames() {
    // Phone, Trowel, Knife, Brush, Glue, Magnifier, Key, Handle, Wheel,
    // Hammer, Scroll, Wheel (with the Handle fitted).
    return {
        {"", "Phone", "Trowel", "Knife", "Brush", "Glue", "Magnifier", "Key", "Handle", "Wheel", "Hammer", "Scroll",
         "Wheel"},
        {"", "هاتف", "مالج", "سكين", "فرشاة", "غراء", "عدسة مكبرة", "مفتاح", "مقبض", "عجلة", "مطرقة", "مخطوط",
         "عجلة"},
        {"", "Téléphone", "Truelle", "Couteau", "Brosse", "Colle", "Loupe", "Clé", "Manivelle", "Roue", "Marteau",
         "Parchemin", "Roue"},
        {"", "Telefon", "Kelle", "Messer", "Bürste", "Kleber", "Lupe", "Schlüssel", "Kurbel", "Rad", "Hammer",
         "Schriftrolle", "Rad"},
        {"", "Τηλέφωνο", "Μυστρί", "Μαχαίρι", "Βούρτσα", "Κόλλα", "Μεγεθυντικός φακός", "Κλειδί", "Λαβή", "Τροχός",
         "Σφυρί", "Πάπυρος", "Τροχός"},
        {"", "Telefono", "Cazzuola", "Coltello", "Spazzola", "Colla", "Lente", "Chiave", "Manovella", "Ruota",
         "Martello", "Pergamena", "Ruota"},
        {"", "Telefon", "Kielnia", "Nóż", "Szczotka", "Klej", "Lupa", "Klucz", "Korba", "Koło", "Młotek", "Zwój",
         "Koło"},
        {"", "Telefone", "Colher de pedreiro", "Faca", "Escova", "Cola", "Lupa", "Chave", "Manivela", "Roda",
         "Martelo", "Pergaminho", "Roda"},
        {"", "Телефон", "Мастерок", "Нож", "Щётка", "Клей", "Лупа", "Ключ", "Рукоять", "Колесо", "Молоток", "Свиток",
         "Колесо"},
        {"", "Telefon", "Mala", "Bıçak", "Fırça", "Yapıştırıcı", "Büyüteç", "Anahtar", "Kol", "Çark", "Çekiç",
         "Parşömen", "Çark"},
        {"", "手机", "泥铲", "小刀", "刷子", "胶水", "放大镜", "钥匙", "手柄", "轮子", "锤子", "卷轴", "轮子"},
        {"", "手機", "泥鏟", "小刀", "刷子", "膠水", "放大鏡", "鑰匙", "手柄", "輪子", "錘子", "卷軸", "輪子"},
        {"", "Telefon", "Murske", "Kniv", "Børste", "Lim", "Lup", "Nøgle", "Håndsving", "Hjul", "Hammer",
         "Skriftrulle", "Hjul"},
        {"", "電話", "こて", "ナイフ", "ブラシ", "のり", "虫めがね", "鍵", "取っ手", "車輪", "ハンマー", "巻物",
         "車輪"},
        {"", "전화기", "흙손", "칼", "솔", "풀", "돋보기", "열쇠", "손잡이", "바퀴", "망치", "두루마리", "바퀴"},
        {"", "Telefon", "Sudip", "Pisau", "Berus", "Gam", "Kanta pembesar", "Kunci", "Pemegang", "Roda", "Tukul",
         "Skrol", "Roda"},
        {"", "Teléfono", "Paleta", "Cuchillo", "Cepillo", "Pegamento", "Lupa", "Llave", "Manivela", "Rueda",
         "Martillo", "Pergamino", "Rueda"},
        {"", "Telefon", "Murslev", "Kniv", "Borste", "Lim", "Förstoringsglas", "Nyckel", "Vev", "Hjul", "Hammare",
         "Skriftrulle", "Hjul"},
        {"", "Điện thoại", "Bay", "Dao", "Bàn chải", "Keo", "Kính lúp", "Chìa khóa", "Tay quay", "Bánh xe", "Búa",
         "Cuộn giấy", "Bánh xe"},
        {"", "Telefoon", "Troffel", "Mes", "Borstel", "Lijm", "Vergrootglas", "Sleutel", "Hendel", "Wiel", "Hamer",
         "Perkamentrol", "Wiel"},
        {"", "Telefon", "Zednická lžíce", "Nůž", "Kartáč", "Lepidlo", "Lupa", "Klíč", "Klika", "Kolo", "Kladivo",
         "Svitek", "Kolo"},
        {"", "फ़ोन", "करनी", "चाकू", "ब्रश", "गोंद", "आवर्धक लेंस", "चाबी", "हैंडल", "पहिया", "हथौड़ा", "पत्र",
         "पहिया"},
        {"", "Telepon", "Sendok semen", "Pisau", "Sikat", "Lem", "Kaca pembesar", "Kunci", "Pegangan", "Roda",
         "Palu", "Gulungan", "Roda"},
        {"", "โทรศัพท์", "เกรียง", "มีด", "แปรง", "กาว", "แว่นขยาย", "กุญแจ", "ด้ามหมุน", "วงล้อ", "ค้อน",
         "ม้วนกระดาษ", "วงล้อ"},
        {"", "Telefon", "Vakolókanál", "Kés", "Kefe", "Ragasztó", "Nagyító", "Kulcs", "Fogantyú", "Kerék", "Kalapács",
         "Tekercs", "Kerék"},
    };
}


HintChoice item(int id, int number) { return HintChoice::itemHint(id, number); }
HintChoice goBack(int hub, int number) { return HintChoice::goBack("main1", hub, number); }
HintChoice text(int number) { return HintChoice::text(number); }
HintChoice pointer(int frame) { return HintChoice::pointer(frame); }
HintChoice bag(int tool) { return HintChoice::bag(tool); }
const HintChoice kBack = HintChoice::backGlow();

HintScript hintScript() {
    HintScript s;
    s.main1Arr = {"", "4", "2", "1", "6", "3", "5"};
    s.hubUpdates = {{{atLeast("puzzle6", 1)}, 4}, {{atLeast("puzzle2", 1)}, 2}};
    // Then the scan of hub hints 1 to 6, then the back glow.
    s.hubRows = {{{atLeast("puzzle3", 3), below("ipuzzle2", 2), atLeast("puzzle1", 2)}, item(kWheel, 19)},
                 {{atLeast("puzzle5", 4), below("ipuzzle1", 1)}, item(kScroll, 111)}};
    s.views = {
        {"zoom1",
         {{{below("puzzle1", 1), isFalse("pickbag_obj2")}, bag(kTrowel)},
          {{below("puzzle1", 1)}, item(kTrowel, 12)},
          {{below("puzzle1", 2)}, pointer(1)},
          {{}, kBack}}},
        {"zoom2", {}},
        {"zoom3",
         {{{below("puzzle3", 1)}, pointer(3)},
          {{below("puzzle3", 2)}, text(41)},
          {{below("puzzle3", 3)}, pointer(4)},
          {{}, kBack}}},
        {"zoom4", {{{below("puzzle4", 1)}, pointer(5)}, {{}, kBack}}},
        {"zoom5",
         {{{below("puzzle5", 1), below("puzzle4", 1)}, goBack(1, 21)},
          {{below("puzzle5", 1)}, item(kHammer, 110)},
          {{below("puzzle5", 2), below("puzzle3", 3)}, goBack(5, 25)},
          {{below("puzzle5", 2), below("puzzle1", 2)}, goBack(3, 23)},
          {{below("puzzle5", 2), below("ipuzzle2", 2)}, item(kWheel, 19)},
          {{below("puzzle5", 2)}, item(kWheelWithHandle, 112)},
          {{below("puzzle5", 3)}, pointer(6)},
          {{below("puzzle5", 4)}, pointer(7)},
          {{}, kBack}}},
        {"zoom6",
         {{{below("puzzle6", 1), isFalse("pickbag_obj4")}, bag(kBrush)},
          {{below("puzzle6", 1)}, item(kBrush, 14)},
          {{}, kBack}}},
        {"iner1", {{{below("ipuzzle1", 1)}, pointer(8)}, {{}, kBack}}},
        {"iner2",
         {{{below("ipuzzle2", 1), below("puzzle1", 2)}, goBack(3, 23)},
          {{below("ipuzzle2", 1)}, item(kHandle, 18)},
          {{below("ipuzzle2", 2)}, pointer(9)},
          {{}, kBack}}},
    };
    s.handPaths = {{{"zoom5", kHammer}, 11},
                   {{"zoom5", kWheelWithHandle}, 11},
                   {{"zoom1", kTrowel}, 13},
                   {{"zoom6", kBrush}, 13},
                   {{"iner2", kHandle}, 12}};
    s.textFrames = {{"zoom3", {1, true, nullptr}}};
    return s;
}

// The pages, their ends and the objectives' ticks are the template's
// (StorySettings); what the room adds is when its texts are due.
void story(StorySettings& s) {
    const Condition midUnread = isFalse("puzzlesolved6");
    const AnyOf mid{{atLeast("puzzle3", 3), atLeast("puzzle1", 2), midUnread},
                    {atLeast("puzzle5", 1), midUnread},
                    {atLeast("puzzle15", 1), midUnread}};
    const AnyOf ending{{atLeast("puzzle6", 1), atLeast("ipuzzle1", 1), atLeast("puzzle15", 1),
                        atLeast("puzzle16", 1), isFalse("puzzlesolved2")}};
    s.due = {{"zoom52", mid}, {"zoom50", ending}};
    s.hubRedirects = {{mid, "zoom52"},
                      {{{atLeast("puzzle6", 1), below("puzzle15", 1)}}, "zoom45"},
                      {{{atLeast("puzzle5", 4), below("puzzle16", 1)}}, "zoom45"},
                      {ending, "zoom50"},
                      {{{atLeast("puzzlesolved2", 1)}}, "zoom90"}};
    s.ticks = {{{atLeast("puzzle6", 1)}, "puzzle15", "obj1e", 1}, {{atLeast("puzzle5", 4)}, "puzzle16", "obj2e", 1}};
}

}  // namespace

LevelTables tables() {
    LevelTables t;
    t.levelNumber = kLevel;
    t.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    t.hints = hintScript();
    t.main2Arr = hotspotsOf(t.hints.main1Arr);
    t.examinable = {{kScroll, "iner1"}, {kWheel, "iner2"}};
    t.pickUps = {{"zoom1", "mc1.obj1", kHandle, "puzzle1", 2, "a2", 1},
                 {"zoom3", "mc3.obj2", kWheel, "puzzle3", 3, "a3", 1},
                 {"zoom4", "obj3", kHammer, "puzzle4", 1, "", 1},
                 {"zoom5", "mc5.obj4", kScroll, "puzzle5", 4, "a4", 1},
                 {"iner2", "imc2.obj5", kWheelWithHandle, "ipuzzle2", 2, "a2", 1}};
    // The Hammer's knock is the cue "b" of mc5, so its rule plays nothing.
    t.dropRules = {{"zoom5", "mc5", "a1", kHammer, "puzzle5", 1, "", true, true, {}},
                   {"zoom5", "mc5", "a2", kWheelWithHandle, "puzzle5", 2, "", true, true, {}},
                   {"zoom1", "mc1", "a1", kTrowel, "puzzle1", 1, "sword", true, true, {}},
                   {"zoom6", "mc6", "a1", kBrush, "puzzle6", 1, "brush", true, true, {}},
                   {"iner2", "imc2", "a1", kHandle, "ipuzzle2", 1, "", true, true, {}}};
    t.itemNames = itemNames();
    t.bag.toolFlags = {{kTrowel, {"pickbag_obj2"}}, {kBrush, {"pickbag_obj4"}}};
    t.bag.hints = {{kTrowel, "zoom1"}, {kBrush, "zoom6"}};
    t.sigil = {1, "zoom2", "sigil", "sigil_panel"};
    // Seven milestones of 14 (the fifth is never reached), and 100 once the
    // Brush is used and the Scroll read.
    t.progress.slots = 7;
    t.progress.step = 14;
    t.progress.milestones = {{atLeast("puzzle1", 2)}, {atLeast("ipuzzle1", 1)}, {atLeast("puzzle3", 3)},
                             {atLeast("puzzle4", 1)}, When::neverHolds(),       {atLeast("puzzle5", 4)},
                             {atLeast("ipuzzle2", 2)}};
    t.progress.finalState = {atLeast("puzzle6", 1), atLeast("ipuzzle1", 1)};
    story(t.story);
    return t;
}

TileSwapSettings tileBoard() {
    TileSwapSettings s;
    s.startFrames = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    s.solvedFrames = {5, 3, 7, 9, 8, 4, 2, 1, 6};
    s.counter = "puzzle3";
    s.solvedValue = 2;
    s.playOn = "mc3";
    s.playOnFrom = 3;
    return s;
}

}  // namespace vella::level02

#include "levels/level02/level02_data.h"

namespace vella::level02 {

bool holds(const AllOf& all, const FieldReader& value) {
    for (const Condition& c : all) {
        const int v = value(c.field);
        if (c.op == Condition::Op::AtLeast ? v < c.value : v >= c.value) return false;
    }
    return true;
}

bool holds(const AnyOf& any, const FieldReader& value) {
    for (const AllOf& all : any)
        if (holds(all, value)) return true;
    return false;
}

const std::array<ItemNames, kLanguageCount>& strInventoryObject() {
    // Phone, Trowel, Knife, Brush, Glue, Magnifier, Key, Handle, Wheel,
    // Hammer, Scroll, Wheel (with the Handle fitted).
    static const std::array<ItemNames, kLanguageCount> names{{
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
    }};
    return names;
}

const std::vector<PickUp>& pickUps() {
    static const std::vector<PickUp> t{
        {"zoom1", "mc1.obj1", kHandle, "puzzle1"},
        {"zoom3", "mc3.obj2", kWheel, "puzzle3"},
        {"zoom4", "obj3", kHammer, "puzzle4"},
        {"zoom5", "mc5.obj4", kScroll, "puzzle5"},
        {"iner2", "imc2.obj5", kWheelWithHandle, "ipuzzle2"},
    };
    return t;
}

const std::vector<Examinable>& examinables() {
    static const std::vector<Examinable> t{{kScroll, "iner1"}, {kWheel, "iner2"}};
    return t;
}

const std::vector<DropRule>& dropRules() {
    // The Hammer's knock is the cue "b" of mc5, so its rule plays nothing.
    static const std::vector<DropRule> t{
        {"zoom5", "mc5", "a1", kHammer, "puzzle5", 1, ""},
        {"zoom5", "mc5", "a2", kWheelWithHandle, "puzzle5", 2, ""},
        {"zoom1", "mc1", "a1", kTrowel, "puzzle1", 1, "sword"},
        {"zoom6", "mc6", "a1", kBrush, "puzzle6", 1, "brush"},
        {"iner2", "imc2", "a1", kHandle, "ipuzzle2", 1, ""},
    };
    return t;
}

const std::vector<BagTool>& bagTools() {
    static const std::vector<BagTool> t{{kTrowel, "pickbag_obj2", "zoom1"}, {kBrush, "pickbag_obj4", "zoom6"}};
    return t;
}

const std::vector<std::string>& main1Arr() {
    static const std::vector<std::string> t{"", "4", "2", "1", "6", "3", "5"};
    return t;
}

const std::vector<std::string>& main2Arr() {
    static const std::vector<std::string> t{"", "zoom4", "zoom2", "zoom1", "zoom6", "zoom3", "zoom5"};
    return t;
}

const TilePuzzle& tilePuzzle() {
    static const TilePuzzle t;
    return t;
}

const Sigil& sigil() {
    static const Sigil s;
    return s;
}

const Story& story() {
    static const Story table = [] {
        Story s;
        s.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
        s.texts = {{"zoom55", "starttext", 8, "puzzlesolved1", 0, "zoom45"},
                   {"zoom52", "endtext2", 2, "puzzlesolved6", 300, "main1"},
                   {"zoom50", "endtext", 2, "puzzlesolved2", 50, "zoom90"}};
        s.ticks = {{"obj1e", "op1", "puzzle15", {atLeast("puzzle6", 1)}},
                   {"obj2e", "op2", "puzzle16", {atLeast("puzzle5", 4)}}};
        const Condition midUnread = isFalse("puzzlesolved6");
        s.mid = {{atLeast("puzzle3", 3), atLeast("puzzle1", 2), midUnread},
                 {atLeast("puzzle5", 1), midUnread},
                 {atLeast("puzzle15", 1), midUnread}};
        s.ending = {{atLeast("puzzle6", 1), atLeast("ipuzzle1", 1), atLeast("puzzle15", 1), atLeast("puzzle16", 1),
                     isFalse("puzzlesolved2")}};
        s.done = {atLeast("puzzle6", 1), atLeast("ipuzzle1", 1)};
        s.hubRedirects = {{s.mid, "zoom52"},
                          {{{atLeast("puzzle6", 1), below("puzzle15", 1)}}, "zoom45"},
                          {{{atLeast("puzzle5", 4), below("puzzle16", 1)}}, "zoom45"},
                          {s.ending, "zoom50"},
                          {{{atLeast("puzzlesolved2", 1)}}, "zoom90"}};
        return s;
    }();
    return table;
}

const Progress& progress() {
    static const Progress p{7,
                            14,
                            {{1, {atLeast("puzzle1", 2)}},
                             {2, {atLeast("ipuzzle1", 1)}},
                             {3, {atLeast("puzzle3", 3)}},
                             {4, {atLeast("puzzle4", 1)}},
                             {5, {}},
                             {6, {atLeast("puzzle5", 4)}},
                             {7, {atLeast("ipuzzle2", 2)}}}};
    return p;
}

namespace {

Hint item(int id, int number) { return {Hint::Kind::Item, id, number, 0, "", 0}; }
Hint goBack(int hub, int number) { return {Hint::Kind::GoBack, 0, number, hub, "main1", 0}; }
Hint text(int number, int frame) { return {Hint::Kind::Text, 0, number, 0, "", frame}; }
Hint pointer(int frame) { return {Hint::Kind::TapPointer, 0, 0, 0, "", frame}; }
Hint bag(int tool) { return {Hint::Kind::Bag, tool, 0, 0, "", 0}; }
const Hint kBack{Hint::Kind::BackGlow, 0, 0, 0, "", 0};
const Hint kScan{Hint::Kind::HubScan, 0, 0, 0, "", 0};

}  // namespace

const HintScript& hintScript() {
    static const HintScript table = [] {
        HintScript s;
        s.hubUpdates = {{{atLeast("puzzle6", 1)}, 4}, {{atLeast("puzzle2", 1)}, 2}};
        s.views = {
            {"main1",
             {{{atLeast("puzzle3", 3), below("ipuzzle2", 2), atLeast("puzzle1", 2)}, item(kWheel, 19)},
              {{atLeast("puzzle5", 4), below("ipuzzle1", 1)}, item(kScroll, 111)},
              {{}, kScan}}},
            {"zoom1",
             {{{below("puzzle1", 1), isFalse("pickbag_obj2")}, bag(kTrowel)},
              {{below("puzzle1", 1)}, item(kTrowel, 12)},
              {{below("puzzle1", 2)}, pointer(1)},
              {{}, kBack}}},
            {"zoom2", {}},
            {"zoom3",
             {{{below("puzzle3", 1)}, pointer(3)},
              {{below("puzzle3", 2)}, text(41, 1)},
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
        s.handPaths = {{"zoom5", kHammer, 11},
                       {"zoom5", kWheelWithHandle, 11},
                       {"zoom1", kTrowel, 13},
                       {"zoom6", kBrush, 13},
                       {"iner2", kHandle, 12}};
        s.textFrames = {{"zoom3", 1, true}};
        return s;
    }();
    return table;
}

const std::vector<HintRow>* HintScript::rowsFor(const std::string& view) const {
    for (const auto& [label, rows] : views)
        if (label == view) return &rows;
    return nullptr;
}

const Hint* chooseHint(const std::string& view, const FieldReader& value) {
    const std::vector<HintRow>* rows = hintScript().rowsFor(view);
    if (!rows) return nullptr;
    for (const HintRow& row : *rows)
        if (holds(row.when, value)) return &row.hint;
    return nullptr;
}

}  // namespace vella::level02

#include "engine/common_items.h"

namespace vella {

const CommonItemNames& commonItemNames() {
    // Phone, Trowel, Knife, Brush, Glue, Magnifier, Key.
    static const CommonItemNames names{{
        {"Phone", "Trowel", "Knife", "Brush", "Glue", "Magnifier", "Key"},  // english
        {"هاتف", "مالج", "سكين", "فرشاة", "غراء", "عدسة مكبرة", "مفتاح"},  // arabic
        {"Téléphone", "Truelle", "Couteau", "Brosse", "Colle", "Loupe", "Clé"},  // french
        {"Telefon", "Kelle", "Messer", "Bürste", "Kleber", "Lupe", "Schlüssel"},  // german
        {"Τηλέφωνο", "Μυστρί", "Μαχαίρι", "Βούρτσα", "Κόλλα", "Μεγεθυντικός φακός", "Κλειδί"},  // greek
        {"Telefono", "Cazzuola", "Coltello", "Spazzola", "Colla", "Lente", "Chiave"},  // italian
        {"Telefon", "Kielnia", "Nóż", "Szczotka", "Klej", "Lupa", "Klucz"},  // polish
        {"Telefone", "Colher de pedreiro", "Faca", "Escova", "Cola", "Lupa", "Chave"},  // portuguese
        {"Телефон", "Мастерок", "Нож", "Щётка", "Клей", "Лупа", "Ключ"},  // russian
        {"Telefon", "Mala", "Bıçak", "Fırça", "Yapıştırıcı", "Büyüteç", "Anahtar"},  // turkish
        {"手机", "泥铲", "小刀", "刷子", "胶水", "放大镜", "钥匙"},  // chineses
        {"手機", "泥鏟", "小刀", "刷子", "膠水", "放大鏡", "鑰匙"},  // chineseT
        {"Telefon", "Murske", "Kniv", "Børste", "Lim", "Lup", "Nøgle"},  // danish
        {"電話", "こて", "ナイフ", "ブラシ", "のり", "虫めがね", "鍵"},  // japanese
        {"전화기", "흙손", "칼", "솔", "풀", "돋보기", "열쇠"},  // korean
        {"Telefon", "Sudip", "Pisau", "Berus", "Gam", "Kanta pembesar", "Kunci"},  // malay
        {"Teléfono", "Paleta", "Cuchillo", "Cepillo", "Pegamento", "Lupa", "Llave"},  // spanish
        {"Telefon", "Murslev", "Kniv", "Borste", "Lim", "Förstoringsglas", "Nyckel"},  // swedish
        {"Điện thoại", "Bay", "Dao", "Bàn chải", "Keo", "Kính lúp", "Chìa khóa"},  // vietnamese
        {"Telefoon", "Troffel", "Mes", "Borstel", "Lijm", "Vergrootglas", "Sleutel"},  // dutch
        {"Telefon", "Zednická lžíce", "Nůž", "Kartáč", "Lepidlo", "Lupa", "Klíč"},  // czech
        {"फ़ोन", "करनी", "चाकू", "ब्रश", "गोंद", "आवर्धक लेंस", "चाबी"},  // Hindi
        {"Telepon", "Sendok semen", "Pisau", "Sikat", "Lem", "Kaca pembesar", "Kunci"},  // indonesia
        {"โทรศัพท์", "เกรียง", "มีด", "แปรง", "กาว", "แว่นขยาย", "กุญแจ"},  // thai
        {"Telefon", "Vakolókanál", "Kés", "Kefe", "Ragasztó", "Nagyító", "Kulcs"},  // hungarian
    }};
    return names;
}

std::vector<std::vector<std::string>> itemNamesWith(const std::vector<std::vector<std::string>>& own) {
    std::vector<std::vector<std::string>> lists;
    for (size_t n = 0; n < commonItemNames().size(); ++n) {
        std::vector<std::string> list{""};
        for (const char* name : commonItemNames()[n]) list.emplace_back(name);
        const bool named = n < own.size() && !own[n].empty();
        if (named || !own.empty()) {
            const auto& mine = named ? own[n] : own.front();
            list.insert(list.end(), mine.begin(), mine.end());
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

}  // namespace vella

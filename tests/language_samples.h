// A short line in each of the game's 25 languages, with the font family its
// letters need, for the text and screenshot tests.
#pragma once

#include <string>
#include <vector>

#include "platform/media/text.h"

namespace vella::testing {

struct LanguageSample {
    const char* language;
    const char* line;
    Face face;  // the family the line's letters are set in
};

inline const std::vector<LanguageSample>& languageSamples() {
    static const std::vector<LanguageSample> samples = {
        {"english", "Settings · Play again", Face::Latin},
        {"arabic", "الإعدادات · العب مرة أخرى", Face::Arabic},
        {"french", "Paramètres · Rejouer à nouveau", Face::Latin},
        {"german", "Einstellungen · Größe ändern", Face::Latin},
        {"greek", "Ρυθμίσεις · Παίξε ξανά", Face::Latin},
        {"italian", "Impostazioni · Gioca ancora", Face::Latin},
        {"polish", "Ustawienia · Zagraj ponownie, żółć", Face::Latin},
        {"portuguese", "Configurações · Jogar de novo", Face::Latin},
        {"russian", "Настройки · Играть снова", Face::Latin},
        {"turkish", "Ayarlar · Yeniden oyna, şğıİ", Face::Latin},
        {"chinese-simplified", "设置 · 再玩一次", Face::CjkSC},
        {"chinese-traditional", "設定 · 再玩一次遊戲", Face::CjkTC},
        {"danish", "Indstillinger · Spil igen, æøå", Face::Latin},
        {"japanese", "設定 · もう一度プレイ", Face::CjkJP},
        {"korean", "설정 · 다시 하기", Face::CjkKR},
        {"malay", "Tetapan · Main semula", Face::Latin},
        {"spanish", "Configuración · Jugar otra vez, ¿sí?", Face::Latin},
        {"swedish", "Inställningar · Spela igen", Face::Latin},
        {"vietnamese", "Cài đặt · Chơi lại lần nữa", Face::Latin},
        {"dutch", "Instellingen · Opnieuw spelen", Face::Latin},
        {"czech", "Nastavení · Hrát znovu, řčě", Face::Latin},
        {"hindi", "सेटिंग्स · फिर से खेलें", Face::Devanagari},
        {"indonesian", "Pengaturan · Main lagi", Face::Latin},
        {"thai", "การตั้งค่า · เล่นอีกครั้ง", Face::Thai},
        {"hungarian", "Beállítások · Újra játszom, őű", Face::Latin},
    };
    return samples;
}

// Code points of a UTF-8 line (the samples are well formed).
inline std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

}  // namespace vella::testing

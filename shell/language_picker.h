// The language screen "LangBg": the picker `languagepanel_mc1` with a button
// per language (l1..l25) and its close button. A choice is saved at once,
// every localised clip on the screen follows it, and the panels that live
// across screens are readied to show it. The first close returns to the
// title, later ones to the settings screen.
#pragma once

#include <array>
#include <string>

#include "shell/screen_part.h"

namespace vella {

class LanguagePicker : public ScreenPart {
public:
    static constexpr int kLanguageCount = 25;

    explicit LanguagePicker(ShellCore& core) : ScreenPart(core) {}
    void arrived(int frame) override;

    // The script of "LangBg", and the picker's start.
    void LangBg();
    void LanguageSelect();
    void selectLanguageFun(Clip* button);
    void resetFrames();
    void closeFun22();
    // After every choice.
    void LangChangeFor_DefaultPanel();

    // Button number -> language label; entry 0 is "".
    static const std::array<const char*, kLanguageCount + 1> LanguageArray;

    ClipPtr LanguagePanel;
    Clip* languageButton(int k) const;
};

}  // namespace vella

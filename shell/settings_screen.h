// The settings screen "settingpanel": the two sound toggles, the way to the
// language screen, the rate button, the game-services buttons, the contact
// links, and the two privacy pages of the shell's `privacy` clip.
#pragma once

#include "shell/screen_part.h"

namespace vella {

class SettingsScreen : public ScreenPart {
public:
    // The privacy strip's x with page 1 in view; page 2 is one page left.
    static constexpr double kPrivacyPage1X = 219.55;
    static constexpr double kPrivacyPageWidth = 800;
    static constexpr int kTurnMs = 500;

    explicit SettingsScreen(ShellCore& core) : ScreenPart(core) {}
    void arrived(int frame) override;

    // The script of "settingpanel".
    void settingpanel();
    void settingFun1();

    void closeFun22();
    void GotoLangBg();
    void onClikt();
    void privacyfun();
    void effectfun();
    void bgSoundfun();
    void sonundfun();
    void bgSonund();

    void ShowPrivacyPop();
    void AddPrivacyPopListeners();
    void LangChange();
    void NextPage();
    void PrevPage();
    void NxtComplete();
    void PrevComplete();
    void ClsPopup();
    void PrivacyCtFun();
    void removeListeners();

    ClipPtr settingPanels;
    Clip* privacy() const { return find("privacy"); }
};

}  // namespace vella

#include "shell/language_picker.h"

#include <cstdlib>

#include "platform/scene/library.h"
#include "shell/online_api.h"
#include "shell/pause_api.h"
#include "shell/screen_calls.h"

namespace vella {

const std::array<const char*, LanguagePicker::kLanguageCount + 1> LanguagePicker::LanguageArray = {
    "",        "english", "arabic",   "french",   "german", "greek",      "italian", "polish", "portuguese",
    "russian", "turkish", "chineses", "chineseT", "danish", "japanese",   "korean",  "malay",  "spanish",
    "swedish", "vietnamese", "dutch", "czech",    "Hindi",  "indonesia", "thai",    "hungarian"};

namespace {
// Every localised clip under `c` shows `language` (a clip without that frame stays).
void localiseAll(Clip* c, const std::string& language) {
    if (!c) return;
    if (c->hasLabel(language)) c->localise(language);
    for (const auto& child : c->children()) localiseAll(child.get(), language);
}
}  // namespace

void LanguagePicker::arrived(int frame) {
    if (frame == kLangBg) LangBg();
}

Clip* LanguagePicker::languageButton(int k) const {
    return LanguagePanel ? LanguagePanel->getChildByName("l" + std::to_string(k)) : nullptr;
}

void LanguagePicker::LangBg() {
    nav().hidePromoWidgets();
    LanguagePanel = build("languagepanel_mc1", "Langmc1", "LanguagePanel");
    if (!LanguagePanel) return;
    LanguageSelect();
    // The close acts as the finger goes down.
    onPress(LanguagePanel->find("close_btn"), "closeFun22", [this] { closeFun22(); });
}

void LanguagePicker::LanguageSelect() {
    for (int k = 1; k <= kLanguageCount; ++k) {
        Clip* b = languageButton(k);
        if (!b) continue;
        b->gotoAndStop(1);
        onClickOf(b, "selectLanguageFun", [this](Clip* tapped) { selectLanguageFun(tapped); });
    }
    const std::string& chosen = rec().Langstr;
    const int k = chosen.empty() ? 1 : std::atoi(chosen.c_str());
    if (Clip* b = languageButton(k)) b->gotoAndStop(2);
}

void LanguagePicker::selectLanguageFun(Clip* tapped) {
    if (!tapped || tapped->name.size() < 2 || tapped->name[0] != 'l') return;
    const std::string number = tapped->name.substr(1);
    const int k = std::atoi(number.c_str());
    // Only a button of the 25 chooses; anything else would store a language no clip has.
    if (k < 1 || k > kLanguageCount || std::to_string(k) != number) return;
    ShellRecord& r = rec();
    r.Langstr = number;
    r.Language = LanguageArray[k];
    r.MainStorage();
    resetFrames();
    tapped->gotoAndStop(2);
    localise(LanguagePanel->find("lang_btn"));
    localise(LanguagePanel->find("close_btn.txt"));
    localise(LanguagePanel->find("trans"));
    LangChangeFor_DefaultPanel();
}

void LanguagePicker::resetFrames() {
    for (int k = 1; k <= kLanguageCount; ++k)
        if (Clip* b = languageButton(k)) b->gotoAndStop(1);
}

void LanguagePicker::LangChangeFor_DefaultPanel() {
    if (auto* mail = core().findPart<SupportLinks>()) mail->ContactDetails();
    rec().MainStorage();
    // New clips show the language from now on...
    nav().languageChanged();
    // ...and so does every localised clip already on the screen.
    localiseAll(&core().timeline(), rec().Language);
    // The panels that live across screens go to the frame that readies them.
    auto* pause = core().findPart<PauseApi>();
    Clip* exitPanel = pause ? pause->exitPanel() : nullptr;
    if (exitPanel) exitPanel->gotoAndStop(3);
    for (const char* n : {"loginpopup", "askpanel", "achieveMsg1", "mcGiftNotFound"})
        if (Clip* c = find(n)) c->gotoAndStop(2);
    if (exitPanel) exitPanel->gotoAndStop(3);
}

void LanguagePicker::closeFun22() {
    ShellRecord& r = rec();
    api().btnSoundFun();
    if (!r.LangPanelSaw) {
        r.LangPanelSaw = true;
        r.MainStorage();
        nav().goToScreen("Title");
    } else {
        nav().goToScreen("settingpanel");
    }
}

const bool kPickerNeeds = [] {
    std::vector<std::string> needs = {"child:close_btn.txt", "child:lang_btn", "child:trans"};
    for (int k = 1; k <= LanguagePicker::kLanguageCount; ++k) needs.push_back("child:l" + std::to_string(k));
    ClassRegistry::instance().addNeeds("languagepanel_mc1", std::move(needs));
    ClassRegistry::instance().addNeeds("AppShell", {"child:Langmc1", "symbol:languagepanel_mc1", "child:loginpopup",
                                                    "child:mcGiftNotFound"});
    return true;
}();

}  // namespace vella

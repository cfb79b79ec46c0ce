#include "shell/common_code.h"

#include "platform/scene/library.h"

namespace vella {

std::shared_ptr<CommonCode> CommonCode::objInstance;

std::shared_ptr<CommonCode> CommonCode::getInstance() {
    if (!objInstance) objInstance = std::make_shared<CommonCode>();
    return objInstance;
}

void CommonCode::resetInstance() { objInstance.reset(); }

std::string CommonCode::Language() const {
    auto shell = rootAccess();
    return shell ? shell->currentLanguage() : "english";
}
std::string CommonCode::Langstr() const {
    auto shell = rootAccess();
    return shell ? shell->languageNumber() : "";
}
bool CommonCode::effctsound() const {
    auto shell = rootAccess();
    return !shell || shell->effectsOn();
}
bool CommonCode::bgsoundon() const {
    auto shell = rootAccess();
    return !shell || shell->musicOn();
}

// The forwards are wired only inside a loaded level, after a hand-over has set
// rootAccess; a stray call before that, or after the shell is gone, does
// nothing.
void CommonCode::GotoTitle() {
    auto shell = rootAccess();
    if (!shell) return;
    shell->LevelVar = false;
    shell->MenuVar = true;
    shell->MainMenu();
}

void CommonCode::GotoLevels() {
    auto shell = rootAccess();
    if (!shell) return;
    shell->MenuVar = false;
    shell->LevelVar = true;
    shell->MainMenu();
}

void CommonCode::storepanel() {
    if (auto shell = rootAccess(); shell && isMobilePlatform) shell->store_reset();
}

void CommonCode::exit_FromGame() {
    if (auto shell = rootAccess(); shell && isMobilePlatform) shell->exitFun();
}

void CommonCode::funRateUs() {
    if (auto shell = rootAccess(); shell && isMobilePlatform) shell->rateusFun();
}

void CommonCode::EmailQel1() {
    if (auto shell = rootAccess()) shell->EmailQel1c();
}
void CommonCode::FbQel1() {
    if (auto shell = rootAccess()) shell->FbQel1c();
}
void CommonCode::InstaQel1() {
    if (auto shell = rootAccess()) shell->InstaQel1c();
}
void CommonCode::TweetQel1() {
    if (auto shell = rootAccess()) shell->TweetQel1c();
}
void CommonCode::WatsappQel1() {
    if (auto shell = rootAccess()) shell->WatsappQel1c();
}

void CuiRoot::construct() {
    // Taken at once as well, so the shell can read it in the load's completion.
    commonObj = CommonCode::getInstance();
    addFrameScript(1, owner, [this] { commonObj = CommonCode::getInstance(); });
}

VELLA_CLASS(CommonCode, {});
// What a level asks the common UI for by name.
VELLA_CLASS(CuiRoot, {"symbol:TitleMc", "symbol:Sharepop", "symbol:Settings_panel", "symbol:fgameCong",
                      "symbol:fGamePlayUI", "symbol:invUI", "symbol:HScrollbar", "symbol:bag_inv", "symbol:Hintpanel",
                      "symbol:Hand_mc", "symbol:RHintani_mc", "symbol:RHintani_mc1", "symbol:PauseUI",
                      "symbol:gameZoom", "symbol:fadein", "symbol:skippanel", "symbol:cube_mc",
                      "symbol:level_completed", "sound:soundBg"});

}  // namespace vella

#include "shell/common_code.h"

#include "platform/scene/library.h"

namespace vella {

std::shared_ptr<CommonCode> CommonCode::objInstance;

std::shared_ptr<CommonCode> CommonCode::getInstance() {
    if (!objInstance) objInstance = std::make_shared<CommonCode>();
    return objInstance;
}

void CommonCode::resetInstance() { objInstance.reset(); }

// The forwards are wired only inside a loaded level, after a hand-over has set
// rootAccess; a stray call before that does nothing.
void CommonCode::GotoTitle() {
    if (!rootAccess) return;
    rootAccess->LevelVar = false;
    rootAccess->MenuVar = true;
    rootAccess->MainMenu();
}

void CommonCode::GotoLevels() {
    if (!rootAccess) return;
    rootAccess->MenuVar = false;
    rootAccess->LevelVar = true;
    rootAccess->MainMenu();
}

void CommonCode::storepanel() {
    if (rootAccess && isMobilePlatform) rootAccess->store_reset();
}

void CommonCode::exit_FromGame() {
    if (rootAccess && isMobilePlatform) rootAccess->exitFun();
}

void CommonCode::funRateUs() {
    if (rootAccess && isMobilePlatform) rootAccess->rateusFun();
}

void CommonCode::EmailQel1() {
    if (rootAccess) rootAccess->EmailQel1c();
}
void CommonCode::FbQel1() {
    if (rootAccess) rootAccess->FbQel1c();
}
void CommonCode::InstaQel1() {
    if (rootAccess) rootAccess->InstaQel1c();
}
void CommonCode::TweetQel1() {
    if (rootAccess) rootAccess->TweetQel1c();
}
void CommonCode::WatsappQel1() {
    if (rootAccess) rootAccess->WatsappQel1c();
}

void CuiRoot::construct() {
    // Taken at once as well, so the shell can read it in the load's completion.
    commonObj = CommonCode::getInstance();
    addFrameScript(1, [this] { commonObj = CommonCode::getInstance(); });
}

VELLA_CLASS(CommonCode, {});
// What a level asks the common UI for by name.
VELLA_CLASS(CuiRoot, {"symbol:TitleMc", "symbol:Sharepop", "symbol:Settings_panel", "symbol:fgameCong",
                      "symbol:fGamePlayUI", "symbol:invUI", "symbol:HScrollbar", "symbol:bag_inv", "symbol:Hintpanel",
                      "symbol:Hand_mc", "symbol:RHintani_mc", "symbol:RHintani_mc1", "symbol:PauseUI",
                      "symbol:gameZoom", "symbol:fadein", "symbol:skippanel", "symbol:cube_mc",
                      "symbol:level_completed", "sound:soundBg"});

}  // namespace vella

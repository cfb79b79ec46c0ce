#include "shell/small_clips.h"

#include "platform/scene/library.h"
#include "shell/common_code.h"
#include "shell/shell_api.h"

namespace vella {

ShellApi* findShell(Clip* c) {
    for (; c; c = c->parent())
        if (auto* s = dynamic_cast<ShellApi*>(c)) return s;
    return nullptr;
}

namespace {
std::string shellLanguage(Clip* c) {
    if (ShellApi* s = findShell(c)) return s->currentLanguage();
    auto scene = c->scene();
    return scene ? scene->language : std::string("english");
}

void clickFrom(Clip* c) {
    if (ShellApi* s = findShell(c)) s->btnSoundFun();
}

void wireClose(Clip* popup, const std::string& button, bool click) {
    Clip* b = popup->getChildByName(button);
    if (!b) return;
    b->addEventListener(PointerType::Click, "closePopup", popup->owner, [popup, click](PointerEvent&) {
        if (click) clickFrom(popup);
        popup->visible = false;
    });
}

void localiseOnFirstFrame(Clip* c) {
    c->addFrameScript(1, c->owner, [c] {
        c->stop();
        c->localise(shellLanguage(c));
    });
}
}  // namespace

void LocalisedLabel::construct() { localiseOnFirstFrame(this); }

void LocalisedLabelNoTouch::construct() {
    mouseEnabled = false;
    localiseOnFirstFrame(this);
}

void LocalisedLabelTwoFrame::construct() {
    auto script = [this] {
        stop();
        setInput(false);
        localise(shellLanguage(this));
    };
    setInput(false);
    addFrameScript(1, owner, script);
    addFrameScript(2, owner, script);
}

void TouchTransparent::construct() { mouseEnabled = false; }

void InfoPopupQuiet::construct() {
    visible = false;
    stop();
    wireClose(this, "btnClose", false);
}

void InfoPopupClick::construct() {
    visible = false;
    wireClose(this, "closeBtn5", true);
}

void InfoPopupReturning::construct() {
    visible = false;
    stop();
    wireClose(this, "btnClose", true);
    addFrameScript(2, owner, [this] {
        visible = false;
        gotoAndStop(1);
    });
}

void CountdownDisplay::construct() { visible = false; }

void CuiLabel::construct() {
    addFrameScript(1, owner, [this] {
        stop();
        localise(CommonCode::getInstance()->Language());
    });
}

void OneShotClip::construct() {
    addFrameScript(1, owner, [this] { stop(); });
    addFrameScript(9, owner, [this] {
        stop();
        visible = false;
    });
}

void MinusOneCounter::construct() {
    setInput(false);
    addFrameScript(1, owner, [this] { stop(); });
    addFrameScript(15, owner, [this] { stop(); });
}

void BackToLevelsButton::construct() {
    addFrameScript(1, owner, [this] {
        addEventListener(PointerType::Press, "GotoLevels", owner,
                         [](PointerEvent&) { CommonCode::getInstance()->GotoLevels(); });
    });
}

void Decoration::construct() { setInput(false); }

VELLA_CLASS(LocalisedLabel, {});
VELLA_CLASS(LocalisedLabelNoTouch, {});
VELLA_CLASS(LocalisedLabelTwoFrame, {});
VELLA_CLASS(TouchTransparent, {});
VELLA_CLASS(InfoPopupQuiet, {"child:btnClose"});
VELLA_CLASS(InfoPopupClick, {"child:closeBtn5"});
VELLA_CLASS(InfoPopupReturning, {"child:btnClose"});
VELLA_CLASS(CountdownDisplay, {"child:Ttxt1", "child:Ttxt2", "child:Ttxt3"});
VELLA_CLASS(CuiLabel, {});
VELLA_CLASS(OneShotClip, {});
VELLA_CLASS(MinusOneCounter, {"child:numtext1.txt"});
VELLA_CLASS(BackToLevelsButton, {});
VELLA_CLASS(Decoration, {});

}  // namespace vella

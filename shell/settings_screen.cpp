#include "shell/settings_screen.h"

#include "platform/net/links.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"
#include "shell/online_api.h"
#include "shell/screen_calls.h"

namespace vella {

void SettingsScreen::arrived(int frame) {
    if (frame == kSettingPanel) settingpanel();
}

void SettingsScreen::settingpanel() {
    nav().hidePromoWidgets();
    settingPanels = build("settingPanels_mc", "SMmc1", "settingPanels");
    hide(privacy());
    settingFun1();
    if (!settingPanels) return;
    auto* account = core().findPart<GameAccount>();
    const bool signedIn = account && account->isSignedIn();
    if (signedIn) hide(settingPanels->find("gplayLogin"));
    else show(settingPanels->find("gplayLogin"));
    if (signedIn) show(settingPanels->find("switchAcc1"));
    else hide(settingPanels->find("switchAcc1"));
}

void SettingsScreen::settingFun1() {
    if (!settingPanels) return;
    Clip* p = settingPanels.get();
    onClick(p->find("close_btn"), "closeFun22", [this] { closeFun22(); });
    onClick(p->find("rate_mc"), "onClikt", [this] { onClikt(); });
    onClick(p->find("LangBtn"), "GotoLangBg", [this] { GotoLangBg(); });
    onClick(p->find("LoadcloudSave"), "CheckSnapShots", [this] {
        if (auto* cloud = core().findPart<CloudSave>()) cloud->CheckSnapShots();
    });
    onClick(p->find("switchAcc1"), "SwitchBetweenAccounts", [this] {
        if (auto* account = core().findPart<GameAccount>()) account->SwitchBetweenAccounts();
    });
    onClick(p->find("gplayLogin"), "login", [this] {
        if (auto* account = core().findPart<GameAccount>()) account->login();
    });
    if (Clip* m = p->find("btnMute")) m->stop();
    onClick(p->find("btnMute"), "effectfun", [this] { effectfun(); });
    onClick(p->find("bgsnd_btn"), "bgSoundfun", [this] { bgSoundfun(); });
    sonundfun();
    bgSonund();
    onClick(p->find("pribtn"), "privacyfun", [this] { privacyfun(); });
    wireContactIcons(p);
}

void SettingsScreen::closeFun22() {
    api().btnSoundFun();
    nav().goToScreen("Title");
}

void SettingsScreen::GotoLangBg() {
    api().btnSoundFun();
    nav().goToScreen("LangBg");
}

void SettingsScreen::onClikt() {
    api().btnSoundFun();
    api().rateusFun();
}

void SettingsScreen::privacyfun() {
    api().btnSoundFun();
    ShowPrivacyPop();
}

// The toggles play no click: turning effects on or off is heard at the next button.
void SettingsScreen::sonundfun() {
    ShellRecord& r = rec();
    if (Clip* b = settingPanels ? settingPanels->find("btnMute") : nullptr) b->gotoAndStop(r.effctsound ? 1 : 2);
    r.MainStorage();
}

void SettingsScreen::bgSonund() {
    ShellRecord& r = rec();
    if (Clip* b = settingPanels ? settingPanels->find("bgsnd_btn") : nullptr) b->gotoAndStop(r.bgsoundon ? 1 : 2);
    r.MainStorage();
}

void SettingsScreen::effectfun() {
    Clip* b = settingPanels ? settingPanels->find("btnMute") : nullptr;
    if (!b) return;
    ShellRecord& r = rec();
    const bool on = b->currentFrame() == 2;
    b->gotoAndStop(on ? 1 : 2);
    r.effctsound = on;
    r.MainStorage();
}

void SettingsScreen::bgSoundfun() {
    Clip* b = settingPanels ? settingPanels->find("bgsnd_btn") : nullptr;
    if (!b) return;
    ShellRecord& r = rec();
    const bool on = b->currentFrame() == 2;
    b->gotoAndStop(on ? 1 : 2);
    r.bgsoundon = on;
    if (on) core().mainplaysound();
    r.MainStorage();
    if (!on) api().soundOff();
}

void SettingsScreen::ShowPrivacyPop() {
    Clip* p = privacy();
    if (!p) return;
    show(p->find("cls"));
    LangChange();
    if (Clip* mc = p->find("mc")) {
        mc->x = kPrivacyPage1X;  // every opening starts on page 1
        runtime().tweens().cancelFor(mc);
    }
    show(p->find("nxt"));
    hide(p->find("prev"));
    p->visible = true;
    AddPrivacyPopListeners();
}

void SettingsScreen::AddPrivacyPopListeners() {
    Clip* p = privacy();
    if (!p) return;
    onClick(p->find("nxt"), "NextPage", [this] { NextPage(); });
    onClick(p->find("prev"), "PrevPage", [this] { PrevPage(); });
    onClick(p->find("cls"), "ClsPopup", [this] { ClsPopup(); });
    onClick(p->find("mc.ct"), "PrivacyCtFun", [this] { PrivacyCtFun(); });
}

void SettingsScreen::LangChange() {
    Clip* p = privacy();
    if (!p) return;
    for (const char* n : {"mc", "txt1", "nxt", "prev"}) localise(p->find(n));
}

void SettingsScreen::NextPage() {
    Clip* p = privacy();
    Clip* mc = p ? p->find("mc") : nullptr;
    if (!mc) return;
    api().btnSoundFun();
    hide(p->find("nxt"));
    TweenTo to;
    to.x = kPrivacyPage1X - kPrivacyPageWidth;
    runtime().tweens().start(owner, mc->shared_from_this(), to, kTurnMs, Ease::Linear, [this] { NxtComplete(); });
}

void SettingsScreen::PrevPage() {
    Clip* p = privacy();
    Clip* mc = p ? p->find("mc") : nullptr;
    if (!mc) return;
    api().btnSoundFun();
    hide(p->find("prev"));
    TweenTo to;
    to.x = kPrivacyPage1X;
    runtime().tweens().start(owner, mc->shared_from_this(), to, kTurnMs, Ease::Linear, [this] { PrevComplete(); });
}

void SettingsScreen::NxtComplete() { show(privacy() ? privacy()->find("prev") : nullptr); }
void SettingsScreen::PrevComplete() { show(privacy() ? privacy()->find("nxt") : nullptr); }

void SettingsScreen::ClsPopup() {
    api().btnSoundFun();
    hide(privacy());
    removeListeners();
}

void SettingsScreen::removeListeners() {
    Clip* p = privacy();
    if (!p) return;
    if (Clip* c = p->find("cls")) c->removeEventListener(PointerType::Click, "ClsPopup");
    if (Clip* c = p->find("nxt")) c->removeEventListener(PointerType::Click, "NextPage");
    if (Clip* c = p->find("prev")) c->removeEventListener(PointerType::Click, "PrevPage");
}

void SettingsScreen::PrivacyCtFun() {
    api().btnSoundFun();
    const Settings& st = core().context().settings;
    // The privacy contact asks nothing of the player: no subject, no body.
    if (LinkOpener* links = core().context().links) links->open(mailLink(st.supportAddress, st.copyAddresses, "", ""));
}

VELLA_NEEDS(settingPanels_mc, {"child:close_btn", "child:btnMute", "child:bgsnd_btn", "child:LangBtn", "child:rate_mc",
                               "child:pribtn", "child:gplayLogin", "child:switchAcc1", "child:LoadcloudSave",
                               "child:mailqel", "child:fbqel", "child:instaqel", "child:tweetqel",
                               "child:watsappqel"});
VELLA_NEEDS(AppShell, {"child:SMmc1", "child:privacy.mc.ct", "child:privacy.txt1", "child:privacy.nxt",
                       "child:privacy.prev", "child:privacy.cls", "symbol:settingPanels_mc"});

}  // namespace vella

#include "shell/title_screen.h"

#include "platform/net/links.h"
#include "platform/scene/library.h"
#include "shell/online_api.h"
#include "shell/screen_calls.h"

namespace vella {

void TitleScreen::arrived(int frame) {
    if (frame == kTitle) Title();
}

void TitleScreen::Title() {
    ShellRecord& r = rec();
    // The coin panels, a new mini-game round, then the gift button or the
    // game itself.
    CoinCalls& coins = coinsOf(core());
    coins.buildPanels();
    coins.newMiniRound();
    coins.InitDailyBonus();

    // Chapter 1 is open from the first entry on, and listed once.
    if (!r.chapterArr.contains(1)) r.chapterArr.push(1);
    r.MainStorage();

    // No promotion and no question over the title; the version shows.
    nav().hidePromoWidgets();
    hide(find("askpanel"));
    if (Clip* v = find("versiontxt")) {
        v->setText(" v" + core().context().descriptor.version);
        v->visible = true;
    }
    // The shell marks the record valid on the first entry ever.
    r.firstTitleEntry();

    // The title panel; the game counts as opened from here on.
    Titlepanel = build("title_panel_mc", "titlemc", "Titlepanel");
    api().MenuVar = false;
    r.GameOpened = true;
    r.MainStorage();

    // The title panel's buttons.
    if (Titlepanel) {
        Clip* p = Titlepanel.get();
        if (Clip* st = p->find("start_mc")) st->stop();
        onClick(p->find("start_mc"), "onclickstartFun", [this] { onclickstartFun(); });
        onClick(p->find("moreGames"), "onclickmoreGames", [this] { onclickmoreGames(); });
        onClick(p->find("Achievebtn"), "achiveFun", [this] { achiveFun(); });
        onClick(p->find("Leadbtn"), "showLeaderBoard", [this] {
            if (auto* account = core().findPart<GameAccount>()) account->showLeaderBoard();
        });
        onClick(p->find("setting_mc"), "onclicksetting", [this] { onclicksetting(); });
        onClick(p->find("earnbtn"), "onEarnFun2", [this] { onEarnFun2(); });
    }
    if (Clip* v = find("VerTxt")) v->setText(nav().versionText());

    // The first run goes on to the language screen until it is closed once.
    if (!r.LangPanelSaw) nav().goToScreen("LangBg");
}

void TitleScreen::onclickstartFun() {
    if (Titlepanel)
        if (Clip* b = Titlepanel->find("start_mc")) b->removeEventListener(PointerType::Click, "onclickstartFun");
    api().btnSoundFun();
    nav().goToScreen("gameselection");
}

void TitleScreen::onclicksetting() {
    if (Titlepanel)
        if (Clip* b = Titlepanel->find("setting_mc")) b->removeEventListener(PointerType::Click, "onclicksetting");
    api().btnSoundFun();
    nav().goToScreen("settingpanel");
}

void TitleScreen::achiveFun() {
    api().btnSoundFun();
    nav().goToScreen("achieve");
}

void TitleScreen::onEarnFun2() {
    api().btnSoundFun();
    coinsOf(core()).earnCoins(0);
}

void TitleScreen::onclickmoreGames() {
    api().btnSoundFun();
    confirmOpen(core().context().settings.moreGamesPage);
}

void TitleScreen::confirmOpen(const std::string& url) {
    UrlSGet1 = url;
    askFun1();
}

void TitleScreen::askFun1() {
    Clip* panel = find("askpanel");
    if (!panel) return;
    panel->visible = true;
    for (const char* n : {"txt1", "yes", "no"}) localise(panel->find(n));
    // Pressed, not clicked: the panel answers as the finger goes down.
    onPress(panel->find("yes"), "onclickyes1", [this] { onclickyes1(); });
    onPress(panel->find("no"), "onclickno", [this] { onclickno(); });
}

void TitleScreen::onclickyes1() {
    api().btnSoundFun();
    hide(find("askpanel"));
    LinkOpener* links = core().context().links;
    if (!UrlSGet1.empty() && links) links->open(UrlSGet1);
    UrlSGet1 = "";
}

void TitleScreen::onclickno() {
    api().btnSoundFun();
    hide(find("askpanel"));
}

// What the title asks of the packages.
VELLA_NEEDS(title_panel_mc, {"child:start_mc", "child:moreGames", "child:Achievebtn", "child:Leadbtn",
                             "child:setting_mc", "child:earnbtn"});
VELLA_NEEDS(AppShell, {"child:titlemc", "child:versiontxt", "child:daily_min", "child:earnmc1", "child:Lskip",
                       "child:Smc1", "child:Hmc1", "child:askpanel.txt1", "child:askpanel.yes", "child:askpanel.no",
                       "symbol:title_panel_mc", "symbol:earncoin_panel_mc", "symbol:levelskip_mc",
                       "symbol:mcSkipPuzzleContainer_mc", "symbol:mcHintPuzzleContainer_mc"});

}  // namespace vella

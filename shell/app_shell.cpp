#include "shell/app_shell.h"

#include <climits>
#include <cstdio>

#include "platform/content/package.h"
#include "platform/phone/analytics.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "shell/common_code.h"
#include "shell/level_api.h"
#include "shell/level_host.h"
#include "shell/level_map.h"

namespace vella {

namespace {
// The seven panel packages, loaded one after another in this order.
const std::vector<std::string> kPanelPackages = {"TITLE_panel",  "EARNCOIN_panel",     "ENTEREXIT_panel", "LEVELS_panel",
                                                 "HSW_panel",    "ACHIEVEMENT_panel", "LANGUAGE_panel"};

Clip* child(Clip* c, const std::string& path) { return c ? c->find(path) : nullptr; }
void hide(Clip* c) {
    if (c) c->visible = false;
}
void show(Clip* c) {
    if (c) c->visible = true;
}
}  // namespace

// The intro: stopped on frame 1; played from frame 2, it ends on frame 40 by
// sending the shell to "declaration".
class IntroClip : public Clip {
public:
    void construct() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(40, [this] {
            stop();
            if (auto* s = dynamic_cast<AppShell*>(parent())) s->gotoAndStop("declaration");
        });
    }
};

AppShell::AppShell() = default;
AppShell::~AppShell() = default;

void AppShell::attach(ShellContext c) {
    ctx = std::move(c);
    if (ctx.storage) setStore(*ctx.storage);
}

void AppShell::onFrame(int frame, std::function<void()> script) {
    addFrameScript(frame, [this, frame, script = std::move(script)] {
        script();
        for (const auto& p : parts_) p->arrived(frame);
    });
}

void AppShell::construct() {
    onFrame(kIntro, [this] { frame1(); });
    onFrame(kDeclaration, [this] { declaration(); });
    onFrame(kPurchase, [this] { purchase(); });
    onFrame(kGanalytics, [this] { ganalytics(); });
    onFrame(kAdmob, [this] { admob(); });
    onFrame(kPromote, [this] { promote(); });
    onFrame(kCoremob, [this] { coremob(); });
    onFrame(kPreloader, [this] { preloader(); });
    // The screens' own scripts are their parts' arrival hooks; the shell's
    // share of every screen frame is hiding the start-up widgets.
    for (int f = kTitle + 1; f <= kLangBg; ++f) onFrame(f, [this] { hidePromoWidgets(); });
    onFrame(kTitle, [this] {
        hidePromoWidgets();
        // Entering the title marks the record valid on the first entry ever.
        firstTitleEntry();
    });
}

LevelApi* AppShell::runningLevel() const {
    ClipPtr level = MainRefMc.lock();
    if (!level) return nullptr;
    if (ctx.levelOf) return ctx.levelOf(level.get());
    auto* root = dynamic_cast<LevelRootApi*>(level.get());
    return root ? root->levelClass() : nullptr;
}

bool AppShell::levelLoaded() const {
    Clip* area = find("MC");
    return area && !area->children().empty();
}

void AppShell::notify(const std::string& line) { std::fprintf(stderr, "[shell] %s\n", line.c_str()); }

void AppShell::stageDelay(int64_t ms, const std::string& next) {
    // Never cancelled while the shell lives.
    Runtime::current().scheduler().delay(owner, ms, [this, next] { gotoAndStop(next); });
}

void AppShell::hidePromoWidgets() {
    for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"}) hide(find(n));
}

void AppShell::languageChanged() { Runtime::current().language = Language; }

// --- frame 1: shards, handlers, intro

void AppShell::frame1() {
    readShardFiles();
    Exit_count = 0;
    Runtime& rt = Runtime::current();
    rt.setOnDeactivate(owner, [this] { deActivate(); });
    rt.setOnActivate(owner, [this] { Activate(); });
    rt.setOnBack(owner, [this] { buttonPressed(); });
    if (Clip* pop = find("popupMc")) {
        pop->visible = false;
        if (Clip* cont = pop->find("continu"))
            cont->addEventListener(PointerType::Press, "continueFun", owner, [this](PointerEvent&) { continueFun(); });
    }
    stop();
    srcUrl = ctx.settings.remoteLevelFolder;
    if (Clip* intro = find("QEL")) intro->gotoAndPlay(2);
    else gotoAndStop("declaration");
}

// --- frame 2

void AppShell::declaration() {
    version = CurrentVer = ctx.descriptor.version;
    bit = "-(32)";
    ver_bit = "v" + CurrentVer + bit;
    MyAirID = "air." + ctx.descriptor.id;
    if (Clip* v = find("VerTxt")) v->setText(ver_bit);
    mySoundTransform1 = 0.5;
    loadRecord();
    languageChanged();
    hidePromoWidgets();
    stageDelay(1500, "purchase");
    if (ctx.analytics && ctx.analytics->supported()) {
        ServiceResult r = ctx.analytics->initialise();
        if (!r.ok()) notify("analytics set-up failed: " + r.message);
    }
    if (Clip* t = find("MainTitle")) {
        if (!GameOpened) {
            t->visible = true;
            t->gotoAndPlay(1);
        } else {
            t->visible = false;
            t->gotoAndStop(1);
        }
    }
}

// --- frame 3

void AppShell::purchase() {
    IWantToSeeVideoNow = false;
    ads_var = false;
    InitAdverts();
    hidePromoWidgets();
    ReadPrivacy = true;
    sharedobj3.set("ReadPrivacy", true);
    MainStorage();
    if (Clip* b = find("newReleaseButton"))
        b->addEventListener(PointerType::Press, "ReleasedGame", owner, [this](PointerEvent&) { ReleasedGame(); });
    PromoAirID = "";
    PromoRange = 6;
    if (SessionNumber >= 5) {
        CheckPromoNum();
        PromoteGame();
    }
    stageDelay(2000, "ganalytics");
    hide(find("askpanel"));
}

// --- frame 4

void AppShell::ganalytics() {
    isConnectedToGames = isAutoCheck = isSignInFailed = LoadAndSave = false;
    CheckPlayGamesServices();
    isSaving = isLoading = false;
    sharedobj2 = Value::newMap();
    CloudCoinCount = CloudLevelCount = 0;
    if (Clip* t = find("newReleaseButton.txt1")) t->localise(Language);
    for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"}) show(find(n));
    if (isXmlComplete) {
        hide(find("NewDummy"));
        if (Clip* t = find("OutMc.newRelease.txt3")) t->localise(Language);
        if (Clip* t = find("OutMc.newRelease.txt2")) t->localise(Language);
    }
    ComingSoon();
    stageDelay(5000, "admob");
    CloudOrLocal = 0;
    if (Clip* a = find("SYNC_POP.cloud_alert")) a->gotoAndStop(1);
    if (Clip* m = find("saveMc.mc")) m->gotoAndStop(1);
}

// --- frame 5

void AppShell::admob() {
    // monitors, push, offer feed: their owners fill these in
    startMonitors();
    setUpPush();
    stageDelay(1800, "promote");
    LoadExternalOffers();
}

// --- frame 6

void AppShell::promote() {
    if (SessionNumber != 5) {
        SessionNumber += 1;
        sharedobj3.set("SessionNumber", SessionNumber);
        MainStorage();
    }
    stageDelay(1400, "coremob");
}

// --- frame 7

void AppShell::coremob() {
    MyOS = MyManufacturer = MyModel = MyMess = GameName = subj = MySpecs = "";
    ContactDetails();
    stageDelay(900, "preloader");
    _appId = ctx.settings.appId;
    _urlStr = ctx.settings.storePageFor(_appId);
}

// --- frame 8: the packages

void AppShell::preloader() {
    sndAD = ctx.space;
    cuiLoader = std::make_shared<PackageLoader>(sndAD);
    cuiLoader->onComplete = [this](const LoadReport&) { sndgraphicsLoaded(); };
    cuiLoader->onError = [this](const PackageError& e) { showPackageError("Harlune_CUI", e.message); };
    cuiLoader->load(ctx.packagesDir + "/Harlune_CUI.vpk");
    EFFNO = -1;
    arrSwfUrl = kPanelPackages;
    loadSwf();
    Clip* reward = find("rewardPanel");
    if (IsUpdateClicked && version1 == CurrentVer) {
        if (Clip* t = child(reward, "rwd_txt")) t->localise(Language);
        if (Clip* t = child(reward, "claim")) t->localise(Language);
        show(reward);
    } else {
        hide(reward);
    }
}

void AppShell::sndgraphicsLoaded() {
    sndAD = ctx.space;
    auto sc = scene();
    cuiRoot = sc ? sndAD->create("Harlune_CUI", *sc) : nullptr;
    if (auto* root = dynamic_cast<CuiRoot*>(cuiRoot.get())) commonObj = root->commonObj;
    if (!commonObj) commonObj = CommonCode::getInstance();
}

void AppShell::loadSwf() {
    EFFNO += 1;
    const std::string package = arrSwfUrl[EFFNO];
    sndloader = std::make_shared<PackageLoader>(sndAD);
    sndloader->onComplete = [this](const LoadReport&) { graphicsLoaded(); };
    sndloader->onError = [this, package](const PackageError& e) { showPackageError(package, e.message); };
    sndloader->load(ctx.packagesDir + "/" + package + ".vpk");
}

void AppShell::graphicsLoaded() {
    if (EFFNO < static_cast<int>(arrSwfUrl.size()) - 1) {
        loadSwf();
        return;
    }
    // A level hand-over needs the bridge; the singleton is compiled in, so
    // take it now when the common UI package is still on its way.
    if (!commonObj) commonObj = CommonCode::getInstance();
    mainplaysound();
    gotoAndStop("Title");
    init_fun();
}

void AppShell::showPackageError(const std::string& package, const std::string& why) {
    loadFailures.push_back(package);
    notify("package " + package + " could not be loaded: " + why);
    Clip* panel = find("loadError");
    if (!panel) {
        ClipPtr p = makeTextPanel("loadError", {210, 330, 800, 200}, {120, 20, 20, 235}, 26);
        addChild(p);
        panel = p.get();
    }
    std::string text = "The game could not start: its files are damaged or missing.\n";
    for (const auto& f : loadFailures) text += "Package " + f + " could not be loaded.\n";
    text += "Please reinstall the game.";
    panel->find("txt")->setText(text);
    panel->visible = true;
}

ClipPtr AppShell::getClass(const std::string& linkage) {
    ClassSpace* space = sndAD ? sndAD.get() : ctx.space.get();
    auto sc = scene();
    ClipPtr c = space && sc ? space->create(linkage, *sc) : nullptr;
    if (!c) notify("no library symbol \"" + linkage + "\"");
    return c;
}

// --- sound

void AppShell::Playsound1(const std::string& sound) {
    if (!effctsound || !ctx.space) return;
    Runtime::current().sound().play(owner, *ctx.space, sound, 1, 0);
}

void AppShell::btnSoundFun() { Playsound1("clicknew1"); }

void AppShell::mainplaysound() {
    if (!bgsoundon || !ctx.space) return;
    // One music channel: a second start replaces the first instead of
    // playing over it (a pause during the loads, then continue).
    Runtime::current().sound().playMusic(owner, *ctx.space, "Mainsound", mySoundTransform1);
}

void AppShell::soundOff() { Runtime::current().sound().stopAll(); }

void AppShell::soundreset() {
    if (commonObj) commonObj->pausevar = false;
    if (LevelApi* lv = runningLevel()) {
        lv->soundreset();
        lv->gamesound();
    }
}

// --- pause, resume, back key, exit panel

void AppShell::deActivate() {
    const int f = currentFrame();
    if (f >= kPreloader) {
        show(find("popupMc"));
        if (LevelApi* lv = levelLoaded() ? runningLevel() : nullptr) {
            if (commonObj) commonObj->pausevar = true;
            sharedobj3.set("effctsound", effctsound);
            sharedobj3.set("bgsoundon", bgsoundon);
            lv->stopLevelMusic();
            storeData1(lv->levelSave());
            if (!notInPlay(lv->screenLabel())) {
                lv->clearClock();
                lv->removel();
            }
        }
        sharedobj3.set("currarr", currarr);
        sharedobj3.set("bgsoundon", bgsoundon);
        sharedobj3.set("effctsound", effctsound);
        MainStorage();
        soundOff();
        for (const auto& p : parts_) p->paused();
    } else if (f <= kPurchase) {
        Runtime::current().requestClose();
    }
}

void AppShell::Activate() {
    // The display is landscape already on the desktop; nothing else changes.
}

void AppShell::continueFun() {
    btnSoundFun();
    if (currentFrame() < kPreloader) return;
    soundOff();
    hide(find("popupMc"));
    LevelApi* lv = levelLoaded() ? runningLevel() : nullptr;
    if (lv && !notInPlay(lv->screenLabel())) {
        // The in-level settings panel still holds the pause: leave the level
        // paused until the panel itself closes.
        if (lv->settingsPanelOpen()) return;
        soundreset();
        lv->clearClock();  // one clock, never two
        lv->startClock();
        lv->attachInput();
    } else if (!lv) {
        mainplaysound();
    }
    for (const auto& p : parts_) p->continued();
}

void AppShell::buttonPressed() {
    if (currentFrame() <= kPreloader) return;
    for (const auto& p : parts_)
        if (p->backKey()) return;
    if (!exit_panel) return;
    Exit_count += 1;
    if (Exit_count == 1) {
        btnSoundFun();
        exit_panel->gotoAndStop(levelLoaded() ? 2 : 1);
        exit_panel->visible = true;
    } else if (Exit_count >= 2) {
        btnSoundFun();
        Exit_count = 0;
        exit_panel->visible = false;
    }
    exit_viewfun();
}

void AppShell::exit_viewfun() {
    if (!exit_panel || !exit_panel->visible) return;
    exit_panel->gotoAndStop(levelLoaded() ? 2 : 1);
    exit_panel->visible = true;
    if (Clip* q = exit_panel->find("exit_btn"))
        q->addEventListener(PointerType::Press, "quitFun", owner, [this](PointerEvent&) { quitFun(); });
    if (Clip* s = exit_panel->find("enter_inside"))
        s->addEventListener(PointerType::Press, "Enter_in", owner, [this](PointerEvent&) { Enter_in(); });
}

void AppShell::exitFun() {
    if (exit_panel) exit_panel->visible = true;
    exitFromGame();
}

void AppShell::quitFun() {
    btnSoundFun();
    Exit_count = 0;
    if (levelLoaded()) {
        hide(exit_panel.get());
        for (const char* n : {"mcHintPuzzleContainer", "mcSkipPuzzleContainer", "mcSkiplevelContainer", "achieveMsg1",
                              "mcEarnCoins"})
            for (Clip* c : {find(n), find(std::string("Hmc1.") + n), find(std::string("Smc1.") + n),
                            find(std::string("Lskip.") + n), find(std::string("earnmc1.") + n)})
                hide(c);
        MainMenu();
    } else {
        Runtime::current().requestClose();
    }
}

void AppShell::Enter_in() {
    btnSoundFun();
    Exit_count = 0;
    hide(exit_panel.get());
}

void AppShell::init_fun() {
    exit_panel = getClass("exit_panel_mc");
    if (!exit_panel) return;
    exit_panel->name = "exit_panel";
    if (Clip* holder = find("extmc1")) holder->addChild(exit_panel);
    else addChild(exit_panel);
    exit_panel->visible = false;
    exit_viewfun();
}

// --- leaving and completing a level: the level host's

void AppShell::MainMenu() {
    if (auto* host = findPart<LevelHost>()) host->MainMenu();
}

void AppShell::shared_object(int level, int score) {
    if (auto* host = findPart<LevelHost>()) host->shared_object(level, score);
}

void AppShell::playAgainFun() { soundOff(); }

void AppShell::check_chapter() {
    if (auto* map = findPart<LevelMap>()) map->check_chapter();
}

// --- analytics

void AppShell::logLevelStartEvent(const std::string& level) {
    if (ctx.analytics) ctx.analytics->logEvent("LEVEL_START", {{analytics::kLevelName, level}, {analytics::kContentType, "LEVEL_STARTED"}});
}

void AppShell::logLevelEndEvent(const std::string& level) {
    if (ctx.analytics) ctx.analytics->logEvent("LEVEL_END", {{analytics::kLevelName, level}, {analytics::kContentType, "LEVEL_ENDED"}});
}

void AppShell::logNewReleaseEvent(const std::string& game) {
    if (ctx.analytics) ctx.analytics->logEvent("NEW_RELEASE", {{analytics::kItemId, game}, {analytics::kContentType, "NEW_RELEASE"}});
}

void AppShell::logRewardVideoSuccessEvent() {
    if (ctx.analytics)
        ctx.analytics->logEvent("REWARDED_AD-SUCCESS", {{analytics::kItemId, "REWARD_AD"}, {analytics::kContentType, "REWARD_AD_SUCCESS"}});
}

VELLA_CLASS(AppShell, {"label:declaration", "label:purchase", "label:ganalytics", "label:admob", "label:promote",
                       "label:coremob", "label:preloader", "label:Title", "label:gameselection", "label:game page",
                       "label:achieve", "label:settingpanel", "label:LangBg", "child:QEL", "child:popupMc.continu",
                       "child:MainTitle", "child:newReleaseButton.txt1", "child:PromoFrame", "child:NewDummy",
                       "child:OutMc", "child:askpanel", "child:achieveMsg1", "child:rewardPanel.rwd_txt",
                       "child:rewardPanel.claim", "child:SYNC_POP.cloud_alert", "child:saveMc.mc", "child:VerTxt",
                       "child:extmc1", "symbol:exit_panel_mc", "sound:clicknew1", "sound:Mainsound",
                       // the screens and panels the shell makes by name
                       "symbol:title_panel_mc", "symbol:earncoin_panel_mc", "symbol:mcHintPuzzleContainer_mc",
                       "symbol:mcSkipPuzzleContainer_mc", "symbol:levelskip_mc", "symbol:levels_panel_mc",
                       "symbol:achieve_mc", "symbol:settingPanels_mc", "symbol:languagepanel_mc1", "sound:cubes"});
VELLA_CLASS(IntroClip, {});

}  // namespace vella

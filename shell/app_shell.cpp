#include "shell/app_shell.h"

#include <climits>
#include <cstdio>

#include "platform/content/package.h"
#include "platform/net/links.h"
#include "platform/phone/analytics.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "shell/charging.h"
#include "shell/common_code.h"
#include "shell/level_api.h"
#include "shell/online_api.h"
#include "shell/pause_api.h"
#include "shell/screen_calls.h"
#include "shell/shell_events.h"

namespace vella {

namespace {
// The seven panel packages, loaded one after another in this order.
const std::vector<std::string> kPanelPackages = {"TITLE_panel",  "EARNCOIN_panel",     "ENTEREXIT_panel", "LEVELS_panel",
                                                 "HSW_panel",    "ACHIEVEMENT_panel", "LANGUAGE_panel"};

void hide(Clip* c) {
    if (c) c->visible = false;
}
}  // namespace

// The intro: stopped on frame 1; played from frame 2, it ends on frame 40 by
// sending the shell to "declaration".
class IntroClip : public Clip {
public:
    void construct() override {
        addFrameScript(1, owner, [this] { stop(); });
        addFrameScript(40, owner, [this] {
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
    addFrameScript(frame, owner, [this, frame, script = std::move(script)] {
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
    for (int f = kTitle + 1; f <= kShellFrameCount; ++f) onFrame(f, [this] { hidePromoWidgets(); });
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

Value AppShell::levelGame(int level) {
    if (level < 1 || level > kLastLevel) return Value();
    return Game[static_cast<size_t>(level)];
}

void AppShell::setBagTakenOut(Value list) {
    UseBagobj_Arr = std::move(list);
}

// The record takes the bag's lists now; the file follows at its next write.
void AppShell::BagSaveFun() { fillRecord(); }

void AppShell::setLevelOpen1() {
    if (level_open1) return;
    level_open1 = true;
    MainStorage();
}

void AppShell::addShownSceneHint(const std::string& hintKey) {
    if (!SarrShownHint.isList()) SarrShownHint = Value::newList();
    SarrShownHint.push(hintKey);
}

bool AppShell::hintKeyListed(const std::string& list, const std::string& key) const {
    const Value* keys = list == "SarrShownHint"    ? &SarrShownHint
                        : list == "ZSarrShownHint" ? &ZSarrShownHint
                        : list == "SSKarrShownHint" ? &SSKarrShownHint
                                                    : nullptr;
    if (!keys || !keys->isList()) return false;
    // Keys are text; a key restored as a number still counts.
    for (size_t i = 0; i < keys->size(); ++i)
        if (keys->at(i).toText() == key) return true;
    return false;
}

bool AppShell::countSlidingPuzzle(const std::string& key) {
    if (!puzzCountArr.isList()) puzzCountArr = Value::newList({""});
    if (puzzCountArr.contains(Value(key))) return false;
    puzzCountArr.push(key);
    ++puzzAllCount;
    return true;
}

void AppShell::awardCube() {
    totalCube = 1;
}

void AppShell::addSigil(int sigil) {
    if (!sigil_count.isList()) sigil_count = newPaddedIdList();
    sigil_count.push(sigil);
    MainStorage();
}

void AppShell::setEffectsOn(bool on) {
    effctsound = on;
    MainStorage();
}

void AppShell::setMusicOn(bool on) {
    bgsoundon = on;
    MainStorage();
}

void AppShell::savingFailed(SaveProblem problem) {
    notify("progress cannot be saved; the game plays on and tries again at every save");
    Clip* notice = find("saveNotice");
    if (!notice) return;
    // Its frames: one a problem, each with its words in the player's language.
    notice->gotoAndStop(static_cast<int>(problem));
    // Its words may have been made before the player's language was known.
    if (Clip* words = notice->find("txt"); words && words->hasLabel(Language)) words->localise(Language);
    notice->visible = true;
}

void AppShell::notify(const std::string& line) { std::fprintf(stderr, "[shell] %s\n", line.c_str()); }

Scheduler& AppShell::scheduler() { return ctx.runtime->scheduler(); }

void AppShell::setLevelPaused(bool paused) {
    if (commonObj) commonObj->pausevar = paused;
}

// The stage on `frame` waits its time of the frame table, then the shell
// moves on to the next frame's label; never cancelled while the shell lives.
void AppShell::stageDelay(int frame) {
    const std::string next = shellFrameRow(frame + 1).label;
    scheduler().delay(owner, shellFrameRow(frame).holdMs, [this, next] { gotoAndStop(next); });
}

void AppShell::hidePromoWidgets() {
    for (const char* n : {"newReleaseButton", "PromoFrame", "NewDummy", "OutMc"}) hide(find(n));
}

void AppShell::languageChanged() { ctx.runtime->language = Language; }

// --- frame 1: shards, handlers, intro

void AppShell::frame1() {
    readShardFiles();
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
    stageDelay(kDeclaration);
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
    hidePromoWidgets();
    ReadPrivacy = true;
    MainStorage();
    stageDelay(kPurchase);
    hide(find("askpanel"));
}

// --- frame 4

void AppShell::ganalytics() { stageDelay(kGanalytics); }

// --- frame 5

void AppShell::admob() { stageDelay(kAdmob); }

// --- frame 6

void AppShell::promote() {
    if (SessionNumber != 5) {
        SessionNumber += 1;
        MainStorage();
    }
    stageDelay(kPromote);
}

// --- frame 7

void AppShell::coremob() {
    stageDelay(kCoremob);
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
    ctx.runtime->sound().play(owner, *ctx.space, sound, 1, 0);
}

void AppShell::btnSoundFun() { Playsound1("clicknew1"); }

void AppShell::mainplaysound() {
    if (!bgsoundon || !ctx.space) return;
    // One music channel: a second start replaces the first instead of
    // playing over it (a pause during the loads, then continue).
    ctx.runtime->sound().playMusic(owner, *ctx.space, "Mainsound", mySoundTransform1);
}

void AppShell::soundOff() { ctx.runtime->sound().stopAll(); }

void AppShell::soundreset() {
    if (commonObj) commonObj->pausevar = false;
    if (LevelApi* lv = runningLevel()) {
        lv->soundreset();
        lv->gamesound();
    }
}

// --- forwards

void AppShell::exitFun() {
    if (auto* pause = findPart<PauseApi>()) pause->exitFun();
}

void AppShell::askToOpen(const std::string& url) {
    if (auto* confirm = findPart<LinkConfirmation>()) confirm->confirmOpen(url);
}

void AppShell::askFun1() {
    if (auto* confirm = findPart<LinkConfirmation>()) confirm->askFun1();
}

std::shared_ptr<ShellApi> AppShell::shellForBridge() {
    return std::dynamic_pointer_cast<ShellApi>(shared_from_this());
}

void AppShell::rateusFun() {
    if (ctx.links && !_urlStr.empty()) ctx.links->open(_urlStr);
}

void AppShell::ContactDetails() {
    if (auto* links = findPart<SupportLinks>()) links->ContactDetails();
}
void AppShell::EmailQel1c() {
    if (auto* links = findPart<SupportLinks>()) links->EmailQel1c();
}
void AppShell::FbQel1c() {
    if (auto* links = findPart<SupportLinks>()) links->FbQel1c();
}
void AppShell::InstaQel1c() {
    if (auto* links = findPart<SupportLinks>()) links->InstaQel1c();
}
void AppShell::TweetQel1c() {
    if (auto* links = findPart<SupportLinks>()) links->TweetQel1c();
}
void AppShell::WatsappQel1c() {
    if (auto* links = findPart<SupportLinks>()) links->WatsappQel1c();
}

// The common UI's store button and the in-level settings: the coins part.
void AppShell::store_reset() {
    if (Charging* coins = charging()) coins->earnCoins(0);
}

// --- leaving and completing a level: the level host's

void AppShell::MainMenu() {
    if (auto* host = findPart<LevelHostCalls>()) host->MainMenu();
}

void AppShell::shared_object(int level, int score) {
    if (auto* completion = findPart<LevelCompletion>()) completion->shared_object(level, score);
}

void AppShell::playAgainFun() { soundOff(); }

void AppShell::check_chapter() {
    if (auto* map = findPart<MapCalls>()) map->check_chapter();
}

// --- analytics

void AppShell::logLevelStartEvent(const std::string& level) { shell_events::levelStart(ctx.analytics, level); }
void AppShell::logLevelEndEvent(const std::string& level) { shell_events::levelEnd(ctx.analytics, level); }
void AppShell::logNewReleaseEvent(const std::string& game) { shell_events::newRelease(ctx.analytics, game); }
void AppShell::logRewardVideoSuccessEvent() { shell_events::rewardVideoSuccess(ctx.analytics); }

namespace {
// What the shell's class needs of its symbol: every label on its frame, so a
// package timeline that differs from the frame table fails the check.
std::vector<std::string> appShellNeeds() {
    std::vector<std::string> needs;
    for (const auto& row : kShellFrames)
        if (*row.label) needs.push_back(std::string("label:") + row.label + "@" + std::to_string(row.frame));
    for (const char* n : {"child:QEL", "child:popupMc.continu", "child:MainTitle", "child:newReleaseButton.txt1",
                          "child:PromoFrame", "child:NewDummy", "child:OutMc", "child:askpanel", "child:achieveMsg1",
                          "child:rewardPanel.rwd_txt", "child:rewardPanel.claim", "child:SYNC_POP.cloud_alert",
                          "child:saveMc.mc", "child:VerTxt", "child:extmc1", "child:saveNotice.btnClose", "symbol:exit_panel_mc", "sound:clicknew1",
                          "sound:Mainsound",
                          // the screens and panels the shell makes by name
                          "symbol:title_panel_mc", "symbol:earncoin_panel_mc", "symbol:mcHintPuzzleContainer_mc",
                          "symbol:mcSkipPuzzleContainer_mc", "symbol:levelskip_mc", "symbol:levels_panel_mc",
                          "symbol:achieve_mc", "symbol:settingPanels_mc", "symbol:languagepanel_mc1", "sound:cubes"})
        needs.push_back(n);
    return needs;
}
}  // namespace

VELLA_CLASS(AppShell, (appShellNeeds()));
VELLA_CLASS(IntroClip, {});

}  // namespace vella

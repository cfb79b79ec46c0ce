#include "shell/level_hosting.h"

#include <cmath>

#include "platform/content/package.h"
#include "platform/net/signing.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "shell/common_code.h"
#include "shell/online_api.h"
#include "shell/shell_events.h"

namespace vella {

namespace {

// Silences everything the clips of a level armed, also on clips that some
// holder keeps alive after the level is gone.
void silence(Clip& c) {
    c.owner.cancelAll();
    for (const ClipPtr& child : c.children()) silence(*child);
}

// The chapter whose opening the next button waits for after `level`, or 0.
int chapterGateAfter(int level) {
    if (level >= 5 && level <= 95 && level % 5 == 0) return level / 5 + 1;
    return 0;
}

}  // namespace

LevelHosting::LevelHosting(ShellCore& core) : ScreenPart(core) {}
LevelHosting::~LevelHosting() = default;

void LevelHosting::arrived(int frame) {
    if (frame == kGamePage) gamePage();
}

LevelSlot& LevelHosting::slot() const {
    if (auto* sl = core().service<LevelSlot>()) return *sl;
    throw std::logic_error("hosting a level needs a shell with a level slot");
}

void LevelHosting::paused() {
    if (core().loadedLevel()) return;
    if (stage_ == Stage::FakeBar || stage_ == Stage::Loading) {
        abandonLoad();
        nav().goToScreen("gameselection");
    }
}

LevelApi* LevelHosting::level() const { return core().loadedLevel(); }

bool LevelHosting::networkDown() const {
    auto* network = core().findPart<NetworkStatus>();
    return network && network->networkFailed();
}

std::string LevelHosting::packageAddress(int n) const {
    const std::string file = packageName(n) + kPackageExtension;
    if (!isRemote(n)) {
        const ShellContext& ctx = core().context();
        return (ctx.levelsDir.empty() ? ctx.packagesDir : ctx.levelsDir) + "/" + file;
    }
    return slot().remoteLevelFolder() + file;
}

// --- entering

void LevelHosting::GameLoaded() {
    ShellRecord& s = rec();
    if (networkDown() && isRemote(s.ssst)) {
        if (Clip* pop = find("internetPopup")) {
            pop->gotoAndStop(1);
            localise(pop->find("txt"));
            pop->visible = true;
        }
        return;
    }
    str = s.ssst;
    if (auto* map = core().findPart<MapCalls>()) map->leaveForLevel();
    s.currarr = s.ssst;
    if (!s.recordData.isMap()) s.recordData = Value::newMap();
    s.recordData.set("currarr", s.ssst);
    urlstr = packageAddress(s.ssst);
    api().soundOff();
    nav().goToScreen("game page");
    s.MainStorage();
}

void LevelHosting::gamePage() {
    ShellRecord& s = rec();
    nav().hidePromoWidgets();
    strUrl = urlstr;
    abandonLoad();
    for (const char* n : {"refresBtn", "homebtn", "weak", "txtInfo1", "txtInfo2", "txtInfo3", "txtInfo4"}) hide(find(n));
    show(find("loadtxt"));
    core().scheduler().delay(loadOwner_, kHomeButtonMs, [this] {
        if (nav().screenFrame() == kGamePage) show(find("homebtn"));
    });
    onClick(find("homebtn"), "homefun", [this] { homefun(); });
    if (Clip* area = find("MC")) area->y = 0;
    s.takeLevelSaveOnPage();
    Clip* bar = find("LoaderBar");
    Clip* bar1 = find("LoaderBar1");
    if (bar) {
        bar->addFrameScript(1, owner, [bar] { bar->stop(); });
        bar->addFrameScript(100, owner, [this, bar] {
            bar->stop();
            if (stage_ == Stage::FakeBar && rec().ssst <= OfflineFileCount) gameload();
        });
    }
    if (bar1) bar1->gotoAndStop(1);
    if (!isRemote(s.ssst)) {
        hide(bar1);
        show(bar);
        stage_ = Stage::FakeBar;
        if (bar) bar->gotoAndPlay(2);
        else gameload();
    } else {
        show(bar1);
        hide(bar);
        gameload();
    }
    obj = Value::newMap();
}

void LevelHosting::gameload() {
    api().soundOff();
    startLoad();
}

void LevelHosting::startLoad() {
    const ShellContext& ctx = core().context();
    stage_ = Stage::Loading;
    loadError.clear();
    space_ = std::make_shared<ClassSpace>(packageName(str), slot().levelParentSpace());
    loader = std::make_shared<PackageLoader>(space_);
    // Every handler checks the load it belongs to: home, a retry or leaving
    // starts a new one, and a late answer of the old one does nothing.
    auto alive = loadOwner_.token();
    loader->onProgress = [this, alive](uint64_t loaded, uint64_t total) {
        if (!alive.expired() && isRemote(str)) progressListener(loaded, total);
    };
    loader->onError = [this, alive](const PackageError& e) {
        if (!alive.expired()) showLoadError(e.describe(), false);
    };
    loader->onComplete = [this, alive](const LoadReport& r) {
        if (!alive.expired()) loadComple(r);
    };
    if (!isRemote(str)) {
        loader->load(strUrl);
        return;
    }
    if (!ctx.http) {
        ErrorOnLoading("no network client in this run");
        return;
    }
    fetcher_ = std::make_unique<PackageFetcher>(*ctx.http, ctx.settings.packagePublicKey);
    PackageFetcher::Handlers h;
    h.progress = [this](uint64_t received, uint64_t total) { progressListener(received, total); };
    h.failed = [this](const std::string& why) { ErrorOnLoading(why); };
    h.refused = [this](const std::string& why) { showLoadError(why, false); };
    h.verified = [this, alive](VerifiedBytes bytes) {
        if (alive.expired()) return;
        Bytes b = std::move(bytes).take();
        loader->loadBytes(std::string(b.begin(), b.end()), "", strUrl);
    };
    fetcher_->fetch(loadOwner_, strUrl, std::move(h));
}

void LevelHosting::progressListener(uint64_t loaded, uint64_t total) {
    Clip* bar = find("LoaderBar1");
    if (!bar) return;
    // No total, or nothing yet: the first frame, never a division by zero.
    int frame = 1;
    if (total > 0) frame = static_cast<int>(std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100));
    if (frame < 1) frame = 1;
    if (frame > 100) frame = 100;
    bar->gotoAndStop(frame);
}

void LevelHosting::ErrorOnLoading(const std::string& why) { showLoadError(why, true); }

void LevelHosting::showLoadError(const std::string& why, bool connection) {
    stage_ = Stage::LoadError;
    loadError = why;
    space_.reset();
    core().notify("level " + std::to_string(str) + " could not be loaded: " + why);
    show(find("refresBtn"));
    // The network is blamed only when the level never came.
    if (connection) show(find("weak"));
    const char* lines[] = {connection ? "txtInfo1" : "txtInfo3", connection ? "txtInfo2" : "txtInfo4"};
    for (const char* n : lines)
        if (Clip* t = find(n)) {
            localise(t);
            t->visible = true;
        }
    hide(find("loadtxt"));
    onClick(find("refresBtn"), "refFun", [this] { refFun(); });
}

void LevelHosting::hideLoadError() {
    for (const char* n : {"refresBtn", "weak", "txtInfo1", "txtInfo2", "txtInfo3", "txtInfo4"}) hide(find(n));
    show(find("loadtxt"));
    if (Clip* r = find("refresBtn")) r->removeEventListener(PointerType::Click, "refFun");
}

void LevelHosting::refFun() {
    if (stage_ != Stage::LoadError) return;
    api().btnSoundFun();
    hideLoadError();
    startLoad();
}

void LevelHosting::abandonLoad() {
    loadOwner_.cancelAll();
    if (loader) loader->cancel();
    loader.reset();
    fetcher_.reset();
    if (stage_ != Stage::Shown) {
        space_.reset();
        stage_ = Stage::Idle;
    }
}

void LevelHosting::homefun() {
    api().btnSoundFun();
    abandonLoad();
    for (const char* n : {"LoaderBar", "LoaderBar1"})
        if (Clip* b = find(n)) b->gotoAndStop(1);
    if (Clip* h = find("homebtn")) h->removeEventListener(PointerType::Click, "homefun");
    nav().goToScreen("gameselection");
}

void LevelHosting::loadComple(const LoadReport& report) {
    LevelSlot& sl = slot();
    // What arrived must be the level asked for and a level this program can
    // run; anything else is a load error and nothing of it runs.
    const std::string name = packageName(str);
    if (report.package != name) {
        showLoadError("the package is " + report.package + ", not " + name, false);
        return;
    }
    auto def = space_ ? space_->findSymbol(name) : nullptr;
    if (!def) {
        showLoadError("the package has no document symbol " + name, false);
        return;
    }
    if (def->className.empty() || !ClassRegistry::instance().find(def->className)) {
        showLoadError("level " + std::to_string(str) + " needs a newer version of the game", false);
        return;
    }
    auto sc = core().timeline().scene();
    ClipPtr root = sc ? space_->create(name, *sc, false) : nullptr;
    auto* levelRoot = dynamic_cast<LevelRootApi*>(root.get());
    if (!levelRoot || !levelRoot->levelClass()) {
        if (root) silence(*root);
        showLoadError("the package of level " + std::to_string(str) + " holds no level", false);
        return;
    }
    handOver(report);
    // The load is over: the root made above goes on the page, meets the
    // shell's bridge and is started.
    loadOwner_.cancelAll();
    loader.reset();
    fetcher_.reset();
    stage_ = Stage::Shown;
    sl.setLevelRoot(root);
    root->name = name;
    if (Clip* area = find("MC")) {
        area->removeChildren();
        root->x = 0;
        root->y = 0;
        area->addChild(root);
    }
    sc->noteArrival(root.get(), 0);
    LevelApi* lv = levelRoot->levelClass();
    if (auto bridge = sl.bridge()) {
        lv->setObjCommon(bridge);
        bridge->pausevar = false;
        // The bridge reads the shell's settings (sound, language) through this.
        bridge->setRootAccess(sl.shellForBridge());
        bridge->isMobilePlatform = true;
    }
    api().walkNO = rec().ssst;
    lv->init();
    levelRoot->getAccess(&api(), obj, api().walkNO);
    if (Clip* clip = lv->levelClip()) clip->gotoAndStop("start");
    // Its pictures are made now, under the loading bar, not in its first frame.
    runtime().prepareDrawing(root);
    responseFun();
}

void LevelHosting::handOver(const LoadReport& /*report*/) {
    ShellRecord& s = rec();
    // The level counts as reached from here on.
    api().soundOff();
    if (!s.arrWaitingRemove.contains(Value(str))) s.arrWaitingRemove.push(str);
    s.MainStorage();
}

void LevelHosting::responseFun() { shell_events::levelStart(core().context().analytics, std::to_string(rec().ssst)); }

// --- leaving

void LevelHosting::MainMenu() {
    leaveLevel();
    returnFromLevel();
}

void LevelHosting::leaveLevel() {
    ShellRecord& s = rec();
    api().soundOff();
    abandonLoad();
    LevelApi* lv = level();
    if (!lv) {
        unloadLevel();
        return;
    }
    const LeaveKind kind = leaveKindOf(lv->screenLabel());
    switch (kind) {
        case LeaveKind::Finished:
            lv->clearSave();
            lv->dropSave();
            break;
        case LeaveKind::InPlay:
            lv->removel();
            s.storeData1(lv->levelSave());
            break;
        case LeaveKind::NotInPlay:
            s.storeData1(lv->levelSave());
            break;
    }
    core().setLevelPaused(true);
    unloadLevel();
    if (kind != LeaveKind::NotInPlay) autoSave();
    core().mainplaysound();
}

void LevelHosting::unloadLevel() {
    LevelSlot& sl = slot();
    if (Clip* area = find("MC")) {
        for (const ClipPtr& c : area->children()) silence(*c);
        area->removeChildren();
    }
    if (ClipPtr root = sl.levelRoot()) silence(*root);
    sl.setLevelRoot(nullptr);
    if (space_) space_->owner.cancelAll();
    space_.reset();
    stage_ = Stage::Idle;
}

void LevelHosting::returnFromLevel() {
    // With LevelVar the map clip must reach its building frame: the map's
    // own script sends it there on arrival, so nothing more is done here.
    if (api().MenuVar) nav().goToScreen("Title");
    else nav().goToScreen("gameselection");
}

// --- completion

void LevelHosting::shared_object(int i, int /*score*/) {
    ShellRecord& s = rec();
    ShellApi& a = api();
    LevelApi* lv = level();
    Clip* panel = lv ? lv->resultsPanel() : nullptr;
    if (s.levelComplete && panel)
        if (Clip* t = panel->find("score1")) t->setText("0");
    a.LevelVar = false;
    if (auto* promotion = core().findPart<ResultsPromotion>()) promotion->xmlfun();
    if (i >= 1 && i <= kLastLevel) {
        s.Game[static_cast<size_t>(i)] = Value::newMap();
        s.sharedobj3.set(gameKey(i), s.Game[static_cast<size_t>(i)]);
    }
    // From here the level's later writes reach no shard until it binds the
    // fresh save its results screen files next.
    if (lv) lv->dropSave();
    const bool first = !s.CompletionMap().has(gameKey(i));
    if (first && !s.levelComplete) s.SstarCount += a.starCount;
    if (auto* rating = core().findPart<RatingCalls>()) rating->RateStrategy(i);
    if (lv && panel) More_object();
    Value done = s.CompletionMap();
    if (!done.isMap()) {
        done = Value::newMap();
        s.sharedobj.set("data", done);
    }
    done.set(gameKey(i), true);
    Calc_total_levels();
    s.tcoin = s.totalCoins;
    if (!s.levelComplete && !s.lskipvar && i >= 1 && i <= kLastLevel) {
        if (!s.StarArray.isList()) s.StarArray = Value::newList();
        s.StarArray.setAt(static_cast<size_t>(i), a.starCount + 1);
    }
    s.lskipvar = false;
    if (panel) {
        if (Clip* t = panel->find("txtCoins")) t->setText(std::to_string(s.totalCoins));
        if (Clip* t = panel->find("timeText")) t->setText(lv->clockTime());
        onClick(panel->find("next_btn"), "mcNextagnfn", [this] { mcNextagnfn(); });
    }
    s.levelComplete = false;
    if (auto* score = core().findPart<LeaderboardScore>()) score->submitScore(completedLevels);
    if (i + 1 <= kLastLevel && !s.arrWaitingRemove.contains(Value(i + 1))) s.arrWaitingRemove.push(i + 1);
    if (s.arrcurrentLevel.isList() && s.arrcurrentLevel.size() > 1) s.arrcurrentLevel.pop();
    s.MainStorage();
    shell_events::levelEnd(core().context().analytics, std::to_string(s.ssst));
    core().scheduler().delay(owner, kAutoSaveDelayMs, [this] { autoSave(); });
}

void LevelHosting::More_object() {
    ShellRecord& s = rec();
    if (str + 1 <= kLastLevel && !s.arrWaitingRemove.contains(Value(str + 1))) s.arrWaitingRemove.push(str + 1);
    s.MainStorage();
}

void LevelHosting::Calc_total_levels() {
    ShellRecord& s = rec();
    Value done = s.CompletionMap();
    completedLevels = 0;
    for (int n = 1; n <= 50; ++n)
        if (done.get(gameKey(n)).truthy()) ++completedLevels;
    // A number, also where an older record held the value as text.
    if (auto* score = core().findPart<LeaderboardScore>()) score->setLeaderValue(completedLevels);
}

void LevelHosting::mcNextagnfn() {
    ShellRecord& s = rec();
    ShellApi& a = api();
    a.btnSoundFun();
    const int done = s.ssst;
    const int gate = chapterGateAfter(done);
    if ((gate && !s.chapterArr.contains(Value(gate))) || done >= kLastLevel) {
        // Back to the map: on the closed chapter's page, where its locker
        // waits for a cube; after the last level there is no next one.
        a.MenuVar = false;
        leaveLevel();
        if (gate) s.ssst = done + 1;
        a.LevelVar = true;
        returnFromLevel();
        return;
    }
    a.MenuVar = false;
    MainMenu();
    s.ssst = done + 1;
    s.arrcurrentLevel = Value::newList({"", s.ssst});
    // The map's script runs first (a step back and forth inside one handler
    // would run neither frame's script); then the next level's page.
    core().scheduler().post(owner, [this] { GameLoaded(); });
}

// --- the online side

void LevelHosting::autoSave() {
    if (auto* cloud = core().findPart<CloudSave>()) cloud->AutoSave();
}

}  // namespace vella

#include "engine/game_mc.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "engine/arming.h"
#include "shell/charging.h"
#include "shell/common_code.h"
#include "shell/shell_api.h"

namespace vella {

namespace {
std::vector<std::string> makeScreenLabels() {
    std::vector<std::string> out{"add", "start", "game", "main1", "main2", "main3"};
    for (int k = 1; k <= 15; ++k) out.push_back("zoom" + std::to_string(k));
    for (int k = 41; k <= 45; ++k) out.push_back("zoom" + std::to_string(k));
    for (int k = 50; k <= 55; ++k) out.push_back("zoom" + std::to_string(k));
    for (const char* l : {"zoom60", "zoom90", "zoom91"}) out.push_back(l);
    for (int k = 1; k <= 6; ++k) out.push_back("iner" + std::to_string(k));
    out.push_back("empty");
    out.push_back("cong");
    return out;
}
}  // namespace

const std::vector<std::string>& GameMc::screenLabels() {
    static const std::vector<std::string> labels = makeScreenLabels();
    return labels;
}

std::vector<std::string> GameMc::templateNeeds() {
    std::vector<std::string> n;
    for (const char* c : {"gameMc", "gameMc.Mtxt", "gameMc.Mtxt.txt", "gameMc.Invbox", "gameMc.mcContent",
                          "gameMc.mcContent.mcContainer", "gameMc.mcContent.mcContainer.inventoryUI",
                          "gameMc.scrollMc", "gameMc._tween", "gameMc.p_mc", "gameMc.pobjMc", "gameMc.Object_Mc.Invbox",
                          "gameMc.Object_Mc.Txt", "gameMc.DragMc", "gameMc.DragMc2", "gameMc.Drag", "gameMc.Drag2",
                          "gameMc.Drag32", "gameMc.bagUI", "gameMc.hand1", "gameMc.TMC",
                          "gameMc.mcGamePlayUiContainer", "gameMc.gamezoom", "gameMc.BGHintpath_mc",
                          "gameMc.FreeZoomHintpath_mc", "gameMc.DownHintpath_mc", "gameMc.InvenHintpath_mc",
                          "gameMc.mcHintContainer", "gameMc.mcHintContainer.but"})
        n.push_back(std::string("child:") + c);
    for (int k = 1; k <= 4; ++k) n.push_back("child:gameMc.mcContent.Hhit" + std::to_string(k));
    for (int k = 1; k <= InventoryStrip::kSlots; ++k) {
        n.push_back("child:gameMc.mcContent.mcContainer.i" + std::to_string(k));
        n.push_back("child:gameMc.mcContent.mcContainer.i" + std::to_string(k) + ".Lhit");
    }
    for (const char* s : {"Sharepop", "TitleMc", "fGamePlayUI", "invUI", "HScrollbar", "bag_inv", "fadein", "RHintani_mc",
                          "RHintani_mc1", "Hand_mc", "Settings_panel", "PauseUI", "level_completed", "fgameCong",
                          "cube_mc", "skippanel"})
        n.push_back(std::string("symbol:") + s);
    // What the template plays, by the level's own names (playsound adds "_1").
    for (const char* s : {"collect", "objmove", "clap", "congs", "clicknew1"})
        n.push_back(std::string("sound:") + s + "_1");
    return n;
}

Value GameMc::SaveHolder::data() const { return state ? state->data : Value(); }

GameMc::GameMc()
    : screens(*this, state, tables, hints, nav, strip, drag, settings),
      nav(*this, tables, hints, actions, strip),
      actions(*this, tables, hints, strip, bag),
      strip(*this, tables, hints, drag),
      drag(*this, tables, hints, strip, nav),
      bag(*this, tables, hints, strip, actions),
      hints(*this, bag, &tables.hints),
      hud(*this, hints, &skip),
      settings(*this, hints),
      story(*this, &tables.story),
      puzzles(*this, skip, &tables.puzzles),
      skip(*this, hints, puzzles, &tables.puzzleHelpFrames),
      results(*this, &tables.progress, &tables.completion),
      sigilFind(*this, hints, 0) {
    sharedobj.state = &state;
    sharedobj.clear = [this] { clean(); };
}

GameMc::~GameMc() = default;

void GameMc::construct() { init(); }

void GameMc::init() {
    gameMc = find("gameMc");
    if (!gameMc) {
        std::fprintf(stderr, "[level] %s has no gameMc\n", path().c_str());
        return;
    }
    gameMc->stop();
    state.data = Value::newMap();
    // A level whose results treat every finish alike keeps no skip mark.
    settings.marksSkip = !tables.completion.quietResults;
    if (!scenesSetUp_) {
        scenesSetUp_ = true;
        handle("add", [this] { screens.addHandler(); });
        handle("start", [this] { screens.startHandler(); });
        handle("game", [this] { hud.gameHandler(); });
        handle("empty", [this] { screens.emptyHandler(); });
        nav.bindTemplateHandlers();
        bindPlayParts();
        setUpScenes();
    }
    addFrameScriptsToLabels();
}

void GameMc::addFrameScriptsToLabels() {
    for (const auto& label : screenLabels()) {
        if (!gameMc->hasLabel(label) || !handlers_.count(label)) continue;
        gameMc->addFrameScript(label, owner, [this, label] {
            // A puzzle's moves and bindings end when its view is left.
            if (!puzzles.viewFor(label)) puzzles.leaveView();
            auto it = handlers_.find(label);
            if (it != handlers_.end()) it->second();
            // What the tables place in the view, unless its handler left it.
            if (gameMc->currentLabel() != label) return;
            actions.entryPickUps(label);
            if (tables.sigil.number > 0 && tables.sigil.view == label) {
                sigilFind.settings = tables.sigil;
                sigilFind.setUp();
            }
        });
    }
}

void GameMc::fcall() {
    state.data = rootSave.isMap() ? rootSave : Value::newMap();
    auto bind = [this] {
        if (!state.hasSave()) {
            resets();
            // Detached: the title card files a new empty map with clean().
            state.data = Value::newMap();
        } else {
            sharedfun();
        }
    };
    bind();
    if (tables.fcallTwice) bind();
}

void GameMc::bindPlayParts() {
    handle("zoom41", [this] { puzzles.zoom41Handler(); });
    handle("zoom42", [this] { puzzles.zoom42Handler(); });
    handle("zoom43", [this] { puzzles.zoom43Handler(); });
    handle("zoom90", [this] { results.zoom90Handler(); });
    handle("zoom91", [this] { results.zoom91Handler(); });
    handle("cong", [this] { results.congHandler(); });
    handle("zoom55", [this] { story.zoom55Handler(); });
    handle("zoom50", [this] { story.zoom50Handler(); });
    handle("zoom52", [this] { story.zoom52Handler(); });
    handle("zoom51", [this] { story.zoom51Handler(); });
    handle("zoom54", [this] { story.zoom54Handler(); });
    handle("zoom53", [this] { story.zoom53Handler(); });
    handle("zoom45", [this] { story.zoom45Handler(); });
    handle("zoom44", [this] { story.zoom44Handler(); });
}

void GameMc::resets() {
    state.resets();
    drag.CFrameL = 0;
    hints.resetRequest();
    results.resetProgress();
    bagSetUp();
}

void GameMc::bagSetUp() {
    if (!shell) return;
    shell->setBagTakenOut(Value::newList());
    if (!tables.bag.grantsTools) return;
    Value owned = shell->bagOwned();
    for (int k = 1; k <= ItemBag::kTools; ++k) owned.push(k);
}

// A tool is taken out of the bag at the tap but reaches the strip only when
// its flight lands: a level left in between would come back with the tool
// neither in the bag nor in the strip. So every tool this level took out
// that is not in the strip and has not been used by a drop rule goes back in.
void GameMc::stripRestored() {
    if (strip.flying()) return;
    const Value taken = state.list("UseBagobj_Arr");
    for (int tool = 1; tool <= ItemBag::kTools; ++tool) {
        if (!taken.contains(Value(tool))) continue;
        bool inStrip = false;
        for (int k = 1; k <= InventoryStrip::kSlots; ++k) inStrip = inStrip || strip.itemIn(k) == tool;
        bool used = false;
        for (const auto& r : tables.dropRules) used = used || (r.item == tool && state.num(r.counter) >= r.newValue && holds(r.usedUp));
        // A tool the level takes away once it is of no more use is not lost.
        for (const auto* removals : {&tables.startRemovals, &tables.closeUpRemovals})
            for (const auto& r : *removals) used = used || (r.item == tool && holds(r.when));
        if (inStrip || used || strip.count() >= InventoryStrip::kSlots) continue;
        strip.setSlot(strip.count() + 1, tool);
        strip.restore();
    }
}

void GameMc::sharedfun() { state.sharedfun(); }

void GameMc::clean() {
    state.data = Value::newMap();
    if (shell) shell->storeLevelSave(state.data);
}

void GameMc::enablefalse() {
    if (gameMc) gameMc->setInput(false);
}

void GameMc::enabletrue() {
    if (gameMc) gameMc->setInput(true);
}

void GameMc::playsound(const std::string& sound) {
    if (sound.empty() || !effectsOn()) return;
    auto sp = space();
    if (!sp && gameMc) sp = gameMc->space();
    if (sp) arm::sound(runtime(), owner, *sp, sound + "_1", 0.8);
}

void GameMc::soundoff() {
    if (shell) shell->soundOff();
    else runtime().sound().stopAll();
}

ClipPtr GameMc::getClass(const std::string& linkage) {
    if (shell) return shell->getClass(linkage);
    auto sp = space();
    return sp ? sp->create(linkage, runtime()) : nullptr;
}

std::string GameMc::language() const { return shell ? shell->currentLanguage() : std::string("english"); }

std::string GameMc::itemName(int id) const {
    if (tables.itemNames.empty()) return "";
    size_t n = 1;
    if (shell) {
        const std::string& s = shell->languageNumber();
        if (!s.empty() && s != "0") n = static_cast<size_t>(Value(s).toInt(1));
    }
    if (n < 1 || n > tables.itemNames.size() || tables.itemNames[n - 1].empty()) n = 1;
    const auto& names = tables.itemNames[n - 1];
    return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : "";
}

void GameMc::hideMessage() {
    if (Clip* m = mc("Mtxt")) m->visible = false;
}

void GameMc::closeUpFollowUps() {
    for (const auto& r : tables.closeUpRemovals)
        if (holds(r.when)) strip.visiblefalse(r.item);
    hints.giveDeferred();
}

void GameMc::baghand_place() { bag.placeHandFromTable(); }

bool GameMc::storyDue(const std::string& label) const {
    auto it = tables.story.due.find(label);
    return it != tables.story.due.end() && holds(it->second);
}

std::string GameMc::hubRedirect() const {
    std::string to;
    for (const auto& [when, label] : tables.story.hubRedirects)
        if (holds(when)) to = label;
    return to;
}

bool GameMc::hubArrived() {
    nav.recordResume();
    if (Clip* m = mc("Mtxt")) m->gotoAndStop(10);
    if (Clip* h = mc("hand1")) h->visible = false;
    const std::string redirect = hubRedirect();
    if (redirect.empty()) return true;
    nav.go(redirect);
    return false;
}

// The runtime the shell placed the level into: the scene it moves in.
Runtime& GameMc::runtime() const {
    auto* rt = dynamic_cast<Runtime*>(scene().get());
    if (!rt) throw std::logic_error("level " + path() + " is in no runtime");
    return *rt;
}

std::string GameMc::screenLabel() const { return gameMc ? gameMc->currentLabel() : std::string(); }

void GameMc::stopLevelMusic() { runtime().sound().stopMusic(); }

void GameMc::attachInput() { screens.attachInput(); }

void GameMc::soundreset() { settings.soundreset(); }

void GameMc::gamesound() { settings.gamesound(); }

// --- LevelHost

void GameMc::recordLabel(const std::string& label) {
    state.set("currentlabel", label);
    state.markSaved();
}

void GameMc::writeResumeLabel() {
    state.set("currentlabel", state.get("currentlabel"));
    state.markSaved();
}

Charging* GameMc::charging() { return payment ? payment : shell ? shell->charging() : nullptr; }

bool GameMc::keyListed(const std::string& list, const std::string& key) const {
    return shell && shell->hintKeyListed(list, key);
}

void GameMc::addShownSceneHint(const std::string& key) {
    if (shell) shell->addShownSceneHint(key);
}

int GameMc::coinBalance() const {
    if (payment) return payment->coinBalance();
    return shell ? shell->coinBalance() : 0;
}

bool GameMc::effectsOn() const { return !shell || shell->effectsOn(); }
bool GameMc::musicOn() const { return shell && shell->musicOn(); }

void GameMc::setEffectsOn(bool on) {
    if (shell) shell->setEffectsOn(on);
}

void GameMc::setMusicOn(bool on) {
    if (shell) shell->setMusicOn(on);
}

void GameMc::startMusic() {
    auto sp = space();
    if (sp) arm::music(runtime(), owner, *sp, "soundBg", 0.4);
}

bool GameMc::paused() const { return objCommon && objCommon->pausevar; }

void GameMc::setPaused(bool on) {
    if (!objCommon) return;
    if (on) objCommon->Menupausegame();
    else objCommon->funpausegame();
}

bool GameMc::countSlidingPuzzle(const std::string& key) { return shell && shell->countSlidingPuzzle(key); }
bool GameMc::lskipvar() const { return shell && shell->levelSkipFlag(); }
bool GameMc::levelComplete() const { return shell && shell->levelCompleteFlag(); }

void GameMc::setResults(int starCount, int64_t timeValue) {
    if (!shell) return;
    shell->starCount = starCount;
    shell->timeValue = static_cast<int>(timeValue);
}

void GameMc::shared_object(int level, double score) {
    if (shell) shell->shared_object(level, static_cast<int>(score));
}

void GameMc::check_chapter() {
    if (shell) shell->check_chapter();
}

void GameMc::playAgainFun() {
    if (shell) shell->playAgainFun();
}

void GameMc::storeData1(const Value& save) {
    if (shell) shell->storeLevelSave(save);
}

void GameMc::awardCube() {
    if (shell) shell->awardCube();
}

bool GameMc::chapterOpenable(int chapter) const { return shell && shell->chapterOpenable(chapter); }

bool GameMc::sigilHeld(int sigil) const { return shell && shell->sigilHeld(sigil); }

void GameMc::addSigil(int sigil) {
    if (shell) shell->addSigil(sigil);
}

void GameMc::MainStorage() {
    if (shell) shell->storeRecord();
}

void GameMc::bridge(const std::string& forward) {
    CommonCode* c = objCommon.get();
    if (!c) return;
    using Fn = void (CommonCode::*)();
    static const std::map<std::string, Fn> forwards = {
        {"GotoTitle", &CommonCode::GotoTitle},     {"GotoLevels", &CommonCode::GotoLevels},
        {"storepanel", &CommonCode::storepanel},   {"exit_FromGame", &CommonCode::exit_FromGame},
        {"funRateUs", &CommonCode::funRateUs},     {"EmailQel1", &CommonCode::EmailQel1},
        {"FbQel1", &CommonCode::FbQel1},           {"InstaQel1", &CommonCode::InstaQel1},
        {"TweetQel1", &CommonCode::TweetQel1},     {"WatsappQel1", &CommonCode::WatsappQel1},
    };
    auto it = forwards.find(forward);
    if (it != forwards.end()) (c->*it->second)();
    else std::fprintf(stderr, "[level] no bridge forward \"%s\"\n", forward.c_str());
}

void GameMc::settings_fun() {
    settings.mcSettings = hud.mcSettings;
    settings.settings_fun();
}

void GameMc::startgame() {
    strip.clearNameTags();
    screens.startgame();
}

// Null where no record keeps the bag (a level without its shell).
Value GameMc::bagOwned() { return shell ? shell->bagOwned() : Value(); }
Value GameMc::bagTakenOut() { return shell ? shell->bagTakenOut() : Value::newList(); }

void GameMc::setBagTakenOut(Value list) {
    if (shell) shell->setBagTakenOut(std::move(list));
}

void GameMc::BagSaveFun() {
    if (shell) shell->BagSaveFun();
}

bool GameMc::levelOpen1() const { return shell && shell->levelOpen1(); }

void GameMc::setLevelOpen1() {
    if (shell) shell->setLevelOpen1();
}

// --- ChargeClient

void GameMc::playCoinCounter(const std::string& text) {
    Clip* n = mc("mcGamePlayUiContainer.mcGamePlayUI.numtext");
    if (!n) return;
    n->gotoAndPlay(2);
    if (Clip* t = n->find("numtext1.txt")) t->setText(text);
}

void GameMc::updateCoins() { hud.updateCoins(); }

std::vector<std::string> GameMc::checkTables() const {
    std::vector<std::string> out;
    auto label = [&](const std::string& l, const std::string& what) {
        if (!gameMc || !gameMc->hasLabel(l)) out.push_back(what + ": gameMc has no label \"" + l + "\"");
    };
    auto counter = [&](const std::string& c, const std::string& what) {
        if (!state.isCounter(c)) out.push_back(what + ": no state counter \"" + c + "\"");
    };
    auto placed = [&](const std::string& path, const std::string& what) {
        std::string first = path.substr(0, path.find('.'));
        const SymbolDef* def = gameMc ? gameMc->symbol() : nullptr;
        bool found = false;
        if (def)
            for (const auto& p : def->placements) found = found || p.name == first;
        if (!found) out.push_back(what + ": gameMc places no \"" + first + "\"");
    };
    for (const auto& r : tables.dropRules) {
        std::string what = "drop rule on " + r.view + " for item " + std::to_string(r.item);
        label(r.view, what);
        counter(r.counter, what);
        placed(r.target, what);
        if (!r.stateOf.empty()) placed(r.stateOf, what);
    }
    for (const auto& [flag, l] : tables.firstScreens) {
        counter(flag, "first screen " + l);
        label(l, "first screen");
    }
    for (const auto& [item, l] : tables.examinable) label(l, "examinable item " + std::to_string(item));
    for (const auto& p : tables.pickUps) {
        std::string what = "pick-up on " + p.view + " of item " + std::to_string(p.item);
        label(p.view, what);
        if (!p.toBag) counter(p.counter, what);
        placed(p.clip, what);
    }
    if (tables.sigil.number > 0) {
        label(tables.sigil.view, "sigil");
        placed(tables.sigil.clip, "sigil");
        placed(tables.sigil.panel, "sigil");
    }
    for (const auto& [l, when] : tables.story.due) label(l, "story screen due");
    for (const auto& [when, l] : tables.story.hubRedirects) label(l, "hub redirect");
    for (size_t k = 1; k < tables.main2Arr.size(); ++k) label(tables.main2Arr[k], "hub hotspot " + std::to_string(k));
    for (const auto& [tool, flags] : tables.bag.toolFlags)
        for (const auto& f : flags) counter(f, "bag tool " + std::to_string(tool));
    for (const auto& [tool, view] : tables.bag.hints) label(view, "bag hint for tool " + std::to_string(tool));
    for (const auto& r : tables.objectivesExits) label(r.label, "objectives exit");
    const HintScript& h = tables.hints;
    for (size_t k = 1; k < h.main1Arr.size(); ++k) placed("zoom" + h.main1Arr[k], "hub hint " + std::to_string(k));
    for (const auto& [view, rows] : h.views) label(view, "hint rows");
    for (const auto& [key, frame] : h.handPaths) label(key.first, "hand path " + std::to_string(frame));
    for (const auto& [view, f] : h.textFrames) label(view, "text hint");
    for (const auto& v : tables.puzzles)
        if (gameMc && gameMc->hasLabel(v.label)) {
            counter(v.counter, "puzzle view " + v.label);
            label(v.exit, "puzzle view " + v.label + " exit");
        }
    for (const auto& t : tables.story.ticks) counter(t.counter, "objective tick " + t.tick);
    for (const auto& n : state.unknownNames()) out.push_back("a script named the unknown field \"" + n + "\"");
    return out;
}

}  // namespace vella

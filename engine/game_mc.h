// GameMc: the level template. One class every level derives from; it owns
// one part per concern and wires them:
//   state (LevelState)  save binding: counters, flags, lists, resume label
//   screens             title card, start of play, the 1000 ms clock
//   nav, actions        scene navigation; tap steps, pick-ups, locks, messages
//   strip, drag, bag    inventory strip, drag and drop, the six-tool bag
//   hud                 the play HUD fGamePlayUI, built at every arrival at "game"
//   settings            the in-level settings panel, its pause, sound, level skip
//   story               pagers, cutscenes and the objectives screen "zoom45"
//   hints               the hint button: rules, charging once per HintKey, display
//   results             progress meter, "zoom90", "zoom91", "cong" and play again
//   skip, puzzles       the puzzle skip panel; "zoom41", "zoom42", "zoom43"
// It is the parts' LevelHost (the narrow interfaces they are built on) and
// the economy's ChargeClient.
//
// What a level class fills, and nothing else (the mechanism is never copied):
//   tables               (level_tables.h) first screens, hub hotspots, items,
//                        drop rules, removals, bag, message strip; and
//     .hints             hub hint list, hub rows, rows per view, hand paths,
//                        text frames
//     .progress          slots, step, milestones, final state
//     .completion        keep the level-complete clip, its cue
//     .puzzles           the three puzzle views: clip, counter, exits
//     .puzzleHelpFrames  the skip panel's help text per puzzle
//     .story             page counts, end actions, cutscenes, objective ticks
//   state.addField       its own saved fields beside the template's
//   setUpScenes()        handle(label, fn) for its scenes, with nav.plainView,
//                        nav.bindStates and actions.*; may rebind a template label
//   hooks (virtual)      bagSetUp, OncompleteFunction1, stripRestored, closeUpFollowUps,
//                        baghand_place, loaderinc / hintloadfun (default: the
//                        progress table)
//     .pickUps           items lying in scenes: hidden once taken, else armed
//     .sigil             the sigil's number and view (set up on entering it)
//   own pieces           a level with a tile board holds a TileSwap (its
//                        settings) built on *this and sets it up from its
//                        scene's state script
// Fill the tables in the constructor; the parts read them live.
//
// The level clip `gameMc` is the child of that name: its frame labels are the
// level's screens, and arriving at one runs the handler bound to it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/builtin_puzzles.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/item_bag.h"
#include "engine/item_drag.h"
#include "engine/level_host.h"
#include "engine/level_settings.h"
#include "engine/level_results.h"
#include "engine/level_screens.h"
#include "engine/level_state.h"
#include "engine/level_tables.h"
#include "engine/navigation.h"
#include "engine/play_hud.h"
#include "engine/puzzle_skip.h"
#include "engine/scene_actions.h"
#include "engine/sigil_find.h"
#include "engine/story_screens.h"
#include "platform/scene/clip.h"
#include "shell/charging.h"
#include "shell/level_api.h"

namespace vella {

class CommonCode;
class ShellApi;

class GameMc : public Clip, public LevelApi, public LevelHost, public ChargeClient {
public:
    GameMc();
    ~GameMc() override;
    void construct() override;

    // The screen labels that get a handler, in the order they are bound.
    static const std::vector<std::string>& screenLabels();
    // What every level package must carry for the template (the checker's
    // needs of a level class); a level adds its own.
    static std::vector<std::string> templateNeeds();

    // --- links set by the shell at the hand-over
    ShellApi* shell = nullptr;  // the root's parentContainer
    std::shared_ptr<CommonCode> objCommon;
    int walkNO = 0;
    Clip* gameMc = nullptr;
    // The root's bbj, handed over by its getAccess; fcall binds it.
    Value rootSave;

    // --- level state and save binding
    LevelState state;
    struct SaveHolder {
        Value data() const;
        std::function<void()> clear;
        LevelState* state = nullptr;
    } sharedobj;
    void init();
    void fcall();
    void resets() override;
    void sharedfun();
    void clean() override;

    LevelTables tables;

    // --- the parts (after the tables: the later ones read them)
    LevelScreens screens;
    SceneNavigation nav;
    SceneActions actions;
    InventoryStrip strip;
    ItemDrag drag;
    ItemBag bag;
    HintEngine hints;
    PlayHud hud;
    LevelSettings settings;
    StoryScreens story;
    // The puzzles before their skip panel, which hands them its grants.
    BuiltinPuzzles puzzles;
    PuzzleSkip skip;
    LevelResults results;
    // Set up on entering the view of tables.sigil, when the level has one.
    SigilFind sigilFind;

    // The charging this level uses; null takes the shell's (tests set a stand-in).
    Charging* payment = nullptr;

    // --- the label table: label -> handler (template defaults, then the
    // level's own from setUpScenes)
    void handle(const std::string& label, std::function<void()> fn) override { handlers_[label] = std::move(fn); }
    bool hasHandler(const std::string& label) const { return handlers_.count(label) > 0; }
    void addFrameScriptsToLabels();

    // --- shared helpers
    Clip* mc(const std::string& path) const { return gameMc ? gameMc->find(path) : nullptr; }
    void enablefalse() override;
    void enabletrue() override;
    bool inputLocked() const { return gameMc && !gameMc->mouseChildren; }
    void playsound(const std::string& sound) override;
    void soundoff() override;
    ClipPtr getClass(const std::string& linkage) override;
    std::string language() const override;
    std::string itemName(int id) const override;
    void hideMessage() override;
    // Everything this level arms and that should stop when it stops.
    const Owner& levelOwner() const override { return owner; }
    bool clockRunning() const override { return screens.clockRunning(); }

    // --- level hooks
    virtual void setUpScenes() {}
    // The level's bag set-up at every reset (default: BagSettings).
    virtual void bagSetUp();
    // After every landing; must release the input lock.
    void OncompleteFunction1() override { enabletrue(); }
    // At the start of play, once the strip is rebuilt from the save: tools
    // lost in flight by a level left mid-take go back into the strip.
    void stripRestored() override;
    // Progress refresh: milestones from tables.progress, then the meter.
    void loaderinc() override { results.loaderinc(); }
    void hintloadfun() override { results.hintloadfun(); }
    // The hint display.
    void GlowVisFalseFun() { hints.GlowVisFalseFun(); }
    void hintfuncom() { hints.hintfuncom(); }
    // Leaving a view or pressing an item ends an arrow hint's wait.
    void clearHintRescroll() { hints.endScrollWait(); }
    void stripScrolled() { hints.scrolled(); }
    // After a close-up's close button: removals, then pending item hints.
    void closeUpFollowUps() override;
    // The level's bag hand (default: BagSettings::hints).
    void baghand_place() override;
    // The story screen `label` is due (tables.story.due).
    bool storyDue(const std::string& label) const;
    // Where the hub sends the player on ("" to stay): tables.story.hubRedirects.
    std::string hubRedirect() const;
    // What every hub does on arrival: records it as the resume label, puts
    // the message strip and the hint hand away and follows a hub redirect.
    // False when it sent the player on, so the hub's own set-up is skipped.
    bool hubArrived();
    // Tables are right: every counter they name exists, every view and
    // close-up label is one gameMc carries. Empty when all is well.
    std::vector<std::string> checkTables() const;

    // --- LevelApi
    int levelNumber() const override { return walkNO; }
    std::string screenLabel() const override;
    Value levelSave() const override { return state.data; }
    void stopLevelMusic() override;
    void clearClock() override { screens.clearClock(); }
    void startClock() override { screens.startClock(); }
    void removel() override { screens.removel(); }
    void attachInput() override;
    void soundreset() override;
    void gamesound() override;
    bool settingsPanelOpen() const override { return settings.isOpen(); }
    void setObjCommon(std::shared_ptr<CommonCode> bridge) override { objCommon = std::move(bridge); }
    Clip* levelClip() const override { return gameMc; }
    void clearSave() override {
        if (sharedobj.clear) sharedobj.clear();
    }
    void dropSave() override { state.data = Value(); }
    std::string clockTime() const override { return screens.clockText(); }
    Clip* resultsPanel() const override { return results.panel(); }

    // --- LevelHost (the interfaces the hint, HUD, settings, story, result,
    // puzzle, sigil and tile parts are built on)
    Clip* gameClip() const override { return gameMc; }
    int levelNo() const override { return walkNO; }
    Runtime& runtime() const override;
    Value field(const std::string& key) const override { return state.get(key); }
    std::string clipState(const std::string& clip) const override {
        Clip* c = mc(clip);
        return c ? c->currentLabel() : std::string();
    }
    void setField(const std::string& key, Value v) override { state.set(key, std::move(v)); }
    void recordLabel(const std::string& label) override;
    std::string currentlabel() const override { return state.text("currentlabel"); }
    void setCurrentLabel(const std::string& label) override { state.setLocal("currentlabel", label); }
    void writeResumeLabel() override;
    void markSaved() override { state.markSaved(); }
    void go(const std::string& label) override { nav.go(label); }
    void setBackFrame(const std::string& label) override { nav.backFrame = label; }
    void backStep() override { nav.go(nav.backFrame); }
    void SupFun() override { strip.SupFun(); }
    Charging* charging() override;
    ChargeClient& chargeClient() override { return *this; }
    bool keyListed(const std::string& list, const std::string& key) const override;
    void addShownSceneHint(const std::string& key) override;
    int coinBalance() const override;
    bool effectsOn() const override;
    bool musicOn() const override;
    void setEffectsOn(bool on) override;
    void setMusicOn(bool on) override;
    void startMusic() override;
    void stopMusic() override { stopLevelMusic(); }
    bool paused() const override;
    void setPaused(bool on) override;
    bool countSlidingPuzzle(const std::string& key) override;
    bool lskipvar() const override;
    bool levelComplete() const override;
    void setResults(int starCount, int64_t timeValue) override;
    void shared_object(int level, double score) override;
    void check_chapter() override;
    void playAgainFun() override;
    void storeData1(const Value& save) override;
    void awardCube() override;
    bool chapterOpenable(int chapter) const override;
    bool sigilHeld(int sigil) const override;
    void addSigil(int sigil) override;
    void MainStorage() override;
    void bridge(const std::string& forward) override;
    void baginvfun() override { bag.baginvfun(); }
    void settings_fun() override;
    void startgame() override;
    Value bagOwned() override;
    Value bagTakenOut() override;
    void setBagTakenOut(Value list) override;
    void BagSaveFun() override;
    bool levelOpen1() const override;
    void setLevelOpen1() override;

    // --- ChargeClient
    const Owner& chargeOwner() const override { return owner; }
    void playCoinCounter(const std::string& text) override;
    void updateCoins() override;
    void recall_Supfun() override { settings.recall_Supfun(); }

private:
    void bindPlayParts();
    std::map<std::string, std::function<void()>> handlers_;
    bool scenesSetUp_ = false;
};

}  // namespace vella

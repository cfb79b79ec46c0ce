// GameMc: the level template. One class every level derives from; it owns
// one part per concern (save binding, screens and clock, navigation, scene
// actions, inventory strip, drag and drop, bag) and wires them. A level
// class fills `tables` and binds its scene handlers in setUpScenes(); it
// never copies the mechanism.
//
// The level clip `gameMc` is the child of that name: its frame labels are the
// level's screens, and arriving at one runs the handler bound to it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/inventory_strip.h"
#include "engine/item_bag.h"
#include "engine/item_drag.h"
#include "engine/level_screens.h"
#include "engine/level_state.h"
#include "engine/level_tables.h"
#include "engine/navigation.h"
#include "engine/scene_actions.h"
#include "platform/scene/clip.h"
#include "shell/level_api.h"

namespace vella {

class CommonCode;
class ShellApi;

class GameMc : public Clip, public LevelApi {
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

    // --- level state and save binding
    LevelState state;
    struct SaveHolder {
        Value data() const;
        std::function<void()> clear;
        LevelState* state = nullptr;
    } sharedobj;
    void init();
    void fcall();
    void resets();
    void sharedfun();
    void clean();

    LevelTables tables;

    // --- the parts
    LevelScreens screens;
    SceneNavigation nav;
    SceneActions actions;
    InventoryStrip strip;
    ItemDrag drag;
    ItemBag bag;

    // --- the label table: label -> handler (template defaults, then the
    // level's own from setUpScenes)
    void handle(const std::string& label, std::function<void()> fn) { handlers_[label] = std::move(fn); }
    bool hasHandler(const std::string& label) const { return handlers_.count(label) > 0; }
    void addFrameScriptsToLabels();

    // --- shared helpers
    Clip* mc(const std::string& path) const { return gameMc ? gameMc->find(path) : nullptr; }
    void enablefalse();
    void enabletrue();
    bool inputLocked() const { return gameMc && !gameMc->mouseChildren; }
    void playsound(const std::string& sound);
    void soundoff();
    ClipPtr getClass(const std::string& linkage);
    std::string language() const;
    std::string itemName(int id) const;
    void hideMessage();
    // Everything this level arms and that should stop when it stops.
    const Owner& levelOwner() const { return owner; }

    // --- level hooks
    virtual void setUpScenes() {}
    // The level's bag set-up at every reset (default: BagSettings).
    virtual void bagSetUp();
    // After every landing; must release the input lock.
    virtual void OncompleteFunction1() { enabletrue(); }
    // Progress refresh (the progress meter fills these).
    virtual void loaderinc() {}
    virtual void hintloadfun() {}
    // The hint display (the hint engine fills these).
    virtual void GlowVisFalseFun() {}
    virtual void hintfuncom() {}
    virtual void clearHintRescroll() {}
    // After a close-up's close button: removals, then pending item hints.
    virtual void closeUpFollowUps();
    // The level's bag hand (default: BagSettings::hints).
    virtual void baghand_place();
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
    bool settingsPanelOpen() const override { return false; }
    void setObjCommon(std::shared_ptr<CommonCode> bridge) override { objCommon = std::move(bridge); }
    Clip* levelClip() const override { return gameMc; }
    void clearSave() override {
        if (sharedobj.clear) sharedobj.clear();
    }
    void dropSave() override { state.data = Value(); }
    std::string clockTime() const override { return screens.min + ":" + screens.sec; }

private:
    std::map<std::string, std::function<void()>> handlers_;
    bool scenesSetUp_ = false;
};

}  // namespace vella

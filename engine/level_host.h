// What the parts of the level template need of the level around them and of
// the shell behind it, as a few narrow interfaces: each part is given the
// ones it uses, so a test double of a part is small. GameMc implements them
// all (LevelHost); tests implement what their parts use over a small level
// of their own.
//   LevelScene    the level clip, its owner, its screens, input lock, sound
//   LevelFields   the saved fields, the save's life
//   LevelResume   the resume label and the "saved" mark
//   LevelStop     the level stopping: sound, clock and input
//   LevelClock    the level clock and the level's input listeners
//   LevelPause    the pause
//   LevelStrip    the inventory strip, as other parts see it
//   LevelCharges  the economy's charges, coins and paid-hint lists
//   LevelSound    the shell's sound switches, the music, the bridge's forwards
//   LevelRecord   what completion, the cube and the sliding puzzle leave in
//                 the shell's record
//   LevelSigils   the sigils the player has found
//   LevelHud      what the HUD's buttons open, and play starting once it is built
//   LevelHooks    what the level class decides: its hooks and its item names
//   LevelBagRecord the shell's record of the bag's tools
//   LevelTourRecord whether the guided tour is over (level_open1)
//   LevelHandlers the label table: what arriving at a screen label runs
//   LevelSceneHints the scene hints seen for nothing
//   BagHintTarget the bag, told which tool a bag hint names
//   PuzzleGrants  who finishes a puzzle whose skip was paid for
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/core/value.h"
#include "platform/scene/clip.h"

namespace vella {

class Charging;
class ChargeClient;
class Runtime;

class LevelScene {
public:
    virtual ~LevelScene() = default;
    virtual Clip* gameClip() const = 0;  // gameMc
    virtual int levelNo() const = 0;     // walkNO
    // The runtime the level moves in: its timers, tweens, sound and stage.
    virtual Runtime& runtime() const = 0;
    // Everything the parts arm dies with this owner (the level's).
    virtual const Owner& levelOwner() const = 0;
    virtual void go(const std::string& label) = 0;
    virtual void setBackFrame(const std::string& label) = 0;
    virtual void backStep() = 0;  // the back arrow: to backFrame
    virtual void enablefalse() = 0;
    virtual void enabletrue() = 0;
    virtual void playsound(const std::string& name) = 0;
    virtual void soundoff() = 0;
    virtual ClipPtr getClass(const std::string& linkage) = 0;
    virtual std::string language() const = 0;
    virtual void hideMessage() = 0;  // Mtxt
    Clip* mc(const std::string& path) const {
        Clip* g = gameClip();
        return g ? g->find(path) : nullptr;
    }
};

class LevelFields {
public:
    virtual ~LevelFields() = default;
    // Saved fields by name: the field and its LevelSave key in one step.
    virtual Value field(const std::string& name) const = 0;
    virtual void setField(const std::string& name, Value v) = 0;
    int64_t num(const std::string& name) const { return field(name).toInt(); }
    bool flag(const std::string& name) const { return field(name).truthy(); }
    // A counter up by one; a flag becomes true.
    void raise(const std::string& name) { setField(name, num(name) + 1); }
    // The tables' tests read the fields through this: a flag as 0 or 1.
    int fieldValue(const std::string& name) const {
        const Value v = field(name);
        return v.isBool() ? (v.truthy() ? 1 : 0) : static_cast<int>(v.toInt());
    }
    FieldReader fields() const {
        return [this](const std::string& name) { return fieldValue(name); };
    }
    // The state label a scene clip below the level clip stands at, for the
    // tests that ask for one; "" where there is no scene to read.
    virtual std::string clipState(const std::string& /*clip*/) const { return {}; }
    StateReader states() const {
        return [this](const std::string& clip) { return clipState(clip); };
    }
    bool holds(const When& w) const { return w.holds(fields(), states()); }
    bool holds(const AnyOf& any) const { return vella::holds(any, fields()); }
    // currentlabel := label, written as "labelname" with "saved".
    virtual void recordLabel(const std::string& label) = 0;
    bool hasSave() const { return levelSave().has("saved"); }
    virtual void resets() = 0;
    virtual void clean() = 0;  // sharedobj.clear: a new empty LevelSave, stored
    virtual Value levelSave() const = 0;
};

class LevelResume {
public:
    virtual ~LevelResume() = default;
    virtual std::string currentlabel() const = 0;
    virtual void setCurrentLabel(const std::string& label) = 0;  // the field alone
    // "labelname" := currentlabel and "saved" := "saved".
    virtual void writeResumeLabel() = 0;
    // "saved" := "saved": a game in progress.
    virtual void markSaved() = 0;
};

class LevelStop {
public:
    virtual ~LevelStop() = default;
    virtual void removel() = 0;  // sound off, clock cleared, input detached
};

class LevelClock : public LevelStop {
public:
    virtual void startClock() = 0;
    virtual void clearClock() = 0;
    virtual bool clockRunning() const = 0;
    virtual void attachInput() = 0;  // gameMc: release -> upFun, tap -> zoomFun
};

class LevelPause {
public:
    virtual ~LevelPause() = default;
    virtual bool paused() const = 0;      // pausevar
    virtual void setPaused(bool on) = 0;  // Menupausegame / funpausegame
};

class LevelStrip {
public:
    virtual ~LevelStrip() = default;
    virtual void SupFun() = 0;
};

class LevelCharges {
public:
    virtual ~LevelCharges() = default;
    virtual Charging* charging() = 0;
    virtual ChargeClient& chargeClient() = 0;
    // Is the HintKey in the record list ("SarrShownHint", "ZSarrShownHint",
    // "SSKarrShownHint")?
    virtual bool keyListed(const std::string& list, const std::string& key) const = 0;
    virtual int coinBalance() const = 0;
};

class LevelSound {
public:
    virtual ~LevelSound() = default;
    virtual bool effectsOn() const = 0;
    virtual bool musicOn() const = 0;
    virtual void setEffectsOn(bool on) = 0;
    virtual void setMusicOn(bool on) = 0;
    virtual void startMusic() = 0;  // soundBg from its start, looped, volume 0.4
    virtual void stopMusic() = 0;
    // The in-level settings panel's forwards through the bridge.
    virtual void bridge(const std::string& forward) = 0;
    // The music as its flag says: soundBg while on, else every sound off.
    void levelMusic(LevelScene& scene) {
        if (musicOn()) {
            startMusic();
        } else {
            stopMusic();
            scene.soundoff();
        }
    }
};

class LevelRecord {
public:
    virtual ~LevelRecord() = default;
    // The sliding block puzzle's first solve in this level: appends the key to
    // puzzCountArr and raises puzzAllCount; false when it was counted already.
    virtual bool countSlidingPuzzle(const std::string& key) = 0;
    virtual bool lskipvar() const = 0;
    virtual bool levelComplete() const = 0;
    virtual void setResults(int starCount, int64_t timeValue) = 0;
    virtual void shared_object(int level, double score) = 0;
    virtual void check_chapter() = 0;
    virtual void playAgainFun() = 0;
    virtual void storeData1(const Value& save) = 0;
    virtual void awardCube() = 0;  // totalCube := 1 and its record key
    // The chapter may be opened with a cube (chapterArr_lock holds it).
    virtual bool chapterOpenable(int /*chapter*/) const { return false; }
    virtual void MainStorage() = 0;
};

class LevelSigils {
public:
    virtual ~LevelSigils() = default;
    // The shell's sigil_count: sigils found, kept by the record, not the level.
    virtual bool sigilHeld(int sigil) const = 0;
    virtual void addSigil(int sigil) = 0;  // appended, record key set, MainStorage
};

class LevelHud {
public:
    virtual ~LevelHud() = default;
    virtual void baginvfun() = 0;     // the bag button
    virtual void settings_fun() = 0;  // the settings button
    virtual void startgame() = 0;     // the HUD is built: play starts
};

class BagHintTarget {
public:
    virtual ~BagHintTarget() = default;
    // The bag points its own hand at the tool.
    virtual void hintTool(int tool) = 0;
};

class PuzzleGrants {
public:
    virtual ~PuzzleGrants() = default;
    // Also when the answer comes after the puzzle's view was left.
    virtual void PuzzleSkip1Fun(int puzzle) = 0;
};

class LevelHooks {
public:
    virtual ~LevelHooks() = default;
    // After every landing; must release the input lock.
    virtual void OncompleteFunction1() = 0;
    // At the start of play, once the strip is rebuilt from the save.
    virtual void stripRestored() = 0;
    // Progress refresh: milestones, then the meter.
    virtual void loaderinc() = 0;
    virtual void hintloadfun() = 0;
    // After a close-up's close button.
    virtual void closeUpFollowUps() = 0;
    virtual void baghand_place() = 0;  // the bag's hand
    virtual std::string itemName(int id) const = 0;  // in the player's language
};

class LevelBagRecord {
public:
    virtual ~LevelBagRecord() = default;
    // The lists are shared: a change to one is the record's.
    virtual Value bagOwned() = 0;     // Bagobj_Arr; null where no record keeps it
    virtual Value bagTakenOut() = 0;  // UseBagobj_Arr
    virtual void setBagTakenOut(Value list) = 0;
    virtual void BagSaveFun() = 0;
};

class LevelTourRecord {
public:
    virtual ~LevelTourRecord() = default;
    virtual bool levelOpen1() const = 0;
    virtual void setLevelOpen1() = 0;
};

class LevelHandlers {
public:
    virtual ~LevelHandlers() = default;
    // The handler run on arriving at `label`; a later one replaces it.
    virtual void handle(const std::string& label, std::function<void()> fn) = 0;
};

class LevelSceneHints {
public:
    virtual ~LevelSceneHints() = default;
    // A scene hint the player saw for nothing: its HintKey joins "SarrShownHint".
    virtual void addShownSceneHint(const std::string& key) = 0;
};

// A host that is each of the interfaces a part is built on (the level, a
// test's double), so the part can be made from it alone.
template <class H, class... I>
concept HostOf = (std::derived_from<H, I> && ...);

// All of them: what GameMc is to its parts.
class LevelHost : public LevelScene,
                  public LevelFields,
                  public LevelResume,
                  public LevelClock,
                  public LevelPause,
                  public LevelStrip,
                  public LevelCharges,
                  public LevelSound,
                  public LevelRecord,
                  public LevelSigils,
                  public LevelHud,
                  public LevelHooks,
                  public LevelBagRecord,
                  public LevelTourRecord,
                  public LevelHandlers,
                  public LevelSceneHints {};

}  // namespace vella

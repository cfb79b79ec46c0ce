// What the parts of the level template that ask for help, pay, tell the story
// and finish the level need of the level around them and of the shell behind
// it. GameMc implements it; tests implement it over a small level of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/core/value.h"
#include "platform/scene/clip.h"

namespace vella {

class Charging;
class ChargeClient;

class LevelHost {
public:
    virtual ~LevelHost() = default;

    // --- the level
    virtual Clip* gameClip() const = 0;  // gameMc
    virtual int levelNo() const = 0;     // walkNO
    // Everything the parts arm dies with this owner (the level's).
    virtual const Owner& levelOwner() const = 0;
    // Saved fields by name: the field and its LevelSave key in one step.
    virtual Value field(const std::string& name) const = 0;
    virtual void setField(const std::string& name, Value v) = 0;
    int64_t num(const std::string& name) const { return field(name).toInt(); }
    bool flag(const std::string& name) const { return field(name).truthy(); }
    // The tables' tests read the fields through this: a flag as 0 or 1.
    int fieldValue(const std::string& name) const {
        const Value v = field(name);
        return v.isBool() ? (v.truthy() ? 1 : 0) : static_cast<int>(v.toInt());
    }
    FieldReader fields() const {
        return [this](const std::string& name) { return fieldValue(name); };
    }
    bool holds(const When& w) const { return w.holds(fields()); }
    bool holds(const AnyOf& any) const { return vella::holds(any, fields()); }
    // currentlabel := label, written as "labelname" with "saved".
    virtual void recordLabel(const std::string& label) = 0;
    virtual std::string currentlabel() const = 0;
    virtual void setCurrentLabel(const std::string& label) = 0;  // the field alone
    // "labelname" := currentlabel and "saved" := "saved".
    virtual void writeResumeLabel() = 0;
    virtual void go(const std::string& label) = 0;
    virtual void setBackFrame(const std::string& label) = 0;
    virtual void backStep() = 0;  // the back arrow: to backFrame
    virtual void enablefalse() = 0;
    virtual void enabletrue() = 0;
    virtual void playsound(const std::string& name) = 0;
    virtual void soundoff() = 0;
    virtual ClipPtr getClass(const std::string& linkage) = 0;
    virtual std::string language() const = 0;
    virtual void resets() = 0;
    virtual void clean() = 0;    // sharedobj.clear: a new empty LevelSave, stored
    virtual void removel() = 0;  // sound off, clock cleared, input detached
    virtual void startClock() = 0;
    virtual void clearClock() = 0;
    virtual bool clockRunning() const = 0;
    virtual void attachInput() = 0;  // gameMc: release -> upFun, tap -> zoomFun
    virtual void SupFun() = 0;
    virtual void hideMessage() = 0;  // Mtxt

    // --- the shell
    virtual Charging* charging() = 0;
    virtual ChargeClient& chargeClient() = 0;
    // Is the HintKey in the record list ("SarrShownHint", "ZSarrShownHint",
    // "SSKarrShownHint")?
    virtual bool keyListed(const std::string& list, const std::string& key) const = 0;
    virtual int coinBalance() const = 0;
    virtual bool effectsOn() const = 0;
    virtual bool musicOn() const = 0;
    virtual void setEffectsOn(bool on) = 0;
    virtual void setMusicOn(bool on) = 0;
    virtual void startMusic() = 0;  // soundBg from its start, looped, volume 0.4
    virtual void stopMusic() = 0;
    // The music as its flag says: soundBg while on, else every sound off.
    void levelMusic() {
        if (musicOn()) {
            startMusic();
        } else {
            stopMusic();
            soundoff();
        }
    }
    virtual bool paused() const = 0;   // pausevar
    virtual void setPaused(bool on) = 0;  // Menupausegame / funpausegame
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
    virtual Value levelSave() const = 0;
    virtual void awardCube() = 0;  // totalCube := 1 and its record key
    // The shell's sigil_count: sigils found, kept by the record, not the level.
    virtual bool sigilHeld(int sigil) const = 0;
    virtual void addSigil(int sigil) = 0;  // appended, record key set, MainStorage
    virtual void MainStorage() = 0;
    // The in-level settings panel's forwards through the bridge.
    virtual void bridge(const std::string& forward) = 0;
};

}  // namespace vella

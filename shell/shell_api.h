// What the shell offers to clips that live outside its own class: the bridge,
// the small clips of the common packages and, later, the levels. AppShell is
// the one implementation.
#pragma once

#include <memory>
#include <string>

#include "platform/core/value.h"

namespace vella {

class Charging;
class Clip;

class ShellApi {
public:
    virtual ~ShellApi() = default;

    // Sound
    virtual void btnSoundFun() = 0;
    virtual void Playsound1(const std::string& name) = 0;
    virtual void soundOff() = 0;

    // Leaving a level for the title (MenuVar) or the map (LevelVar)
    bool MenuVar = false;
    bool LevelVar = false;
    virtual void MainMenu() = 0;

    // The level handed over, and what its results screen leaves for the shell.
    int walkNO = 0;
    int starCount = 0;  // 0..3, set before shared_object
    int timeValue = 0;  // seconds played
    // Completion bookkeeping, once per reaching of the results screen.
    virtual void shared_object(int /*level*/, int /*score*/) {}
    // The results' play-again button: all sound stops.
    virtual void playAgainFun() {}
    // The end of a chapter makes the next chapter openable.
    virtual void check_chapter() {}

    // Forwards of the in-level settings panel
    virtual void store_reset() = 0;
    virtual void exitFun() = 0;
    virtual void rateusFun() = 0;
    virtual void EmailQel1c() = 0;
    virtual void FbQel1c() = 0;
    virtual void InstaQel1c() = 0;
    virtual void TweetQel1c() = 0;
    virtual void WatsappQel1c() = 0;

    virtual const std::string& currentLanguage() const = 0;

    // The coin economy: hint and skip charges, the earn-coins panel.
    virtual Charging* charging() { return nullptr; }

    // --- what a running level uses of the shell (its root's parentContainer);
    // AppShell gives them all, stand-ins only what they need.
    // The library of the shell and its packages, by linkage name.
    virtual std::shared_ptr<Clip> getClass(const std::string& /*linkage*/) { return nullptr; }
    // Game<n>: the save the shell holds for level n (a map, or undefined).
    virtual Value levelGame(int /*level*/) { return Value(); }
    // storeData1: files the save as Game<n> of the current level and rewrites
    // its shard file.
    virtual void storeLevelSave(const Value& /*save*/) {}
    virtual int coinBalance() const { return 0; }                    // totalCoins
    virtual const std::string& languageNumber() const { return noText_; }  // Langstr
    virtual bool effectsOn() const { return true; }                  // effctsound
    virtual bool musicOn() const { return false; }                   // bgsoundon
    // The bag: Bagobj_Arr (tools owned) and UseBagobj_Arr (taken out), the
    // record's own lists.
    virtual Value bagOwned() { return Value::newList(); }
    virtual Value bagTakenOut() { return Value::newList(); }
    virtual void setBagTakenOut(Value /*list*/) {}
    virtual void BagSaveFun() {}
    // level_open1: level 1's tour is no longer offered; setting it writes the
    // record.
    virtual bool levelOpen1() const { return false; }
    virtual void setLevelOpen1() {}
    // A scene hint made free: the HintKey joins SarrShownHint (it reaches the
    // file with the next write).
    virtual void addShownSceneHint(const std::string& /*hintKey*/) {}
    // Is the HintKey in the record list "SarrShownHint", "ZSarrShownHint" or
    // "SSKarrShownHint"?
    virtual bool hintKeyListed(const std::string& /*list*/, const std::string& /*key*/) const { return false; }
    // A sliding block puzzle solved in a level for the first time: the key
    // joins puzzCountArr and puzzAllCount rises; false when the key was
    // counted already.
    virtual bool countSlidingPuzzle(const std::string& /*key*/) { return false; }
    // lskipvar and levelComplete: both set by a paid level skip.
    virtual bool levelSkipFlag() const { return false; }
    virtual bool levelCompleteFlag() const { return false; }
    // totalCube := 1 (a cube already held is lost).
    virtual void awardCube() {}
    // chapterArr_lock holds the chapter: a cube may open it on the map.
    virtual bool chapterOpenable(int /*chapter*/) const { return false; }
    // sigil_count: the sigils found, kept by the record, not by a level.
    virtual bool sigilHeld(int /*sigil*/) const { return false; }
    virtual void addSigil(int /*sigil*/) {}  // appended, then MainStorage
    // MainStorage: the record rewritten whole.
    virtual void storeRecord() {}
    // effctsound and bgsoundon, saved.
    virtual void setEffectsOn(bool /*on*/) {}
    virtual void setMusicOn(bool /*on*/) {}

private:
    std::string noText_;
};

// The shell a placed clip sits in: the nearest ancestor that is one.
ShellApi* findShell(Clip* c);

}  // namespace vella

// What the shell offers to clips that live outside its own class: the bridge,
// the small clips of the common packages and, later, the levels. AppShell is
// the one implementation.
#pragma once

#include <string>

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
};

// The shell a placed clip sits in: the nearest ancestor that is one.
ShellApi* findShell(Clip* c);

}  // namespace vella

// The guided tour: on the first entry, while the shell's level_open1 is
// false, an offer (take the tour / no thanks); taken, a pointing hand and a
// one-line message walk the player through one step at a time. A step ends
// only on the player's own gesture (its `done` condition on the level's
// state), the tour can be skipped at any time and the level plays the same
// without it. Declining, skipping or finishing sets level_open1; the step
// reached is saved, so a tour cut by leaving resumes there on Continue.
//
// A level that has a tour fills TutorialSettings and calls watch() from its
// play screens; the package carries the offer, the message and the hand
// (needs()).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class GameMc;

struct TutorialStep {
    int frame = 1;                   // the message clip's frame (its line)
    std::function<Clip*()> target;   // what the hand points at now; null hides it
    std::function<bool()> done;      // the player's gesture has happened
    std::function<void()> begin;     // when the step becomes the current one
};

struct TutorialSettings {
    std::vector<TutorialStep> steps;
    std::string hub = "main1";            // the offer comes on the hub
    std::set<std::string> playScreens;    // where the tour shows; elsewhere it hides
    std::string offer = "tutOffer";       // with tourYes, tourNo, txt
    std::string message = "tutMsg";       // with txt and skipTour
    std::string hand = "tutHand";         // its fingertip at its origin
    std::string sound = "clicknew1";
};

class Tutorial {
public:
    // The saved step: 0 not begun, 1..N the current step, N + 1 over.
    static constexpr const char* kField = "tutorialStep";

    Tutorial(GameMc& g, TutorialSettings* settings);

    // The children the package must carry for the tour.
    static std::vector<std::string> needs();

    // Starts watching the level (idempotent): every display frame the tour
    // checks its step against the level's state and shows itself.
    void watch();

    bool offered() const;   // the offer is on screen
    bool running() const;   // a step is current
    int step() const;       // the saved step
    bool over() const;      // declined, skipped or finished (level_open1)

    void take();     // the offer's "take the tour"
    void decline();  // "no thanks"
    void skip();     // the message's skip button
    // The room is done: the tour ends with it (level_open1 set).
    void finish();

    // The hand's fingertip on the stage, for the looks of a test.
    bool handShown() const;
    Clip* pointedAt() const { return pointed_.lock().get(); }

private:
    void tick();
    void hideAll();
    void showOffer();
    void showStep(int k);
    void close(int savedStep);
    Clip* part(const std::string& name) const;
    GameMc& g_;
    TutorialSettings& s_;
    Owner owner_;
    TimerId frame_ = 0;
    int begun_ = 0;  // the step whose begin() has run
    std::weak_ptr<Clip> pointed_;
};

}  // namespace vella

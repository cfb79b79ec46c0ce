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

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class ItemBag;
class LevelState;

// What the hand points at: the strip slot that holds `slotOf` when it is
// there (on the views of `slotOn`, or on any when it is empty), else the path `pointAt` gives for the view the level stands on
// ("" for any other view); the path kBack is the way back (a view's back
// arrow, a close-up's close button). While the bag is open the hand points
// at its close button. A step is done when the level stands on one of
// `doneAt`, or `done` holds, or at the player's next tap of the hint button
// (`endsOnHint`) or opening of the bag (`endsOnBag`).
struct TutorialStep {
    int frame = 1;  // the message clip's frame (its line)
    int slotOf = 0;
    std::set<std::string> slotOn;
    std::map<std::string, std::string> pointAt;
    std::set<std::string> doneAt;
    When done = When::neverHolds();
    bool endsOnHint = false;
    bool endsOnBag = false;
};

struct TutorialSettings {
    static constexpr const char* kBack = "<back>";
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

    // Adds its saved step to the level's fields.
    Tutorial(LevelScene& scene, LevelFields& fields, LevelResume& resume, LevelTourRecord& record, LevelState& state,
             HintEngine& hints, InventoryStrip& strip, ItemBag& bag);
    template <HostOf<LevelScene, LevelFields, LevelResume, LevelTourRecord> Host>
    Tutorial(Host& h, LevelState& state, HintEngine& hints, InventoryStrip& strip, ItemBag& bag)
        : Tutorial(h, h, h, h, state, hints, strip, bag) {}

    TutorialSettings settings;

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
    bool done(const TutorialStep& st) const;
    Clip* target(const TutorialStep& st) const;
    void hideAll();
    void showOffer();
    void showStep(int k);
    void close(int savedStep);
    Clip* part(const std::string& name) const;
    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
    LevelTourRecord& record_;
    HintEngine& hints_;
    InventoryStrip& strip_;
    ItemBag& bag_;
    TutorialSettings& s_ = settings;
    Owner owner_;
    TimerId frame_ = 0;
    int begun_ = 0;     // the step whose start was seen
    int hintsAt_ = 0;   // the hint button's taps when it began
    std::weak_ptr<Clip> pointed_;
};

}  // namespace vella

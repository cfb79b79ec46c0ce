// Scene actions the scene scripts arm: the tap step, three pick-up slots, the
// dial lock and the message strip. Each fired action records its effect at
// once in a state counter and in the LevelSave. The handlers act on the
// armed records, not on the tapped clip; arming overwrites a record.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/core/value.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class ItemBag;

class SceneActions {
public:
    SceneActions(LevelScene& scene, LevelFields& fields, LevelHooks& hooks, const LevelTables& tables, HintEngine& hints,
                 InventoryStrip& strip, ItemBag& bag)
        : scene_(scene), fields_(fields), hooks_(hooks), tables_(tables), hints_(hints), strip_(strip), bag_(bag) {}
    template <HostOf<LevelScene, LevelFields, LevelHooks> Host>
    SceneActions(Host& h, const LevelTables& tables, HintEngine& hints, InventoryStrip& strip, ItemBag& bag)
        : SceneActions(h, h, h, tables, hints, strip, bag) {}

    void Click_Movefun(Clip* clip, const std::string& counter, const std::string& label, const std::string& sound,
                       int64_t value);
    void Movieclip_clk_fun();
    // A state label whose step is a tap on its clip: once `counter` has
    // reached `doneAt` the clip jumps on to `next`, else the tap step is
    // armed to play on from this label with `sound`.
    void tapStepAt(Clip* clip, const std::string& counter, int64_t doneAt, const std::string& next,
                   const std::string& sound);

    // Pick-up slots 1 to 3 (object_takenfun, object_takenfun2, object_takenfun3).
    void object_takenfun(Clip* clip, int item, const std::string& counter) { armPickup(0, clip, item, counter); }
    void object_takenfun2(Clip* clip, int item, const std::string& counter) { armPickup(1, clip, item, counter); }
    void object_takenfun3(Clip* clip, int item, const std::string& counter) { armPickup(2, clip, item, counter); }
    // A pick-up of the tables: hidden when already taken, else armed.
    void takeOrArm(const PickUp& p);
    // The pick-ups of `view` armed on entering it.
    void entryPickUps(const std::string& view);
    void object_takenfunfalse() { firePickup(0); }
    void object_takenfunfalse22() { firePickup(1); }
    void object_takenfunfalse3() { firePickup(2); }

    void openLock(Clip* clip, int n, const std::string& counter, const Value& answers, const std::string& clue,
                  const std::string& openLabel, const std::string& buttonPrefix, const std::string& sound,
                  Clip* lockButton, int64_t value, const std::string& spare, const std::string& dialPrefix);
    void clk_fun(Clip* button);
    void checkfun_open();

    // Message k on the strip Mtxt, hidden again after the level's delay.
    void Mcfun(int k);
    // A tap on `clip` shows message k while `when` holds.
    void messageOnTap(Clip* clip, int k, std::function<bool()> when);

private:
    struct TapStep {
        std::weak_ptr<Clip> clip;
        std::string counter, label, sound;
        int64_t value = 0;
    } tap_;
    struct Pickup {
        std::weak_ptr<Clip> clip;
        int item = 0;
        std::string counter;
    } pick_[3];
    struct Lock {
        std::weak_ptr<Clip> clip, lockButton;
        int n = 0;
        std::string counter, clue, openLabel, buttonPrefix, dialPrefix, sound;
        Value answers;
        int64_t value = 0;
    } lock_;
    void armPickup(int slot, Clip* clip, int item, const std::string& counter);
    void firePickup(int slot);
    void refresh();
    // The level's message for a lock whose clue is still missing.
    void clueMessage();
    LevelScene& scene_;
    LevelFields& fields_;
    LevelHooks& hooks_;
    const LevelTables& tables_;
    HintEngine& hints_;
    InventoryStrip& strip_;
    ItemBag& bag_;
    Owner owner;
};

}  // namespace vella

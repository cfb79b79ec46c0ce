// The item bag: six tools carried from level to level. The shell keeps which
// are owned (Bagobj_Arr) and taken out (UseBagobj_Arr); a tool taken out
// lands in the strip as the item of the same id.
#pragma once

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class SceneActions;

// The ids of the six tools, the first items of every level's item table.
enum BagTool : int { kPhone = 1, kTrowel, kKnife, kBrush, kGlue, kMagnifier };

class ItemBag : public BagHintTarget {
public:
    static constexpr int kTools = 6;
    ItemBag(LevelScene& scene, LevelFields& fields, LevelHooks& hooks, LevelRecord& levelRecord, LevelBagRecord& record,
            const LevelTables& tables, HintEngine& hints, InventoryStrip& strip, SceneActions& actions)
        : scene_(scene),
          fields_(fields),
          hooks_(hooks),
          levelRecord_(levelRecord),
          record_(record),
          tables_(tables),
          hints_(hints),
          strip_(strip),
          actions_(actions) {}
    template <HostOf<LevelScene, LevelFields, LevelHooks, LevelRecord, LevelBagRecord> Host>
    ItemBag(Host& h, const LevelTables& tables, HintEngine& hints, InventoryStrip& strip, SceneActions& actions)
        : ItemBag(h, h, h, h, h, tables, hints, strip, actions) {}

    void baginvfun();
    void bag_status();
    void usebag_object(int k);
    void bagtoinvntry();
    void baginvfun_remove();
    // Places the hand from the level's table (BagSettings::hints).
    void placeHandFromTable();
    // A tool lying in the room (a level that grants none at reset): hidden
    // when owned already, else a tap puts it into the bag at once, saved in
    // the record, and the item card names it.
    void armFind(Clip* clip, int tool);
    void findTool(Clip* clip, int tool);

    // Tool k was taken out in this level (the level's own record decides,
    // not the shell's list, which every level's reset empties).
    bool takenOut(int k) const;
    bool owned(int k) const;

    // The tool a bag hint names: the bag's hand points at it.
    int pickval = 0;
    void hintTool(int tool) override { pickval = tool; }
    int BagObj_str = 0;
    Clip* panel() const { return panel_.get(); }

private:
    LevelScene& scene_;
    LevelFields& fields_;
    LevelHooks& hooks_;
    LevelRecord& levelRecord_;
    LevelBagRecord& record_;
    const LevelTables& tables_;
    HintEngine& hints_;
    InventoryStrip& strip_;
    SceneActions& actions_;
    Owner owner;
    ClipPtr panel_;
    TimerId cardDelay_ = 0;
};

}  // namespace vella

// Pressing, dragging and dropping inventory items. A press shows the item's
// name tag and its card; an examinable item opens its close-up instead; a
// release runs the level's drop rules, and a drop that matches none returns
// the item to its slot.
#pragma once

#include <memory>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class HintEngine;
class InventoryStrip;
class SceneNavigation;

class ItemDrag {
public:
    ItemDrag(LevelScene& scene, LevelFields& fields, LevelHooks& hooks, const LevelTables& tables, HintEngine& hints,
             InventoryStrip& strip, SceneNavigation& nav)
        : scene_(scene), fields_(fields), hooks_(hooks), tables_(tables), hints_(hints), strip_(strip), nav_(nav) {}
    template <HostOf<LevelScene, LevelFields, LevelHooks> Host>
    ItemDrag(Host& h, const LevelTables& tables, HintEngine& hints, InventoryStrip& strip, SceneNavigation& nav)
        : ItemDrag(h, h, h, tables, hints, strip, nav) {}

    void downFun(Clip* slot);
    void MoveFun();
    void upFun1();
    void upFun();

    bool clicked = false;  // an item is held
    int CFrameL = 0;       // the held item
    Clip* globalMc() const { return held_.lock().get(); }
    bool dragging() const { return moveFrame_ != 0; }

private:
    void endDrag();
    bool ruleApplies(const struct DropRule& r, Clip* slot) const;
    LevelScene& scene_;
    LevelFields& fields_;
    LevelHooks& hooks_;
    const LevelTables& tables_;
    HintEngine& hints_;
    InventoryStrip& strip_;
    SceneNavigation& nav_;
    Owner owner;
    std::weak_ptr<Clip> held_;
    int heldSlot_ = 0;
    TimerId moveFrame_ = 0;
};

}  // namespace vella

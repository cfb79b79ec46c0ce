// Pressing, dragging and dropping inventory items. A press shows the item's
// name tag and its card; an examinable item opens its close-up instead; a
// release runs the level's drop rules, and a drop that matches none returns
// the item to its slot.
#pragma once

#include <memory>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class GameMc;

class ItemDrag {
public:
    explicit ItemDrag(GameMc& g) : g_(g) {}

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
    GameMc& g_;
    Owner owner;
    std::weak_ptr<Clip> held_;
    int heldSlot_ = 0;
    TimerId moveFrame_ = 0;
};

}  // namespace vella

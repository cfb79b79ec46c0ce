#include "engine/item_drag.h"

#include "engine/arming.h"
#include "engine/game_mc.h"

namespace vella {

namespace {
bool overlaps(Clip* a, Clip* b) { return a && b && a->hitTestObject(*b); }
}  // namespace

void ItemDrag::downFun(Clip* slot) {
    g_.GlowVisFalseFun();
    g_.clearHintRescroll();
    if (clicked || !slot) return;
    const int k = static_cast<int>(Value(slot->name.substr(1)).toInt());
    const int item = g_.strip.itemIn(k);
    if (item == 0) return;
    if (Clip* cell = g_.mc("mcContent.mcContainer.inventoryUI.invUI_mc.cell" + std::to_string(k))) {
        if (Clip* bg = cell->find("txtmc")) bg->visible = true;
        if (Clip* t = cell->find("txtObject")) {
            t->visible = true;
            t->setText(g_.itemName(item));
        }
    }
    g_.strip.cellsToFrame1();
    held_ = slot->weak_from_this();
    heldSlot_ = k;
    clicked = true;
    CFrameL = item;
    if (Clip* card = g_.mc("Invbox")) {
        card->visible = true;
        card->gotoAndStop(item);
        card->glow = Glow{true, Color{255, 255, 255, 255}, 1, 2};
    }
    g_.strip.SupFun();
    auto exam = g_.tables.examinable.find(item);
    if (exam != g_.tables.examinable.end()) {
        arm::delay(g_.runtime(), owner, 500, [this] { g_.strip.clearNameTags(); });
        const std::string here = g_.gameMc->currentLabel();
        if (here.rfind("iner", 0) != 0) {
            g_.nav.lastFrame = here;
            if (Clip* card = g_.mc("Invbox")) card->visible = false;
            g_.hideMessage();
            g_.nav.go(exam->second);
        }
        return;
    }
    if (g_.tables.forms.pressEndsHandHint) g_.hints.endHand();
    // Out of the strip's window it is still drawn.
    slot->escapesClip = true;
    g_.runtime().startDrag(slot);
    moveFrame_ = arm::everyFrame(g_.runtime(), owner, [this] { MoveFun(); });
    if (Clip* box = g_.mc("mcContent.mcContainer")) box->setInput(false);
}

void ItemDrag::MoveFun() {
    Clip* s = globalMc();
    if (!clicked || !s) return;
    bool inArea = overlaps(s, g_.mc("DragMc")) || overlaps(s, g_.mc("DragMc2"));
    bool pastAll = overlaps(s, g_.mc("Drag")) && overlaps(s, g_.mc("Drag2")) && overlaps(s, g_.mc("Drag32"));
    if (inArea && !pastAll) return;
    g_.strip.clearNameTags();
    g_.strip.cellsToFrame1();
    upFun1();
}

void ItemDrag::endDrag() {
    g_.runtime().stopDrag();
    arm::stopEveryFrame(g_.runtime(), moveFrame_);
    if (Clip* box = g_.mc("mcContent.mcContainer")) box->setInput(true);
    if (Clip* s = globalMc()) {
        s->escapesClip = false;
        s->x = g_.strip.homeX(heldSlot_);
        s->y = g_.strip.homeY(heldSlot_);
    }
}

void ItemDrag::upFun1() {
    if (!clicked) return;
    clicked = false;
    endDrag();
    g_.strip.clearNameTags();
}

bool ItemDrag::ruleApplies(const DropRule& r, Clip* slot) const {
    Clip* target = g_.mc(r.target);
    Clip* standing = r.stateOf.empty() ? target : g_.mc(r.stateOf);
    return target && standing && standing->currentLabel() == r.stateLabel && CFrameL == r.item &&
           (!r.counterTest || g_.state.num(r.counter) < r.newValue) && overlaps(target, slot);
}

void ItemDrag::upFun() {
    if (!clicked) return;
    g_.strip.clearNameTags();
    clicked = false;
    arm::stopEveryFrame(g_.runtime(), moveFrame_);
    Clip* s = globalMc();
    const std::string here = g_.gameMc->currentLabel();
    const DropRule* used = nullptr;
    for (const auto& r : g_.tables.dropRules)
        if (r.view == here && ruleApplies(r, s)) {
            used = &r;
            break;
        }
    if (used) {
        const DropRule r = *used;  // a follow-up may change the table
        const bool usedUp = g_.holds(r.usedUp);
        if (usedUp) g_.strip.setSlot(heldSlot_, 0);
        g_.state.set(r.counter, r.newValue);
        // A hand still gliding towards the target is put away at its end.
        g_.hints.reomvFin1 = true;
        if (r.lockInput) g_.enablefalse();
        else g_.enabletrue();
        if (Clip* card = g_.mc("Invbox")) card->gotoAndStop(InventoryStrip::LastFNo);
        g_.strip.cellsToFrame1();
        g_.playsound(r.sound);
        g_.strip.rearrange();
        if (Clip* target = g_.mc(r.target); target && r.playTarget) target->gotoAndPlay(target->currentFrame() + 1);
        if (r.followUp) r.followUp();
    }
    endDrag();
}

}  // namespace vella

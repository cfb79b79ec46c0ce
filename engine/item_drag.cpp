#include "engine/item_drag.h"

#include "engine/arming.h"
#include "engine/game_mc.h"

namespace vella {

namespace {
bool overlaps(Clip* a, Clip* b) { return a && b && a->hitTestObject(*b); }
}  // namespace

void ItemDrag::downFun(Clip* slot) {
    hints_.GlowVisFalseFun();
    hints_.endScrollWait();
    if (clicked || !slot) return;
    const int k = static_cast<int>(Value(slot->name.substr(1)).toInt());
    const int item = strip_.itemIn(k);
    if (item == 0) return;
    if (Clip* cell = scene_.mc("mcContent.mcContainer.inventoryUI.invUI_mc.cell" + std::to_string(k))) {
        if (Clip* bg = cell->find("txtmc")) bg->visible = true;
        if (Clip* t = cell->find("txtObject")) {
            t->visible = true;
            t->setText(hooks_.itemName(item));
        }
    }
    strip_.cellsToFrame1();
    held_ = slot->weak_from_this();
    heldSlot_ = k;
    clicked = true;
    CFrameL = item;
    if (Clip* card = scene_.mc("Invbox")) {
        card->visible = true;
        card->gotoAndStop(item);
        card->glow = Glow{true, Color{255, 255, 255, 255}, 1, 2};
    }
    strip_.SupFun();
    auto exam = tables_.examinable.find(item);
    if (exam != tables_.examinable.end()) {
        arm::delay(scene_.runtime(), owner, 500, [this] { strip_.clearNameTags(); });
        const std::string here = scene_.gameClip()->currentLabel();
        if (here.rfind("iner", 0) != 0) {
            nav_.lastFrame = here;
            if (Clip* card = scene_.mc("Invbox")) card->visible = false;
            scene_.hideMessage();
            nav_.go(exam->second);
        }
        return;
    }
    if (tables_.forms.pressEndsHandHint) hints_.endHand();
    // Out of the strip's window it is still drawn.
    slot->escapesClip = true;
    scene_.runtime().startDrag(slot);
    moveFrame_ = arm::everyFrame(scene_.runtime(), owner, [this] { MoveFun(); });
    if (Clip* box = scene_.mc("mcContent.mcContainer")) box->setInput(false);
}

void ItemDrag::MoveFun() {
    Clip* s = globalMc();
    if (!clicked || !s) return;
    bool inArea = overlaps(s, scene_.mc("DragMc")) || overlaps(s, scene_.mc("DragMc2"));
    bool pastAll = overlaps(s, scene_.mc("Drag")) && overlaps(s, scene_.mc("Drag2")) && overlaps(s, scene_.mc("Drag32"));
    if (inArea && !pastAll) return;
    strip_.clearNameTags();
    strip_.cellsToFrame1();
    upFun1();
}

void ItemDrag::endDrag() {
    scene_.runtime().stopDrag();
    arm::stopEveryFrame(scene_.runtime(), moveFrame_);
    if (Clip* box = scene_.mc("mcContent.mcContainer")) box->setInput(true);
    if (Clip* s = globalMc()) {
        s->escapesClip = false;
        s->x = strip_.homeX(heldSlot_);
        s->y = strip_.homeY(heldSlot_);
    }
}

void ItemDrag::upFun1() {
    if (!clicked) return;
    clicked = false;
    endDrag();
    strip_.clearNameTags();
}

bool ItemDrag::ruleApplies(const DropRule& r, Clip* slot) const {
    Clip* target = scene_.mc(r.target);
    Clip* standing = r.stateOf.empty() ? target : scene_.mc(r.stateOf);
    return target && standing && standing->currentLabel() == r.stateLabel && CFrameL == r.item &&
           (!r.counterTest || fields_.num(r.counter) < r.newValue) && overlaps(target, slot);
}

void ItemDrag::upFun() {
    if (!clicked) return;
    strip_.clearNameTags();
    clicked = false;
    arm::stopEveryFrame(scene_.runtime(), moveFrame_);
    Clip* s = globalMc();
    const std::string here = scene_.gameClip()->currentLabel();
    const DropRule* used = nullptr;
    for (const auto& r : tables_.dropRules)
        if (r.view == here && ruleApplies(r, s)) {
            used = &r;
            break;
        }
    if (used) {
        const DropRule r = *used;  // a follow-up may change the table
        const bool usedUp = fields_.holds(r.usedUp);
        if (usedUp) strip_.setSlot(heldSlot_, 0);
        fields_.setField(r.counter, r.newValue);
        // A hand still gliding towards the target is put away at its end.
        hints_.reomvFin1 = true;
        if (r.lockInput) scene_.enablefalse();
        else scene_.enabletrue();
        if (Clip* card = scene_.mc("Invbox")) card->gotoAndStop(InventoryStrip::LastFNo);
        strip_.cellsToFrame1();
        scene_.playsound(r.sound);
        strip_.rearrange();
        if (Clip* target = scene_.mc(r.target); target && r.playTarget) target->gotoAndPlay(target->currentFrame() + 1);
        if (r.followUp) r.followUp();
    }
    endDrag();
}

}  // namespace vella

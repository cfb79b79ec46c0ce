#include "engine/item_bag.h"

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/scene_actions.h"

namespace vella {

namespace {
void frame(Clip* c, int f) {
    if (c) c->gotoAndStop(f);
}
std::string n(const char* stem, int k) { return stem + std::to_string(k); }
Clip* bagButton(const LevelScene& s) { return s.mc("mcGamePlayUiContainer.mcGamePlayUI.bag_btn"); }
}  // namespace

bool ItemBag::owned(int k) const { return record_.bagOwned().contains(Value(k)); }

bool ItemBag::takenOut(int k) const {
    if (fields_.field("UseBagobj_Arr").contains(Value(k))) return true;
    for (int s = 1; s <= InventoryStrip::kSlots; ++s)
        if (strip_.itemIn(s) == k) return true;
    return false;
}

void ItemBag::baginvfun() {
    const BagSettings& cfg = tables_.bag;
    if (cfg.glowsOffOnOpen) hints_.GlowVisFalseFun();
    Clip* holder = scene_.mc("bagUI");
    if (!holder) return;
    if (panel_) panel_->removeFromParent();
    panel_ = scene_.getClass("bag_inv");
    if (!panel_) return;
    holder->addChild(panel_);
    holder->visible = true;
    scene_.playsound(cfg.openSound);
    frame(bagButton(scene_), 2);
    arm::listen(panel_->find("close_btn"), PointerType::Click, "baginvfun_remove", owner,
                [this](PointerEvent&) { baginvfun_remove(); });
    for (int k = 1; k <= kTools; ++k) {
        if (Clip* label = panel_->find(n("ut", k)); label && cfg.localiseLabels) label->localise(scene_.language());
        frame(panel_->find(n("b", k)), 3);
        Clip* take = panel_->find(n("u", k));
        frame(take, 1);
        arm::listen(take, PointerType::Click, "usebag_object", owner, [this, k](PointerEvent&) { usebag_object(k); });
    }
    bag_status();
    hooks_.baghand_place();
}

void ItemBag::bag_status() {
    if (!panel_) return;
    for (int k = 1; k <= kTools; ++k) {
        if (!owned(k)) continue;
        if (!takenOut(k)) {
            frame(panel_->find(n("b", k)), 1);
        } else {
            frame(panel_->find(n("b", k)), 2);
            frame(panel_->find(n("u", k)), 2);
        }
    }
}

void ItemBag::placeHandFromTable() {
    if (!panel_) return;
    Clip* hand = panel_->find("handmc");
    if (hand) hand->visible = false;
    if (tables_.bag.handHidesMessage) scene_.hideMessage();
    const std::string here = scene_.gameClip()->currentLabel();
    for (const auto& [tool, view] : tables_.bag.hints) {
        if (pickval != tool || here != view) continue;
        Clip* take = panel_->find(n("u", tool));
        if (!hand || !take) continue;
        hand->x = take->x - 5;
        hand->y = take->y + 40;
        hand->setInput(false);
        if (Clip* h1 = scene_.mc("hand1")) h1->visible = false;
        hand->visible = true;
        Value pointed = fields_.field("pickbagobj");
        pointed.push(tool);
        fields_.setField("pickbagobj", pointed);
    }
}

void ItemBag::armFind(Clip* clip, int tool) {
    if (!clip) return;
    if (owned(tool)) {
        clip->visible = false;
        return;
    }
    clip->visible = true;
    arm::listen(clip, PointerType::Click, "findTool", owner, [this, clip, tool](PointerEvent&) { findTool(clip, tool); });
}

void ItemBag::findTool(Clip* clip, int tool) {
    if (clip) {
        clip->visible = false;
        arm::unlisten(clip, PointerType::Click, "findTool");
    }
    Value list = record_.bagOwned();
    if (!list.isList() || tool < 1 || tool > kTools || list.contains(Value(tool))) return;
    hints_.GlowVisFalseFun();
    scene_.playsound("bagin");
    list.push(tool);
    record_.BagSaveFun();
    levelRecord_.MainStorage();
    actions_.Mcfun(5);
    Clip* card = scene_.mc("Object_Mc");
    if (!card || strip_.flying()) return;
    card->visible = true;
    if (Clip* pic = card->find("Invbox")) pic->gotoAndStop(tool);
    if (Clip* t = card->find("Txt")) t->setText(hooks_.itemName(tool));
    arm::redelay(scene_.runtime(), cardDelay_, owner, 1500, [this] {
        if (Clip* c = scene_.mc("Object_Mc"); c && !strip_.flying()) c->visible = false;
    });
}

void ItemBag::usebag_object(int k) {
    if (!panel_) return;
    if (Clip* hand = panel_->find("handmc")) hand->visible = false;
    if (tables_.bag.takeHidesMessage) scene_.hideMessage();
    scene_.playsound(tables_.bag.takeSound);
    auto flags = tables_.bag.toolFlags.find(k);
    if (flags != tables_.bag.toolFlags.end())
        for (const auto& f : flags->second) fields_.setField(f, true);
    Clip* take = panel_->find(n("u", k));
    if (!take || take->currentFrame() != 1 || !owned(k) || strip_.count() >= InventoryStrip::kSlots) return;
    frame(panel_->find(n("b", k)), 2);
    frame(take, 2);
    record_.BagSaveFun();
    BagObj_str = k;
    bagtoinvntry();
}

void ItemBag::bagtoinvntry() {
    const int k = BagObj_str;
    frame(scene_.mc("Invbox"), k);
    Value taken = record_.bagTakenOut();
    if (!taken.isList()) taken = Value::newList();
    taken.push(k);
    record_.setBagTakenOut(taken);
    Value mine = fields_.field("UseBagobj_Arr");
    mine.push(k);
    fields_.setField("UseBagobj_Arr", mine);
    strip_.clickFunction(k, "EneryObj1");
}

void ItemBag::baginvfun_remove() {
    pickval = 0;
    Clip* holder = scene_.mc("bagUI");
    if (holder) holder->visible = false;
    scene_.playsound(tables_.bag.closeSound);
    hints_.GlowVisFalseFun();
    frame(bagButton(scene_), 1);
    if (!tables_.bag.closeRemovesPanel) return;
    if (panel_) panel_->removeFromParent();
    panel_.reset();
    if (holder) holder->visible = true;
}

}  // namespace vella

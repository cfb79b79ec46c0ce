#include "engine/item_bag.h"

#include "engine/arming.h"
#include "engine/game_mc.h"
#include "shell/shell_api.h"

namespace vella {

namespace {
void frame(Clip* c, int f) {
    if (c) c->gotoAndStop(f);
}
std::string n(const char* stem, int k) { return stem + std::to_string(k); }
}  // namespace

bool ItemBag::owned(int k) const { return g_.shell && g_.shell->bagOwned().contains(Value(k)); }

bool ItemBag::takenOut(int k) const {
    if (g_.state.list("UseBagobj_Arr").contains(Value(k))) return true;
    for (int s = 1; s <= InventoryStrip::kSlots; ++s)
        if (g_.strip.itemIn(s) == k) return true;
    return false;
}

Clip* bagButton(GameMc& g) { return g.mc("mcGamePlayUiContainer.mcGamePlayUI.bag_btn"); }

void ItemBag::baginvfun() {
    const BagSettings& cfg = g_.tables.bag;
    if (cfg.glowsOffOnOpen) g_.GlowVisFalseFun();
    Clip* holder = g_.mc("bagUI");
    if (!holder) return;
    if (panel_) panel_->removeFromParent();
    panel_ = g_.getClass("bag_inv");
    if (!panel_) return;
    holder->addChild(panel_);
    holder->visible = true;
    g_.playsound(cfg.openSound);
    frame(bagButton(g_), 2);
    arm::listen(panel_->find("close_btn"), PointerType::Click, "baginvfun_remove", owner,
                [this](PointerEvent&) { baginvfun_remove(); });
    for (int k = 1; k <= kTools; ++k) {
        if (Clip* label = panel_->find(n("ut", k)); label && cfg.localiseLabels) label->localise(g_.language());
        frame(panel_->find(n("b", k)), 3);
        Clip* take = panel_->find(n("u", k));
        frame(take, 1);
        arm::listen(take, PointerType::Click, "usebag_object", owner, [this, k](PointerEvent&) { usebag_object(k); });
    }
    bag_status();
    g_.baghand_place();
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
    if (g_.tables.bag.handHidesMessage) g_.hideMessage();
    const std::string here = g_.gameMc->currentLabel();
    for (const auto& [tool, view] : g_.tables.bag.hints) {
        if (pickval != tool || here != view) continue;
        Clip* take = panel_->find(n("u", tool));
        if (!hand || !take) continue;
        hand->x = take->x - 5;
        hand->y = take->y + 40;
        hand->setInput(false);
        if (Clip* h1 = g_.mc("hand1")) h1->visible = false;
        hand->visible = true;
        Value pointed = g_.state.list("pickbagobj");
        pointed.push(tool);
        g_.state.set("pickbagobj", pointed);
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
    if (!g_.shell || tool < 1 || tool > kTools || owned(tool)) return;
    g_.GlowVisFalseFun();
    g_.playsound("bagin");
    Value list = g_.shell->bagOwned();
    list.push(tool);
    g_.shell->BagSaveFun();
    g_.shell->storeRecord();
    g_.actions.Mcfun(5);
    Clip* card = g_.mc("Object_Mc");
    if (!card || g_.strip.flying()) return;
    card->visible = true;
    if (Clip* pic = card->find("Invbox")) pic->gotoAndStop(tool);
    if (Clip* t = card->find("Txt")) t->setText(g_.itemName(tool));
    arm::redelay(g_.runtime(), cardDelay_, owner, 1500, [this] {
        if (Clip* c = g_.mc("Object_Mc"); c && !g_.strip.flying()) c->visible = false;
    });
}

void ItemBag::usebag_object(int k) {
    if (!panel_) return;
    if (Clip* hand = panel_->find("handmc")) hand->visible = false;
    if (g_.tables.bag.takeHidesMessage) g_.hideMessage();
    g_.playsound(g_.tables.bag.takeSound);
    auto flags = g_.tables.bag.toolFlags.find(k);
    if (flags != g_.tables.bag.toolFlags.end())
        for (const auto& f : flags->second) g_.state.set(f, true);
    Clip* take = panel_->find(n("u", k));
    if (!take || take->currentFrame() != 1 || !owned(k) || g_.strip.count() >= InventoryStrip::kSlots) return;
    frame(panel_->find(n("b", k)), 2);
    frame(take, 2);
    if (g_.shell) g_.shell->BagSaveFun();
    BagObj_str = k;
    bagtoinvntry();
}

void ItemBag::bagtoinvntry() {
    const int k = BagObj_str;
    frame(g_.mc("Invbox"), k);
    if (g_.shell) {
        Value taken = g_.shell->bagTakenOut();
        if (!taken.isList()) taken = Value::newList();
        taken.push(k);
        g_.shell->setBagTakenOut(taken);
    }
    Value mine = g_.state.list("UseBagobj_Arr");
    mine.push(k);
    g_.state.set("UseBagobj_Arr", mine);
    g_.strip.clickFunction(k, "EneryObj1");
}

void ItemBag::baginvfun_remove() {
    pickval = 0;
    Clip* holder = g_.mc("bagUI");
    if (holder) holder->visible = false;
    g_.playsound(g_.tables.bag.closeSound);
    g_.GlowVisFalseFun();
    frame(bagButton(g_), 1);
    if (!g_.tables.bag.closeRemovesPanel) return;
    if (panel_) panel_->removeFromParent();
    panel_.reset();
    if (holder) holder->visible = true;
}

}  // namespace vella

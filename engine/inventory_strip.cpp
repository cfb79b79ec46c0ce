#include "engine/inventory_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/item_drag.h"

namespace vella {

namespace {
Value slotEntry(int item) { return Value::newList({true, true, item, "i" + std::to_string(item)}); }
}  // namespace

Clip* InventoryStrip::slot(int k) const { return scene_.mc("mcContent.mcContainer.i" + std::to_string(k)); }

int InventoryStrip::itemIn(int k) const {
    if (!placed(k)) return 0;
    Clip* s = slot(k);
    return s ? s->currentFrame() : 0;
}

int InventoryStrip::count() const {
    int n = 0;
    for (int k = 1; k <= kSlots; ++k) n += placed(k) ? 1 : 0;
    return n;
}

void InventoryStrip::setSlot(int k, int item) {
    if (k < 1 || k > kSlots) return;
    placed_[k] = item > 0;
    if (Clip* s = slot(k)) {
        s->visible = item > 0;
        s->gotoAndStop(item > 0 ? item : LastFNo);
    }
}

void InventoryStrip::cellsToFrame1() {
    for (int k = 1; k <= kSlots; ++k)
        if (Clip* c = scene_.mc("mcContent.mcContainer.inventoryUI.invUI_mc.cell" + std::to_string(k))) c->gotoAndStop(1);
}

void InventoryStrip::clearNameTags() {
    for (int k = 1; k <= kSlots; ++k) {
        Clip* c = scene_.mc("mcContent.mcContainer.inventoryUI.invUI_mc.cell" + std::to_string(k));
        if (!c) continue;
        if (Clip* bg = c->find("txtmc")) bg->visible = false;
        if (Clip* t = c->find("txtObject")) {
            t->setText("");
            t->visible = false;
        }
    }
}

// --- set-up at the start of play

void InventoryStrip::ScrollbarContentExampleView() {
    Clip* holder = scene_.mc("scrollMc");
    Clip* box = scene_.mc("mcContent.mcContainer");
    if (box) {
        startX_ = box->x;
        startY_ = box->y;
    }
    if (!holder) return;
    holder->removeChildren();
    ClipPtr bar = scene_.getClass("HScrollbar");
    if (!bar) return;
    holder->addChild(bar);
    // The arrows above the slots: no slot, nor an item dragged past them,
    // can take their touches.
    Clip* content = scene_.mc("mcContent");
    Clip* parent = holder->parent();
    if (content && parent && content->parent() == parent) {
        const auto& kids = parent->children();
        auto at = [&](Clip* c) {
            return std::find_if(kids.begin(), kids.end(), [c](const ClipPtr& k) { return k.get() == c; }) - kids.begin();
        };
        if (at(holder) < at(content)) {
            ClipPtr keep = holder->shared_from_this();
            parent->removeChild(holder);
            parent->addChildAt(keep, static_cast<size_t>(at(content)) + 1);
        }
    }
    auto held = [this](bool back) {
        (back ? backHeld : onHeld) = true;
        if (!scrollFrame_) scrollFrame_ = arm::everyFrame(scene_.runtime(), owner, [this] { SupFun(); });
    };
    Clip* up = bar->find("mcUpLeft");
    Clip* down = bar->find("mcDownRight");
    arm::listen(up, PointerType::Press, "onclickmcUpLeft2", owner, [held](PointerEvent&) { held(true); });
    arm::listen(down, PointerType::Press, "onclickmcDownRight", owner, [held](PointerEvent&) { held(false); });
    for (Clip* c : {up, down, scene_.gameClip()})
        arm::listen(c, PointerType::Release, "onclickmcDownRight2", owner, [this](PointerEvent&) { onclickmcDownRight2(); });
}

void InventoryStrip::hideinventary() {
    homeX_.fill(0);
    homeY_.fill(0);
    for (int k = 1; k <= kSlots; ++k) setSlot(k, 0);
    if (!fields_.hasSave()) {
        for (int k = 1; k <= kSlots; ++k) fields_.levelSave().set("inven" + std::to_string(k), Value::newList());
    } else {
        Value shown = fields_.field("invShownHint"), frames = fields_.field("invFrameHint");
        for (size_t j = 0; j < shown.size(); ++j) {
            int64_t k = shown.at(j).toInt(), item = frames.at(j).toInt();
            if (k >= 1 && k <= kSlots && item >= 1 && item < LastFNo) setSlot(static_cast<int>(k), static_cast<int>(item));
        }
    }
    for (int k = 1; k <= kSlots; ++k) {
        Clip* s = slot(k);
        if (!s) continue;
        s->mouseChildren = false;
        arm::listen(s, PointerType::Press, "downFun", owner, [this, k](PointerEvent&) { drag_.downFun(slot(k)); });
        if (tables_.forms.releaseEmptiesHudName)
            arm::listen(s, PointerType::Release, "mouseOut", owner, [this](PointerEvent&) { mouseOut(); });
        homeX_[k] = s->x;
        homeY_[k] = s->y;
    }
    setUpWindow();
    clock_.attachInput();
    SupFun();
}

namespace {
// A slot's place: its hit area when it has one (its picture may reach
// further), in its parent's coordinates.
Rect slotRect(const Clip& s) {
    Clip* hit = s.find("Lhit");
    Rect r = hit ? hit->boundsInParent() : s.ownBounds();
    return {s.x + r.x * s.scaleX, s.y + r.y * s.scaleY, r.w * s.scaleX, r.h * s.scaleY};
}
Rect inParentOf(const Clip& box, Rect r) {
    return {box.x + r.x * box.scaleX, box.y + r.y * box.scaleY, r.w * box.scaleX, r.h * box.scaleY};
}
constexpr double kAcross = 100000;  // the window does not bound the strip across its line
}  // namespace

// The window is where the first four slots stand when play starts, to half
// the gap beyond them; the name tags above the slots are drawn past it.
void InventoryStrip::setUpWindow() {
    window_ = {};
    Clip* content = scene_.mc("mcContent");
    Clip* box = scene_.mc("mcContent.mcContainer");
    Clip* s1 = slot(1);
    if (!content || !box || !s1) return;
    Clip* s2 = slot(2);
    const Rect r1 = slotRect(*s1);
    vertical_ = s2 && std::abs(s2->y - s1->y) > std::abs(s2->x - s1->x);
    Rect shown = r1;
    for (int k = 2; k <= 4; ++k)
        if (Clip* s = slot(k)) shown = shown.united(slotRect(*s));
    const double pitch = s2 ? std::abs(vertical_ ? s2->y - s1->y : s2->x - s1->x) : 0;
    const double pad = std::max(0.0, (pitch - (vertical_ ? r1.h : r1.w)) / 2);
    shown = inParentOf(*box, shown);
    window_ = vertical_ ? Rect{-kAcross, shown.y - pad, 2 * kAcross, shown.h + 2 * pad}
                        : Rect{shown.x - pad, -kAcross, shown.w + 2 * pad, 2 * kAcross};
    content->clipRect = window_;
    if (Clip* tags = box->find("inventoryUI")) tags->escapesClip = true;
}

bool InventoryStrip::inWindow(int k) const {
    Clip* s = slot(k);
    Clip* box = scene_.mc("mcContent.mcContainer");
    if (!s || !box || window_.empty()) return false;
    const Rect r = inParentOf(*box, slotRect(*s));
    constexpr double eps = 0.01;
    return vertical_ ? r.y >= window_.y - eps && r.y + r.h <= window_.y + window_.h + eps
                     : r.x >= window_.x - eps && r.x + r.w <= window_.x + window_.w + eps;
}

Clip* InventoryStrip::lastSlot() const {
    for (int k = kSlots; k >= 1; --k)
        if (Clip* s = slot(k)) return s;
    return nullptr;
}

void InventoryStrip::inerwindowfun() {
    for (const auto& r : tables_.startRemovals)
        if (fields_.holds(r.when)) visiblefalse(r.item);
}

void InventoryStrip::mouseOut() {
    if (Clip* name = scene_.mc("mcGamePlayUiContainer.mcGamePlayUI.txtObject")) name->setText("");
}

// --- adding an item

bool InventoryStrip::clickFunction(int item, const std::string& counter) {
    if (item < 1 || item >= LastFNo) return false;
    const int coming = (flying() ? 1 : 0) + static_cast<int>(waiting_.size());
    if (count() + coming >= kSlots) {
        std::fprintf(stderr, "[level] the inventory is full; item %d not added\n", item);
        return false;
    }
    // One flight at a time: the fly-in works on one slot and one card.
    if (flying()) waiting_.push_back({item, counter, 0});
    else startFlight(item, counter);
    return true;
}

void InventoryStrip::startFlight(int item, const std::string& counter) {
    flight_ = {item, counter, 0};
    scene_.enablefalse();
    Clip* tw = scene_.mc("_tween");
    Clip* p = scene_.mc("p_mc");
    if (tw) {
        tw->gotoAndStop(item);
        if (p) {
            tw->x = p->x;
            tw->y = p->y;
        }
        ClipPtr keep = tw->shared_from_this();
        scene_.gameClip()->removeChild(tw);
        scene_.gameClip()->addChild(keep);  // on top of the scene
        tw->visible = true;
    }
    scene_.playsound("objmove");
    if (checkEmpyplace1()) Goreverse();
    if (Clip* box = scene_.mc("mcContent.mcContainer")) {
        box->x = startX_;
        box->y = startY_;
    }
    flight_.target = checkEmpyplace();
    if (!tw) return OncompleteFunction();
    TweenTo grow;
    grow.x = tw->x;
    grow.y = tw->y;
    grow.scaleX = grow.scaleY = 4;
    arm::tween(scene_.runtime(), owner, tw->shared_from_this(), grow, 800, [this] { OncompleteFunction3(); });
}

void InventoryStrip::OncompleteFunction3() {
    Clip* tw = scene_.mc("_tween");
    if (tw) tw->visible = false;
    if (Clip* card = scene_.mc("Object_Mc")) {
        card->visible = true;
        if (Clip* pic = card->find("Invbox")) pic->gotoAndStop(flight_.item);
        if (Clip* t = card->find("Txt")) t->setText(hooks_.itemName(flight_.item));
    }
    arm::delay(scene_.runtime(), owner, 1500, [this] {
        Clip* tween = scene_.mc("_tween");
        if (Clip* card = scene_.mc("Object_Mc")) {
            card->visible = false;
            if (Clip* pic = card->find("Invbox")) pic->gotoAndStop(1);
        }
        if (!tween) return OncompleteFunction();
        tween->visible = true;
        TweenTo home;
        if (Clip* q = scene_.mc("pobjMc")) {
            home.x = q->x;
            home.y = q->y;
        }
        home.scaleX = home.scaleY = 1;
        arm::tween(scene_.runtime(), owner, tween->shared_from_this(), home, 300, [this] { OncompleteFunction(); });
    });
}

void InventoryStrip::OncompleteFunction() {
    const Flight f = flight_;
    setSlot(f.target, f.item);
    fields_.levelSave().set("inven" + std::to_string(f.target), slotEntry(f.item));
    fields_.raise(f.counter);
    if (Clip* tw = scene_.mc("_tween")) tw->visible = false;
    resume_.markSaved();
    flight_ = {};
    hooks_.OncompleteFunction1();
    SetFrame();
    if (!waiting_.empty() && !flying()) {
        Flight next = waiting_.front();
        waiting_.pop_front();
        startFlight(next.item, next.counter);
    }
}

void InventoryStrip::Goreverse() {
    for (int k = kSlots - 1; k >= 1; --k) {
        if (!placed(k)) continue;
        setSlot(k + 1, itemIn(k));
        setSlot(k, 0);
    }
}

int InventoryStrip::checkEmpyplace() const {
    for (int k = 1; k <= kSlots; ++k)
        if (!placed(k)) return k;
    return 0;
}

int InventoryStrip::checkEmpyplace1() const {
    for (int k = 1; k <= kSlots; ++k)
        if (placed(k)) return k;
    return 0;
}

void InventoryStrip::SetFrame() {
    Value shown = Value::newList(), frames = Value::newList();
    for (int k = kSlots; k >= 1; --k)
        if (placed(k)) {
            shown.push(k);
            frames.push(itemIn(k));
        }
    fields_.setField("invShownHint", shown);
    fields_.setField("invFrameHint", frames);
    cellsToFrame1();
}

// --- removing an item

void InventoryStrip::visiblefalse(int item) {
    const int64_t bound = std::min<int64_t>(fields_.num("Gobj10"), kSlots);
    for (int k = 1; k <= bound; ++k) {
        if (!placed(k) || itemIn(k) != item) continue;
        setSlot(k, 0);
        rearrange();
        return;
    }
}

void InventoryStrip::rearrange() {
    // Every item after a gap moves one slot towards slot 1, then the saved
    // form is written again from the slots (also with all 30 in use).
    std::vector<int> items;
    for (int k = 1; k <= kSlots; ++k)
        if (placed(k)) items.push_back(itemIn(k));
    for (int k = 1; k <= kSlots; ++k) setSlot(k, k <= static_cast<int>(items.size()) ? items[static_cast<size_t>(k - 1)] : 0);
    restore();
    cellsToFrame1();
}

void InventoryStrip::restore() {
    Value shown = Value::newList(), frames = Value::newList();
    for (int k = 1; k <= kSlots; ++k) {
        if (placed(k)) {
            fields_.levelSave().set("inven" + std::to_string(k), slotEntry(itemIn(k)));
            shown.push(k);
            frames.push(itemIn(k));
        } else {
            fields_.levelSave().set("inven" + std::to_string(k), Value::newList());
        }
    }
    fields_.setField("invShownHint", shown);
    fields_.setField("invFrameHint", frames);
}

// --- scrolling

void InventoryStrip::SupFun() {
    if (!scene_.gameClip()) return;
    const std::string label = scene_.gameClip()->currentLabel();
    if (label == "cong" || label == "add" || label == "start") return;
    if (Clip* card = scene_.mc("Invbox")) drag_.CFrameL = card->currentFrame();
    fields_.setField("Gobj10", kSlots);
    if (onHeld != backHeld) scrollStep();
}

void InventoryStrip::scrollStep() {
    Clip* box = scene_.mc("mcContent.mcContainer");
    if (!box || window_.empty()) return;
    // The strip scrolls along the line its slots are laid on, until the last
    // slot (on) or the first (back) stands in the window: every slot can be
    // brought into it.
    Shown<double>& axis = vertical_ ? box->y : box->x;
    Clip* last = lastSlot();
    const int lastNo = last ? static_cast<int>(Value(last->name.substr(1)).toInt()) : 1;
    bool moved = false;
    if (onHeld && !inWindow(lastNo)) axis -= 20, moved = true;
    else if (backHeld && !inWindow(1)) axis += 20, moved = true;
    // An arrow hint waiting for its item looks again after the step.
    if (moved) hints_.scrolled();
}

void InventoryStrip::onclickmcDownRight2() {
    backHeld = onHeld = false;
    arm::stopEveryFrame(scene_.runtime(), scrollFrame_);
}

}  // namespace vella

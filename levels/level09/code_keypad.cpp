#include "levels/level09/code_keypad.h"

#include "engine/arming.h"

namespace vella::level09 {

const std::vector<std::string>& CodeKeypad::keys() {
    static const std::vector<std::string> k{"bQ", "bW", "bE", "bR", "bT", "bY", "bU", "bI", "bO", "bP", "bA", "bS",
                                            "bD", "bF", "bG", "bH", "bJ", "bK", "bL", "bZ", "bX", "bC", "bV", "bB",
                                            "bN", "bM", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b0"};
    return k;
}

void CodeKeypad::arm(Clip* pad) {
    owner_.cancelAll();
    pad_ = pad ? pad->weak_from_this() : std::weak_ptr<Clip>();
    entry_.clear();
    keyLocked_ = false;
    show();
    if (!pad) return;
    const Owner& o = scene_.levelOwner();
    if (Clip* b = pad->find("btn_submit1")) arm::listen(b, PointerType::Click, "txtFun1", o, [this](PointerEvent&) { submit(); });
    if (Clip* b = pad->find("clr")) arm::listen(b, PointerType::Click, "clrfun11", o, [this](PointerEvent&) { clear(); });
    for (const std::string& k : keys())
        if (Clip* b = pad->find(k)) arm::listen(b, PointerType::Press, "butfun11", o, [this, k](PointerEvent&) { press(k); });
}

void CodeKeypad::show() {
    if (auto pad = pad_.lock())
        if (Clip* t = pad->find(field)) t->setText(entry_);
}

void CodeKeypad::press(const std::string& key) {
    scene_.playsound("clicknew1");
    if (keyLocked_) return;
    keyLocked_ = true;
    scene_.playsound("clicknew1");
    entry_ += key.substr(1);
    show();
    arm::delay(scene_.runtime(), owner_, 100, [this] { keyLocked_ = false; });
}

void CodeKeypad::clear() {
    scene_.playsound("clicknew1");
    entry_.clear();
    show();
}

void CodeKeypad::submit() {
    scene_.playsound("clicknew1");
    if (entry_ == code && (!canAccept || canAccept())) {
        if (accepted) accepted();
        return;
    }
    if (refused) refused();
    entry_.clear();
    show();
}

}  // namespace vella::level09

#include "levels/level06/level06_puzzles.h"

#include "engine/arming.h"
#include "engine/game_mc.h"

namespace vella {

namespace {
const char* kFields[] = {"Text", "Text1", "Text2", "Text3"};
}

// --- the Phone's keys

void PhoneKeys::setUp(Clip* phone) {
    phone_ = phone ? phone->weak_from_this() : std::weak_ptr<Clip>();
    if (!phone) return;
    for (int k = 1; k <= 9; ++k) {
        Clip* key = phone->find("n" + std::to_string(k));
        if (!key) continue;
        arm::listen(key, PointerType::Click, "ccfun", g_.levelOwner(), [this, k](PointerEvent&) { press(k); });
    }
    clear(phone);
}

void PhoneKeys::clear(Clip* phone) {
    st_.clear();
    count5_ = 0;
    if (Clip* lamps = phone->find("loadmc")) lamps->gotoAndStop(1);
    for (int k = 1; k <= 9; ++k)
        if (Clip* key = phone->find("n" + std::to_string(k))) key->gotoAndStop(1);
}

void PhoneKeys::press(int key) {
    ClipPtr phone = phone_.lock();
    if (!phone || (clueRead && !clueRead())) return;
    g_.enablefalse();
    g_.playsound("numcick");
    if (Clip* k = phone->find("n" + std::to_string(key))) k->gotoAndStop(2);
    st_ += "n" + std::to_string(key);
    g_.enabletrue();
    if (st_.size() > order.size() || order.compare(0, st_.size(), st_) != 0) {
        // A wrong key only clears; it does not begin a new entry.
        clear(phone.get());
        return;
    }
    ++count5_;
    if (Clip* lamps = phone->find("loadmc")) lamps->gotoAndStop(count5_);
    if (st_.size() == order.size() && entered) entered();
}

// --- the safe's keypad

void Keypad::setUp(Clip* safe) {
    safe_ = safe ? safe->weak_from_this() : std::weak_ptr<Clip>();
    if (!safe) return;
    for (int k = 1; k <= 9; ++k) {
        Clip* key = safe->find("s" + std::to_string(k));
        if (!key) continue;
        arm::listen(key, PointerType::Click, "mc55fun", g_.levelOwner(), [this, k](PointerEvent&) { press(k); });
    }
    clear(safe);
}

void Keypad::clear(Clip* safe) {
    countmc5_ = 0;
    for (const char* f : kFields)
        if (Clip* t = safe->find(f)) t->setText("");
    for (int k = 1; k <= 9; ++k)
        if (Clip* key = safe->find("s" + std::to_string(k))) key->gotoAndStop(1);
}

void Keypad::press(int key) {
    ClipPtr safe = safe_.lock();
    if (!safe || (clueRead && !clueRead()) || countmc5_ >= 4) return;
    g_.playsound("numcick");
    if (Clip* k = safe->find("s" + std::to_string(key))) k->gotoAndStop(2);
    ++countmc5_;
    for (const char* f : kFields)
        if (Clip* t = safe->find(f); t && t->text().empty()) {
            t->setText(std::to_string(key));
            break;
        }
    if (countmc5_ < 4) return;
    g_.enablefalse();
    bool ok = code.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) {
        Clip* t = safe->find(kFields[i]);
        ok = t && t->text() == code[i];
    }
    std::weak_ptr<Clip> w = safe_;
    if (ok) {
        if (right) right();
        arm::delay(g_.runtime(), g_.levelOwner(), 200, [this] {
            if (opened) opened();
        });
        return;
    }
    arm::delay(g_.runtime(), g_.levelOwner(), 200, [this, w] {
        g_.enabletrue();
        if (ClipPtr s = w.lock()) clear(s.get());
        else countmc5_ = 0;
    });
}

}  // namespace vella

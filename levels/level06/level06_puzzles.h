// The study's two code entries, the room's own: the Phone's keys, pressed in
// an order, and the safe's keypad, four digits judged at once. Neither keeps
// its entry: only the counters they raise are saved, so each starts afresh
// whenever its scene arms it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/clip.h"

namespace vella {

class GameMc;

// Keys n1..n9 of the phone: each right key lights one more lamp of `loadmc`;
// a wrong one clears the entry (no message); the whole order enters it.
class PhoneKeys {
public:
    explicit PhoneKeys(GameMc& g) : g_(g) {}

    std::string order;                // "n1n4n7..."
    std::function<bool()> clueRead;   // presses count only while it holds
    std::function<void()> entered;    // the whole order pressed

    void setUp(Clip* phone);
    void press(int key);
    const std::string& entry() const { return st_; }

private:
    void clear(Clip* phone);
    GameMc& g_;
    std::weak_ptr<Clip> phone_;
    std::string st_;
    int count5_ = 0;
};

// Keys s1..s9 of the safe write their digit into Text, Text1, Text2, Text3;
// at the fourth the code is judged, 200 ms later, input off meanwhile.
class Keypad {
public:
    explicit Keypad(GameMc& g) : g_(g) {}

    std::vector<std::string> code;   // what the four fields must read
    std::function<bool()> clueRead;
    std::function<void()> right;     // at the fourth digit, before the verdict's delay
    std::function<void()> opened;    // 200 ms after a right code

    void setUp(Clip* safe);
    void press(int key);
    int digits() const { return countmc5_; }

private:
    void clear(Clip* safe);
    GameMc& g_;
    std::weak_ptr<Clip> safe_;
    int countmc5_ = 0;
};

}  // namespace vella

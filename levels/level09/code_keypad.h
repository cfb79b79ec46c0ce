// A keypad of 36 keys (bQ..bM, b1..b0): a press adds the key's character
// (its name without the "b"), `clr` empties the entry, `btn_submit1` tries
// it. A key takes one press per 100 ms. The entry lives for the visit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella::level09 {

class CodeKeypad {
public:
    explicit CodeKeypad(LevelScene& scene) : scene_(scene) {}

    // The 36 key names, in the keyboard's rows and then the digits.
    static const std::vector<std::string>& keys();

    std::string code;
    std::string field = "txt1";  // the entry's text field in the keypad
    // Whether a right entry counts now (the code's clue has been seen).
    std::function<bool()> canAccept;
    std::function<void()> accepted;
    std::function<void()> refused;  // a wrong or early entry

    void arm(Clip* pad);
    void press(const std::string& key);
    void clear();
    void submit();
    const std::string& entry() const { return entry_; }

private:
    void show();

    LevelScene& scene_;
    std::weak_ptr<Clip> pad_;
    Owner owner_;  // the key lock's delay: ended by the next arming
    std::string entry_;
    bool keyLocked_ = false;
};

}  // namespace vella::level09

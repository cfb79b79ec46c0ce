// What a level class fills in: plain tables and a few settings. The
// mechanism that reads them is the template's (GameMc and its parts).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vella {

// Drop rule: on `view`, `target` at `stateLabel`, the held item `item`,
// `counter` below `newValue`, and the dragged slot over the target.
struct DropRule {
    std::string view;
    std::string target;  // path below gameMc
    std::string stateLabel;
    int item = 0;
    std::string counter;
    int newValue = 1;
    std::string sound;  // "" plays none
    // The input lock after the rule: true keeps it on until the target's next
    // state label releases it; false releases it at once.
    bool lockInput = true;
    // The target plays on from its next frame (false: it stays).
    bool playTarget = true;
    std::function<void()> followUp;
};

// An item removed from the strip when its condition holds.
struct ItemRemoval {
    std::function<bool()> when;
    int item = 0;
};

// A label chosen by the first condition that holds.
struct LabelRule {
    std::function<bool()> when;
    std::string label;
};

struct BagSettings {
    // resets appends the tool ids 1 to 6 to the shell's owned tools.
    bool grantsTools = true;
    // Flags a take-button tap sets for a tool (level data).
    std::map<int, std::vector<std::string>> toolFlags;
    // (tool, view) pairs on which the bag's hand points at the tool.
    std::vector<std::pair<int, std::string>> hints;
    bool glowsOffOnOpen = true;
    bool localiseLabels = true;
    bool takeHidesMessage = true;
    bool handHidesMessage = true;
    bool closeRemovesPanel = true;
};

struct MessageSettings {
    std::string sound = "hintsnd";  // "" plays none
    int64_t ms = 2000;
};

struct LevelTables {
    int levelNumber = 0;  // the root's own number when run alone
    // Story flag -> label: the first flag still false decides the first
    // screen, else the resume label.
    std::vector<std::pair<std::string, std::string>> firstScreens;
    // Hub hotspots by scene-hint number; index 0 is "".
    std::vector<std::string> main2Arr{""};
    std::map<int, std::string> examinable;  // item id -> close-up label
    std::vector<DropRule> dropRules;
    std::vector<ItemRemoval> startRemovals;    // inerwindowfun
    std::vector<ItemRemoval> closeUpRemovals;  // after a close-up's closeBtn
    std::vector<LabelRule> objectivesExits;    // "downbtn1" on "zoom45"; else "main1"
    // Item names: one list per language number 1..25, index = item id.
    std::vector<std::vector<std::string>> itemNames;
    BagSettings bag;
    MessageSettings message;
    // fcall tests the save a second time on the map it then holds.
    bool fcallTwice = true;
    // The title card's Play also starts afresh when its Continue is hidden.
    bool playFreshWhenContinueHidden = false;
    // A progress refresh after tap steps, pick-ups and locks.
    bool refreshAfterActions = false;
    // The pick-up sound of the first slot.
    std::string pickupSound = "collect";
};

}  // namespace vella

// Level 2's data, as plain tables: its items, drop rules, the nine-tile swap
// puzzle, the sigil, the story order, the progress milestones and the hint
// script. Conditions are data on the level's saved counters and flags (a
// flag reads as 0 or 1), so the tables can be read, tested and checked
// against the package without running the level.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vella::level02 {

inline constexpr int kLevel = 2;
inline constexpr const char* kPackage = "VLM_2";

// --- conditions

struct Condition {
    enum class Op { AtLeast, Below };
    std::string field;  // a counter ("puzzle3") or a flag ("pickbag_obj2")
    Op op = Op::AtLeast;
    int value = 0;
};
inline Condition atLeast(std::string field, int v) { return {std::move(field), Condition::Op::AtLeast, v}; }
inline Condition below(std::string field, int v) { return {std::move(field), Condition::Op::Below, v}; }
inline Condition isFalse(std::string flag) { return below(std::move(flag), 1); }

using AllOf = std::vector<Condition>;  // empty: always
using AnyOf = std::vector<AllOf>;      // empty: never

// `value` reads a field by name (a flag as 0 or 1).
using FieldReader = std::function<int(const std::string& field)>;
bool holds(const AllOf& all, const FieldReader& value);
bool holds(const AnyOf& any, const FieldReader& value);

// --- items

enum Item : int {
    kPhone = 1,
    kTrowel = 2,
    kKnife = 3,
    kBrush = 4,
    kGlue = 5,
    kMagnifier = 6,
    kKey = 7,
    kHandle = 8,
    kWheel = 9,
    kHammer = 10,
    kScroll = 11,
    kWheelWithHandle = 12,
};
inline constexpr int kItemCount = 12;
inline constexpr int kLanguageCount = 25;

// strInventoryObject1 to strInventoryObject25: list n is language n of the
// game's language list (1 English); entry 0 is "", entry k item k's name.
using ItemNames = std::array<const char*, kItemCount + 1>;
const std::array<ItemNames, kLanguageCount>& strInventoryObject();

// The pick-ups: where each item lies and the counter its landing raises.
struct PickUp {
    std::string view;
    std::string clip;  // below gameMc: "mc1.obj1"
    int item = 0;
    std::string counter;
};
const std::vector<PickUp>& pickUps();

// Item id -> close-up label; pressed outside a close-up, it opens there.
struct Examinable {
    int item = 0;
    std::string closeUp;
};
const std::vector<Examinable>& examinables();

// Tried in order on the view's label: the target at the state label, the
// held item, the counter below newValue.
struct DropRule {
    std::string view;
    std::string target;
    std::string stateLabel;
    int item = 0;
    std::string counter;
    int newValue = 1;
    std::string sound;  // "" plays none
};
const std::vector<DropRule>& dropRules();

// The level's own bag tools and the flag a tap on each sets.
struct BagTool {
    int tool = 0;
    std::string flag;
    std::string hintView;  // the view on which the bag's hand points at it
};
const std::vector<BagTool>& bagTools();

// --- hub

// Hub hint k -> hotspot: main1Arr holds the number, main2Arr the name.
const std::vector<std::string>& main1Arr();
const std::vector<std::string>& main2Arr();

// --- the nine-tile swap puzzle, on mc3 at "a2" in "zoom3"

struct TilePuzzle {
    std::string view = "zoom3";
    std::string clip = "mc3";
    std::string stateLabel = "a2";
    std::string counter = "puzzle3";
    int solvedValue = 2;
    int playOnFrom = 3;  // mc3 plays on from this frame once solved
    int tiles = 9;       // q1..q9; a tile's frame is the piece it shows
    // Tile qk starts on frame 10 - k.
    int startFrame(int k) const { return 10 - k; }
    // The frames q1..q9 show when the picture is whole.
    std::array<int, 9> solution{5, 3, 7, 9, 8, 4, 2, 1, 6};
    unsigned glowColor = 0xFFFFFF;
    double glowBlur = 20;
    int swapDelayMs = 200;
    int moveMs = 500;
    int checkDelayMs = 10;
    std::string pressSound = "clicknew1";
};
const TilePuzzle& tilePuzzle();

// --- sigil

struct Sigil {
    int number = 1;
    std::string view = "zoom2";
    std::string clip = "sigil";
    std::string panel = "sigil_panel";
    int panelMs = 3000;
    std::string sound = "clicknew1";
};
const Sigil& sigil();

// --- story

struct Story {
    // (flag, label): the first flag still false gives the first screen.
    std::vector<std::pair<std::string, std::string>> firstScreens;
    struct Text {
        std::string label;
        std::string clip;
        int pages = 1;
        std::string flag;  // set by its end ("" for the start text's own)
        int delayMs = 0;
        std::string next;
    };
    std::vector<Text> texts;
    struct Tick {
        std::string clip;     // obj1e
        std::string text;     // op1
        std::string counter;  // puzzle15
        AllOf when;
    };
    std::vector<Tick> ticks;
    std::string objectivesExit = "main1";
    AnyOf mid;     // M: the mid text is due
    AnyOf ending;  // E: the ending text is due
    AllOf done;    // F: progress 100
    // The hub's redirects, each tested in turn; the last that holds decides.
    std::vector<std::pair<AnyOf, std::string>> hubRedirects;
};
const Story& story();

// --- progress

struct Milestone {
    int slot = 0;
    AllOf when;  // empty: never reached
};
struct Progress {
    int slots = 7;
    double step = 14;
    std::vector<Milestone> milestones;
};
const Progress& progress();

// --- hint script

struct Hint {
    enum class Kind { HubScan, Item, GoBack, Text, TapPointer, BackGlow, Bag };
    Kind kind = Kind::BackGlow;
    int item = 0;         // Item: invDisNo; Bag: the tool
    int number = 0;       // paid kinds: zoomID, the HintKey's number
    int hub = 0;          // GoBack: the hub hint it lights
    std::string label;    // GoBack: where it goes
    int frame = 0;        // TapPointer: DummyNo; Text: the panel frame
};
struct HintRow {
    AllOf when;
    Hint hint;
};
struct HintScript {
    std::string hub = "main1";
    // Before the hub rows: seeHintArr entry := 1 while the condition holds.
    std::vector<std::pair<AllOf, int>> hubUpdates;
    // Per view label, its rows in order. The hub's last row stands for the
    // scan of hub hints 1 to N, after which the back glow shows.
    std::vector<std::pair<std::string, std::vector<HintRow>>> views;
    struct HandPath {
        std::string view;
        int item = 0;
        int frame = 0;  // of InvenHintpath_mc
    };
    std::vector<HandPath> handPaths;
    struct TextFrame {
        std::string view;
        int frame = 1;
        bool localise = true;
    };
    std::vector<TextFrame> textFrames;
    const std::vector<HintRow>* rowsFor(const std::string& view) const;
};
const HintScript& hintScript();

// The first row of the view whose condition holds (the hub's scan row stands
// for the scan, which the caller runs); null when the view has none.
const Hint* chooseHint(const std::string& view, const FieldReader& value);

}  // namespace vella::level02

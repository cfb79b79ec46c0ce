// What a level class fills in: plain tables and a few settings, the one
// schema of level data. Tests are conditions on the level's saved counters
// and flags, so a level's tables can be read, tested and checked against its
// package without running it; a hook stands in only where a test needs more
// than the fields (a clip's state). The mechanism that reads the tables is
// the template's (GameMc and its parts).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vella {

// --- conditions

// A test of one saved field: a counter ("puzzle3") or a flag
// ("pickbag_obj2", read as 0 or 1).
struct Condition {
    enum class Op { AtLeast, Below };
    std::string field;
    Op op = Op::AtLeast;
    int value = 0;
};
inline Condition atLeast(std::string field, int v) { return {std::move(field), Condition::Op::AtLeast, v}; }
inline Condition below(std::string field, int v) { return {std::move(field), Condition::Op::Below, v}; }
inline Condition isFalse(std::string flag) { return below(std::move(flag), 1); }
inline Condition isTrue(std::string flag) { return atLeast(std::move(flag), 1); }

using AllOf = std::vector<Condition>;  // empty: always
using AnyOf = std::vector<AllOf>;      // empty: never

// Reads a field by name as a number (a flag as 0 or 1).
using FieldReader = std::function<int(const std::string& field)>;
bool holds(const AllOf& all, const FieldReader& value);
bool holds(const AnyOf& any, const FieldReader& value);

// Reads the state label a scene clip stands at (its current label), by
// its path below gameMc; "" when the screen has no such clip.
using StateReader = std::function<std::string(const std::string& clip)>;

// A scene clip standing at a state label: ("mc5", "a2").
struct ClipAt {
    std::string clip;
    std::string label;
};

// A rule's test: every condition on the fields, every scene clip at its
// state label and, when given, a hook. `When{}` always holds;
// `When::neverHolds()` never does.
struct When {
    AllOf all;
    std::vector<ClipAt> states;
    std::function<bool()> hook;
    bool never = false;

    When() = default;
    When(std::initializer_list<Condition> c) : all(c) {}
    When(AllOf c) : all(std::move(c)) {}
    template <class F>
        requires std::is_invocable_r_v<bool, F&> && (!std::is_same_v<std::decay_t<F>, When>)
    When(F f) : hook(std::move(f)) {}
    static When neverHolds() {
        When w;
        w.never = true;
        return w;
    }
    // A test of clip states holds only where they can be read.
    bool holds(const FieldReader& value, const StateReader& stateOf = {}) const {
        if (never || !vella::holds(all, value)) return false;
        for (const ClipAt& at : states)
            if (!stateOf || stateOf(at.clip) != at.label) return false;
        return !hook || hook();
    }
};
// The clip at its state label, and the fields as `also` says.
inline When clipAt(std::string clip, std::string label, AllOf also = {}) {
    When w(std::move(also));
    w.states.push_back({std::move(clip), std::move(label)});
    return w;
}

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
    // The clip whose state label the rule tests, when not the target itself
    // (a socket inside a panel that stands at the label).
    std::string stateOf = "";
    // Whether the item leaves the strip (tested as the rule applies); a tool
    // that serves several targets stays until its last one.
    When usedUp = When();
    // false: the rule applies whatever the counter holds, so it can be
    // replayed.
    bool counterTest = true;
};

// An item removed from the strip when its condition holds.
struct ItemRemoval {
    When when;
    int item = 0;
};

// A label chosen by the first condition that holds.
struct LabelRule {
    When when;
    std::string label;
};

// An item lying in a scene. The template takes care of it: on `view` (when
// `stage` is given, once the scene clip that holds it, the first part of
// `clip`, stands at that state label, after the level's script for it) it
// is hidden when already taken (`counter` >= `takenAt`), else armed as a
// pick-up in `slot` (1 to 3; slot 1 plays the pick-up sound).
struct PickUp {
    std::string view;
    std::string clip;  // below gameMc: "mc1.obj1"
    int item = 0;
    std::string counter;
    int takenAt = 1;    // the counter once the item has landed
    std::string stage;  // "": on entering the view
    int slot = 1;
    // A bag tool lying in the room of a level that grants none at reset:
    // hidden once owned, else a tap puts it into the bag at once (no counter).
    bool toBag = false;
    // The scene clip whose state arms it ("" for a pick-up on entry).
    std::string scene() const { return stage.empty() ? std::string() : clip.substr(0, clip.find('.')); }
};

// A sigil the level hides: the template sets it up on entering `view`.
struct SigilSettings {
    int number = 0;  // 0: the level has none
    std::string view;
    std::string clip = "sigil";
    std::string panel = "sigil_panel";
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
    std::string openSound = "clicknew1", closeSound = "clicknew1", takeSound = "clicknew1";  // "" plays none
    bool takeHidesMessage = true;
    bool handHidesMessage = true;
    bool closeRemovesPanel = true;
};

struct MessageSettings {
    std::string sound = "hintsnd";  // "" plays none
    int64_t ms = 2000;
};

// --- hints

struct HintChoice {
    enum class Kind {
        Scene,       // a given hub hint, paid under SarrShownHint (ComeId 0)
        HubScan,     // the first visible, needed hub hotspot (ComeId 0)
        Item,        // ComeId 1
        GoBack,      // ComeId 2
        Text,        // ComeId 4
        PaidPointer, // ComeId 6: a tap pointer that is paid like an item hint
        TapPointer,  // free
        BackGlow,    // free
        Bag,         // free
        Defer,       // free back glow; leaves the script's deferred hint `number` waiting
        Nothing,
    };
    Kind kind = Kind::Nothing;
    int number = 0;     // zoomID (or the hub hint of a Scene hint)
    int item = 0;       // invDisNo
    int hub = 0;        // HID of a go-back hint
    std::string label;  // backGoLabel
    int frame = 0;      // DummyNo of a pointer
    int tool = 0;       // pickval of a bag hint

    static HintChoice make(Kind k, int number = 0) {
        HintChoice c;
        c.kind = k;
        c.number = number;
        return c;
    }
    static HintChoice scene(int hub) { return make(Kind::Scene, hub); }
    static HintChoice hubScan() { return make(Kind::HubScan); }
    static HintChoice itemHint(int item, int number) {
        HintChoice c = make(Kind::Item, number);
        c.item = item;
        return c;
    }
    static HintChoice goBack(std::string label, int hub, int number) {
        HintChoice c = make(Kind::GoBack, number);
        c.hub = hub;
        c.label = std::move(label);
        return c;
    }
    static HintChoice text(int number) { return make(Kind::Text, number); }
    static HintChoice paidPointer(int frame, int number) {
        HintChoice c = make(Kind::PaidPointer, number);
        c.frame = frame;
        return c;
    }
    static HintChoice pointer(int frame) {
        HintChoice c = make(Kind::TapPointer);
        c.frame = frame;
        return c;
    }
    static HintChoice backGlow() { return make(Kind::BackGlow); }
    // The back glow now, and deferred hint k given once the close-up closes.
    static HintChoice defer(int k) { return make(Kind::Defer, k); }
    static HintChoice bag(int tool) {
        HintChoice c = make(Kind::Bag);
        c.tool = tool;
        return c;
    }
};

struct HintRow {
    When when;  // empty: always
    HintChoice hint;
};

// Before the hub rows: seeHintArr[entry] := 1 while the test holds.
struct HubUpdate {
    When when;
    int entry = 0;
};

// An item hint a close-up's rule leaves waiting (HintChoice::defer), given
// after its close button while `due` still holds; waiting is not saved.
struct DeferredHint {
    When due;
    HintChoice hint;
};

struct TextHintFrame {
    int frame = 1;
    bool localise = true;
    // A refinement by the state of a scene clip; 0 keeps `frame`.
    std::function<int()> refine;
};

struct HintScript {
    std::string hub = "main1";
    std::vector<std::string> main1Arr{""};  // hub hint k -> hotspot number
    std::vector<HubUpdate> hubUpdates;
    std::vector<HintRow> hubRows;  // priority rows, then the scan, then the back glow
    std::map<std::string, std::vector<HintRow>> views;
    // (view, item id) -> frame of InvenHintpath_mc whose hand path applies.
    std::map<std::pair<std::string, int>, int> handPaths;
    std::map<std::string, TextHintFrame> textFrames;
    // Tried in order after a close-up closes; the first waiting and due is given.
    std::vector<DeferredHint> deferred;
    // A press on a shown tap pointer sends it to frame 1; the press still
    // reaches the scene beneath it (the pointer takes no input).
    bool pointerPressToFrame1 = false;
};

// The hint the script gives on `view`: the first row whose test holds; on
// the hub, when no row holds, the scan of the hub hints. Null when the view
// has no rows or none holds.
const HintChoice* chooseHint(const HintScript& script, const std::string& view, const FieldReader& value,
                             const StateReader& stateOf = {});

// --- progress and results

struct ProgressSettings {
    int slots = 7;
    double step = 10;  // incval a refresh stores (may carry a fraction)
    // Milestone k (index k - 1): reached when its test holds.
    std::vector<When> milestones;
    When finalState = When::neverHolds();  // shows 100 when it holds
};

struct CompletionSettings {
    // Some levels keep the level-complete clip on screen into the results.
    bool keepLevelFinishClip = false;
    // The level-complete clip's cue "s1" re-sends its text to the language.
    bool levelFinishCue = true;
    // Where the cube find "zoom91" leads once the cube is given.
    std::string cubeExit = "main1";
    // The results give the cube themselves while this chapter cannot be
    // opened yet (a level finished by a paid skip never saw "zoom91"); 0:
    // they never do.
    int cubeUnlessChapter = 0;
    // Every finish ends as a paid skip does: no results sound, no wait, input
    // on at once; a paid skip then leaves no mark in the save.
    bool quietResults = false;
};

// --- built-in puzzles

struct PuzzleView {
    std::string label;    // "zoom41"
    std::string clip;     // "puz41"
    int number = 1;       // videoID1, the skip key's puzzle number
    std::string back;     // backFrame
    std::string counter;  // the solved mark: counter >= solvedAt
    int solvedAt = 1;
    int rewardAt = 0;     // zoom10 plays on when counter >= rewardAt (else also, so input comes back)
    std::string exit;     // where the view leaves for once solved
};

// The three puzzle views "zoom41", "zoom42", "zoom43", in that order.
using PuzzleViews = std::array<PuzzleView, 3>;
inline PuzzleViews defaultPuzzleViews() {
    return {{{"zoom41", "puz41", 1, "main1", "puzzle1", 3, 2, "zoom1"},
             {"zoom42", "puz42", 2, "main1", "puzzle8", 1, 0, "main1"},
             {"zoom43", "puz43", 3, "main3", "puzzle12", 3, 2, "zoom12"}}};
}
inline bool isPuzzleView(const std::string& label) {
    for (const auto& v : defaultPuzzleViews())
        if (v.label == label) return true;
    return false;
}
// The puzzle skip panel's help text: the frame of mcHintContainer by puzzle
// number 1 to 3 (index 0 unused).
using PuzzleHelpFrames = std::array<int, 4>;
inline constexpr PuzzleHelpFrames kPuzzleHelpFrames{0, 1, 3, 5};

// --- story screens and objectives

// The text clip a pager leafs through: "zoom55" the start text, "zoom52"
// and "zoom50" the later texts; null for any other label.
inline const char* pagerClip(const std::string& label) {
    if (label == "zoom55") return "starttext";
    if (label == "zoom52") return "endtext2";
    if (label == "zoom50") return "endtext";
    return nullptr;
}

// What ends a later text: its story flag (saved), then after a delay the
// input on and the next label.
struct PagerEnd {
    std::string flag;
    int delayMs = 0;
    std::string next;
};

// A cutscene clip driven by its state labels "a1" (start) and "a2" (end).
struct Cutscene {
    std::string clip;
    bool recordResume = false;   // the screen becomes the resume label
    std::string backFrame;       // set on entry when not empty
    bool inputOnEntry = false;
    bool inputOffWhilePlaying = false;
    // A story flag set (saved) at "a1" or at "a2"; empty: none.
    std::string flag;
    bool flagAtStart = true;
    // A cutscene already seen jumps from "a1" to its end.
    bool skipWhenFlagged = false;
    // After "a2": input off for the delay, then on and the exit label.
    int exitDelayMs = 0;
    std::string exit;

    static Cutscene of(std::string clip, std::string exit) {
        Cutscene c;
        c.clip = std::move(clip);
        c.exit = std::move(exit);
        return c;
    }
};

// An objective: when its condition holds, its tick counter := value (saved)
// and its tick clip goes to frame 2.
struct TickRule {
    When when;
    std::string counter;
    std::string tick;  // obj1e, obj2e, ...
    int value = 1;
};

struct StorySettings {
    int startPages = 8;
    std::map<std::string, int> endPages{{"zoom50", 2}, {"zoom52", 2}};
    std::map<std::string, PagerEnd> endActions{{"zoom50", {"puzzlesolved2", 50, "zoom90"}},
                                               {"zoom52", {"puzzlesolved6", 300, "main1"}}};
    // By label; "zoom51" here replaces the template's dialogue cutscene.
    std::map<std::string, Cutscene> cutscenes = templateCutscenes();
    static std::map<std::string, Cutscene> templateCutscenes();
    // The dialogue cutscene of "zoom51": where it stops for its dialogue and
    // for its four text pages.
    int dialogueFrame = 43, pagesFrame = 44;
    std::vector<TickRule> ticks;
    // The story flag the objectives screen sets each time it opens, which a
    // first-screen rule may wait on; "" for a level whose screen keeps none.
    std::string shownFlag = "puzzlesolved7";
    int objectiveTexts = 2;                  // op1, op2, ...
    std::function<void()> afterTicks;        // a level's extra marks (bg frame 2, puzzle45 := 2)
    // Story screens by label and when each is due (GameMc::storyDue).
    std::map<std::string, AnyOf> due;
    // The hub's redirects, tested in turn; the last that holds decides
    // (GameMc::hubRedirect).
    std::vector<std::pair<AnyOf, std::string>> hubRedirects;
};

// The hub's hotspots by scene-hint number, from the hint order: hotspot k
// is "zoom" followed by main1Arr[k]; index 0 is "".
inline std::vector<std::string> hotspotsOf(const std::vector<std::string>& main1Arr) {
    std::vector<std::string> spots{""};
    for (size_t k = 1; k < main1Arr.size(); ++k) spots.push_back("zoom" + main1Arr[k]);
    return spots;
}

// Where a level's template works otherwise than level 2's.
struct TemplateForms {
    // "downbtn" also drops a go-back hint still waiting for its 100 ms.
    bool backDropsGoBackHint = false;
    // A release on a slot empties the HUD's item name (mouseOut).
    bool releaseEmptiesHudName = false;
    // A press that starts a drag ends a running hand hint at once.
    bool pressEndsHandHint = false;
    // The dial lock shows this message at each tap of its switches and its
    // lock button while its clue field is 0 (0: none).
    int lockClueMessage = 0;
};

struct LevelTables {
    int levelNumber = 0;  // the root's own number when run alone
    // Story flag -> label: the first flag still false decides the first
    // screen, else the resume label.
    std::vector<std::pair<std::string, std::string>> firstScreens;
    // Hub hotspots by scene-hint number; index 0 is "".
    std::vector<std::string> main2Arr{""};
    std::map<int, std::string> examinable;  // item id -> close-up label
    std::vector<PickUp> pickUps;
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

    // The hint button's rules: hub hints, rows per view, hand paths, text frames.
    HintScript hints;
    // The progress meter: slots, step, milestones and the final state.
    ProgressSettings progress;
    CompletionSettings completion;
    PuzzleViews puzzles = defaultPuzzleViews();
    PuzzleHelpFrames puzzleHelpFrames = kPuzzleHelpFrames;
    // Pagers, cutscenes and the objectives screen "zoom45".
    StorySettings story;
    SigilSettings sigil;
    TemplateForms forms;
};

}  // namespace vella

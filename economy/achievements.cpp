#include "economy/achievements.h"

#include <array>

#include "shell/shell_frames.h"

namespace vella {

namespace {

using F = RecordField;

// What unlocks achievement n. 11 and 14 are unlocked by the sliding block
// puzzle itself (AchievementFun11/14).
struct Goal {
    enum Kind { Levels, Stars, HintFreeLevels, Puzzles, SigilsFound, SigilSets, ByPuzzleCall } kind;
    int count;
};
const std::array<Goal, Achievements::kAchievements + 1> kGoals = {{
    {Goal::Levels, 0},  // index 0 unused
    {Goal::Levels, 1},       {Goal::Levels, 3},       {Goal::Levels, 5},         {Goal::Levels, 10},
    {Goal::Levels, 20},      {Goal::Levels, 50},      {Goal::Stars, 10},         {Goal::Stars, 25},
    {Goal::HintFreeLevels, 5}, {Goal::Puzzles, 1},    {Goal::ByPuzzleCall, 25},  {Goal::SigilsFound, 1},
    {Goal::SigilsFound, 5},  {Goal::ByPuzzleCall, 50}, {Goal::SigilSets, 1},     {Goal::Levels, 75},
    {Goal::Stars, 100},      {Goal::Levels, 101},
}};

Value emptyList() { return Value::newList(); }

}  // namespace

Achievements::Achievements(ShellCore& core) : CoinPart(core) {
    core.record().addFields({
        {"AchieveCount", F::Int{&AchieveCount, 0, kMaxRestoredCount, 0}},
        {"Arr_achieveFin", F::List{&Arr_achieveFin, emptyList}},
        {"Arr_isAchieve", F::List{&Arr_isAchieve, emptyList}},
        {"Arr_isAchieveGet", F::List{&Arr_isAchieveGet, emptyList}},
        {"StarBox_Count", F::Int{&StarBox_Count, 0, kMaxRestoredCount, 3}},
    });
}

void Achievements::arrived(int f) {
    switch (f) {
        case kCoremob:
            hide(shellFind("achieveMsg1"));
            coArra = Value::newList({""});
            for (int n = 1; n <= kAchievements; ++n) coArra.push(n <= 6 ? 2 : n <= 13 ? 3 : n <= 16 ? 4 : 5);
            Achieve_id = 0;
            break;
        case kPreloader: wirePopUp(); break;
        case kGameSelection: checkAchievements(); break;
        case kAchieve: buildAchieveScreen(); break;
        // A pop-up raised on the map goes with it, off the buttons of what follows.
        case kGamePage: hide(shellFind("achieveMsg1")); break;
        default: break;
    }
}

void Achievements::wirePopUp() {
    Clip* msg = shellFind("achieveMsg1");
    if (!msg) return;
    msg->addEventListener(PointerType::Click, "achieveMsg1", owner, [this](PointerEvent& e) {
        for (Clip* c = e.target; c; c = c->parent()) {
            if (c->name == "claimbtn") {
                buttonSound();
                claimAchievement(Achieve_id);
                hide(shellFind("achieveMsg1"));
                return;
            }
            if (c->name == "closeBtn") {
                buttonSound();
                hide(shellFind("achieveMsg1"));
                return;
            }
        }
    });
}

void Achievements::StarCheckFun() {
    if (StarBox_Count <= 5) show(shellFind("Starpopup"));
}

// The puzzle just counted (puzzCountArr) reaches the file either way.
void Achievements::AchievementFun11() {
    if (rec().puzzAllCount >= 25 && !achieved(11)) unlockAchievement(11);
    else save();
}

void Achievements::AchievementFun14() {
    if (rec().puzzAllCount >= 50 && !achieved(14)) unlockAchievement(14);
    else save();
}

void Achievements::unlockAchievement(int id) {
    if (id < 1 || id > kAchievements || Arr_achieveFin.contains(id)) return;
    AchieveCount += 1;
    Arr_achieveFin.push(id);
    Achieve_id = id;
    if (Clip* msg = shellFind("achieveMsg1")) {
        msg->gotoAndStop(1);
        setText(msg->find("msgtxt"), "+" + std::to_string(coArra.at(static_cast<size_t>(id)).toInt(0)));
        // What was achieved, in the words of the achievements screen.
        if (Clip* goal = msg->find("goal")) {
            goal->removeChildren();
            if (ClipPtr words = core().getClass("ach_goal" + std::to_string(id))) goal->addChild(words);
        }
        localise(msg, {"txt", "claimbtn"});
        msg->visible = true;
    }
    save();
}

void Achievements::claimAchievement(int id) {
    if (!Arr_achieveFin.contains(id) || Arr_isAchieveGet.contains(id)) return;
    Arr_isAchieveGet.push(id);
    Clip* shownIn = frame() == kAchieve ? shellFind("AchieveM.achieve_mc.txtCoins") : nullptr;
    if (auto* purse = part<CoinPurse>()) purse->addCoins(static_cast<int>(coArra.at(static_cast<size_t>(id)).toInt(0)), shownIn);
    else save();
}

int Achievements::completedLevels() const {
    int n = 0;
    for (int level = 1; level <= kLastLevel; ++level) n += rec().levelCompleted(level) ? 1 : 0;
    return n;
}

void Achievements::checkAchievements() {
    const int levels = completedLevels();
    const auto* hints = part<HintUse>();
    int hintFree = 0, sigils = 0;
    for (int level = 1; level <= kLastLevel; ++level)
        if (rec().levelCompleted(level) && !(hints && hints->hintUsedIn(level))) ++hintFree;
    for (size_t i = 1; i < rec().sigil_count.size(); ++i) sigils += rec().sigil_count.at(i).toInt(0) > 0 ? 1 : 0;
    const auto* sigilBook = part<SigilBook>();
    const int sets = sigilBook ? sigilBook->setsClaimed() : 0;
    for (int id = 1; id <= kAchievements; ++id) {
        const Goal& g = kGoals[static_cast<size_t>(id)];
        int have = 0;
        switch (g.kind) {
            case Goal::Levels: have = levels; break;
            case Goal::Stars: have = rec().SstarCount; break;
            case Goal::HintFreeLevels: have = hintFree; break;
            case Goal::Puzzles: have = rec().puzzAllCount; break;
            case Goal::SigilsFound: have = sigils; break;
            case Goal::SigilSets: have = sets; break;
            case Goal::ByPuzzleCall: continue;
        }
        if (have >= g.count) unlockAchievement(id);
    }
}

void Achievements::buildAchieveScreen() {
    Clip* holder = shellFind("AchieveM");
    if (!holder) return;
    checkAchievements();
    holder->removeChildren();
    ClipPtr screen = core().getClass("achieve_mc");
    if (!screen) return;
    screen->name = "achieve_mc";
    holder->addChild(screen);
    setText(screen->find("txtCoins"), std::to_string(rec().totalCoins));
    for (int id = 1; id <= kAchievements; ++id) {
        Clip* row = screen->find("ach" + std::to_string(id));
        if (!row) continue;
        const bool unlocked = Arr_achieveFin.contains(id);
        row->gotoAndStop(!unlocked ? 1 : Arr_isAchieveGet.contains(id) ? 3 : 2);
        if (unlocked && !Arr_isAchieve.contains(id)) Arr_isAchieve.push(id);
        row->addEventListener(PointerType::Click, "claim", owner, [this, id, row](PointerEvent&) {
            if (row->currentFrame() != 2) return;
            buttonSound();
            claimAchievement(id);
            if (Arr_isAchieveGet.contains(id)) row->gotoAndStop(3);
            setText(shellFind("AchieveM.achieve_mc.txtCoins"), std::to_string(rec().totalCoins));
        });
    }
    save();
    if (Clip* close = screen->find("close_btn"))
        close->addEventListener(PointerType::Click, "close", owner, [this](PointerEvent&) {
            buttonSound();
            core().timeline().gotoAndStop(kTitle);
        });
    if (Clip* sigils = screen->find("sigilbtn"))
        sigils->addEventListener(PointerType::Click, "sigils", owner, [this](PointerEvent&) {
            buttonSound();
            if (auto* book = part<SigilBook>()) book->showSigils();
        });
}

}  // namespace vella

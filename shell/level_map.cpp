#include "shell/level_map.h"

#include <cmath>
#include <cstdlib>

#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"
#include "shell/online_api.h"
#include "shell/screen_calls.h"

namespace vella {

namespace {
constexpr double kLastPageX = -LevelMap::kPageWidth * (LevelMap::kChapters - 1);  // -23180

// The number after the prefix of an instance name ("a17" -> 17), 0 if none.
int numberAfter(const std::string& name, char prefix) {
    if (name.size() < 2 || name[0] != prefix) return 0;
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    return std::atoi(name.c_str() + 1);
}
bool near(double a, double b) { return std::fabs(a - b) < 0.5; }
}  // namespace

void LevelMap::arrived(int frame) {
    if (frame == kGameSelection) gameselection();
}

Clip* LevelMap::strip() const { return gallery_items2 ? gallery_items2->find("levelpanel.lpan") : nullptr; }
Clip* LevelMap::button(int level) const {
    Clip* s = strip();
    return s ? s->getChildByName("a" + std::to_string(level)) : nullptr;
}
Clip* LevelMap::locker(int chapter) const {
    Clip* s = strip();
    return s ? s->find("c" + std::to_string(chapter) + ".locker") : nullptr;
}

void LevelMap::gameselection() {
    nav().hidePromoWidgets();
    Clip* reward = find("rewardPanel");
    auto* update = core().findPart<UpdateReward>();
    if (update && update->updateRewardDue()) show(reward);
    else hide(reward);
    rec().takeLevelSaveOnMap();
    if (Clip* map = TGame1()) {
        map->addFrameScript(3, owner, [this] { buildMap(); });
        map->gotoAndStop(3);
    }
    cubebarupdate();
}

void LevelMap::buildMap() {
    Clip* map = TGame1();
    if (!map) return;
    map->stop();
    Level1[0] = Level2[0] = 0;
    for (int k = 1; k <= kChapters; ++k) {
        Level1[k] = 5 * k - 4;
        Level2[k] = 5 * k;
    }
    Level1[21] = Level2[21] = 101;
    st = 0;
    turning_ = loading_ = false;
    map->setInput(true);

    if (Clip* t = map->find("cointxt")) t->setText(std::to_string(rec().totalCoins));
    onClick(map->find("coinT"), "onEarnFun", [this] { onEarnFun(); });

    // A new panel on every entry; the old one goes.
    gallery_items2 = core().getClass("levels_panel_mc");
    if (!gallery_items2) return;
    gallery_items2->name = "gallery_items2";
    if (Clip* holder = map->find("levelmc")) {
        holder->removeChildren();
        holder->addChild(gallery_items2);
    }
    gallery_items2->visible = true;
    Clip* panel = gallery_items2->find("levelpanel");
    if (!panel) return;

    if (Clip* lpan = strip()) lpan->gotoAndStop(1);
    for (const char* n : {"popupcube_need", "popupcube_avail", "cube_popup"}) hide(panel->find(n));
    onClick(panel->find("cube_popup.close_btn"), "cube_popup_close", [this] { cube_popup_close(); });
    onClick(panel->find("popupcube_need.close_btn"), "popupcube_need_close", [this] { popupcube_need_close(); });
    onClick(panel->find("popupcube_avail.yes_btn"), "popupcube_need_yes", [this] { popupcube_need_yes(); });
    onClick(panel->find("popupcube_avail.no_btn"), "popupcube_need_no", [this] { popupcube_need_no(); });

    chapter_check();
    levelCheck_fun2();
    goTotalLevel();
    onClick(panel->find("nxt"), "nxtfun", [this] { nxtfun(); });
    onClick(panel->find("pre"), "prefun", [this] { prefun(); });
    if (Clip* s2 = strip()) show(s2->find("lk1"));
    levelCheck_fun2();
    onClick(panel->find("Homebtn"), "HomebtnFun", [this] { HomebtnFun(); });
}

void LevelMap::levelCheck_fun2() {
    Clip* lpan = strip();
    if (!lpan || !gallery_items2) return;
    Clip* nxt = gallery_items2->find("levelpanel.nxt");
    Clip* pre = gallery_items2->find("levelpanel.pre");
    if (near(lpan->x, 0)) {
        show(nxt);
        hide(pre);
    } else if (near(lpan->x, kLastPageX)) {
        hide(nxt);
        show(pre);
    } else {
        show(nxt);
        show(pre);
    }

    ShellRecord& r = rec();
    // Level 1 is always reached; the next record write carries it.
    if (!r.arrWaitingRemove.contains(Value(1))) r.arrWaitingRemove.push(1);

    if (Clip* popup = gallery_items2->find("levelpanel.popup"))
        onClick(popup->find("close_btn"), "popupmsgclose", [this, popup] {
            api().btnSoundFun();
            popup->visible = false;
        });

    for (int n = 1; n <= kLastLevel; ++n) {
        Clip* a = button(n);
        if (!a) continue;
        a->gotoAndStop(1);
        onClickOf(a, "onSlideChange", [this](Clip* b) { onSlideChange(b); });
        const bool reached = r.arrWaitingRemove.contains(Value(n));
        // In this order, so current wins over completed and completed over reached.
        if (reached) a->gotoAndStop(2);
        if (r.levelCompleted(n)) a->gotoAndStop(3);
        if (r.arrcurrentLevel.contains(Value(n)) && reached) a->gotoAndStop(4);
    }
}

void LevelMap::chapter_check() {
    Clip* lpan = strip();
    if (!lpan) return;
    ShellRecord& r = rec();
    for (int k = 1; k <= kChapters; ++k) {
        Clip* c = lpan->getChildByName("c" + std::to_string(k));
        Clip* lk = locker(k);
        if (!c || !lk) continue;
        onClickOf(c, "usecube_fun", [this](Clip* tapped) { usecube_fun(tapped); });
        lk->gotoAndStop(1);
        if (r.chapterArr.contains(Value(k))) {
            lk->visible = false;
            c->removeEventListener(PointerType::Click, "usecube_fun");
        } else if (r.chapterArr_lock.contains(Value(k))) {
            lk->visible = true;
            lk->gotoAndStop(2);
        } else {
            lk->visible = true;
        }
    }
}

void LevelMap::goTotalLevel() {
    Clip* lpan = strip();
    if (!lpan) return;
    const int level = rec().ssst;
    for (int k = 1; k <= kChapters; ++k) {
        if (level >= Level1[k] && level <= Level2[k]) {
            lpan->x = -kPageWidth * (k - 1);
            lpan->y = 0;
            return;
        }
    }
}

void LevelMap::nxtfun() { turn(-kPageWidth); }
void LevelMap::prefun() { turn(kPageWidth); }

void LevelMap::turn(double by) {
    Clip* lpan = strip();
    Clip* map = TGame1();
    if (!lpan || !map || turning_) return;
    const double to = lpan->x + by;
    if (to > 0.5 || to < kLastPageX - 0.5) return;  // never past page 1 or page 20
    api().btnSoundFun();
    // Nothing on the map takes a tap until the page has turned.
    map->setInput(false);
    turning_ = true;
    TweenTo target;
    target.x = to;
    target.y = 0;
    runtime().tweens().start(owner, lpan->shared_from_this(), target, kTurnMs, Ease::Linear, [this] { Achive12(); });
}

void LevelMap::Achive12() {
    turning_ = false;
    if (Clip* map = TGame1()) map->setInput(true);
    levelCheck_fun2();
}

void LevelMap::usecube_fun(Clip* tapped) {
    if (!tapped || turning_) return;
    cb = numberAfter(tapped->name, 'c');
    Clip* panel = gallery_items2 ? gallery_items2->find("levelpanel") : nullptr;
    if (!panel || cb < 1 || cb > kChapters) return;
    Clip* lk = locker(cb);
    if (rec().totalCube == 0) show(panel->find("popupcube_need"));
    else if (lk && lk->currentFrame() == 2) show(panel->find("popupcube_avail"));
    else show(panel->find("cube_popup"));
}

void LevelMap::popupcube_need_yes() {
    ShellRecord& r = rec();
    if (cb < 1 || cb > kChapters) return;
    r.totalCube = 0;
    if (!r.chapterArr.contains(Value(cb))) r.chapterArr.push(cb);
    r.MainStorage();
    if (Clip* lk = locker(cb)) {
        lk->gotoAndStop(2);
        if (Clip* c = strip()->getChildByName("c" + std::to_string(cb)))
            c->removeEventListener(PointerType::Click, "usecube_fun");
        if (Clip* anim = lk->find("anim")) anim->gotoAndPlay(1);
        api().Playsound1("cubes");
        hide(lk->find("hand1"));
    }
    if (Clip* t = find("TGame1.cubebar.txt")) t->setText(std::to_string(r.totalCube));
    hide(gallery_items2->find("levelpanel.popupcube_avail"));
}

void LevelMap::popupcube_need_no() { hide(gallery_items2 ? gallery_items2->find("levelpanel.popupcube_avail") : nullptr); }
void LevelMap::popupcube_need_close() { hide(gallery_items2 ? gallery_items2->find("levelpanel.popupcube_need") : nullptr); }
void LevelMap::cube_popup_close() { hide(gallery_items2 ? gallery_items2->find("levelpanel.cube_popup") : nullptr); }

void LevelMap::onSlideChange(Clip* tapped) {
    // A tap while the page turns or while a level starts loading does nothing.
    if (!tapped || turning_ || loading_) return;
    api().btnSoundFun();
    st = numberAfter(tapped->name, 'a');
    if (st >= 1 && st <= kLastLevel) {
        ShellRecord& r = rec();
        r.ssst = st;
        r.arrcurrentLevel = Value::newList({"", st});
        r.MainStorage();
    }
    LoadCheck();
}

void LevelMap::LoadCheck() {
    Clip* a = button(st);
    if (!a) return;
    // Every state starts its level, also one not yet reached: that is how a
    // player who has not reached level 2 gets there.
    loading_ = true;
    levelHostOf(core()).GameLoaded();
    // A refused load (a remote level with the network down) leaves the map up.
    if (nav().screenFrame() == kGameSelection && gallery_items2 && gallery_items2->visible) loading_ = false;
}

void LevelMap::HomebtnFun() {
    if (turning_) return;
    api().btnSoundFun();
    allMcFalsefun();
    nav().goToScreen("Title");
}

void LevelMap::onEarnFun() {
    api().btnSoundFun();
    coinsOf(core()).earnCoins(0);
}

void LevelMap::allMcFalsefun() { hide(gallery_items2.get()); }

void LevelMap::leaveForLevel() {
    allMcFalsefun();
    if (Clip* m = TGame1()) m->gotoAndStop(1);
}

void LevelMap::check_chapter() { check_chapterlock(); }

void LevelMap::check_chapterlock() {
    ShellRecord& r = rec();
    const int level = r.ssst;
    if (level < 5 || level > 95 || level % 5 != 0) return;
    const int next = level / 5 + 1;
    if (r.chapterArr_lock.contains(Value(next))) return;
    r.chapterArr_lock.push(next);
    r.MainStorage();
}

void LevelMap::cubebarupdate() {
    Clip* map = TGame1();
    if (!map || map->currentFrame() != 3) return;
    if (Clip* t = map->find("cubebar.txt")) t->setText(std::to_string(rec().totalCube));
}

// What the map asks of the packages.
VELLA_NEEDS(TGame1, {"child:levelmc", "child:cointxt", "child:coinT", "child:cubebar.txt"});
// Every button and locker the map drives.
const bool kLevelPanelNeeds = [] {
    std::vector<std::string> needs = {
        "child:levelpanel.lpan.lk1", "child:levelpanel.nxt", "child:levelpanel.pre", "child:levelpanel.Homebtn",
        "child:levelpanel.popupcube_need.close_btn", "child:levelpanel.popupcube_avail.yes_btn",
        "child:levelpanel.popupcube_avail.no_btn", "child:levelpanel.cube_popup.close_btn",
        "child:levelpanel.popup.close_btn"};
    for (int n = 1; n <= kLastLevel; ++n) needs.push_back("child:levelpanel.lpan.a" + std::to_string(n));
    for (int k = 1; k <= LevelMap::kChapters; ++k) {
        const std::string c = "child:levelpanel.lpan.c" + std::to_string(k) + ".locker";
        needs.push_back(c + ".anim");
        needs.push_back(c + ".hand1");
    }
    ClassRegistry::instance().addNeeds("levels_panel_mc", std::move(needs));
    return true;
}();
VELLA_NEEDS(AppShell, {"child:TGame1", "child:rewardPanel", "symbol:levels_panel_mc", "sound:cubes"});

}  // namespace vella

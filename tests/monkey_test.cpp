// A seeded monkey on the whole program, from a first start on an empty data
// folder through the map into level 2 (or level 1, its tour taken or
// declined; or level 3, 4, 5 or 6, from a record with the levels before done), out and in
// again: taps on shown clips that take input, drags
// of strip items onto random clips, the back key,
// background and foreground, waits. It must never crash and never leave the
// input locked with nothing animating for more than 10 s of game time. And
// the level must stay finishable: whenever it is at rest on a screen of play,
// every strip item can be scrolled into the window and dragged from there,
// and nothing covers a hotspot or a drop target the level still needs.
//
//   VELLA_MONKEY_SEEDS=N    seeds 1..N (default 3)
//   VELLA_MONKEY_EVENTS=N   events a seed (default 2000)
//   VELLA_MONKEY_SEED=S     only seed S, to replay a failure
//   VELLA_MONKEY_TRACE=1    every event on stderr as it happens
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/game_mc.h"
#include "engine/tutorial.h"
#include "game_harness.h"
#include "platform/scene/tween.h"
#include "shell/common_code.h"
#include "tests/reached_record.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define VELLA_MONKEY_SANITIZER 1
#endif

using namespace vella;
using namespace vella::testing;

namespace {

// What the finishable watch asks of a level beyond what the template's tables
// tell (hub hotspots, ways back, pick-ups, drop targets). A level whose
// screens need more adds an entry under its number.
struct LevelWatch {
    // Clips of the current screen a touch must still reach (a level's own
    // puzzle pieces, say).
    std::function<void(GameMc&, std::vector<Clip*>&)> taps;
    // Screens of the level where the player plays with the strip, beside
    // the hubs, the zoom views and the close-ups.
    std::function<bool(const std::string&)> playScreen;
};

std::map<int, LevelWatch>& levelWatches() {
    static std::map<int, LevelWatch> watches{
        {2, {}},
        // Level 4's Box: its four dials, while it stands open on them unsolved.
        {4, {[](GameMc& l, std::vector<Clip*>& taps) {
                 Clip* box = l.mc("imc2");
                 if (!box || box->currentLabel() != "a2" || l.state.num("ipuzzle2") >= 2) return;
                 for (int k = 1; k <= 4; ++k)
                     if (Clip* d = box->find("a" + std::to_string(k)); d && d->isShown()) taps.push_back(d);
              },
              {}}},
        // Level 8: the Box's switches and lock button while its lock is up,
        // the wall panel's buttons once they take presses.
        {8, {[](GameMc& l, std::vector<Clip*>& out) {
                 auto add = [&](const std::string& path) {
                     if (Clip* c = l.mc(path)) out.push_back(c);
                 };
                 const std::string here = l.gameMc->currentLabel();
                 if (here == "iner1" && l.clipState("imc1") == "a2") {
                     for (int k = 1; k <= 16; ++k) add("imc1.n" + std::to_string(k));
                     add("lock1");
                 }
                 if (here == "zoom6" && l.clipState("mc6") == "a4" && l.state.num("ipuzzle2") >= 2)
                     for (int k = 1; k <= 7; ++k) add("mc6.q" + std::to_string(k));
             },
             {}}},
        // Level 5's dial locks in their views while they stand unopened on
        // their wheels, and the loose stone until it is pulled.
        {5, {[](GameMc& l, std::vector<Clip*>& taps) {
                 const std::string here = l.gameMc->currentLabel();
                 for (const auto& [view, clip, wheels, counter] :
                      {std::tuple{"zoom2", "mc2", 3, "puzzle2"}, std::tuple{"zoom6", "mc6", 5, "puzzle6"}}) {
                     Clip* c = l.mc(clip);
                     if (here != view || !c || c->currentLabel() != "a2" || l.state.num(counter) >= 2) continue;
                     for (int k = 1; k <= wheels; ++k)
                         if (Clip* n = c->find("n" + std::to_string(k)); n && n->isShown()) taps.push_back(n);
                     if (Clip* lock = l.mc("lock1"); lock && lock->isShown()) taps.push_back(lock);
                 }
                 if (Clip* stone = l.mc("mc4.mc4a"); here == "zoom4" && stone && stone->isShown())
                     taps.push_back(stone);
             },
             {}}},
        // Level 6's own pieces while each waits for its answer with its clue
        // found (its veil r put away): the tiles, the wheels' buttons, the
        // keypad and the Phone's keys.
        {6, {[](GameMc& l, std::vector<Clip*>& taps) {
                 struct Piece {
                     const char *clip, *counter, *prefix;
                     int count;
                 };
                 for (const Piece& p : {Piece{"mc3", "puzzle3", "a", 5}, Piece{"mc4", "puzzle4", "n", 9},
                                        Piece{"mc5", "puzzle5", "s", 9}, Piece{"imc1", "ipuzzle1", "n", 9}}) {
                     Clip* c = l.mc(p.clip);
                     Clip* veil = c ? c->find("r") : nullptr;
                     if (!c || c->currentLabel() != "a2" || l.state.num(p.counter) >= 2 || (veil && veil->isShown()))
                         continue;
                     for (int k = 1; k <= p.count; ++k)
                         if (Clip* b = c->find(p.prefix + std::to_string(k)); b && b->isShown()) taps.push_back(b);
                 }
             },
             {}}},
        // Level 9's own pieces: the chest's wheels, the figure's nodes, the
        // terminal's keys and tiles, each while its stage stands.
        {9, {[](GameMc& l, std::vector<Clip*>& taps) {
                 auto add = [&](const std::string& path) {
                     if (Clip* c = l.mc(path); c && c->isShown()) taps.push_back(c);
                 };
                 const std::string here = l.gameMc->currentLabel();
                 auto at = [&](const char* clip, const char* state) {
                     Clip* c = l.mc(clip);
                     return c && c->currentLabel() == state;
                 };
                 if (here == "zoom1" && at("mc1", "a2"))
                     for (const char* c : {"mc1.n1", "mc1.n2", "mc1.n3", "lock1"}) add(c);
                 if (here == "zoom2" && at("mc2", "a3"))
                     for (int k = 1; k <= 6; ++k) add("mc2.puz.q" + std::to_string(k));
                 for (const char* pad : {"mc4.conn.", "mc4.conn2."})
                     if (here == "zoom4")
                         for (const char* c : {"b1", "b8", "b0", "bQ", "clr", "btn_submit1"}) add(pad + std::string(c));
                 if (here == "zoom4" && at("mc4", "a5"))
                     for (int k = 1; k <= 9; ++k) add("mc4.puzz65.a" + std::to_string(k));
             },
             {}}},
        // Level 7's grid cells, code wheels, lock buttons and chest lid,
        // wherever they show.
        {7, {[](GameMc& l, std::vector<Clip*>& taps) {
                 for (const char* clip : {"mc3", "mc5", "mc6", "mc7"}) {
                     Clip* c = l.mc(clip);
                     if (!c || !c->isShown()) continue;
                     for (const ClipPtr& k : c->children())
                         if (k->isShown() && k->mouseEnabled && k->name.size() == 2 && k->name[1] >= '1' && k->name[1] <= '9')
                             taps.push_back(k.get());
                     if (Clip* box = c->find("box"); box && box->isShown()) taps.push_back(box);
                 }
                 for (const char* lock : {"lock1", "lock4"})
                     if (Clip* b = l.mc(lock); b && b->isShown()) taps.push_back(b);
             },
             {}}},
    };
    return watches;
}

constexpr int64_t kStuckMs = 10000;  // the longest a player may face a dead screen
constexpr size_t kRecent = 30;       // events shown with a failure
constexpr double kStageW = 1220, kStageH = 868;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Point {
    double x, y;
};

// The events of the seed that runs now, for the last words of a crash.
std::deque<std::string>* dyingWords = nullptr;
uint64_t dyingSeed = 0;

void sayLastWords() {
    if (!dyingWords) return;
    std::fprintf(stderr, "\nmonkey seed %llu died; its last events:\n", static_cast<unsigned long long>(dyingSeed));
    for (const auto& e : *dyingWords) std::fprintf(stderr, "  %s\n", e.c_str());
    std::fflush(stderr);
}

#ifndef VELLA_MONKEY_SANITIZER
extern "C" void onFatalSignal(int sig) {
    sayLastWords();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

class Monkey : public GameTest {
protected:
    uint64_t seed = 0;
    std::mt19937_64 rng;
    std::unique_ptr<TempFolder> folder;
    std::deque<std::string> recent;
    int eventNo = 0;
    int64_t stuckSince = -1;
    bool trace = envInt("VELLA_MONKEY_TRACE", 0) != 0;
    // What the seed reached, for its summary line.
    int levelEntries = 0, relaunches = 0, restingChecks = 0;
    // The level the monkey is drawn to, and for level 1 whether its tour is
    // taken (the walkthrough's head start takes it) or was declined before.
    int levelNo = 2;
    bool tourOn = true;
    std::string levelButton() const { return "lpan.a" + std::to_string(levelNo); }
    int64_t gameMs = 0;
    bool inLevel = false;
    std::set<std::string> levelLabels;

    // The last events go out before the process dies: through the
    // sanitizer's death callback in its build (its own signal handlers stay),
    // through signal handlers elsewhere.
    void SetUp() override {
        dyingWords = &recent;
#ifdef VELLA_MONKEY_SANITIZER
        __sanitizer_set_death_callback(sayLastWords);
#else
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(sig, onFatalSignal);
#endif
    }
    void TearDown() override {
        dyingWords = nullptr;
#ifndef VELLA_MONKEY_SANITIZER
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(sig, SIG_DFL);
#endif
    }

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng); }
    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }

    GameMc* level() { return dynamic_cast<GameMc*>(shell().runningLevel()); }

    std::string where() {
        std::string s = "shell \"" + shell().currentLabel() + "\"";
        if (GameMc* l = level(); l && l->gameMc) s += ", level \"" + l->gameMc->currentLabel() + "\"";
        return s;
    }
    void note(const std::string& event) {
        std::string line = "#" + std::to_string(eventNo) + " t=" + std::to_string(now()) + " " + event + "  (" + where() + ")";
        recent.push_back(line);
        if (recent.size() > kRecent) recent.pop_front();
        if (trace) std::cerr << "monkey " << seed << " " << line << std::endl;
    }

    // --- what takes input, by the runtime's pick rule

    static bool listens(const Clip* c) {
        return c->hasEventListener(PointerType::Press) || c->hasEventListener(PointerType::Release) ||
               c->hasEventListener(PointerType::Click);
    }
    // Shown clips a touch can land on (every parent passes touches on to its
    // children) and that it or a parent listens for: a level handles the
    // taps on its whole clip in one listener, by their target.
    void gather(Clip* c, bool heard, std::vector<Clip*>& out) {
        if (!c->visible) return;
        heard = heard || listens(c);
        if (c != &rt().stage() && heard && c->mouseEnabled) out.push_back(c);
        if (!c->mouseChildren) return;
        for (const auto& k : c->children()) gather(k.get(), heard, out);
    }
    std::vector<Clip*> targets() {
        std::vector<Clip*> out;
        gather(&rt().stage(), false, out);
        return out;
    }
    bool lands(Clip* c, Point p) {
        if (p.x < 0 || p.y < 0 || p.x >= kStageW || p.y >= kStageH) return false;
        Clip* t = rt().pick(p.x, p.y);
        return t && c->contains(t);
    }
    // A point on the stage where a touch lands on c or inside it: a few
    // random ones, then the centre and a grid as the driver tries them.
    std::optional<Point> landing(Clip* c, int randomTries, bool grid = true) {
        Rect r = c->stageBounds();
        if (r.empty()) return std::nullopt;
        for (int i = 0; i < randomTries; ++i) {
            Point p{r.x + r.w * uniform(), r.y + r.h * uniform()};
            if (lands(c, p)) return p;
        }
        for (int step = 0; step < (grid ? 49 : 1); ++step) {
            double fx = step == 0 ? 0.5 : (1 + (step - 1) % 7) / 8.0;
            double fy = step == 0 ? 0.5 : (1 + (step - 1) / 7 % 7) / 8.0;
            Point p{r.x + r.w * fx, r.y + r.h * fy};
            if (lands(c, p)) return p;
        }
        return std::nullopt;
    }
    Clip* shownNamed(const std::string& path) {
        for (Clip* c : driver().matches(path))
            if (c->isShown()) return c;
        return nullptr;
    }

    // --- the dead screen: input locked with nothing animating

    static bool anyPlaying(const Clip* c) {
        if (c->isPlaying() && c->totalFrames() > 1) return true;
        for (const auto& k : c->children())
            if (anyPlaying(k.get())) return true;
        return false;
    }
    // Nothing moves on by itself within the window: no tween runs, no clip
    // on the stage plays, no one-shot timer is due (clocks and polls repeat
    // for ever and do not count).
    bool quiet() {
        if (rt().tweens().activeCount() > 0) return false;
        int64_t due = rt().scheduler().nextOneShotDue();
        if (due >= 0 && due - now() <= kStuckMs) return false;
        return !anyPlaying(&rt().stage());
    }
    // The level's lock is on, or no shown clip anywhere takes a touch. The
    // topmost clips' centres first: they are the likeliest to take one.
    bool inputLocked() {
        if (GameMc* l = level(); l && l->inputLocked()) return true;
        auto all = targets();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (landing(*it, 0, false)) return false;
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (landing(*it, 0)) return false;
        return true;
    }
    // Sets `dead` once the input has been locked with nothing animating for
    // longer than the window.
    void check() {
        if (!quiet() || !inputLocked()) {
            stuckSince = -1;
            return;
        }
        if (stuckSince < 0) stuckSince = now();
        if (now() - stuckSince <= kStuckMs || !dead.empty()) return;
        std::ostringstream o;
        o << "the input has been locked with nothing animating since t=" << stuckSince << " (now t=" << now()
          << ", event " << eventNo << ", " << where()
          << (level() && level()->inputLocked() ? ", the level's lock on" : ", nothing takes a touch") << ")";
        fail(o.str());
    }
    // The failure of a watch, with the seed, the line that replays it and
    // the last events.
    void fail(const std::string& what) {
        if (!dead.empty()) return;
        std::ostringstream o;
        o << "monkey seed " << seed << ": " << what << "\n"
          << "replay: VELLA_MONKEY_SEED=" << seed << " VELLA_MONKEY_EVENTS=" << eventNo
          << " VELLA_MONKEY_TRACE=1 vella_tests --gtest_filter='Monkey.Random*'\nlast events:\n";
        for (const auto& e : recent) o << "  " << e << "\n";
        dead = o.str();
    }
    std::string dead;

    // --- the level stays finishable

    static bool sceneLabel(const std::string& l) {
        if (l.rfind("main", 0) == 0 || l.rfind("iner", 0) == 0) return true;
        if (l.rfind("zoom", 0) != 0) return false;
        const int n = std::atoi(l.c_str() + 4);
        return n > 0 && !(n >= 41 && n <= 45) && !(n >= 50 && n <= 55) && n != 90 && n != 91;
    }
    static bool empty(Clip* c) { return !c || c->children().empty(); }
    // Shown and something in it listens for touches.
    static bool heard(const Clip* c) {
        if (!c->visible) return false;
        if (listens(c)) return true;
        for (const auto& k : c->children())
            if (heard(k.get())) return true;
        return false;
    }
    // The level waits for the player on a screen of play: nothing in flight,
    // no lock, no pause, no panel or message over it, nothing of the shell
    // above it taking touches.
    bool atRest(GameMc& l) {
        const std::string here = l.gameMc->currentLabel();
        const LevelWatch* w = watchOf(l);
        if (!sceneLabel(here) && !(w && w->playScreen && w->playScreen(here))) return false;
        if (l.inputLocked() || l.strip.flying() || l.drag.clicked || rt().tweens().activeCount() > 0) return false;
        if (l.objCommon && l.objCommon->pausevar) return false;
        for (const char* panel : {"mcHintContainer", "Mtxt", "sharedPopup"})
            if (Clip* c = l.mc(panel); c && c->isShown()) return false;
        for (const char* holder : {"bagUI", "Smc", "scont"})
            if (Clip* c = l.mc(holder); c && c->isShown() && !empty(c)) return false;
        Clip& doc = shell();
        bool above = false;
        for (const auto& k : doc.children()) {
            if (k->name == "MC") {
                above = true;
                continue;
            }
            if (above && heard(k.get()) && landing(k.get(), 0)) return false;
        }
        return true;
    }
    const LevelWatch* watchOf(GameMc& l) {
        auto it = levelWatches().find(l.walkNO);
        return it == levelWatches().end() ? nullptr : &it->second;
    }
    bool takesTouch(Clip* c, std::optional<Rect> within = std::nullopt) {
        Rect r = c->stageBounds();
        if (within) {
            double x0 = std::max(r.x, within->x), y0 = std::max(r.y, within->y);
            double x1 = std::min(r.x + r.w, within->x + within->w), y1 = std::min(r.y + r.h, within->y + within->h);
            if (x1 <= x0 || y1 <= y0) return false;
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        for (int step = 0; step < 49; ++step) {
            double fx = step == 0 ? 0.5 : (1 + (step - 1) % 7) / 8.0;
            double fy = step == 0 ? 0.5 : (1 + (step - 1) / 7 % 7) / 8.0;
            if (lands(c, {r.x + r.w * fx, r.y + r.h * fy})) return true;
        }
        return false;
    }
    // Slot k lies in the window, takes the press and starts a drag that goes on.
    bool usable(GameMc& l, int k) {
        InventoryStrip& s = l.strip;
        Clip* slot = s.slot(k);
        if (!slot || !slot->isShown() || !s.inWindow(k)) return false;
        if (!takesTouch(slot)) return false;
        auto over = [&](const char* n) {
            Clip* c = l.mc(n);
            Clip* hit = slot->find("Lhit");
            return c && (hit ? hit : slot)->hitTestObject(*c);
        };
        return (over("DragMc") || over("DragMc2")) && !(over("Drag") && over("Drag2") && over("Drag32"));
    }
    // Walks the strip from its start as far as the on-arrow takes it and
    // puts it back: every occupied slot must be usable somewhere on the way.
    std::string stripProblem(GameMc& l) {
        InventoryStrip& s = l.strip;
        Clip* box = l.mc("mcContent.mcContainer");
        if (!box || s.count() == 0) return "";
        Clip* bar = l.mc("scrollMc");
        for (const char* arrow : {"mcUpLeft", "mcDownRight"}) {
            Clip* a = bar && !bar->children().empty() ? bar->children().front()->find(arrow) : nullptr;
            if (!a || !takesTouch(a)) return std::string("the strip's arrow ") + arrow + " is covered";
        }
        std::set<int> pending;
        for (int k = 1; k <= InventoryStrip::kSlots; ++k)
            if (s.placed(k)) pending.insert(k);
        Shown<double>& axis = s.vertical() ? box->y : box->x;
        const double was = axis;
        axis = s.vertical() ? s.startY() : s.startX();
        for (int step = 0; step < 1000 && !pending.empty(); ++step) {
            for (auto it = pending.begin(); it != pending.end();) it = usable(l, *it) ? pending.erase(it) : std::next(it);
            if (s.inWindow(InventoryStrip::kSlots)) break;  // where the on-arrow stops
            axis -= 20;
        }
        axis = was;
        if (pending.empty()) return "";
        const int k = *pending.begin();
        return "strip slot " + std::to_string(k) + " (item " + std::to_string(s.itemIn(k)) +
               ") can never be scrolled into the window and dragged from there";
    }
    // What the current screen still needs: the hub's hotspots, the ways
    // back, the level's own, and the targets of drop rules not yet used.
    std::string coveredProblem(GameMc& l) {
        std::vector<Clip*> taps;
        for (const auto& name : l.tables.main2Arr)
            if (!name.empty())
                if (Clip* c = l.mc(name); c && c->isShown() && c->mouseEnabled) taps.push_back(c);
        for (const char* back : {"downbtn", "closeBtn"})
            if (Clip* c = l.mc(back); c && c->isShown() && c->mouseEnabled) taps.push_back(c);
        const std::string here = l.gameMc->currentLabel();
        for (const auto& p : l.tables.pickUps)
            if (p.view == here && l.state.num(p.counter) < p.takenAt)
                if (Clip* c = l.mc(p.clip); c && c->isShown() && c->mouseEnabled) taps.push_back(c);
        if (const LevelWatch* w = watchOf(l); w && w->taps) w->taps(l, taps);
        for (Clip* c : taps)
            if (!takesTouch(c)) return c->path() + " is needed but covered where it shows";
        Rect area;
        for (const char* n : {"DragMc", "DragMc2"})
            if (Clip* c = l.mc(n)) area = area.united(c->stageBounds());
        for (const auto& r : l.tables.dropRules) {
            if (r.view != here || l.state.num(r.counter) >= r.newValue) continue;
            Clip* t = l.mc(r.target);
            if (!t || !t->isShown() || t->currentLabel() != r.stateLabel) continue;
            if (!takesTouch(t, area)) return "drop target " + t->path() + " is needed but covered where items can go";
        }
        return "";
    }
    void checkFinishable() {
        GameMc* l = level();
        if (!dead.empty() || !l || !l->gameMc || !atRest(*l)) return;
        ++restingChecks;
        std::string why = stripProblem(*l);
        if (why.empty()) why = coveredProblem(*l);
        if (!why.empty()) fail("level " + std::to_string(l->walkNO) + " can no longer be finished: " + why + " (event " +
                               std::to_string(eventNo) + ", " + where() + ")");
    }

    // --- moving the game on

    void frames(int n) { rt().advance(rt().frameMs() * n); }
    void waitChecked(int64_t ms) {
        for (int64_t left = ms; left > 0 && dead.empty(); left -= 250) {
            rt().advance(std::min<int64_t>(left, 250));
            check();
        }
    }
    void tapAt(Point p, int holdFrames) {
        rt().pointerMove(p.x, p.y);
        rt().pointerDown(p.x, p.y);
        if (holdFrames > 0) frames(holdFrames);
        rt().pointerUp(p.x, p.y);
        frames(1);
    }
    void dragAlong(Point a, Point b) {
        rt().pointerMove(a.x, a.y);
        rt().pointerDown(a.x, a.y);
        frames(1);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            rt().pointerMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
            frames(1);
        }
        rt().pointerUp(b.x, b.y);
        frames(1);
    }

    bool tapSomething() {
        auto all = targets();
        for (int tries = 0; tries < 8 && !all.empty(); ++tries) {
            Clip* c = all[below(static_cast<int>(all.size()))];
            if (auto p = landing(c, 4, false)) {
                int hold = below(4) == 0 ? 1 + below(20) : 0;
                note("tap " + c->path() + " at " + std::to_string(int(p->x)) + "," + std::to_string(int(p->y)) +
                     (hold ? " held " + std::to_string(hold) + " frames" : ""));
                tapAt(*p, hold);
                return true;
            }
        }
        return false;
    }
    bool dragStripItem() {
        GameMc* l = level();
        if (!l) return false;
        std::vector<Clip*> items;
        for (int k = 1; k <= InventoryStrip::kSlots; ++k)
            if (Clip* s = l->strip.slot(k); s && l->strip.placed(k) && s->isShown()) items.push_back(s);
        if (items.empty()) return false;
        Clip* item = items[below(static_cast<int>(items.size()))];
        auto from = landing(item, 6);
        if (!from) return false;
        auto all = targets();
        Clip* onto = all.empty() ? nullptr : all[below(static_cast<int>(all.size()))];
        std::optional<Point> to = onto ? landing(onto, 6) : std::nullopt;
        if (!to) to = Point{kStageW * uniform(), kStageH * uniform()};
        note("drag " + item->path() + " onto " + (onto ? onto->path() : std::string("the stage")) + " at " +
             std::to_string(int(to->x)) + "," + std::to_string(int(to->y)));
        dragAlong(*from, *to);
        return true;
    }
    void wait() {
        int64_t ms = below(10) == 0 ? 3000 + below(12000) : 50 + below(1500);
        note("wait " + std::to_string(ms));
        waitChecked(ms);
    }

    void step() {
        // The way to the level (the title's start button, the map's button
        // of the level) weighs heavily, so the monkey gets into it often.
        const std::string button = levelButton();
        for (const auto& [path, weight] : {std::pair{std::string("start_mc"), 0.3}, std::pair{button, 0.4}}) {
            Clip* c = shownNamed(path);
            if (!c || uniform() >= weight) continue;
            if (auto p = landing(c, 4)) {
                note(std::string("tap ") + path);
                tapAt(*p, 0);
                return;
            }
        }
        // Items in the strip are few and far between: when there are some,
        // a good share of the events drag them somewhere.
        if (uniform() < 0.25 && dragStripItem()) return;
        double r = uniform();
        if (r < 0.70) {
            if (tapSomething()) return;
        } else if (r < 0.72) {
            note("back");
            rt().back();
            frames(1);
            return;
        } else if (r < 0.74) {
            int64_t away = below(3000);
            note("background for " + std::to_string(away) + " ms, then foreground");
            rt().deactivate();
            rt().advance(away);
            rt().activate();
            frames(1);
            return;
        } else if (r < 0.80) {
            Point p{kStageW * uniform(), kStageH * uniform()};
            note("tap at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
            tapAt(p, 0);
            return;
        }
        wait();
    }

    void relaunchIfClosed() {
        if (!rt().closeRequested()) return;
        note("the game closed itself: start it again on the same data folder");
        ++relaunches;
        gameMs += now();
        inLevel = false;
        boot();
    }
    void track() {
        GameMc* l = level();
        if (l && !inLevel) ++levelEntries;
        inLevel = l != nullptr;
        if (l && l->gameMc) levelLabels.insert(l->gameMc->currentLabel());
    }

    // Half the seeds first play the level's walkthrough for a stretch of
    // random length, so the monkey also starts from deep in the level: items
    // in the strip, a puzzle begun, a close-up open. With level 1's tour on,
    // every seed plays at least until the tour is taken.
    void headStart() {
        const bool tour = levelNo == 1 && tourOn;
        if (below(2) != 0 && !tour) return;
        std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level0" + std::to_string(levelNo) + "/walkthrough.play");
        std::vector<std::string> lines;
        int taken = -1;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("screenshot", 0) == 0) continue;
            // The tour was declined before: its offer does not come.
            if (l == "tap tourYes" && !tourOn) continue;
            if (l == "tap tourYes") taken = static_cast<int>(lines.size());
            lines.push_back(l);
        }
        ASSERT_FALSE(lines.empty());
        int upTo = below(static_cast<int>(lines.size()) + 1);
        if (tour) upTo = std::max(upTo, taken + 1);
        for (int i = 0; i < upTo; ++i) {
            if (lines[i].empty() || lines[i][0] == '#') continue;
            // The achievement a finished level earns shows only after one.
            if (lines[i].rfind("tap achieveMsg1", 0) == 0 && !shownNamed("achieveMsg1")) continue;
            // ...and one the record's finished levels earned is claimed before the level's button.
            if (lines[i].rfind("tap lpan.", 0) == 0 && shownNamed("achieveMsg1")) {
                ASSERT_TRUE(driver().runLine("tap achieveMsg1.claimbtn")) << driver().error();
            }
            note("walkthrough: " + lines[i]);
            ASSERT_TRUE(driver().runLine(lines[i])) << "walkthrough line \"" << lines[i] << "\": " << driver().error();
        }
    }

    void play(uint64_t s, int events) {
        seed = s;
        dyingSeed = s;
        rng.seed(s);
        recent.clear();
        stuckSince = -1;
        dead.clear();
        levelEntries = relaunches = restingChecks = 0;
        gameMs = 0;
        inLevel = false;
        levelLabels.clear();
        folder = std::make_unique<TempFolder>();
        dataFolder = folder.get();
        // A later level is played by a player who has finished those before.
        if (levelNo > 2) writeRecordReaching(folder->path(), levelNo);
        std::cerr << "monkey seed " << s << ": " << events << " events" << std::endl;
        boot();
        if (levelNo == 1 && !tourOn) shell().setLevelOpen1();
        headStart();
        for (eventNo = 1; eventNo <= events && dead.empty() && !HasFatalFailure(); ++eventNo) {
            step();
            check();
            checkFinishable();
            track();
            relaunchIfClosed();
        }
        if (!dead.empty()) ADD_FAILURE() << dead;
        gameMs += now();
        std::string screens;
        for (const auto& l : levelLabels) screens += " " + l;
        std::cerr << "monkey seed " << s << ": " << levelEntries << " entries into level " << levelNo << ", " << relaunches
                  << " relaunches, " << gameMs / 1000 << " s of game time, " << restingChecks
                  << " checks that the level stays finishable; level screens:" << screens << std::endl;
        game.reset();
        dataFolder = &data;
    }

    // The seeds of the environment (default 1 to 3), each played in turn.
    void playSeeds() {
        const int events = envInt("VELLA_MONKEY_EVENTS", 2000);
        std::vector<uint64_t> seeds;
        if (int one = envInt("VELLA_MONKEY_SEED", 0); one > 0) {
            seeds.push_back(static_cast<uint64_t>(one));
        } else {
            for (int s = 1; s <= envInt("VELLA_MONKEY_SEEDS", 3); ++s) seeds.push_back(static_cast<uint64_t>(s));
        }
        int entries = 0;
        for (uint64_t s : seeds) {
            play(s, events);
            entries += levelEntries;
            if (HasFatalFailure()) return;
        }
        // A monkey that never got in tested only the map.
        EXPECT_GT(entries, 0) << "no seed entered level " << levelNo;
    }
};

TEST_F(Monkey, RandomPlayOverTheMapAndLevel2NeverLeavesTheInputDead) { playSeeds(); }

TEST_F(Monkey, RandomPlayOverLevel1WithItsTourTakenNeverLeavesTheInputDead) {
    levelNo = 1;
    tourOn = true;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverLevel1WithItsTourDeclinedNeverLeavesTheInputDead) {
    levelNo = 1;
    tourOn = false;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel3NeverLeavesTheInputDead) {
    levelNo = 3;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel4NeverLeavesTheInputDead) {
    levelNo = 4;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel5NeverLeavesTheInputDead) {
    levelNo = 5;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel6NeverLeavesTheInputDead) {
    levelNo = 6;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel9NeverLeavesTheInputDead) {
    levelNo = 9;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel8NeverLeavesTheInputDead) {
    levelNo = 8;
    playSeeds();
}

TEST_F(Monkey, RandomPlayOverTheMapAndLevel7NeverLeavesTheInputDead) {
    levelNo = 7;
    playSeeds();
}

// The watch itself: the title with every touch cut off is seen as dead once
// the window has passed, and the same title left alone is not.
TEST_F(Monkey, SeesADeadScreenAndOnlyThat) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "touches cut off" : "left alone");
        dead.clear();
        stuckSince = -1;
        folder = std::make_unique<TempFolder>();
        dataFolder = folder.get();
        boot();
        ASSERT_TRUE(reachTitle());
        if (cut) rt().stage().mouseChildren = false;
        waitChecked(kStuckMs + 2000);
        if (cut) {
            EXPECT_NE(dead.find("nothing takes a touch"), std::string::npos) << "no report";
        } else {
            EXPECT_EQ(dead, "");
        }
        game.reset();
    }
    dataFolder = &data;
}

// The second watch itself: level 2 at rest in its hub with more items than
// the window shows passes; a clip laid over a hotspot, or over the strip's
// window, is seen.
TEST_F(Monkey, SeesALevelThatCanNoLongerBeFinishedAndOnlyThat) {
    struct Case {
        const char* name;
        std::function<Rect(GameMc&)> cover;  // stage box laid over the level, none when empty
        const char* report;
    } cases[] = {
        {"left alone", [](GameMc&) { return Rect{}; }, ""},
        {"a hotspot covered", [](GameMc& l) { return l.mc("zoom1")->stageBounds(); }, "zoom1 is needed but covered"},
        {"the strip's window covered",
         [](GameMc& l) {
             Clip* c = l.mc("mcContent");
             Rect w = l.strip.window();
             return Rect{c->x + w.x, c->stageBounds().y, w.w, c->stageBounds().h};
         },
         "can never be scrolled into the window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dead.clear();
        folder = std::make_unique<TempFolder>();
        dataFolder = folder.get();
        boot();
        std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level02/walkthrough.play");
        for (std::string l; std::getline(in, l) && l != "tap zoom2";)
            if (!l.empty() && l[0] != '#' && l.rfind("screenshot", 0) != 0) {
                ASSERT_TRUE(driver().runLine(l)) << l;
            }
        GameMc* l = level();
        ASSERT_NE(l, nullptr);
        for (int item : {1, 2, 3, 4, 5, 6}) rt().handle([&] { l->strip.clickFunction(item, "Gobj1"); });
        rt().advance(6 * 2700);
        ASSERT_TRUE(atRest(*l));
        if (Rect r = c.cover(*l); !r.empty()) {
            auto lid = std::make_shared<Clip>();
            Drawing d;
            d.box = r;
            d.fill = Color{0, 0, 0, 255};
            lid->drawings.push_back(d);
            l->gameMc->addChild(lid);
        }
        checkFinishable();
        if (*c.report) {
            EXPECT_NE(dead.find(c.report), std::string::npos) << dead;
            EXPECT_NE(dead.find("replay: VELLA_MONKEY_SEED="), std::string::npos);
        } else {
            EXPECT_EQ(dead, "");
        }
        game.reset();
    }
    dataFolder = &data;
}

}  // namespace

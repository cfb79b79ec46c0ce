#include "levels/level07/game_mc_7.h"

#include "engine/arming.h"
#include "levels/level07/level07_data.h"
#include "platform/scene/library.h"

namespace vella {

using namespace level07;

namespace {

std::string numbered(const std::string& stem, int k) { return stem + std::to_string(k); }

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom6", "zoom7", "mc1", "mc1.obj8", "mc2", "mc3", "mc4", "mc5", "mc6", "mc6.box",
          "mc6.a1", "mc6.a2", "mc7", "mc7.obj9", "imc1", "lock1", "lock4", "mc3_new", "new_mc6", "new_mc7", "downbtn",
          "closeBtn", "downbtn1", "downbtn1.play_text", "downbtn1.continue_text", "bg", "objective", "obj1e", "obj2e",
          "op1", "op2", "endtext", "Mtxt", "hand1", "Level_comc", "congUI"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 9; ++k)
        for (const char* cell : {"mc3.a", "mc3.b", "mc3.c", "mc5.c"}) n.push_back("child:gameMc." + numbered(cell, k));
    for (int k = 1; k <= 4; ++k) n.push_back("child:gameMc." + numbered("mc7.a", k));
    return n;
}

// The chest's three codes, one a stage: its state label, the setting, the
// counter it sets and where the chest goes then ("" plays on).
struct CodeStage {
    const char* label;
    std::vector<int> code;
    int solvedAt;
    const char* next;
};
const CodeStage kStages[] = {{"a3", {2, 3}, 3, "a4"}, {"a5", {7, 1}, 5, "a6"}, {"a7", {3, 6}, 7, ""}};

}  // namespace

VELLA_CLASS(GameMc_7, (needs()));

GameMc_7::GameMc_7() {
    tables = level07::tables();
    // The chest's three codes share one text, on a page of their own each.
    tables.hints.textFrames["zoom6"].refine = [this] {
        const std::string at = clipState("mc6");
        return at == "a5" ? 11 : at == "a7" ? 12 : 0;
    };
}

void GameMc_7::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] {
        nav.plainView("main1");
        bindDrawer(mc("mc1"));
    });
    handle("zoom2", [this] {
        nav.plainView("main1");
        Clip* mc2 = mc("mc2");
        nav.bindStates(mc2, {{"a1",
                              [this, mc2] {
                                  mc2->stop();
                                  actions.tapStepAt(mc2, "puzzle2", 1, "a2", "clicknew1");
                              }},
                             {"a2", [this, mc2] { stateStep(mc2); }}});
    });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] {
        nav.plainView("main1");
        if (Clip* h = mc("hand1")) h->visible = false;
        // The window's step ends at "a4": input comes back there.
        Clip* mc4 = mc("mc4");
        nav.bindStates(mc4, {{"a3", [this, mc4] { stateStep(mc4); }}, {"a4", [this, mc4] { stateStep(mc4); }}});
    });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("zoom7", [this] { zoom7Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_7::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_7::bindDrawer(Clip* mc1) {
    if (!mc1) return;
    nav.bindStates(mc1, {{"a1",
                          [this, mc1] {
                              mc1->stop();
                              actions.tapStepAt(mc1, "puzzle1", 1, "a2", "clicknew1");
                          }},
                         {"a2", [this, mc1] { stateStep(mc1); }}});
}

// --- the hub

void GameMc_7::main1Handler() {
    nav.recordResume();
    loaderinc();
    hintloadfun();
    if (Clip* m = mc("Mtxt")) m->gotoAndStop(10);
    bindDrawer(mc("mc1"));
    auto hide = [this](const char* path, bool when) {
        if (Clip* c = mc(path); c && when) c->visible = false;
    };
    auto frame = [this](const char* path, int f) {
        if (Clip* c = mc(path)) c->gotoAndStop(f);
    };
    auto& done = hints.seeHintArr;
    const int64_t p1 = state.num("puzzle1"), p2 = state.num("puzzle2"), p3 = state.num("puzzle3"),
                  p6 = state.num("puzzle6"), p7 = state.num("puzzle7");
    hide("zoom1", p1 >= 2);
    if (p2 >= 1) done[2] = 1;
    hide("zoom2", p3 >= 6);
    frame("mc3_new", p3 < 2 ? 1 : p3 < 4 ? 2 : p3 < 6 ? 3 : 4);
    hide("zoom3", p6 >= 7);
    if (p3 >= 7) done[3] = 1;
    frame("new_mc6", p6 < 1 ? 1 : p6 < 7 ? 3 : p6 < 8 ? 10 : 13);
    hide("zoom6", p7 >= 2);
    if (p6 >= 8) done[4] = 1;
    frame("new_mc7", p7 < 2 ? 1 : p7 == 2 ? 2 : 3);
    hide("zoom7", p7 >= 3);
    // Read and the objectives seen: on to the closing text.
    const bool over = state.num("puzzle45") >= 1 && state.num("ipuzzle1") >= 1;
    loaderinc();
    hintloadfun();
    if (over) nav.go("zoom50");
}

// --- the wall panel: three grids, then the Magnifier over the clue

void GameMc_7::zoom3Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    if (state.num("puzzle2") < 1) actions.Mcfun(2);
    Clip* mc3 = mc("mc3");
    if (!mc3) return;
    const Grid grids[] = {{'a', 5, "puzzle3", 2, "clicknew1"}, {'b', 4, "puzzle3", 4, "clicknew1"},
                          {'c', 9, "puzzle3", 6, "clicknew1"}};
    std::map<std::string, std::function<void()>> s;
    s["a1"] = [this, mc3] {
        mc3->stop();
        actions.tapStepAt(mc3, "puzzle3", 1, "a2", "clicknew1");
    };
    for (int g = 0; g < 3; ++g) {
        const int grid = 2 * g + 2;
        const Grid spec = grids[g];
        s[numbered("a", grid)] = [this, mc3, grid, spec] {
            stateStep(mc3);
            if (state.num("puzzle3") >= grid) mc3->gotoAndStop(numbered("a", grid + 1));
            else armGrid(mc3, spec);
        };
        if (g < 2)
            s[numbered("a", grid + 1)] = [this, mc3, grid] {
                stateStep(mc3);
                actions.tapStepAt(mc3, "puzzle3", grid + 1, numbered("a", grid + 2), "clicknew1");
            };
    }
    s["a7"] = [this, mc3] {
        stateStep(mc3);
        if (!state.flag("puzzlesolved20")) actions.Mcfun(6);
    };
    s["a8"] = [mc3] { mc3->gotoAndStop("a7"); };
    nav.bindStates(mc3, s);
}

// --- the floor hatch: a tap, a grid, the Magnifier

void GameMc_7::zoom5Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    Clip* mc5 = mc("mc5");
    nav.bindStates(mc5, {{"a1",
                          [this, mc5] {
                              stateStep(mc5);
                              actions.tapStepAt(mc5, "puzzle5", 1, "a2", "clicknew1");
                          }},
                         {"a2",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("puzzle5") >= 2) mc5->gotoAndStop("a3");
                              else armGrid(mc5, {'c', 9, "puzzle5", 2, ""});
                          }},
                         {"a3",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("puzzle5") >= 3) mc5->gotoAndStop("a4");
                          }},
                         {"a4", [this, mc5] { stateStep(mc5); }}});
}

// --- the chest: the Key, three codes behind three taps, the lid

void GameMc_7::zoom6Handler() {
    nav.plainView("main1");
    if (state.num("puzzle3") < 7) actions.Mcfun(2);
    Clip* mc6 = mc("mc6");
    if (!mc6) return;
    auto lock = [this](bool shown) {
        if (Clip* l = mc("lock1")) l->visible = shown;
    };
    std::map<std::string, std::function<void()>> s;
    s["a1"] = [this, mc6, lock] {
        stateStep(mc6);
        lock(false);
        if (state.num("puzzle6") >= 1) mc6->gotoAndStop("a2");
    };
    for (const CodeStage& c : kStages) {
        const int tapAt = c.solvedAt - 1;
        // The tap before the code.
        s[numbered("a", tapAt)] = [this, mc6, lock, tapAt] {
            stateStep(mc6);
            lock(false);
            actions.tapStepAt(mc6, "puzzle6", tapAt, numbered("a", tapAt + 1), "clicknew1");
        };
        s[c.label] = [this, mc6, lock, c] {
            stateStep(mc6);
            lock(true);
            if (state.num("puzzle6") >= c.solvedAt) {
                mc6->gotoAndStop(numbered("a", c.solvedAt + 1));
                return;
            }
            Wheels w{2, 10, c.code, [] { return true; }, {}};
            w.open = [this, mc6, c] {
                if (state.num("puzzle6") >= c.solvedAt) return;
                enablefalse();
                if (c.solvedAt == 7) strip.visiblefalse(kMagnifier);
                state.set("puzzle6", c.solvedAt);
                if (*c.next) mc6->gotoAndStop(c.next);
                else mc6->gotoAndPlay(mc6->currentFrame() + 1);
            };
            armWheels(mc6, mc("lock1"), w);
        };
    }
    s["a8"] = [this, mc6, lock] {
        stateStep(mc6);
        lock(false);
        if (state.num("puzzle6") >= 8) {
            mc6->gotoAndStop("a9");
            return;
        }
        arm::listen(mc6->find("box"), PointerType::Click, "box_fun", levelOwner(), [this, mc6](PointerEvent&) {
            if (state.num("puzzle6") >= 8) return;
            playsound("clicknew1");
            GlowVisFalseFun();
            enablefalse();
            state.set("puzzle6", 8);
            mc6->gotoAndPlay(mc6->currentFrame() + 1);
        });
    };
    s["a9"] = [this, mc6, lock] {
        mc6->stop();
        lock(false);
        enabletrue();
        state.set("puzzle6", 8);
    };
    nav.bindStates(mc6, s);
}

// --- the cabinet: a tap, the four-wheel lock, the Book

void GameMc_7::zoom7Handler() {
    nav.plainView("main1");
    if (state.num("puzzle6") < 8) actions.Mcfun(2);
    Clip* mc7 = mc("mc7");
    auto lock = [this](bool shown) {
        if (Clip* l = mc("lock4")) l->visible = shown;
    };
    nav.bindStates(mc7, {{"a1",
                          [this, mc7, lock] {
                              stateStep(mc7);
                              lock(false);
                              actions.tapStepAt(mc7, "puzzle7", 1, "a2", "clicknew1");
                          }},
                         {"a2",
                          [this, mc7, lock] {
                              stateStep(mc7);
                              lock(true);
                              if (state.num("puzzle7") >= 2) {
                                  mc7->gotoAndStop("a3");
                                  return;
                              }
                              // The chest's note gives the code: before it is open no
                              // setting counts.
                              Wheels w{4, 5, {4, 3, 5, 1}, [this] { return state.num("puzzle6") >= 8; }, {}};
                              w.open = [this, mc7] {
                                  if (state.num("puzzle7") >= 2) return;
                                  enablefalse();
                                  state.set("puzzle7", 2);
                                  mc7->gotoAndPlay(mc7->currentFrame() + 1);
                              };
                              armWheels(mc7, mc("lock4"), w);
                          }},
                         {"a3", [this, mc7, lock] {
                              stateStep(mc7);
                              lock(false);
                          }}});
}

// --- the Book's close-up: it records no resume label, so a game left
// here resumes where the Book was opened

void GameMc_7::iner1Handler() {
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               actions.tapStepAt(imc1, "ipuzzle1", 1, "a2", "clicknew1");
                           }},
                          {"a11", [this] { results.showFull(); }},
                          {"a2", [this, imc1] {
                               stateStep(imc1);
                               GlowVisFalseFun();
                               loaderinc();
                               hintloadfun();
                               if (state.num("ipuzzle1") >= 1) nav.go("zoom45");
                           }}});
}

// --- the puzzles

void GameMc_7::armGrid(Clip* clip, const Grid& grid) {
    for (int k = 1; k <= 9; ++k) {
        Clip* cell = clip->find(grid.letter + std::to_string(k));
        if (!cell) continue;
        cell->gotoAndStop(1);
        arm::listen(cell, PointerType::Click, "gridCell", levelOwner(), [this, clip, cell, grid](PointerEvent&) {
            playsound(grid.sound);
            cell->gotoAndStop(cell->currentFrame() == 1 ? 2 : 1);
            checkGrid(clip, grid);
        });
    }
}

void GameMc_7::checkGrid(Clip* clip, const Grid& grid) {
    // A grid solved once stays solved: its cells still take taps, but the
    // counter has moved past it and never goes back.
    if (state.num(grid.counter) >= grid.solvedAt || state.num("puzzle2") < 1) return;
    for (int k = 1; k <= 9; ++k) {
        Clip* cell = clip->find(grid.letter + std::to_string(k));
        if (!cell || (cell->currentFrame() == 2) != (k == grid.goal)) return;
    }
    enablefalse();
    state.set(grid.counter, grid.solvedAt);
    clip->gotoAndPlay(clip->currentFrame() + 1);
}

void GameMc_7::armWheels(Clip* clip, Clip* lock, const Wheels& wheels) {
    for (int k = 1; k <= wheels.count; ++k) {
        Clip* wheel = clip->find(numbered("a", k));
        if (!wheel) continue;
        wheel->gotoAndStop(1);
        arm::listen(wheel, PointerType::Click, "wheel", levelOwner(), [this, wheel, n = wheels.positions](PointerEvent&) {
            playsound("clicknew1");
            wheel->gotoAndStop(wheel->currentFrame() < n ? wheel->currentFrame() + 1 : 1);
        });
    }
    arm::listen(lock, PointerType::Click, "lock", levelOwner(),
                [this, clip, lock, wheels](PointerEvent&) { tryWheels(clip, lock, wheels); });
}

void GameMc_7::tryWheels(Clip* clip, Clip* lock, const Wheels& wheels) {
    playsound("clicknew1");
    bool right = wheels.ready();
    for (int k = 1; k <= wheels.count && right; ++k) {
        Clip* wheel = clip->find(numbered("a", k));
        right = wheel && wheel->currentFrame() == wheels.code[static_cast<size_t>(k - 1)];
    }
    if (!right) {
        actions.Mcfun(4);
        return;
    }
    arm::unlisten(lock, PointerType::Click, "lock");
    wheels.open();
}

}  // namespace vella

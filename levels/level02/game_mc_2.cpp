#include "levels/level02/game_mc_2.h"

#include "engine/arming.h"
#include "levels/level02/level02_data.h"
#include "platform/scene/library.h"

namespace vella {

namespace l2 = level02;

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c :
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "mc1.handle1", "mc1.obj1", "mc2", "mc3.obj2", "mc5.scroll1",
          "mc5.obj4", "mc6", "obj3", "sigil", "sigil_panel.txt", "sigil_panel.txt1", "sigil_panel.btnClose", "hand1",
          "imc1", "imc2.obj5", "downbtn", "closeBtn", "downbtn1", "starttext", "endtext", "endtext2", "obj1e", "obj2e",
          "op1", "op2", "Mtxt"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 9; ++k) n.push_back("child:gameMc.mc3.q" + std::to_string(k));
    return n;
}

HintChoice choice(const l2::Hint& h) {
    using K = l2::Hint::Kind;
    switch (h.kind) {
    case K::HubScan: return HintChoice::hubScan();
    case K::Item: return HintChoice::itemHint(h.item, h.number);
    case K::GoBack: return HintChoice::goBack(h.label, h.hub, h.number);
    case K::Text: return HintChoice::text(h.number);
    case K::TapPointer: return HintChoice::pointer(h.frame);
    case K::Bag: return HintChoice::bag(h.item);
    case K::BackGlow: break;
    }
    return HintChoice::backGlow();
}

}  // namespace

VELLA_CLASS(GameMc_2, (needs()));

GameMc_2::GameMc_2() : sigilFind(*this, hints, l2::sigil().number), tiles(*this) {
    const l2::FieldReader read = [this](const std::string& f) { return value(f); };
    auto when = [read](l2::AllOf all) { return [read, all = std::move(all)] { return l2::holds(all, read); }; };

    tables.levelNumber = l2::kLevel;
    tables.firstScreens = l2::story().firstScreens;
    tables.main2Arr = l2::main2Arr();
    for (const auto& e : l2::examinables()) tables.examinable[e.item] = e.closeUp;
    for (const auto& r : l2::dropRules()) tables.dropRules.push_back({r.view, r.target, r.stateLabel, r.item, r.counter, r.newValue, r.sound, true, true, {}});
    for (const auto& names : l2::strInventoryObject()) tables.itemNames.emplace_back(names.begin(), names.end());
    for (const auto& t : l2::bagTools()) {
        tables.bag.toolFlags[t.tool] = {t.flag};
        tables.bag.hints.emplace_back(t.tool, t.hintView);
    }

    // The hint script: the hub's rows before its scan, then every view's.
    const l2::HintScript& script = l2::hintScript();
    HintScript& hs = tables.hints;
    hs.hub = script.hub;
    hs.main1Arr = l2::main1Arr();
    hs.hubUpdates = [read, updates = script.hubUpdates](std::vector<int>& seen) {
        for (const auto& [cond, entry] : updates)
            if (l2::holds(cond, read) && entry < static_cast<int>(seen.size())) seen[static_cast<size_t>(entry)] = 1;
    };
    for (const auto& [view, rows] : script.views) {
        std::vector<HintRow> out;
        for (const auto& r : rows) {
            if (view == script.hub && r.hint.kind == l2::Hint::Kind::HubScan) break;
            out.push_back({when(r.when), choice(r.hint)});
        }
        if (view == script.hub) hs.hubRows = std::move(out);
        else hs.views[view] = std::move(out);
    }
    for (const auto& p : script.handPaths) hs.handPaths[{p.view, p.item}] = p.frame;
    for (const auto& t : script.textFrames) hs.textFrames[t.view] = {t.frame, t.localise, nullptr};

    // Progress: seven milestones of 14, and 100 once the room is done.
    const l2::Progress& p = l2::progress();
    tables.progress.slots = p.slots;
    tables.progress.step = p.step;
    for (const auto& m : p.milestones)
        tables.progress.milestones.push_back(m.when.empty() ? std::function<bool()>([] { return false; }) : when(m.when));
    tables.progress.finalState = [this] { return finished(); };

    fillStory(tables.story);

    // The nine tiles: solved, the cabinet opens on to the Wheel.
    tiles.settings = TileSwapSettings::level2();
    tiles.settings.solved = [this] {
        const l2::TilePuzzle& t = l2::tilePuzzle();
        state.set(t.counter, t.solvedValue);
        if (Clip* mc3 = mc(t.clip)) mc3->gotoAndPlay(t.playOnFrom);
    };
}

// The start text, the mid and ending texts and the two objectives; the
// objectives always lead back to the hub.
void GameMc_2::fillStory(StorySettings& s) {
    const l2::Story& texts = l2::story();
    s.endPages.clear();
    s.endActions.clear();
    for (const auto& t : texts.texts) {
        if (t.label == "zoom55") {
            s.startPages = t.pages;
            continue;
        }
        s.endPages[t.label] = t.pages;
        s.endActions[t.label] = {t.flag, t.delayMs, t.next};
    }
    s.ticks.clear();
    const l2::FieldReader read = [this](const std::string& f) { return value(f); };
    for (const auto& t : texts.ticks)
        s.ticks.push_back({[read, when = t.when] { return l2::holds(when, read); }, t.counter, t.clip, 1});
    s.objectiveTexts = static_cast<int>(texts.ticks.size());
}

int GameMc_2::value(const std::string& field) const {
    Value v = state.get(field);
    return v.isBool() ? (v.truthy() ? 1 : 0) : static_cast<int>(v.toInt());
}

bool GameMc_2::midDue() const {
    return l2::holds(l2::story().mid, [this](const std::string& f) { return value(f); });
}

bool GameMc_2::endingDue() const {
    return l2::holds(l2::story().ending, [this](const std::string& f) { return value(f); });
}

bool GameMc_2::finished() const {
    return l2::holds(l2::story().done, [this](const std::string& f) { return value(f); });
}

void GameMc_2::fullIfFinished() {
    if (finished()) results.showFull();
}

void GameMc_2::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

// --- after every landing

void GameMc_2::OncompleteFunction1() {
    enabletrue();
    if (state.num("ipuzzle2") >= 2) strip.visiblefalse(l2::kWheel);
    fullIfFinished();
    if (midDue()) nav.go("zoom52");
    if (endingDue()) nav.go("zoom50");
}

// --- scenes

void GameMc_2::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("zoom4", [this] { zoom4Handler(); });
    handle("zoom5", [this] { zoom5Handler(); });
    handle("zoom6", [this] { zoom6Handler(); });
    handle("iner1", [this] { iner1Handler(); });
    handle("iner2", [this] { iner2Handler(); });
}

void GameMc_2::main1Handler() {
    nav.recordResume();
    if (Clip* m = mc("Mtxt")) m->gotoAndStop(10);
    state.set("puzzle2", 1);
    if (Clip* h = mc("hand1")) h->visible = false;

    // Each redirect that holds sends the level on; the last one decides.
    std::string redirect;
    const l2::FieldReader read = [this](const std::string& f) { return value(f); };
    for (const auto& [cond, label] : l2::story().hubRedirects)
        if (l2::holds(cond, read)) redirect = label;
    if (!redirect.empty()) {
        nav.go(redirect);
    } else {
        auto hide = [this](const char* path) {
            if (Clip* c = mc(path)) c->visible = false;
        };
        if (Clip* mc2 = mc("mc2")) mc2->gotoAndStop(1);
        if (sigilHeld(l2::sigil().number)) {
            hide("zoom2");
            hide("sigil");
        } else if (Clip* s = mc("sigil")) {
            s->gotoAndStop(1);
        }
        if (Clip* mc1 = mc("mc1")) {
            mc1->stop();
            if (state.num("puzzle1") >= 2) {
                mc1->gotoAndStop(50);
                hide("mc1.handle1");
                hide("zoom1");
            }
        }
        if (Clip* mc3 = mc("mc3")) mc3->gotoAndStop(state.num("puzzle3") < 2 ? "a1" : "a3");
        if (state.num("puzzle3") >= 3) {
            hide("mc3.obj2");
            hide("zoom3");
        }
        if (state.num("puzzle4") >= 1) {
            hide("obj3");
            hide("zoom4");
        }
        if (Clip* mc6 = mc("mc6")) {
            mc6->stop();
            if (state.num("puzzle6") >= 1) mc6->gotoAndStop(42);
        }
        if (Clip* mc5 = mc("mc5")) {
            mc5->stop();
            const int64_t p5 = state.num("puzzle5");
            if (p5 >= 1) mc5->gotoAndStop(46);
            if (p5 >= 2) mc5->gotoAndStop(75);
            if (p5 >= 4) {
                hide("mc5.scroll1");
                hide("zoom5");
            }
        }
    }
    loaderinc();
    hintloadfun();
}

void GameMc_2::zoom1Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    Clip* mc1 = mc("mc1");
    nav.bindStates(mc1, {{"a1",
                          [this, mc1] {
                              stateStep(mc1);
                              if (!state.flag("pickbag_obj2")) actions.Mcfun(6);
                              if (state.num("puzzle1") >= 1) mc1->gotoAndStop("a2");
                          }},
                         {"a2", [this, mc1] {
                              stateStep(mc1);
                              Clip* obj1 = mc1->find("obj1");
                              if (state.num("puzzle1") >= 2) {
                                  if (obj1) obj1->visible = false;
                              } else {
                                  actions.object_takenfun(obj1, l2::kHandle, "puzzle1");
                              }
                          }}});
}

void GameMc_2::zoom2Handler() {
    nav.plainView("main1");
    if (Clip* mc2 = mc("mc2")) mc2->stop();
    state.set("puzzle2", 1);
    sigilFind.setUp();
}

void GameMc_2::zoom3Handler() {
    nav.plainView("main1");
    Clip* mc3 = mc("mc3");
    nav.bindStates(mc3, {{"a1",
                          [this, mc3] {
                              mc3->stop();
                              const int64_t v = state.num("puzzle3");
                              if (v >= 1) mc3->gotoAndStop("a2");
                              else actions.Click_Movefun(mc3, "puzzle3", "a1", "clicknew1", v);
                          }},
                         {"a2",
                          [this, mc3] {
                              stateStep(mc3);
                              if (state.num("puzzle3") >= 2) mc3->gotoAndStop("a3");
                              else funz1();
                          }},
                         {"a", [this] { playsound("slide"); }},
                         {"a3", [this, mc3] {
                              stateStep(mc3);
                              Clip* obj2 = mc3->find("obj2");
                              if (state.num("puzzle3") >= 3) {
                                  if (obj2) obj2->visible = false;
                              } else {
                                  actions.object_takenfun(obj2, l2::kWheel, "puzzle3");
                              }
                          }}});
}

void GameMc_2::funz1() { tiles.setUp(mc("mc3")); }

void GameMc_2::zoom4Handler() {
    nav.plainView("main1");
    Clip* obj3 = mc("obj3");
    if (state.num("puzzle4") >= 1) {
        if (obj3) obj3->visible = false;
    } else {
        actions.object_takenfun(obj3, l2::kHammer, "puzzle4");
    }
}

void GameMc_2::zoom5Handler() {
    nav.plainView("main1");
    Clip* mc5 = mc("mc5");
    nav.bindStates(mc5, {{"a1",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("puzzle4") < 1) actions.Mcfun(6);
                              if (state.num("puzzle5") >= 1) mc5->gotoAndStop("a2");
                          }},
                         {"b", [this] { playsound("axe"); }},
                         {"a2",
                          [this, mc5] {
                              stateStep(mc5);
                              if (state.num("ipuzzle2") < 2) actions.Mcfun(6);
                              if (state.num("puzzle5") >= 2) mc5->gotoAndStop("a3");
                          }},
                         {"a3",
                          [this, mc5] {
                              stateStep(mc5);
                              const int64_t v = state.num("puzzle5");
                              if (v >= 3) mc5->gotoAndStop("a4");
                              else actions.Click_Movefun(mc5, "puzzle5", "a3", "wheel", v);
                          }},
                         {"a4", [this, mc5] {
                              stateStep(mc5);
                              Clip* obj4 = mc5->find("obj4");
                              if (state.num("puzzle5") >= 4) {
                                  if (obj4) obj4->visible = false;
                              } else {
                                  actions.object_takenfun(obj4, l2::kScroll, "puzzle5");
                              }
                          }}});
}

void GameMc_2::zoom6Handler() {
    nav.plainView("main1");
    if (Clip* h = mc("hand1")) h->visible = false;
    Clip* mc6 = mc("mc6");
    nav.bindStates(mc6, {{"a1",
                          [this, mc6] {
                              stateStep(mc6);
                              if (!state.flag("pickbag_obj4")) actions.Mcfun(6);
                              if (state.num("puzzle6") >= 1) mc6->gotoAndStop("a2");
                          }},
                         {"a", [this] { playsound("brush"); }},
                         {"a2", [this, mc6] {
                              stateStep(mc6);
                              fullIfFinished();
                              if (endingDue()) nav.go("zoom50");
                          }}});
}

void GameMc_2::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* imc1 = mc("imc1");
    nav.bindStates(imc1, {{"a1",
                           [this, imc1] {
                               stateStep(imc1);
                               const int64_t v = state.num("ipuzzle1");
                               if (v >= 1) imc1->gotoAndStop("a2");
                               else actions.Click_Movefun(imc1, "ipuzzle1", "a1", "clicknew1", v);
                           }},
                          {"a", [this] { playsound("statue"); }},
                          {"b", [this] { playsound("scroll"); }},
                          {"a2", [this, imc1] {
                               stateStep(imc1);
                               state.set("ipuzzle1", 1);
                               fullIfFinished();
                               if (endingDue()) arm::delay(levelOwner(), 200, [this] { nav.go("zoom50"); });
                           }}});
}

void GameMc_2::iner2Handler() {
    Clip* imc2 = mc("imc2");
    nav.bindStates(imc2, {{"a1",
                           [this, imc2] {
                               stateStep(imc2);
                               if (state.num("ipuzzle2") >= 1) imc2->gotoAndStop("a2");
                           }},
                          {"a2", [this, imc2] {
                               stateStep(imc2);
                               GlowVisFalseFun();
                               Clip* obj5 = imc2->find("obj5");
                               if (state.num("ipuzzle2") >= 2) {
                                   if (obj5) obj5->visible = false;
                               } else {
                                   actions.object_takenfun(obj5, l2::kWheelWithHandle, "ipuzzle2");
                               }
                           }}});
}

}  // namespace vella

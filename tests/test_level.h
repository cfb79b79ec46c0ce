// A small level of the engine's own, for its tests: its package is
// tests/data/TestLevel.pkg. A hub with two hotspots, a scene clip of four
// stages on "zoom1" (tap, take the rope, tap, then a key to take), a drop
// target on "zoom2" that takes the rope, an examinable note, the row shift
// puzzle on "zoom42" behind a third hotspot, the sliding blocks on "zoom41"
// and the third puzzle view on "zoom43" (both back to the hub once solved),
// two progress milestones, and a sigil on "zoom2".
#pragma once

#include "engine/game_mc.h"

namespace vella::testing {

class TestLevelMc : public GameMc {
public:
    static constexpr int kLevel = 12;
    static constexpr int kRope = 8, kKey = 9, kNote = 11;

    int fourthArmed = 0;  // times the fourth stage of mc1 was armed

    TestLevelMc() {
        tables.levelNumber = kLevel;
        tables.main2Arr = {"", "zoom2", "zoom1", "zoom42"};
        tables.examinable = {{kNote, "iner1"}};
        tables.dropRules = {{"zoom2", "mc2", "a1", kRope, "puzzle2", 1, "sword", true, true, {}}};
        tables.itemNames = {{"", "Phone", "Trowel", "Knife", "Brush", "Glue", "Magnifier", "Coin", "Rope", "Key", "Lamp",
                             "Note"},
                            {"", "Téléphone", "Truelle", "Couteau", "Brosse", "Colle", "Loupe", "Pièce", "Corde", "Clé",
                             "Lampe", "Note"}};
        tables.bag.toolFlags = {{2, {"pickbag_obj2"}}, {4, {"pickbag_obj4"}}};
        tables.bag.hints = {{2, "zoom1"}};
        tables.sigil = {1, "zoom2", "sigil", "sigil_panel"};
        tables.hints.main1Arr = {"", "2", "1", "42"};
        tables.progress.slots = 2;
        tables.progress.step = 50;
        tables.puzzles[0] = {"zoom41", "puz41", 1, "main1", "puzzle41", 1, 0, "main1"};
        tables.puzzles[2] = {"zoom43", "puz43", 3, "main1", "puzzle43", 1, 0, "main1"};
        tables.progress.milestones = {[this] { return state.num("puzzle1") >= 2; },
                                      [this] { return state.num("puzzle8") >= 1; }};
    }

    void setUpScenes() override {
        handle("main1", [this] {
            nav.spareHub();
            // A finished scene's hotspot goes.
            if (state.num("puzzle1") >= 4)
                if (Clip* spot = mc("zoom1")) spot->visible = false;
        });
        handle("zoom1", [this] {
            nav.plainView("main1");
            Clip* mc1 = mc("mc1");
            auto stage = [this, mc1](int k, std::function<void()> arming) {
                return [this, mc1, k, arming] {
                    mc1->stop();
                    enabletrue();
                    if (state.num("puzzle1") >= k) mc1->gotoAndStop("a" + std::to_string(k + 1));
                    else arming();
                };
            };
            nav.bindStates(mc1, {
                {"a1", stage(1, [this, mc1] { actions.Click_Movefun(mc1, "puzzle1", "a1", "clicknew1", state.num("puzzle1")); })},
                {"a2", stage(2, [this, mc1] { actions.object_takenfun(mc1->find("obj1"), kRope, "puzzle1"); })},
                {"a3", stage(3, [this, mc1] { actions.Click_Movefun(mc1, "puzzle1", "a3", "", state.num("puzzle1")); })},
                {"a4", [this, mc1] {
                     mc1->stop();
                     enabletrue();
                     ++fourthArmed;
                     actions.object_takenfun2(mc1->find("obj2"), kKey, "puzzle1");
                 }},
            });
        });
        handle("zoom2", [this] {
            nav.plainView("main1");
            Clip* mc2 = mc("mc2");
            nav.bindStates(mc2, {{"a1", [this, mc2] {
                                      mc2->stop();
                                      enabletrue();
                                      if (state.num("puzzle2") >= 1) mc2->gotoAndStop("a2");
                                  }},
                                 {"a2", [this, mc2] {
                                      mc2->stop();
                                      enabletrue();
                                  }}});
        });
        handle("iner1", [this] {
            Clip* imc1 = mc("imc1");
            nav.bindStates(imc1, {{"a1", [imc1] { imc1->stop(); }}});
        });
    }
};

}  // namespace vella::testing

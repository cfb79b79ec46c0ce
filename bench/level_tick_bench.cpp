// One movie tick of a level scene with 30 items in the strip and an item
// being dragged: the drag check, the clock and the scene clips, no drawing.
// Goal: below 0.1 ms. Reported, never asserted.
#include <benchmark/benchmark.h>

#include "engine/level_root.h"
#include "platform/content/package.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "tests/test_level.h"

using namespace vella;
using namespace vella::testing;

VELLA_CLASS(TestLevelMc, (GameMc::templateNeeds()));

namespace {

struct LevelScene {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> cui = std::make_shared<ClassSpace>("shell");
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("TestLevel", cui);
    ClipPtr root;
    TestLevelMc* level = nullptr;

    bool load(const std::string& name, ClassSpace& into) {
        std::string dir = std::string(VELLA_DEFAULT_DATA) + "/packages/";
        PackageResult p = readCompiledFile(dir + name + ".vpk");
        return p && installPackage(into, *p.package, dir + name);
    }

    LevelScene() {
        rt.setSound(std::make_unique<SoundSystem>(std::make_unique<RecordingSoundBackend>()));
        if (!load("Harlune_CUI", *cui) || !load("TestLevel", *space)) return;
        rt.handle([&] {
            root = space->create("TestLevel", rt);
            rt.stage().addChild(root);
            auto* r = dynamic_cast<LevelRoot*>(root.get());
            level = dynamic_cast<TestLevelMc*>(r->gamecontainer);
            r->getAccess(nullptr, Value::newMap(), TestLevelMc::kLevel);
            level->gameMc->gotoAndStop("start");
        });
        rt.handle([&] { level->nav.go("game"); });
        rt.handle([&] {
            for (int k = 1; k <= InventoryStrip::kSlots; ++k) level->strip.setSlot(k, 1 + (k - 1) % 29);
            level->nav.go("zoom2");
        });
        Rect r = level->strip.slot(1)->stageBounds();
        rt.pointerMove(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt.pointerMove(500, 400);
        rt.advance(100);
    }
};

void BM_LevelTickWithDrag(benchmark::State& state) {
    LevelScene scene;
    if (!scene.level || !scene.level->drag.dragging()) {
        state.SkipWithError("the level did not start a drag");
        return;
    }
    double x = 500;
    for (auto _ : state) {
        x = x > 900 ? 500 : x + 1;
        scene.rt.pointerMove(x, 400);
        scene.clock.advance(scene.rt.frameMs());
        scene.rt.tick();
    }
}
BENCHMARK(BM_LevelTickWithDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

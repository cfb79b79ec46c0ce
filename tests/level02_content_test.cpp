// Level 2's content as built: the package carries every screen, scene clip,
// state and cue label, hotspot, pick-up and hint holder the level's tables
// and scripts name; the tile faces assemble the picture exactly when the
// puzzle's solution holds; the hint layers sit over what they point at; the
// tables give the story order and hints of the room; and every view draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/keep_screenshot.h"
#include "levels/level02/level02_data.h"
#include "platform/content/package.h"
#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "shell/save_record.h"
#include "tests/temp_folder.h"

using namespace vella;
namespace l2 = vella::level02;

namespace {

// Every compiled package, as the game's class space holds them together.
struct Level2Package : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("level2");
    ClipPtr root;
    Clip* gameMc = nullptr;

    void SetUp() override {
        const std::string dir = std::string(VELLA_DEFAULT_DATA) + "/packages/";
        for (const char* name : {"Harlune_CUI", "VLM_2"}) {
            PackageResult r = readCompiledFile(dir + name + ".vpk");
            ASSERT_TRUE(r) << r.error.describe();
            std::string why;
            ASSERT_TRUE(installPackage(*space, *r.package, dir + name, &why)) << why;
        }
        root = space->create(l2::kPackage, rt);
        ASSERT_NE(root, nullptr);
        rt.stage().addChild(root);
        rt.flushScripts();
        gameMc = root->find("gamecontainer.gameMc");
        ASSERT_NE(gameMc, nullptr);
    }
    void TearDown() override { rt.stage().removeChildren(); }

    void show(const std::string& label) {
        ASSERT_TRUE(gameMc->hasLabel(label)) << label;
        gameMc->gotoAndStop(label);
        rt.flushScripts();
    }
    Clip* at(const std::string& label, const std::string& path) {
        show(label);
        return gameMc->find(path);
    }
    static double cx(const Rect& r) { return r.x + r.w / 2; }
    static double cy(const Rect& r) { return r.y + r.h / 2; }
};

const std::vector<std::string> kScreens{"add",   "start", "game",  "main1",  "zoom1",  "zoom2",  "zoom3",
                                        "zoom4", "zoom5", "zoom6", "iner1",  "iner2",  "zoom45", "zoom50",
                                        "zoom52", "zoom55", "zoom90", "cong", "empty"};

TEST_F(Level2Package, CarriesEveryScreenAndTheChildrenItsScriptsFind) {
    for (const auto& label : kScreens) EXPECT_TRUE(gameMc->hasLabel(label)) << label;

    // label -> children of gameMc that label's scripts or the template find there
    const std::map<std::string, std::vector<std::string>> children{
        {"start", {"TMC", "Ttxt1", "Ttxt2"}},
        {"main1",
         {"zoom1", "zoom2", "zoom3", "zoom4", "zoom5", "zoom6", "mc1.handle1", "mc2", "mc3.obj2", "mc5.scroll1", "mc6",
          "obj3", "sigil"}},
        {"zoom1", {"mc1.obj1", "downbtn", "hand1"}},
        {"zoom2", {"mc2", "sigil", "sigil_panel.txt", "sigil_panel.txt1", "sigil_panel.btnClose", "downbtn"}},
        {"zoom3",
         {"mc3.q1", "mc3.q2", "mc3.q3", "mc3.q4", "mc3.q5", "mc3.q6", "mc3.q7", "mc3.q8", "mc3.q9", "mc3.obj2",
          "downbtn"}},
        {"zoom4", {"obj3", "downbtn"}},
        {"zoom5", {"mc5.obj4", "downbtn"}},
        {"zoom6", {"mc6", "downbtn", "hand1"}},
        {"iner1", {"imc1", "closeBtn"}},
        {"iner2", {"imc2.obj5", "closeBtn"}},
        {"zoom45", {"bg", "downbtn1.play_text", "downbtn1.continue_text", "objective", "op1", "op2", "obj1e", "obj2e"}},
        {"zoom55", {"starttext.txt", "starttext.nxtbtn", "starttext.prevbtn", "starttext.skipbtn.txt"}},
        {"zoom52", {"endtext2.txt", "endtext2.nxtbtn", "endtext2.prevbtn", "endtext2.skipbtn.txt"}},
        {"zoom50", {"endtext.txt", "endtext.nxtbtn", "endtext.prevbtn", "endtext.skipbtn.txt"}},
        {"zoom90", {"Level_comc", "cubeMc"}},
        {"cong", {"congUI"}},
    };
    // Found on any frame (a child may stand on a later frame of its clip).
    auto findAnyFrame = [](Clip* from, const std::string& path) -> bool {
        std::string head = path, rest;
        if (auto dot = path.find('.'); dot != std::string::npos) head = path.substr(0, dot), rest = path.substr(dot + 1);
        Clip* c = from->find(head);
        if (!c) return false;
        if (rest.empty()) return true;
        for (int f = 1; f <= c->totalFrames(); ++f) {
            c->gotoAndStop(f);
            if (c->find(rest.substr(0, rest.find('.')))) {
                Clip* inner = c->find(rest.substr(0, rest.find('.')));
                if (rest.find('.') == std::string::npos) return true;
                for (int g = 1; g <= inner->totalFrames(); ++g) {
                    inner->gotoAndStop(g);
                    if (inner->find(rest.substr(rest.find('.') + 1))) return true;
                }
            }
        }
        return false;
    };
    for (const auto& [label, paths] : children)
        for (const auto& path : paths) {
            show(label);
            EXPECT_TRUE(findAnyFrame(gameMc, path)) << label << ": " << path;
        }

    // the template's parts, on every screen of play
    std::vector<std::string> parts{"DragMc", "DragMc2", "Drag", "Drag2", "Drag32", "scrollMc", "Invbox", "Mtxt",
                                   "mcContent.mcContainer.inventoryUI", "Object_Mc.Invbox", "Object_Mc.Txt", "p_mc",
                                   "pobjMc", "_tween", "bagUI", "Smc", "zoomUI", "gamezoom", "mcGamePlayUiContainer",
                                   "BGHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc", "InvenHintpath_mc",
                                   "mcHintContainer.but", "starAnim", "SIn", "hand1"};
    for (int k = 1; k <= 4; ++k) parts.push_back("mcContent.Hhit" + std::to_string(k));
    for (int k = 1; k <= 30; ++k) {
        parts.push_back("mcContent.mcContainer.i" + std::to_string(k) + ".Lhit");
        parts.push_back("mcContent.mcContainer.i" + std::to_string(k) + ".mj");
    }
    for (const char* label : {"game", "main1", "zoom3", "iner2", "zoom45", "cong"})
        for (const auto& path : parts) EXPECT_NE(at(label, path), nullptr) << label << ": " << path;
}

TEST_F(Level2Package, SceneClipsHaveTheirStateAndCueLabels) {
    struct Case {
        const char* view;
        const char* clip;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"zoom1", "mc1", {"a1", "a2"}},
        {"zoom2", "sigil", {"a1", "a2"}},
        {"zoom3", "mc3", {"a1", "a2", "a", "a3"}},
        {"zoom5", "mc5", {"a1", "b", "a2", "a3", "a4"}},
        {"zoom6", "mc6", {"a1", "a", "a2"}},
        {"iner1", "imc1", {"a1", "a", "b", "a2"}},
        {"iner2", "imc2", {"a1", "a2"}},
        {"main1", "mc3", {"a1", "a3"}},
    };
    for (const Case& c : cases) {
        Clip* clip = at(c.view, c.clip);
        ASSERT_NE(clip, nullptr) << c.view << " " << c.clip;
        int last = 0;
        for (const auto& l : c.labels) {
            EXPECT_GT(clip->frameOf(l), last) << c.view << " " << c.clip << " " << l << " out of order or missing";
            last = clip->frameOf(l);
        }
    }
    // The hub shows finished scenes on these frames.
    EXPECT_GE(at("main1", "mc1")->totalFrames(), 50);
    EXPECT_GE(at("main1", "mc5")->totalFrames(), 75);
    EXPECT_GE(at("main1", "mc6")->totalFrames(), 42);
    // The solved tile puzzle plays on from frame 3 through its cue to "a3".
    Clip* mc3 = at("zoom3", "mc3");
    EXPECT_LT(mc3->frameOf("a2"), l2::tileBoard().playOnFrom);
    EXPECT_LE(l2::tileBoard().playOnFrom, mc3->frameOf("a"));
}

TEST_F(Level2Package, EveryTableNamesWhatThePackageHas) {
    const LevelTables t = l2::tables();
    // Hotspots: on the hub, each the name of a label.
    for (size_t k = 1; k < t.main2Arr.size(); ++k) {
        const std::string& spot = t.main2Arr[k];
        EXPECT_EQ(spot, "zoom" + t.hints.main1Arr[k]);
        EXPECT_NE(at("main1", spot), nullptr) << spot;
        EXPECT_TRUE(gameMc->hasLabel(spot)) << spot;
    }
    // Pick-ups: the item lies on its clip at the stage where it is armed.
    for (const auto& p : t.pickUps) {
        show(p.view);
        Clip* scene = gameMc->find(p.clip.substr(0, p.clip.find('.')));
        ASSERT_NE(scene, nullptr) << p.view << " " << p.clip;
        if (!p.stage.empty()) {
            ASSERT_EQ(p.scene(), scene->name) << p.clip;
            scene->gotoAndStop(p.stage);
            EXPECT_NE(scene->find(p.clip.substr(p.clip.find('.') + 1)), nullptr) << p.view << " " << p.clip << " at " << p.stage;
        }
    }
    // Drop rules: the target is in the view with the state label.
    for (const auto& r : t.dropRules) {
        Clip* target = at(r.view, r.target);
        ASSERT_NE(target, nullptr) << r.view << " " << r.target;
        EXPECT_TRUE(target->hasLabel(r.stateLabel)) << r.view << " " << r.target << " " << r.stateLabel;
    }
    for (const auto& [item, closeUp] : t.examinable) EXPECT_TRUE(gameMc->hasLabel(closeUp)) << closeUp;
    // Story: each text clip has one frame a page, each page its own text.
    std::map<std::string, int> pageCounts = t.story.endPages;
    pageCounts["zoom55"] = t.story.startPages;
    for (const auto& [label, pages] : pageCounts) {
        Clip* text = at(label, pagerClip(label));
        ASSERT_NE(text, nullptr) << label;
        EXPECT_EQ(text->totalFrames(), pages) << label;
    }
    for (const auto& [label, end] : t.story.endActions) EXPECT_TRUE(gameMc->hasLabel(end.next)) << end.next;
    for (const auto& tick : t.story.ticks) {
        Clip* c = at("zoom45", tick.tick);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->totalFrames(), 2) << tick.tick;
    }
    // The message strip: message 6 has its text, frame 10 is blank.
    Clip* mtxt = at("main1", "Mtxt");
    ASSERT_GE(mtxt->totalFrames(), 10);
    mtxt->gotoAndStop(6);
    EXPECT_NE(mtxt->find("txt"), nullptr);
    mtxt->gotoAndStop(10);
    EXPECT_EQ(mtxt->find("txt"), nullptr);
    EXPECT_EQ(mtxt->stageBounds().w, 0);
    // Sounds, by their level name.
    for (const char* s : {"sword", "brush", "axe", "wheel", "slide", "statue", "scroll", "clicknew1", "collect",
                          "objmove", "hintsnd", "clap", "congs"})
        EXPECT_NE(space->findSound(std::string(s) + "_1"), nullptr) << s;
}

TEST_F(Level2Package, ItemPicturesAreDistinctAndTheEmptyFrameIsEmpty) {
    Clip* card = at("game", "Invbox");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->totalFrames(), 30);
    std::set<std::string> pictures;
    for (int id = 1; id <= l2::kItemCount; ++id) {
        card->gotoAndStop(id);
        Clip* pic = card->find("p");
        ASSERT_NE(pic, nullptr) << "item " << id;
        ASSERT_NE(pic->symbol(), nullptr);
        pictures.insert(pic->symbol()->linkage);
        EXPECT_FALSE(pic->stageBounds().empty()) << "item " << id;
    }
    EXPECT_EQ(pictures.size(), size_t(l2::kItemCount)) << "two items share a picture";
    card->gotoAndStop(30);
    EXPECT_EQ(card->find("p"), nullptr);
}

TEST_F(Level2Package, TilesAssembleThePictureExactlyAtTheSolution) {
    const TileSwapSettings t = l2::tileBoard();
    const int tiles = int(t.startFrames.size());
    ASSERT_EQ(tiles, 9);
    Clip* mc3 = at("zoom3", "mc3");
    mc3->gotoAndStop("a2");
    // The cell of the picture each tile stands on, from its home position.
    double left = 1e9, top = 1e9;
    for (int k = 1; k <= tiles; ++k) {
        Clip* q = mc3->find(t.prefix + std::to_string(k));
        ASSERT_NE(q, nullptr) << k;
        EXPECT_EQ(q->totalFrames(), 9);
        left = std::min(left, double(q->x)), top = std::min(top, double(q->y));
    }
    std::set<int> cells;
    bool solvedAtStart = true;
    for (int k = 1; k <= tiles; ++k) {
        Clip* q = mc3->find(t.prefix + std::to_string(k));
        const int col = int((q->x - left) / 100 + 0.5), row = int((q->y - top) / 100 + 0.5);
        const int cell = row * 3 + col + 1;
        cells.insert(cell);
        // Piece f is drawn for cell f, so the solution must put it there.
        EXPECT_EQ(t.solvedFrames[k - 1], cell) << "q" << k << " stands on cell " << cell;
        if (t.startFrames[k - 1] != t.solvedFrames[k - 1]) solvedAtStart = false;
    }
    EXPECT_EQ(cells.size(), 9u) << "two tiles on one cell";
    EXPECT_FALSE(solvedAtStart);
    // Each frame shows its own piece.
    Clip* q1 = mc3->find("q1");
    std::set<std::string> pieces;
    for (int f = 1; f <= 9; ++f) {
        q1->gotoAndStop(f);
        pieces.insert(q1->find("art")->symbol()->linkage);
    }
    EXPECT_EQ(pieces.size(), 9u);
}

TEST_F(Level2Package, HintHoldersSitOverWhatTheyPointAt) {
    // The holders are points (a glow or hand is centred on one) in layers
    // placed at the stage's origin, so their positions are stage positions.
    for (const char* layer : {"BGHintpath_mc", "FreeZoomHintpath_mc", "InvenHintpath_mc"}) {
        EXPECT_EQ(at("game", layer)->x, 0) << layer;
        EXPECT_EQ(at("game", layer)->y, 0) << layer;
    }
    const LevelTables t = l2::tables();
    // Hub hint k glows over its hotspot.
    Clip* hub = at("main1", "BGHintpath_mc");
    ASSERT_EQ(hub->totalFrames(), int(t.main2Arr.size()) - 1);
    for (size_t k = 1; k < t.main2Arr.size(); ++k) {
        hub->gotoAndStop(int(k));
        Clip* vis = hub->find("mcHintVis");
        ASSERT_NE(vis, nullptr) << k;
        const Rect spot = gameMc->find(t.main2Arr[k])->stageBounds();
        EXPECT_TRUE(spot.contains(vis->x, vis->y)) << "hub hint " << k;
    }
    // Tap pointer k over its spot, in the state where the row offers it.
    struct Pointer {
        int frame;
        const char* view;
        const char* clip;
        const char* stage;  // the scene clip's state, or nullptr
    };
    const Pointer pointers[] = {{1, "zoom1", "mc1.obj1", "a2"}, {3, "zoom3", "mc3", nullptr},
                                {4, "zoom3", "mc3.obj2", "a3"}, {5, "zoom4", "obj3", nullptr},
                                {6, "zoom5", "mc5", "a3"},      {7, "zoom5", "mc5.obj4", "a4"},
                                {8, "iner1", "imc1", nullptr},  {9, "iner2", "imc2.obj5", "a2"}};
    for (const Pointer& p : pointers) {
        show(p.view);
        const std::string path = p.clip;
        Clip* scene = gameMc->find(path.substr(0, path.find('.')));
        ASSERT_NE(scene, nullptr) << p.clip;
        if (p.stage) scene->gotoAndStop(p.stage);
        Clip* target = path.find('.') == std::string::npos ? scene : scene->find(path.substr(path.find('.') + 1));
        ASSERT_NE(target, nullptr) << p.clip;
        Clip* layer = gameMc->find("FreeZoomHintpath_mc");
        layer->gotoAndStop(p.frame);
        const Clip* v = layer->find("mcHintVis");
        EXPECT_TRUE(target->stageBounds().contains(v->x, v->y)) << "tap pointer " << p.frame << " misses " << p.clip;
    }
    // Hand paths: four resting holders and the point the hand moves to, over the target.
    Clip* inv = at("game", "InvenHintpath_mc");
    for (int f : {7, 8}) {
        inv->gotoAndStop(f);
        EXPECT_NE(inv->find("mcHintVis"), nullptr) << f;
        EXPECT_NE(inv->find("mcHintVis1"), nullptr) << f;
    }
    for (const auto& [key, frame] : t.hints.handPaths) {
        const auto& [view, item] = key;
        inv->gotoAndStop(frame);
        for (int z = 1; z <= 4; ++z) EXPECT_NE(inv->find("ImcHintVis" + std::to_string(z)), nullptr) << frame;
        const Clip* end = inv->find("mcHintVis1");
        std::string target;
        for (const auto& r : t.dropRules)
            if (r.view == view && r.item == item) target = r.target;
        ASSERT_FALSE(target.empty()) << view << " " << item;
        show(view);
        EXPECT_TRUE(gameMc->find(target)->stageBounds().contains(end->x, end->y)) << view << " item " << item;
    }
    // The back glow over the back arrow; the text hint's frame.
    const Rect back = at("zoom1", "downbtn")->stageBounds();
    const Clip* glow = gameMc->find("DownHintpath_mc");
    EXPECT_TRUE(back.contains(glow->x, glow->y));
    Clip* panel = at("zoom3", "mcHintContainer");
    for (const auto& [view, tf] : t.hints.textFrames) {
        panel->gotoAndStop(tf.frame);
        EXPECT_NE(panel->find("txt"), nullptr);
    }
}

TEST_F(Level2Package, EveryViewDraws) {
    // A picture of each screen of the room in two languages. Kept with
    // VELLA_KEEP_SCREENSHOTS=DIR to look at them.
    std::string error;
    auto out = Renderer::offscreen(kStageWidth, kStageHeight, &error);
    if (!out) GTEST_SKIP() << error;
    vella::testing::TempFolder shots;
    struct Shot {
        const char* name;
        const char* label;
        const char* clip;   // a scene clip sent to a state, or nullptr
        const char* stage;
    };
    const Shot list[] = {
        {"title", "start", nullptr, nullptr},    {"hub", "main1", nullptr, nullptr},
        {"zoom1", "zoom1", nullptr, nullptr},    {"zoom1-open", "zoom1", "mc1", "a2"},
        {"zoom2", "zoom2", nullptr, nullptr},    {"zoom3", "zoom3", nullptr, nullptr},
        {"zoom3-tiles", "zoom3", "mc3", "a2"},   {"zoom3-open", "zoom3", "mc3", "a3"},
        {"zoom4", "zoom4", nullptr, nullptr},    {"zoom5", "zoom5", nullptr, nullptr},
        {"zoom5-axle", "zoom5", "mc5", "a2"},    {"zoom5-wheel", "zoom5", "mc5", "a3"},
        {"zoom5-open", "zoom5", "mc5", "a4"},    {"zoom6", "zoom6", nullptr, nullptr},
        {"zoom6-clean", "zoom6", "mc6", "a2"},   {"iner1", "iner1", nullptr, nullptr},
        {"iner1-read", "iner1", "imc1", "a2"},   {"iner2", "iner2", nullptr, nullptr},
        {"iner2-fitted", "iner2", "imc2", "a2"}, {"objectives", "zoom45", nullptr, nullptr},
        {"start-text", "zoom55", nullptr, nullptr}, {"mid-text", "zoom52", nullptr, nullptr},
        {"end-text", "zoom50", nullptr, nullptr},
    };
    for (const char* language : {"english", "russian"}) {
        rt.language = language;
        root = space->create(l2::kPackage, rt);
        rt.stage().removeChildren();
        rt.stage().addChild(root);
        rt.flushScripts();
        gameMc = root->find("gamecontainer.gameMc");
        for (const Shot& s : list) {
            show(s.label);
            if (s.clip) gameMc->find(s.clip)->gotoAndStop(s.stage);
            // On the tile board the tiles show their start pieces.
            if (std::string(s.name) == "zoom3-tiles")
                for (int k = 1; k <= 9; ++k)
                    gameMc->find("mc3.q" + std::to_string(k))->gotoAndStop(l2::tileBoard().startFrames[size_t(k - 1)]);
            // The strip holds a few items, as in play.
            for (int k = 1; k <= 30; ++k)
                if (Clip* slot = gameMc->find("mcContent.mcContainer.i" + std::to_string(k)))
                    slot->gotoAndStop(k <= 3 ? std::vector<int>{l2::kHandle, l2::kBrush, l2::kHammer}[k - 1] : 30);
            out->setLanguage(language);
            out->draw(rt.stage());
            const std::string file = std::string(language) + "-level2-" + s.name + ".png";
            ASSERT_TRUE(out->savePng(shots.file(file))) << file;
            EXPECT_GT(std::filesystem::file_size(shots.file(file)), 5000u) << file;
            vella::testing::keepScreenshot(shots.file(file));
        }
    }
}

// --- the tables

TEST(Level2Tables, ItemNamesInEveryLanguage) {
    const auto names = l2::tables().itemNames;
    ASSERT_EQ(names.size(), 25u);
    const std::vector<std::string> english{"",    "Phone",  "Trowel", "Knife",  "Brush",  "Glue",  "Magnifier",
                                           "Key", "Handle", "Wheel",  "Hammer", "Scroll", "Wheel"};
    EXPECT_EQ(names[0], english);
    for (size_t lang = 0; lang < names.size(); ++lang) {
        ASSERT_EQ(names[lang].size(), size_t(l2::kItemCount + 1)) << ShellRecord::kLanguages[lang];
        EXPECT_EQ(names[lang][0], "") << ShellRecord::kLanguages[lang];
        for (size_t id = 1; id <= size_t(l2::kItemCount); ++id)
            EXPECT_GT(names[lang][id].size(), 0u) << ShellRecord::kLanguages[lang] << " item " << id;
    }
    // The two Wheels have one name: the assembled one is still a Wheel.
    for (const auto& list : names) EXPECT_EQ(list[l2::kWheel], list[l2::kWheelWithHandle]);
}

// A level state for the tables: counters and flags by name, 0 when unset.
struct State {
    State() = default;
    State(std::initializer_list<std::pair<const std::string, int>> v) : fields(v) {}
    int& operator[](const std::string& f) { return fields[f]; }
    FieldReader reader() const {
        return [this](const std::string& f) {
            auto it = fields.find(f);
            return it == fields.end() ? 0 : it->second;
        };
    }
    std::map<std::string, int> fields;
};

TEST(Level2Tables, StoryOrderOfTheRoom) {
    const LevelTables t = l2::tables();
    const StorySettings& s = t.story;
    struct Case {
        const char* what;
        State state;
        bool mid, ending, done;
    };
    const Case cases[] = {
        {"fresh", {}, false, false, false},
        {"Handle and Wheel taken", {{"puzzle1", 2}, {"puzzle3", 3}}, true, false, false},
        {"only the Wheel", {{"puzzle3", 3}}, false, false, false},
        {"the Hammer used first", {{"puzzle5", 1}}, true, false, false},
        {"objective 1 ticked", {{"puzzle15", 1}}, true, false, false},
        {"mid text passed", {{"puzzle5", 1}, {"puzzlesolved6", 1}}, false, false, false},
        // read before the objectives screen: 100 percent, no ending yet
        {"Scroll read early", {{"puzzle6", 1}, {"ipuzzle1", 1}, {"puzzle5", 4}, {"puzzle15", 1}, {"puzzlesolved6", 1}},
         false, false, true},
        {"both ticked", {{"puzzle6", 1}, {"ipuzzle1", 1}, {"puzzle15", 1}, {"puzzle16", 1}, {"puzzlesolved6", 1}},
         false, true, true},
        {"ending passed",
         {{"puzzle6", 1}, {"ipuzzle1", 1}, {"puzzle15", 1}, {"puzzle16", 1}, {"puzzlesolved6", 1}, {"puzzlesolved2", 1}},
         false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holds(s.due.at("zoom52"), c.state.reader()), c.mid) << c.what;
        EXPECT_EQ(holds(s.due.at("zoom50"), c.state.reader()), c.ending) << c.what;
        EXPECT_EQ(t.progress.finalState.holds(c.state.reader()), c.done) << c.what;
    }
    // The hub's last holding redirect decides: the Scroll read early sends
    // the player to the objectives, and from there the ending follows.
    auto redirect = [&](const State& st) {
        std::string to;
        for (const auto& [when, label] : s.hubRedirects)
            if (holds(when, st.reader())) to = label;
        return to;
    };
    State early{{"puzzle6", 1}, {"ipuzzle1", 1}, {"puzzle5", 4}, {"puzzle15", 1}, {"puzzlesolved6", 1}};
    EXPECT_EQ(redirect(early), "zoom45");
    early["puzzle16"] = 1;
    EXPECT_EQ(redirect(early), "zoom50");
    early["puzzlesolved2"] = 1;
    EXPECT_EQ(redirect(early), "zoom90");
}

TEST(Level2Tables, ProgressClimbsBy14ThroughTheRoomTo100) {
    const ProgressSettings p = l2::tables().progress;
    State st;
    auto percent = [&] {
        if (p.finalState.holds(st.reader())) return 100;
        int reached = 0;
        for (const When& m : p.milestones)
            if (m.holds(st.reader())) ++reached;
        return int(reached * p.step);
    };
    std::vector<int> seen{percent()};
    // The walkthrough's order of steps.
    const std::vector<std::pair<std::string, int>> steps{
        {"puzzle4", 1}, {"puzzle1", 2}, {"puzzle6", 1}, {"puzzle3", 3}, {"ipuzzle2", 2}, {"puzzle5", 4}, {"ipuzzle1", 1}};
    for (const auto& [field, v] : steps) {
        st[field] = v;
        if (seen.back() != percent()) seen.push_back(percent());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 14, 28, 42, 56, 70, 100}));
    // Reading the Scroll last but with the Brush unused shows 84.
    st["puzzle6"] = 0;
    EXPECT_EQ(percent(), 84);
}

TEST(Level2Tables, HintScriptAnswersEachStageOfTheRoom) {
    using K = HintChoice::Kind;
    const HintScript script = l2::tables().hints;
    struct Case {
        const char* view;
        State state;
        K kind;
        int number;  // HintKey number, or the pointer frame, or the tool
    };
    const Case cases[] = {
        {"main1", {}, K::HubScan, 0},
        {"main1", {{"puzzle1", 2}, {"puzzle3", 3}}, K::Item, 19},
        {"main1", {{"puzzle1", 2}, {"puzzle3", 3}, {"ipuzzle2", 2}}, K::HubScan, 0},
        {"main1", {{"puzzle5", 4}}, K::Item, 111},
        {"zoom1", {}, K::Bag, l2::kTrowel},
        {"zoom1", {{"pickbag_obj2", 1}}, K::Item, 12},
        {"zoom1", {{"puzzle1", 1}}, K::TapPointer, 1},
        {"zoom1", {{"puzzle1", 2}}, K::BackGlow, 0},
        {"zoom3", {}, K::TapPointer, 3},
        {"zoom3", {{"puzzle3", 1}}, K::Text, 41},
        {"zoom3", {{"puzzle3", 2}}, K::TapPointer, 4},
        {"zoom4", {}, K::TapPointer, 5},
        {"zoom4", {{"puzzle4", 1}}, K::BackGlow, 0},
        {"zoom5", {}, K::GoBack, 21},
        {"zoom5", {{"puzzle4", 1}}, K::Item, 110},
        {"zoom5", {{"puzzle5", 1}}, K::GoBack, 25},
        {"zoom5", {{"puzzle5", 1}, {"puzzle3", 3}}, K::GoBack, 23},
        {"zoom5", {{"puzzle5", 1}, {"puzzle3", 3}, {"puzzle1", 2}}, K::Item, 19},
        {"zoom5", {{"puzzle5", 1}, {"puzzle3", 3}, {"puzzle1", 2}, {"ipuzzle2", 2}}, K::Item, 112},
        {"zoom5", {{"puzzle5", 2}}, K::TapPointer, 6},
        {"zoom5", {{"puzzle5", 3}}, K::TapPointer, 7},
        {"zoom5", {{"puzzle5", 4}}, K::BackGlow, 0},
        {"zoom6", {}, K::Bag, l2::kBrush},
        {"zoom6", {{"pickbag_obj4", 1}}, K::Item, 14},
        {"zoom6", {{"puzzle6", 1}}, K::BackGlow, 0},
        {"iner1", {}, K::TapPointer, 8},
        {"iner2", {}, K::GoBack, 23},
        {"iner2", {{"puzzle1", 2}}, K::Item, 18},
        {"iner2", {{"ipuzzle2", 1}}, K::TapPointer, 9},
    };
    for (const Case& c : cases) {
        const HintChoice* h = chooseHint(script, c.view, c.state.reader());
        ASSERT_NE(h, nullptr) << c.view;
        EXPECT_EQ(h->kind, c.kind) << c.view << " case number " << c.number;
        const int got = c.kind == K::TapPointer ? h->frame : c.kind == K::Bag ? h->tool : h->number;
        EXPECT_EQ(got, c.number) << c.view;
    }
    EXPECT_EQ(chooseHint(script, "zoom2", State{}.reader()), nullptr);
    EXPECT_EQ(chooseHint(script, "zoom45", State{}.reader()), nullptr);
    // The paid numbers, each shared rows paying once.
    std::set<int> paid;
    for (const auto& r : script.hubRows) paid.insert(r.hint.number);
    for (const auto& [view, rows] : script.views)
        for (const auto& r : rows)
            if (r.hint.number) paid.insert(r.hint.number);
    EXPECT_EQ(paid, (std::set<int>{12, 14, 18, 19, 21, 23, 25, 41, 110, 111, 112}));
}

}  // namespace

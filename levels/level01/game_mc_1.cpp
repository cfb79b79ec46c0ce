#include "levels/level01/game_mc_1.h"

#include "engine/arming.h"
#include "platform/scene/library.h"

namespace vella {

namespace {

std::vector<std::string> needs() {
    std::vector<std::string> n = GameMc::templateNeeds();
    for (const char* c : {"zoom1", "zoom2", "zoom3", "obj1", "mc2", "mc2.obj2", "mc2.tool3", "mc3", "mc3.lockPanel",
                          "imc1", "downbtn", "closeBtn", "downbtn1", "starttext", "obj1e", "obj2e", "op1", "op2", "Mtxt",
                          "Object_Mc", "tool1", "tool2", "tool4", "tool5", "tool6"})
        n.push_back(std::string("child:gameMc.") + c);
    for (int k = 1; k <= 4; ++k) {
        n.push_back("child:gameMc.mc3.b" + std::to_string(k));
        n.push_back("child:gameMc.mc3.l" + std::to_string(k));
    }
    for (auto& t : Tutorial::needs()) n.push_back(std::move(t));
    return n;
}

// Item names, one list per language in the game's order (1 English); entry
// 0 is "", entry k item k: Phone, Trowel, Knife, Brush, Glue, Magnifier, Key,
// Note.
const std::vector<std::vector<std::string>>& itemNames() {
    static const std::vector<std::vector<std::string>> names{
        {"", "Phone", "Trowel", "Knife", "Brush", "Glue", "Magnifier", "Key", "Note"},
        {"", "هاتف", "مالج", "سكين", "فرشاة", "غراء", "عدسة مكبرة", "مفتاح", "ورقة"},
        {"", "Téléphone", "Truelle", "Couteau", "Brosse", "Colle", "Loupe", "Clé", "Billet"},
        {"", "Telefon", "Kelle", "Messer", "Bürste", "Kleber", "Lupe", "Schlüssel", "Zettel"},
        {"", "Τηλέφωνο", "Μυστρί", "Μαχαίρι", "Βούρτσα", "Κόλλα", "Μεγεθυντικός φακός", "Κλειδί", "Σημείωμα"},
        {"", "Telefono", "Cazzuola", "Coltello", "Spazzola", "Colla", "Lente", "Chiave", "Biglietto"},
        {"", "Telefon", "Kielnia", "Nóż", "Szczotka", "Klej", "Lupa", "Klucz", "Liścik"},
        {"", "Telefone", "Colher de pedreiro", "Faca", "Escova", "Cola", "Lupa", "Chave", "Bilhete"},
        {"", "Телефон", "Мастерок", "Нож", "Щётка", "Клей", "Лупа", "Ключ", "Записка"},
        {"", "Telefon", "Mala", "Bıçak", "Fırça", "Yapıştırıcı", "Büyüteç", "Anahtar", "Not"},
        {"", "手机", "泥铲", "小刀", "刷子", "胶水", "放大镜", "钥匙", "纸条"},
        {"", "手機", "泥鏟", "小刀", "刷子", "膠水", "放大鏡", "鑰匙", "紙條"},
        {"", "Telefon", "Murske", "Kniv", "Børste", "Lim", "Lup", "Nøgle", "Seddel"},
        {"", "電話", "こて", "ナイフ", "ブラシ", "のり", "虫めがね", "鍵", "メモ"},
        {"", "전화기", "흙손", "칼", "솔", "풀", "돋보기", "열쇠", "쪽지"},
        {"", "Telefon", "Sudip", "Pisau", "Berus", "Gam", "Kanta pembesar", "Kunci", "Nota"},
        {"", "Teléfono", "Paleta", "Cuchillo", "Cepillo", "Pegamento", "Lupa", "Llave", "Nota"},
        {"", "Telefon", "Murslev", "Kniv", "Borste", "Lim", "Förstoringsglas", "Nyckel", "Lapp"},
        {"", "Điện thoại", "Bay", "Dao", "Bàn chải", "Keo", "Kính lúp", "Chìa khóa", "Mẩu giấy"},
        {"", "Telefoon", "Troffel", "Mes", "Borstel", "Lijm", "Vergrootglas", "Sleutel", "Briefje"},
        {"", "Telefon", "Zednická lžíce", "Nůž", "Kartáč", "Lepidlo", "Lupa", "Klíč", "Lístek"},
        {"", "फ़ोन", "करनी", "चाकू", "ब्रश", "गोंद", "आवर्धक लेंस", "चाबी", "पर्ची"},
        {"", "Telepon", "Sendok semen", "Pisau", "Sikat", "Lem", "Kaca pembesar", "Kunci", "Catatan"},
        {"", "โทรศัพท์", "เกรียง", "มีด", "แปรง", "กาว", "แว่นขยาย", "กุญแจ", "บันทึก"},
        {"", "Telefon", "Vakolókanál", "Kés", "Kefe", "Ragasztó", "Nagyító", "Kulcs", "Cetli"},
    };
    return names;
}

}  // namespace

VELLA_CLASS(GameMc_1, (needs()));

const std::vector<int>& GameMc_1::doorOrder() {
    static const std::vector<int> order{3, 1, 4, 2};  // green, red, yellow, blue
    return order;
}

GameMc_1::GameMc_1() : door(*this), tutorial(*this, &tour) {
    auto at = [this](const char* c, int v) { return [this, c, v] { return state.num(c) >= v; }; };
    auto below = [this](const char* c, int v) { return [this, c, v] { return state.num(c) < v; }; };
    auto both = [](std::function<bool()> a, std::function<bool()> b) { return [a, b] { return a() && b(); }; };

    tables.levelNumber = 1;
    tables.firstScreens = {{"puzzlesolved1", "zoom55"}, {"puzzlesolved7", "zoom45"}};
    tables.main2Arr = {"", "zoom1", "zoom2", "zoom3"};
    tables.examinable[kNote] = "iner1";
    // The Key on the shut chest opens it; its lid plays on to "a2".
    tables.dropRules.push_back({"zoom2", "mc2", "a1", kKey, "puzzle2", 1, "unlock", true, true, {}});
    tables.itemNames = itemNames();
    // Level 1 lets the player find the tools one by one.
    tables.bag.grantsTools = false;

    // The hint script: the hub's scan of the desk, the chest and the door,
    // and every view's rows, so the button always has something to show.
    HintScript& hs = tables.hints;
    hs.main1Arr = {"", "1", "2", "3"};
    hs.hubUpdates = [this](std::vector<int>& seen) {
        if (state.num("puzzle1") >= 1) seen[1] = 1;
        if (state.num("puzzle3") >= 1) seen[2] = 1;
    };
    hs.hubRows = {{both(at("puzzle3", 1), below("ipuzzle1", 1)), HintChoice::itemHint(kNote, 18)}};
    hs.views["zoom1"] = {{below("puzzle1", 1), HintChoice::pointer(1)}, {{}, HintChoice::backGlow()}};
    hs.views["zoom2"] = {{both(below("puzzle2", 1), below("puzzle1", 1)), HintChoice::goBack("main1", 1, 21)},
                         {below("puzzle2", 1), HintChoice::itemHint(kKey, 17)},
                         {below("puzzle3", 1), HintChoice::pointer(2)},
                         {below("ipuzzle1", 1), HintChoice::itemHint(kNote, 18)},
                         {{}, HintChoice::backGlow()}};
    hs.views["zoom3"] = {{both(below("puzzle3", 1), below("ipuzzle1", 1)), HintChoice::goBack("main1", 2, 22)},
                         {below("puzzle5", 1), HintChoice::text(31)},
                         {{}, HintChoice::backGlow()}};
    hs.views["iner1"] = {{below("ipuzzle1", 1), HintChoice::pointer(3)}, {{}, HintChoice::backGlow()}};
    hs.handPaths[{"zoom2", kKey}] = 11;
    hs.textFrames["zoom3"] = {1, true, nullptr};

    // Progress: the Key, the chest, the Note taken and read; 100 at the door.
    tables.progress.slots = 5;
    tables.progress.step = 20;
    tables.progress.milestones = {at("puzzle1", 1), at("puzzle2", 1), at("puzzle3", 1), at("ipuzzle1", 1),
                                  [] { return false; }};
    tables.progress.finalState = [this] { return finished(); };

    // The start text's two pages and the two objectives; no later texts.
    StorySettings& s = tables.story;
    s.startPages = 2;
    s.endPages.clear();
    s.endActions.clear();
    s.ticks = {{at("puzzle2", 1), "puzzle15", "obj1e", 1}, {[this] { return finished(); }, "puzzle16", "obj2e", 1}};
    s.objectiveTexts = 2;

    door.settings.order = doorOrder();
    door.settings.counter = "puzzle4";
    door.settings.solvedCounter = "puzzle5";
    door.settings.wrongMessage = 4;
    door.settings.rightSound = "lamp";
    door.settings.wrongSound = "buzz";
    door.settings.openSound = "door";

    fillTour();
}

Clip* GameMc_1::slotOf(int item) const {
    for (int k = 1; k <= InventoryStrip::kSlots; ++k)
        if (strip.itemIn(k) == item) return mc("mcContent.mcContainer.i" + std::to_string(k));
    return nullptr;
}

Clip* GameMc_1::wayBack() const {
    const std::string h = here();
    if (h == "iner1") return mc("closeBtn");
    return h == "main1" ? nullptr : mc("downbtn");
}

// One step for each gesture a later level takes for granted; each waits on
// the state the player's own gesture leaves.
void GameMc_1::fillTour() {
    tour.playScreens = {"main1", "zoom1", "zoom2", "zoom3", "iner1"};
    auto seek = [this](const char* hotspot, std::function<Clip*()> inView, const char* view) {
        return [this, hotspot, inView = std::move(inView), view]() -> Clip* {
            const std::string h = here();
            if (h == "main1") return mc(hotspot);
            if (h == view) return inView();
            return wayBack();
        };
    };
    auto shown = [this](const char* path) -> Clip* {
        Clip* c = mc(path);
        return c && c->visible ? c : nullptr;
    };
    tour.steps = {
        // 1 tap a hotspot
        {1, [this] { return here() == "main1" ? mc("zoom1") : nullptr; },
         [this] { return here() != "main1" || state.num("puzzle1") >= 1; }, nullptr},
        // 2 pick up an item
        {2, seek("zoom1", [shown] { return shown("obj1"); }, "zoom1"),
         [this] { return state.num("puzzle1") >= 1; }, nullptr},
        // 3 go back
        {3, [this] { return wayBack(); }, [this] { return here() == "main1"; }, nullptr},
        // 4 drag an item onto its target
        {4, seek("zoom2", [this] { return slotOf(kKey); }, "zoom2"), [this] { return state.num("puzzle2") >= 1; },
         nullptr},
        // 5 examine an item: take the Note, then press it in the strip
        {5,
         [this, shown]() -> Clip* {
             if (Clip* s = slotOf(kNote)) return s;
             const std::string h = here();
             if (h == "main1") return mc("zoom2");
             if (h == "zoom2") return shown("mc2.obj2");
             return wayBack();
         },
         [this] { return here() == "iner1" || state.num("ipuzzle1") >= 1; }, nullptr},
        // 6 open the bag
        {6, [this] { return mc("mcGamePlayUiContainer.mcGamePlayUI.bag_btn"); },
         [this] { return bag.panel() != nullptr; }, nullptr},
        // 7 the hint button
        {7,
         [this]() -> Clip* {
             if (Clip* p = bag.panel()) return p->find("close_btn");
             return mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint");
         },
         [this] { return hints.requestsMade() > hintsAtStep_; }, [this] { hintsAtStep_ = hints.requestsMade(); }},
        // 8 solve the lock
        {8, seek("zoom3", [this] { return mc("mc3.lockPanel"); }, "zoom3"), [this] { return finished(); }, nullptr},
    };
}

void GameMc_1::stateStep(Clip* clip) {
    clip->stop();
    enabletrue();
}

void GameMc_1::OncompleteFunction1() { enabletrue(); }

void GameMc_1::setUpScenes() {
    handle("main1", [this] { main1Handler(); });
    handle("zoom1", [this] { zoom1Handler(); });
    handle("zoom2", [this] { zoom2Handler(); });
    handle("zoom3", [this] { zoom3Handler(); });
    handle("iner1", [this] { iner1Handler(); });
}

void GameMc_1::main1Handler() {
    nav.recordResume();
    if (Clip* m = mc("Mtxt")) m->gotoAndStop(10);
    if (Clip* h = mc("hand1")) h->visible = false;
    if (finished()) return nav.go("zoom90");
    if (Clip* chest = mc("mc2")) chest->gotoAndStop(state.num("puzzle2") >= 1 ? 2 : 1);
    if (Clip* d = mc("mc3")) d->gotoAndStop(1);
    bag.armFind(mc("tool2"), 2);
    bag.armFind(mc("tool4"), 4);
    loaderinc();
    hintloadfun();
    tutorial.watch();
}

void GameMc_1::zoom1Handler() {
    nav.plainView("main1");
    Clip* key = mc("obj1");
    if (state.num("puzzle1") >= 1) {
        if (key) key->visible = false;
    } else {
        actions.object_takenfun(key, kKey, "puzzle1");
    }
    bag.armFind(mc("tool1"), 1);
    bag.armFind(mc("tool5"), 5);
    tutorial.watch();
}

void GameMc_1::zoom2Handler() {
    nav.plainView("main1");
    Clip* chest = mc("mc2");
    if (chest) actions.messageOnTap(chest, 6, [this] { return state.num("puzzle2") < 1; });
    nav.bindStates(chest, {{"a1",
                            [this, chest] {
                                stateStep(chest);
                                if (state.num("puzzle2") >= 1) chest->gotoAndStop("a2");
                            }},
                           {"a2", [this, chest] {
                                stateStep(chest);
                                Clip* note = chest->find("obj2");
                                if (state.num("puzzle3") >= 1) {
                                    if (note) note->visible = false;
                                } else {
                                    actions.object_takenfun(note, kNote, "puzzle3");
                                }
                                bag.armFind(chest->find("tool3"), 3);
                                loaderinc();
                                hintloadfun();
                            }}});
    tutorial.watch();
}

void GameMc_1::zoom3Handler() {
    nav.plainView("main1");
    Clip* d = mc("mc3");
    nav.bindStates(d, {{"a1",
                        [this, d] {
                            stateStep(d);
                            if (finished()) d->gotoAndStop("a2");
                            else door.setUp(d);
                        }},
                       {"a2", [this, d] {
                            stateStep(d);
                            doorOpened();
                        }}});
    bag.armFind(mc("tool6"), 6);
    tutorial.watch();
}

void GameMc_1::iner1Handler() {
    if (Clip* b = mc("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint")) b->setInput(true);
    Clip* note = mc("imc1");
    nav.bindStates(note, {{"a1",
                           [this, note] {
                               stateStep(note);
                               const int64_t v = state.num("ipuzzle1");
                               if (v >= 1) note->gotoAndStop("a2");
                               else actions.Click_Movefun(note, "ipuzzle1", "a1", "paper", v);
                           }},
                          {"a2", [this, note] {
                               stateStep(note);
                               state.set("ipuzzle1", 1);
                               GlowVisFalseFun();
                               loaderinc();
                               hintloadfun();
                           }}});
    tutorial.watch();
}

// The door stands open: the room is done, the tour with it, and after a
// look at the clearing the results.
void GameMc_1::doorOpened() {
    results.showFull();
    tutorial.finish();
    enablefalse();
    arm::delay(levelOwner(), 1000, [this] {
        enabletrue();
        nav.go("zoom90");
    });
}

}  // namespace vella

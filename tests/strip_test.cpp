// The inventory strip and the results of level 2 as a player meets them: a
// strip of any length shows only its window and every item can be scrolled
// into it and dragged, the level can be finished with all six tools taken
// first, and play again leads back to the title card.
#include <gtest/gtest.h>

#include <fstream>

#include "game_harness.h"
#include "levels/level02/game_mc_2.h"
#include "platform/media/render.h"
#include "platform/media/text.h"
#include "shell/save_record.h"

using namespace vella;
using namespace vella::testing;

namespace {

std::vector<std::string> walkthrough() {
    std::ifstream in(std::string(VELLA_SOURCE_DIR) + "/levels/level02/walkthrough.play");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#' && l.rfind("screenshot", 0) != 0) lines.push_back(l);
    return lines;
}

struct StripPlay : GameTest {
    std::vector<std::string> script = walkthrough();
    size_t next = 0;

    void SetUp() override { boot(); }
    GameMc_2* level() { return dynamic_cast<GameMc_2*>(shell().runningLevel()); }
    std::string label() { return level() ? level()->gameMc->currentLabel() : ""; }
    InventoryStrip& strip() { return level()->strip; }
    Clip* slot(int k) { return strip().slot(k); }
    void run(const std::string& line) { ASSERT_TRUE(driver().runLine(line)) << line << ": " << driver().error(); }
    // Plays the walkthrough up to (not including) its n-th line starting with `marker`.
    void playTo(const std::string& marker, int n = 1) {
        for (; next < script.size(); ++next) {
            if (script[next].rfind(marker, 0) == 0 && --n == 0) return;
            ASSERT_NO_FATAL_FAILURE(run(script[next]));
        }
        FAIL() << "the walkthrough has no line " << marker;
    }
    // Into the hub of a new game.
    void toTheHub() { ASSERT_NO_FATAL_FAILURE(playTo("tap zoom2")); }
    int slotOf(int item) {
        for (int k = 1; k <= InventoryStrip::kSlots; ++k)
            if (strip().itemIn(k) == item) return k;
        return 0;
    }
    std::string slotPath(int k) { return "mcContent.mcContainer.i" + std::to_string(k); }
    // Holds the arrow towards slot k until it stands in the window.
    void scrollTo(int k) {
        if (strip().inWindow(k)) return;
        Clip* box = level()->mc("mcContent.mcContainer");
        const Rect window = strip().window();
        const bool on = box->x + slot(k)->x > window.x;
        ASSERT_TRUE(driver().press(on ? "mcDownRight" : "mcUpLeft")) << driver().error();
        for (int f = 0; f < 400 && !strip().inWindow(k); ++f) rt().advance(rt().frameMs());
        ASSERT_TRUE(driver().release());
        ASSERT_TRUE(strip().inWindow(k)) << "slot " << k << " never reaches the window";
    }
};

// --- the window

// Every pixel the strip's slots would put outside the window: drawn with the
// slots and without them, the rows of the strip must look the same there.
std::vector<std::string> drawnOutsideTheWindow(Runtime& rt, Clip& content, Clip& slots, Rect window) {
    auto out = Renderer::offscreen(kStageWidth, kStageHeight);
    std::vector<std::string> problems;
    if (!out) return {"no renderer"};
    out->draw(rt);
    std::vector<Color> with;
    const Rect strip = content.stageBounds();
    const int top = std::max(0, int(strip.y)), bottom = std::min(kStageHeight, int(strip.y + strip.h));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kStageWidth; ++x) with.push_back(out->pixel(x, y));
    slots.visible = false;
    out->draw(rt);
    slots.visible = true;
    const double left = content.x + window.x, right = left + window.w;
    size_t i = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kStageWidth; ++x, ++i)
            if ((x < left - 1 || x > right + 1) && !(with[i] == out->pixel(x, y)) && problems.size() < 5)
                problems.push_back(std::to_string(x) + "," + std::to_string(y));
    return problems;
}

TEST_F(StripPlay, EveryItemOfAStripOfAnyLengthScrollsIntoTheWindowAndDragsFromThereAndNoneShowsOutside) {
    // Items that open no close-up when pressed.
    const std::vector<int> plain{1, 2, 3, 4, 5, 6, 7, 8, 10, 12};
    for (int count : {1, 4, 5, 12, 30}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        TempFolder fresh;  // a first start, as the walkthrough begins
        dataFolder = &fresh;
        boot();
        next = 0;
        ASSERT_NO_FATAL_FAILURE(toTheHub());
        for (int i = 0; i < count; ++i)
            rt().handle([&] { ASSERT_TRUE(strip().clickFunction(plain[size_t(i) % plain.size()], "Gobj1")); });
        rt().advance(2700 * count);
        ASSERT_EQ(strip().count(), count);
        Clip* content = level()->mc("mcContent");
        Clip* slots = level()->mc("mcContent.mcContainer");
        ASSERT_TRUE(content->clipRect.get());
        // Both ways along the strip: to its last item, then back to the first.
        std::vector<int> order;
        for (int k = 1; k <= count; ++k) order.push_back(k);
        for (int k = count - 1; k >= 1; --k) order.push_back(k);
        for (size_t i = 0; i < order.size(); ++i) {
            const int k = order[i];
            SCOPED_TRACE("slot " + std::to_string(k));
            ASSERT_NO_FATAL_FAILURE(scrollTo(k));
            if (i < size_t(count))  // each position once
                for (const auto& p : drawnOutsideTheWindow(rt(), *content, *slots, strip().window()))
                    ADD_FAILURE() << "a slot is drawn outside the window at " << p;
            // Pressed where it shows, it follows the finger into the room
            // and, dropped on nothing, goes home.
            const double hx = slot(k)->x;
            ASSERT_TRUE(driver().press(slotPath(k))) << driver().error();
            ASSERT_TRUE(level()->drag.dragging());
            EXPECT_EQ(level()->drag.CFrameL, strip().itemIn(k));
            rt().pointerMove(600, 400);
            rt().advance(3 * rt().frameMs());
            EXPECT_TRUE(level()->drag.dragging()) << "the drag was cut short";
            EXPECT_TRUE(slot(k)->shownThroughClips(600, 400)) << "the dragged item is hidden by the window";
            ASSERT_TRUE(driver().release());
            EXPECT_EQ(slot(k)->x, hx);
            EXPECT_EQ(strip().count(), count);
        }
        // The arrows are above the slots and take their touches, whatever
        // the strip's position.
        for (const char* arrow : {"mcUpLeft", "mcDownRight"}) {
            Clip* a = level()->mc("scrollMc")->children().front()->find(arrow);
            Rect r = a->stageBounds();
            Clip* hit = rt().pick(r.x + r.w / 2, r.y + r.h / 2);
            EXPECT_TRUE(hit && a->contains(hit)) << arrow << " is covered by " << (hit ? hit->path() : "nothing");
        }
        game.reset();
        dataFolder = &data;
    }
}

TEST_F(StripPlay, APressedItemsNameStandsWholeInsideTheStage) {
    ASSERT_NO_FATAL_FAILURE(toTheHub());
    rt().handle([&] { strip().clickFunction(6, "Gobj1"); });  // the longest names of the bag
    rt().advance(2700);
    ASSERT_TRUE(driver().press(slotPath(1))) << driver().error();
    Clip* tag = level()->mc("mcContent.mcContainer.inventoryUI.invUI_mc.cell1.txtObject");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->isShown());
    EXPECT_EQ(tag->text(), "Magnifier");
    Rect r = tag->stageBounds();
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.h, kStageHeight);
    EXPECT_TRUE(tag->shownThroughClips(r.x + 1, r.y + 1) && tag->shownThroughClips(r.x + r.w - 1, r.y + r.h - 1));
    // Every item name of the level, in every language, fits the tag's box.
    TextEngine text;
    ASSERT_TRUE(text.ok());
    const auto& names = level()->tables.itemNames;
    for (size_t lang = 0; lang < names.size(); ++lang)
        for (const auto& name : names[lang]) {
            TextSize s = text.measure(name, tag->textStyle(), tag->textBox().w, ShellRecord::kLanguages.at(lang));
            EXPECT_LE(s.h, tag->textBox().h + 0.5) << name << " " << s.lines << " lines";
            EXPECT_LE(s.w, tag->textBox().w + 0.5) << name;
        }
    driver().release();
}

// --- level 2 with a long strip

TEST_F(StripPlay, Level2IsFinishedAfterTakingAllSixToolsFirst) {
    ASSERT_NO_FATAL_FAILURE(toTheHub());
    run("tap bag_btn");
    for (int k = 1; k <= 6; ++k) {
        run("tap u" + std::to_string(k));
        run("wait 2700");
    }
    run("tap close_btn");
    ASSERT_EQ(strip().count(), 6);
    // The walkthrough names slots; here the items are found wherever they
    // stand and scrolled into the window first. In the walkthrough's order:
    // the drags use the Trowel, Brush, Handle, Hammer and the fitted Wheel,
    // the presses open the Wheel and the Scroll.
    std::vector<int> drags{2, 4, 8, 10, 12}, presses{9, 11};
    size_t d = 0, p = 0;
    int most = 0;
    for (; next < script.size(); ++next) {
        const std::string& l = script[next];
        most = std::max(most, strip().count());
        const bool drag = l.rfind("drag i", 0) == 0, press = l.rfind("press i", 0) == 0;
        if (!drag && !press) {
            ASSERT_NO_FATAL_FAILURE(run(l));
            continue;
        }
        const int item = drag ? drags.at(d++) : presses.at(p++);
        const int k = slotOf(item);
        ASSERT_GT(k, 0) << "item " << item << " is not in the strip at \"" << l << "\"";
        ASSERT_NO_FATAL_FAILURE(scrollTo(k));
        if (drag) {
            ASSERT_TRUE(driver().drag(slotPath(k), l.substr(l.rfind(' ') + 1))) << l << ": " << driver().error();
        } else {
            ASSERT_TRUE(driver().press(slotPath(k))) << l << ": " << driver().error();
        }
    }
    EXPECT_GT(most, 4) << "the strip never held more than its window shows";
    EXPECT_EQ(label(), "cong");
}

// --- the results

TEST_F(StripPlay, PlayAgainOnTheResultsStartsTheLevelAgainFromItsTitleCard) {
    for (; next < script.size(); ++next) ASSERT_NO_FATAL_FAILURE(run(script[next]));
    ASSERT_EQ(label(), "cong");
    rt().advance(600);
    run("tap playagnbtn1");
    EXPECT_EQ(label(), "start");
    EXPECT_TRUE(level()->mc("TMC.titleMc.btnPlay")->isShown());
    EXPECT_FALSE(level()->mc("TMC.titleMc.btnContinue")->isShown());
    run("press btnPlay");
    run("release");
    EXPECT_EQ(label(), "zoom55");
    EXPECT_EQ(strip().count(), 0);
}

}  // namespace

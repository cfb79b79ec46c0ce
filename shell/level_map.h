// The level map "gameselection": the map clip TGame1 and its level panel
// `levels_panel_mc`, a strip of 20 chapter pages 1220 wide with the buttons
// a1..a101 (frame 1 not reached, 2 reached, 3 completed, 4 current), the
// chapter lockers c1..c20 and the three cube panels; and the chapter
// bookkeeping the levels call at their end.
//
// Chapter k holds levels 5k-4..5k and is open (in chapterArr), openable (in
// chapterArr_lock) or locked. A locker covers the five buttons of a chapter
// that is not open, so they take no taps.
#pragma once

#include <array>

#include "shell/screen_calls.h"
#include "shell/screen_part.h"

namespace vella {

class LevelMap : public ScreenPart, public MapCalls {
public:
    static constexpr double kPageWidth = 1220;
    static constexpr int kTurnMs = 500;
    static constexpr int kChapters = 20;

    explicit LevelMap(ShellCore& core) : ScreenPart(core) {}
    void arrived(int frame) override;

    // The script of "gameselection", and of the map clip's frame 3.
    void gameselection();
    void buildMap();

    void levelCheck_fun2();
    void chapter_check();
    void goTotalLevel();
    void nxtfun();
    void prefun();
    void Achive12();
    void usecube_fun(Clip* locker);
    void popupcube_need_yes();
    void popupcube_need_no();
    void popupcube_need_close();
    void cube_popup_close();
    void onSlideChange(Clip* button);
    void LoadCheck();
    void HomebtnFun();
    void onEarnFun();
    void allMcFalsefun();
    void leaveForLevel() override;

    // Chapter bookkeeping, called when a level reaches its results.
    void check_chapter() override;
    void check_chapterlock();
    void cubebarupdate();

    // Fields of the map clip.
    std::array<int, 22> Level1{}, Level2{};
    int st = 0;  // the level of the last tapped button
    int cb = 0;  // the chapter of the last tapped locker
    ClipPtr gallery_items2;
    bool turning() const { return turning_; }

    // The map clip, its strip, a level button, a chapter's locker (null when absent).
    Clip* TGame1() const { return find("TGame1"); }
    Clip* strip() const;
    Clip* button(int level) const;
    Clip* locker(int chapter) const;

private:
    void turn(double by);
    bool turning_ = false;
    bool loading_ = false;  // a level load has started from this map
};

}  // namespace vella

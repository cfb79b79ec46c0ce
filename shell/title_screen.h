// The title screen "Title" and the outside-link confirmation `askpanel`.
// Every entry rebuilds the title panel and the four coin panels that later
// screens use, starts a new mini-game round, keeps chapter 1 open and, until
// the language screen has once been closed, goes on to it.
#pragma once

#include <array>

#include "shell/screen_part.h"

namespace vella {

class TitleScreen : public ScreenPart {
public:
    explicit TitleScreen(ShellCore& core) : ScreenPart(core) {}
    void arrived(int frame) override;

    // The script of "Title".
    void Title();

    // Title buttons.
    void onclickstartFun();
    void onclicksetting();
    void achiveFun();
    void onEarnFun2();
    void onclickmoreGames();

    // Outside-link confirmation: the caller puts the address into the
    // shell's UrlSGet1 first.
    void askFun1();
    void onclickyes1();
    void onclickno();

    // The panels made at each entry (the newest instances).
    ClipPtr Titlepanel, mcEarnCoins, mcSkiplevelContainer, mcSkipPuzzleContainer, mcHintPuzzleContainer;
    // The coin panels' state as each entry resets it.
    bool isLevelEnoughCoinAvaiable = false, isEnoughCoinAvaiable = false, isHintEnoughCoinAvaiable = false;
    int HpuzzNo = 0, BZoomID = 0;
    // The mini-game round each entry starts.
    std::array<int, 11> rand{};  // rand1..rand10 (index 0 unused)
    int coins = 0, coins_mini = 0;
    std::array<int, 10> arr_mini{};
};

}  // namespace vella

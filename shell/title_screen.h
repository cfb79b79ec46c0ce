// The title screen "Title" and the outside-link confirmation `askpanel`.
// Every entry rebuilds the title panel, has the coins part rebuild the four
// coin panels that later screens use and start a new mini-game round, keeps chapter 1 open and, until
// the language screen has once been closed, goes on to it.
#pragma once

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

    // The title panel made at each entry (the newest instance).
    ClipPtr Titlepanel;
};

}  // namespace vella

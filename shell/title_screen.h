// The title screen "Title" and the outside-link confirmation `askpanel`.
// Every entry rebuilds the title panel, has the coins part rebuild the four
// coin panels that later screens use and start a new mini-game round, keeps chapter 1 open and, until
// the language screen has once been closed, goes on to it.
#pragma once

#include "shell/screen_calls.h"
#include "shell/screen_part.h"

namespace vella {

class TitleScreen : public ScreenPart, public LinkConfirmation {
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

    // Outside-link confirmation of the pending link UrlSGet1.
    void confirmOpen(const std::string& url) override;
    void askFun1() override;
    void onclickyes1();
    void onclickno();

    // The outside link the confirmation `askpanel` opens on "yes".
    std::string UrlSGet1;

    // The title panel made at each entry (the newest instance).
    ClipPtr Titlepanel;
};

}  // namespace vella

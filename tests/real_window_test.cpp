// The game in a window of a real X server (Xvfb): it reaches the title, a
// click reaches a clip through the window loop, and a still title costs
// almost no drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/media/window.h"
#include "tests/game_harness.h"
#include "tests/xvfb.h"

namespace vella::testing {
namespace {

// Sets an environment variable for the test's life, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct RealWindow : GameTest {
    Xvfb x;
    std::optional<ScopedEnv> display, video, audio;
    std::unique_ptr<Window> window;

    void SetUp() override {
        std::string why;
        if (!x.start(&why)) GTEST_SKIP() << "no X server could start (" << why << "); the real-window test is skipped";
        display.emplace("DISPLAY", x.display());
        video.emplace("SDL_VIDEODRIVER", "x11");
        audio.emplace("SDL_AUDIODRIVER", "dummy");
        headless = false;
        boot();
        window = Window::open({}, &why);
        ASSERT_NE(window, nullptr) << why;
    }
    void TearDown() override {
        window.reset();
        game.reset();
    }

    // A left click at the middle of the clip, as the window system sends it.
    void click(const Clip& c) {
        Rect b = c.stageBounds();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->sdl(), &ww, &wh);
        const int wx = int((b.x + b.w / 2) * ww / kStageWidth), wy = int((b.y + b.h / 2) * wh / kStageHeight);
        pushButton(SDL_MOUSEBUTTONDOWN, wx, wy);
        pushButton(SDL_MOUSEBUTTONUP, wx, wy);
    }
    void pushButton(Uint32 type, int wx, int wy) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = wx;
        e.button.y = wy;
        SDL_PushEvent(&e);
    }
};

TEST_F(RealWindow, ReachesTheTitleTakesAClickAndRestsWhileStill) {
    Clock& clock = rt().clock();
    Renderer& renderer = window->renderer();
    Owner owner;
    enum class Phase { Starting, Settling, Still, Clicking, Done } phase = Phase::Starting;
    int64_t since = 0, framesBefore = 0, stillFrames = -1;
    bool clicked = false, languageClosed = false;
    rt().scheduler().delay(owner, 60000, [&] { rt().requestClose(); });  // a hung start-up fails, not hangs
    rt().onEnterFrame(owner, [&] {
        const int64_t now = clock.nowMs();
        switch (phase) {
            case Phase::Starting:
                if (shell().currentLabel() == "Title" && shell().currentFrameLabel() == "Title") {
                    phase = Phase::Settling;
                    since = now;
                } else if (shell().currentLabel() == "LangBg" && !languageClosed) {
                    // A first run asks for the language; closing it leads to the title.
                    Clip* close = driver().resolve("LanguagePanel.close_btn");
                    ASSERT_NE(close, nullptr) << driver().error();
                    click(*close);
                    languageClosed = true;
                }
                break;
            case Phase::Settling:  // the title's own arrival is drawn first
                if (now - since < 1000) break;
                phase = Phase::Still;
                since = now;
                framesBefore = renderer.framesDrawn();
                break;
            case Phase::Still: {
                if (now - since < 1000) break;
                stillFrames = renderer.framesDrawn() - framesBefore;
                Clip* bonus = shell().find("bonus");
                ASSERT_NE(bonus, nullptr);
                bonus->addEventListener(PointerType::Click, "test", owner, [&](PointerEvent&) { clicked = true; });
                click(*bonus);
                phase = Phase::Clicking;
                since = now;
                break;
            }
            case Phase::Clicking:
                if (clicked || now - since > 2000) {
                    phase = Phase::Done;
                    rt().requestClose();
                }
                break;
            case Phase::Done: break;
        }
    });
    const int64_t drawn = runWindowLoop(rt(), *window);
    ASSERT_NE(phase, Phase::Starting) << "the title never showed";
    EXPECT_GT(drawn, 0);
    EXPECT_GE(stillFrames, 0);
    EXPECT_LE(stillFrames, 3) << "frames drawn over a still second";
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace vella::testing

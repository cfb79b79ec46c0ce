// The game in a window of a real X server (Xvfb): it reaches the title, a
// click reaches a clip through the window loop, and a still title costs
// almost no drawing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// The system's GL driver keeps memory in its own globals and is unloaded with
// the window, after which the leak checker counts that memory as ours. Keeping
// every library loaded so far resident leaves it reachable.
void keepLoadedLibrariesResident() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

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
        keepLoadedLibrariesResident();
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

// The X server's screen is 1280 x 900 with no window manager: the window
// fills its height at the stage's ratio, F11 and Alt+Enter switch fullscreen
// on and off, and a size kept from the last run is taken.
TEST_F(RealWindow, OpensAsLargeAsTheScreenAllowsAndSwitchesFullscreen) {
    auto size = [&] {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdl(), &w, &h);
        return PixelSize{w, h};
    };
    const PixelSize fitted = fitStage(1280, 900);
    EXPECT_EQ(size(), fitted);
    int left = -1, top = -1;
    SDL_GetWindowPosition(window->sdl(), &left, &top);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0) << "nothing of the stage above the screen";
    auto key = [&](SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        EXPECT_TRUE(window->handle(e, rt()));
    };
    struct Step {
        SDL_Scancode code;
        Uint16 mod;
        bool fullscreen;
    };
    for (const Step s : {Step{SDL_SCANCODE_F11, 0, true}, Step{SDL_SCANCODE_F11, 0, false},
                         Step{SDL_SCANCODE_RETURN, KMOD_LALT, true}, Step{SDL_SCANCODE_RETURN, KMOD_LALT, false}}) {
        key(s.code, s.mod);
        EXPECT_EQ(window->fullscreen(), s.fullscreen);
        const WindowPlace kept = window->place();
        EXPECT_EQ(kept.fullscreen, s.fullscreen);
        EXPECT_EQ((PixelSize{kept.width, kept.height}), fitted) << "the windowed size is what is kept";
        EXPECT_EQ(size(), s.fullscreen ? (PixelSize{1280, 900}) : fitted);
    }
    window.reset();
    std::string why;
    WindowOptions again;
    again.place = {900, 640, false};
    window = Window::open(again, &why);
    ASSERT_NE(window, nullptr) << why;
    EXPECT_EQ(size(), (PixelSize{900, 640}));
}

// The window closed by the window system: the run ends through the same
// pause as going to the background, once, and keeps the window's size.
TEST_F(RealWindow, ClosingTheWindowPausesTheGameOnceAndKeepsTheWindowsSize) {
    int deactivations = 0;
    Owner owner;
    rt().setOnDeactivate(owner, [&] { ++deactivations; });
    // The game's own window alone: another one taking the focus would count.
    window.reset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (Uint32 type : {SDL_QUIT, SDL_APP_TERMINATING}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    EXPECT_EQ(game->runWindow(), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(deactivations, 1);
    std::optional<Value> kept = game->storage().read("window.conf");
    ASSERT_TRUE(kept.has_value());
    const PixelSize fitted = fitStage(1280, 900);
    EXPECT_EQ(kept->get("width"), Value(fitted.w));
    EXPECT_EQ(kept->get("height"), Value(fitted.h));
    EXPECT_EQ(kept->get("fullscreen"), Value(false));
}

}  // namespace
}  // namespace vella::testing

// SDL events as runtime calls (pointer in stage units through the exact-fit
// stretch, touch, back keys, focus and background, quit), the window loop
// and what the window is sent, on the dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/media/window.h"
#include "platform/scene/runtime.h"

using namespace vella;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Input : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    InputTranslator input;
    std::vector<std::string> seen;  // "press 610,434" ...
    Owner owner;

    void SetUp() override {
        input.setWindowSize(610, 434);  // half the stage each way
        for (auto [type, name] : {std::pair{PointerType::Press, "press"}, {PointerType::Release, "release"},
                                  {PointerType::StageLeave, "leave"}})
            rt.stage().addEventListener(type, "t", owner, [this, n = std::string(name)](PointerEvent& e) {
                seen.push_back(n + " " + std::to_string(int(e.stageX)) + "," + std::to_string(int(e.stageY)));
            });
    }
};

TEST_F(Input, MouseMapsWindowPointsToStageUnits) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 305, 217), rt);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 61;
    move.motion.y = 43;
    input.handle(move, rt);
    EXPECT_NEAR(rt.pointerX(), 122, 0.01);
    EXPECT_NEAR(rt.pointerY(), 86, 0.01);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 610, 0), rt);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), rt);  // not the pointer
    input.handle(windowEvent(SDL_WINDOWEVENT_LEAVE), rt);
    EXPECT_EQ(seen, (std::vector<std::string>{"press 610,434", "release 1220,0", "leave 1220,0"}));
}

TEST_F(Input, ResizingChangesTheMapping) {
    input.setWindowSize(2440, 868);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 2440, 434), rt);
    input.setWindowSize(0, 0);  // nonsense sizes are ignored
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 2440, 434), rt);
    EXPECT_EQ(seen, (std::vector<std::string>{"press 1220,434", "release 1220,434"}));
}

TEST_F(Input, OneFingerIsThePointerAndMouseCopiesOfTouchesAreDropped) {
    input.handle(finger(SDL_FINGERDOWN, 0.25f, 0.5f, 7), rt);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 152, 217, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), rt);
    input.handle(finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8), rt);  // a second finger
    input.handle(finger(SDL_FINGERUP, 0.9f, 0.9f, 8), rt);
    input.handle(finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7), rt);
    EXPECT_NEAR(rt.pointerX(), 610, 0.5);
    input.handle(finger(SDL_FINGERUP, 0.5f, 0.5f, 7), rt);
    input.handle(finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1, SDL_MOUSE_TOUCHID), rt);  // touch copy of the mouse
    EXPECT_EQ(seen, (std::vector<std::string>{"press 305,434", "release 610,434"}));
}

TEST_F(Input, EscapeAndTheBackKeyGoBackOncePerPress) {
    int backs = 0;
    rt.setOnBack(owner, [&] { ++backs; });
    input.handle(key(SDL_SCANCODE_ESCAPE), rt);
    input.handle(key(SDL_SCANCODE_ESCAPE, true), rt);
    input.handle(key(SDL_SCANCODE_AC_BACK), rt);
    input.handle(key(SDL_SCANCODE_A), rt);
    EXPECT_EQ(backs, 2);
}

TEST_F(Input, FocusAndBackgroundDeactivateAndActivateOnceEach) {
    std::string trace;
    rt.setOnDeactivate(owner, [&] { trace += "d"; });
    rt.setOnActivate(owner, [&] { trace += "a"; });
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), rt);
    input.handle(plain(SDL_APP_WILLENTERBACKGROUND), rt);  // the same going-away
    input.handle(plain(SDL_APP_DIDENTERFOREGROUND), rt);
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), rt);
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), rt);
    EXPECT_EQ(trace, "dad");
    EXPECT_FALSE(input.active());
}

TEST_F(Input, QuitAsksTheRuntimeToClose) {
    EXPECT_FALSE(rt.closeRequested());
    input.handle(plain(SDL_QUIT), rt);
    EXPECT_TRUE(rt.closeRequested());
}

// The window opens at the stage's ratio, as large as the usable area allows;
// a size kept from the last run is taken while it still fits.
TEST(WindowSize, FitsTheUsableAreaAtTheStagesRatioOrTakesTheKeptSize) {
    struct Case {
        WindowPlace kept;
        int usableW, usableH;
        PixelSize opens;
    };
    const Case cases[] = {
        {{}, 1280, 800, {1124, 800}},            // a short display: the height limits
        {{}, 1220, 2000, {1220, 868}},           // a tall one: the width limits
        {{}, 3840, 2160, {3035, 2160}},          // larger than the stage: larger
        {{}, 1220, 868, {1220, 868}},            // exactly the stage
        {{}, 0, 0, {1, 1}},                      // nothing usable: still a window
        {{900, 500}, 1280, 800, {900, 500}},     // kept, and it fits
        {{1600, 1200}, 1280, 800, {1124, 800}},  // kept, but the display shrank
        {{0, 700}, 1280, 800, {1124, 800}},      // a kept size with no width is none
    };
    for (const Case& c : cases) {
        const PixelSize got = openingSize(c.kept, c.usableW, c.usableH);
        EXPECT_EQ(got, c.opens) << c.kept.width << "x" << c.kept.height << " in " << c.usableW << "x" << c.usableH
                                << ": " << got.w << "x" << got.h;
    }
}

struct WindowLoop : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    SystemClock clock;
    Runtime rt{clock};
    std::unique_ptr<Window> window;
    void SetUp() override {
        std::string error;
        window = Window::open({}, &error);
        if (!window) GTEST_SKIP() << error;
    }
};

TEST_F(WindowLoop, TicksAtTheFrameRateAndDrawsUntilClosed) {
    rt.frameRate = 100;
    int ticks = 0;
    Owner owner;
    rt.onEnterFrame(owner, [&] {
        if (++ticks == 3) rt.requestClose();
    });
    int64_t start = clock.nowMs();
    int64_t frames = runWindowLoop(rt, *window);
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(clock.nowMs() - start, 15);  // three ticks 10 ms apart
    EXPECT_GE(frames, 1);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_EQ(window->renderer().outputWidth(), fitStage(usable.w, usable.h).w) << "as large as the display allows";
}

TEST_F(WindowLoop, ALoopForATimeReturnsWithoutAskingToClose) {
    const int64_t start = clock.nowMs();
    LoopOptions o;
    o.forMs = 60;
    runWindowLoop(rt, *window, o);
    EXPECT_GE(clock.nowMs() - start, 60);
    EXPECT_FALSE(rt.closeRequested());
}

TEST_F(WindowLoop, AQuitEventEndsTheLoopBeforeAnyFrame) {
    SDL_Event quit = plain(SDL_QUIT);
    SDL_PushEvent(&quit);
    EXPECT_EQ(runWindowLoop(rt, *window), 0);
    EXPECT_TRUE(rt.closeRequested());
}

}  // namespace

namespace {

Color shownAt(SDL_Surface* s, int x, int y) {
    const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Color c;
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    c.a = 255;
    return c;
}

// The largest difference of a channel between what the window shows and a
// plain full drawing of the stage, outside `skip`; and where, in stage units.
struct Off {
    int worst = 0, x = 0, y = 0;
};

Off shownAgainstPlain(Window& window, Runtime& rt, const SDL_Rect& skip) {
    Renderer& r = window.renderer();
    auto plain = Renderer::offscreen(r.outputWidth(), r.outputHeight());
    plain->setQuickPaths(false);
    plain->draw(rt);
    SDL_Surface* shown = SDL_GetWindowSurface(window.sdl());
    Off off;
    for (int y = 0; y < r.outputHeight(); ++y)
        for (int x = 0; x < r.outputWidth(); ++x) {
            const SDL_Point at{x, y};
            if (SDL_PointInRect(&at, &skip)) continue;
            const Color p = shownAt(shown, x, y), q = plain->pixel(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d > off.worst)
                off = {d, x * kStageWidth / r.outputWidth(), y * kStageHeight / r.outputHeight()};
        }
    return off;
}

}  // namespace

// The window is sent only what changed since its last present, and then
// shows the frame: a clock's tick leaves the rest of the window as it was,
// a clip that moves is sent where it was and where it is now.
TEST_F(WindowLoop, TheWindowIsSentWhatChangedAndShowsTheFrame) {
    auto add = [&](Rect box, Color fill) {
        auto c = std::make_shared<Clip>();
        Drawing d;
        d.box = box;
        d.fill = fill;
        c->drawings.push_back(d);
        return rt.stage().addChild(c);
    };
    add({0, 0, 1220, 868}, {30, 50, 80, 255});
    Clip* clock60 = add({1000, 20, 180, 50}, {0, 0, 0, 150});
    clock60->makeTextField({.size = 30}, {1000, 20, 180, 50});
    Clip* token = add({0, 0, 60, 60}, {200, 30, 30, 255});
    token->x = 300;
    token->y = 600;
    Renderer& r = window->renderer();
    r.drawIfChanged(rt);  // sized to the window
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdl());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    // A mark in a corner nothing changes in: only a whole frame sent covers it.
    const SDL_Rect mark{0, r.outputHeight() - 20, 20, 20};
    const Color green{0, 255, 0, 255};
    struct Step {
        const char* what;
        std::function<void()> change;
        bool whole;
    };
    const std::vector<Step> steps = {
        {"first frame", [&] { r.invalidate(); }, true},
        {"the clock's text", [&] { clock60->setText("00:01"); }, false},
        {"the token moved", [&] { token->x = 700; token->y = 100; }, false},
        {"nothing changed", [] {}, false},
        {"shown again after being covered",
         [&] {
             SDL_Event e = windowEvent(SDL_WINDOWEVENT_EXPOSED);
             e.window.windowID = SDL_GetWindowID(window->sdl());
             window->handle(e, rt);
         },
         true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SDL_Rect m = mark;
        SDL_FillRect(shown, &m, SDL_MapRGB(shown->format, green.r, green.g, green.b));
        s.change();
        r.drawIfChanged(rt);
        r.present();
        EXPECT_EQ(shownAt(shown, mark.x + 5, mark.y + 5) == green, !s.whole) << "the still corner sent or not";
        const Off off = shownAgainstPlain(*window, rt, mark);
        EXPECT_LE(off.worst, 2) << "at " << off.x << "," << off.y;
    }
}

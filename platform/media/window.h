// The desktop window: SDL events become runtime calls (mouse and touch as
// the pointer in stage units, Escape and the Android back key as back, focus
// and app background/foreground as deactivate/activate, quit as close), and
// the loop that ticks the movie at its frame rate and draws the display
// frames in which something changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/media/render.h"

union SDL_Event;

namespace vella {

class Runtime;

// Turns SDL events into runtime calls. Kept apart from the window so that
// tests can feed it events without one.
class InputTranslator {
public:
    // The size SDL reports mouse positions against (window points).
    void setWindowSize(int w, int h);
    // True when the event meant something to the game.
    bool handle(const SDL_Event& e, Runtime& rt);
    // Window points to stage units, through the exact-fit stretch.
    double toStageX(double wx) const { return wx * kStageWidth / (w_ > 0 ? w_ : kStageWidth); }
    double toStageY(double wy) const { return wy * kStageHeight / (h_ > 0 ? h_ : kStageHeight); }
    bool active() const { return active_; }

private:
    void deactivate(Runtime& rt);
    void activate(Runtime& rt);

    int w_ = kStageWidth, h_ = kStageHeight;
    bool active_ = true;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // the one finger that is the pointer
};

// The window's size in windowed mode and whether it was fullscreen: what a
// run keeps for the next one.
struct WindowPlace {
    int width = 0, height = 0;  // 0: none kept
    bool fullscreen = false;
};

struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

// The largest size at the stage's ratio inside w x h (at least 1 x 1).
PixelSize fitStage(int w, int h);
// The windowed size to open at inside the usable area: a kept size when it
// still fits, else the largest at the stage's ratio.
PixelSize openingSize(const WindowPlace& kept, int usableW, int usableH);

struct WindowOptions {
    std::string title = "vellamora";
    WindowPlace place;  // the size and mode of the last run
    bool vsync = true;
};

class Window {
public:
    // Starts SDL video, opens the window and its renderer; null and *error when it cannot.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    InputTranslator& input() { return input_; }
    // Feeds one event to the runtime, noting window resizes first. F11 and
    // Alt+Enter switch fullscreen on and off.
    bool handle(const SDL_Event& e, Runtime& rt);
    bool minimised() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    // What to keep for the next run.
    WindowPlace place() const;

private:
    Window() = default;
    // Sizes and centres the window in the usable area of its display.
    void fitInto(const WindowPlace& kept);
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    PixelSize windowed_;  // the last size out of fullscreen
    InputTranslator input_;
};

struct LoopOptions {
    int maxFrames = 0;  // display frames before returning; 0: until close is asked
    int64_t forMs = -1;  // clock time before returning; below 0: until close is asked
};

// Runs until the runtime is asked to close: events, movie ticks at
// rt.frameRate on rt.clock() (catching up a few frames after a stall, never
// spiralling), and a frame drawn at most each display refresh, only when the
// stage changed. In between it sleeps until input or the next movie frame.
// Returns the number of display frames drawn.
int64_t runWindowLoop(Runtime& rt, Window& window, const LoopOptions& options = {});

}  // namespace vella

#include "platform/media/window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/scene/runtime.h"

namespace vella {

// --- input

void InputTranslator::setWindowSize(int w, int h) {
    if (w > 0 && h > 0) {
        w_ = w;
        h_ = h;
    }
}

void InputTranslator::deactivate(Runtime& rt) {
    // A finger held when the app went away never reports its lift.
    fingerDown_ = false;
    if (!active_) return;  // focus loss and going to the background come together
    active_ = false;
    rt.deactivate();
}

void InputTranslator::activate(Runtime& rt) {
    if (active_) return;
    active_ = true;
    rt.activate();
}

bool InputTranslator::handle(const SDL_Event& e, Runtime& rt) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN) rt.pointerDown(toStageX(e.button.x), toStageY(e.button.y));
            else rt.pointerUp(toStageX(e.button.x), toStageY(e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            rt.pointerMove(toStageX(e.motion.x), toStageY(e.motion.y));
            return true;
        case SDL_FINGERDOWN:
            // One finger is the pointer; others are ignored until it lifts.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_) return false;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            rt.pointerDown(e.tfinger.x * kStageWidth, e.tfinger.y * kStageHeight);
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_ || e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            rt.pointerMove(e.tfinger.x * kStageWidth, e.tfinger.y * kStageHeight);
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_ || e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            fingerDown_ = false;
            rt.pointerUp(e.tfinger.x * kStageWidth, e.tfinger.y * kStageHeight);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_LEAVE: rt.pointerLeave(); return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: deactivate(rt); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED: activate(rt); return true;
                default: return false;
            }
        case SDL_APP_WILLENTERBACKGROUND: deactivate(rt); return true;
        case SDL_APP_DIDENTERFOREGROUND: activate(rt); return true;
        case SDL_KEYDOWN:
            if (e.key.repeat) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                e.key.keysym.sym == SDLK_AC_BACK) {
                rt.back();
                return true;
            }
            return false;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: rt.requestClose(); return true;
        default: return false;
    }
}

// --- the window

PixelSize fitStage(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Integer arithmetic: the side that limits is exact, the other rounds down.
    if (int64_t(w) * kStageHeight <= int64_t(h) * kStageWidth)
        return {w, std::max(1, int(int64_t(w) * kStageHeight / kStageWidth))};
    return {std::max(1, int(int64_t(h) * kStageWidth / kStageHeight)), h};
}

PixelSize openingSize(const WindowPlace& kept, int usableW, int usableH) {
    if (kept.width > 0 && kept.height > 0 && kept.width <= usableW && kept.height <= usableH)
        return {kept.width, kept.height};
    return fitStage(usableW, usableH);
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Opened hidden, so that its frame can be measured before it is placed.
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kStageWidth, kStageHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;  // the destructor stops video again
    }
    w->fitInto(options.place);
    w->renderer_ = Renderer::forWindow(w->window_, options.vsync, error);
    if (!w->renderer_) return nullptr;  // the destructor closes the window
    SDL_ShowWindow(w->window_);
    // A shown window knows its frame: place it again with the frame counted.
    w->fitInto(options.place);
    if (options.place.fullscreen) w->setFullscreen(true);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->window_, &ww, &wh);
    w->input_.setWindowSize(ww, wh);
    return w;
}

void Window::fitInto(const WindowPlace& kept) {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{0, 0, kStageWidth, kStageHeight};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        SDL_GetDisplayBounds(display, &usable);
    // The title bar and borders take their share of the area too (none
    // known without a window manager).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int availW = usable.w - left - right, availH = usable.h - top - bottom;
    const PixelSize size = openingSize(kept, availW, availH);
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, usable.x + left + (availW - size.w) / 2, usable.y + top + (availH - size.h) / 2);
    windowed_ = size;
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Not every window system gives the old size back by itself.
    if (!on && windowed_.w > 0 && windowed_.h > 0) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.setWindowSize(ww, wh);
    if (renderer_) renderer_->invalidate();
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

WindowPlace Window::place() const {
    WindowPlace p;
    p.fullscreen = fullscreen();
    if (p.fullscreen) {
        p.width = windowed_.w;
        p.height = windowed_.h;
    } else {
        SDL_GetWindowSize(window_, &p.width, &p.height);
    }
    return p;
}

Window::~Window() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::handle(const SDL_Event& e, Runtime& rt) {
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                input_.setWindowSize(e.window.data1, e.window.data2);
                renderer_->invalidate();
                break;
            // What the window showed may be gone: draw it again even if the stage stood still.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: renderer_->invalidate(); break;
            default: break;
        }
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const SDL_Scancode k = e.key.keysym.scancode;
        if (k == SDL_SCANCODE_F11 || (alt && (k == SDL_SCANCODE_RETURN || k == SDL_SCANCODE_KP_ENTER))) {
            setFullscreen(!fullscreen());
            return true;
        }
    }
    if (e.type == SDL_RENDER_TARGETS_RESET) renderer_->invalidate();
    if (e.type == SDL_RENDER_DEVICE_RESET) renderer_->deviceReset();
    return input_.handle(e, rt);
}

bool Window::minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// --- the loop

int64_t runWindowLoop(Runtime& rt, Window& window, const LoopOptions& options) {
    constexpr int kCatchUp = 5;  // movie frames run at once after a stall, at most
    Clock& clock = rt.clock();
    Renderer& renderer = window.renderer();
    int refresh = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window.sdl()), 0), &mode) == 0 &&
        mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    const int64_t displayMs = std::max(1, 1000 / refresh);
    int64_t next = clock.nowMs();
    int64_t frames = 0;
    int64_t nextDraw = 0;  // without vsync, frames are drawn no closer than displayMs apart
    renderer.invalidate();
    Owner owner;
    rt.setDrawingPreparer(owner, [&](const Clip& c) {
        renderer.setLanguage(rt.language);
        renderer.prepare(c);
    });
    const int64_t until = options.forMs >= 0 ? clock.nowMs() + options.forMs : -1;
    while (!rt.closeRequested() && (until < 0 || clock.nowMs() < until)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) window.handle(e, rt);
        if (rt.closeRequested()) break;
        const int64_t step = rt.frameMs();
        const int64_t now = clock.nowMs();
        // A frame that asks to close is the last one, even when catching up.
        for (int k = 0; now >= next && k < kCatchUp && !rt.closeRequested(); ++k) {
            rt.tick();
            next += step;
        }
        if (now >= next) next = now + step;  // too far behind: the missed frames are dropped
        if (rt.closeRequested()) break;
        // A still stage is neither drawn nor presented again.
        const bool shown = !window.minimised();
        if (shown && SDL_GetTicks64() >= uint64_t(nextDraw) && renderer.drawIfChanged(rt)) {
            renderer.present();
            ++frames;
            if (options.maxFrames > 0 && frames >= options.maxFrames) break;
            if (!renderer.vsync()) nextDraw = int64_t(SDL_GetTicks64()) + displayMs;
        }
        // Sleep until the next movie frame, input, or the display slot of a frame still to draw.
        int64_t wait = next - clock.nowMs();
        if (until >= 0) wait = std::min(wait, until - clock.nowMs());
        if (shown && !renderer.upToDate(rt)) wait = std::min(wait, nextDraw - int64_t(SDL_GetTicks64()));
        if (wait > 0 && SDL_WaitEventTimeout(&e, int(std::min<int64_t>(wait, step)))) window.handle(e, rt);
    }
    return frames;
}

}  // namespace vella

// Draws the display tree with SDL's renderer: shapes, images, text fields,
// glows and alpha, the 1220 x 868 stage stretched exact-fit to the output.
// One renderer draws into a window; another into an in-memory surface for
// headless runs, tests and screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/text.h"
#include "platform/scene/clip.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_FRect;
struct SDL_Rect;

namespace vella {

class Runtime;

class Renderer {
public:
    // Draws into the window. Null (and *error set) when SDL cannot.
    static std::unique_ptr<Renderer> forWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
    // Draws into a width x height surface; needs no display.
    static std::unique_ptr<Renderer> offscreen(int width, int height, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the tree under `root` (the stage) to the output.
    void draw(const Clip& root);
    // The runtime's stage in the runtime's language.
    void draw(Runtime& rt);
    // Shows the frame in the window (the offscreen surface is ready after draw()).
    void present();
    // Draws the runtime's stage unless nothing it shows changed since the
    // last frame drawn here; true when it drew.
    bool drawIfChanged(Runtime& rt);
    bool upToDate(Runtime& rt) const;
    // The next drawIfChanged draws, changed or not (resize, expose, focus back).
    void invalidate() { drawnValid_ = lastValid_ = false; }
    // Makes the pictures of `clip` where it stands (shapes, images, texts)
    // without drawing, so that its first frame costs what the next does.
    void prepare(const Clip& clip);
    // The device lost its textures: they are made again as they are drawn.
    void deviceReset();
    int64_t framesDrawn() const { return framesDrawn_; }
    // Drawings of the last frame left out wholly under later opaque ones.
    size_t lastFrameSkipped() const { return skipped_; }
    // Output pixels the last frame drew again: what changed, or all of them.
    int64_t lastFramePixels() const { return lastPixels_; }

    // The language whose CJK face text uses.
    void setLanguage(const std::string& language) { language_ = language; }
    void setBackground(Color c) { background_ = c; }
    // Off: every texture whole through the blender and a full clear, the
    // plain way the quick paths must look the same as.
    void setQuickPaths(bool on) { quick_ = on; }

    int outputWidth() const;
    int outputHeight() const;
    bool vsync() const { return vsync_; }
    // A pixel of the last frame drawn (offscreen: exact; window: read back).
    Color pixel(int x, int y) const;
    // Writes the last frame as a PNG; false with a message on stderr when it cannot.
    bool savePng(const std::string& path) const;
    SDL_Surface* surface() const { return surface_; }  // offscreen, or a window drawn in memory
    SDL_Renderer* sdl() const { return renderer_; }

    TextEngine& text() { return *text_; }

    // Rendered texts are kept, most recently used first, up to this many
    // or as many as one frame shows, whichever is more.
    void setTextCacheLimit(size_t entries);
    struct CacheStats {
        size_t entries = 0, hits = 0, misses = 0;
    };
    CacheStats textCacheStats() const;

private:
    Renderer();
    struct Xf;
    struct Cache;
    struct Entry;
    void drawClip(const Clip& c, const Xf& parent, double alpha);
    // Where drawing keeps to (output pixels): a clip's own window within the
    // one in force, the whole output for a clip that escapes them.
    struct Clipping;
    Clipping clippingOf(const Clip& c, const Xf& xf, const Clipping& outer) const;
    void setClipping(const Clipping& w);
    void drawClipped(const Clip& c, const Xf& xf, double alpha);
    // The frame is walked twice with the quick paths: first only to plan
    // (where each drawing lands, what of it is opaque), then to paint what
    // no later opaque drawing hides.
    struct Item;
    Item* planned();  // the item being planned; null while painting
    bool beginItem(Clipping& outer);
    void endItem(const Clipping& outer);
    void cull();
    void planBox(const SDL_Rect& box);
    void planBox(const SDL_Rect& box, const SDL_Rect& opaque, uint64_t look);
    // What changed since the last frame drawn into the same pixels: empty
    // when nothing, the whole output when that frame cannot tell.
    SDL_Rect changedSinceLast() const;
    void clearBackground(const SDL_Rect& area);
    void drawGlow(const Clip& c, const Xf& xf, double alpha);
    void drawShape(const Drawing& d, const Xf& xf, double alpha);
    Entry* shapeEntry(const Drawing& d, const Xf& xf, int& ox, int& oy);
    SDL_Rect pixelBox(double l, double t, double r, double b) const;
    void clearAround(const std::vector<SDL_Rect>& parts, const SDL_Rect& area);
    void drawImage(const Clip& c, const Drawing& d, const Xf& xf, double alpha);
    void drawText(const std::string& text, const TextStyle& style, const Rect& box, const Xf& xf, double alpha);
    Entry* textEntry(const std::string& text, const TextStyle& style, int px, int widthPx);
    void fillRect(double l, double t, double r, double b, Color c);
    Entry* image(const std::string& path);
    Entry* imageEntry(const Clip& c, const Drawing& d, const Xf& xf, SDL_FRect& dst);
    SDL_Texture* texture(SDL_Surface* s);  // frees s
    // Takes s into e: a texture for a window, the pixels themselves offscreen.
    void adopt(Entry& e, SDL_Surface* s);
    SDL_Texture* textureOf(Entry& e);
    // Offscreen with the quick paths: drawn straight into the surface.
    bool direct() const { return surface_ && quick_; }
    void blit(const Entry& e, SDL_Rect src, int dx, int dy);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the offscreen target
    bool vsync_ = false;
    bool quick_ = true;
    std::unique_ptr<TextEngine> text_;
    std::string language_;
    Color background_{0, 0, 0, 255};
    int outW_ = kStageWidth, outH_ = kStageHeight;
    // The clip window in force while drawing, in output pixels.
    struct Clipping {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
    } clip_;
    bool planning_ = false, warming_ = false;
    std::vector<Item> items_, lastItems_;  // this frame's plan, and that of the frame the pixels hold
    bool lastValid_ = false;
    // The part of the output this frame draws: all of it, or what changed.
    Clipping frame_;
    SDL_Texture* target_ = nullptr;  // a window's frame, kept between frames
    size_t nextItem_ = 0, skipped_ = 0;
    const Item* painting_ = nullptr;  // the item being painted
    std::string scratchKey_;
    int64_t lastPixels_ = 0;
    void ensureTarget();
    // A window's frames drawn in memory and sent to its own surface by
    // what changed; unsent_: what changed since the last present.
    bool framebuffer_ = false;
    Clipping unsent_;
    // The memory drawn into, made again at a new size.
    bool fitSurface(int width, int height, std::string* error = nullptr);
    // The output follows the window's size.
    void fitOutput();
    // Textures with their colours baked in: the software renderer blits
    // plain textures many times faster than tinted ones or filled shapes.
    std::unique_ptr<Cache> texts_, shapes_, tiles_;
    std::unique_ptr<Cache> images_;  // by path; a blank one failed, not retried while kept
    // What the last frame showed, to tell whether the next would differ.
    bool drawnValid_ = false;
    uint64_t drawnRevision_ = 0;
    const Clip* drawnRoot_ = nullptr;
    std::string drawnLanguage_;
    Color drawnBackground_;
    int drawnW_ = 0, drawnH_ = 0;
    int64_t framesDrawn_ = 0;
};

}  // namespace vella

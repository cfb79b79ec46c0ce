#include "platform/render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/library.h"
#include "platform/runtime.h"

namespace vella {

namespace {

uint8_t toByte(double v) { return uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

Color withAlpha(Color c, double alpha) {
    c.a = toByte(c.a / 255.0 * alpha);
    return c;
}

struct FRect {
    float x, y, w, h;
};

FRect normalised(double l, double t, double r, double b) {
    return {float(std::min(l, r)), float(std::min(t, b)), float(std::abs(r - l)), float(std::abs(b - t))};
}

int cornerSegments(float rx, float ry) { return std::clamp(int(std::sqrt(std::max(rx, ry)) * 2), 2, 16); }

// Corners of `segs` steps each, so paths of one count pair up point by point.
void roundRectPath(std::vector<float>& out, FRect r, float rx, float ry, int segs) {
    rx = std::clamp(rx, 0.0f, r.w / 2);
    ry = std::clamp(ry, 0.0f, r.h / 2);
    const float cx[4] = {r.x + r.w - rx, r.x + r.w - rx, r.x + rx, r.x + rx};
    const float cy[4] = {r.y + ry, r.y + r.h - ry, r.y + r.h - ry, r.y + ry};
    out.clear();
    for (int k = 0; k < 4; ++k) {
        double a0 = -M_PI / 2 + k * M_PI / 2;
        for (int i = 0; i <= segs; ++i) {
            double a = a0 + (M_PI / 2) * i / segs;
            out.push_back(cx[k] + rx * float(std::cos(a)));
            out.push_back(cy[k] + ry * float(std::sin(a)));
        }
    }
}

void ellipsePath(std::vector<float>& out, float cx, float cy, float rx, float ry, int n) {
    out.clear();
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        out.push_back(cx + rx * float(std::cos(a)));
        out.push_back(cy + ry * float(std::sin(a)));
    }
}

int ellipseSegments(float rx, float ry) { return std::clamp(int(std::sqrt(std::max(rx, ry)) * 6), 12, 96); }

// The folder a clip's images are relative to: that of the package of the
// nearest symbol at or above it (code-made children draw from their parent's).
std::string imageFolder(const Clip& c) {
    for (const Clip* p = &c; p; p = p->parent())
        if (p->symbol() && p->space()) return p->space()->baseDir(p->symbol()->package);
    return {};
}

// A package names files below its own folder, nothing else.
bool safeRelative(const std::string& file) {
    if (file.empty()) return false;
    std::filesystem::path p(file);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

void warnOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) std::fprintf(stderr, "render: %s\n", what.c_str());
}

}  // namespace

// Local units to output pixels: translate then scale on each axis.
struct Renderer::Xf {
    double tx = 0, ty = 0, sx = 1, sy = 1;
    Xf then(double x, double y, double scaleX, double scaleY) const {
        return {tx + x * sx, ty + y * sy, sx * scaleX, sy * scaleY};
    }
    FRect rect(const Rect& r) const { return normalised(tx + r.x * sx, ty + r.y * sy, tx + (r.x + r.w) * sx, ty + (r.y + r.h) * sy); }
};

std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window, bool vsync, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        if (error) *error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_GetRendererOutputSize(r->renderer_, &r->outW_, &r->outH_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    r->text_ = std::make_unique<TextEngine>();
    return r;
}

std::unique_ptr<Renderer> Renderer::offscreen(int width, int height, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->outW_ = std::clamp(width, 1, 16384);
    r->outH_ = std::clamp(height, 1, 16384);
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->outW_, r->outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        if (error) *error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->text_ = std::make_unique<TextEngine>();
    return r;
}

Renderer::~Renderer() {
    clearTextCache();
    for (auto& [path, tex] : images_)
        if (tex) SDL_DestroyTexture(tex);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Renderer::outputWidth() const { return outW_; }
int Renderer::outputHeight() const { return outH_; }

void Renderer::draw(Runtime& rt) {
    setLanguage(rt.language);
    draw(rt.stage());
}

void Renderer::draw(const Clip& root) {
    if (window_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, background_.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Xf stage{0, 0, double(outW_) / kStageWidth, double(outH_) / kStageHeight};
    drawClip(root, stage, 1.0);
    SDL_RenderFlush(renderer_);
}

void Renderer::present() {
    if (window_) SDL_RenderPresent(renderer_);
}

void Renderer::drawClip(const Clip& c, const Xf& parent, double alpha) {
    if (!c.visible) return;
    double a = alpha * std::clamp(c.alpha, 0.0, 1.0);
    if (a <= 0) return;
    Xf xf = parent.then(c.x, c.y, c.scaleX, c.scaleY);
    if (c.glow.on) drawGlow(c, xf, a);
    for (const Drawing* d : c.activeDrawings()) {
        switch (d->kind) {
            case Drawing::Kind::Rect:
            case Drawing::Kind::RoundRect:
            case Drawing::Kind::Ellipse: drawShape(*d, xf, a); break;
            case Drawing::Kind::Text: drawText(d->text, d->style, d->box, xf, a); break;
            case Drawing::Kind::Image: drawImage(c, *d, xf, a); break;
        }
    }
    if (c.isTextField()) drawText(c.text(), c.textStyle(), c.textBox(), xf, a);
    for (const auto& child : c.children()) drawClip(*child, xf, a);
}

namespace {

// What a clip shows, in its own coordinates (hidden children left out).
Rect shownBounds(const Clip& c) {
    Rect r = c.ownBounds();
    for (const auto& k : c.children()) {
        if (!k->visible) continue;
        Rect b = shownBounds(*k);
        if (b.empty()) continue;
        double l = k->x + b.x * k->scaleX, t = k->y + b.y * k->scaleY;
        double rr = k->x + (b.x + b.w) * k->scaleX, bb = k->y + (b.y + b.h) * k->scaleY;
        r = r.united({std::min(l, rr), std::min(t, bb), std::abs(rr - l), std::abs(bb - t)});
    }
    return r;
}

}  // namespace

void Renderer::drawGlow(const Clip& c, const Xf& xf, double alpha) {
    Rect local = shownBounds(c);
    if (local.empty()) return;
    FRect r = xf.rect(local);
    // The blur is in stage units: a few rings outside the bounds, fading
    // outwards, leaving what the clip shows inside untouched.
    const double ux = double(outW_) / kStageWidth, uy = double(outH_) / kStageHeight;
    const double blur = std::max(c.glow.blur, 1.0);
    constexpr int kRings = 4;
    const double strength = 0.6 * std::clamp(c.glow.alpha, 0.0, 1.0) * alpha;
    std::vector<float> inner, outer;
    for (int i = 0; i < kRings; ++i) {
        Color col = withAlpha(c.glow.color, strength * (kRings - i) / kRings);
        if (col.a == 0) continue;
        float ix = float(blur * ux * i / kRings), iy = float(blur * uy * i / kRings);
        float ox = float(std::max(1.0, blur * ux * (i + 1) / kRings));
        float oy = float(std::max(1.0, blur * uy * (i + 1) / kRings));
        int segs = cornerSegments(ox, oy);
        roundRectPath(inner, {r.x - ix, r.y - iy, r.w + 2 * ix, r.h + 2 * iy}, ix, iy, segs);
        roundRectPath(outer, {r.x - ox, r.y - oy, r.w + 2 * ox, r.h + 2 * oy}, ox, oy, segs);
        strokePaths(outer, inner, col);
    }
}

void Renderer::fillPath(const std::vector<float>& pts, Color c) {
    const int n = int(pts.size() / 2);
    if (n < 3 || c.a == 0) return;
    std::vector<SDL_Vertex> v(n + 1);
    std::vector<int> idx;
    idx.reserve(n * 3);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    float mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        v[i + 1] = {{pts[2 * i], pts[2 * i + 1]}, col, {0, 0}};
        mx += pts[2 * i];
        my += pts[2 * i + 1];
    }
    v[0] = {{mx / n, my / n}, col, {0, 0}};
    for (int i = 0; i < n; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        idx.push_back(1 + (i + 1) % n);
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Renderer::strokePaths(const std::vector<float>& outer, const std::vector<float>& inner, Color c) {
    const int n = int(outer.size() / 2);
    if (n < 2 || inner.size() != outer.size() || c.a == 0) return;
    std::vector<SDL_Vertex> v(2 * n);
    std::vector<int> idx;
    idx.reserve(n * 6);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    for (int i = 0; i < n; ++i) {
        v[i] = {{outer[2 * i], outer[2 * i + 1]}, col, {0, 0}};
        v[n + i] = {{inner[2 * i], inner[2 * i + 1]}, col, {0, 0}};
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        idx.insert(idx.end(), {i, j, n + i, n + i, j, n + j});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Renderer::drawShape(const Drawing& d, const Xf& xf, double alpha) {
    if (d.box.empty()) return;
    FRect r = xf.rect(d.box);
    Color fill = withAlpha(d.fill, alpha);
    Color line = withAlpha(d.line, alpha);
    // A zero line width is a hairline, as thin as the output allows.
    float lw = float(std::max(1.0, d.lineWidth * (std::abs(xf.sx) + std::abs(xf.sy)) / 2));
    float h = lw / 2;
    std::vector<float> outer, inner;
    switch (d.kind) {
        case Drawing::Kind::Rect: {
            if (fill.a) {
                SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
                SDL_FRect fr{r.x, r.y, r.w, r.h};
                SDL_RenderFillRectF(renderer_, &fr);
            }
            if (line.a) {
                SDL_SetRenderDrawColor(renderer_, line.r, line.g, line.b, line.a);
                FRect o{r.x - h, r.y - h, r.w + lw, r.h + lw};
                if (r.w <= lw || r.h <= lw) {
                    SDL_FRect fr{o.x, o.y, o.w, o.h};
                    SDL_RenderFillRectF(renderer_, &fr);
                } else {
                    SDL_FRect sides[4] = {{o.x, o.y, o.w, lw},
                                          {o.x, o.y + o.h - lw, o.w, lw},
                                          {o.x, o.y + lw, lw, o.h - 2 * lw},
                                          {o.x + o.w - lw, o.y + lw, lw, o.h - 2 * lw}};
                    SDL_RenderFillRectsF(renderer_, sides, 4);
                }
            }
            break;
        }
        case Drawing::Kind::RoundRect: {
            float rx = float(std::abs(d.radius * xf.sx)), ry = float(std::abs(d.radius * xf.sy));
            int segs = cornerSegments(rx + h, ry + h);
            if (fill.a) {
                roundRectPath(outer, r, rx, ry, segs);
                fillPath(outer, fill);
            }
            if (line.a) {
                roundRectPath(outer, {r.x - h, r.y - h, r.w + lw, r.h + lw}, rx + h, ry + h, segs);
                if (r.w <= lw || r.h <= lw) {
                    fillPath(outer, line);
                } else {
                    roundRectPath(inner, {r.x + h, r.y + h, r.w - lw, r.h - lw}, std::max(rx - h, 0.0f),
                                  std::max(ry - h, 0.0f), segs);
                    strokePaths(outer, inner, line);
                }
            }
            break;
        }
        case Drawing::Kind::Ellipse: {
            float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rx = r.w / 2, ry = r.h / 2;
            int n = ellipseSegments(rx + h, ry + h);
            if (fill.a) {
                ellipsePath(outer, cx, cy, rx, ry, n);
                fillPath(outer, fill);
            }
            if (line.a) {
                ellipsePath(outer, cx, cy, rx + h, ry + h, n);
                if (rx <= h || ry <= h) {
                    fillPath(outer, line);
                } else {
                    ellipsePath(inner, cx, cy, rx - h, ry - h, n);
                    strokePaths(outer, inner, line);
                }
            }
            break;
        }
        default: break;
    }
}

SDL_Texture* Renderer::image(const std::string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    SDL_Texture* tex = IMG_LoadTexture(renderer_, path.c_str());
    if (!tex) warnOnce("cannot load image " + path + ": " + IMG_GetError());
    else SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    images_[path] = tex;
    return tex;
}

void Renderer::drawImage(const Clip& c, const Drawing& d, const Xf& xf, double alpha) {
    if (!safeRelative(d.text)) {
        warnOnce("image \"" + d.text + "\" of " + c.path() + " is not a file inside its package");
        return;
    }
    std::string folder = imageFolder(c);
    if (folder.empty()) {
        warnOnce("image \"" + d.text + "\" of " + c.path() + " has no package folder");
        return;
    }
    SDL_Texture* tex = image(folder + "/" + d.text);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    Rect box = d.box;
    if (box.w <= 0 || box.h <= 0) box = {box.x, box.y, double(tw), double(th)};
    FRect r = xf.rect(box);
    int flip = (xf.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (xf.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureAlphaMod(tex, toByte(alpha));
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::drawText(const std::string& text, const TextStyle& style, const Rect& box, const Xf& xf,
                        double alpha) {
    if (text.empty()) return;
    // Laid out at the vertical scale and stretched across, so the lines
    // break the same whatever the output's shape.
    const double s = std::abs(xf.sy);
    const int px = int(std::lround(style.size * s));
    if (px < 1 || std::abs(xf.sx) <= 0) return;
    const int widthPx = box.w > 0 ? int(std::lround(box.w * s)) : 0;
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + ',' + std::to_string(widthPx) + ',' + char('0' + int(style.align)) +
           (style.bold ? 'b' : '-') + (style.wrap ? 'w' : '-') + language_;
    TextEntry* e = nullptr;
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        e = &*it->second;
        ++hits_;
    } else {
        ++misses_;
        RenderedText rt = text_->render(text, style, px, widthPx, language_);
        TextEntry fresh{key, nullptr, 0, 0, std::move(rt.lineBottoms)};
        if (rt.surface) {
            fresh.texture = SDL_CreateTextureFromSurface(renderer_, rt.surface);
            fresh.w = rt.surface->w;
            fresh.h = rt.surface->h;
            SDL_FreeSurface(rt.surface);
            if (fresh.texture) SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
        }
        textLru_.push_front(std::move(fresh));
        textIndex_[key] = textLru_.begin();
        e = &textLru_.front();
        while (textLru_.size() > textLimit_) {
            if (textLru_.back().texture) SDL_DestroyTexture(textLru_.back().texture);
            textIndex_.erase(textLru_.back().key);
            textLru_.pop_back();
        }
    }
    if (!e->texture) return;
    // A box shows the lines that start inside it, whole.
    int srcH = e->h;
    if (box.h > 0 && !e->lineBottoms.empty()) {
        const double limit = box.h * s;
        srcH = e->lineBottoms[0];
        for (size_t i = 1; i < e->lineBottoms.size() && e->lineBottoms[i - 1] < limit; ++i) srcH = e->lineBottoms[i];
    }
    const double x0 = xf.tx + box.x * xf.sx, y0 = xf.ty + box.y * xf.sy;
    const double dw = e->w * std::abs(xf.sx) / s, dh = srcH;
    SDL_FRect dst{float(xf.sx < 0 ? x0 - dw : x0), float(xf.sy < 0 ? y0 - dh : y0), float(dw), float(dh)};
    SDL_Rect src{0, 0, e->w, srcH};
    int flip = (xf.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (xf.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(e->texture, style.color.r, style.color.g, style.color.b);
    SDL_SetTextureAlphaMod(e->texture, toByte(style.color.a / 255.0 * alpha));
    SDL_RenderCopyExF(renderer_, e->texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void Renderer::setTextCacheLimit(size_t entries) {
    textLimit_ = std::max<size_t>(entries, 1);
    while (textLru_.size() > textLimit_) {
        if (textLru_.back().texture) SDL_DestroyTexture(textLru_.back().texture);
        textIndex_.erase(textLru_.back().key);
        textLru_.pop_back();
    }
}

void Renderer::clearTextCache() {
    for (auto& e : textLru_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textLru_.clear();
    textIndex_.clear();
}

Color Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= outW_ || y >= outH_) return {0, 0, 0, 0};
    Uint32 v = 0;
    if (surface_) {
        v = *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch +
                                             x * 4);
    } else {
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    }
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}

bool Renderer::savePng(const std::string& path) const {
    SDL_Surface* s = surface_;
    SDL_Surface* read = nullptr;
    if (!s) {
        read = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!read || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels, read->pitch) != 0) {
            std::fprintf(stderr, "render: cannot read the window back: %s\n", SDL_GetError());
            if (read) SDL_FreeSurface(read);
            return false;
        }
        s = read;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "render: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    if (read) SDL_FreeSurface(read);
    return ok;
}

}  // namespace vella

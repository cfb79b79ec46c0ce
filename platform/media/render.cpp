#include "platform/media/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <unordered_map>
#include <optional>
#include <set>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/core/file_system.h"
#include "platform/media/game_files.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"

namespace vella {

namespace {

// std::lround without the call into libm: the renderer rounds every box of
// every frame.
inline long roundOff(double v) { return v < 0 ? -long(0.5 - v) : long(v + 0.5); }

uint8_t toByte(double v) { return uint8_t(std::clamp(roundOff(v * 255.0), 0L, 255L)); }

Color withAlpha(Color c, double alpha) {
    c.a = toByte(c.a / 255.0 * alpha);
    return c;
}

// Cache keys are built every frame for every shape and text: no printf.
void appendColor(std::string& key, Color c) {
    static const char hex[] = "0123456789abcdef";
    for (uint8_t v : {c.r, c.g, c.b, c.a}) {
        key += hex[v >> 4];
        key += hex[v & 15];
    }
}

void appendInt(std::string& key, long v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    key.append(buf, end);
    key += ':';
}

std::string colorKey(Color c) {
    std::string k;
    appendColor(k, c);
    return k;
}

struct FRect {
    double x, y, w, h;
};

FRect normalised(double l, double t, double r, double b) {
    return {std::min(l, r), std::min(t, b), std::abs(r - l), std::abs(b - t)};
}

// --- a small anti-aliasing rasteriser for the shapes

// A rectangle with elliptical corners: a plain rectangle at radius 0, an
// ellipse at half its size.
struct Region {
    double x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool inside(double px, double py) const {
        if (empty() || px < x || px > x + w || py < y || py > y + h) return false;
        double cx = std::clamp(px, x + rx, x + w - rx), cy = std::clamp(py, y + ry, y + h - ry);
        if (rx <= 0 || ry <= 0) return true;
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    }
    Region grown(double by) const {
        Region g{x - by, y - by, w + 2 * by, h + 2 * by, std::max(rx + by, 0.0), std::max(ry + by, 0.0)};
        if (rx <= 0 || ry <= 0) g.rx = g.ry = 0;  // square corners stay square
        g.rx = std::min(g.rx, g.w / 2);
        g.ry = std::min(g.ry, g.h / 2);
        return g;
    }
};

// How much of each pixel a region covers: exact where the four corners
// agree, 4 x 4 samples along the edges.
class Coverage {
public:
    Coverage(const Region& r, int w, int h) : r_(r), w_(w), h_(h), corner_((w + 1) * (h + 1)) {
        for (int j = 0; j <= h; ++j)
            for (int i = 0; i <= w; ++i) corner_[j * (w + 1) + i] = r.inside(i, j);
    }
    double at(int i, int j) const {
        int n = corner_[j * (w_ + 1) + i] + corner_[j * (w_ + 1) + i + 1] + corner_[(j + 1) * (w_ + 1) + i] +
                corner_[(j + 1) * (w_ + 1) + i + 1];
        if (n == 4) return 1;
        if (n == 0 && !nearEdge(i, j)) return 0;
        int in = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) in += r_.inside(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4);
        return in / 16.0;
    }

private:
    // The tips of a curve can poke into a pixel between its corners.
    bool nearEdge(int i, int j) const {
        return !r_.empty() && i + 1 >= r_.x && i <= r_.x + r_.w && j + 1 >= r_.y && j <= r_.y + r_.h &&
               (i <= r_.x || i + 1 >= r_.x + r_.w || j <= r_.y || j + 1 >= r_.y + r_.h);
    }
    Region r_;
    int w_, h_;
    std::vector<uint8_t> corner_;
};

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// The line drawn over the fill, both straight-alpha colours with coverage.
uint32_t composite(Color fill, double cf, Color line, double cl) {
    double fa = fill.a / 255.0 * cf, la = line.a / 255.0 * cl;
    double a = la + fa * (1 - la);
    if (a <= 0) return 0;
    auto ch = [&](uint8_t f, uint8_t l) { return uint32_t(roundOff((l * la + f * fa * (1 - la)) / a)); };
    return (uint32_t(roundOff(a * 255)) << 24) | (ch(fill.r, line.r) << 16) | (ch(fill.g, line.g) << 8) |
           ch(fill.b, line.b);
}

// A w x h shape with its outline of width lw centred on the edge, drawn
// `margin` pixels in from the surface's corner.
SDL_Surface* rasterShape(int w, int h, double rx, double ry, double lw, Color fill, Color line, int& margin) {
    const double half = line.a ? lw / 2 : 0;
    margin = int(std::ceil(half)) + 1;
    const int W = w + 2 * margin, H = h + 2 * margin;
    SDL_Surface* s = newSurface(W, H);
    if (!s) return nullptr;
    Region shape{double(margin), double(margin), double(w), double(h), std::min(rx, w / 2.0), std::min(ry, h / 2.0)};
    Coverage f(shape, W, H);
    std::optional<Coverage> outer, inner;
    if (line.a) {
        outer.emplace(shape.grown(half), W, H);
        inner.emplace(shape.grown(-half), W, H);
    }
    SDL_LockSurface(s);
    for (int j = 0; j < H; ++j) {
        uint32_t* px = row(s, j);
        for (int i = 0; i < W; ++i) {
            double cf = fill.a ? f.at(i, j) : 0;
            double cl = outer ? std::clamp(outer->at(i, j) - inner->at(i, j), 0.0, 1.0) : 0;
            if (cf > 0 || cl > 0) px[i] = composite(fill, cf, line, cl);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// A soft halo outside a w x h box, fading over bx, by pixels; inside the box
// stays clear so that what the clip shows is untouched.
SDL_Surface* rasterGlow(int w, int h, int bx, int by, Color c) {
    const int W = w + 2 * bx, H = h + 2 * by;
    SDL_Surface* s = newSurface(W, H);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int j = 0; j < H; ++j) {
        uint32_t* px = row(s, j);
        double py = j + 0.5;
        double dy = std::max({0.0, by - py, py - (by + h)}) / by;
        for (int i = 0; i < W; ++i) {
            double pxc = i + 0.5;
            double dx = std::max({0.0, bx - pxc, pxc - (bx + w)}) / bx;
            if (dx == 0 && dy == 0) continue;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1) continue;
            double a = c.a * (1 - d);
            px[i] = (uint32_t(roundOff(a)) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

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

bool isSvg(const std::string& file) {
    if (file.size() < 4) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".svg";
}

void warnOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) std::fprintf(stderr, "render: %s\n", what.c_str());
}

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

constexpr int kTile = 128;

bool emptyRect(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    if (emptyRect(a)) return b;
    if (emptyRect(b)) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t mix(uint64_t h, const SDL_Rect& r) {
    return mix(mix(h, (uint64_t(uint32_t(r.x)) << 32) | uint32_t(r.y)), (uint64_t(uint32_t(r.w)) << 32) | uint32_t(r.h));
}

uint64_t mix(uint64_t h, Color c) { return mix(h, (uint64_t(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a); }

SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    return SDL_IntersectRect(&a, &b, &r) ? r : SDL_Rect{0, 0, 0, 0};
}

long area(const SDL_Rect& r) { return emptyRect(r) ? 0 : long(r.w) * r.h; }

// What of a box later opaque parts leave showing, as a few rectangles
// that do not overlap.
struct Pieces {
    static constexpr int kMax = 8;
    SDL_Rect at[kMax];
    int count = 0;

    // Takes `c` out; a cover that would cut them into more than kMax is
    // passed over (what is left then shows a little more than it must).
    void subtract(const SDL_Rect& c) {
        SDL_Rect out[kMax];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& p = at[i];
            if (!SDL_HasIntersection(&p, &c)) {
                if (n == kMax) return;
                out[n++] = p;
                continue;
            }
            const int pr = p.x + p.w, pb = p.y + p.h, cr = c.x + c.w, cb = c.y + c.h;
            const int y0 = std::max(p.y, c.y), y1 = std::min(pb, cb);
            const SDL_Rect cut[4] = {{p.x, p.y, p.w, c.y - p.y}, {p.x, cb, p.w, pb - cb},
                                     {p.x, y0, c.x - p.x, y1 - y0}, {cr, y0, pr - cr, y1 - y0}};
            for (const SDL_Rect& r : cut) {
                if (emptyRect(r)) continue;
                if (n == kMax) return;
                out[n++] = r;
            }
        }
        std::copy(out, out + n, at);
        count = n;
    }
    SDL_Rect bounds() const {
        SDL_Rect b{0, 0, 0, 0};
        for (int i = 0; i < count; ++i) b = joined(b, at[i]);
        return b;
    }
};

uint8_t alphaAt(SDL_Surface* s, int x, int y) { return uint8_t(row(s, y)[x] >> 24); }

// The largest opaque rectangle through the middle row: every pixel inside it
// can be copied without blending.
SDL_Rect opaqueCore(SDL_Surface* s) {
    const int mid = s->h / 2, cx = s->w / 2;
    auto run = [&](int y, int& l, int& r) {
        if (alphaAt(s, cx, y) != 255) return false;
        l = cx;
        r = cx + 1;
        while (l > 0 && alphaAt(s, l - 1, y) == 255) --l;
        while (r < s->w && alphaAt(s, r, y) == 255) ++r;
        return true;
    };
    SDL_Rect best{0, 0, 0, 0};
    int l = 0, r = 0;
    if (!run(mid, l, r)) return best;
    // Grow up and down from the middle, the run narrowing as it goes.
    std::vector<std::pair<int, int>> up{{l, r}}, down{{l, r}};
    for (int y = mid - 1, a = l, b = r, la, ra; y >= 0 && run(y, la, ra); --y) {
        a = std::max(a, la);
        b = std::min(b, ra);
        if (b <= a) break;
        up.push_back({a, b});
    }
    for (int y = mid + 1, a = l, b = r, la, ra; y < s->h && run(y, la, ra); ++y) {
        a = std::max(a, la);
        b = std::min(b, ra);
        if (b <= a) break;
        down.push_back({a, b});
    }
    long bestArea = 0;
    for (size_t i = 0; i < up.size(); ++i)
        for (size_t j = 0; j < down.size(); ++j) {
            const int a = std::max(up[i].first, down[j].first), b = std::min(up[i].second, down[j].second);
            const long area = long(b - a) * long(i + j + 1);
            if (b > a && area > bestArea) {
                bestArea = area;
                best = {a, mid - int(i), b - a, int(i + j + 1)};
            }
        }
    return best;
}

// The box of the pixels that show.
SDL_Rect inkBox(SDL_Surface* s) {
    int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* px = row(s, y);
        for (int x = 0; x < s->w; ++x)
            if (px[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    }
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// --- drawing straight into the offscreen surface

// With plain stores: SDL's fill streams past the cache, so the drawings
// over a fill then read it back from memory.
void fillOpaque(SDL_Surface* s, const SDL_Rect& r, uint32_t v) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* p = row(s, y) + r.x;
        int i = 0;
#ifdef __SSE2__
        const __m128i four = _mm_set1_epi32(int(v));
        for (; i + 8 <= r.w; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
        }
#endif
        for (; i < r.w; ++i) p[i] = v;
    }
}

// One source pixel over one output pixel, exactly as SDL's own blender
// rounds (colour times alpha and output times the rest, each shifted down),
// so a frame looks the same whichever way its parts were drawn.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t na = 255 - a;
    const uint32_t rb = (((s & 0xff00ff) * a) >> 8) & 0xff00ff;
    const uint32_t g = (((s & 0xff00) * a) >> 8) & 0xff00;
    const uint32_t dag = ((((d >> 8) & 0xff00ff) * na) & 0xff00ff00);
    const uint32_t drb = (((d & 0xff00ff) * na) >> 8) & 0xff00ff;
    return (((255 * a) >> 8) << 24) + rb + g + dag + drb;
}

// GCC dropped the builtin hints here as work without effect; asm stays.
inline void prefetch(const char* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
}

void blendRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#ifdef __SSE2__
    // Four at a time in 16-bit lanes, without branches: the ink of a text
    // flips between clear, opaque and partial from one pixel to the next.
    const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), top = _mm_set1_epi32(int(0xff000000u));
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i a32 = _mm_srli_epi32(s, 24);
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16)), na16 = _mm_xor_si128(a16, ff);
        // The source's own alpha counts as 255 times a, as SDL's blender has it.
        const __m128i sf = _mm_or_si128(s, top);
        auto half = [&](__m128i sp, __m128i dp, __m128i am, __m128i nam) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sp, am), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dp, nam), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(sf, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a16, a16),
                                _mm_unpacklo_epi32(na16, na16));
        const __m128i hi = half(_mm_unpackhi_epi8(sf, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a16, a16),
                                _mm_unpackhi_epi32(na16, na16));
        const __m128i opaque = _mm_cmpeq_epi32(a32, full), clear = _mm_cmpeq_epi32(a32, zero);
        __m128i v = _mm_andnot_si128(_mm_or_si128(opaque, clear), _mm_packus_epi16(lo, hi));
        v = _mm_or_si128(v, _mm_or_si128(_mm_and_si128(s, opaque), _mm_and_si128(d, clear)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
#endif
    for (; i < n; ++i) dst[i] = over(src[i], dst[i]);
}

// A row of a cached picture cut into runs: opaque ones are copied, the rest
// blended, wide transparent gaps skipped.
struct Span {
    int x0, x1;
    bool copy;
};

void cutRows(SDL_Surface* s, std::vector<Span>& spans, std::vector<int>& rowStart) {
    spans.clear();
    rowStart.assign(size_t(s->h) + 1, 0);
    constexpr int kMinCopy = 16, kMinGap = 8;
    for (int y = 0; y < s->h; ++y) {
        rowStart[y] = int(spans.size());
        const uint32_t* px = row(s, y);
        int x = 0;
        while (x < s->w) {
            const uint32_t a = px[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < s->w && (px[end] >> 24) == 0) ++end;
                // A narrow gap inside the ink is cheaper blended than split.
                if (end - x < kMinGap && end < s->w && int(spans.size()) > rowStart[y] && spans.back().x1 == x &&
                    !spans.back().copy)
                    spans.back().x1 = end;
                x = end;
                continue;
            }
            if (a == 255) {
                while (end < s->w && (px[end] >> 24) == 255) ++end;
            } else {
                while (end < s->w && (px[end] >> 24) != 0 && (px[end] >> 24) != 255) ++end;
            }
            const bool copy = a == 255 && end - x >= kMinCopy;
            if (int(spans.size()) > rowStart[y] && spans.back().x1 == x && !copy && !spans.back().copy)
                spans.back().x1 = end;
            else
                spans.push_back({x, end, copy});
            x = end;
        }
    }
    rowStart[s->h] = int(spans.size());
}

// An 8-bit PNG of an ARGB8888 surface, compressed lightly and without alpha
// when every pixel is opaque: a screenshot is written in a few milliseconds
// instead of tens, with the same pixels.
bool allOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* px = row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((px[x] >> 24) != 255) return false;
    }
    return true;
}

bool writePng(SDL_Surface* s, const std::string& path, std::string& error) {
    const bool opaque = allOpaque(s);
    const int channels = opaque ? 3 : 4;
    const int fd = openRegularForWriting(path, O_CREAT | O_TRUNC, &error);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        if (fd >= 0) {
            error = std::strerror(errno);
            ::close(fd);
        }
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> line(size_t(s->w) * channels);
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, s->w, s->h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Filtering costs more time than it saves on the stage's flat colours.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < s->h; ++y) {
            const uint32_t* px = row(s, y);
            uint8_t* out = line.data();
            for (int x = 0; x < s->w; ++x) {
                const uint32_t v = px[x];
                *out++ = uint8_t(v >> 16);
                *out++ = uint8_t(v >> 8);
                *out++ = uint8_t(v);
                if (!opaque) *out++ = uint8_t(v >> 24);
            }
            png_write_row(png, line.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    } else {
        error = "the PNG encoder failed";
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace

// Local units to output pixels: translate then scale on each axis.
struct Renderer::Xf {
    double tx = 0, ty = 0, sx = 1, sy = 1;
    Xf then(double x, double y, double scaleX, double scaleY) const {
        return {tx + x * sx, ty + y * sy, sx * scaleX, sy * scaleY};
    }
    FRect rect(const Rect& r) const {
        return normalised(tx + r.x * sx, ty + r.y * sy, tx + (r.x + r.w) * sx, ty + (r.y + r.h) * sy);
    }
};

struct Renderer::Entry {
    std::string key;
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int w = 0, h = 0;
    int margin = 0;                  // shapes: pixels around the box
    std::vector<int> lineBottoms;    // texts
    // Shapes: an opaque core copied as it is, and the bands around it that
    // need the blender. Texts: the box of their ink. Empty: use it all.
    SDL_Rect core{0, 0, 0, 0};
    SDL_Rect ink{0, 0, 0, 0};
    static Entry named(std::string key, int margin = 0) {
        Entry e;
        e.key = std::move(key);
        e.margin = margin;
        return e;
    }
    // Offscreen: the pixels themselves, cut into runs, drawn without SDL
    // (the texture is then made only when SDL must scale or tint them).
    SDL_Surface* pixels = nullptr;
    std::vector<Span> spans;
    std::vector<int> rowStart;
    int64_t used = -1;  // the last frame that drew it
    uint64_t id = 0;    // one per picture ever made, never reused
    bool blank() const { return !texture && !pixels; }
    void release() {
        if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
        texture = nullptr;
        pixels = nullptr;
    }
};

struct Renderer::Item {
    SDL_Rect box{0, 0, 0, 0};     // the output pixels it may touch
    SDL_Rect opaque{0, 0, 0, 0};  // those it surely covers
    SDL_Rect paint{0, 0, 0, 0};   // the bounds of what later opaque items leave showing: its pieces
    Pieces pieces;
    bool known = false;           // box is sure; else it is drawn as it comes
    uint64_t look = 0;            // where and what it draws: equal looks draw equal pixels
    // The picture the plan found, and where it goes: kept for the paint,
    // since nothing the frame uses leaves its cache before the frame ends.
    Entry* entry = nullptr;
    int ox = 0, oy = 0;
    SDL_FRect dst{0, 0, 0, 0};
};

// Least recently used go first once there are too many or they weigh too
// much, but never one the frame being drawn uses: a stage that shows more
// than the limit grows the cache instead of making its pictures anew every
// frame.
struct Renderer::Cache {
    size_t maxEntries, maxBytes;
    std::list<Entry> lru;
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0, hits = 0, misses = 0;
    int64_t frame = 0;  // the frame being drawn

    Cache(size_t entries, size_t b) : maxEntries(entries), maxBytes(b) {}
    ~Cache() { clear(); }

    // `counted` false: a look for the plan, not a use.
    Entry* find(const std::string& key, bool counted = true) {
        auto it = index.find(key);
        if (it == index.end()) return nullptr;
        lru.splice(lru.begin(), lru, it->second);
        hits += counted;
        lru.front().used = frame;
        return &lru.front();
    }
    Entry* insert(Entry e) {
        ++misses;
        bytes += size_t(e.w) * e.h * 4;
        e.used = frame;
        static uint64_t made = 0;
        e.id = ++made;
        lru.push_front(std::move(e));
        index[lru.front().key] = lru.begin();
        trim();
        return &lru.front();
    }
    void trim() {
        while (lru.size() > 1 && lru.back().used != frame && (lru.size() > maxEntries || bytes > maxBytes)) {
            Entry& old = lru.back();
            old.release();
            bytes -= size_t(old.w) * old.h * 4;
            index.erase(old.key);
            lru.pop_back();
        }
    }
    void clear() {
        for (auto& e : lru) e.release();
        lru.clear();
        index.clear();
        bytes = 0;
    }
};

Renderer::Renderer()
    : texts_(std::make_unique<Cache>(512, 64u << 20)),
      shapes_(std::make_unique<Cache>(256, 16u << 20)),
      tiles_(std::make_unique<Cache>(64, 64u * kTile * kTile * 4)),
      images_(std::make_unique<Cache>(128, 32u << 20)) {}

std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window, bool vsync, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = window;
    // Frames are drawn in memory as offscreen ones are, and only the
    // rectangles that changed are sent to the window's own surface: a still
    // screen's ticking clock costs its few pixels, where presenting through
    // GL sends the whole frame every time. (Left to itself SDL backs that
    // surface with a GL texture, sent whole.)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Surface* shown = SDL_GetWindowSurface(window)) {
        r->framebuffer_ = true;
        r->text_ = std::make_unique<TextEngine>();
        if (!r->fitSurface(shown->w, shown->h, error)) return nullptr;
        return r;
    }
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
    if (!r->fitSurface(width, height, error)) return nullptr;
    r->text_ = std::make_unique<TextEngine>();
    return r;
}

bool Renderer::fitSurface(int width, int height, std::string* error) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    if (surface_ && surface_->w == width && surface_->h == height) return true;
    // The cached textures belong to the software renderer that goes.
    for (Cache* c : {texts_.get(), shapes_.get(), tiles_.get(), images_.get()}) c->clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    outW_ = width;
    outH_ = height;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) {
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);  // copied to the window as it is
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    invalidate();
    if (renderer_) return true;
    if (error) *error = std::string("cannot create the software renderer: ") + SDL_GetError();
    return false;
}

void Renderer::fitOutput() {
    if (!window_) return;
    if (!framebuffer_) {
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
        return;
    }
    // A resized window has a new surface.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (shown && !fitSurface(shown->w, shown->h)) std::fprintf(stderr, "render: %s\n", SDL_GetError());
}

Renderer::~Renderer() {
    // Textures go before the renderer that owns them.
    texts_.reset();
    shapes_.reset();
    tiles_.reset();
    images_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Renderer::outputWidth() const { return outW_; }
int Renderer::outputHeight() const { return outH_; }

Renderer::CacheStats Renderer::textCacheStats() const { return {texts_->lru.size(), texts_->hits, texts_->misses}; }

void Renderer::setTextCacheLimit(size_t entries) {
    texts_->maxEntries = std::max<size_t>(entries, 1);
    texts_->trim();
}

SDL_Texture* Renderer::texture(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Renderer::adopt(Entry& e, SDL_Surface* s) {
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return;
        s = argb;
    }
    e.w = s->w;
    e.h = s->h;
    e.core = opaqueCore(s);
    if (!surface_) {
        e.texture = texture(s);
        return;
    }
    e.pixels = s;
    cutRows(s, e.spans, e.rowStart);
}

SDL_Texture* Renderer::textureOf(Entry& e) {
    if (!e.texture && e.pixels) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    return e.texture;
}

// The part `src` of a cached picture with its corner at (dx, dy), unscaled:
// opaque runs copied, the rest blended, all kept to the clip window.
void Renderer::blit(const Entry& e, SDL_Rect src, int dx, int dy) {
    SDL_Rect all{0, 0, e.w, e.h};
    if (!e.pixels || !SDL_IntersectRect(&src, &all, &src)) return;
    SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
    const int y0 = std::max(src.y, clip_.y - dy + src.y), y1 = std::min(src.y + src.h, clip_.y + clip_.h - dy + src.y);
    const int xl = std::max(src.x, clip_.x - dx + src.x), xr = std::min(src.x + src.w, clip_.x + clip_.w - dx + src.x);
    if (xl >= xr || y0 >= y1) return;
    // Each row starts in another cache line of the output: ask for the
    // lines a few rows ahead (and the picture's), or every edge pixel waits
    // on memory.
    constexpr int kAhead = 4;
    auto ask = [&](int y) {
        if (y >= y1) return;
        const char* to = reinterpret_cast<const char*>(row(surface_, dy + y - src.y) + dx - src.x + xl);
        const char* from = reinterpret_cast<const char*>(row(e.pixels, y) + xl);
        const int bytes = (xr - xl) * 4;
        for (int x = 0; x < bytes; x += 64) {
            prefetch(to + x);
            prefetch(from + x);
        }
        prefetch(to + bytes - 1);
        prefetch(from + bytes - 1);
    };
    for (int y = y0; y < std::min(y1, y0 + kAhead); ++y) ask(y);
    for (int y = y0; y < y1; ++y) {
        ask(y + kAhead);
        const uint32_t* from = row(e.pixels, y);
        uint32_t* to = row(surface_, dy + y - src.y) + dx - src.x;
        for (int i = e.rowStart[y]; i < e.rowStart[y + 1]; ++i) {
            const Span& sp = e.spans[i];
            const int a = std::max(sp.x0, xl), b = std::min(sp.x1, xr);
            if (a >= b) continue;
            if (sp.copy) std::memcpy(to + a, from + a, size_t(b - a) * 4);
            else blendRow(from + a, to + a, b - a);
        }
    }
}

void Renderer::draw(Runtime& rt) {
    setLanguage(rt.language);
    draw(rt.stage());
}

bool Renderer::upToDate(Runtime& rt) const {
    int w = outW_, h = outH_;
    if (framebuffer_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    else if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return drawnValid_ && drawnRevision_ == shownRevision() && drawnRoot_ == &rt.stage() &&
           drawnLanguage_ == rt.language && drawnBackground_ == background_ && drawnW_ == w && drawnH_ == h;
}

bool Renderer::drawIfChanged(Runtime& rt) {
    if (upToDate(rt)) return false;
    draw(rt);
    return true;
}

void Renderer::deviceReset() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    texts_->clear();
    shapes_->clear();
    tiles_->clear();
    images_->clear();
    invalidate();
}

void Renderer::draw(const Clip& root) {
    fitOutput();
    if (!renderer_) return;
    if (drawnBackground_ != background_ || drawnW_ != outW_ || drawnH_ != outH_) lastValid_ = false;
    // Read first: nothing below changes the tree.
    drawnRevision_ = shownRevision();
    drawnRoot_ = &root;
    drawnLanguage_ = language_;
    drawnBackground_ = background_;
    drawnW_ = outW_;
    drawnH_ = outH_;
    drawnValid_ = true;
    ++framesDrawn_;
    for (Cache* c : {texts_.get(), shapes_.get(), tiles_.get(), images_.get()}) c->frame = framesDrawn_;
    Xf stage{0, 0, double(outW_) / kStageWidth, double(outH_) / kStageHeight};
    const SDL_Rect all{0, 0, outW_, outH_};
    if (window_ && !framebuffer_ && quick_) ensureTarget();
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    frame_ = {0, 0, outW_, outH_};
    setClipping(frame_);
    items_.clear();
    nextItem_ = skipped_ = 0;
    if (quick_) {
        planning_ = true;
        drawClip(root, stage, 1.0);
        planning_ = false;
        setClipping(frame_);
        cull();
    }
    // The pixels hold the last frame: only what changed is drawn again
    // (a clock's second, a countdown), unless that is most of the output.
    SDL_Rect area = changedSinceLast();
    if (area.w * long(area.h) * 10 > long(outW_) * outH_ * 6) area = all;
    lastItems_.swap(items_);
    items_ = lastItems_;
    lastValid_ = quick_ && (direct() || target_);
    lastPixels_ = emptyRect(area) ? 0 : int64_t(area.w) * area.h;
    const SDL_Rect unsent = joined({unsent_.x, unsent_.y, unsent_.w, unsent_.h}, area);
    unsent_ = {unsent.x, unsent.y, unsent.w, unsent.h};
    if (emptyRect(area)) {
        if (target_) SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    frame_ = {area.x, area.y, area.w, area.h};
    setClipping(frame_);
    clearBackground(area);
    drawClip(root, stage, 1.0);
    SDL_RenderFlush(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
}

SDL_Rect Renderer::changedSinceLast() const {
    const SDL_Rect all{0, 0, outW_, outH_};
    if (!lastValid_ || !quick_ || lastItems_.size() != items_.size()) return all;
    SDL_Rect changed{0, 0, 0, 0};
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item &now = items_[i], &then = lastItems_[i];
        if (!now.known || !then.known) return all;
        if (now.look == then.look && sameRect(now.box, then.box) && sameRect(now.paint, then.paint)) continue;
        changed = joined(changed, joined(now.box, then.box));
    }
    return changed;
}

// What opaque parts cover would be drawn over anyway: offscreen only the
// rest is cleared, through SDL nothing under a full-stage backdrop.
void Renderer::clearBackground(const SDL_Rect& area) {
    if (direct()) {
        std::vector<SDL_Rect> parts;
        for (const Item& it : items_)
            if (!emptyRect(it.opaque) && !emptyRect(it.paint)) parts.push_back(it.opaque);
        clearAround(parts, area);
        return;
    }
    const bool whole = area.w == outW_ && area.h == outH_;
    bool covered = false;
    for (const Item& it : items_) covered = covered || (!emptyRect(it.paint) && SDL_RectEquals(&it.opaque, &area));
    if (quick_ && whole && covered) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, background_.a);
    if (whole) SDL_RenderClear(renderer_);
    else SDL_RenderFillRect(renderer_, &area);
}

void Renderer::ensureTarget() {
    int w = 0, h = 0;
    if (target_ && SDL_QueryTexture(target_, nullptr, nullptr, &w, &h) == 0 && w == outW_ && h == outH_) return;
    if (target_) SDL_DestroyTexture(target_);
    lastValid_ = false;
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
}

void Renderer::prepare(const Clip& clip) {
    Xf xf{0, 0, double(outW_) / kStageWidth, double(outH_) / kStageHeight};
    double a = 1;
    std::vector<const Clip*> above;
    for (const Clip* p = clip.parent(); p; p = p->parent()) above.push_back(p);
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        xf = xf.then((*it)->x, (*it)->y, (*it)->scaleX, (*it)->scaleY);
        a *= std::clamp((*it)->alpha.get(), 0.0, 1.0);
    }
    const Clipping outer = clip_;
    planning_ = warming_ = true;
    clip_ = {0, 0, outW_, outH_};
    drawClip(clip, xf, a);
    planning_ = warming_ = false;
    items_.clear();
    clip_ = outer;
}

void Renderer::present() {
    if (!window_) return;
    if (framebuffer_) {
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        // Resized since the draw: the next one is whole and sends it all.
        if (!shown || shown->w != outW_ || shown->h != outH_ || unsent_.empty()) return;
        const SDL_Rect changed{unsent_.x, unsent_.y, unsent_.w, unsent_.h};
        SDL_Rect from = changed, to = changed;
        SDL_BlitSurface(surface_, &from, shown, &to);
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
        unsent_ = {};
        return;
    }
    if (target_) SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

Renderer::Clipping Renderer::clippingOf(const Clip& c, const Xf& xf, const Clipping& outer) const {
    Clipping in = c.escapesClip ? frame_ : outer;
    if (!c.clipRect.get()) return in;
    const FRect r = xf.rect(*c.clipRect.get());
    const int x0 = std::max(in.x, int(roundOff(r.x))), y0 = std::max(in.y, int(roundOff(r.y)));
    const int x1 = std::min(in.x + in.w, int(roundOff(r.x + r.w)));
    const int y1 = std::min(in.y + in.h, int(roundOff(r.y + r.h)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::setClipping(const Clipping& w) {
    const bool whole = w.x <= 0 && w.y <= 0 && w.x + w.w >= outW_ && w.y + w.h >= outH_;
    clip_ = w;
    if (planning_) return;
    if (whole) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_Rect r{w.x, w.y, w.w, w.h};
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

void Renderer::drawClip(const Clip& c, const Xf& parent, double alpha) {
    // Warming makes what is hidden or faded out too: it may show next.
    if (!c.visible && !warming_) return;
    double a = alpha * std::clamp(c.alpha.get(), 0.0, 1.0);
    if (a <= 0 && !warming_) return;
    Xf xf = parent.then(c.x, c.y, c.scaleX, c.scaleY);
    if (c.clipRect.get() || c.escapesClip) {
        const Clipping outer = clip_;
        const Clipping inner = clippingOf(c, xf, outer);
        if (inner.empty()) return;
        setClipping(inner);
        drawClipped(c, xf, a);
        setClipping(outer);
        return;
    }
    drawClipped(c, xf, a);
}

void Renderer::drawClipped(const Clip& c, const Xf& xf, double a) {
    // Each drawing is one item of the plan, in the same order both walks.
    auto item = [&](auto&& paint) {
        if (planning_) {
            // Every way that draws plans its box: one that planned none draws nothing.
            items_.emplace_back();
            paint();
            items_.back().known = true;
            return;
        }
        const Item* it = nextItem_ < items_.size() ? &items_[nextItem_] : nullptr;
        ++nextItem_;
        if (it && it->known) {
            const SDL_Rect frame{frame_.x, frame_.y, frame_.w, frame_.h};
            if (!SDL_HasIntersection(&it->box, &frame)) return;  // not where this frame draws
        }
        if (!it || !it->known || (it->pieces.count == 1 && sameRect(it->pieces.at[0], it->box))) {
            painting_ = it;
            paint();
            painting_ = nullptr;
            return;
        }
        if (emptyRect(it->paint)) return void(++skipped_);  // wholly under later opaque drawings
        painting_ = it;
        const Clipping outer = clip_;
        for (int k = 0; k < it->pieces.count; ++k) {
            // Kept to the window in force too: a frame that draws only what changed.
            const SDL_Rect p = meet(it->pieces.at[k], {outer.x, outer.y, outer.w, outer.h});
            if (emptyRect(p)) continue;
            setClipping({p.x, p.y, p.w, p.h});
            paint();
        }
        setClipping(outer);
        painting_ = nullptr;
    };
    if (c.glow.on) item([&] { drawGlow(c, xf, a); });
    for (const Drawing* d : c.activeDrawings()) {
        switch (d->kind) {
            case Drawing::Kind::Rect:
            case Drawing::Kind::RoundRect:
            case Drawing::Kind::Ellipse: item([&] { drawShape(*d, xf, a); }); break;
            case Drawing::Kind::Text: item([&] { drawText(d->text, d->style, d->box, xf, a); }); break;
            case Drawing::Kind::Image: item([&] { drawImage(c, *d, xf, a); }); break;
            case Drawing::Kind::Hit: break;  // takes touches, never drawn
        }
    }
    if (c.isTextField()) item([&] { drawText(c.text(), c.textStyle(), c.textBox(), xf, a); });
    for (const auto& child : c.children()) drawClip(*child, xf, a);
}

void Renderer::planBox(const SDL_Rect& box) { planBox(box, {0, 0, 0, 0}, 0); }

void Renderer::planBox(const SDL_Rect& box, const SDL_Rect& opaque, uint64_t look) {
    Item& it = items_.back();
    const SDL_Rect window{clip_.x, clip_.y, clip_.w, clip_.h};
    it.known = true;
    it.box = meet(box, window);
    it.opaque = meet(opaque, it.box);
    it.look = mix(mix(mix(look, box), window), opaque);
}

// From the top down: what each item leaves showing of those under it. The
// largest opaque parts seen so far are the covers.
void Renderer::cull() {
    constexpr size_t kCovers = 8;
    std::vector<SDL_Rect> covers;
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        it.paint = it.box;
        if (!it.known || emptyRect(it.box)) continue;
        it.pieces.at[0] = it.box;
        it.pieces.count = 1;
        for (const SDL_Rect& c : covers) it.pieces.subtract(c);
        it.paint = it.pieces.bounds();
        if (emptyRect(it.paint) || emptyRect(it.opaque)) continue;
        if (covers.size() < kCovers) {
            covers.push_back(it.opaque);
            continue;
        }
        auto smallest = std::min_element(covers.begin(), covers.end(),
                                         [](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); });
        if (area(*smallest) < area(it.opaque)) *smallest = it.opaque;
    }
}

SDL_Rect Renderer::pixelBox(double l, double t, double r, double b) const {
    const int x0 = std::max(0, int(roundOff(l))), y0 = std::max(0, int(roundOff(t)));
    const int x1 = std::min(outW_, int(roundOff(r))), y1 = std::min(outH_, int(roundOff(b)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Fills the output with the background where no opaque part lands: band by
// band between the parts' top and bottom edges, the gaps along each band.
void Renderer::clearAround(const std::vector<SDL_Rect>& all, const SDL_Rect& area) {
    const uint32_t v = SDL_MapRGBA(surface_->format, background_.r, background_.g, background_.b, background_.a);
    std::vector<SDL_Rect> parts;
    for (const SDL_Rect& p : all)
        if (SDL_Rect in = meet(p, area); !emptyRect(in)) parts.push_back(in);
    std::vector<int> ys{area.y, area.y + area.h};
    for (const SDL_Rect& p : parts) {
        ys.push_back(p.y);
        ys.push_back(p.y + p.h);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<std::pair<int, int>> runs;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int top = ys[i], bottom = ys[i + 1];
        runs.clear();
        for (const SDL_Rect& p : parts)
            if (p.y <= top && p.y + p.h >= bottom) runs.push_back({p.x, p.x + p.w});
        std::sort(runs.begin(), runs.end());
        int x = area.x;
        auto gap = [&](int to) {
            if (to <= x) return;
            fillOpaque(surface_, {x, top, to - x, bottom - top}, v);
        };
        for (auto [l, r] : runs) {
            gap(l);
            x = std::max(x, r);
        }
        gap(area.x + area.w);
    }
}

// Solid rectangles are blits from a tile of their colour, pixel aligned.
void Renderer::fillRect(double l, double t, double r, double b, Color c) {
    if (c.a <= 1) return;  // nobody can see it: a hit area
    SDL_Rect box = pixelBox(l, t, r, b);
    const SDL_Rect window{clip_.x, clip_.y, clip_.w, clip_.h};
    if (!SDL_IntersectRect(&box, &window, &box)) return;
    if (box.w <= 0 || box.h <= 0) return;
    const int x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    if (direct()) {
        SDL_RenderFlush(renderer_);
        const uint32_t v = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        if (c.a == 255) {
            fillOpaque(surface_, box, v);  // the box is kept to the window already
            return;
        }
        uint32_t run[64];
        std::fill(std::begin(run), std::end(run), v);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; x += 64) blendRow(run, row(surface_, y) + x, std::min(64, x1 - x));
        return;
    }
    std::string key = colorKey(c);
    Entry* e = tiles_->find(key);
    if (!e) {
        SDL_Surface* s = newSurface(kTile, kTile);
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        Entry fresh = Entry::named(key);
        fresh.texture = texture(s);
        fresh.w = fresh.h = kTile;
        e = tiles_->insert(std::move(fresh));
        if (e->texture && c.a == 255) SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_NONE);
    }
    if (!e->texture) return;
    for (int y = y0; y < y1; y += kTile)
        for (int x = x0; x < x1; x += kTile) {
            SDL_Rect src{0, 0, std::min(kTile, x1 - x), std::min(kTile, y1 - y)};
            SDL_Rect dst{x, y, src.w, src.h};
            SDL_RenderCopy(renderer_, e->texture, &src, &dst);
        }
}

void Renderer::drawShape(const Drawing& d, const Xf& xf, double alpha) {
    if (d.box.empty()) return;
    const FRect r = xf.rect(d.box);
    // A zero line width is a hairline, as thin as the output allows.
    const double lw = std::max(1.0, d.lineWidth * (std::abs(xf.sx) + std::abs(xf.sy)) / 2);
    if (d.kind == Drawing::Kind::Rect) {
        const Color fill = withAlpha(d.fill, alpha), line = withAlpha(d.line, alpha);
        if (planning_) {
            const double h = line.a > 1 ? lw / 2 : 0;
            if (fill.a <= 1 && line.a <= 1) return planBox({0, 0, 0, 0});
            const SDL_Rect inner = pixelBox(r.x, r.y, r.x + r.w, r.y + r.h);
            return planBox(pixelBox(r.x - h, r.y - h, r.x + r.w + h, r.y + r.h + h),
                           fill.a == 255 ? inner : SDL_Rect{0, 0, 0, 0}, mix(mix(mix(1, fill), line), inner));
        }
        fillRect(r.x, r.y, r.x + r.w, r.y + r.h, fill);
        if (line.a > 1) {
            const double h = lw / 2, l = r.x - h, t = r.y - h, rr = r.x + r.w + h, b = r.y + r.h + h;
            if (r.w <= lw || r.h <= lw) {
                fillRect(l, t, rr, b, line);
            } else {
                fillRect(l, t, rr, t + lw, line);
                fillRect(l, b - lw, rr, b, line);
                fillRect(l, t + lw, l + lw, b - lw, line);
                fillRect(rr - lw, t + lw, rr, b - lw, line);
            }
        }
        return;
    }
    int ox = 0, oy = 0;
    Entry* e = painting_ && painting_->entry ? painting_->entry : shapeEntry(d, xf, ox, oy);
    if (painting_ && painting_->entry) ox = painting_->ox, oy = painting_->oy;
    const uint8_t a = toByte(alpha);
    if (planning_) {
        if (!e || e->blank()) return planBox({0, 0, 0, 0});
        Item& it = items_.back();
        it.entry = e;
        it.ox = ox;
        it.oy = oy;
        const SDL_Rect& c = e->core;
        return planBox({ox, oy, e->w, e->h}, a == 255 ? SDL_Rect{ox + c.x, oy + c.y, c.w, c.h} : SDL_Rect{0, 0, 0, 0},
                       mix(e->id, a));
    }
    if (!e || e->blank()) return;
    if (direct() && a == 255) {
        blit(*e, {0, 0, e->w, e->h}, ox, oy);
        return;
    }
    if (!textureOf(*e)) return;
    SDL_SetTextureAlphaMod(e->texture, a);
    const SDL_Rect& c = e->core;
    if (!quick_ || a != 255 || c.w * c.h < 64) {
        SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{ox, oy, e->w, e->h};
        SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
        return;
    }
    // The core unblended, then the bands around it through the blender.
    auto copy = [&](SDL_Rect src, SDL_BlendMode mode) {
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureBlendMode(e->texture, mode);
        SDL_Rect dst{ox + src.x, oy + src.y, src.w, src.h};
        SDL_RenderCopy(renderer_, e->texture, &src, &dst);
    };
    copy(c, SDL_BLENDMODE_NONE);
    copy({0, 0, e->w, c.y}, SDL_BLENDMODE_BLEND);
    copy({0, c.y + c.h, e->w, e->h - c.y - c.h}, SDL_BLENDMODE_BLEND);
    copy({0, c.y, c.x, c.h}, SDL_BLENDMODE_BLEND);
    copy({c.x + c.w, c.y, e->w - c.x - c.w, c.h}, SDL_BLENDMODE_BLEND);
}

// A rounded rectangle or ellipse rasterised at its size on the output, and
// where its picture's corner goes; null when there is nothing to draw.
Renderer::Entry* Renderer::shapeEntry(const Drawing& d, const Xf& xf, int& ox, int& oy) {
    // A fill or line of alpha 1 is as good as none, and drawn as none.
    const Color fill = d.fill.a > 1 ? d.fill : Color{0, 0, 0, 0}, line = d.line.a > 1 ? d.line : Color{0, 0, 0, 0};
    if (d.box.empty() || (fill.a == 0 && line.a == 0)) return nullptr;
    const FRect r = xf.rect(d.box);
    const double lw = std::max(1.0, d.lineWidth * (std::abs(xf.sx) + std::abs(xf.sy)) / 2);
    const int x = int(roundOff(r.x)), y = int(roundOff(r.y));
    const int w = std::max(1, int(roundOff(r.x + r.w)) - x), h = std::max(1, int(roundOff(r.y + r.h)) - y);
    if (w > 16384 || h > 16384) return nullptr;
    auto half = [](double v) { return std::round(v * 2) / 2; };
    double rx = w / 2.0, ry = h / 2.0;
    if (d.kind == Drawing::Kind::RoundRect) {
        rx = std::min(rx, half(std::abs(d.radius * xf.sx)));
        ry = std::min(ry, half(std::abs(d.radius * xf.sy)));
    }
    const double lwq = line.a ? half(lw) : 0;
    // Built for every shape of every frame: into a buffer kept for it, not a new string.
    std::string& key = scratchKey_;
    key.clear();
    for (long v : {long(d.kind), long(w), long(h), roundOff(rx * 2), roundOff(ry * 2), roundOff(lwq * 2)})
        appendInt(key, v);
    appendColor(key, fill);
    appendColor(key, line);
    Entry* e = shapes_->find(key);
    if (!e) {
        int margin = 0;
        SDL_Surface* s = rasterShape(w, h, rx, ry, lwq, fill, line, margin);
        Entry fresh = Entry::named(key, margin);
        adopt(fresh, s);
        e = shapes_->insert(std::move(fresh));
    }
    ox = x - e->margin;
    oy = y - e->margin;
    return e;
}

void Renderer::drawGlow(const Clip& c, const Xf& xf, double alpha) {
    Rect local = shownBounds(c);
    if (local.empty()) return;
    const FRect r = xf.rect(local);
    // The blur is in stage units.
    const double blur = std::clamp(c.glow.blur.get(), 1.0, 256.0);
    const int bx = std::max(1, int(roundOff(blur * outW_ / kStageWidth)));
    const int by = std::max(1, int(roundOff(blur * outH_ / kStageHeight)));
    const int x = int(roundOff(r.x)), y = int(roundOff(r.y));
    const int w = std::max(1, int(roundOff(r.x + r.w)) - x), h = std::max(1, int(roundOff(r.y + r.h)) - y);
    if (w > 16384 || h > 16384) return;
    Color col = withAlpha(c.glow.color, std::clamp(c.glow.alpha.get(), 0.0, 1.0) * alpha);
    if (col.a == 0) return;
    if (planning_ && !warming_)
        return planBox({x - bx, y - by, w + 2 * bx, h + 2 * by}, {0, 0, 0, 0}, mix(mix(2, col), (uint64_t(bx) << 32) | by));
    std::string key = "glow:";
    for (long v : {long(w), long(h), long(bx), long(by)}) appendInt(key, v);
    appendColor(key, col);
    Entry* e = shapes_->find(key);
    if (!e) {
        Entry fresh = Entry::named(key);
        adopt(fresh, rasterGlow(w, h, bx, by, col));
        e = shapes_->insert(std::move(fresh));
    }
    if (warming_) return;
    if (direct()) {
        blit(*e, {0, 0, e->w, e->h}, x - bx, y - by);
        return;
    }
    if (!textureOf(*e)) return;
    SDL_SetTextureAlphaMod(e->texture, 255);
    SDL_Rect dst{x - bx, y - by, e->w, e->h};
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
}

Renderer::Entry* Renderer::image(const std::string& path) {
    if (Entry* e = images_->find(path)) return e;
    Entry fresh = Entry::named(path);
    std::string why;
    if (surface_) {
        SDL_Surface* s = loadGameImage(path, &why);
        if (!s) warnOnce("cannot load image " + path + ": " + why);
        adopt(fresh, s);
    } else {
        SDL_RWops* in = openGameFile(path, &why);
        fresh.texture = in ? IMG_LoadTexture_RW(renderer_, in, 1) : nullptr;
        if (in && !fresh.texture) why = IMG_GetError();
        if (!fresh.texture) warnOnce("cannot load image " + path + ": " + why);
        else SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
        if (fresh.texture) SDL_QueryTexture(fresh.texture, nullptr, nullptr, &fresh.w, &fresh.h);
    }
    return images_->insert(std::move(fresh));  // a failed one too: not tried again
}

// The picture an image drawing shows and the output box it fills; null when
// there is none.
Renderer::Entry* Renderer::imageEntry(const Clip& c, const Drawing& d, const Xf& xf, SDL_FRect& dst) {
    if (!safeRelative(d.text)) {
        warnOnce("image \"" + d.text + "\" of " + c.path() + " is not a file inside its package");
        return nullptr;
    }
    std::string folder = imageFolder(c);
    if (folder.empty()) {
        warnOnce("image \"" + d.text + "\" of " + c.path() + " has no package folder");
        return nullptr;
    }
    const std::string path = folder + "/" + d.text;
    const bool vector = isSvg(d.text);
    Entry* bitmap = nullptr;
    Rect box = d.box;
    if (!vector || box.w <= 0 || box.h <= 0) {
        bitmap = image(path);
        if (bitmap->blank()) return nullptr;
        if (box.w <= 0 || box.h <= 0) box = {box.x, box.y, double(bitmap->w), double(bitmap->h)};
    }
    const FRect r = xf.rect(box);
    dst = {float(std::round(r.x)), float(std::round(r.y)), float(std::round(r.w)), float(std::round(r.h))};
    if (!vector) return bitmap;
    // Drawn from its vectors at the size it takes on the output, so it
    // stays sharp at any scale; each size is kept like a shape.
    const int w = int(dst.w), h = int(dst.h);
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return nullptr;
    std::string key = "svg:";
    appendInt(key, w);
    appendInt(key, h);
    key += path;
    Entry* e = shapes_->find(key);
    if (!e) {
        auto load = [&](int lw, int lh) -> SDL_Surface* {
            SDL_RWops* in = openGameFile(path);
            if (!in) return nullptr;
            SDL_Surface* got = IMG_LoadSizedSVG_RW(in, lw, lh);
            SDL_RWclose(in);
            return got;
        };
        // The loader keeps the art's shape; a box of another shape gets
        // it at the size that covers the box, squeezed on the other axis.
        SDL_Surface* s = load(w, h);
        if (s && (s->w < w - 1 || s->h < h - 1)) {
            SDL_Surface* cover = s->w < w - 1 ? load(w, 0) : load(0, h);
            if (cover) SDL_FreeSurface(s), s = cover;
        }
        if (!s) warnOnce("cannot load image " + path + ": " + IMG_GetError());
        Entry fresh = Entry::named(key);
        adopt(fresh, s);
        e = shapes_->insert(std::move(fresh));
    }
    return e;
}

void Renderer::drawImage(const Clip& c, const Drawing& d, const Xf& xf, double alpha) {
    SDL_FRect dst = painting_ ? painting_->dst : SDL_FRect{0, 0, 0, 0};
    Entry* e = painting_ && painting_->entry ? painting_->entry : imageEntry(c, d, xf, dst);
    const int flip = (xf.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (xf.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    const uint8_t a = toByte(alpha);
    if (planning_) {
        if (!e || e->blank()) return planBox({0, 0, 0, 0});
        items_.back().entry = e;
        items_.back().dst = dst;
        const SDL_Rect box{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
        const bool unscaled = !flip && e->w == box.w && e->h == box.h;
        const SDL_Rect& k = e->core;
        return planBox(box, a == 255 && unscaled ? SDL_Rect{box.x + k.x, box.y + k.y, k.w, k.h} : SDL_Rect{0, 0, 0, 0},
                       mix(mix(e->id, a), flip));
    }
    if (!e || e->blank()) return;
    if (direct() && !flip && a == 255 && e->w == int(dst.w) && e->h == int(dst.h)) {
        blit(*e, {0, 0, e->w, e->h}, int(dst.x), int(dst.y));
        return;
    }
    SDL_Texture* tex = textureOf(*e);
    if (!tex) return;
    SDL_SetTextureAlphaMod(tex, a);
    if (flip) SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

// A text as laid out at px, with its colour in its pixels.
Renderer::Entry* Renderer::textEntry(const std::string& text, const TextStyle& style, int px, int widthPx) {
    std::string& key = scratchKey_;
    key.clear();
    appendInt(key, long(text.size()));  // so no text can run into the fields after it
    key += text;
    appendInt(key, px);
    appendInt(key, widthPx);
    key += char('0' + int(style.align));
    key += style.bold ? 'b' : '-';
    key += style.wrap ? 'w' : '-';
    appendColor(key, style.color);
    key += language_;
    // The plan makes a text it has not seen, as drawing it would.
    Entry* e = texts_->find(key, !planning_);
    if (!e) {
        RenderedText rt = text_->render(text, style, px, widthPx, language_);
        Entry fresh = Entry::named(key);
        fresh.lineBottoms = std::move(rt.lineBottoms);
        if (SDL_Surface* surf = rt.surface) {
            // The colour goes into the pixels: tinting at each blit is slow.
            SDL_LockSurface(surf);
            const uint32_t rgb = (uint32_t(style.color.r) << 16) | (uint32_t(style.color.g) << 8) | style.color.b;
            for (int y = 0; y < surf->h; ++y) {
                uint32_t* p = row(surf, y);
                for (int i = 0; i < surf->w; ++i)
                    p[i] = (uint32_t(((p[i] >> 24) * style.color.a + 127) / 255) << 24) | rgb;
            }
            SDL_UnlockSurface(surf);
            fresh.ink = inkBox(surf);
            adopt(fresh, surf);
        }
        e = texts_->insert(std::move(fresh));
    }
    return e;
}

void Renderer::drawText(const std::string& text, const TextStyle& style, const Rect& box, const Xf& xf,
                        double alpha) {
    if (text.empty() || style.color.a == 0) return;
    // Laid out at the vertical scale and stretched across, so the lines
    // break the same whatever the output's shape.
    const double s = std::abs(xf.sy);
    const int px = int(roundOff(style.size * s));
    if (px < 1 || std::abs(xf.sx) <= 0) return;
    const int widthPx = box.w > 0 ? int(roundOff(std::min(box.w * s, 8192.0))) : 0;
    Entry* e = painting_ ? painting_->entry : nullptr;
    if (e) ++texts_->hits;
    else e = textEntry(text, style, px, widthPx);
    if (planning_) items_.back().entry = e;
    const Entry& t = *e;
    if (t.blank()) return planning_ ? planBox({0, 0, 0, 0}) : void();

    // A box shows the lines that start inside it, whole.
    int srcH = t.h;
    if (box.h > 0 && !t.lineBottoms.empty()) {
        const double limit = box.h * s;
        srcH = t.lineBottoms[0];
        for (size_t i = 1; i < t.lineBottoms.size() && t.lineBottoms[i - 1] < limit; ++i) srcH = t.lineBottoms[i];
    }
    const double x0 = xf.tx + box.x * xf.sx, y0 = xf.ty + box.y * xf.sy;
    const double dw = t.w * std::abs(xf.sx) / s, dh = srcH;
    SDL_Rect src{0, 0, t.w, srcH};
    const int flip = (xf.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (xf.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    if (planning_) {
        // Only the ink is drawn, unless the text is stretched or turned.
        const uint64_t look = mix(mix(mix(t.id, toByte(alpha)), flip), srcH);
        if (flip || roundOff(dw) != t.w) {
            return planBox({int(std::round(xf.sx < 0 ? x0 - dw : x0)), int(std::round(xf.sy < 0 ? y0 - dh : y0)),
                            int(std::round(dw)), int(dh)},
                           {0, 0, 0, 0}, look);
        }
        SDL_Rect ink;
        if (!SDL_IntersectRect(&src, &t.ink, &ink)) return planBox({0, 0, 0, 0});
        return planBox({int(std::round(x0)) + ink.x, int(std::round(y0)) + ink.y, ink.w, ink.h}, {0, 0, 0, 0}, look);
    }
    if (direct() && !flip && roundOff(dw) == e->w && toByte(alpha) == 255) {
        SDL_Rect ink;
        if (SDL_IntersectRect(&src, &e->ink, &ink))
            blit(*e, ink, int(std::round(x0)) + ink.x, int(std::round(y0)) + ink.y);
        return;
    }
    if (!textureOf(*e)) return;
    SDL_SetTextureAlphaMod(e->texture, toByte(alpha));
    if (quick_ && !flip && roundOff(dw) == e->w) {
        // Only the ink: most of a text's box is transparent. (A stretched
        // text is drawn whole: the scaler would sample a cut one differently.)
        SDL_Rect ink;
        if (!SDL_IntersectRect(&src, &e->ink, &ink)) return;
        SDL_FRect dst{float(std::round(x0) + ink.x), float(std::round(y0) + ink.y), float(ink.w), float(ink.h)};
        SDL_RenderCopyF(renderer_, e->texture, &ink, &dst);
        return;
    }
    SDL_FRect dst{float(std::round(xf.sx < 0 ? x0 - dw : x0)), float(std::round(xf.sy < 0 ? y0 - dh : y0)),
                  float(std::round(dw)), float(dh)};
    if (flip) SDL_RenderCopyExF(renderer_, e->texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
}

Color Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= outW_ || y >= outH_) return {0, 0, 0, 0};
    Uint32 v = 0;
    if (surface_) {
        v = row(surface_, y)[x];
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (target_) SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    }
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}

bool Renderer::savePng(const std::string& path) const {
    SDL_Surface* s = surface_;
    SDL_Surface* read = nullptr;
    if (!s) {
        read = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target_) SDL_SetRenderTarget(renderer_, target_);
        const int got = read ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels, read->pitch) : -1;
        if (target_) SDL_SetRenderTarget(renderer_, nullptr);
        if (got != 0) {
            std::fprintf(stderr, "render: cannot read the window back: %s\n", SDL_GetError());
            if (read) SDL_FreeSurface(read);
            return false;
        }
        s = read;
    }
    std::string error;
    bool ok = writePng(s, path, error);
    if (!ok) std::fprintf(stderr, "render: cannot write %s: %s\n", path.c_str(), error.c_str());
    if (read) SDL_FreeSurface(read);
    return ok;
}

}  // namespace vella

// SVG art in a screenshot: drawn from its vectors at the size it takes on
// the output, its edges stay sharp where a PNG of the same art, enlarged, blurs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

// Pixels of row y between x0 and x1 that are neither the black background nor
// the full red of the art: the width of the blur at an edge.
int blurredIn(SDL_Surface* s, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        uint8_t r, g, b;
        SDL_GetRGB(static_cast<uint32_t*>(s->pixels)[size_t(y) * s->pitch / 4 + x], s->format, &r, &g, &b);
        if (r > 24 && r < 231) ++n;
    }
    return n;
}

TEST(RenderSvg, StaysSharpAtTheStagesScaleWhereAPngOfTheSameArtBlurs) {
    // A triangle with a diagonal edge, 20 x 20 units: drawn large at twice
    // the stage's size, from the vectors it keeps an edge of a pixel or two.
    vella::testing::TempFolder dir;
    {
        std::FILE* f = std::fopen(dir.file("tri.svg").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
                   "<polygon points=\"0,0 20,0 0,20\" fill=\"#ff0000\"/></svg>\n",
                   f);
        std::fclose(f);
    }
    SDL_Surface* art = IMG_Load(dir.file("tri.svg").c_str());
    ASSERT_NE(art, nullptr) << IMG_GetError();
    ASSERT_EQ(IMG_SavePNG(art, dir.file("tri.png").c_str()), 0);
    SDL_FreeSurface(art);

    VirtualClock clock;
    Runtime rt{clock};
    auto space = std::make_shared<ClassSpace>("test");
    space->setBaseDir("pkg", dir.path());
    SymbolDef def;
    def.linkage = "Art";
    def.package = "pkg";
    struct Case {
        const char* file;
        Rect box;
    };
    const Case cases[] = {
        {"tri.svg", {20, 20, 200, 200}},
        {"tri.svg", {260, 20, 300, 150}},  // another shape than the art's: squeezed, still sharp
        {"tri.svg", {600, 20, 0, 0}},      // no box: the art's own size
        {"tri.png", {20, 300, 200, 200}},
    };
    for (const Case& c : cases) {
        Drawing d;
        d.kind = Drawing::Kind::Image;
        d.text = c.file;
        d.box = c.box;
        def.drawings.push_back(d);
    }
    space->define(def);
    rt.stage().addChild(space->create("Art", rt));
    auto out = Renderer::offscreen(2 * kStageWidth, 2 * kStageHeight);
    ASSERT_NE(out, nullptr);
    out->draw(rt.stage());
    const std::string shot = dir.file("shot.png");
    ASSERT_TRUE(out->savePng(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(px, nullptr);

    auto at = [&](double sx, double sy) {
        uint8_t r, g, b;
        SDL_GetRGB(static_cast<uint32_t*>(px->pixels)[size_t(sy * 2) * px->pitch / 4 + size_t(sx * 2)], px->format, &r,
                   &g, &b);
        return Color{r, g, b, 255};
    };
    // Each row through the middle of a box crosses the diagonal edge once.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(int(c.box.x)));
        const Rect b = c.box.w > 0 ? c.box : Rect{c.box.x, c.box.y, 20, 20};
        EXPECT_EQ(at(b.x + b.w * 0.1, b.y + b.h * 0.2), (Color{255, 0, 0, 255}));  // inside the triangle
        EXPECT_EQ(at(b.x + b.w * 0.9, b.y + b.h * 0.8), (Color{0, 0, 0, 255}));    // outside it
        for (double f : {0.3, 0.5, 0.7}) {
            int y = int((b.y + b.h * f) * 2);
            int blur = blurredIn(px, y, int(b.x * 2), int((b.x + b.w) * 2));
            if (std::string(c.file).ends_with(".svg")) EXPECT_LE(blur, 2) << "row " << y;
            else EXPECT_GT(blur, 6) << "row " << y;  // the PNG, enlarged, spreads its edge over many pixels
        }
    }
    SDL_FreeSurface(px);
}

}  // namespace

// The renderer on the software surface: a screenshot of all 25 languages,
// shapes, glows, hidden and translucent clips, exact-fit scaling, text
// fields, images from the package folder and the bounded text cache.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <functional>

#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/tween.h"
#include "tests/keep_screenshot.h"
#include "tests/language_samples.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::codePoints;
using vella::testing::languageSamples;

namespace {

Drawing shape(Drawing::Kind kind, Rect box, Color fill, Color line = {0, 0, 0, 0}, double lineWidth = 0) {
    Drawing d;
    d.kind = kind;
    d.box = box;
    d.fill = fill;
    d.line = line;
    d.lineWidth = lineWidth;
    d.radius = 10;
    return d;
}

const Color kRed{255, 0, 0, 255};
const Color kBlack{0, 0, 0, 255};

struct Render : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::unique_ptr<Renderer> r = Renderer::offscreen(kStageWidth, kStageHeight);

    void SetUp() override { ASSERT_NE(r, nullptr); }

    Clip* add(std::vector<Drawing> drawings, Clip* parent = nullptr) {
        auto c = std::make_shared<Clip>();
        c->drawings = std::move(drawings);
        return (parent ? parent : &rt.stage())->addChild(c);
    }

    static bool dark(Color c) { return c.r < 8 && c.g < 8 && c.b < 8; }

    // Pixels of a stage-unit box that differ from the black background.
    int inkIn(const Renderer& out, Rect box) {
        double sx = double(out.outputWidth()) / kStageWidth, sy = double(out.outputHeight()) / kStageHeight;
        int n = 0;
        for (int y = int(box.y * sy); y < int((box.y + box.h) * sy); ++y)
            for (int x = int(box.x * sx); x < int((box.x + box.w) * sx); ++x)
                if (!dark(out.pixel(x, y))) ++n;
        return n;
    }
};

// A window keeps what its clip and the clips below it draw inside it, on the
// quick paths and the plain ones, opaque or not; touches outside it reach
// nothing it hides. A clip that escapes the window is drawn past it.
TEST_F(Render, AClipWindowKeepsDrawingAndTouchesInsideIt) {
    Clip* win = add({});
    win->x = 100;
    win->y = 100;
    win->clipRect = Rect{0, 0, 200, 100};
    Clip* wide = add({shape(Drawing::Kind::Rect, {-80, 0, 400, 40}, kRed)}, win);
    add({shape(Drawing::Kind::RoundRect, {150, 45, 200, 20}, kRed)}, win);
    Clip* faint = add({shape(Drawing::Kind::Ellipse, {120, 70, 220, 30}, kRed)}, win);
    faint->alpha = 0.5;
    Clip* text = add({}, win);
    TextStyle style;
    style.size = 30;
    text->makeTextField(style, {-60, 0, 400, 100});
    text->setText("WWWWWWWWWWWWWWWW");
    Clip* beyond = add({shape(Drawing::Kind::Rect, {0, 0, 100, 100}, kRed)}, win);
    beyond->x = 300;
    auto ink = [&](bool quick) {
        r->setQuickPaths(quick);
        r->invalidate();
        r->draw(rt);
        return std::array<int, 3>{inkIn(*r, {100, 100, 200, 100}), inkIn(*r, {0, 80, 100, 140}),
                                  inkIn(*r, {300, 80, 400, 140})};
    };
    for (bool quick : {true, false}) {
        auto [in, left, right] = ink(quick);
        EXPECT_GT(in, 0) << (quick ? "quick" : "plain");
        EXPECT_EQ(left, 0) << (quick ? "quick" : "plain");
        EXPECT_EQ(right, 0) << (quick ? "quick" : "plain");
    }
    EXPECT_TRUE(win->contains(rt.pick(150, 120)));
    EXPECT_EQ(rt.pick(350, 150), nullptr);
    EXPECT_EQ(rt.pick(50, 120), nullptr);
    EXPECT_FALSE(wide->shownThroughClips(50, 120));
    beyond->escapesClip = true;
    EXPECT_GT(ink(true)[2], 0);
    EXPECT_TRUE(beyond->shownThroughClips(350, 150));
    EXPECT_EQ(rt.pick(350, 150), nullptr);  // touches still keep to the window
    win->clipRect = std::nullopt;
    EXPECT_GT(ink(true)[1], 0);
}

TEST_F(Render, ScreenshotShowsEveryLanguageWithRealGlyphs) {
    vella::testing::TempFolder tmp;
    const auto& samples = languageSamples();
    const double lineH = double(kStageHeight) / samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        auto c = std::make_shared<Clip>();
        TextStyle style;
        style.size = 22;
        c->makeTextField(style, {10, 0, 1200, lineH});
        c->setText(samples[i].line);
        c->y = i * lineH;
        rt.stage().addChild(c);
    }
    r->setLanguage("");  // one screen, many languages: the characters choose the CJK face
    r->draw(rt.stage());
    const std::string png = tmp.file("languages.png");
    ASSERT_TRUE(r->savePng(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    vella::testing::keepScreenshot(png, "languages.png");

    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].language);
        EXPECT_GT(inkIn(*r, {10, i * lineH, 1200, lineH}), 150);
        // No box glyphs: each character is in the font the line was set in.
        for (const auto& run : r->text().itemize(samples[i].line)) {
            TtfFont* font = r->text().font(run.face, false, 22, run.rtl);
            ASSERT_NE(font, nullptr);
            for (char32_t cp : codePoints(run.utf8)) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << uint32_t(cp);
        }
    }
}

TEST_F(Render, ShapesFillOutlineAndStackInOrder) {
    add({shape(Drawing::Kind::Ellipse, {100, 100, 200, 100}, kRed)});
    add({shape(Drawing::Kind::Rect, {400, 100, 100, 100}, {0, 0, 0, 0}, {0, 255, 0, 255}, 4)});
    add({shape(Drawing::Kind::RoundRect, {600, 100, 100, 100}, {0, 0, 255, 255})});
    add({shape(Drawing::Kind::Rect, {800, 100, 100, 100}, kRed)});
    add({shape(Drawing::Kind::Rect, {850, 150, 100, 100}, {0, 0, 255, 255})});  // later children on top
    r->draw(rt.stage());
    EXPECT_EQ(r->pixel(200, 150), kRed);  // ellipse centre
    EXPECT_TRUE(dark(r->pixel(105, 105)));  // its bounding-box corner
    EXPECT_EQ(r->pixel(400, 150), (Color{0, 255, 0, 255}));  // outline
    EXPECT_TRUE(dark(r->pixel(450, 150)));  // hollow inside
    EXPECT_TRUE(dark(r->pixel(601, 101)));  // round corner cut off
    EXPECT_EQ(r->pixel(650, 101), (Color{0, 0, 255, 255}));
    EXPECT_EQ(r->pixel(875, 175), (Color{0, 0, 255, 255}));
    EXPECT_EQ(r->pixel(825, 125), kRed);
}

TEST_F(Render, GlowShowsAroundAClipOnlyWhenOn) {
    Clip* c = add({shape(Drawing::Kind::Rect, {500, 400, 100, 50}, kRed)});
    c->glow.color = {255, 255, 0, 255};
    c->glow.blur = 12;
    for (bool on : {false, true}) {
        c->glow.on = on;
        r->draw(rt.stage());
        int around = inkIn(*r, {486, 386, 128, 78}) - inkIn(*r, {500, 400, 100, 50});
        if (on) {
            EXPECT_GT(around, 2000);
            Color beside = r->pixel(495, 425);
            EXPECT_GT(beside.r, 40);
            EXPECT_GT(beside.g, 40);
            EXPECT_LT(beside.b, 10);
        } else {
            EXPECT_EQ(around, 0);
        }
        EXPECT_EQ(r->pixel(550, 425), kRed);  // the glow stays behind the clip
    }
    c->visible = false;
    r->draw(rt.stage());
    EXPECT_EQ(inkIn(*r, {480, 380, 140, 90}), 0);
}

TEST_F(Render, HiddenAndTransparentClipsAreNotDrawnAndAlphaMultiplies) {
    struct Case {
        const char* what;
        bool parentVisible, childVisible;
        double parentAlpha, childAlpha;
        int red;  // expected red channel over black
    } cases[] = {
        {"shown", true, true, 1, 1, 255},       {"hidden", true, false, 1, 1, 0},
        {"hidden parent", false, true, 1, 1, 0}, {"transparent", true, true, 1, 0, 0},
        {"half", true, true, 1, 0.5, 128},      {"half of half", true, true, 0.5, 0.5, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt.stage().removeChildren();
        Clip* parent = add({});
        Clip* child = add({shape(Drawing::Kind::Rect, {100, 100, 50, 50}, kRed)}, parent);
        parent->visible = c.parentVisible;
        child->visible = c.childVisible;
        parent->alpha = c.parentAlpha;
        child->alpha = c.childAlpha;
        r->draw(rt.stage());
        EXPECT_NEAR(r->pixel(125, 125).r, c.red, 2);
    }
}

TEST_F(Render, StageStretchesExactFitToAnyOutputSize) {
    Clip* parent = add({});
    parent->x = 100;
    parent->scaleX = 2;
    add({shape(Drawing::Kind::Rect, {250, 400, 10, 20}, kRed)}, parent);  // stage box 600..620 x 400..420
    for (auto [w, h] : {std::pair{610, 434}, {2440, 868}, {400, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto out = Renderer::offscreen(w, h);
        ASSERT_NE(out, nullptr);
        out->draw(rt.stage());
        double sx = double(w) / kStageWidth, sy = double(h) / kStageHeight;
        EXPECT_EQ(out->pixel(int(610 * sx), int(410 * sy)), kRed);
        EXPECT_TRUE(dark(out->pixel(int(596 * sx), int(410 * sy))));
        EXPECT_TRUE(dark(out->pixel(int(624 * sx), int(410 * sy))));
        EXPECT_TRUE(dark(out->pixel(int(610 * sx), int(396 * sy))));
        EXPECT_TRUE(dark(out->pixel(int(610 * sx), int(424 * sy))));
    }
}

TEST_F(Render, TextFieldsAreTintedAndShowOnlyTheLinesThatStartInTheirBox) {
    auto field = std::make_shared<Clip>();
    TextStyle style;
    style.size = 30;
    style.color = {0, 255, 0, 255};
    field->makeTextField(style, {100, 100, 400, 38});  // a 30-unit line is about 41 high: one line
    field->setText("First line\nSecond line");
    rt.stage().addChild(field);
    r->draw(rt.stage());
    int first = inkIn(*r, {100, 100, 400, 40});
    EXPECT_GT(first, 300);
    EXPECT_EQ(inkIn(*r, {100, 142, 400, 60}), 0);
    bool green = false;
    for (int x = 100; x < 300 && !green; ++x)
        for (int y = 100; y < 140 && !green; ++y) {
            Color p = r->pixel(x, y);
            green = p.g > 200 && p.r < 30 && p.b < 30;
        }
    EXPECT_TRUE(green);
    field->makeTextField(style, {100, 100, 400, 100});
    r->draw(rt.stage());
    EXPECT_GT(inkIn(*r, {100, 140, 400, 60}), 300);
}

// A frame keeps every text it shows, however many; texts no longer shown go
// beyond the limit.
TEST_F(Render, TextCacheHoldsWhatTheStageShowsThenKeepsToItsLimit) {
    r->setTextCacheLimit(8);
    for (int i = 0; i < 20; ++i) {
        Drawing d;
        d.kind = Drawing::Kind::Text;
        d.text = "Item " + std::to_string(i);
        d.box = {10.0 + (i % 10) * 110, 10.0 + (i / 10) * 40, 100, 40};
        add({d});
    }
    r->draw(rt.stage());
    EXPECT_EQ(r->textCacheStats().entries, 20u);
    const size_t made = r->textCacheStats().misses;
    r->draw(rt.stage());
    EXPECT_EQ(r->textCacheStats().misses, made) << "a stage of 20 texts made them again";
    rt.stage().removeChildren();
    Drawing d;
    d.kind = Drawing::Kind::Text;
    d.text = "Again";
    add({d});
    r->draw(rt.stage());
    EXPECT_EQ(r->textCacheStats().entries, 8u);
    size_t hits = r->textCacheStats().hits;
    r->invalidate();  // drawn whole again, not left as it stands
    r->draw(rt.stage());
    EXPECT_EQ(r->textCacheStats().hits, hits + 1);
}

TEST_F(Render, ImagesComeFromThePackageFolderOnly) {
    vella::testing::TempFolder dir;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(pic, dir.file("pic.png").c_str()), 0);
    SDL_FreeSurface(pic);
    auto space = std::make_shared<ClassSpace>("test");
    space->setBaseDir("pkg", dir.path());
    SymbolDef def;
    def.linkage = "Picture";
    def.package = "pkg";
    for (auto [file, x] : {std::pair{"pic.png", 100.0}, {"missing.png", 300.0}, {"../pic.png", 500.0},
                           {"/etc/pic.png", 700.0}}) {
        Drawing d;
        d.kind = Drawing::Kind::Image;
        d.text = file;
        d.box = {x, 100, 80, 80};
        def.drawings.push_back(d);
    }
    space->define(def);
    rt.stage().addChild(space->create("Picture", rt));
    r->draw(rt.stage());
    EXPECT_EQ(r->pixel(140, 140), (Color{0, 0, 255, 255}));  // stretched to its box
    EXPECT_EQ(inkIn(*r, {300, 100, 80, 80}), 0);
    EXPECT_EQ(inkIn(*r, {500, 100, 80, 80}), 0);
    EXPECT_EQ(inkIn(*r, {700, 100, 80, 80}), 0);
}

// A display frame is drawn again only when something on the stage shows
// differently; setting a property to the value it has is no change.
TEST_F(Render, OnlyAChangedStageIsDrawnAgain) {
    auto space = std::make_shared<ClassSpace>("test");
    SymbolDef blink;
    blink.linkage = "Blink";
    blink.frames = 2;
    space->define(blink);
    Clip* c = add({shape(Drawing::Kind::Rect, {100, 100, 50, 50}, kRed)});
    c->makeTextField({}, {100, 100, 200, 40});
    c->setText("a");
    Clip* kid = add({}, c);
    Clip* anim = rt.stage().addChild(space->create("Blink", rt));
    ClipPtr shared = c->shared_from_this();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    } cases[] = {
        {"nothing", [] {}, false},
        {"moved", [&] { c->x += 5; }, true},
        {"put where it is", [&] { c->x = c->x.get(); }, false},
        {"scaled", [&] { c->scaleY = 2.0; }, true},
        {"hidden", [&] { c->visible = false; }, true},
        {"hidden again", [&] { c->visible = false; }, false},
        {"shown", [&] { c->visible = true; }, true},
        {"faded", [&] { c->alpha = 0.5; }, true},
        {"new text", [&] { c->setText("b"); }, true},
        {"same text", [&] { c->setText("b"); }, false},
        {"glow on", [&] { c->glow.on = true; }, true},
        {"glow colour", [&] { c->glow.color = Color{0, 255, 0, 255}; }, true},
        {"drawing added", [&] { c->drawings.push_back(shape(Drawing::Kind::Ellipse, {0, 0, 9, 9}, kRed)); }, true},
        {"drawing edited", [&] { c->drawings[0].fill = Color{0, 0, 255, 255}; }, true},
        {"renamed", [&] { c->name = "other"; }, false},
        {"child added", [&] { add({}, c); }, true},
        {"child removed", [&] { c->removeChild(kid); }, true},
        {"frame", [&] { anim->gotoAndStop(2); }, true},
        {"same frame", [&] { anim->gotoAndStop(2); }, false},
        {"language", [&] { rt.language = "french"; }, true},
        {"tween", [&] {
             rt.tweens().start(c->owner, shared, TweenTo{.x = 300.0}, 200);
             rt.advance(100);
         }, true},
        {"tween ended", [&] { rt.advance(500); }, true},
        {"time only", [&] { rt.advance(500); }, false},
    };
    EXPECT_TRUE(r->drawIfChanged(rt));  // the first frame
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        EXPECT_EQ(r->drawIfChanged(rt), k.draws);
        EXPECT_FALSE(r->drawIfChanged(rt));
    }
    r->invalidate();  // an expose or a resize
    EXPECT_TRUE(r->drawIfChanged(rt));
    const int64_t drawn = r->framesDrawn();
    r->draw(rt);  // screenshots draw whatever
    EXPECT_EQ(r->framesDrawn(), drawn + 1);
}

// The quick encoder writes exactly the pixels of the frame, translucent ones
// and text edges included, and reports a file it cannot write.
TEST_F(Render, ScreenshotsKeepEveryPixel) {
    vella::testing::TempFolder tmp;
    add({shape(Drawing::Kind::Ellipse, {100, 100, 300, 200}, {200, 40, 90, 255}, {255, 255, 255, 255}, 3)});
    add({shape(Drawing::Kind::Rect, {0, 0, 1220, 868}, {0, 120, 255, 77})});
    Drawing words;
    words.kind = Drawing::Kind::Text;
    words.text = "Quick pictures, same pixels";
    words.box = {400, 500, 600, 60};
    add({words});
    for (Color background : {Color{10, 20, 30, 255}, Color{10, 20, 30, 0}}) {
        SCOPED_TRACE(int(background.a));
        r->setBackground(background);
        r->draw(rt.stage());
        const std::string png = tmp.file("frame.png");
        ASSERT_TRUE(r->savePng(png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->w, kStageWidth);
        ASSERT_EQ(back->h, kStageHeight);
        int differ = 0;
        for (int y = 0; y < back->h; ++y)
            for (int x = 0; x < back->w; ++x) {
                Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch)[x];
                differ += r->pixel(x, y) != Color{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
            }
        SDL_FreeSurface(back);
        EXPECT_EQ(differ, 0);
    }
    EXPECT_FALSE(r->savePng(tmp.file("no such folder/frame.png")));
}

// The quick paths (opaque cores copied, text cut to its ink, the clear left
// out where opaque parts land) look like everything drawn whole through the
// blender: under a backdrop and on the bare background, with clips that move
// and hide between frames (nothing of the last frame may stay behind),
// shapes hanging off the output's edges and pictures with a soft rim.
TEST_F(Render, QuickPathsLookLikeThePlainWay) {
    vella::testing::TempFolder dir;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
            const int rim = std::min({x, y, pic->w - 1 - x, pic->h - 1 - y});
            const Uint8 a = rim < 3 ? 0 : rim < 12 ? Uint8(20 * rim) : 255;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pic->pixels) + y * pic->pitch)[x] =
                SDL_MapRGBA(pic->format, Uint8(x), Uint8(2 * y), 160, a);
        }
    ASSERT_EQ(IMG_SavePNG(pic, dir.file("art.png").c_str()), 0);
    SDL_FreeSurface(pic);
    auto space = std::make_shared<ClassSpace>("test");
    space->setBaseDir("pkg", dir.path());
    SymbolDef art;
    art.linkage = "Art";
    art.package = "pkg";
    for (Rect box : {Rect{310, 470, 0, 0}, Rect{760, 480, 150, 70}}) {  // as it is, and stretched
        Drawing d;
        d.kind = Drawing::Kind::Image;
        d.text = "art.png";
        d.box = box;
        art.drawings.push_back(d);
    }
    space->define(art);
    for (bool backdrop : {true, false}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "bare background");
        rt.stage().removeChildren();
        if (backdrop) add({shape(Drawing::Kind::Rect, {0, 0, 1220, 868}, {30, 40, 60, 255})});
        std::vector<Clip*> tiles;
        for (int i = 0; i < 12; ++i) {
            const double x = 20 + i * 100, y = 60 + (i % 3) * 40;
            Clip* c = add({shape(Drawing::Kind::RoundRect, {x, y, 80, 60}, {60, 90, 140, 255}, {255, 255, 255, 255}, 1),
                           shape(Drawing::Kind::Ellipse, {x + 10, y + 200, 70, 90}, {200, 80, 40, 255},
                                 {250, 250, 0, 255}, 3),
                           shape(Drawing::Kind::RoundRect, {x, y + 350, 90, 40}, {0, 160, 90, 140}),
                           shape(Drawing::Kind::Rect, {x + 5, y + 420, 60, 30}, {220, 220, 220, 255})});
            c->alpha = i % 4 == 3 ? 0.6 : 1.0;
            c->glow.on = i % 5 == 0;
            c->makeTextField({.size = 13 + i, .align = TextAlign::Center}, {x, y + 20, 80, 30});
            c->setText("Item " + std::to_string(i));
            tiles.push_back(c);
        }
        rt.stage().addChild(space->create("Art", rt));
        add({shape(Drawing::Kind::Ellipse, {-60, 700, 200, 220}, {90, 200, 90, 255}, kBlack, 2),
             shape(Drawing::Kind::RoundRect, {1150, -30, 120, 100}, {200, 200, 60, 255})});
        Clip* scaled = add({});
        scaled->x = 600;
        scaled->y = 600;
        scaled->scaleX = 1.5;
        scaled->scaleY = 0.8;
        add({shape(Drawing::Kind::Ellipse, {0, 0, 200, 200}, kRed, {0, 0, 0, 255}, 2)}, scaled)
            ->makeTextField({.size = 30, .wrap = false}, {0, 210, 400, 60});
        scaled->children().back()->setText("Stretched words");
        for (auto [w, h] : {std::pair{kStageWidth, kStageHeight}, {610, 434}, {900, 868}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            auto quick = Renderer::offscreen(w, h), plain = Renderer::offscreen(w, h);
            plain->setQuickPaths(false);
            for (auto* out : {quick.get(), plain.get()}) out->setBackground({120, 20, 70, 255});
            for (int pass = 0; pass < 2; ++pass) {  // freshly made textures, then cached ones, moved
                for (size_t i = 0; i < tiles.size(); ++i) {
                    tiles[i]->x = pass * (17.0 + 9 * (i % 3));
                    tiles[i]->y = pass * -23.0;
                    tiles[i]->visible = pass == 0 || i != 4;
                }
                quick->draw(rt.stage());
                plain->draw(rt.stage());
            }
            int off = 0, worst = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Color a = quick->pixel(x, y), b = plain->pixel(x, y);
                    int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                    worst = std::max(worst, d);
                    off += d > 2;
                }
            EXPECT_LE(worst, 2) << off << " pixels differ by more";
        }
    }
}

}  // namespace

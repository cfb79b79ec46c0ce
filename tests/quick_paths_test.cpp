// The renderer's quick paths (drawings under later opaque ones skipped or
// cut, straight copies into the surface, only what changed drawn again) draw
// the same picture as its plain path, within 2 levels a channel: on every
// screen of level 2's walkthrough, on a small stage built to hide things and
// on a still screen whose text changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "levels/level02/game_mc_2.h"
#include "platform/media/render.h"
#include "tests/keep_screenshot.h"
#include "tests/level_play.h"

using namespace vella;
using namespace vella::testing;

namespace {

struct Difference {
    int worst = 0;
    long pixels = 0;  // those off by more than 2
    int x = 0, y = 0;  // the first of them
};

Difference compare(const Renderer& a, const Renderer& b) {
    Difference d;
    for (int y = 0; y < a.outputHeight(); ++y)
        for (int x = 0; x < a.outputWidth(); ++x) {
            const Color p = a.pixel(x, y), q = b.pixel(x, y);
            const int off = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.worst = std::max(d.worst, off);
            if (off > 2 && d.pixels++ == 0) d.x = x, d.y = y;
        }
    return d;
}

struct TwoWays {
    std::unique_ptr<Renderer> quick = Renderer::offscreen(kStageWidth, kStageHeight);
    std::unique_ptr<Renderer> plain = Renderer::offscreen(kStageWidth, kStageHeight);
    TwoWays() { plain->setQuickPaths(false); }
    Difference draw(const Clip& stage, const std::string& language = "") {
        for (Renderer* r : {quick.get(), plain.get()}) {
            r->setLanguage(language);
            r->draw(stage);
        }
        return compare(*quick, *plain);
    }
    double drawnShare() const { return double(quick->lastFramePixels()) / (kStageWidth * kStageHeight); }
};

struct Level2BothWays : LevelPlay<GameMc_2> {
    Level2BothWays() : LevelPlay(2) {}
    void SetUp() override {
        ASSERT_FALSE(script.empty());
        boot();
        driver().shotsDir = shots.path();
    }
};

TEST_F(Level2BothWays, EveryScreenOfTheWalkthroughLooksTheSameDrawnEitherWay) {
    TwoWays out;
    std::string seen;
    int screens = 0;
    long skipped = 0;
    for (; next < script.size(); ++next) {
        line(script[next]);
        if (HasFatalFailure()) return;
        // The quick one draws after every line, mostly only what changed since
        // its last frame; compared on a new screen (the shell's frame, the
        // level's view) and at each screenshot.
        out.quick->setLanguage(shell().Language);
        out.quick->draw(rt().stage());
        skipped += out.quick->lastFrameSkipped();
        const std::string screen = shell().currentLabel() + "/" + label();
        if (screen == seen && script[next].rfind("screenshot ", 0) != 0) continue;
        seen = screen;
        ++screens;
        const Difference d = out.draw(rt().stage(), shell().Language);
        EXPECT_LE(d.worst, 2) << "line " << next + 1 << " (" << script[next] << ") on " << screen << ": " << d.pixels
                              << " pixels differ by more, the first at " << d.x << "," << d.y;
        if (d.worst > 2) {
            out.quick->savePng(shots.file("quick.png"));
            out.plain->savePng(shots.file("plain.png"));
            keepScreenshot(shots.file("quick.png"), "quick-" + std::to_string(next + 1) + ".png");
            keepScreenshot(shots.file("plain.png"), "plain-" + std::to_string(next + 1) + ".png");
        }
    }
    EXPECT_GT(screens, 30);
    EXPECT_GT(skipped, 0) << "the rooms' hidden drawings were drawn after all";
}

Drawing rect(Rect box, Color fill) {
    Drawing d;
    d.box = box;
    d.fill = fill;
    return d;
}

Drawing ellipse(Rect box, Color fill, Color line) {
    Drawing d = rect(box, fill);
    d.kind = Drawing::Kind::Ellipse;
    d.line = line;
    d.lineWidth = 3;
    return d;
}

// Things wholly and partly under opaque ones, in clip windows, translucent,
// scaled, and invisible fills: the picture is the plain one's, and what is
// wholly hidden is not drawn.
TEST(QuickPaths, HiddenAndPartlyHiddenDrawingsLookAsDrawnPlainly) {
    VirtualClock clock;
    Runtime rt{clock};
    auto add = [&](std::vector<Drawing> ds, Clip* parent = nullptr) {
        auto c = std::make_shared<Clip>();
        c->drawings = std::move(ds);
        return (parent ? parent : &rt.stage())->addChild(c);
    };
    const Color blue{20, 40, 200, 255}, sand{220, 200, 120, 255}, glass{255, 255, 255, 120};
    add({rect({0, 0, 1220, 868}, {90, 10, 10, 255})});  // wholly under the next
    add({rect({0, 0, 1220, 868}, {10, 90, 10, 255}), ellipse({100, 100, 300, 200}, sand, blue)});
    Clip* faint = add({rect({0, 0, 1220, 868}, glass)});  // translucent: hides nothing
    faint->alpha = 0.5;
    Clip* under = add({ellipse({500, 300, 200, 200}, blue, sand), rect({450, 350, 400, 80}, glass)});
    under->makeTextField({.size = 20}, {480, 360, 300, 40});
    under->setText("Under the panel");
    Clip* window = add({});
    window->clipRect = Rect{420, 250, 300, 300};
    add({rect({0, 0, 1220, 868}, blue)}, window);  // cut to its window: hides only there
    add({rect({900, 0, 320, 868}, sand)});         // covers the right band whole
    Clip* scaled = add({ellipse({0, 0, 100, 100}, glass, blue)});
    scaled->x = 880;
    scaled->y = 600;
    scaled->scaleX = 1.7;
    add({rect({0, 700, 1220, 168}, sand)});  // covers the bottom band, cuts the scaled one
    Clip* invisible = add({rect({200, 200, 800, 400}, {0, 0, 0, 1}), rect({220, 220, 80, 80}, {0, 0, 0, 0}),
                           ellipse({600, 100, 200, 100}, {0, 0, 0, 1}, {0, 0, 0, 1})});
    TwoWays out;
    for (int pass = 0; pass < 2; ++pass) {  // new pictures, then cached ones
        SCOPED_TRACE(pass);
        out.quick->invalidate();
        const Difference d = out.draw(rt.stage());
        EXPECT_LE(d.worst, 2) << d.pixels << " pixels differ by more, the first at " << d.x << "," << d.y;
        EXPECT_GE(out.quick->lastFrameSkipped(), 1);  // the red stage under the green one
    }
    const Color withFills = out.plain->pixel(300, 300), withShape = out.plain->pixel(700, 150);
    invisible->removeFromParent();
    out.draw(rt.stage());
    EXPECT_EQ(out.plain->pixel(300, 300), withFills) << "a fill of alpha 1 draws nothing";
    EXPECT_EQ(out.plain->pixel(700, 150), withShape);
}

// A still screen whose text changes each second draws only where the text
// was and is; a clip that moves draws where it was and where it is now.
TEST(QuickPaths, AStillScreenDrawsAgainOnlyWhatChanged) {
    VirtualClock clock;
    Runtime rt{clock};
    auto add = [&](std::vector<Drawing> ds) {
        auto c = std::make_shared<Clip>();
        c->drawings = std::move(ds);
        return rt.stage().addChild(c);
    };
    add({rect({0, 0, 1220, 868}, {30, 50, 80, 255}), ellipse({200, 200, 500, 300}, {220, 200, 120, 255}, {0, 0, 0, 255})});
    Clip* clock60 = add({rect({1000, 20, 180, 50}, {0, 0, 0, 150})});
    clock60->makeTextField({.size = 30}, {1000, 20, 180, 50});
    Clip* token = add({ellipse({0, 0, 60, 60}, {200, 30, 30, 255}, {255, 255, 255, 255})});
    token->x = 300;
    token->y = 600;
    add({rect({0, 780, 1220, 88}, {10, 10, 10, 230})});  // a translucent strip over the token's path
    TwoWays out;
    struct Step {
        const char* what;
        std::function<void()> change;
        double atMost;  // of the output drawn again
    };
    const std::vector<Step> steps = {
        {"first frame", [] {}, 1.0},
        {"nothing changed", [] {}, 0.0},
        {"the clock's text", [&] { clock60->setText("00:01"); }, 0.02},
        {"the clock's text again", [&] { clock60->setText("00:02"); }, 0.02},
        {"the token moved", [&] { token->x = 340; token->y = 760; }, 0.05},
        {"the token hidden", [&] { token->visible = false; }, 1.0},
        {"the backdrop's colour", [&] { rt.stage().children()[0]->alpha = 0.5; }, 1.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const Difference d = out.draw(rt.stage());
        EXPECT_LE(d.worst, 2) << d.pixels << " pixels differ by more, the first at " << d.x << "," << d.y;
        EXPECT_LE(out.drawnShare(), s.atMost);
    }
    clock60->setText("00:03");
    out.quick->setBackground({90, 0, 0, 255});
    out.plain->setBackground({90, 0, 0, 255});
    EXPECT_LE(out.draw(rt.stage()).worst, 2) << "a new background draws all again";
    EXPECT_EQ(out.drawnShare(), 1.0);
}

}  // namespace

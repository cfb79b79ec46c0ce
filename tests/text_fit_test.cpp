// Texts as shipped: every text of every shipped package fits its box in every
// language with the game's text engine, and level 2's start text drawn in
// scripts that break, join and order differently.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/package.h"
#include "platform/media/render.h"
#include "platform/media/text.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "tests/keep_screenshot.h"
#include "tests/temp_folder.h"

using namespace vella;
namespace fs = std::filesystem;

namespace {

// The names of the packages the game ships: the shell's and the levels'.
std::vector<std::string> shippedPackages() {
    std::vector<std::string> out;
    const fs::path src(VELLA_SOURCE_DIR);
    auto add = [&](const fs::path& dir) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".pkg") out.push_back(it->path().stem().string());
    };
    add(src / "packages");
    std::error_code ec;
    for (fs::directory_iterator it(src / "levels", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory()) add(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string packagePath(const std::string& name) { return std::string(VELLA_DEFAULT_DATA) + "/packages/" + name; }

TEST(ShippedTexts, EveryTextFitsItsBoxInEveryLanguage) {
    // A box shows whole lines only: a line that does not fit is lost to the player.
    static TextEngine engine;
    if (!engine.ok()) GTEST_SKIP() << "no fonts here";
    const auto names = shippedPackages();
    ASSERT_GE(names.size(), 10u);
    int measured = 0;
    for (const auto& name : names) {
        PackageResult r = readCompiledFile(packagePath(name) + ".vpk");
        ASSERT_TRUE(r) << r.error.describe();
        for (const SymbolDef& s : r.package->symbols) {
            std::vector<const Drawing*> texts;
            for (const auto& d : s.drawings)
                if (d.kind == Drawing::Kind::Text) texts.push_back(&d);
            for (const auto& p : s.placements)
                if (!p.textField)
                    for (const auto& d : p.drawings)
                        if (d.kind == Drawing::Kind::Text) texts.push_back(&d);
            for (const Drawing* d : texts) {
                std::string lang;
                if (s.localised && d->from == d->to)
                    for (const auto& l : s.labels)
                        if (l.frame == d->from) lang = l.name;
                TextSize size = engine.measure(d->text, d->style, d->style.wrap ? d->box.w : 0, lang);
                ++measured;
                EXPECT_LE(size.h, d->box.h + 0.5) << name << ": " << s.linkage << " \"" << d->text << "\" (" << lang
                                                  << ") takes " << size.lines << " lines, " << size.h
                                                  << " high in a box " << d->box.h << " high";
                EXPECT_LE(size.w, d->box.w + 0.5) << name << ": " << s.linkage << " \"" << d->text << "\" (" << lang
                                                  << ") is " << size.w << " wide in a box " << d->box.w << " wide";
            }
        }
    }
    EXPECT_GT(measured, 1000);
}

// The start text's box, in the picture's pixels.
constexpr int kBoxX = 220, kBoxY = 460, kBoxW = 780, kBoxH = 180;

TEST(ShippedTexts, LevelTwoStartTextIsDrawnInEveryScript) {
    // Kept with VELLA_KEEP_SCREENSHOTS=DIR as start-text-LANGUAGE-PAGE.png.
    std::string error;
    auto out = Renderer::offscreen(kStageWidth, kStageHeight, &error);
    if (!out) GTEST_SKIP() << error;
    if (!out->text().ok()) GTEST_SKIP() << "no fonts here";
    VirtualClock clock;
    Runtime rt{clock};
    auto space = std::make_shared<ClassSpace>("level2");
    for (const char* name : {"Harlune_CUI", "VLM_2"}) {
        PackageResult r = readCompiledFile(packagePath(name) + ".vpk");
        ASSERT_TRUE(r) << r.error.describe();
        std::string why;
        ASSERT_TRUE(installPackage(*space, *r.package, packagePath(name), &why)) << why;
    }
    vella::testing::TempFolder shots;
    for (const char* language : {"thai", "arabic", "japanese", "Hindi", "german"}) {
        rt.language = language;
        out->setLanguage(language);
        ClipPtr page = space->create("l2_start_text", rt);
        ASSERT_NE(page, nullptr);
        rt.stage().addChild(page);
        rt.flushScripts();
        for (int k = 1; k <= page->totalFrames(); ++k) {
            SCOPED_TRACE(std::string(language) + " page " + std::to_string(k));
            page->gotoAndStop(k);
            rt.flushScripts();
            out->draw(rt.stage());
            // The page's dark ink, inside the text's box and nowhere beside it.
            auto dark = [&](int x, int y) {
                Color c = out->pixel(x, y);
                return c.r < 0x90 && c.g < 0x90 && c.b < 0x90;
            };
            int inside = 0, beside = 0;
            for (int y = kBoxY; y < kBoxY + kBoxH; ++y) {
                for (int x = kBoxX; x < kBoxX + kBoxW; ++x) inside += dark(x, y);
                for (int x = kBoxX - 40; x < kBoxX; ++x) beside += dark(x, y);
                for (int x = kBoxX + kBoxW; x < kBoxX + kBoxW + 40; ++x) beside += dark(x, y);
            }
            EXPECT_GT(inside, 1500);
            EXPECT_EQ(beside, 0);
            const std::string file = "start-text-" + std::string(language) + "-" + std::to_string(k) + ".png";
            ASSERT_TRUE(out->savePng(shots.file(file)));
            vella::testing::keepScreenshot(shots.file(file));
        }
        rt.stage().removeChildren();
    }
}

}  // namespace

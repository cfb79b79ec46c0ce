// Text: font choice per script and language, glyph coverage of all 25 game
// languages, shaping, wrapping, alignment, and missing fonts.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/media/text.h"
#include "tests/language_samples.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::codePoints;
using vella::testing::languageSamples;

namespace {

struct Text : ::testing::Test {
    static TextEngine& engine() {
        static TextEngine e;
        return e;
    }
    void SetUp() override { ASSERT_TRUE(engine().ok()) << (engine().errors().empty() ? "" : engine().errors()[0]); }

    int width(const std::string& s, Face f, bool rtl = false) {
        int w = 0, h = 0;
        TTF_SizeUTF8(engine().font(f, false, 32, rtl), s.c_str(), &w, &h);
        return w;
    }

    // Leftmost column with an opaque pixel.
    static int firstInkColumn(SDL_Surface* s) {
        for (int x = 0; x < s->w; ++x)
            for (int y = 0; y < s->h; ++y) {
                uint32_t p = *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
                if ((p >> 24) > 128) return x;
            }
        return -1;
    }
};

TEST_F(Text, EveryGameLanguageIsSetInFontsThatHaveAllItsGlyphs) {
    for (const auto& sample : languageSamples()) {
        SCOPED_TRACE(sample.language);
        auto runs = engine().itemize(sample.line, sample.language);
        ASSERT_FALSE(runs.empty());
        bool mainFace = false;
        for (const auto& run : runs) {
            mainFace = mainFace || run.face == sample.face;
            TtfFont* font = engine().font(run.face, false, 24, run.rtl);
            ASSERT_NE(font, nullptr) << faceName(run.face);
            for (char32_t cp : codePoints(run.utf8))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                    << "U+" << std::hex << uint32_t(cp) << " missing from " << faceName(run.face);
            if (run.face == Face::Arabic) {
                EXPECT_TRUE(run.rtl);
            }
        }
        EXPECT_TRUE(mainFace) << "expected " << faceName(sample.face);
        // Bold is a real face, with the glyphs too.
        for (const auto& run : runs) {
            TtfFont* bold = engine().font(run.face, true, 24, run.rtl);
            ASSERT_NE(bold, nullptr);
            for (char32_t cp : codePoints(run.utf8)) EXPECT_TRUE(TTF_GlyphIsProvided32(bold, cp));
        }
    }
}

TEST_F(Text, CjkFaceFollowsTheLanguageElseTheCharacters) {
    struct Case {
        const char* text;
        const char* language;
        Face face;
    } cases[] = {
        {"設定", "", Face::CjkSC},
        {"設定", "chinese-traditional", Face::CjkTC},
        {"设置", "chinese-simplified", Face::CjkSC},
        {"設定", "japanese", Face::CjkJP},
        {"設定 ゲーム", "", Face::CjkJP},
        {"설정", "", Face::CjkKR},
        {"설정", "korean", Face::CjkKR},
    };
    for (const auto& c : cases) {
        auto runs = engine().itemize(c.text, c.language);
        ASSERT_EQ(runs.size(), 1u) << c.text;
        EXPECT_EQ(runs[0].face, c.face) << c.text << " / " << c.language;
    }
}

TEST_F(Text, RunsSplitByScriptWithNeutralsJoiningTheRunBefore) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"Play 设置!", {{"Play ", Face::Latin, false}, {"设置!", Face::CjkSC, false}}},
        // Digits inside right-to-left text still read left to right; the
        // spaces around them belong to the right-to-left text.
        {"العب 3 مرات", {{"العب ", Face::Arabic, true}, {"3", Face::Latin, false}, {" مرات", Face::Arabic, true}}},
        {"العب Game Center!", {{"العب ", Face::Arabic, true}, {"Game Center", Face::Latin, false}, {"!", Face::Arabic, true}}},
        {"3 设置", {{"3 设置", Face::CjkSC, false}}},
        {"(खेलें)", {{"(खेलें)", Face::Devanagari, false}}},
        {"OK ไทย", {{"OK ", Face::Latin, false}, {"ไทย", Face::Thai, false}}},
    };
    for (const auto& c : cases) {
        auto runs = engine().itemize(c.text);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].utf8, c.runs[i].utf8) << c.text;
            EXPECT_EQ(runs[i].face, c.runs[i].face) << c.text;
            EXPECT_EQ(runs[i].rtl, c.runs[i].rtl) << c.text;
        }
    }
}

TEST_F(Text, ShapingJoinsArabicLettersAndDevanagariConjuncts) {
    // Joined forms are narrower than the same letters standing alone.
    int joined = width("سلام", Face::Arabic, true);
    int alone = width("س", Face::Arabic, true) + width("ل", Face::Arabic, true) + width("ا", Face::Arabic, true) +
                width("م", Face::Arabic, true);
    EXPECT_LT(joined, alone * 9 / 10);
    int conjunct = width("क्ष", Face::Devanagari);
    int parts = width("क", Face::Devanagari) + width("्", Face::Devanagari) + width("ष", Face::Devanagari);
    EXPECT_LT(conjunct, parts * 9 / 10);
}

TEST_F(Text, WrappingKeepsEveryLineInsideTheBox) {
    struct Case {
        const char* what;
        std::string text;
        double width;
    } cases[] = {
        {"words", "Settings and more settings to play with", 120},
        {"one long word", "Supercalifragilisticexpialidocious", 80},
        {"thai without spaces", "การตั้งค่าเล่นอีกครั้งการตั้งค่า", 90},
        {"chinese", "设置再玩一次设置再玩一次设置", 100},
        {"arabic", "الإعدادات العب مرة أخرى الإعدادات", 110},
    };
    TextStyle style;
    style.size = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextSize wrapped = engine().measure(c.text, style, c.width);
        EXPECT_GT(wrapped.lines, 1);
        EXPECT_LE(wrapped.w, c.width);
        TextSize oneLine = engine().measure(c.text, style, 0);
        EXPECT_EQ(oneLine.lines, 1);
        EXPECT_GT(oneLine.w, c.width);
        TextStyle noWrap = style;
        noWrap.wrap = false;
        EXPECT_EQ(engine().measure(c.text, noWrap, c.width).lines, 1);
    }
}

TEST_F(Text, LineBreaksInTheTextStartNewLines) {
    TextStyle style;
    EXPECT_EQ(engine().measure("one\ntwo\r\nthree\rfour", style, 0).lines, 4);
    TextSize two = engine().measure("a\nb", style, 0);
    TextSize one = engine().measure("a", style, 0);
    EXPECT_NEAR(two.h, 2 * one.h, 1);
}

TEST_F(Text, AlignmentPlacesTheLineInsideTheBox) {
    int left = -1, center = -1, right = -1;
    for (auto [align, out] : {std::pair{TextAlign::Left, &left}, {TextAlign::Center, &center}, {TextAlign::Right, &right}}) {
        TextStyle style;
        style.align = align;
        RenderedText r = engine().render("Play", style, 24, 300);
        ASSERT_NE(r.surface, nullptr);
        EXPECT_EQ(r.surface->w, 300);
        *out = firstInkColumn(r.surface);
        SDL_FreeSurface(r.surface);
    }
    EXPECT_LT(left, 10);
    EXPECT_GT(center, 100);
    EXPECT_LT(center, 150);
    EXPECT_GT(right, 230);
}

TEST_F(Text, BadBytesAndEmptyTextAreHarmless) {
    TextStyle style;
    TextSize s = engine().measure("ab\xff\xfe\xc3", style, 0);
    EXPECT_EQ(s.lines, 1);
    EXPECT_GT(s.w, 0);
    EXPECT_EQ(engine().render("", style, 24, 100).surface, nullptr);
    EXPECT_EQ(engine().render("   ", style, 24, 100).surface, nullptr);
    RenderedText huge = engine().render("x", style, 100000, 100000);
    ASSERT_NE(huge.surface, nullptr);
    EXPECT_LE(huge.surface->w, 8192);
    SDL_FreeSurface(huge.surface);
}

TEST(TextFonts, MissingFontsAreReportedByFileAndPackage) {
    vella::testing::TempFolder empty;
    TextEngine e({empty.path()});
    EXPECT_FALSE(e.ok());
    std::string all;
    for (const auto& m : e.errors()) all += m + "\n";
    EXPECT_NE(all.find("NotoSans-Regular.ttf"), std::string::npos) << all;
    EXPECT_NE(all.find("fonts-noto-core"), std::string::npos) << all;
    EXPECT_NE(all.find("NotoSansCJK-Regular.ttc"), std::string::npos) << all;
    EXPECT_NE(all.find("fonts-noto-cjk"), std::string::npos) << all;
    TextStyle style;
    EXPECT_EQ(e.measure("Play", style, 0).lines, 0);
    EXPECT_EQ(e.render("Play", style, 24, 0).surface, nullptr);
}

}  // namespace

// Text: font choice per script and language, glyph coverage of all 25 game
// languages, shaping, the order of right-to-left and mixed text, where lines
// break in each script, alignment by reading direction, every shipped text in
// its box, and missing fonts.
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
        // the game's own language labels
        {"設定", "chineseT", Face::CjkTC},
        {"設定", "chineses", Face::CjkSC},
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

// Lines as `lines()` lays them out, at 24 pixels in a box just wider than
// `asWideAs` on one line.
struct Breaks : Text {
    static constexpr int kPx = 24;
    int widthOf(const std::string& s, const std::string& language) {
        TextStyle oneLine;
        oneLine.wrap = false;
        auto l = engine().lines(s, oneLine, kPx, 0, language);
        return l.empty() ? 0 : l[0].w;
    }
    std::vector<TextLine> layOut(const std::string& text, const std::string& asWideAs, const std::string& language,
                                 int* box = nullptr) {
        int w = widthOf(asWideAs, language) + 1;
        if (box) *box = w;
        return engine().lines(text, TextStyle{}, kPx, w, language);
    }
    static std::vector<std::string> textsOf(const std::vector<TextLine>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.utf8);
        return out;
    }
};

TEST_F(Breaks, LinesBreakOnlyWhereTheScriptAllows) {
    struct Case {
        const char* what;
        const char* language;
        std::string text, asWideAs;
        std::vector<std::string> lines;
    } cases[] = {
        // Thai has no spaces between words: breaks between dictionary words,
        // never inside one, never between a consonant and its vowel.
        {"thai words", "thai", "ฝนไล่คุณเข้ามาในโรงโม่เก่า", "ฝนไล่คุณเข้", {"ฝนไล่คุณ", "เข้ามาในโรง", "โม่เก่า"}},
        {"thai cluster", "thai", "แสงส่องผ่านกำแพงเก่า", "แสงส่องผ่านก", {"แสงส่องผ่าน", "กำแพงเก่า"}},
        // CJK breaks between characters, never before a closing mark or a
        // small kana, never after an opening one.
        {"japanese full stop", "japanese", "扉が閉まった。窓も開かない。", "扉が閉まった",
         {"扉が閉まっ", "た。窓も開か", "ない。"}},
        {"japanese bracket", "japanese", "彼は「開かない」と言った。", "彼は「開かない", {"彼は「開かな", "い」と言った。"}},
        {"chinese comma", "chineses", "门在你身后砰地关上了，门闩纹丝不动。", "门在你身后砰地关上了",
         {"门在你身后砰地关上", "了，门闩纹丝不动。"}},
        {"chinese bracket", "chineses", "他说「好」。然后走了", "他说「好", {"他说", "「好」。", "然后走了"}},
        // Hindi breaks at spaces; a word too long for the box is cut between
        // clusters, a conjunct kept whole.
        {"hindi words", "Hindi", "बारिश तुम्हें पहाड़ी पर ले आई", "बारिश तुम्हें पहा", {"बारिश तुम्हें", "पहाड़ी पर ले", "आई"}},
        {"hindi conjunct", "Hindi", "क्षत्रिय", "क्", {"क्ष", "त्रि", "य"}},
        // German: after a hyphen or a soft hyphen (then shown), never at a
        // no-break space; a compound too long for the box is cut, not let out.
        {"german hyphen", "german", "Die Mühlen-Tür klemmt", "Die Mühlen-Tü", {"Die Mühlen-", "Tür klemmt"}},
        {"german soft hyphen", "german", "Wasser\u00ADmühlen\u00ADrad", "Wassermühlen-r", {"Wasser\u00ADmühlen-", "rad"}},
        {"german no-break space", "german", "Noch 10\u00A0km weit", "Noch 10\u00A0k", {"Noch", "10\u00A0km", "weit"}},
        {"german compound", "german", "Donaudampfschifffahrtsgesellschaft", "Donaudampf",
         {"Donaudampf", "schifffahrtsg", "esellschaft"}},
        // Arabic breaks at spaces and reads from the right on every line.
        {"arabic", "arabic", "العب 3 مرات أخرى", "العب 3 مرا", {"العب 3", "مرات أخرى"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int box = 0;
        auto lines = layOut(c.text, c.asWideAs, c.language, &box);
        EXPECT_EQ(textsOf(lines), c.lines);
        for (const auto& l : lines) EXPECT_LE(l.w, box) << l.utf8;
    }
}

TEST_F(Breaks, RightToLeftTextReadsFromTheRightWithNumbersAndBracketsInPlace) {
    struct Run {
        const char* text;
        bool rtl;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* language;
        bool paragraphRtl;
        std::vector<Run> leftToRight;  // each run's text in reading order
    } cases[] = {
        // The number stays inside the brackets: the brackets take the
        // paragraph's direction and are drawn mirrored (in the Latin font:
        // the Arabic one has none).
        {"number in brackets", "(رقم 3)", "arabic", true, {{")", true}, {"3", false}, {"رقم ", true}, {"(", true}}},
        {"latin in arabic", "العب Game Center!", "arabic", true,
         {{"!", true}, {"Game Center", false}, {"العب ", true}}},
        {"numbers in arabic", "الطابق 12، الغرفة 3", "arabic", true,
         {{"3", false}, {"، الغرفة ", true}, {"12", false}, {"الطابق ", true}}},
        {"arabic digits", "رقم ٣٤", "arabic", true, {{"٣٤", false}, {"رقم ", true}}},
        {"arabic in latin", "Play العب now", "english", false, {{"Play ", false}, {"العب", true}, {" now", false}}},
        // A text that does not say reads in its language's direction.
        {"digits alone, arabic", "123", "arabic", true, {{"123", false}}},
        {"digits alone, english", "123", "english", false, {{"123", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = engine().lines(c.text, TextStyle{}, kPx, 0, c.language);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rtl, c.paragraphRtl);
        ASSERT_EQ(lines[0].runs.size(), c.leftToRight.size());
        for (size_t i = 0; i < c.leftToRight.size(); ++i) {
            EXPECT_EQ(lines[0].runs[i].utf8, c.leftToRight[i].text) << "run " << i;
            EXPECT_EQ(lines[0].runs[i].rtl, c.leftToRight[i].rtl) << "run " << i;
        }
    }
    // A wrapped right-to-left paragraph: each line in visual order of its own.
    int box = 0;
    auto lines = layOut("العب 3 مرات أخرى", "العب 3 مرا", "arabic", &box);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].utf8, "3");
    EXPECT_EQ(lines[0].runs[1].utf8, "العب ");
}

TEST_F(Text, BracketsInRightToLeftTextAreDrawnMirrored) {
    // "(رقم 3)" read from the right: its leftmost glyph is the closing
    // bracket, mirrored into an opening one, bulging to the left.
    TextStyle style;
    RenderedText r = engine().render("(رقم 3)", style, 48, 0, "arabic");
    ASSERT_NE(r.surface, nullptr);
    SDL_Surface* s = r.surface;
    auto inked = [&](int x, int y) {
        return (*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4) >> 24) > 128;
    };
    const int x0 = firstInkColumn(s);
    ASSERT_GE(x0, 0);
    int x1 = x0;
    auto columnInked = [&](int x) {
        for (int y = 0; y < s->h; ++y)
            if (inked(x, y)) return true;
        return false;
    };
    while (x1 < s->w && columnInked(x1)) ++x1;
    // The bracket's leftmost ink in each of its rows.
    int top = -1, bottom = -1;
    std::vector<int> left(s->h, -1);
    for (int y = 0; y < s->h; ++y)
        for (int x = x0; x < x1; ++x)
            if (inked(x, y)) {
                left[y] = x;
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    ASSERT_GT(bottom - top, 10);
    const int middle = left[(top + bottom) / 2];
    EXPECT_LT(middle, left[top + 1]);
    EXPECT_LT(middle, left[bottom - 1]);
    SDL_FreeSurface(s);
}

TEST_F(Text, LineBreaksInTheTextStartNewLines) {
    TextStyle style;
    EXPECT_EQ(engine().measure("one\ntwo\r\nthree\rfour", style, 0).lines, 4);
    TextSize two = engine().measure("a\nb", style, 0);
    TextSize one = engine().measure("a", style, 0);
    EXPECT_NEAR(two.h, 2 * one.h, 1);
}

TEST_F(Text, LinesAlignInTheBoxByTheirReadingDirection) {
    // The layout is not mirrored: a box keeps its place, and a right-to-left
    // line starts from its right where a left-to-right one starts from its left.
    struct Case {
        const char* text;
        TextAlign align;
        int inkFrom, inkTo;  // where the first ink may be, in a box 300 wide
    } cases[] = {
        {"Play", TextAlign::Left, 0, 10},      {"Play", TextAlign::Center, 100, 150},
        {"Play", TextAlign::Right, 230, 300},  {"العب", TextAlign::Left, 230, 300},
        {"العب", TextAlign::Center, 100, 150}, {"العب", TextAlign::Right, 0, 10},
        {"Play العب", TextAlign::Left, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " align " + std::to_string(int(c.align)));
        TextStyle style;
        style.align = c.align;
        RenderedText r = engine().render(c.text, style, 24, 300, "arabic");
        ASSERT_NE(r.surface, nullptr);
        EXPECT_EQ(r.surface->w, 300);
        const int ink = firstInkColumn(r.surface);
        EXPECT_GE(ink, c.inkFrom);
        EXPECT_LE(ink, c.inkTo);
        SDL_FreeSurface(r.surface);
    }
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

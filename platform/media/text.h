// Fonts and text shaping: SDL2_ttf with HarfBuzz over the Noto fonts, and ICU
// for the order and the breaks. A paragraph takes its direction from its text
// and is split into runs by script and direction (the Unicode bidirectional
// algorithm), each run set in the font that covers it (Arabic right to left,
// Devanagari and Thai with their own shapers, one face of the CJK collection
// chosen by language); lines break where Unicode line breaking allows, and a
// right-to-left paragraph starts from its box's right.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/symbol.h"

struct _TTF_Font;
struct SDL_Surface;

namespace vella {

using TtfFont = ::_TTF_Font;

// The font families the game draws with.
enum class Face { Latin, Arabic, Devanagari, Thai, CjkJP, CjkKR, CjkSC, CjkTC };
inline constexpr int kFaceCount = 8;
const char* faceName(Face f);

// The CJK face a game language uses ("japanese" -> JP, "chineseT" -> TC, ...);
// none for others.
std::optional<Face> cjkFaceForLanguage(const std::string& language);

// A stretch of one paragraph set in one font and one direction.
struct TextRun {
    std::string utf8;
    Face face = Face::Latin;
    bool rtl = false;
};

// One laid-out line: its runs from left to right, each run's text in reading
// order (as shaped; a right-to-left run is drawn from its end).
struct TextLine {
    std::string utf8;  // the line in reading order, without the spaces it broke at
    std::vector<TextRun> runs;
    bool rtl = false;  // its paragraph reads right to left
    int w = 0;         // pixels
};

struct TextSize {
    double w = 0, h = 0;
    int lines = 0;
};

// White glyphs on a transparent ARGB8888 surface (tinted when drawn), and
// where each line ends, so a box can show whole lines only.
struct RenderedText {
    SDL_Surface* surface = nullptr;  // owned by the caller; null for no text
    std::vector<int> lineBottoms;    // pixels from the top
};

// The folder the fonts are read from, for every engine made after this
// (the fonts.folder setting); empty: the system's fonts.
void setFontFolder(std::string folder);
std::string fontFolder();

class TextEngine {
public:
    // Looks in fontFolder(), or when none is named among the system's fonts:
    // those fontconfig lists on the desktop, the system font folder on Android.
    TextEngine();
    // Looks only in these folders (and below them); none: the system's fonts.
    explicit TextEngine(std::vector<std::string> fontDirs);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // False when the Latin font is missing: then no text is drawn at all.
    bool ok() const;
    // One line per missing font or failed start-up, naming the file and the package.
    const std::vector<std::string>& errors() const;
    std::string fontPath(Face f, bool bold) const;  // empty when not found

    // The runs of the text in reading order. `language` is a hint for the
    // CJK face (without it the characters decide: kana JP, hangul KR) and
    // for the direction of a paragraph whose characters do not decide it.
    std::vector<TextRun> itemize(const std::string& utf8, const std::string& language = {});
    // An open font at a pixel size (kept open); null when the face is missing.
    TtfFont* font(Face f, bool bold, int px, bool rtl);

    // The lines of the text at `px` pixels a line in a box `widthPx` wide,
    // as render() draws them.
    std::vector<TextLine> lines(const std::string& text, const TextStyle& style, int px, int widthPx,
                                const std::string& language = {});
    // Size in the style's units of the text laid out in a box `width` wide
    // (0: no box, lines as long as they are).
    TextSize measure(const std::string& text, const TextStyle& style, double width, const std::string& language = {});
    // The text laid out at `px` pixels a line in a box `widthPx` wide (0: as
    // wide as the longest line). Wraps when style.wrap; aligns by style.align,
    // Left and Right swapped for a paragraph that reads right to left.
    RenderedText render(const std::string& text, const TextStyle& style, int px, int widthPx,
                        const std::string& language = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vella

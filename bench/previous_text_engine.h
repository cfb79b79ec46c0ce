// Fonts and text shaping: SDL2_ttf with HarfBuzz over the Noto fonts. Text is
// split into runs by script, each run set in the font that covers it (Arabic
// right to left, Devanagari and Thai with their own shapers, one face of the
// CJK collection chosen by language), then wrapped and aligned in a box.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/symbol.h"

struct _TTF_Font;
struct SDL_Surface;

namespace vella::previous {
using ::vella::TextStyle; using ::vella::TextAlign;

using TtfFont = ::_TTF_Font;

// The font families the game draws with.
enum class Face { Latin, Arabic, Devanagari, Thai, CjkJP, CjkKR, CjkSC, CjkTC };
inline constexpr int kFaceCount = 8;
const char* faceName(Face f);

// The CJK face a game language uses ("japanese" -> JP, ...); none for others.
std::optional<Face> cjkFaceForLanguage(const std::string& language);

// A stretch of one paragraph set in one font and one direction.
struct TextRun {
    std::string utf8;
    Face face = Face::Latin;
    bool rtl = false;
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

class TextEngine {
public:
    // Looks for the fonts in the usual Debian font folders.
    TextEngine();
    // Looks only in these folders (and below them).
    explicit TextEngine(std::vector<std::string> fontDirs);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // False when the Latin font is missing: then no text is drawn at all.
    bool ok() const;
    // One line per missing font or failed start-up, naming the file and the package.
    const std::vector<std::string>& errors() const;
    std::string fontPath(Face f, bool bold) const;  // empty when not found

    // The runs of one paragraph in logical order. `language` is a hint for
    // the CJK face; without it the characters decide (kana: JP, hangul: KR).
    std::vector<TextRun> itemize(const std::string& utf8, const std::string& language = {});
    // An open font at a pixel size (kept open); null when the face is missing.
    TtfFont* font(Face f, bool bold, int px, bool rtl);

    // Size in the style's units of the text laid out in a box `width` wide
    // (0: no box, lines as long as they are).
    TextSize measure(const std::string& text, const TextStyle& style, double width, const std::string& language = {});
    // The text laid out at `px` pixels a line in a box `widthPx` wide (0: as
    // wide as the longest line). Wraps when style.wrap; aligns by style.align.
    RenderedText render(const std::string& text, const TextStyle& style, int px, int widthPx,
                        const std::string& language = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vella

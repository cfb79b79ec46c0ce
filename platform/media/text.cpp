#include "platform/media/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/media/game_files.h"

namespace vella {

namespace fs = std::filesystem;

const char* faceName(Face f) {
    switch (f) {
        case Face::Latin: return "latin";
        case Face::Arabic: return "arabic";
        case Face::Devanagari: return "devanagari";
        case Face::Thai: return "thai";
        case Face::CjkJP: return "cjk-jp";
        case Face::CjkKR: return "cjk-kr";
        case Face::CjkSC: return "cjk-sc";
        case Face::CjkTC: return "cjk-tc";
    }
    return "?";
}

std::optional<Face> cjkFaceForLanguage(const std::string& language) {
    // The game's own labels, and the spelled-out names.
    if (language == "chineses" || language == "chinese-simplified") return Face::CjkSC;
    if (language == "chineseT" || language == "chinese-traditional") return Face::CjkTC;
    if (language == "japanese") return Face::CjkJP;
    if (language == "korean") return Face::CjkKR;
    return std::nullopt;
}

namespace {

// --- font files

struct FaceFiles {
    std::vector<const char*> regular, bold;
    long index;
    const char* package;
};

const FaceFiles& filesOf(Face f) {
    static const FaceFiles latin{{"NotoSans-Regular.ttf"}, {"NotoSans-Bold.ttf"}, 0, "fonts-noto-core"};
    static const FaceFiles arabic{{"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf"},
                                  {"NotoSansArabic-Bold.ttf", "NotoNaskhArabic-Bold.ttf"}, 0, "fonts-noto-core"};
    static const FaceFiles deva{{"NotoSansDevanagari-Regular.ttf"}, {"NotoSansDevanagari-Bold.ttf"}, 0,
                                "fonts-noto-core"};
    static const FaceFiles thai{{"NotoSansThai-Regular.ttf", "NotoLoopedThai-Regular.ttf"},
                                {"NotoSansThai-Bold.ttf", "NotoLoopedThai-Bold.ttf"}, 0, "fonts-noto-core"};
    // The collection holds JP, KR, SC, TC in this order.
    static const FaceFiles cjk[4] = {
        {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 0, "fonts-noto-cjk"},
        {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 1, "fonts-noto-cjk"},
        {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 2, "fonts-noto-cjk"},
        {{"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 3, "fonts-noto-cjk"},
    };
    switch (f) {
        case Face::Latin: return latin;
        case Face::Arabic: return arabic;
        case Face::Devanagari: return deva;
        case Face::Thai: return thai;
        case Face::CjkJP: return cjk[0];
        case Face::CjkKR: return cjk[1];
        case Face::CjkSC: return cjk[2];
        case Face::CjkTC: return cjk[3];
    }
    return latin;
}

// The font files the system knows, by file name: fontconfig's list on the
// desktop. Asked once: the answer does not change while the game runs.
#ifndef __ANDROID__
const std::map<std::string, std::string>& systemFonts() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        // A configuration of our own, destroyed after: fontconfig's global
        // one would stay allocated for the rest of the process.
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return out;
        FcPattern* any = FcPatternCreate();
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* set = FcFontList(config, any, fields);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            out.emplace(fs::path(path).filename().string(), path);  // the first of a name wins
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(fields);
        FcPatternDestroy(any);
        FcConfigDestroy(config);
        return out;
    }();
    return files;
}
#endif

std::mutex folderMutex;
std::string& namedFontFolder() {
    static std::string folder;
    return folder;
}

// --- characters

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Bad bytes become U+FFFD rather than cutting the text short.
std::u16string decodeUtf8(const std::string& s) {
    if (s.empty() || s.size() > size_t(INT32_MAX / 2)) return {};
    std::u16string out(s.size(), u'\0');  // never more units than bytes
    int32_t len = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), int32_t(out.size()), &len, s.data(), int32_t(s.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status)) return {};
    out.resize(size_t(len));
    return out;
}

char32_t codeAt(const std::u16string& s, size_t i) {
    char32_t c = s[i];
    if (U16_IS_LEAD(c) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) return U16_GET_SUPPLEMENTARY(c, s[i + 1]);
    return c;
}

size_t unitsOf(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// The code point that ends before i.
char32_t codeBefore(const std::u16string& s, size_t i) {
    if (i >= 2 && U16_IS_TRAIL(s[i - 1]) && U16_IS_LEAD(s[i - 2])) return U16_GET_SUPPLEMENTARY(s[i - 2], s[i - 1]);
    return s[i - 1];
}

// Which family of fonts a character asks for; Weak ones (digits, spaces,
// punctuation) go with the letters around them, marks with their base.
enum class Cls { Latin, Arabic, Deva, Thai, Han, Kana, Hangul, Weak, Mark };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

Cls classify(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Cls::Latin : Cls::Weak;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return Cls::Weak;
    if (in(c, 0x300, 0x36F)) return Cls::Mark;
    if (c < 0x590) return Cls::Latin;  // Latin, IPA, Greek, Cyrillic
    if (in(c, 0x600, 0x6FF) || in(c, 0x750, 0x77F) || in(c, 0x8A0, 0x8FF) || in(c, 0xFB50, 0xFDFF) ||
        in(c, 0xFE70, 0xFEFF))
        return Cls::Arabic;
    if (in(c, 0x900, 0x97F) || in(c, 0xA8E0, 0xA8FF)) return Cls::Deva;
    if (in(c, 0xE00, 0xE7F)) return Cls::Thai;
    if (in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xA960, 0xA97F) || in(c, 0xAC00, 0xD7FF))
        return Cls::Hangul;
    if (in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF65, 0xFF9F)) return Cls::Kana;
    if (in(c, 0x2E80, 0x2FFF) || in(c, 0x3000, 0x303F) || in(c, 0x3100, 0x312F) || in(c, 0x31A0, 0x31BF) ||
        in(c, 0x3200, 0x33FF) || in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) ||
        in(c, 0xFE30, 0xFE4F) || in(c, 0xFF00, 0xFFEF) || in(c, 0x20000, 0x3FFFF))
        return Cls::Han;
    if (in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF) || in(c, 0xFE20, 0xFE2F) ||
        c == 0x200C || c == 0x200D)
        return Cls::Mark;
    if (in(c, 0x2000, 0x2BFF) || in(c, 0xFE00, 0xFE0F) || c == 0xFFFD) return Cls::Weak;
    return Cls::Latin;  // the general font first; coverage decides later
}

bool isSpace(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || in(c, 0x2000, 0x200A); }

constexpr char16_t kSoftHyphen = 0xAD;

// Languages whose texts read right to left when the text itself does not say.
bool readsRightToLeft(const std::string& language) { return language == "arabic"; }

// The font and the bidirectional level of one UTF-16 unit.
struct Attr {
    Face face = Face::Latin;
    UBiDiLevel level = 0;
    bool rtl() const { return level & 1; }
    bool operator==(const Attr&) const = default;
};

// One laid-out line: pieces in visual order, x from the line's left edge.
struct Piece {
    std::string utf8;
    TtfFont* font;
    Face face;
    bool rtl;
    int x, w;
};
struct Line {
    std::vector<Piece> pieces;
    std::string utf8;  // in reading order
    bool rtl = false;  // its paragraph reads right to left
    int w = 0, ascent = 0, height = 0;
};

// One paragraph with a font and a bidirectional level for each UTF-16 unit.
struct Paragraph {
    std::u16string text;
    std::vector<Attr> at;
    bool rtl = false;
};

struct IcuCloser {
    void operator()(UBiDi* b) const { ubidi_close(b); }
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

}  // namespace

// --- the engine

struct TextEngine::Impl {
    std::vector<std::string> dirs;
    std::string paths[kFaceCount][2];
    bool fakeBold[kFaceCount] = {};
    std::vector<std::string> errors;
    bool ttf = false;
    std::map<std::tuple<int, bool, int, bool>, TTF_Font*> fonts;

    explicit Impl(std::vector<std::string> d) : dirs(std::move(d)) {
        if (TTF_Init() < 0) {
            errors.push_back(std::string("SDL_ttf did not start: ") + TTF_GetError());
        } else {
            ttf = true;
        }
        findFonts();
        for (const auto& e : errors) std::fprintf(stderr, "text: %s\n", e.c_str());
    }

    ~Impl() {
        closeFonts();
        if (ttf) TTF_Quit();
    }

    void closeFonts() {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
    }

    // Fonts are opened per pixel size; a window being resized would open
    // them without end, so the set is dropped when it grows large. Only
    // called between layouts, never while one holds font pointers.
    void trimFonts() {
        if (fonts.size() > 64) closeFonts();
    }

    void findFonts() {
        std::set<std::string> wanted;
        for (int f = 0; f < kFaceCount; ++f) {
            const auto& ff = filesOf(Face(f));
            wanted.insert(ff.regular.begin(), ff.regular.end());
            wanted.insert(ff.bold.begin(), ff.bold.end());
        }
        std::map<std::string, std::string> found;
        std::error_code ec;
        // No folder named: the system's fonts.
#ifdef __ANDROID__
        if (dirs.empty()) dirs = {"/system/fonts"};
#else
        if (dirs.empty())
            for (const auto& name : wanted)
                if (auto it = systemFonts().find(name); it != systemFonts().end()) found[name] = it->second;
#endif
        // Through the file layer, so a folder may be one of the assets.
        for (const auto& d : dirs)
            for (const auto& name : wanted)
                if (!found.count(name) && gameFileExists((fs::path(d) / name).string()))
                    found[name] = (fs::path(d) / name).string();
        if (found.size() < wanted.size()) {
            // Some folders keep them in sub-folders.
            for (const auto& d : dirs) {
                if (!fs::is_directory(d, ec)) continue;
                fs::recursive_directory_iterator it(d, fs::directory_options::skip_permission_denied, ec), end;
                for (; !ec && it != end; it.increment(ec)) {
                    std::string name = it->path().filename().string();
                    if (wanted.count(name) && !found.count(name)) found[name] = it->path().string();
                }
                ec.clear();
                if (found.size() == wanted.size()) break;
            }
        }
        std::set<std::string> reported;
        for (int f = 0; f < kFaceCount; ++f) {
            const auto& ff = filesOf(Face(f));
            for (const char* n : ff.regular)
                if (found.count(n)) {
                    paths[f][0] = found[n];
                    break;
                }
            for (const char* n : ff.bold)
                if (found.count(n)) {
                    paths[f][1] = found[n];
                    break;
                }
            if (paths[f][0].empty()) paths[f][0] = paths[f][1];
            if (paths[f][1].empty()) {
                paths[f][1] = paths[f][0];
                fakeBold[f] = true;
            }
            if (paths[f][0].empty() && reported.insert(ff.regular[0]).second) {
                std::string where;
                for (const auto& d : dirs) where += (where.empty() ? "" : ", ") + d;
                if (where.empty()) where = "the fonts fontconfig lists";
                errors.push_back(std::string("font file ") + ff.regular[0] + " not found (looked in " + where +
                                 "); install the Debian package " + ff.package);
            }
        }
    }

    TTF_Font* font(Face f, bool bold, int px, bool rtl) {
        if (!ttf) return nullptr;
        auto key = std::make_tuple(int(f), bold, px, rtl);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const std::string& path = paths[int(f)][bold ? 1 : 0];
        TTF_Font* font = nullptr;
        if (!path.empty()) {
            std::string why;
            SDL_RWops* in = openGameFile(path, &why);
            // The font keeps reading from the stream, and closes it with itself.
            font = in ? TTF_OpenFontIndexRW(in, 1, px, filesOf(f).index) : nullptr;
            if (in && !font) why = TTF_GetError();
            if (!font) {
                std::fprintf(stderr, "text: cannot open %s: %s\n", path.c_str(), why.c_str());
            } else {
                if (bold && fakeBold[int(f)]) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
                TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
                switch (f) {
                    case Face::Arabic: TTF_SetFontScriptName(font, "Arab"); break;
                    case Face::Devanagari: TTF_SetFontScriptName(font, "Deva"); break;
                    case Face::Thai: TTF_SetFontScriptName(font, "Thai"); break;
                    default: break;
                }
            }
        }
        fonts[key] = font;
        return font;
    }

    bool provides(Face f, char32_t cp) {
        TTF_Font* font = this->font(f, false, 16, false);
        return font && TTF_GlyphIsProvided32(font, cp);
    }

    static Face cjkFace(const std::u16string& text, const std::string& language) {
        if (auto f = cjkFaceForLanguage(language)) return *f;
        bool hangul = false;
        for (size_t i = 0; i < text.size(); i += unitsOf(codeAt(text, i))) {
            Cls k = classify(codeAt(text, i));
            if (k == Cls::Kana) return Face::CjkJP;
            if (k == Cls::Hangul) hangul = true;
        }
        return hangul ? Face::CjkKR : Face::CjkSC;
    }

    static std::optional<Face> faceOf(Cls k, Face cjk) {
        switch (k) {
            case Cls::Latin: return Face::Latin;
            case Cls::Arabic: return Face::Arabic;
            case Cls::Deva: return Face::Devanagari;
            case Cls::Thai: return Face::Thai;
            case Cls::Han:
            case Cls::Kana:
            case Cls::Hangul: return cjk;
            case Cls::Weak:
            case Cls::Mark: return std::nullopt;
        }
        return std::nullopt;
    }

    // --- ICU: one bidirectional analyser per paragraph and per line, one
    // line breaker and one cluster breaker, opened on first use and reused.
    std::unique_ptr<UBiDi, IcuCloser> paraBidi, lineBidi;
    std::unique_ptr<UBreakIterator, IcuCloser> lineBreaker, clusterBreaker;
    bool icuReported = false;

    void icuFailed(const char* what, UErrorCode status) {
        if (icuReported) return;
        icuReported = true;
        errors.push_back(std::string("ICU: ") + what + ": " + u_errorName(status));
        std::fprintf(stderr, "text: %s\n", errors.back().c_str());
    }

    UBiDi* bidi(std::unique_ptr<UBiDi, IcuCloser>& b) {
        if (!b) {
            UErrorCode status = U_ZERO_ERROR;
            b.reset(ubidi_openSized(0, 0, &status));
            if (U_FAILURE(status)) {
                b.reset();
                icuFailed("no bidirectional analyser", status);
            }
        }
        return b.get();
    }

    // The breaker of this kind over `text`; null when ICU cannot give one.
    UBreakIterator* breaker(std::unique_ptr<UBreakIterator, IcuCloser>& b, UBreakIteratorType type,
                            const std::u16string& text) {
        UErrorCode status = U_ZERO_ERROR;
        if (!b) {
            // The root rules: the same breaks whatever the machine's locale.
            b.reset(ubrk_open(type, "", nullptr, 0, &status));
            if (U_FAILURE(status)) {
                b.reset();
                icuFailed("no break iterator", status);
                return nullptr;
            }
        }
        ubrk_setText(b.get(), text.data(), int32_t(text.size()), &status);
        if (U_FAILURE(status)) {
            icuFailed("cannot break a text", status);
            return nullptr;
        }
        return b.get();
    }

    // The paragraph's direction and levels from its text, then a font for
    // every unit: letters by their script; digits, spaces and punctuation
    // with the letters of their level run (before them, else after them);
    // marks with their base; and what a font lacks from the first that has it.
    // The analyser keeps pointing into p.text: p stays where it is while its
    // lines are built.
    void analyse(Paragraph& p, Face cjk, bool rtlByDefault) {
        const size_t n = p.text.size();
        p.at.assign(n, Attr{});
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* b = bidi(paraBidi);
        if (b && n > 0) {
            ubidi_setPara(b, p.text.data(), int32_t(n), rtlByDefault ? UBIDI_DEFAULT_RTL : UBIDI_DEFAULT_LTR, nullptr,
                          &status);
            const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(b, &status) : nullptr;
            if (U_SUCCESS(status) && levels) {
                p.rtl = ubidi_getParaLevel(b) & 1;
                for (size_t i = 0; i < n; ++i) p.at[i].level = levels[i];
            } else {
                icuFailed("cannot order a text", status);
            }
        }
        std::vector<Cls> cls(n, Cls::Weak);
        for (size_t i = 0; i < n;) {
            char32_t c = codeAt(p.text, i);
            size_t u = unitsOf(c);
            for (size_t k = 0; k < u; ++k) cls[i + k] = classify(c);
            i += u;
        }
        for (size_t r0 = 0; r0 < n;) {
            size_t r1 = r0;
            while (r1 < n && p.at[r1].level == p.at[r0].level) ++r1;
            std::optional<Face> last;
            std::vector<size_t> waiting;  // weak units before the run's first letter
            for (size_t i = r0; i < r1; ++i) {
                if (auto f = faceOf(cls[i], cjk)) {
                    last = *f;
                    p.at[i].face = *f;
                    for (size_t w : waiting) p.at[w].face = *f;
                    waiting.clear();
                } else if (cls[i] == Cls::Mark && i > r0) {
                    p.at[i].face = p.at[i - 1].face;
                } else if (last) {
                    p.at[i].face = *last;
                } else {
                    waiting.push_back(i);
                }
            }
            for (size_t w : waiting) p.at[w].face = p.at[w].rtl() ? Face::Arabic : Face::Latin;
            r0 = r1;
        }
        const Face order[] = {Face::Latin, cjk, Face::Arabic, Face::Devanagari, Face::Thai};
        for (size_t i = 0; i < n;) {
            char32_t c = codeAt(p.text, i);
            size_t u = unitsOf(c);
            if (cls[i] == Cls::Mark && i > 0) {
                p.at[i].face = p.at[i - 1].face;
            } else if (!provides(p.at[i].face, c)) {
                for (Face f : order)
                    if (f != p.at[i].face && provides(f, c)) {
                        p.at[i].face = f;
                        break;
                    }
            }
            if (u == 2) p.at[i + 1].face = p.at[i].face;
            i += u;
        }
    }

    static std::vector<std::u16string> paragraphs(const std::string& text) {
        std::vector<std::u16string> out(1);
        std::u16string all = decodeUtf8(text);
        for (size_t i = 0; i < all.size(); ++i) {
            char16_t c = all[i];
            if (c == '\r' || c == '\n' || c == 0x85 || c == 0x2028 || c == 0x2029) {
                if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
                out.emplace_back();
            } else if (c == '\t') {
                out.back() += u' ';
            } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
                out.back() += c;
            }
        }
        return out;
    }

    // The text of [a, b) as runs of one font and direction, in reading
    // order; a soft hyphen that ends a line shows as a hyphen.
    static std::vector<std::pair<Attr, std::string>> runsOf(const Paragraph& p, size_t a, size_t b,
                                                             bool hyphenAtEnd = false) {
        std::vector<std::pair<Attr, std::string>> runs;
        for (size_t i = a; i < b;) {
            char32_t c = codeAt(p.text, i);
            if (runs.empty() || !(runs.back().first == p.at[i])) runs.emplace_back(p.at[i], std::string());
            appendUtf8(runs.back().second, hyphenAtEnd && i + 1 == b && c == kSoftHyphen ? U'-' : c);
            i += unitsOf(c);
        }
        return runs;
    }

    static bool endsInSoftHyphen(const Paragraph& p, size_t a, size_t b) { return b > a && p.text[b - 1] == kSoftHyphen; }

    int widthOf(const Paragraph& p, size_t a, size_t b, bool bold, int px) {
        int total = 0;
        for (auto& [attr, s] : runsOf(p, a, b, endsInSoftHyphen(p, a, b))) {
            TTF_Font* f = font(attr.face, bold, px, attr.rtl());
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) total += w;
        }
        return total;
    }

    static size_t trimEnd(const Paragraph& p, size_t a, size_t b) {
        while (b > a && isSpace(codeBefore(p.text, b))) b -= unitsOf(codeBefore(p.text, b));
        return b;
    }

    // Where a line may end: ICU's line breaking (dictionaries for Thai, Lao,
    // Khmer and Burmese; CJK between characters; never before closing
    // punctuation nor inside a cluster). Ascending, the last is the end.
    std::vector<size_t> breakOpportunities(const Paragraph& p) {
        const size_t n = p.text.size();
        std::vector<size_t> out;
        if (UBreakIterator* it = breaker(lineBreaker, UBRK_LINE, p.text)) {
            for (int32_t e = ubrk_following(it, 0); e != UBRK_DONE; e = ubrk_next(it))
                if (size_t(e) < n) out.push_back(size_t(e));
        } else {
            for (size_t i = 1; i < n; ++i)
                if (isSpace(p.text[i - 1]) && !isSpace(p.text[i])) out.push_back(i);
        }
        out.push_back(n);
        return out;
    }

    // Where a word too wide for any line may be cut: between grapheme
    // clusters, but not after a virama that joins the next consonant (a
    // conjunct) nor after a vowel written before its consonant.
    std::vector<size_t> clusterBounds(const Paragraph& p) {
        const size_t n = p.text.size();
        std::vector<size_t> out;
        UBreakIterator* it = breaker(clusterBreaker, UBRK_CHARACTER, p.text);
        for (int32_t e = it ? ubrk_following(it, 0) : UBRK_DONE; e != UBRK_DONE; e = ubrk_next(it)) {
            size_t i = size_t(e);
            if (i >= n) break;
            char32_t before = codeBefore(p.text, i), after = codeAt(p.text, i);
            if (u_getCombiningClass(before) == 9 && u_charType(after) == U_OTHER_LETTER) continue;
            if (u_hasBinaryProperty(before, UCHAR_LOGICAL_ORDER_EXCEPTION)) continue;
            out.push_back(i);
        }
        if (!it)
            for (size_t i = 1; i < n; ++i)
                if (!U16_IS_TRAIL(p.text[i])) out.push_back(i);
        out.push_back(n);
        return out;
    }

    // Where the lines of one paragraph start and end: each takes as much as
    // fits up to a break opportunity; a word wider than the box alone is
    // cut between clusters, at least one cluster a line.
    std::vector<std::pair<size_t, size_t>> breakLines(const Paragraph& p, bool bold, int px, int widthPx, bool wrap) {
        const size_t n = p.text.size();
        std::vector<std::pair<size_t, size_t>> lines;
        if (!wrap || widthPx <= 0 || n == 0) {
            lines.emplace_back(0, n);
            return lines;
        }
        const std::vector<size_t> breaks = breakOpportunities(p);
        std::vector<size_t> clusters;
        auto fits = [&](size_t a, size_t e) { return widthOf(p, a, trimEnd(p, a, e), bold, px) <= widthPx; };
        size_t start = 0, next = 0;  // breaks[next] is the first after start
        while (start < n) {
            if (!lines.empty())
                while (start < n && isSpace(codeAt(p.text, start))) start += unitsOf(codeAt(p.text, start));
            if (start >= n) break;
            while (next < breaks.size() && breaks[next] <= start) ++next;
            size_t best = 0;
            for (size_t k = next; k < breaks.size() && fits(start, breaks[k]); ++k) best = breaks[k];
            if (best == 0) {
                if (clusters.empty()) clusters = clusterBounds(p);
                auto c = std::upper_bound(clusters.begin(), clusters.end(), start);
                best = *c;
                for (++c; c != clusters.end() && fits(start, *c); ++c) best = *c;
            }
            lines.emplace_back(start, best);
            start = best;
        }
        if (lines.empty()) lines.emplace_back(0, 0);
        return lines;
    }

    // One line: ICU puts its level runs in visual order; a right-to-left run
    // lists its fonts' pieces from its end, and each piece is shaped (and its
    // brackets mirrored) by HarfBuzz in its own direction.
    Line buildLine(const Paragraph& p, size_t a, size_t b, bool bold, int px) {
        Line line;
        line.rtl = p.rtl;
        b = trimEnd(p, a, b);
        const bool hyphen = endsInSoftHyphen(p, a, b);
        for (auto& [attr, s] : runsOf(p, a, b, hyphen)) line.utf8 += s;
        int ascent = 0, descent = 0, skip = 0;
        auto metrics = [&](TTF_Font* f) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        };
        std::vector<std::pair<size_t, size_t>> visual;  // level runs, left to right
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* lb = b > a ? bidi(lineBidi) : nullptr;
        if (lb) ubidi_setLine(bidi(paraBidi), int32_t(a), int32_t(b), lb, &status);
        int32_t count = lb && U_SUCCESS(status) ? ubidi_countRuns(lb, &status) : 0;
        if (lb && U_FAILURE(status)) {
            icuFailed("cannot order a line", status);
            count = 0;
        }
        for (int32_t i = 0; i < count; ++i) {
            int32_t start = 0, length = 0;
            ubidi_getVisualRun(lb, i, &start, &length);
            visual.emplace_back(a + size_t(start), a + size_t(start + length));
        }
        if (count == 0 && b > a) visual.emplace_back(a, b);
        for (auto [r0, r1] : visual) {
            auto runs = runsOf(p, r0, r1, hyphen && r1 == b);
            if (p.at[r0].rtl()) std::reverse(runs.begin(), runs.end());
            for (auto& [attr, s] : runs) {
                TTF_Font* f = font(attr.face, bold, px, attr.rtl());
                if (!f) continue;
                int w = 0, h = 0;
                if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) continue;
                metrics(f);
                line.pieces.push_back({std::move(s), f, attr.face, attr.rtl(), 0, w});
            }
        }
        if (line.pieces.empty())
            if (TTF_Font* f = font(Face::Latin, bold, px, false)) metrics(f);
        int x = 0;
        for (auto& piece : line.pieces) {
            piece.x = x;
            x += piece.w;
        }
        line.w = x;
        line.ascent = ascent;
        line.height = std::max(ascent + descent, skip);
        return line;
    }

    std::vector<Line> layout(const std::string& text, const TextStyle& style, int px, int widthPx,
                             const std::string& language) {
        std::vector<Line> lines;
        auto paras = paragraphs(text);
        std::u16string all;
        for (const auto& p : paras) all += p;
        Face cjk = cjkFace(all, language);
        for (auto& text16 : paras) {
            Paragraph p;
            p.text = std::move(text16);
            analyse(p, cjk, readsRightToLeft(language));
            for (auto [a, b] : breakLines(p, style.bold, px, widthPx, style.wrap))
                lines.push_back(buildLine(p, a, b, style.bold, px));
        }
        return lines;
    }
};

void setFontFolder(std::string folder) {
    std::lock_guard<std::mutex> lock(folderMutex);
    namedFontFolder() = std::move(folder);
}

std::string fontFolder() {
    std::lock_guard<std::mutex> lock(folderMutex);
    return namedFontFolder();
}

TextEngine::TextEngine() : TextEngine(fontFolder().empty() ? std::vector<std::string>{} : std::vector{fontFolder()}) {}

TextEngine::TextEngine(std::vector<std::string> fontDirs) : impl_(std::make_unique<Impl>(std::move(fontDirs))) {}

TextEngine::~TextEngine() = default;

bool TextEngine::ok() const { return impl_->ttf && !impl_->paths[int(Face::Latin)][0].empty(); }

const std::vector<std::string>& TextEngine::errors() const { return impl_->errors; }

std::string TextEngine::fontPath(Face f, bool bold) const { return impl_->paths[int(f)][bold ? 1 : 0]; }

TtfFont* TextEngine::font(Face f, bool bold, int px, bool rtl) { return impl_->font(f, bold, std::max(px, 1), rtl); }

std::vector<TextRun> TextEngine::itemize(const std::string& utf8, const std::string& language) {
    impl_->trimFonts();
    std::vector<TextRun> out;
    auto paras = Impl::paragraphs(utf8);
    std::u16string all;
    for (const auto& p : paras) all += p;
    const Face cjk = Impl::cjkFace(all, language);
    for (auto& text16 : paras) {
        Paragraph p;
        p.text = std::move(text16);
        impl_->analyse(p, cjk, readsRightToLeft(language));
        for (auto& [attr, s] : Impl::runsOf(p, 0, p.text.size())) out.push_back({std::move(s), attr.face, attr.rtl()});
    }
    return out;
}

namespace {
constexpr int kMaxPx = 1024;
constexpr int kMaxSurface = 8192;

// The side of the box a line starts from: a right-to-left paragraph reads
// from the right, so its "left" is the box's right.
TextAlign alignOf(TextAlign align, bool rtl) {
    if (!rtl || align == TextAlign::Center) return align;
    return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}
}  // namespace

std::vector<TextLine> TextEngine::lines(const std::string& text, const TextStyle& style, int px, int widthPx,
                                        const std::string& language) {
    impl_->trimFonts();
    std::vector<TextLine> out;
    if (!ok()) return out;
    for (auto& l : impl_->layout(text, style, std::clamp(px, 1, kMaxPx), std::clamp(widthPx, 0, kMaxSurface), language)) {
        TextLine line{std::move(l.utf8), {}, l.rtl, l.w};
        for (auto& piece : l.pieces) line.runs.push_back({std::move(piece.utf8), piece.face, piece.rtl});
        out.push_back(std::move(line));
    }
    return out;
}

TextSize TextEngine::measure(const std::string& text, const TextStyle& style, double width,
                             const std::string& language) {
    impl_->trimFonts();
    if (!ok()) return {};
    int px = std::clamp(style.size, 1, kMaxPx);
    int widthPx = std::clamp(int(width + 0.5), 0, kMaxSurface);
    auto lines = impl_->layout(text, style, px, widthPx, language);
    TextSize s;
    for (const auto& l : lines) {
        s.w = std::max(s.w, double(l.w));
        s.h += l.height;
    }
    s.lines = int(lines.size());
    return s;
}

RenderedText TextEngine::render(const std::string& text, const TextStyle& style, int px, int widthPx,
                                const std::string& language) {
    impl_->trimFonts();
    RenderedText out;
    if (!ok() || text.empty()) return out;
    px = std::clamp(px, 1, kMaxPx);
    widthPx = std::clamp(widthPx, 0, kMaxSurface);
    auto lines = impl_->layout(text, style, px, widthPx, language);
    int w = widthPx, h = 0;
    bool any = false;
    for (const auto& l : lines) {
        if (widthPx == 0) w = std::max(w, l.w);
        if (h + l.height > kMaxSurface) break;
        h += l.height;
        out.lineBottoms.push_back(h);
        any = any || !l.pieces.empty();
    }
    if (!any || w <= 0 || h <= 0) {
        out.lineBottoms.clear();
        return out;
    }
    w = std::min(w, kMaxSurface);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    int top = 0;
    for (size_t i = 0; i < out.lineBottoms.size(); ++i) {
        const Line& l = lines[i];
        const TextAlign align = alignOf(style.align, l.rtl);
        int x0 = align == TextAlign::Center ? (w - l.w) / 2 : align == TextAlign::Right ? w - l.w : 0;
        for (const auto& piece : l.pieces) {
            SDL_Surface* g = TTF_RenderUTF8_Blended(piece.font, piece.utf8.c_str(), white);
            if (!g) continue;
            SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
            SDL_Rect at{x0 + piece.x, top + l.ascent - TTF_FontAscent(piece.font), g->w, g->h};
            SDL_BlitSurface(g, nullptr, s, &at);
            SDL_FreeSurface(g);
        }
        top = out.lineBottoms[i];
    }
    // Blending onto transparent pixels darkens the edges; the glyphs are a
    // mask to be tinted, so every pixel goes back to white.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = (row[x] & 0xFF000000u) | 0x00FFFFFFu;
    }
    SDL_UnlockSurface(s);
    out.surface = s;
    return out;
}

}  // namespace vella

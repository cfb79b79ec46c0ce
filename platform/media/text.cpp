#include "platform/media/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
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
    if (language == "chinese-simplified") return Face::CjkSC;
    if (language == "chinese-traditional") return Face::CjkTC;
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
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (bad || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += len;
    }
    return out;
}

enum class Cls { Latin, Arabic, ArabicDigit, Deva, Thai, Han, Kana, Hangul, Digit, Neutral, Mark };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

Cls classify(char32_t c) {
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Cls::Latin;
        if (c >= '0' && c <= '9') return Cls::Digit;
        return Cls::Neutral;
    }
    if (c < 0xC0) return Cls::Neutral;
    if (c == 0xD7 || c == 0xF7) return Cls::Neutral;
    if (in(c, 0x300, 0x36F)) return Cls::Mark;
    if (c < 0x590) return Cls::Latin;  // Latin, IPA, Greek, Cyrillic
    if (in(c, 0x660, 0x669) || in(c, 0x6F0, 0x6F9)) return Cls::ArabicDigit;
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
    if (in(c, 0x2000, 0x2BFF) || in(c, 0xFE00, 0xFE0F) || c == 0xFFFD) return Cls::Neutral;
    return Cls::Latin;  // the general font first; coverage decides later
}

bool isStrong(Cls c) { return c != Cls::Digit && c != Cls::Neutral && c != Cls::Mark; }

bool isSpace(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || in(c, 0x2000, 0x200A); }

// A line may not start with this: it belongs to the character before it.
bool joinsPrevious(char32_t c) {
    return classify(c) == Cls::Mark || c == 0xE31 || in(c, 0xE34, 0xE3A) || in(c, 0xE47, 0xE4E) ||
           in(c, 0x900, 0x903) || in(c, 0x93A, 0x94F) || in(c, 0x951, 0x957) || in(c, 0x962, 0x963) ||
           in(c, 0x64B, 0x65F) || c == 0x670;
}

// A line may not end with this: it belongs to the character after it.
bool joinsNext(char32_t c) { return c == 0x94D || in(c, 0xE40, 0xE44) || c == 0x200D || c == 0x200C; }

bool cjkBreaksAround(char32_t c) {
    Cls k = classify(c);
    return k == Cls::Han || k == Cls::Kana;
}

bool noBreakBefore(char32_t c) {
    static const std::u32string closers = U"、。，．！？：；）」』】〕〉》ー・…ゃゅょっャュョッぁぃぅぇぉァィゥェォ!?,.:;)";
    return closers.find(c) != std::u32string::npos;
}

bool noBreakAfter(char32_t c) {
    static const std::u32string openers = U"（「『【〔〈《(";
    return openers.find(c) != std::u32string::npos;
}

struct Attr {
    Face face = Face::Latin;
    bool rtl = false;
    bool operator==(const Attr&) const = default;
};

// One laid-out line: pieces in visual order, x from the line's left edge.
struct Piece {
    std::string utf8;
    TtfFont* font;
    int x, w;
};
struct Line {
    std::vector<Piece> pieces;
    int w = 0, ascent = 0, height = 0;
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

    static Face cjkFace(const std::u32string& text, const std::string& language) {
        if (auto f = cjkFaceForLanguage(language)) return *f;
        bool hangul = false;
        for (char32_t c : text) {
            Cls k = classify(c);
            if (k == Cls::Kana) return Face::CjkJP;
            if (k == Cls::Hangul) hangul = true;
        }
        return hangul ? Face::CjkKR : Face::CjkSC;
    }

    static Attr strongAttr(Cls k, Face cjk) {
        switch (k) {
            case Cls::Arabic: return {Face::Arabic, true};
            case Cls::ArabicDigit: return {Face::Arabic, false};
            case Cls::Deva: return {Face::Devanagari, false};
            case Cls::Thai: return {Face::Thai, false};
            case Cls::Han:
            case Cls::Kana:
            case Cls::Hangul: return {cjk, false};
            default: return {Face::Latin, false};
        }
    }

    // The font and direction of every character of one paragraph.
    std::vector<Attr> attributes(const std::u32string& p, Face cjk, bool paraRtl) {
        const size_t n = p.size();
        std::vector<Cls> cls(n);
        for (size_t i = 0; i < n; ++i) cls[i] = classify(p[i]);
        // Direction of the letters and numbers: numbers after right-to-left
        // letters count as right to left for the spaces around them.
        enum : char { None, L, R };
        std::vector<char> dir(n, None);
        const char paraDir = paraRtl ? R : L;
        char lastStrong = paraDir;
        for (size_t i = 0; i < n; ++i) {
            if (isStrong(cls[i])) {
                dir[i] = cls[i] == Cls::Arabic || cls[i] == Cls::ArabicDigit ? R : L;
                if (cls[i] != Cls::ArabicDigit) lastStrong = dir[i];
            } else if (cls[i] == Cls::Digit) {
                dir[i] = lastStrong;
            }
        }
        std::vector<size_t> nextDirected(n + 1, n);
        for (size_t i = n; i-- > 0;) nextDirected[i] = dir[i] != None ? i : nextDirected[i + 1];
        auto attrAt = [&](size_t j) -> Attr {
            if (cls[j] == Cls::Digit) return {Face::Latin, false};
            return strongAttr(cls[j], cjk);
        };

        std::vector<Attr> a(n);
        std::optional<Attr> prev;
        char prevDir = paraDir;
        for (size_t i = 0; i < n; ++i) {
            if (isStrong(cls[i])) {
                a[i] = strongAttr(cls[i], cjk);
            } else if (cls[i] == Cls::Digit) {
                // Left-to-right digits stay in the run they are in (a CJK
                // line keeps its own digits); after Arabic they stand apart.
                a[i] = dir[i] == L && prev && !prev->rtl ? *prev : Attr{Face::Latin, false};
                if (dir[i] == L && !prev) {
                    size_t j = i + 1;
                    while (j < n && (cls[j] == Cls::Digit || dir[j] == None)) ++j;
                    if (j < n && dir[j] == L) a[i] = attrAt(j);
                }
            } else if (cls[i] == Cls::Mark && prev) {
                a[i] = *prev;
            } else {
                // Spaces and punctuation between two runs of one direction
                // take it; between opposite ones, the paragraph's.
                size_t j = nextDirected[i];
                char nextDir = j < n ? dir[j] : paraDir;
                char res = prevDir == nextDir ? prevDir : paraDir;
                bool rtl = res == R;
                if (prev && prev->rtl == rtl) a[i] = *prev;
                else if (j < n && attrAt(j).rtl == rtl) a[i] = attrAt(j);
                else if (rtl) a[i] = {Face::Arabic, true};
                else a[i] = prev && !prev->rtl ? *prev : Attr{Face::Latin, false};
            }
            if (dir[i] != None) prevDir = dir[i];
            prev = a[i];
        }
        // A character its font lacks goes to the first font that has it.
        const Face order[] = {Face::Latin, cjk, Face::Arabic, Face::Devanagari, Face::Thai};
        for (size_t i = 0; i < n; ++i) {
            if (cls[i] == Cls::Mark && i > 0) {
                a[i] = a[i - 1];
                continue;
            }
            if (provides(a[i].face, p[i])) continue;
            for (Face f : order)
                if (f != a[i].face && provides(f, p[i])) {
                    a[i] = {f, f == Face::Arabic && cls[i] == Cls::Arabic};
                    break;
                }
        }
        return a;
    }

    static bool paragraphIsRtl(const std::u32string& p) {
        for (char32_t c : p) {
            Cls k = classify(c);
            if (isStrong(k)) return k == Cls::Arabic;
        }
        return false;
    }

    static std::vector<std::u32string> paragraphs(const std::string& text) {
        std::vector<std::u32string> out(1);
        std::u32string all = decodeUtf8(text);
        for (size_t i = 0; i < all.size(); ++i) {
            char32_t c = all[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
                out.emplace_back();
            } else if (c == '\t') {
                out.back() += U' ';
            } else if (c >= 0x20 && c != 0x7F) {
                out.back() += c;
            }
        }
        return out;
    }

    // Runs of [a, b) in logical order.
    static std::vector<std::pair<Attr, std::string>> runsOf(const std::u32string& p, const std::vector<Attr>& at,
                                                             size_t a, size_t b) {
        std::vector<std::pair<Attr, std::string>> runs;
        for (size_t i = a; i < b; ++i) {
            if (runs.empty() || !(runs.back().first == at[i])) runs.emplace_back(at[i], std::string());
            appendUtf8(runs.back().second, p[i]);
        }
        return runs;
    }

    int widthOf(const std::u32string& p, const std::vector<Attr>& at, size_t a, size_t b, bool bold, int px) {
        int total = 0;
        for (auto& [attr, s] : runsOf(p, at, a, b)) {
            TTF_Font* f = font(attr.face, bold, px, attr.rtl);
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) total += w;
        }
        return total;
    }

    static size_t trimEnd(const std::u32string& p, size_t a, size_t b) {
        while (b > a && isSpace(p[b - 1])) --b;
        return b;
    }

    static bool breakBefore(const std::u32string& p, size_t i) {
        char32_t before = p[i - 1], at = p[i];
        if (isSpace(at)) return false;
        if (isSpace(before)) return true;
        if (joinsPrevious(at) || joinsNext(before)) return false;
        return (cjkBreaksAround(before) || cjkBreaksAround(at)) && !noBreakBefore(at) && !noBreakAfter(before);
    }

    static bool clusterBoundary(const std::u32string& p, size_t i) {
        return i >= p.size() || (!joinsPrevious(p[i]) && !joinsNext(p[i - 1]));
    }

    // Where the lines of one paragraph start and end.
    std::vector<std::pair<size_t, size_t>> breakLines(const std::u32string& p, const std::vector<Attr>& at,
                                                      bool bold, int px, int widthPx, bool wrap) {
        const size_t n = p.size();
        std::vector<std::pair<size_t, size_t>> lines;
        if (!wrap || widthPx <= 0 || n == 0) {
            lines.emplace_back(0, n);
            return lines;
        }
        size_t start = 0;
        while (start < n) {
            if (!lines.empty())
                while (start < n && isSpace(p[start])) ++start;
            if (start >= n) break;
            size_t best = 0;
            for (size_t e = start + 1; e <= n; ++e) {
                if (e < n && !breakBefore(p, e)) continue;
                if (widthOf(p, at, start, trimEnd(p, start, e), bold, px) > widthPx) break;
                best = e;
            }
            if (best == 0) {
                // The first word alone is too wide: cut it between clusters.
                size_t e = start + 1;
                while (!clusterBoundary(p, e)) ++e;
                best = e;
                for (size_t k = e + 1; k <= n; ++k) {
                    if (!clusterBoundary(p, k)) continue;
                    if (widthOf(p, at, start, k, bold, px) > widthPx) break;
                    best = k;
                }
            }
            lines.emplace_back(start, best);
            start = best;
        }
        if (lines.empty()) lines.emplace_back(0, 0);
        return lines;
    }

    Line buildLine(const std::u32string& p, const std::vector<Attr>& at, size_t a, size_t b, bool rtl, bool bold,
                   int px) {
        Line line;
        b = trimEnd(p, a, b);
        int ascent = 0, descent = 0, skip = 0;
        auto metrics = [&](TTF_Font* f) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
            skip = std::max(skip, TTF_FontLineSkip(f));
        };
        for (auto& [attr, s] : runsOf(p, at, a, b)) {
            TTF_Font* f = font(attr.face, bold, px, attr.rtl);
            if (!f) continue;
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) continue;
            metrics(f);
            line.pieces.push_back({std::move(s), f, 0, w});
        }
        if (line.pieces.empty())
            if (TTF_Font* f = font(Face::Latin, bold, px, false)) metrics(f);
        // Right-to-left paragraphs read their runs from the right.
        if (rtl) std::reverse(line.pieces.begin(), line.pieces.end());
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
        std::u32string all;
        for (const auto& p : paras) all += p;
        Face cjk = cjkFace(all, language);
        for (const auto& p : paras) {
            bool rtl = paragraphIsRtl(p);
            auto at = attributes(p, cjk, rtl);
            for (auto [a, b] : breakLines(p, at, style.bold, px, widthPx, style.wrap))
                lines.push_back(buildLine(p, at, a, b, rtl, style.bold, px));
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
    std::u32string p = decodeUtf8(utf8);
    auto at = impl_->attributes(p, Impl::cjkFace(p, language), Impl::paragraphIsRtl(p));
    std::vector<TextRun> out;
    for (auto& [attr, s] : Impl::runsOf(p, at, 0, p.size())) out.push_back({std::move(s), attr.face, attr.rtl});
    return out;
}

namespace {
constexpr int kMaxPx = 1024;
constexpr int kMaxSurface = 8192;
}  // namespace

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
        int x0 = style.align == TextAlign::Center ? (w - l.w) / 2 : style.align == TextAlign::Right ? w - l.w : 0;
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

#include "platform/content/package.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/core/file_system.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"

namespace vella {

namespace {

// Thrown inside this file only; every public function catches it.
struct Failure {
    int line;
    std::string message;
};

[[noreturn]] void failAt(int line, std::string message) { throw Failure{line, std::move(message)}; }

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out.append(s.substr(0, 80));
    if (s.size() > 80) out += "...";
    return out + "\"";
}

// Position of the first byte that breaks UTF-8, or npos.
size_t badUtf8At(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return i;
        if (i + len > n) return i;
        for (int k = 1; k < len; ++k) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

bool hasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string nameProblem(std::string_view s, const char* what) {
    if (s.empty()) return std::string(what) + " is empty";
    if (s.size() > kMaxNameBytes) return std::string(what) + " is longer than 256 bytes";
    if (badUtf8At(s) != std::string_view::npos) return std::string(what) + " is not UTF-8";
    if (hasControl(s)) return std::string(what) + " " + inQuotes(s) + " holds a control character";
    return {};
}

std::string packageNameProblem(std::string_view s) {
    if (auto p = nameProblem(s, "the package name"); !p.empty()) return p;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return "the package name " + inQuotes(s) + " may hold only letters, digits, '_', '-' and '.'";
    if (s == "." || s == "..") return "the package name " + inQuotes(s) + " is not a name";
    return {};
}

// A file name inside the package's folder, never above or beside it.
std::string pathProblem(std::string_view s) {
    if (s.empty()) return "the file name is empty";
    if (s.size() > 1024) return "the file name is longer than 1024 bytes";
    if (badUtf8At(s) != std::string_view::npos || hasControl(s)) return "the file name " + inQuotes(s) + " is not clean text";
    if (s.front() == '/' || s.find('\\') != std::string_view::npos || s.find(':') != std::string_view::npos)
        return "the file name " + inQuotes(s) + " must be relative to the package, with '/' between folders";
    size_t start = 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        std::string_view part = s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return "the file name " + inQuotes(s) + " may not hold empty, '.' or '..' parts";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

constexpr double kMaxCoord = 1e7;

bool finiteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

const char* kindName(Drawing::Kind k) {
    switch (k) {
        case Drawing::Kind::Rect: return "rect";
        case Drawing::Kind::RoundRect: return "roundrect";
        case Drawing::Kind::Ellipse: return "ellipse";
        case Drawing::Kind::Text: return "text";
        case Drawing::Kind::Image: return "image";
    }
    return "?";
}

const std::set<std::string>& waves() {
    static const std::set<std::string> w{"sine", "square", "triangle", "noise"};
    return w;
}

// ---------------------------------------------------------------- validation

std::string spanProblem(int from, int to, int frames) {
    if (from < 1 || to < from) return "the frame span " + std::to_string(from) + "-" + std::to_string(to) + " is empty";
    if (from > frames)
        return "the frame span starts on frame " + std::to_string(from) + ", past the last frame " +
               std::to_string(frames);
    return {};
}

std::string drawingProblem(const Drawing& d, int frames) {
    if (static_cast<int>(d.kind) < 0 || static_cast<int>(d.kind) > static_cast<int>(Drawing::Kind::Image))
        return "a drawing has an unknown kind";
    const Rect& b = d.box;
    if (!finiteIn(b.x, -kMaxCoord, kMaxCoord) || !finiteIn(b.y, -kMaxCoord, kMaxCoord) ||
        !finiteIn(b.w, 0, kMaxCoord) || !finiteIn(b.h, 0, kMaxCoord))
        return std::string("a ") + kindName(d.kind) + " has a box out of range";
    if (!finiteIn(d.lineWidth, 0, 1000) || !finiteIn(d.radius, 0, kMaxCoord))
        return std::string("a ") + kindName(d.kind) + " has a line width or radius out of range";
    if (d.text.size() > kMaxTextBytes) return "a text is longer than 64 KB";
    if (badUtf8At(d.text) != std::string_view::npos) return "a text is not UTF-8";
    if (d.kind == Drawing::Kind::Image)
        if (auto p = pathProblem(d.text); !p.empty()) return "an image: " + p;
    if (d.style.size < 1 || d.style.size > 1000) return "a text size is out of range (1 to 1000)";
    if (static_cast<int>(d.style.align) < 0 || static_cast<int>(d.style.align) > 2) return "a text has an unknown alignment";
    return spanProblem(d.from, d.to, frames);
}

std::string symbolProblem(const SymbolDef& s) {
    if (auto p = nameProblem(s.linkage, "a linkage name"); !p.empty()) return p;
    const std::string where = "symbol " + inQuotes(s.linkage) + ": ";
    if (!s.className.empty())
        if (auto p = nameProblem(s.className, "the class name"); !p.empty()) return where + p;
    if (s.frames < 1 || s.frames > kMaxFrames) return where + "the frame count is out of range (1 to 100000)";
    if (s.labels.size() > kMaxItems || s.drawings.size() > kMaxItems || s.placements.size() > kMaxItems)
        return where + "too many entries";
    std::set<std::string_view> names;
    std::set<int> frames;
    for (const auto& l : s.labels) {
        if (auto p = nameProblem(l.name, "a frame label"); !p.empty()) return where + p;
        if (l.frame < 1 || l.frame > s.frames)
            return where + "the label " + inQuotes(l.name) + " is on frame " + std::to_string(l.frame) +
                   ", outside the symbol's " + std::to_string(s.frames) + " frames";
        if (!names.insert(l.name).second) return where + "the label " + inQuotes(l.name) + " is given twice";
        if (!frames.insert(l.frame).second) return where + "frame " + std::to_string(l.frame) + " has two labels";
    }
    for (const auto& d : s.drawings)
        if (auto p = drawingProblem(d, s.frames); !p.empty()) return where + p;
    for (const auto& pl : s.placements) {
        if (auto p = nameProblem(pl.name, "a child's instance name"); !p.empty()) return where + p;
        const std::string child = where + "child " + inQuotes(pl.name) + ": ";
        if (!pl.symbol.empty())
            if (auto p = nameProblem(pl.symbol, "the symbol name"); !p.empty()) return child + p;
        if (!finiteIn(pl.x, -kMaxCoord, kMaxCoord) || !finiteIn(pl.y, -kMaxCoord, kMaxCoord) ||
            !finiteIn(pl.scaleX, -1000, 1000) || !finiteIn(pl.scaleY, -1000, 1000))
            return child + "position or scale out of range";
        if (auto p = spanProblem(pl.from, pl.to, s.frames); !p.empty()) return child + p;
        if (pl.drawings.size() > kMaxItems) return child + "too many drawings";
        for (const auto& d : pl.drawings)
            if (auto p = drawingProblem(d, INT_MAX); !p.empty()) return child + p;
    }
    return {};
}

std::string soundProblem(const SoundDef& s) {
    if (auto p = nameProblem(s.name, "a sound name"); !p.empty()) return p;
    const std::string where = "sound " + inQuotes(s.name) + ": ";
    if (!s.file.empty()) {
        if (auto p = pathProblem(s.file); !p.empty()) return where + p;
    }
    if (!finiteIn(s.toneHz, 1, 20000)) return where + "the tone's pitch is out of range (1 to 20000 Hz)";
    if (s.toneMs < 1 || s.toneMs > 60000) return where + "the tone's length is out of range (1 to 60000 ms)";
    if (!waves().count(s.wave)) return where + "the wave " + inQuotes(s.wave) + " is not sine, square, triangle or noise";
    return {};
}

// ---------------------------------------------------------------- text source

struct Token {
    enum Kind : uint8_t { Word, String, Open, Close } kind;
    std::string text;
};

struct SourceLine {
    int number;
    std::vector<Token> tokens;
};

constexpr size_t kMaxTokensPerLine = 4096;

std::vector<SourceLine> tokenize(std::string_view src) {
    if (src.size() > kMaxPackageBytes) failAt(0, "the source is larger than 16 MB");
    if (size_t bad = badUtf8At(src); bad != std::string_view::npos)
        failAt(1 + static_cast<int>(std::count(src.begin(), src.begin() + bad, '\n')), "the text is not valid UTF-8");
    size_t i = 0;
    if (src.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte-order mark some editors write
    std::vector<SourceLine> lines;
    SourceLine cur{1, {}};
    auto push = [&](Token t) {
        if (cur.tokens.size() >= kMaxTokensPerLine) failAt(cur.number, "the line holds too many words");
        cur.tokens.push_back(std::move(t));
    };
    auto endLine = [&] {
        if (!cur.tokens.empty()) lines.push_back(std::move(cur));
        cur = SourceLine{cur.number + 1, {}};
    };
    const size_t n = src.size();
    while (i < n) {
        char c = src[i];
        if (c == '\n') {
            endLine();
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '{' || c == '}') {
            push({c == '{' ? Token::Open : Token::Close, std::string(1, c)});
            ++i;
        } else if (c == '"') {
            std::string s;
            ++i;
            for (;;) {
                if (i >= n || src[i] == '\n') failAt(cur.number, "a quoted text is not closed on its line");
                char d = src[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                if (d == '\\') {
                    if (i + 1 >= n) failAt(cur.number, "a backslash ends the text");
                    char e = src[i + 1];
                    i += 2;
                    switch (e) {
                        case '"': s += '"'; break;
                        case '\\': s += '\\'; break;
                        case 'n': s += '\n'; break;
                        case 't': s += '\t'; break;
                        case 'u': {
                            if (i >= n || src[i] != '{') failAt(cur.number, "write a code point as \\u{hex}");
                            size_t close = src.find('}', i);
                            if (close == std::string_view::npos || close - i - 1 < 1 || close - i - 1 > 6)
                                failAt(cur.number, "write a code point as \\u{hex} with 1 to 6 hex digits");
                            uint32_t cp = 0;
                            auto digits = src.substr(i + 1, close - i - 1);
                            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, 16);
                            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                                failAt(cur.number, "the code point \\u{" + std::string(digits) + "} is not hex");
                            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                                failAt(cur.number, "the code point \\u{" + std::string(digits) + "} is not a character");
                            if (cp < 0x80) {
                                s += static_cast<char>(cp);
                            } else if (cp < 0x800) {
                                s += static_cast<char>(0xC0 | (cp >> 6));
                                s += static_cast<char>(0x80 | (cp & 0x3F));
                            } else if (cp < 0x10000) {
                                s += static_cast<char>(0xE0 | (cp >> 12));
                                s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                                s += static_cast<char>(0x80 | (cp & 0x3F));
                            } else {
                                s += static_cast<char>(0xF0 | (cp >> 18));
                                s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                                s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                                s += static_cast<char>(0x80 | (cp & 0x3F));
                            }
                            i = close + 1;
                            break;
                        }
                        default:
                            failAt(cur.number, std::string("unknown escape \\") + e +
                                                   " (use \\\", \\\\, \\n, \\t or \\u{hex})");
                    }
                } else {
                    if (static_cast<unsigned char>(d) < 0x20 && d != '\t')
                        failAt(cur.number, "a quoted text holds a control character");
                    s += d;
                    ++i;
                }
                if (s.size() > kMaxTextBytes) failAt(cur.number, "a quoted text is longer than 64 KB");
            }
            push({Token::String, std::move(s)});
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            failAt(cur.number, "a control character outside quotes");
        } else {
            size_t start = i;
            while (i < n) {
                char d = src[i];
                if (d == ' ' || d == '\t' || d == '\r' || d == '\n' || d == '"' || d == '{' || d == '}' || d == '#')
                    break;
                if (static_cast<unsigned char>(d) < 0x20 || d == 0x7F) break;
                ++i;
            }
            if (i - start > kMaxTextBytes) failAt(cur.number, "a word is longer than 64 KB");
            push({Token::Word, std::string(src.substr(start, i - start))});
        }
    }
    endLine();
    return lines;
}

// The words of one statement, read left to right.
class Args {
public:
    explicit Args(const SourceLine& l) : line_(l), end_(l.tokens.size()) {
        if (end_ && l.tokens.back().kind == Token::Open) {
            --end_;
            opens_ = true;
        }
        for (size_t k = 0; k < end_; ++k) {
            if (l.tokens[k].kind == Token::Open) fail("'{' must end the line that opens a block");
            if (l.tokens[k].kind == Token::Close) fail("'}' must stand on a line of its own");
        }
    }
    int line() const { return line_.number; }
    bool opens() const { return opens_; }
    bool more() const { return i_ < end_; }
    [[noreturn]] void fail(const std::string& m) const { failAt(line_.number, m); }

    const Token& next(const char* what) {
        if (!more()) fail(std::string("expected ") + what + " at the end of the line");
        return line_.tokens[i_++];
    }
    std::string word(const char* what) {
        const Token& t = next(what);
        if (t.kind != Token::Word) fail(std::string("expected ") + what + ", got the quoted text " + inQuotes(t.text));
        return t.text;
    }
    bool peekWord(std::string_view w) const {
        return more() && line_.tokens[i_].kind == Token::Word && line_.tokens[i_].text == w;
    }
    bool peekString() const { return more() && line_.tokens[i_].kind == Token::String; }
    bool peekNumber() const {
        if (!more() || line_.tokens[i_].kind != Token::Word) return false;
        double v;
        const std::string& t = line_.tokens[i_].text;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
    }
    // A name: a bare word or a quoted text.
    std::string name(const char* what) {
        const Token& t = next(what);
        if (auto p = nameProblem(t.text, what); !p.empty()) fail(p);
        return t.text;
    }
    std::string text(const char* what) {
        const Token& t = next(what);
        if (t.kind != Token::String) fail(std::string("expected ") + what + " in quotes, got " + inQuotes(t.text));
        return t.text;
    }
    double number(const char* what, double lo, double hi) {
        std::string t = word(what);
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
            fail(std::string("expected ") + what + " (a number), got " + inQuotes(t));
        if (v < lo || v > hi) fail(std::string(what) + " " + t + " is out of range (" + fmt(lo) + " to " + fmt(hi) + ")");
        return v;
    }
    int integer(const char* what, int lo, int hi) {
        std::string t = word(what);
        int v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size())
            fail(std::string("expected ") + what + " (a whole number), got " + inQuotes(t));
        if (v < lo || v > hi)
            fail(std::string(what) + " " + t + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return v;
    }
    Color colour(const char* what) {
        std::string t = word(what);
        if (t == "none") return {0, 0, 0, 0};
        if (t == "black") return {0, 0, 0, 255};
        if (t == "white") return {255, 255, 255, 255};
        if ((t.size() == 6 || t.size() == 8) && std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            auto byte = [&](size_t k) { return static_cast<uint8_t>(std::stoi(t.substr(k, 2), nullptr, 16)); };
            return {byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : uint8_t{255}};
        }
        fail(std::string("expected ") + what + " as RRGGBB, RRGGBBAA, none, black or white, got " + inQuotes(t));
    }
    // "3", "2-5" or "2-end".
    std::pair<int, int> span() {
        std::string t = word("a frame span");
        size_t dash = t.find('-');
        auto num = [&](std::string_view s) {
            int v = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 1 || v > kMaxFrames)
                fail("the frame span " + inQuotes(t) + " is not N, N-M or N-end with frames 1 to 100000");
            return v;
        };
        if (dash == std::string::npos) {
            int f = num(t);
            return {f, f};
        }
        int from = num(std::string_view(t).substr(0, dash));
        std::string_view rest = std::string_view(t).substr(dash + 1);
        int to = rest == "end" ? INT_MAX : num(rest);
        if (to < from) fail("the frame span " + inQuotes(t) + " ends before it starts");
        return {from, to};
    }
    void done() const {
        if (more()) fail("unexpected " + inQuotes(line_.tokens[i_].text) + " at the end of the statement");
    }
    void noBlock(const char* what) const {
        if (opens_) fail(std::string(what) + " takes no block");
    }

private:
    static std::string fmt(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    const SourceLine& line_;
    size_t end_;
    size_t i_ = 0;
    bool opens_ = false;
};

// A symbol under construction, with what its frame count must cover.
struct SymbolBuild {
    SymbolDef def;
    int openLine = 0;
    int framesGiven = 0, framesLine = 0;
    int reach = 1, reachLine = 0;
    std::string reachWhat;
    bool hasLocalised = false;
    std::set<std::string> classSeen;

    void uses(int frame, int line, std::string what) {
        if (frame > reach) {
            reach = frame;
            reachLine = line;
            reachWhat = std::move(what);
        }
    }
    void usesSpan(int from, int to, int line) {
        uses(from, line, "a frame span");
        if (to != INT_MAX) uses(to, line, "a frame span");
    }
    // Fixes the frame count, or says what runs past the one given.
    void close() {
        if (!framesGiven) {
            def.frames = reach;
        } else {
            if (reach > framesGiven)
                failAt(reachLine, reachWhat + " reaches frame " + std::to_string(reach) + ", but the symbol has " +
                                      std::to_string(framesGiven) + " frames (line " + std::to_string(framesLine) + ")");
            def.frames = framesGiven;
        }
    }
    void addLabel(int frame, std::string name, int line) {
        for (const auto& l : def.labels) {
            if (l.name == name) failAt(line, "the label " + inQuotes(name) + " is given twice in " + inQuotes(def.linkage));
            if (l.frame == frame)
                failAt(line, "frame " + std::to_string(frame) + " already has the label " + inQuotes(l.name));
        }
        uses(frame, line, "the label " + inQuotes(name));
        def.labels.push_back({frame, std::move(name)});
    }
};

class SourceParser {
public:
    explicit SourceParser(std::vector<SourceLine> lines) : lines_(std::move(lines)) {}

    Package run() {
        int packageLine = 0;
        while (at_ < lines_.size()) {
            const SourceLine& l = lines_[at_++];
            if (l.tokens.size() == 1 && l.tokens[0].kind == Token::Close) failAt(l.number, "'}' closes nothing here");
            Args a(l);
            if (!a.more()) a.fail("'{' must end the line of the statement it opens");
            std::string kw = a.word("a statement");
            if (kw == "package") {
                if (packageLine) a.fail("the package is named twice (first on line " + std::to_string(packageLine) + ")");
                if (!pkg_.symbols.empty() || !pkg_.sounds.empty()) a.fail("name the package before its symbols and sounds");
                std::string n = a.name("the package name");
                if (auto p = packageNameProblem(n); !p.empty()) a.fail(p);
                a.done();
                a.noBlock("package");
                pkg_.name = n;
                packageLine = l.number;
            } else if (kw == "symbol" || kw == "sound") {
                if (!packageLine) a.fail("the file must start with 'package NAME'");
                if (kw == "symbol") symbol(a);
                else sound(a);
            } else {
                a.fail("unknown statement " + inQuotes(kw) + " (expected package, symbol or sound)");
            }
        }
        if (!packageLine) failAt(lines_.empty() ? 1 : lines_.front().number, "the file must start with 'package NAME'");
        for (auto& s : pkg_.symbols) s.package = pkg_.name;
        for (auto& s : pkg_.sounds) s.package = pkg_.name;
        return std::move(pkg_);
    }

private:
    // Lines of the block opened by `opener`, up to its closing brace.
    template <class Fn>
    void block(const Args& opener, const std::string& what, Fn&& each) {
        for (;;) {
            if (at_ >= lines_.size()) failAt(opener.line(), what + " opened here is never closed");
            const SourceLine& l = lines_[at_++];
            if (l.tokens.size() == 1 && l.tokens[0].kind == Token::Close) return;
            Args a(l);
            if (!a.more()) a.fail("'{' must end the line of the statement it opens");
            each(a);
        }
    }

    void countItem(size_t n, const Args& a) {
        if (n >= kMaxItems) a.fail("too many entries (the limit is 1048576)");
        if (++total_ > 8 * kMaxItems) a.fail("the package holds too many entries");
    }

    void symbol(Args& a) {
        SymbolBuild b;
        b.openLine = a.line();
        b.def.linkage = a.name("a linkage name");
        if (b.def.linkage.find('/') != std::string::npos) a.fail("a linkage name may not hold '/'");
        a.done();
        if (linkages_.count(b.def.linkage))
            a.fail("the symbol " + inQuotes(b.def.linkage) + " is defined twice (first on line " +
                   std::to_string(linkages_[b.def.linkage]) + ")");
        linkages_[b.def.linkage] = a.line();
        countItem(pkg_.symbols.size(), a);
        // Its place is kept, so it comes before the symbols of its inline children.
        const size_t at = pkg_.symbols.size();
        pkg_.symbols.emplace_back();
        if (a.opens()) block(a, "symbol " + inQuotes(b.def.linkage), [&](Args& s) { symbolStatement(b, s); });
        b.close();
        pkg_.symbols[at] = std::move(b.def);
    }

    void once(SymbolBuild& b, const std::string& kw, const Args& a) {
        if (!b.classSeen.insert(kw).second) a.fail(inQuotes(kw) + " is given twice in " + inQuotes(b.def.linkage));
    }

    void symbolStatement(SymbolBuild& b, Args& a) {
        std::string kw = a.word("a statement");
        if (kw == "class") {
            once(b, kw, a);
            b.def.className = a.name("a class name");
            a.done();
            a.noBlock("class");
        } else if (kw == "frames") {
            once(b, kw, a);
            b.framesGiven = a.integer("the frame count", 1, kMaxFrames);
            b.framesLine = a.line();
            a.done();
            a.noBlock("frames");
        } else if (kw == "autoplay") {
            once(b, kw, a);
            b.def.autoplay = true;
            a.done();
            a.noBlock("autoplay");
        } else if (kw == "localised" && !a.opens()) {
            a.done();
            b.def.localised = true;
        } else if (kw == "localised") {
            localisedBlock(b, a);
        } else if (kw == "label") {
            int frame = a.integer("a frame number", 1, kMaxFrames);
            std::string n = a.name("a label");
            a.done();
            a.noBlock("label");
            countItem(b.def.labels.size(), a);
            b.addLabel(frame, std::move(n), a.line());
        } else if (auto kind = drawingKind(kw)) {
            countItem(b.def.drawings.size(), a);
            Drawing d = drawing(*kind, a, &b);
            a.noBlock(kw.c_str());
            b.def.drawings.push_back(std::move(d));
        } else if (kw == "child") {
            child(b, a);
        } else if (kw == "field") {
            field(b, a);
        } else {
            a.fail("unknown statement " + inQuotes(kw) + " in a symbol (expected class, frames, autoplay, localised, label, "
                   "rect, roundrect, ellipse, text, image, child or field)");
        }
    }

    static std::optional<Drawing::Kind> drawingKind(const std::string& kw) {
        if (kw == "rect") return Drawing::Kind::Rect;
        if (kw == "roundrect") return Drawing::Kind::RoundRect;
        if (kw == "ellipse") return Drawing::Kind::Ellipse;
        if (kw == "text") return Drawing::Kind::Text;
        if (kw == "image") return Drawing::Kind::Image;
        return std::nullopt;
    }

    static Rect box(Args& a) {
        Rect r;
        r.x = a.number("x", -kMaxCoord, kMaxCoord);
        r.y = a.number("y", -kMaxCoord, kMaxCoord);
        r.w = a.number("the width", 0, kMaxCoord);
        r.h = a.number("the height", 0, kMaxCoord);
        return r;
    }

    // Text attributes; true when `key` was one.
    static bool styleAttr(const std::string& key, Args& a, TextStyle& st) {
        if (key == "size") st.size = a.integer("the text size", 1, 1000);
        else if (key == "color") st.color = a.colour("a colour");
        else if (key == "bold") st.bold = true;
        else if (key == "nowrap") st.wrap = false;
        else if (key == "align") {
            std::string v = a.word("left, center or right");
            if (v == "left") st.align = TextAlign::Left;
            else if (v == "center") st.align = TextAlign::Center;
            else if (v == "right") st.align = TextAlign::Right;
            else a.fail("align takes left, center or right, not " + inQuotes(v));
        } else return false;
        return true;
    }

    static void seenOnce(std::set<std::string>& seen, const std::string& key, const Args& a) {
        if (!seen.insert(key).second) a.fail(inQuotes(key) + " is given twice");
    }

    // "KIND X Y W H [TEXT|FILE] attributes". Spans only on a timeline (b).
    Drawing drawing(Drawing::Kind kind, Args& a, SymbolBuild* b) {
        Drawing d;
        d.kind = kind;
        d.box = box(a);
        if (kind == Drawing::Kind::Text) d.text = a.text("the text");
        if (kind == Drawing::Kind::Image) {
            d.text = a.text("the image file");
            if (auto p = pathProblem(d.text); !p.empty()) a.fail(p);
        }
        const bool shape = kind == Drawing::Kind::Rect || kind == Drawing::Kind::RoundRect || kind == Drawing::Kind::Ellipse;
        std::set<std::string> seen;
        while (a.more()) {
            std::string key = a.word("an attribute");
            seenOnce(seen, key, a);
            if (shape && key == "fill") d.fill = a.colour("a colour");
            else if (shape && key == "line") d.line = a.colour("a colour");
            else if (shape && key == "width") d.lineWidth = a.number("the line width", 0, 1000);
            else if (kind == Drawing::Kind::RoundRect && key == "radius") d.radius = a.number("the radius", 0, kMaxCoord);
            else if (kind == Drawing::Kind::Text && styleAttr(key, a, d.style)) {
            } else if (key == "on") {
                if (!b) a.fail("a child's own drawings show on every frame; 'on' has no meaning here");
                auto [from, to] = a.span();
                d.from = from;
                d.to = to;
                b->usesSpan(from, to, a.line());
            } else {
                a.fail(inQuotes(key) + " has no meaning on " + (shape ? "a " : "an ") + kindName(kind) +
                       (kind == Drawing::Kind::Text ? " (size, color, align, bold, nowrap, on)"
                        : kind == Drawing::Kind::Image ? " (on)"
                        : kind == Drawing::Kind::RoundRect ? " (fill, line, width, radius, on)"
                                                           : " (fill, line, width, on)"));
            }
        }
        return d;
    }

    void checkChildName(SymbolBuild& b, const Placement& p, const Args& a) {
        for (const auto& q : b.def.placements)
            if (q.name == p.name && q.from <= p.to && p.from <= q.to)
                a.fail("the child " + inQuotes(p.name) + " is placed twice on the same frames of " + inQuotes(b.def.linkage));
    }

    // Child attributes, on the child line or on lines of its block.
    bool childAttr(const std::string& key, Args& a, Placement& p, SymbolBuild& b, std::set<std::string>& seen) {
        if (key == "symbol") {
            seenOnce(seen, key, a);
            p.symbol = a.name("a symbol name");
        } else if (key == "at") {
            seenOnce(seen, key, a);
            p.x = a.number("x", -kMaxCoord, kMaxCoord);
            p.y = a.number("y", -kMaxCoord, kMaxCoord);
        } else if (key == "scale") {
            seenOnce(seen, key, a);
            p.scaleX = p.scaleY = a.number("the scale", -1000, 1000);
            if (a.peekNumber()) p.scaleY = a.number("the vertical scale", -1000, 1000);
        } else if (key == "hidden") {
            seenOnce(seen, key, a);
            p.visible = false;
        } else if (key == "on") {
            seenOnce(seen, key, a);
            auto [from, to] = a.span();
            p.from = from;
            p.to = to;
            b.usesSpan(from, to, a.line());
        } else {
            return false;
        }
        return true;
    }

    void child(SymbolBuild& b, Args& a) {
        Placement p;
        p.name = a.name("the child's instance name");
        countItem(b.def.placements.size(), a);
        std::set<std::string> seen;
        while (a.more()) {
            std::string key = a.word("an attribute");
            if (!childAttr(key, a, p, b, seen))
                a.fail(inQuotes(key) + " has no meaning on a child (symbol, at, scale, hidden, on)");
        }
        // A child with its own localised block becomes a symbol of its own.
        std::optional<SymbolBuild> inner;
        int innerLine = 0;
        std::string innerClass;
        if (a.opens()) {
            block(a, "child " + inQuotes(p.name), [&](Args& s) {
                std::string kw = s.word("a statement");
                if (childAttr(kw, s, p, b, seen)) {
                    s.done();
                    s.noBlock(kw.c_str());
                } else if (auto kind = drawingKind(kw)) {
                    countItem(p.drawings.size(), s);
                    p.drawings.push_back(drawing(*kind, s, nullptr));
                    s.noBlock(kw.c_str());
                } else if (kw == "class") {
                    if (!innerClass.empty()) s.fail("\"class\" is given twice");
                    innerClass = s.name("a class name");
                    innerLine = s.line();
                    s.done();
                    s.noBlock("class");
                } else if (kw == "localised" && s.opens()) {
                    if (!inner) {
                        inner.emplace();
                        inner->openLine = s.line();
                    }
                    localisedBlock(*inner, s);
                } else {
                    s.fail("unknown statement " + inQuotes(kw) + " in a child (expected symbol, at, scale, hidden, on, "
                           "a drawing, class, or a localised block)");
                }
            });
        }
        if (!innerClass.empty() && !inner)
            failAt(innerLine, "a child takes a class only with a localised block; otherwise define a symbol and place it");
        if (inner) {
            if (!p.symbol.empty()) failAt(inner->openLine, "a child with a localised block cannot also place a symbol");
            std::string linkage = b.def.linkage + "/" + p.name;
            for (int k = 2; linkages_.count(linkage); ++k) linkage = b.def.linkage + "/" + p.name + "~" + std::to_string(k);
            linkages_[linkage] = a.line();
            inner->def.linkage = linkage;
            inner->def.className = innerClass;
            inner->def.drawings.insert(inner->def.drawings.begin(), p.drawings.begin(), p.drawings.end());
            p.drawings.clear();
            p.symbol = linkage;
            inner->close();
            countItem(pkg_.symbols.size(), a);
            pkg_.symbols.push_back(std::move(inner->def));
        }
        checkChildName(b, p, a);
        b.def.placements.push_back(std::move(p));
    }

    // "field NAME X Y W H [TEXT] attributes": a named text field.
    void field(SymbolBuild& b, Args& a) {
        Placement p;
        p.name = a.name("the field's instance name");
        countItem(b.def.placements.size(), a);
        p.textField = true;
        Drawing d;
        d.kind = Drawing::Kind::Text;
        Rect r = box(a);
        p.x = r.x;
        p.y = r.y;
        d.box = {0, 0, r.w, r.h};
        if (a.peekString()) d.text = a.text("the text");
        std::set<std::string> seen;
        while (a.more()) {
            std::string key = a.word("an attribute");
            seenOnce(seen, key, a);
            if (styleAttr(key, a, d.style)) continue;
            if (key == "hidden") p.visible = false;
            else if (key == "on") {
                auto [from, to] = a.span();
                p.from = from;
                p.to = to;
                b.usesSpan(from, to, a.line());
            } else a.fail(inQuotes(key) + " has no meaning on a field (size, color, align, bold, nowrap, hidden, on)");
        }
        a.noBlock("field");
        p.drawings.push_back(std::move(d));
        checkChildName(b, p, a);
        b.def.placements.push_back(std::move(p));
    }

    // "localised X Y W H style {" then "LANGUAGE "TEXT"" lines: frame k is
    // labelled with the k-th language and shows its text.
    void localisedBlock(SymbolBuild& b, Args& a) {
        if (b.hasLocalised) a.fail("a symbol takes one localised block");
        b.hasLocalised = true;
        b.def.localised = true;
        Drawing proto;
        proto.kind = Drawing::Kind::Text;
        proto.box = box(a);
        std::set<std::string> seen;
        while (a.more()) {
            std::string key = a.word("an attribute");
            seenOnce(seen, key, a);
            if (!styleAttr(key, a, proto.style))
                a.fail(inQuotes(key) + " has no meaning on a localised block (size, color, align, bold, nowrap)");
        }
        int frame = 0;
        block(a, "the localised block", [&](Args& s) {
            std::string language = s.name("a language");
            std::string words = s.text("the text");
            s.done();
            s.noBlock("a language line");
            if (frame >= kMaxFrames) s.fail("a localised block takes at most 100000 languages");
            ++frame;
            countItem(b.def.drawings.size(), s);
            b.addLabel(frame, language, s.line());
            Drawing d = proto;
            d.text = std::move(words);
            d.from = d.to = frame;
            b.def.drawings.push_back(std::move(d));
        });
        if (!frame) a.fail("a localised block needs at least one language");
    }

    void sound(Args& a) {
        SoundDef s;
        s.name = a.name("a sound name");
        if (sounds_.count(s.name))
            a.fail("the sound " + inQuotes(s.name) + " is defined twice (first on line " + std::to_string(sounds_[s.name]) + ")");
        sounds_[s.name] = a.line();
        countItem(pkg_.sounds.size(), a);
        std::string how = a.word("tone or file");
        std::set<std::string> seen;
        if (how == "file") {
            s.file = a.text("the sound file");
            if (auto p = pathProblem(s.file); !p.empty()) a.fail(p);
        } else if (how == "tone") {
            while (a.more()) {
                std::string key = a.word("an attribute");
                seenOnce(seen, key, a);
                if (key == "hz") s.toneHz = a.number("the pitch", 1, 20000);
                else if (key == "ms") s.toneMs = a.integer("the length", 1, 60000);
                else if (key == "wave") {
                    s.wave = a.word("a wave");
                    if (!waves().count(s.wave)) a.fail("the wave " + inQuotes(s.wave) + " is not sine, square, triangle or noise");
                } else a.fail(inQuotes(key) + " has no meaning on a tone (hz, ms, wave)");
            }
        } else {
            a.fail("a sound is 'tone ...' or 'file \"NAME\"', not " + inQuotes(how));
        }
        a.done();
        a.noBlock("sound");
        pkg_.sounds.push_back(std::move(s));
    }

    std::vector<SourceLine> lines_;
    size_t at_ = 0;
    size_t total_ = 0;
    Package pkg_;
    std::map<std::string, int> linkages_, sounds_;
};

// ---------------------------------------------------------------- compiled form
//
// Little-endian throughout.
//   header: "VPKG", u16 version, u16 flags (0), u32 body length,
//           16-byte BLAKE2b of the body
//   body:   u32 string count, each u32 length + bytes (UTF-8)
//           u32 package name (string index)
//           u32 symbol count, symbols; u32 sound count, sounds
// Strings are stored once and referred to by index.

constexpr char kMagic[4] = {'V', 'P', 'K', 'G'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHashBytes = 16;
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 4 + kHashBytes;

class Writer {
public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) u8((v >> (8 * k)) & 0xFF);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 0; k < 8; ++k) u8((bits >> (8 * k)) & 0xFF);
    }
    void colour(Color c) {
        u8(c.r);
        u8(c.g);
        u8(c.b);
        u8(c.a);
    }
    void str(const std::string& s) {
        auto [it, added] = index_.try_emplace(s, static_cast<uint32_t>(strings_.size()));
        if (added) strings_.push_back(&it->first);
        u32(it->second);
    }
    std::string body() {
        Writer table;
        table.u32(static_cast<uint32_t>(strings_.size()));
        for (const std::string* s : strings_) {
            table.u32(static_cast<uint32_t>(s->size()));
            table.out_.append(*s);
        }
        return table.out_ + out_;
    }
    const std::string& raw() const { return out_; }

private:
    std::string out_;
    std::unordered_map<std::string, uint32_t> index_;
    std::vector<const std::string*> strings_;
};

void writeDrawing(Writer& w, const Drawing& d) {
    w.u8(static_cast<uint8_t>(d.kind));
    w.f64(d.box.x);
    w.f64(d.box.y);
    w.f64(d.box.w);
    w.f64(d.box.h);
    w.colour(d.fill);
    w.colour(d.line);
    w.f64(d.lineWidth);
    w.f64(d.radius);
    w.str(d.text);
    w.i32(d.style.size);
    w.colour(d.style.color);
    w.u8(static_cast<uint8_t>(d.style.align));
    w.u8((d.style.bold ? 1 : 0) | (d.style.wrap ? 2 : 0));
    w.i32(d.from);
    w.i32(d.to);
}
constexpr size_t kDrawingBytes = 1 + 32 + 4 + 4 + 8 + 8 + 4 + 4 + 4 + 1 + 1 + 4 + 4;
constexpr size_t kPlacementBytes = 4 + 4 + 32 + 1 + 4 + 4 + 4;
constexpr size_t kSymbolBytes = 4 + 4 + 4 + 1 + 4 + 4 + 4;
constexpr size_t kLabelBytes = 8;
constexpr size_t kSoundBytes = 4 + 4 + 8 + 4 + 1;

const char* const kWaves[] = {"sine", "square", "triangle", "noise"};

class Reader {
public:
    Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}

    [[noreturn]] void damaged(const std::string& what) const {
        failAt(0, "damaged package: " + what + " (at byte " + std::to_string(kHeaderBytes + offset()) + ")");
    }
    size_t offset() const { return static_cast<size_t>(p_ - start_); }
    void setStart(const unsigned char* s) { start_ = s; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    void need(size_t n) const {
        if (left() < n) damaged("it ends early");
    }
    uint8_t u8() {
        need(1);
        return *p_++;
    }
    uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64() {
        need(8);
        uint64_t bits = 0;
        for (int k = 7; k >= 0; --k) bits = (bits << 8) | p_[k];
        p_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        if (!std::isfinite(v)) damaged("a number is not finite");
        return v;
    }
    Color colour() {
        need(4);
        Color c{p_[0], p_[1], p_[2], p_[3]};
        p_ += 4;
        return c;
    }
    // A count whose entries, each at least `each` bytes, must fit in what is left.
    uint32_t count(size_t each, const char* what) {
        uint32_t n = u32();
        if (n > kMaxItems || static_cast<uint64_t>(n) * each > left())
            damaged(std::string("the count of ") + what + " (" + std::to_string(n) + ") does not fit");
        return n;
    }
    void readStrings() {
        uint32_t n = count(4, "strings");
        strings_.reserve(n);
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t len = u32();
            if (len > kMaxTextBytes) damaged("a string is too long");
            need(len);
            std::string_view s(reinterpret_cast<const char*>(p_), len);
            if (badUtf8At(s) != std::string_view::npos) damaged("a string is not UTF-8");
            strings_.emplace_back(s);
            p_ += len;
        }
    }
    const std::string& str() {
        uint32_t k = u32();
        if (k >= strings_.size()) damaged("a string index is out of range");
        return strings_[k];
    }
    bool atEnd() const { return p_ == end_; }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    const unsigned char* start_ = nullptr;
    std::vector<std::string> strings_;
};

Drawing readDrawing(Reader& r) {
    Drawing d;
    uint8_t kind = r.u8();
    if (kind > static_cast<uint8_t>(Drawing::Kind::Image)) r.damaged("a drawing has an unknown kind");
    d.kind = static_cast<Drawing::Kind>(kind);
    d.box.x = r.f64();
    d.box.y = r.f64();
    d.box.w = r.f64();
    d.box.h = r.f64();
    d.fill = r.colour();
    d.line = r.colour();
    d.lineWidth = r.f64();
    d.radius = r.f64();
    d.text = r.str();
    d.style.size = r.i32();
    d.style.color = r.colour();
    uint8_t align = r.u8();
    if (align > 2) r.damaged("a text has an unknown alignment");
    d.style.align = static_cast<TextAlign>(align);
    uint8_t flags = r.u8();
    if (flags > 3) r.damaged("a text has unknown flags");
    d.style.bold = flags & 1;
    d.style.wrap = flags & 2;
    d.from = r.i32();
    d.to = r.i32();
    return d;
}

void writeBody(Writer& w, const Package& pkg) {
    w.str(pkg.name);
    w.u32(static_cast<uint32_t>(pkg.symbols.size()));
    for (const auto& s : pkg.symbols) {
        w.str(s.linkage);
        w.str(s.className);
        w.i32(s.frames);
        w.u8((s.autoplay ? 1 : 0) | (s.localised ? 2 : 0));
        w.u32(static_cast<uint32_t>(s.labels.size()));
        for (const auto& l : s.labels) {
            w.i32(l.frame);
            w.str(l.name);
        }
        w.u32(static_cast<uint32_t>(s.drawings.size()));
        for (const auto& d : s.drawings) writeDrawing(w, d);
        w.u32(static_cast<uint32_t>(s.placements.size()));
        for (const auto& p : s.placements) {
            w.str(p.name);
            w.str(p.symbol);
            w.f64(p.x);
            w.f64(p.y);
            w.f64(p.scaleX);
            w.f64(p.scaleY);
            w.u8((p.visible ? 1 : 0) | (p.textField ? 2 : 0));
            w.i32(p.from);
            w.i32(p.to);
            w.u32(static_cast<uint32_t>(p.drawings.size()));
            for (const auto& d : p.drawings) writeDrawing(w, d);
        }
    }
    w.u32(static_cast<uint32_t>(pkg.sounds.size()));
    for (const auto& s : pkg.sounds) {
        w.str(s.name);
        w.str(s.file);
        w.f64(s.toneHz);
        w.i32(s.toneMs);
        uint8_t wave = 0;
        for (uint8_t k = 0; k < 4; ++k)
            if (s.wave == kWaves[k]) wave = k;
        w.u8(wave);
    }
}

Package readBody(Reader& r) {
    Package pkg;
    r.readStrings();
    pkg.name = r.str();
    uint32_t nsym = r.count(kSymbolBytes, "symbols");
    pkg.symbols.resize(nsym);
    for (auto& s : pkg.symbols) {
        s.linkage = r.str();
        s.className = r.str();
        s.package = pkg.name;
        s.frames = r.i32();
        uint8_t flags = r.u8();
        if (flags > 3) r.damaged("a symbol has unknown flags");
        s.autoplay = flags & 1;
        s.localised = flags & 2;
        s.labels.resize(r.count(kLabelBytes, "labels"));
        for (auto& l : s.labels) {
            l.frame = r.i32();
            l.name = r.str();
        }
        uint32_t nd = r.count(kDrawingBytes, "drawings");
        s.drawings.reserve(nd);
        for (uint32_t k = 0; k < nd; ++k) s.drawings.push_back(readDrawing(r));
        s.placements.resize(r.count(kPlacementBytes, "children"));
        for (auto& p : s.placements) {
            p.name = r.str();
            p.symbol = r.str();
            p.x = r.f64();
            p.y = r.f64();
            p.scaleX = r.f64();
            p.scaleY = r.f64();
            uint8_t pf = r.u8();
            if (pf > 3) r.damaged("a child has unknown flags");
            p.visible = pf & 1;
            p.textField = pf & 2;
            p.from = r.i32();
            p.to = r.i32();
            uint32_t pd = r.count(kDrawingBytes, "drawings");
            p.drawings.reserve(pd);
            for (uint32_t k = 0; k < pd; ++k) p.drawings.push_back(readDrawing(r));
        }
    }
    pkg.sounds.resize(r.count(kSoundBytes, "sounds"));
    for (auto& s : pkg.sounds) {
        s.name = r.str();
        s.file = r.str();
        s.package = pkg.name;
        s.toneHz = r.f64();
        s.toneMs = r.i32();
        uint8_t wave = r.u8();
        if (wave > 3) r.damaged("a sound has an unknown wave");
        s.wave = kWaves[wave];
    }
    if (!r.atEnd()) r.damaged("bytes follow the last sound");
    return pkg;
}

std::string hashOf(std::string_view body) {
    if (sodium_init() < 0) return std::string(kHashBytes, '\0');
    unsigned char h[kHashBytes];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(body.data()), body.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
    auto file = realFileSystem().read(path, kMaxPackageBytes);
    if (!file.ok()) {
        why = file.why;
        return std::nullopt;
    }
    return std::move(file.bytes);
}

}  // namespace

// ---------------------------------------------------------------- public

std::string PackageError::describe() const {
    std::string out = file.empty() ? std::string("<package>") : file;
    if (line > 0) out += ":" + std::to_string(line);
    return out + ": " + message;
}

std::string shapeProblem(const Package& pkg, const std::function<const SymbolDef*(const std::string&)>& outside) {
    std::unordered_map<std::string_view, const SymbolDef*> own;
    for (const auto& s : pkg.symbols) own.emplace(s.linkage, &s);
    auto resolve = [&](const std::string& linkage) -> const SymbolDef* {
        if (linkage.empty()) return nullptr;
        if (auto it = own.find(linkage); it != own.end()) return it->second;
        return outside ? outside(linkage) : nullptr;
    };
    struct Info {
        int state = 0;  // 0 unseen, 1 being built, 2 done
        uint64_t clips = 1;
        int depth = 1;
    };
    std::unordered_map<const SymbolDef*, Info> info;
    struct Step {
        const SymbolDef* s;
        size_t next;
    };
    std::vector<Step> stack;
    for (const auto& root : pkg.symbols) {
        if (info[&root].state == 2) continue;
        info[&root].state = 1;
        stack.push_back({&root, 0});
        while (!stack.empty()) {
            const size_t top = stack.size() - 1;
            const SymbolDef* s = stack[top].s;
            if (stack[top].next < s->placements.size()) {
                const Placement& p = s->placements[stack[top].next++];
                const SymbolDef* c = resolve(p.symbol);
                if (!c) continue;
                Info& ci = info[c];
                if (ci.state == 1) {
                    std::string path;
                    bool on = false;
                    for (const Step& st : stack) {
                        on = on || st.s == c;
                        if (on && st.s != c) path += (path.empty() ? "" : ", ") + inQuotes(st.s->linkage);
                    }
                    return "the symbol " + inQuotes(c->linkage) + " places itself" +
                           (path.empty() ? std::string() : " (through " + path + ")");
                }
                if (ci.state == 0) {
                    ci.state = 1;
                    stack.push_back({c, 0});
                }
                continue;
            }
            uint64_t clips = 1;
            int depth = 1;
            for (const auto& p : s->placements) {
                const SymbolDef* c = resolve(p.symbol);
                const Info* ci = c ? &info[c] : nullptr;
                clips += ci ? ci->clips : 1;
                if (ci) depth = std::max(depth, ci->depth + 1);
                if (clips > kMaxClipsPerInstance)
                    return "creating the symbol " + inQuotes(s->linkage) + " would build more than " +
                           std::to_string(kMaxClipsPerInstance) + " clips";
            }
            if (depth > kMaxNesting)
                return "the symbol " + inQuotes(s->linkage) + " holds symbols placed inside each other more than " +
                       std::to_string(kMaxNesting) + " deep";
            Info& me = info[s];
            me.clips = clips;
            me.depth = depth;
            me.state = 2;
            stack.pop_back();
        }
    }
    return {};
}

std::string validatePackage(const Package& pkg) {
    if (auto p = packageNameProblem(pkg.name); !p.empty()) return p;
    if (pkg.symbols.size() > kMaxItems || pkg.sounds.size() > kMaxItems) return "too many symbols or sounds";
    std::set<std::string_view> seen;
    for (const auto& s : pkg.symbols) {
        if (auto p = symbolProblem(s); !p.empty()) return p;
        if (!seen.insert(s.linkage).second) return "the symbol " + inQuotes(s.linkage) + " is defined twice";
    }
    seen.clear();
    for (const auto& s : pkg.sounds) {
        if (auto p = soundProblem(s); !p.empty()) return p;
        if (!seen.insert(s.name).second) return "the sound " + inQuotes(s.name) + " is defined twice";
    }
    return shapeProblem(pkg);
}

PackageResult parsePackageSource(std::string_view text, std::string_view fileName) {
    PackageResult r;
    r.error.file = std::string(fileName);
    try {
        Package pkg = SourceParser(tokenize(text)).run();
        if (auto p = validatePackage(pkg); !p.empty()) failAt(0, p);
        r.package = std::move(pkg);
    } catch (const Failure& f) {
        r.error.line = f.line;
        r.error.message = f.message;
    } catch (const std::bad_alloc&) {
        r.error.message = "out of memory";
    }
    return r;
}

PackageResult parsePackageFile(const std::string& path) {
    std::string why;
    auto bytes = readWholeFile(path, why);
    if (!bytes) return {std::nullopt, {path, 0, "cannot read the package source: " + why}};
    return parsePackageSource(*bytes, path);
}

std::string compilePackage(const Package& pkg) {
    Writer w;
    writeBody(w, pkg);
    std::string body = w.body();
    Writer h;
    for (char c : kMagic) h.u8(static_cast<uint8_t>(c));
    h.u16(kVersion);
    h.u16(0);
    h.u32(static_cast<uint32_t>(body.size()));
    std::string out = h.raw();
    out += hashOf(body);
    out += body;
    return out;
}

PackageResult readCompiledPackage(std::string_view bytes, std::string_view label, ReadOptions options) {
    PackageResult r;
    r.error.file = std::string(label);
    try {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        if (bytes.size() < kHeaderBytes || std::memcmp(p, kMagic, 4) != 0)
            failAt(0, bytes.empty() ? "the package is empty" : "not a compiled package (no VPKG header)");
        uint16_t version = uint16_t(p[4] | p[5] << 8);
        uint16_t flags = uint16_t(p[6] | p[7] << 8);
        uint32_t length = uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 | uint32_t(p[11]) << 24;
        if (version != kVersion)
            failAt(0, "the package is in compiled format " + std::to_string(version) + "; this program reads format " +
                          std::to_string(kVersion));
        if (flags != 0) failAt(0, "damaged package: unknown header flags");
        if (length != bytes.size() - kHeaderBytes)
            failAt(0, "damaged package: the header says " + std::to_string(length) + " bytes follow, but " +
                          std::to_string(bytes.size() - kHeaderBytes) + " do");
        std::string_view body = bytes.substr(kHeaderBytes);
        if (options.verifyChecksum && hashOf(body) != bytes.substr(12, kHashBytes))
            failAt(0, "damaged package: the checksum does not match");
        Reader rd(reinterpret_cast<const unsigned char*>(body.data()), body.size());
        rd.setStart(reinterpret_cast<const unsigned char*>(body.data()));
        Package pkg = readBody(rd);
        if (auto problem = validatePackage(pkg); !problem.empty()) failAt(0, "damaged package: " + problem);
        r.package = std::move(pkg);
    } catch (const Failure& f) {
        r.error.message = f.message;
    } catch (const std::bad_alloc&) {
        r.error.message = "out of memory";
    }
    return r;
}

PackageResult readCompiledFile(const std::string& path) {
    std::string why;
    auto bytes = readWholeFile(path, why);
    if (!bytes) return {std::nullopt, {path, 0, "cannot read the package: " + why}};
    return readCompiledPackage(*bytes, path);
}

std::vector<std::string> packageFiles(const Package& pkg) {
    std::set<std::string> files;
    auto add = [&](const std::vector<Drawing>& ds) {
        for (const auto& d : ds)
            if (d.kind == Drawing::Kind::Image) files.insert(d.text);
    };
    for (const auto& s : pkg.symbols) {
        add(s.drawings);
        for (const auto& p : s.placements) add(p.drawings);
    }
    for (const auto& s : pkg.sounds)
        if (!s.file.empty()) files.insert(s.file);
    return {files.begin(), files.end()};
}

// ---------------------------------------------------------------- checking

ClassNeeds registeredClassNeeds() {
    ClassNeeds out;
    for (const auto& [name, info] : ClassRegistry::instance().all()) out[name] = info.needs;
    return out;
}

namespace {

struct Catalogue {
    std::map<std::string, std::vector<const SymbolDef*>> symbols;
    std::set<std::string> sounds;

    // The definition a placement in `pkg` would get: its own package's first.
    const SymbolDef* find(const std::string& linkage, const std::string& pkg) const {
        auto it = symbols.find(linkage);
        if (it == symbols.end()) return nullptr;
        for (const SymbolDef* d : it->second)
            if (d->package == pkg) return d;
        return it->second.front();
    }
};

// The missing part of a dot path of instance names below `root`, or empty
// when the whole path is there (on any frame).
std::string missingChild(const Catalogue& cat, const SymbolDef& root, const std::string& path) {
    std::vector<const SymbolDef*> here{&root};
    std::string walked;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        bool last = dot == std::string::npos;
        std::vector<const SymbolDef*> next;
        bool found = false;
        for (const SymbolDef* s : here)
            for (const auto& p : s->placements) {
                if (p.name != part) continue;
                found = true;
                if (last || p.symbol.empty()) continue;
                const SymbolDef* d = cat.find(p.symbol, s->package);
                if (d && std::find(next.begin(), next.end(), d) == next.end() && next.size() < 64) next.push_back(d);
            }
        if (!found) return walked.empty() ? "\"" + part + "\"" : "\"" + part + "\" under \"" + walked + "\"";
        if (last) return {};
        walked += walked.empty() ? part : "." + part;
        if (next.empty()) return "\"" + path.substr(dot + 1) + "\" under \"" + walked + "\" (a plain clip with no children)";
        here = std::move(next);
        start = dot + 1;
    }
}

}  // namespace

std::vector<std::string> checkPackages(const std::vector<Package>& packages, const ClassNeeds& classes) {
    std::vector<std::string> problems;
    Catalogue cat;
    for (const auto& pkg : packages) {
        for (const auto& s : pkg.symbols) cat.symbols[s.linkage].push_back(&s);
        for (const auto& s : pkg.sounds) cat.sounds.insert(s.name);
    }
    auto where = [](const SymbolDef& s) { return "symbol " + inQuotes(s.linkage) + " (package " + s.package + ")"; };
    for (const auto& pkg : packages)
        for (const auto& s : pkg.symbols) {
            if (!s.className.empty() && !classes.count(s.className))
                problems.push_back(where(s) + " names the class " + inQuotes(s.className) + ", which the program does not have");
            for (const auto& p : s.placements)
                if (!p.symbol.empty() && !cat.find(p.symbol, s.package))
                    problems.push_back(where(s) + " places the child " + inQuotes(p.name) + " as the symbol " +
                                       inQuotes(p.symbol) + ", which no package defines");
        }
    for (const auto& pkg : packages)
        if (auto p = shapeProblem(pkg, [&](const std::string& l) { return cat.find(l, pkg.name); }); !p.empty())
            problems.push_back("package " + pkg.name + ": " + p);
    for (const auto& [cls, needs] : classes) {
        std::vector<const SymbolDef*> bound;
        for (const auto& [linkage, defs] : cat.symbols)
            for (const SymbolDef* d : defs)
                if (d->className == cls || (d->className.empty() && d->linkage == cls)) bound.push_back(d);
        for (const auto& need : needs) {
            size_t colon = need.find(':');
            std::string kind = need.substr(0, colon), arg = colon == std::string::npos ? "" : need.substr(colon + 1);
            if (colon == std::string::npos || arg.empty()) {
                problems.push_back("class " + cls + " has the need " + inQuotes(need) +
                                   ", which is not label:, child:, symbol: or sound: with a name");
            } else if (kind == "label") {
                for (const SymbolDef* d : bound)
                    if (!d->frameOf(arg))
                        problems.push_back("class " + cls + " needs the frame label " + inQuotes(arg) + " on " + where(*d) +
                                           ", which has no such label");
            } else if (kind == "child") {
                for (const SymbolDef* d : bound)
                    if (auto miss = missingChild(cat, *d, arg); !miss.empty())
                        problems.push_back("class " + cls + " needs the child " + inQuotes(arg) + " on " + where(*d) +
                                           ": " + miss + " is missing");
            } else if (kind == "symbol") {
                if (!cat.symbols.count(arg))
                    problems.push_back("class " + cls + " needs the symbol " + inQuotes(arg) + ", which no package defines");
            } else if (kind == "sound") {
                if (!cat.sounds.count(arg))
                    problems.push_back("class " + cls + " needs the sound " + inQuotes(arg) + ", which no package defines");
            } else {
                problems.push_back("class " + cls + " has the need " + inQuotes(need) +
                                   ", which is not label:, child:, symbol: or sound: with a name");
            }
        }
    }
    return problems;
}

// ---------------------------------------------------------------- loading

std::optional<LoadReport> installPackage(ClassSpace& space, Package pkg, const std::string& baseDir, std::string* why) {
    std::string problem = validatePackage(pkg);
    if (problem.empty()) problem = shapeProblem(pkg, [&](const std::string& l) { return space.findSymbol(l).get(); });
    if (!problem.empty()) {
        if (why) *why = problem;
        return std::nullopt;
    }
    LoadReport report;
    report.package = pkg.name;
    report.symbols = pkg.symbols.size();
    report.sounds = pkg.sounds.size();
    const auto& reg = ClassRegistry::instance();
    for (auto& s : pkg.symbols) {
        if (!s.className.empty() && !reg.find(s.className)) {
            report.warnings.push_back("package " + pkg.name + ": symbol " + inQuotes(s.linkage) + " names the class " +
                                      inQuotes(s.className) + ", which this program does not have; it is a plain clip");
            s.className.clear();
        }
        s.package = pkg.name;
        space.define(std::move(s));
    }
    for (auto& s : pkg.sounds) {
        s.package = pkg.name;
        space.defineSound(std::move(s));
    }
    space.setBaseDir(pkg.name, baseDir);
    for (const auto& w : report.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    return report;
}

std::string packageFolderFor(const std::string& vpkPath) {
    std::filesystem::path p(vpkPath);
    return (p.parent_path() / p.stem()).string();
}

struct PackageLoader::State {
    std::string label;
    std::string baseDir;
    std::FILE* file = nullptr;
    uint64_t total = 0;
    std::string bytes;
    TimerId poller = 0;
    ~State() {
        if (file) std::fclose(file);
    }
};

PackageLoader::PackageLoader(std::weak_ptr<ClassSpace> space) : space_(std::move(space)) {}

PackageLoader::~PackageLoader() { cancel(); }

// The poller and every posted callback hang on owner_, so cancelling it
// silences them without reaching for a runtime that may be gone.
void PackageLoader::cancel() {
    state_.reset();
    owner_.cancelAll();
}

void PackageLoader::fail(PackageError e) {
    // Only step() has a poller running, and it runs inside the runtime.
    if (state_ && state_->poller) Runtime::current().removePoller(state_->poller);
    state_.reset();
    if (!Runtime::exists()) {
        if (auto cb = onError) cb(e);
        return;
    }
    Runtime::current().scheduler().post(owner_, [this, e] {
        if (auto cb = onError) cb(e);
    });
}

void PackageLoader::load(const std::string& path) {
    cancel();
    state_ = std::make_unique<State>();
    state_->label = path;
    state_->baseDir = packageFolderFor(path);
    if (!Runtime::exists()) return fail({path, 0, "no event loop to load on"});
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail({path, 0, std::filesystem::exists(path, ec) ? "cannot load the package: not a file"
                                                               : "cannot load the package: no such file"});
    state_->total = std::filesystem::file_size(path, ec);
    if (ec) return fail({path, 0, "cannot load the package: " + ec.message()});
    if (state_->total > kMaxPackageBytes) return fail({path, 0, "cannot load the package: larger than 16 MB"});
    state_->file = std::fopen(path.c_str(), "rb");
    if (!state_->file) return fail({path, 0, std::string("cannot load the package: ") + std::strerror(errno)});
    state_->bytes.reserve(state_->total);
    state_->poller = Runtime::current().addPoller(owner_, [this] { step(); });
}

void PackageLoader::step() {
    if (!state_ || !state_->file) return;
    State& st = *state_;
    if (space_.expired()) return fail({st.label, 0, "the class space was unloaded before the package was in"});
    size_t want = static_cast<size_t>(std::min<uint64_t>(std::max<size_t>(chunkBytes, 1), st.total - st.bytes.size()));
    size_t have = st.bytes.size();
    st.bytes.resize(have + want);
    size_t got = want ? std::fread(st.bytes.data() + have, 1, want, st.file) : 0;
    if (got != want) return fail({st.label, 0, "cannot load the package: reading stopped after " +
                                                   std::to_string(have + got) + " of " + std::to_string(st.total) +
                                                   " bytes"});
    uint64_t loaded = st.bytes.size(), total = st.total;
    Runtime::current().scheduler().post(owner_, [this, loaded, total] {
        if (auto cb = onProgress) cb(loaded, total);
    });
    if (loaded < total) return;
    Runtime::current().removePoller(st.poller);
    st.poller = 0;
    std::fclose(st.file);
    st.file = nullptr;
    finish(std::move(st.bytes));
}

void PackageLoader::loadBytes(std::string bytes, std::string baseDir, std::string label) {
    cancel();
    state_ = std::make_unique<State>();
    state_->label = std::move(label);
    state_->baseDir = std::move(baseDir);
    state_->total = bytes.size();
    if (!Runtime::exists()) return fail({state_->label, 0, "no event loop to load on"});
    uint64_t n = bytes.size();
    auto shared = std::make_shared<std::string>(std::move(bytes));
    auto& sched = Runtime::current().scheduler();
    sched.post(owner_, [this, n] {
        if (auto cb = onProgress) cb(n, n);
    });
    sched.post(owner_, [this, shared] {
        if (state_) finish(std::move(*shared));
    });
}

void PackageLoader::finish(std::string bytes) {
    PackageResult r = readCompiledPackage(bytes, state_->label);
    if (!r) return fail(r.error);
    auto space = space_.lock();
    if (!space) return fail({state_->label, 0, "the class space was unloaded before the package was in"});
    std::string why;
    auto installed = installPackage(*space, std::move(*r.package), state_->baseDir, &why);
    space.reset();
    if (!installed) return fail({state_->label, 0, "cannot load the package: " + why});
    state_.reset();
    Runtime::current().scheduler().post(owner_, [this, report = *installed] {
        if (auto cb = onComplete) cb(report);
    });
}

}  // namespace vella

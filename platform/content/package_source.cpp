// The text source (.pkg): a tokenizer, a parser of one statement a line, and
// the text tables that localised blocks take their words from.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/content/package.h"
#include "platform/content/package_rules.h"

#include <nlohmann/json.hpp>

namespace vella {

using namespace pkg;

namespace {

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
    SourceParser(std::vector<SourceLine> lines, const SourceOptions& options) : lines_(std::move(lines)), options_(options) {}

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
            } else if (kw == "symbol" || kw == "sound" || kw == "texts") {
                if (!packageLine) a.fail("the file must start with 'package NAME'");
                if (kw == "symbol") symbol(a);
                else if (kw == "sound") sound(a);
                else texts(a);
            } else {
                a.fail("unknown statement " + inQuotes(kw) + " (expected package, texts, symbol or sound)");
            }
        }
        if (!packageLine) failAt(lines_.empty() ? 1 : lines_.front().number, "the file must start with 'package NAME'");
        placeInstances();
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
        if (a.opens()) {
            Template t = templateAt(a, b.def.linkage);
            if (!t.params.empty()) {
                const std::string linkage = b.def.linkage;
                auto& kept = templates_[linkage] = std::move(t);
                at_ = kept.end;
                // The symbol itself is the instance with every default.
                std::map<std::string, Token> none;
                symbolFrom(linkage, kept, none, a.line());
                return;
            }
        }
        // Its place is kept, so it comes before the symbols of its inline children.
        const size_t at = pkg_.symbols.size();
        pkg_.symbols.emplace_back();
        if (a.opens()) block(a, "symbol " + inQuotes(b.def.linkage), [&](Args& s) { symbolStatement(b, s); });
        b.close();
        pkg_.symbols[at] = std::move(b.def);
    }

    // ------------------------------------------------ parameterised symbols
    //
    // A symbol whose block starts with "param NAME DEFAULT" lines is written
    // once and placed with its own values: "child a7 symbol lv_button n "7"".
    // "$NAME" anywhere in its block stands for the value. Each set of values
    // becomes a symbol of its own (LINKAGE~1, ~2, ... in order of first use).
    struct Template {
        size_t begin = 0, end = 0;  // the block's lines, up to and with its '}'
        int line = 0;
        std::vector<std::pair<std::string, Token>> params;
    };
    struct Pending {
        std::string owner;  // the symbol holding the placement
        size_t placement;
        std::vector<std::pair<std::string, Token>> args;
        int line;
    };

    // The block opened on the line before at_, and its params when it has any.
    Template templateAt(const Args& opener, const std::string& linkage) {
        Template t;
        t.begin = at_;
        t.line = opener.line();
        int depth = 1;
        size_t k = at_;
        for (; k < lines_.size(); ++k) {
            const SourceLine& l = lines_[k];
            if (l.tokens.size() == 1 && l.tokens[0].kind == Token::Close) {
                if (--depth == 0) break;
            } else if (l.tokens.back().kind == Token::Open) {
                ++depth;
            } else if (depth == 1 && l.tokens[0].kind == Token::Word && l.tokens[0].text == "param") {
                Args p(l);
                p.word("param");
                std::string n = p.word("the parameter's name");
                static const std::set<std::string> taken{"symbol", "at", "scale", "hidden", "on"};
                if (taken.count(n)) p.fail(inQuotes(n) + " is a child attribute, not a parameter name");
                if (n.empty() || n[0] == '$') p.fail("write a parameter's name without '$'");
                for (const auto& [have, _] : t.params)
                    if (have == n) p.fail("the parameter " + inQuotes(n) + " is given twice in " + inQuotes(linkage));
                Token value = p.next("the parameter's default value");
                p.done();
                t.params.emplace_back(n, value);
            }
        }
        if (k >= lines_.size()) failAt(opener.line(), "symbol " + inQuotes(linkage) + " opened here is never closed");
        t.end = k + 1;
        return t;
    }

    // The template's lines with its values in place of "$NAME" (and without its param lines).
    std::vector<SourceLine> substituted(const Template& t, const std::map<std::string, Token>& args) {
        std::vector<SourceLine> out;
        for (size_t k = t.begin; k < t.end; ++k) {
            SourceLine l = lines_[k];
            if (l.tokens[0].kind == Token::Word && l.tokens[0].text == "param" && l.tokens.back().kind != Token::Open)
                continue;
            for (Token& tok : l.tokens) {
                if (tok.kind != Token::Word || tok.text.size() < 2 || tok.text[0] != '$') continue;
                const std::string n = tok.text.substr(1);
                if (auto it = args.find(n); it != args.end()) {
                    tok = it->second;
                    continue;
                }
                auto def = std::find_if(t.params.begin(), t.params.end(), [&](auto& p) { return p.first == n; });
                if (def == t.params.end()) failAt(l.number, "the parameter " + inQuotes(tok.text) + " is not declared");
                tok = def->second;
            }
            out.push_back(std::move(l));
        }
        return out;
    }

    // Builds the symbol `linkage` from a template and values, as if written out.
    void symbolFrom(const std::string& linkage, const Template& t, const std::map<std::string, Token>& args, int line) {
        std::vector<SourceLine> lines = substituted(t, args);
        std::swap(lines, lines_);
        const size_t saved = at_;
        at_ = 0;
        SymbolBuild b;
        b.openLine = line;
        b.def.linkage = linkage;
        if (pkg_.symbols.size() >= kMaxItems || ++total_ > 8 * kMaxItems)
            failAt(line, "the package holds too many entries");
        const size_t at = pkg_.symbols.size();
        pkg_.symbols.emplace_back();
        SourceLine opener{t.line, {Token{Token::Word, "symbol"}, Token{Token::Open, "{"}}};
        Args a(opener);
        block(a, "symbol " + inQuotes(linkage), [&](Args& s) { symbolStatement(b, s); });
        b.close();
        pkg_.symbols[at] = std::move(b.def);
        std::swap(lines, lines_);
        at_ = saved;
    }

    // Points every placement given values at the symbol for those values.
    void placeInstances() {
        for (size_t next = 0; next < pending_.size(); ++next) {
            Pending p = pending_[next];
            const SymbolDef* owner = nullptr;
            for (const auto& s : pkg_.symbols)
                if (s.linkage == p.owner) owner = &s;
            const std::string base = owner->placements[p.placement].symbol;
            auto t = templates_.find(base);
            if (t == templates_.end())
                failAt(p.line, "the symbol " + inQuotes(base) + " takes no values (this package declares no 'param' in it)");
            std::map<std::string, Token> args;
            std::string key = base;
            for (const auto& arg : p.args) {
                const auto& [n, v] = arg;
                // Through `arg`: clang before 16 cannot capture a structured binding.
                if (std::none_of(t->second.params.begin(), t->second.params.end(),
                                 [&](auto& q) { return q.first == arg.first; })) {
                    std::string known;
                    for (const auto& q : t->second.params) known += (known.empty() ? "" : ", ") + q.first;
                    failAt(p.line, "the symbol " + inQuotes(base) + " has no parameter " + inQuotes(n) + " (it takes " +
                                       known + ")");
                }
                args[n] = v;
            }
            bool defaults = true;
            for (const auto& [n, def] : t->second.params) {
                const Token& v = args.count(n) ? args[n] : def;
                if (v.kind != def.kind || v.text != def.text) defaults = false;
                key += std::string(1, '\0') + (v.kind == Token::String ? "\"" : "") + v.text;
            }
            std::string linkage = base;
            if (!defaults) {
                auto [it, fresh] = instances_.try_emplace(key);
                if (fresh) {
                    int& n = instanceCount_[base];
                    do linkage = base + "~" + std::to_string(++n);
                    while (linkages_.count(linkage));
                    linkages_[linkage] = p.line;
                    it->second = linkage;
                    symbolFrom(linkage, t->second, args, p.line);
                }
                linkage = it->second;
            }
            for (auto& s : pkg_.symbols)
                if (s.linkage == p.owner) s.placements[p.placement].symbol = linkage;
        }
    }

    // ------------------------------------------------ text tables

    void texts(Args& a) {
        if (!tableName_.empty()) a.fail("a package takes one text table");
        tableName_ = a.text("the text table's file");
        if (auto p = pathProblem(tableName_); !p.empty()) a.fail(p);
        a.done();
        a.noBlock("texts");
        std::optional<std::string> json = options_.readFile ? options_.readFile(tableName_) : std::nullopt;
        if (!json) failAt(a.line(), "cannot read the text table " + inQuotes(tableName_), PackageErrorKind::Unreadable);
        PackageError e = parseTextTable(*json, tableName_, table_);
        if (e.kind != PackageErrorKind::None) failAt(a.line(), e.describe(), e.kind);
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
        } else if (kw == "localised" && !a.opens() && !a.more()) {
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
                   "rect, roundrect, ellipse, text, image, hit, child or field)");
        }
    }

    static std::optional<Drawing::Kind> drawingKind(const std::string& kw) {
        if (kw == "rect") return Drawing::Kind::Rect;
        if (kw == "roundrect") return Drawing::Kind::RoundRect;
        if (kw == "ellipse") return Drawing::Kind::Ellipse;
        if (kw == "text") return Drawing::Kind::Text;
        if (kw == "image") return Drawing::Kind::Image;
        if (kw == "hit") return Drawing::Kind::Hit;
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
        bool fit = false, middle = false;
        while (a.more()) {
            std::string key = a.word("an attribute");
            seenOnce(seen, key, a);
            if (shape && key == "fill") d.fill = a.colour("a colour");
            else if (shape && key == "line") d.line = a.colour("a colour");
            else if (shape && key == "width") d.lineWidth = a.number("the line width", 0, 1000);
            else if (kind == Drawing::Kind::RoundRect && key == "radius") d.radius = a.number("the radius", 0, kMaxCoord);
            else if (kind == Drawing::Kind::Text && styleAttr(key, a, d.style)) {
            } else if (kind == Drawing::Kind::Text && (key == "fit" || key == "middle")) {
                (key == "fit" ? fit : middle) = true;
            } else if (key == "on") {
                if (!b) a.fail("a child's own drawings show on every frame; 'on' has no meaning here");
                auto [from, to] = a.span();
                d.from = from;
                d.to = to;
                b->usesSpan(from, to, a.line());
            } else {
                a.fail(inQuotes(key) + " has no meaning on " + (kind == Drawing::Kind::Image ? "an " : "a ") + kindName(kind) +
                       (kind == Drawing::Kind::Text ? " (size, color, align, bold, nowrap, fit, middle, on)"
                        : kind == Drawing::Kind::Image || kind == Drawing::Kind::Hit ? " (on)"
                        : kind == Drawing::Kind::RoundRect ? " (fill, line, width, radius, on)"
                                                           : " (fill, line, width, on)"));
            }
        }
        if (fit || middle) placeText(d, "", fit, middle);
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
        // Other words name a value for a parameterised symbol, checked once
        // the symbol is known.
        std::vector<std::pair<std::string, Token>> values;
        const auto noMeaning = [&](const std::string& key) {
            a.fail(inQuotes(key) + " has no meaning on a child (symbol, at, scale, hidden, on)");
        };
        while (a.more()) {
            std::string key = a.word("an attribute");
            if (childAttr(key, a, p, b, seen)) continue;
            seenOnce(seen, key, a);
            if (!a.more()) noMeaning(key);
            values.emplace_back(key, a.next("a value"));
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
                } else if (kw == "localised" && (s.opens() || s.more())) {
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
        if (!values.empty() && p.symbol.empty()) noMeaning(values[0].first);
        checkChildName(b, p, a);
        if (!values.empty()) pending_.push_back({b.def.linkage, b.def.placements.size(), std::move(values), a.line()});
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

    // Fits a text to its box with the text engine ("fit": the largest size up
    // to its own; "middle": its lines centred in the box's height).
    void placeText(Drawing& d, const std::string& language, bool fit, bool middle) const {
        double height = d.style.size * 1.4;  // one line, when nothing can measure
        if (options_.fit) {
            TextFit f = options_.fit(d.text, d.style, d.box.w, fit ? d.box.h : HUGE_VAL, language);
            if (fit) d.style.size = f.size;
            height = f.height;
        }
        if (middle) {
            double y0 = std::max(0.0, (d.box.h - height) / 2);
            d.box.y += y0;
            d.box.h -= y0;
        }
    }

    // "localised X Y W H style {" then "LANGUAGE "TEXT"" lines, or
    // "localised X Y W H style key KEY [with NAME VALUE]..." from the text
    // table: frame k is labelled with the k-th language and shows its text.
    void localisedBlock(SymbolBuild& b, Args& a) {
        if (b.hasLocalised) a.fail("a symbol takes one localised block");
        b.hasLocalised = true;
        b.def.localised = true;
        Drawing proto;
        proto.kind = Drawing::Kind::Text;
        proto.box = box(a);
        std::set<std::string> seen;
        bool fit = false, middle = false;
        std::string key;
        std::vector<std::pair<std::string, std::string>> with;
        while (a.more()) {
            std::string attr = a.word("an attribute");
            if (attr != "with") seenOnce(seen, attr, a);
            if (styleAttr(attr, a, proto.style)) continue;
            if (attr == "fit") fit = true;
            else if (attr == "middle") middle = true;
            else if (attr == "key") key = a.name("a text key");
            else if (attr == "with") {
                std::string n = a.word("the name of a value");
                with.emplace_back("{" + n + "}", a.next("a value").text);
            } else
                a.fail(inQuotes(attr) + " has no meaning on a localised block (size, color, align, bold, nowrap, fit, "
                                        "middle, key, with)");
        }
        int frame = 0;
        auto add = [&](const std::string& language, std::string words, const Args& at) {
            if (frame >= kMaxFrames) at.fail("a localised block takes at most 100000 languages");
            ++frame;
            countItem(b.def.drawings.size(), at);
            b.addLabel(frame, language, at.line());
            for (const auto& [name, value] : with)
                for (size_t k = words.find(name); k != std::string::npos; k = words.find(name, k + value.size()))
                    words.replace(k, name.size(), value);
            Drawing d = proto;
            d.text = std::move(words);
            d.from = d.to = frame;
            placeText(d, language, fit, middle);
            b.def.drawings.push_back(std::move(d));
        };
        if (!key.empty()) {
            a.noBlock("a localised line with a key");
            if (tableName_.empty()) a.fail("the key " + inQuotes(key) + " needs a text table ('texts \"FILE\"')");
            auto row = table_.texts.find(key);
            if (row == table_.texts.end())
                failAt(a.line(), "the text table " + inQuotes(tableName_) + " has no key " + inQuotes(key),
                       PackageErrorKind::MissingText);
            for (const auto& language : table_.languages) add(language, row->second.at(language), a);
            return;
        }
        if (!with.empty()) a.fail("'with' fills in the text of a key");
        if (!a.opens()) a.fail("a localised block takes its texts in a block or from a 'key'");
        block(a, "the localised block", [&](Args& s) {
            std::string language = s.name("a language");
            std::string words = s.text("the text");
            s.done();
            s.noBlock("a language line");
            add(language, std::move(words), s);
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
                    if (!isWave(s.wave)) a.fail("the wave " + inQuotes(s.wave) + " is not sine, square, triangle or noise");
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
    const SourceOptions& options_;
    std::map<std::string, Template> templates_;
    std::vector<Pending> pending_;
    std::map<std::string, std::string> instances_;  // base and values -> linkage
    std::map<std::string, int> instanceCount_;
    std::string tableName_;
    TextTable table_;
    size_t at_ = 0;
    size_t total_ = 0;
    Package pkg_;
    std::map<std::string, int> linkages_, sounds_;
};

}  // namespace

PackageResult parsePackageSource(std::string_view text, std::string_view fileName, const SourceOptions& options) {
    PackageResult r;
    r.error.file = std::string(fileName);
    try {
        Package pkg = SourceParser(tokenize(text), options).run();
        if (auto p = rulesProblem(pkg); !p.empty()) failAt(0, p, PackageErrorKind::Invalid);
        if (auto p = shapeProblem(pkg); !p.empty()) failAt(0, p, PackageErrorKind::Shape);
        r.package = std::move(pkg);
    } catch (const Failure& f) {
        r.error.kind = f.kind;
        r.error.line = f.line;
        r.error.message = f.message;
    } catch (const std::bad_alloc&) {
        r.error.kind = PackageErrorKind::OutOfMemory;
        r.error.message = "out of memory";
    }
    return r;
}

PackageResult parsePackageFile(const std::string& path, SourceOptions options) {
    std::string why;
    auto bytes = readWholeFile(path, why);
    if (!bytes)
        return {std::nullopt, {PackageErrorKind::Unreadable, path, 0, "cannot read the package source: " + why}};
    if (!options.readFile) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        options.readFile = [folder](const std::string& name) -> std::optional<std::string> {
            std::string ignored;
            return readWholeFile((folder / name).string(), ignored);
        };
    }
    return parsePackageSource(*bytes, path, options);
}

PackageError parseTextTable(std::string_view json, std::string_view fileName, TextTable& out) {
    PackageError e;
    e.file = std::string(fileName);
    auto fail = [&](PackageErrorKind kind, std::string message) {
        e.kind = kind;
        e.message = std::move(message);
        return e;
    };
    out = {};
    if (json.size() > kMaxPackageBytes) return fail(PackageErrorKind::Invalid, "the text table is larger than 16 MB");
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail(PackageErrorKind::Syntax, "the text table is not a JSON object");
    const auto langs = doc.find("languages");
    const auto texts = doc.find("texts");
    if (langs == doc.end() || !langs->is_array() || langs->empty() || texts == doc.end() || !texts->is_object())
        return fail(PackageErrorKind::Syntax, "a text table is {\"languages\": [...], \"texts\": {KEY: {LANGUAGE: TEXT}}}");
    for (const auto& l : *langs) {
        if (!l.is_string()) return fail(PackageErrorKind::Syntax, "a language is not a name in quotes");
        const std::string name = l.get<std::string>();
        if (auto p = nameProblem(name, "a language"); !p.empty()) return fail(PackageErrorKind::Invalid, p);
        if (std::find(out.languages.begin(), out.languages.end(), name) != out.languages.end())
            return fail(PackageErrorKind::Invalid, "the language " + inQuotes(name) + " is listed twice");
        out.languages.push_back(name);
    }
    for (const auto& [key, row] : texts->items()) {
        if (auto p = nameProblem(key, "a text key"); !p.empty()) return fail(PackageErrorKind::Invalid, p);
        if (!row.is_object()) return fail(PackageErrorKind::Syntax, "the key " + inQuotes(key) + " is not {LANGUAGE: TEXT}");
        auto& words = out.texts[key];
        for (const auto& language : out.languages) {
            auto t = row.find(language);
            if (t == row.end() || !t->is_string() || t->get_ref<const std::string&>().empty())
                return fail(PackageErrorKind::MissingText,
                            "the key " + inQuotes(key) + " has no text in " + language);
            const std::string& text = t->get_ref<const std::string&>();
            if (text.size() > kMaxTextBytes) return fail(PackageErrorKind::Invalid, "the text of " + inQuotes(key) + " in " + language + " is longer than 64 KB");
            words[language] = text;
        }
        for (const auto& [language, _] : row.items())
            if (!words.count(language))
                return fail(PackageErrorKind::Invalid, "the key " + inQuotes(key) + " has a text in " + inQuotes(language) +
                                                           ", which the table does not list");
    }
    return e;
}

}  // namespace vella

// Package sources, the compiled form, the checker (in process and through vpack), and loading into class spaces.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/package.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "tests/run_command.h"

using namespace vella;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "vella-pkg-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        fs::path p = path / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Package parse(const std::string& src) {
    PackageResult r = parsePackageSource(src, "test.pkg");
    EXPECT_TRUE(r) << r.error.describe();
    return r ? *r.package : Package{};
}

const SymbolDef* symbolNamed(const Package& p, const std::string& linkage) {
    for (const auto& s : p.symbols)
        if (s.linkage == linkage) return &s;
    return nullptr;
}

// Everything the format can say, files included.
const char* const kRich = R"(# a comment line
package rich   # a comment after a statement

symbol panel {
    class Panel
    frames 4
    autoplay
    label 1 "closed"
    label 3 "game page"
    rect -5 0 400 300.5 fill 102030 line ffffff80 width 1.5
    roundrect 0 0 10 10 radius 3 on 2
    ellipse 1 2 3 4 fill black on 2-end
    text 0 0 100 20 "say \"hi\"\n\u{1F600}" size 12 color ff0000 align right bold nowrap on 3-4
    image 0 0 64 64 "art/door.png" on 4
    child btn symbol button at 10 20 scale 2 0.5 hidden on 2-3
    child plain at 1 1 {
        rect 0 0 5 5 fill white
        image 0 0 5 5 "art/dot.png"
    }
    child txt1 at 50 60 {
        class LocalisedLabel
        localised 0 0 200 30 size 20 align center {
            english "Play"
            arabic  "العب"
            "chineseT" "開始"
        }
    }
    field VerTxt 10 280 120 16 "v1.0" size 10 color white
}

symbol button
sound click tone hz 880 ms 60 wave square
sound beep tone
sound music file "sounds/main loop.ogg"
)";

TEST(PackageSource, LocalisedBlockBecomesOneLabelledFramePerLanguage) {
    Package p = parse(R"(package p
symbol caption {
    localised 0 0 300 40 size 20 color ffffff align center {
        english  "Settings"
        arabic   "الإعدادات"
        Hindi    "सेटिंग्स"
    }
})");
    const SymbolDef* s = symbolNamed(p, "caption");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->localised);
    EXPECT_EQ(s->frames, 3);
    ASSERT_EQ(s->labels.size(), 3u);
    const char* langs[] = {"english", "arabic", "Hindi"};
    const char* texts[] = {"Settings", "الإعدادات", "सेटिंग्स"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s->frameOf(langs[k]), k + 1);
        const Drawing& d = s->drawings[k];
        EXPECT_EQ(d.kind, Drawing::Kind::Text);
        EXPECT_EQ(d.text, texts[k]);
        EXPECT_EQ(d.from, k + 1);
        EXPECT_EQ(d.to, k + 1);
        EXPECT_EQ(d.style.size, 20);
        EXPECT_EQ(d.style.align, TextAlign::Center);
        EXPECT_EQ(d.box, (Rect{0, 0, 300, 40}));
    }
}

TEST(PackageSource, ReadsEveryStatementIntoTheSymbol) {
    Package p = parse(kRich);
    EXPECT_EQ(p.name, "rich");
    const SymbolDef* s = symbolNamed(p, "panel");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->className, "Panel");
    EXPECT_EQ(s->package, "rich");
    EXPECT_EQ(s->frames, 4);
    EXPECT_TRUE(s->autoplay);
    EXPECT_EQ(s->frameOf("game page"), 3);
    ASSERT_EQ(s->drawings.size(), 5u);
    EXPECT_EQ(s->drawings[0].box, (Rect{-5, 0, 400, 300.5}));
    EXPECT_EQ(s->drawings[0].line, (Color{255, 255, 255, 128}));
    EXPECT_EQ(s->drawings[0].lineWidth, 1.5);
    EXPECT_EQ(s->drawings[2].to, INT_MAX);
    const Drawing& t = s->drawings[3];
    EXPECT_EQ(t.text, "say \"hi\"\n\xF0\x9F\x98\x80");
    EXPECT_EQ(t.style.color, (Color{255, 0, 0, 255}));
    EXPECT_TRUE(t.style.bold);
    EXPECT_FALSE(t.style.wrap);
    EXPECT_EQ(s->drawings[4].text, "art/door.png");

    ASSERT_EQ(s->placements.size(), 4u);
    const Placement& btn = s->placements[0];
    EXPECT_EQ(btn.symbol, "button");
    EXPECT_EQ(btn.x, 10);
    EXPECT_EQ(btn.scaleX, 2);
    EXPECT_EQ(btn.scaleY, 0.5);
    EXPECT_FALSE(btn.visible);
    EXPECT_EQ(btn.from, 2);
    EXPECT_EQ(btn.to, 3);
    EXPECT_EQ(s->placements[1].drawings.size(), 2u);

    // The localised child is a symbol of its own, bound to its class.
    const Placement& label = s->placements[2];
    EXPECT_EQ(label.symbol, "panel/txt1");
    EXPECT_TRUE(label.drawings.empty());
    const SymbolDef* inner = symbolNamed(p, "panel/txt1");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->className, "LocalisedLabel");
    EXPECT_TRUE(inner->localised);
    EXPECT_EQ(inner->frameOf("chineseT"), 3);

    const Placement& field = s->placements[3];
    EXPECT_TRUE(field.textField);
    EXPECT_EQ(field.x, 10);
    EXPECT_EQ(field.y, 280);
    ASSERT_EQ(field.drawings.size(), 1u);
    EXPECT_EQ(field.drawings[0].box, (Rect{0, 0, 120, 16}));
    EXPECT_EQ(field.drawings[0].text, "v1.0");

    ASSERT_EQ(p.sounds.size(), 3u);
    EXPECT_EQ(p.sounds[0].toneHz, 880);
    EXPECT_EQ(p.sounds[0].wave, "square");
    EXPECT_EQ(p.sounds[1].toneHz, 440);  // the defaults
    EXPECT_EQ(p.sounds[1].toneMs, 120);
    EXPECT_EQ(p.sounds[2].file, "sounds/main loop.ogg");
    EXPECT_EQ(packageFiles(p), (std::vector<std::string>{"art/door.png", "art/dot.png", "sounds/main loop.ogg"}));
}

TEST(PackageSource, FrameCountCoversLabelsAndSpansWhenNotGiven) {
    Package p = parse("package p\nsymbol a {\n label 2 \"x\"\n rect 0 0 1 1 on 5-7\n child c on 9-end\n}\n");
    EXPECT_EQ(p.symbols[0].frames, 9);
}

TEST(PackageSource, RejectsBadSourcesWithTheLineAndTheReason) {
    struct Case {
        const char* src;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"symbol a\n", 1, "must start with 'package NAME'"},
        {"package a b\n", 1, "unexpected \"b\""},
        {"package ../x\n", 1, "only letters"},
        {"package p\npackage q\n", 2, "named twice"},
        {"package p\nwidget w\n", 2, "unknown statement \"widget\""},
        {"package p\nsymbol a {\n rect 0 0 1 1\n", 2, "never closed"},
        {"package p\nsymbol a {\n}\n}\n", 4, "closes nothing"},
        {"package p\nsymbol a { rect 0 0 1 1 }\n", 2, "'{' must end the line that opens a block"},
        {"package p\nsymbol a {\n rect 0 0 1 1 }\n}\n", 3, "'}' must stand on a line of its own"},
        {"package p\nsymbol a\nsymbol a\n", 3, "defined twice (first on line 2)"},
        {"package p\nsymbol a/b\n", 2, "may not hold '/'"},
        {"package p\nsymbol a {\n frames 2\n label 3 x\n}\n", 4, "reaches frame 3, but the symbol has 2 frames"},
        {"package p\nsymbol a {\n label 1 x\n label 2 x\n}\n", 4, "given twice"},
        {"package p\nsymbol a {\n label 1 x\n label 1 y\n}\n", 4, "already has the label \"x\""},
        {"package p\nsymbol a {\n rect 0 0 1 1 align center\n}\n", 3, "\"align\" has no meaning on a rect"},
        {"package p\nsymbol a {\n rect 0 0 -1 1\n}\n", 3, "the width -1 is out of range"},
        {"package p\nsymbol a {\n rect 0 0 1 nan\n}\n", 3, "expected the height (a number)"},
        {"package p\nsymbol a {\n rect 0 0 1 1 fill #ff0000\n}\n", 3, "expected a colour"},
        {"package p\nsymbol a {\n rect 0 0 1 1 fill red\n}\n", 3, "RRGGBB"},
        {"package p\nsymbol a {\n rect 0 0 1 1 on 3-2\n}\n", 3, "ends before it starts"},
        {"package p\nsymbol a {\n rect 0 0 1 1 fill none fill none\n}\n", 3, "\"fill\" is given twice"},
        {"package p\nsymbol a {\n text 0 0 1 1 \"open\n}\n", 3, "not closed on its line"},
        {"package p\nsymbol a {\n text 0 0 1 1 \"\\q\"\n}\n", 3, "unknown escape \\q"},
        {"package p\nsymbol a {\n text 0 0 1 1 \"\\u{D800}\"\n}\n", 3, "not a character"},
        {"package p\nsymbol a {\n text 0 0 1 1 \"\xC3\x28\"\n}\n", 3, "not valid UTF-8"},
        {"package p\nsymbol a {\n image 0 0 1 1 \"../secret.png\"\n}\n", 3, "'..'"},
        {"package p\nsymbol a {\n image 0 0 1 1 \"/etc/passwd\"\n}\n", 3, "relative to the package"},
        {"package p\nsymbol a {\n child c {\n  child d\n }\n}\n", 4, "unknown statement \"child\" in a child"},
        {"package p\nsymbol a {\n child c {\n  rect 0 0 1 1 on 2\n }\n}\n", 4, "'on' has no meaning here"},
        {"package p\nsymbol a {\n child c {\n  class LocalisedLabel\n }\n}\n", 4, "only with a localised block"},
        {"package p\nsymbol a {\n child c on 1-3\n child c on 3\n}\n", 4, "placed twice on the same frames"},
        {"package p\nsymbol a {\n localised 0 0 1 1 {\n }\n}\n", 3, "at least one language"},
        {"package p\nsymbol a {\n localised 0 0 1 1 {\n  english \"a\"\n  english \"b\"\n }\n}\n", 5, "given twice"},
        {"package p\nsymbol a {\n localised 0 0 1 1 {\n  english\n }\n}\n", 4, "expected the text"},
        {"package p\nsymbol a {\n localised 0 0 1 1 { \n  english \"a\"\n }\n localised 0 0 1 1 {\n  x \"b\"\n }\n}\n",
         6, "one localised block"},
        {"package p\nsound s tone hz 0\n", 2, "the pitch 0 is out of range"},
        {"package p\nsound s tone wave sawtooth\n", 2, "not sine, square"},
        {"package p\nsound s beep\n", 2, "'tone ...' or 'file"},
        {"package p\nsound s tone\nsound s tone\n", 3, "defined twice"},
        {"package p\nsymbol a {\n frames 100001\n}\n", 3, "out of range"},
        {"package p\n\x01\n", 2, "control character"},
    };
    for (const Case& c : cases) {
        PackageResult r = parsePackageSource(c.src, "bad.pkg");
        ASSERT_FALSE(r) << c.src;
        EXPECT_EQ(r.error.kind, PackageErrorKind::Syntax) << c.src << "\n" << r.error.describe();
        EXPECT_EQ(r.error.line, c.line) << c.src << "\n" << r.error.describe();
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << c.src << "\n" << r.error.describe();
        EXPECT_EQ(r.error.describe().rfind("bad.pkg:" + std::to_string(c.line) + ": ", 0), 0u) << r.error.describe();
    }
}

TEST(PackageSource, ValidatesLimitsOfWhatReachesTheGame) {
    Package p = parse(kRich);
    struct Case {
        const char* why;
        std::function<void(Package&)> damage;
    };
    const Case cases[] = {
        {"a linkage name is empty", [](Package& q) { q.symbols[0].linkage.clear(); }},
        {"defined twice", [](Package& q) { q.symbols[1].linkage = q.symbols[0].linkage; }},
        {"outside the symbol's", [](Package& q) { q.symbols[0].labels[0].frame = 99; }},
        {"past the last frame", [](Package& q) { q.symbols[0].drawings[0].from = 5; }},
        {"box out of range", [](Package& q) { q.symbols[0].drawings[0].box.w = -1; }},
        {"position or scale", [](Package& q) { q.symbols[0].placements[0].x = 1e300; }},
        {"the file name", [](Package& q) { q.sounds[2].file = "a/../../b"; }},
        {"text size", [](Package& q) { q.symbols[0].drawings[3].style.size = 0; }},
    };
    EXPECT_EQ(validatePackage(p), "");
    for (const Case& c : cases) {
        Package q = p;
        c.damage(q);
        EXPECT_NE(validatePackage(q).find(c.why), std::string::npos) << c.why << ": " << validatePackage(q);
    }
}

TEST(PackageSource, RefusesShapesThatCannotBeBuilt) {
    auto chain = [](int n, int copies) {
        std::string src = "package p\nsymbol s0\n";
        for (int k = 1; k <= n; ++k) {
            src += "symbol s" + std::to_string(k) + " {\n";
            for (int c = 0; c < copies; ++c)
                src += " child c" + std::to_string(c) + " symbol s" + std::to_string(k - 1) + "\n";
            src += "}\n";
        }
        return src;
    };
    struct Case {
        std::string src;
        const char* says;  // empty: fine
    };
    const Case cases[] = {
        {"package p\nsymbol a {\n child me symbol a\n}\n", "the symbol \"a\" places itself"},
        {"package p\nsymbol a {\n child x symbol b\n}\nsymbol b {\n child y symbol c\n}\nsymbol c {\n child z symbol a\n}\n",
         "places itself (through \"b\", \"c\")"},
        {chain(63, 1), ""},
        {chain(64, 1), "more than 64 deep"},
        {chain(19, 2), ""},
        {chain(20, 2), "would build more than 1048576 clips"},
    };
    for (const Case& c : cases) {
        PackageResult r = parsePackageSource(c.src, "shape.pkg");
        if (!*c.says) {
            EXPECT_TRUE(r) << r.error.describe();
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error.kind, PackageErrorKind::Shape) << r.error.message;
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << r.error.message;
    }
}

// ------------------------------------------------------------ parameterised symbols

const char* const kButtons = R"(package p
symbol button {
    param label "?"
    param fill 3567b5
    param lit 1
    frames 2
    roundrect 0 0 100 50 fill $fill
    text 0 0 100 50 $label
    rect 0 0 1 1 on $lit
}
symbol row {
    child a1 symbol button label "1"
    child a2 symbol button label "2" fill c03030 at 120 0
    child a3 symbol button label "1"
    child a4 symbol button
    child a5 symbol button lit 2
}
)";

TEST(PackageSource, ParameterisedSymbolsArePlacedWithTheirOwnValues) {
    Package p = parse(kButtons);
    const SymbolDef* row = symbolNamed(p, "row");
    ASSERT_NE(row, nullptr);
    auto placed = [&](const char* child) -> const SymbolDef* {
        for (const auto& pl : row->placements)
            if (pl.name == child) return symbolNamed(p, pl.symbol);
        return nullptr;
    };
    struct Case {
        const char* child;
        const char* text;
        Color fill;
        int litFrame;
    };
    const Case cases[] = {{"a1", "1", {0x35, 0x67, 0xb5, 255}, 1}, {"a2", "2", {0xc0, 0x30, 0x30, 255}, 1},
                          {"a3", "1", {0x35, 0x67, 0xb5, 255}, 1}, {"a4", "?", {0x35, 0x67, 0xb5, 255}, 1},
                          {"a5", "?", {0x35, 0x67, 0xb5, 255}, 2}};
    for (const Case& c : cases) {
        const SymbolDef* s = placed(c.child);
        ASSERT_NE(s, nullptr) << c.child;
        ASSERT_EQ(s->drawings.size(), 3u) << c.child;
        EXPECT_EQ(s->frames, 2) << c.child;
        EXPECT_EQ(s->drawings[0].fill, c.fill) << c.child;
        EXPECT_EQ(s->drawings[1].text, c.text) << c.child;
        EXPECT_EQ(s->drawings[2].from, c.litFrame) << c.child;
    }
    // One symbol a set of values; the defaults are the symbol itself.
    EXPECT_EQ(placed("a1"), placed("a3"));
    EXPECT_EQ(placed("a4")->linkage, "button");
    EXPECT_EQ(p.symbols.size(), 5u);
    EXPECT_EQ(row->placements[1].x, 120);
    // The compiled form holds plain symbols.
    PackageResult back = readCompiledPackage(compilePackage(p));
    ASSERT_TRUE(back) << back.error.describe();
    EXPECT_EQ(*back.package, p);
}

TEST(PackageSource, RejectsValuesASymbolDoesNotTake) {
    struct Case {
        std::string src;
        int line;
        const char* says;
    };
    const std::string button = "package p\nsymbol button {\n param label \"?\"\n text 0 0 1 1 $label\n}\n";
    const Case cases[] = {
        {button + "symbol r {\n child x symbol button colour red\n}\n", 7, "has no parameter \"colour\" (it takes label)"},
        {button + "symbol plain\nsymbol r {\n child x symbol plain label \"1\"\n}\n", 8, "takes no values"},
        {button + "symbol r {\n child x label \"1\"\n}\n", 7, "\"label\" has no meaning on a child"},
        {"package p\nsymbol b {\n param n 1\n text 0 0 1 1 $m\n}\n", 4, "\"$m\" is not declared"},
        {"package p\nsymbol b {\n param at 1\n}\n", 3, "is a child attribute"},
        {"package p\nsymbol b {\n param n 1\n param n 2\n}\n", 4, "given twice"},
        {button + "symbol r {\n child x symbol button label 12 at 0\n}\n", 7, "expected y"},
    };
    for (const Case& c : cases) {
        PackageResult r = parsePackageSource(c.src, "bad.pkg");
        ASSERT_FALSE(r) << c.src;
        EXPECT_EQ(r.error.kind, PackageErrorKind::Syntax) << r.error.describe();
        EXPECT_EQ(r.error.line, c.line) << c.src << "\n" << r.error.describe();
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << c.src << "\n" << r.error.describe();
    }
}

// ------------------------------------------------------------ text tables

const char* const kTable = R"({
  "languages": ["english", "french"],
  "texts": {
    "play":    {"english": "Play", "french": "Jouer"},
    "level_n": {"english": "Level {n}", "french": "Niveau {n}"}
  }
})";

PackageResult parseWithTable(const std::string& src, const std::string& table = kTable,
                             SourceOptions options = {}) {
    options.readFile = [table](const std::string& name) -> std::optional<std::string> {
        if (name == "texts.json") return table;
        return std::nullopt;
    };
    return parsePackageSource(src, "t.pkg", options);
}

TEST(TextTable, LocalisedKeysTakeEveryLanguageOfTheTable) {
    PackageResult r = parseWithTable(
        "package p\ntexts \"texts.json\"\nsymbol play {\n localised 0 0 200 40 size 20 key play\n}\n"
        "symbol card {\n child lvl {\n  class LocalisedLabel\n  localised 0 0 200 40 key level_n with n 7\n }\n}\n");
    ASSERT_TRUE(r) << r.error.describe();
    const SymbolDef* play = symbolNamed(*r.package, "play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->localised);
    EXPECT_EQ(play->labels, (std::vector<FrameLabel>{{1, "english"}, {2, "french"}}));
    ASSERT_EQ(play->drawings.size(), 2u);
    EXPECT_EQ(play->drawings[1].text, "Jouer");
    EXPECT_EQ(play->drawings[1].from, 2);
    const SymbolDef* lvl = symbolNamed(*r.package, "card/lvl");
    ASSERT_NE(lvl, nullptr);
    EXPECT_EQ(lvl->drawings[1].text, "Niveau 7");
}

TEST(TextTable, AMissingKeyOrLanguageStopsTheBuildNamingIt) {
    struct Case {
        std::string table;
        std::string key;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {kTable, "quit", 4, "has no key \"quit\""},
        {R"({"languages": ["english", "french"], "texts": {"play": {"english": "Play"}}})", "play", 2,
         "the key \"play\" has no text in french"},
        {R"({"languages": ["english"], "texts": {"play": {"english": "Play", "klingon": "x"}}})", "play", 2,
         "\"klingon\", which the table does not list"},
        {R"({"languages": ["english"], "texts": {"play": {"english": ""}}})", "play", 2, "has no text in english"},
        {"{not json", "play", 2, "not a JSON object"},
    };
    for (const Case& c : cases) {
        PackageResult r = parseWithTable("package p\ntexts \"texts.json\"\nsymbol s {\n localised 0 0 1 1 key " + c.key +
                                             "\n}\n",
                                         c.table);
        ASSERT_FALSE(r) << c.table;
        EXPECT_EQ(r.error.line, c.line) << r.error.describe();
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << r.error.describe();
    }
    EXPECT_EQ(parseWithTable("package p\ntexts \"other.json\"\n").error.kind, PackageErrorKind::Unreadable);
    EXPECT_EQ(parseWithTable("package p\ntexts \"texts.json\"\nsymbol s {\n localised 0 0 1 1 key quit\n}\n").error.kind,
              PackageErrorKind::MissingText);
}

TEST(TextTable, FitAndMiddleAskTheTextEngine) {
    // A stand-in engine: every text fits at half its size and takes 10 units.
    SourceOptions options;
    std::vector<std::string> asked;
    options.fit = [&](const std::string& text, const TextStyle& st, double, double h, const std::string& lang) {
        asked.push_back(text + "/" + lang + (std::isfinite(h) ? "" : "/measure"));
        return TextFit{st.size / 2, 10};
    };
    PackageResult r = parseWithTable(
        "package p\ntexts \"texts.json\"\nsymbol s {\n localised 0 0 200 40 size 30 key play fit middle\n"
        " text 0 100 50 50 \"x\" size 20 middle\n}\n",
        kTable, options);
    ASSERT_TRUE(r) << r.error.describe();
    const auto& d = r.package->symbols[0].drawings;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].style.size, 15);
    EXPECT_EQ(d[0].box, (Rect{0, 15, 200, 25}));  // 10 high, centred in 40
    EXPECT_EQ(d[2].style.size, 20);               // measured, not fitted
    EXPECT_EQ(d[2].box, (Rect{0, 120, 50, 30}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Play/english", "Jouer/french", "x//measure"}));
}

// ------------------------------------------------------------ compiled form

TEST(CompiledPackage, RoundTripKeepsEverySymbolAndSound) {
    Package p = parse(kRich);
    std::string bytes = compilePackage(p);
    PackageResult back = readCompiledPackage(bytes);
    ASSERT_TRUE(back) << back.error.describe();
    EXPECT_EQ(*back.package, p);
    EXPECT_EQ(compilePackage(*back.package), bytes);
}

TEST(CompiledPackage, TheBuildsCompiledSampleMatchesItsSource) {
    PackageResult src = parsePackageFile(std::string(VELLA_SOURCE_DIR) + "/tests/data/package_sample.pkg");
    ASSERT_TRUE(src) << src.error.describe();
    PackageResult built = readCompiledFile(std::string(VELLA_DEFAULT_DATA) + "/packages/package_sample.vpk");
    ASSERT_TRUE(built) << built.error.describe();
    EXPECT_EQ(*built.package, *src.package);
}

TEST(CompiledPackage, EveryTruncationIsALoadError) {
    std::string bytes = compilePackage(parse(kRich));
    for (size_t n = 0; n < bytes.size(); ++n) {
        PackageResult r = readCompiledPackage(std::string_view(bytes).substr(0, n));
        ASSERT_FALSE(r) << n;
        ASSERT_FALSE(r.error.message.empty());
    }
    EXPECT_FALSE(readCompiledPackage(bytes + "x"));
}

TEST(CompiledPackage, EveryChangedByteIsALoadError) {
    std::string bytes = compilePackage(parse(kRich));
    for (size_t k = 0; k < bytes.size(); ++k) {
        std::string bad = bytes;
        bad[k] = static_cast<char>(bad[k] ^ 0x41);
        ASSERT_FALSE(readCompiledPackage(bad)) << k;
    }
}

TEST(CompiledPackage, PastTheChecksumDamagedStructureIsRejectedSafely) {
    // What a bad writer, not a bad disk, could produce: the checksum is right
    // but the contents are not. Whatever is accepted must be a sound package.
    std::string bytes = compilePackage(parse(kRich));
    int accepted = 0;
    for (size_t k = 28; k < bytes.size(); ++k)
        for (unsigned char v : {0x00, 0x01, 0x7F, 0xFF}) {
            std::string bad = bytes;
            bad[k] = static_cast<char>(v);
            PackageResult r = readCompiledPackage(bad, "x", {.verifyChecksum = false});
            if (r) {
                ++accepted;
                ASSERT_EQ(validatePackage(*r.package), "") << k;
            } else {
                ASSERT_EQ(r.error.kind, PackageErrorKind::Damaged) << r.error.message;
            }
        }
    EXPECT_GT(accepted, 0);  // numbers and colours may change freely
}

TEST(CompiledPackage, HeaderProblemsSayWhatIsWrong) {
    std::string good = compilePackage(parse(kRich));
    auto with = [&](size_t at, char v) {
        std::string b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        std::string bytes;
        PackageErrorKind kind;
        const char* says;
    };
    const Case cases[] = {
        {"", PackageErrorKind::NotCompiled, "empty"},
        {"package p\nsymbol a\n", PackageErrorKind::NotCompiled, "not a compiled package"},
        {with(4, 2), PackageErrorKind::NewerFormat, "compiled format 2; this program reads format 1"},
        {with(6, 1), PackageErrorKind::Damaged, "unknown header flags"},
        {with(8, static_cast<char>(good[8] + 1)), PackageErrorKind::Damaged, "the header says"},
        {with(good.size() - 1, static_cast<char>(good.back() ^ 1)), PackageErrorKind::Checksum, "checksum"},
    };
    for (const Case& c : cases) {
        PackageResult r = readCompiledPackage(c.bytes, "x.vpk");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error.kind, c.kind) << r.error.message;
        // The message says it for whoever reads the log.
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << r.error.message;
        EXPECT_EQ(r.error.file, "x.vpk");
    }
}

// ------------------------------------------------------------ checking

const char* const kShellSource = R"(package shell
symbol popup {
    class Popup
    label 1 "closed"
    child btnClose symbol close_button
    child body {
        rect 0 0 10 10
    }
}
symbol close_button {
    child icon
}
symbol Banner
sound click tone
)";

TEST(PackageCheck, FindsEachMissingPieceAndNamesIt) {
    struct Case {
        const char* what;
        ClassNeeds classes;
        std::string extra;  // appended to the package
        std::vector<std::string> says;  // empty: no problems
    };
    const ClassNeeds base{{"Popup", {}}, {"Banner", {}}};
    auto plus = [&](const std::string& cls, std::vector<std::string> needs) {
        ClassNeeds c = base;
        c[cls] = std::move(needs);
        return c;
    };
    const Case cases[] = {
        {"everything present",
         plus("Popup", {"label:closed", "child:btnClose", "child:btnClose.icon", "child:body", "symbol:close_button",
                        "sound:click"}),
         "", {}},
        {"missing label", plus("Popup", {"label:open"}), "",
         {"class Popup needs the frame label \"open\" on symbol \"popup\" (package shell)"}},
        {"label on its frame", plus("Popup", {"label:closed@1"}), "", {}},
        {"label on another frame", plus("Popup", {"label:closed@2"}), "",
         {"needs the frame label \"closed\" on frame 2 of symbol \"popup\" (package shell), which has it on frame 1"}},
        {"missing child", plus("Popup", {"child:btnOk"}), "", {"\"btnOk\" is missing"}},
        {"missing grandchild", plus("Popup", {"child:btnClose.glow"}), "", {"\"glow\" under \"btnClose\" is missing"}},
        {"below a plain clip", plus("Popup", {"child:body.x"}), "", {"a plain clip with no children"}},
        {"missing symbol", plus("Other", {"symbol:exit_panel_mc"}), "", {"needs the symbol \"exit_panel_mc\""}},
        {"missing sound", plus("Other", {"sound:Mainsound"}), "", {"needs the sound \"Mainsound\""}},
        {"bound by linkage name", plus("Banner", {"label:shown"}), "", {"on symbol \"Banner\""}},
        {"unreadable need", plus("Popup", {"frame:3"}), "", {"not label:, child:, symbol: or sound:"}},
        {"unknown class", base, "symbol x {\n class Nope\n}\n", {"names the class \"Nope\", which the program does not have"}},
        {"undefined child symbol", base, "symbol y {\n child k symbol ghost\n}\n",
         {"places the child \"k\" as the symbol \"ghost\", which no package defines"}},
    };
    for (const Case& c : cases) {
        Package p = parse(std::string(kShellSource) + c.extra);
        auto problems = checkPackages({p}, c.classes);
        ASSERT_EQ(problems.size(), c.says.size()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        for (size_t k = 0; k < c.says.size(); ++k)
            EXPECT_NE(problems[k].find(c.says[k]), std::string::npos) << c.what << ": " << problems[k];
    }
}

TEST(PackageCheck, AClassHearsTheSoundsOfItsOwnSymbolsPackage) {
    // Two levels: only the first defines the sound its class plays.
    Package one = parse("package VLM_1\nsymbol Game_1 {\n class Game_1\n}\nsound collect_1 tone\n");
    Package two = parse("package VLM_2\nsymbol Game_2 {\n class Game_2\n}\n");
    ClassNeeds classes{{"Game_1", {"sound:collect_1"}}, {"Game_2", {"sound:collect_1"}}, {"Helper", {"sound:collect_1"}}};
    auto problems = checkPackages({one, two}, classes);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "class Game_2 needs the sound \"collect_1\" beside its symbol \"Game_2\" (package VLM_2), "
                           "which does not define it");
}

TEST(PackageCheck, FollowsChildSymbolsAcrossPackages) {
    Package shell = parse(kShellSource);
    Package level = parse("package level\nsymbol room {\n class Room\n child exit symbol popup\n}\n");
    ClassNeeds classes{{"Popup", {}}, {"Room", {"child:exit.btnClose.icon"}}};
    EXPECT_TRUE(checkPackages({shell, level}, classes).empty());
    classes["Room"] = {"child:exit.btnClose.ring"};
    auto problems = checkPackages({shell, level}, classes);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"ring\" under \"exit.btnClose\""), std::string::npos) << problems[0];
}

using vella::testing::Ran;
using vella::testing::run;

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(Vpack, CheckFailsNamingTheLabelAClassNeeds) {
    TempDir dir;
    const fs::path out = dir.path / "out";
    std::string needs = dir.write("needs.txt", "# class and what it needs\nTestDoor label:open child:knob\n");
    auto compileWith = [&](const std::string& body) {
        std::string src = dir.write("door.pkg", "package door\nsymbol door_mc {\n class TestDoor\n" + body +
                                                    " child knob\n}\n");
        return run(std::string(VELLA_VPACK) + " compile " + q(src) + " " + q(out / "door.vpk"));
    };
    const std::string said = "class TestDoor needs the frame label \"open\" on symbol \"door_mc\"";
    Ran c = compileWith(" label 1 closed\n");
    ASSERT_EQ(c.status, 0) << c.output;
    // The program's own classes, with the test class added.
    Ran check = run(std::string(VELLA_VPACK) + " check " + q(out) + " --needs " + q(needs));
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_NE(check.output.find(said), std::string::npos) << check.output;
    // The test class alone, so nothing else the program needs is in the way.
    const std::string checkOnly = std::string(VELLA_VPACK) + " check " + q(out) + " --needs-only " + q(needs);
    check = run(checkOnly);
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_NE(check.output.find(said), std::string::npos) << check.output;

    ASSERT_EQ(compileWith(" label 1 closed\n label 2 open\n").status, 0);
    check = run(checkOnly);
    EXPECT_EQ(check.status, 0) << check.output;

    // A class the program does not have.
    std::string other = dir.write("other.txt", "OtherClass label:x\n");
    check = run(std::string(VELLA_VPACK) + " check " + q(out) + " --needs-only " + q(other));
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find("\"TestDoor\", which the program does not have"), std::string::npos) << check.output;
}

TEST(Vpack, CheckSeesTheClassesCompiledIntoTheProgram) {
    // InfoPopupQuiet is a shell class that needs its close button.
    TempDir dir;
    std::string src = dir.write("popup.pkg", "package popup\nsymbol pop {\n class InfoPopupQuiet\n child closeBtn\n}\n");
    const fs::path out = dir.path / "out";
    ASSERT_EQ(run(std::string(VELLA_VPACK) + " compile " + q(src) + " " + q(out / "popup.vpk")).status, 0);
    Ran r = run(std::string(VELLA_VPACK) + " check " + q(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("class InfoPopupQuiet needs the child \"btnClose\" on symbol \"pop\""), std::string::npos)
        << r.output;
}

TEST(Vpack, CompileReportsFileAndLineAndLeavesNoOutput) {
    TempDir dir;
    std::string src = dir.write("bad.pkg", "package bad\nsymbol a {\n label 0 x\n}\n");
    Ran r = run(std::string(VELLA_VPACK) + " compile " + q(src) + " " + q(dir.path / "bad.vpk"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(src + ":3: a frame number 0 is out of range"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path / "bad.vpk"));
}

TEST(Vpack, CompileCarriesTheAssetFilesAndCheckFindsThemMissing) {
    TempDir dir;
    std::string src = dir.write("src/art.pkg", "package art\nsymbol pic {\n image 0 0 8 8 \"img/a.png\"\n}\n"
                                               "sound hum file \"snd/hum.ogg\"\n");
    const fs::path out = dir.path / "out";
    const std::string compile = std::string(VELLA_VPACK) + " compile " + q(src) + " " + q(out / "art.vpk");
    Ran r = run(compile);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(src + ": the file \"img/a.png\" of the symbol \"pic\" is not in " +
                            (dir.path / "src" / "assets").string()),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("the file \"snd/hum.ogg\" of the sound \"hum\""), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(out / "art.vpk"));

    // Beside the source is not the asset folder.
    dir.write("src/img/a.png", "png");
    dir.write("src/snd/hum.ogg", "ogg");
    EXPECT_EQ(run(compile).status, 1);
    dir.write("src/assets/img/a.png", "png");
    dir.write("src/assets/snd/hum.ogg", "ogg");
    r = run(compile);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(slurp((out / "art" / "img" / "a.png").string()), "png");
    EXPECT_EQ(slurp((out / "art" / "snd" / "hum.ogg").string()), "ogg");
    // A file the package no longer names leaves its folder on the next compile.
    dir.write("out/art/img/old.png", "old");
    ASSERT_EQ(run(compile).status, 0);
    EXPECT_FALSE(fs::exists(out / "art" / "img" / "old.png"));
    EXPECT_EQ(slurp((out / "art" / "img" / "a.png").string()), "png");
    std::string none = dir.write("none.txt", "");
    const std::string check = std::string(VELLA_VPACK) + " check " + q(out) + " --needs-only " + q(none);
    EXPECT_EQ(run(check).status, 0);

    fs::remove(out / "art" / "snd" / "hum.ogg");
    r = run(check);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the file \"snd/hum.ogg\" of the sound \"hum\" is not in " + (out / "art").string()),
              std::string::npos)
        << r.output;
}

// ------------------------------------------------------------ loading

struct Loading : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    TempDir dir;
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("shell");
    std::vector<std::string> trace;
    LoadReport report;
    PackageError lastError;

    std::unique_ptr<PackageLoader> loader(std::weak_ptr<ClassSpace> into) {
        auto l = std::make_unique<PackageLoader>(std::move(into));
        l->onProgress = [this](uint64_t done, uint64_t total) {
            trace.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        };
        l->onComplete = [this](const LoadReport& r) {
            trace.push_back("complete " + r.package);
            report = r;
        };
        l->onError = [this](const PackageError& e) {
            trace.push_back(std::string("error ") + errorKindName(e.kind));
            lastError = e;
        };
        return l;
    }
    std::string compiled(const std::string& name, const std::string& src) {
        return dir.write(name, compilePackage(parse(src)));
    }
};

TEST_F(Loading, ReportsProgressChunkByChunkThenCompletes) {
    std::string path = compiled("rich.vpk", kRich);
    const size_t size = fs::file_size(path);
    auto l = loader(space);
    l->chunkBytes = size / 3 + 1;
    l->load(path);
    EXPECT_TRUE(trace.empty());  // nothing is reported from inside load()
    EXPECT_TRUE(l->loading());
    rt.advance(rt.frameMs());
    ASSERT_EQ(trace.size(), 1u);  // one chunk a frame
    EXPECT_FALSE(space->has("panel"));
    rt.advance(10 * rt.frameMs());
    const std::string total = "/" + std::to_string(size);
    EXPECT_EQ(trace, (std::vector<std::string>{"progress " + std::to_string(l->chunkBytes) + total,
                                               "progress " + std::to_string(2 * l->chunkBytes) + total,
                                               "progress " + std::to_string(size) + total, "complete rich"}));
    EXPECT_FALSE(l->loading());
    EXPECT_TRUE(space->has("panel"));
    EXPECT_TRUE(space->has("panel/txt1"));
    EXPECT_NE(space->findSound("click"), nullptr);
    EXPECT_EQ(space->baseDir("rich"), (dir.path / "rich").string());
    EXPECT_EQ(report.symbols, 3u);
    EXPECT_EQ(report.sounds, 3u);
    EXPECT_EQ(report.warnings.size(), 1u);  // the class Panel is not in this program
}

TEST_F(Loading, UnreadableOrDamagedFilesAreErrorsAndDefineNothing) {
    std::string good = compilePackage(parse(kRich));
    fs::create_directories(dir.path / "folder.vpk");
    struct Case {
        std::string path;
        PackageErrorKind kind;
    };
    const Case cases[] = {
        {(dir.path / "missing.vpk").string(), PackageErrorKind::Unreadable},
        {(dir.path / "folder.vpk").string(), PackageErrorKind::Unreadable},
        {dir.write("empty.vpk", ""), PackageErrorKind::NotCompiled},
        {dir.write("text.vpk", kRich), PackageErrorKind::NotCompiled},
        {dir.write("cut.vpk", good.substr(0, good.size() / 2)), PackageErrorKind::Damaged},
        {dir.write("flipped.vpk", std::string(good).replace(good.size() / 2, 1, "\x7f")), PackageErrorKind::Checksum},
    };
    for (const Case& c : cases) {
        trace.clear();
        auto l = loader(space);
        l->chunkBytes = 64;
        l->load(c.path);
        rt.advance(2000);
        ASSERT_FALSE(trace.empty()) << c.path;
        EXPECT_EQ(trace.back(), std::string("error ") + errorKindName(c.kind)) << c.path << ": " << lastError.describe();
        EXPECT_EQ(lastError.file, c.path);
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](auto& t) { return t.rfind("error", 0) == 0; }), 1);
        EXPECT_FALSE(l->loading());
    }
    EXPECT_TRUE(space->symbols().empty());
    EXPECT_TRUE(space->sounds().empty());
}

TEST_F(Loading, ALoaderThatIsGoneOrCancelledReportsNothing) {
    std::string path = compiled("rich.vpk", kRich);
    auto gone = loader(space);
    gone->chunkBytes = 100;
    gone->load(path);
    rt.advance(rt.frameMs());
    ASSERT_EQ(trace.size(), 1u);
    trace.clear();
    gone.reset();
    auto cancelled = loader(space);
    cancelled->load(path);
    cancelled->cancel();
    rt.advance(5000);
    EXPECT_EQ(trace.size(), 0u);
    EXPECT_FALSE(space->has("panel"));
}

TEST_F(Loading, DroppingTheSpaceAbandonsTheLoad) {
    std::string path = compiled("rich.vpk", kRich);
    auto child = std::make_shared<ClassSpace>("level", space);
    auto l = loader(child);
    l->chunkBytes = 100;
    l->load(path);
    rt.advance(rt.frameMs());
    child.reset();
    rt.advance(5000);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "error space gone");
}

TEST_F(Loading, BytesInMemoryLoadAndUnknownClassesBecomePlainClips) {
    auto l = loader(space);
    std::string bytes = compilePackage(parse("package remote\nsymbol gift {\n class NotInThisProgram\n frames 2\n}\n"
                                             "symbol hello {\n class LocalisedLabel\n}\n"));
    const std::string size = std::to_string(bytes.size());
    l->loadBytes(bytes, "/cache/remote");
    EXPECT_TRUE(trace.empty());
    rt.advance(rt.frameMs());
    EXPECT_EQ(trace, (std::vector<std::string>{"progress " + size + "/" + size, "complete remote"}));
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("\"NotInThisProgram\""), std::string::npos);
    EXPECT_EQ(space->findSymbol("gift")->className, "");
    EXPECT_EQ(space->findSymbol("hello")->className, "LocalisedLabel");
    ClipPtr gift = space->create("gift", rt);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->totalFrames(), 2);
    EXPECT_EQ(space->baseDir("remote"), "/cache/remote");

    trace.clear();
    l->loadBytes("garbage", "/cache/remote");
    rt.advance(rt.frameMs());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "error not compiled");
}

TEST_F(Loading, APackageThatWouldLoopThroughTheParentsSymbolsIsRefused) {
    auto shellLoader = loader(space);
    shellLoader->load(compiled("shell.vpk", kShellSource));
    rt.advance(rt.frameMs());
    ASSERT_EQ(trace.back(), "complete shell");
    // In the level's space the shell's popup would place the level's
    // close_button, which places the popup again.
    auto level = std::make_shared<ClassSpace>("level", space);
    auto l = loader(level);
    l->load(compiled("loop.vpk", "package loop\nsymbol close_button {\n child again symbol popup\n}\nsymbol other\n"));
    rt.advance(rt.frameMs());
    EXPECT_EQ(trace.back(), "error shape");
    EXPECT_NE(lastError.message.find("\"close_button\" places itself (through \"popup\")"), std::string::npos)
        << lastError.message;
    EXPECT_TRUE(level->symbols().empty());
}

TEST_F(Loading, ChildSpaceFallsBackToTheParentAndUnloadingDropsItsSymbols) {
    auto shellLoader = loader(space);
    shellLoader->load(compiled("shell.vpk", kShellSource));
    rt.advance(rt.frameMs());
    ASSERT_EQ(trace.back(), "complete shell");

    auto level = std::make_shared<ClassSpace>("level", space);
    auto levelLoader = loader(level);
    levelLoader->load(compiled("level.vpk", "package level\nsymbol room {\n child exit symbol popup\n}\n"
                                            "sound click_1 tone\n"));
    rt.advance(rt.frameMs());
    ASSERT_EQ(trace.back(), "complete level");

    EXPECT_TRUE(level->has("popup"));  // the shell's, seen from the level
    EXPECT_FALSE(space->has("room"));
    EXPECT_EQ(space->findSound("click_1"), nullptr);
    {
        ClipPtr room = level->create("room", rt);
        ASSERT_NE(room, nullptr);
        Clip* btn = room->find("exit.btnClose.icon");
        EXPECT_NE(btn, nullptr);  // a level symbol built from shell symbols
    }
    std::weak_ptr<ClassSpace> weakLevel = level;
    std::weak_ptr<const SymbolDef> room = level->findSymbol("room");
    level.reset();
    EXPECT_TRUE(weakLevel.expired()) << "something still holds the level's space";
    EXPECT_TRUE(room.expired());
    EXPECT_TRUE(space->has("popup"));
}

}  // namespace

// The shell-side packages as built: every name the game creates by name, the shell's frame table, all 25 languages on every localised clip, labels that follow a language change, and a drawn title panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content/package.h"
#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "shell/shell_frames.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

const char* const kShellPackages[] = {"AppShell",       "Harlune_CUI", "TITLE_panel",       "EARNCOIN_panel",
                                      "ENTEREXIT_panel", "LEVELS_panel", "HSW_panel", "ACHIEVEMENT_panel",
                                      "LANGUAGE_panel"};

const std::vector<std::string>& languages() {
    static const std::vector<std::string> l{
        "english", "arabic",  "french", "german",     "greek",    "italian", "polish", "portuguese", "russian",
        "turkish", "chineses", "chineseT", "danish",   "japanese", "korean",  "malay",  "spanish",    "swedish",
        "vietnamese", "dutch", "czech",  "Hindi",      "indonesia", "thai",   "hungarian"};
    return l;
}

// The nine packages, read once from the build's data folder.
struct Loaded {
    std::vector<Package> packages;
    std::string error;
};

const Loaded& loaded() {
    static const Loaded l = [] {
        Loaded out;
        for (const char* name : kShellPackages) {
            std::string path = std::string(VELLA_DEFAULT_DATA) + "/packages/" + name + ".vpk";
            PackageResult r = readCompiledFile(path);
            if (!r) {
                out.error += r.error.describe() + "\n";
                continue;
            }
            out.packages.push_back(*r.package);
        }
        return out;
    }();
    return l;
}

struct ShellPackages : ::testing::Test {
    VirtualClock clock;
    Runtime rt{clock};
    std::shared_ptr<ClassSpace> space = std::make_shared<ClassSpace>("shell");

    void SetUp() override {
        ASSERT_TRUE(loaded().error.empty()) << loaded().error;
        for (const auto& p : loaded().packages) installPackage(*space, p, std::string(VELLA_DEFAULT_DATA) + "/packages/" + p.name);
    }

    static std::vector<const SymbolDef*> allSymbols() {
        std::vector<const SymbolDef*> out;
        for (const auto& p : loaded().packages)
            for (const auto& s : p.symbols) out.push_back(&s);
        return out;
    }

    // The symbol a placement of `parent` named `child` places.
    std::shared_ptr<const SymbolDef> placed(const std::string& parent, const std::string& child) {
        auto def = space->findSymbol(parent);
        if (!def) return nullptr;
        for (const auto& p : def->placements)
            if (p.name == child && !p.symbol.empty()) return space->findSymbol(p.symbol);
        return nullptr;
    }

    // Some shell symbol is bound to the class (by its class or its name).
    bool boundHere(const std::string& cls) {
        for (const auto& p : loaded().packages)
            for (const auto& sym : p.symbols)
                if (sym.className == cls || (sym.className.empty() && sym.linkage == cls)) return true;
        return false;
    }

    ClipPtr make(const std::string& linkage) {
        ClipPtr c = space->create(linkage, rt);
        if (c) rt.stage().addChild(c);
        rt.flushScripts();
        return c;
    }
};

TEST_F(ShellPackages, BuildEverySymbolAndSoundTheCodeAsksForByName) {
    // The names come from the classes' own needs, so code that starts asking
    // for a new name is held to it here and by the build's check alike.
    const std::set<std::string> ours(std::begin(kShellPackages), std::end(kShellPackages));
    int named = 0;
    for (const auto& [cls, needs] : registeredClassNeeds())
        for (const auto& need : needs) {
            const std::string name = need.substr(need.find(':') + 1);
            if (need.rfind("symbol:", 0) == 0) {
                ++named;
                auto def = space->findSymbol(name);
                ASSERT_NE(def, nullptr) << cls << " asks for " << name << ", which no shell package defines";
                EXPECT_TRUE(ours.count(def->package)) << name << " comes from " << def->package;
                ClipPtr made = make(name);
                ASSERT_NE(made, nullptr) << name;
                EXPECT_EQ(made->symbol()->linkage, name);
                rt.stage().removeChild(made.get());
            } else if (need.rfind("sound:", 0) == 0 && boundHere(cls)) {
                // A level's class hears its own package's sounds; the build
                // checks those against each level package.
                EXPECT_NE(space->findSound(name), nullptr) << cls << " asks for the sound " << name;
            }
        }
    EXPECT_GT(named, 0);
}

TEST_F(ShellPackages, DefineNoLinkageTwice) {
    // A second definition would silently replace the first in the shared space.
    std::map<std::string, std::string> first;
    for (const auto& p : loaded().packages)
        for (const auto& s : p.symbols) {
            auto [it, fresh] = first.emplace(s.linkage, p.name);
            EXPECT_TRUE(fresh) << s.linkage << " is in " << it->second << " and " << p.name;
        }
}

TEST_F(ShellPackages, KeepTheShellFrameTable) {
    auto shell = space->findSymbol("AppShell");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->frames, kShellFrameCount);
    // No label beyond the table's, none on another frame.
    std::map<int, std::string> table;
    for (const auto& row : kShellFrames)
        if (*row.label) table[row.frame] = row.label;
    std::map<int, std::string> actual;
    for (const auto& l : shell->labels) actual[l.frame] = l.name;
    EXPECT_EQ(actual, table);
}

TEST_F(ShellPackages, LocaliseEveryLabelInAllLanguages) {
    int localisedClips = 0;
    for (const SymbolDef* s : allSymbols()) {
        if (!s->localised) continue;
        ++localisedClips;
        for (const auto& lang : languages()) {
            int f = s->frameOf(lang);
            ASSERT_NE(f, 0) << s->linkage << " has no frame \"" << lang << "\"";
            bool words = false;
            for (const auto& d : s->drawings)
                if (d.kind == Drawing::Kind::Text && d.from <= f && f <= d.to && !d.text.empty()) words = true;
            EXPECT_TRUE(words) << s->linkage << " shows no text on \"" << lang << "\"";
        }
    }
    EXPECT_GT(localisedClips, 100);
}

TEST_F(ShellPackages, ShowTheNewLanguageAfterALanguageChange) {
    // Panels that outlive a screen are sent to a frame of their own when the
    // language changes; every word they show next must be in the new language.
    struct Case {
        const char* symbol;   // a library symbol, or
        const char* onShell;  // the instance name of a clip placed on the shell
        int parkedOn;         // the frame a language change sends it to
        int shownOn;          // the frame it is shown on next
    };
    const Case cases[] = {{"exit_panel_mc", nullptr, 3, 1}, {"exit_panel_mc", nullptr, 3, 2},
                          {nullptr, "mcGiftNotFound", 2, 1},  {nullptr, "loginpopup", 2, 2},
                          {nullptr, "achieveMsg1", 2, 2}};
    for (const Case& c : cases) {
        std::string linkage = c.symbol ? c.symbol : "";
        if (c.onShell) {
            auto def = placed("AppShell", c.onShell);
            ASSERT_NE(def, nullptr) << c.onShell;
            linkage = def->linkage;
        }
        rt.language = "english";
        ClipPtr panel = make(linkage);
        ASSERT_NE(panel, nullptr) << linkage;
        rt.language = "czech";
        rt.handle([&] { panel->gotoAndStop(c.parkedOn); });
        rt.handle([&] { panel->gotoAndStop(c.shownOn); });
        int labels = 0;
        std::function<void(const Clip&)> walk = [&](const Clip& k) {
            if (k.symbol() && k.symbol()->localised) {
                ++labels;
                EXPECT_EQ(k.currentLabel(), "czech") << k.path() << " in " << linkage << " after frames " << c.parkedOn
                                                     << " and " << c.shownOn;
            }
            for (const auto& child : k.children()) walk(*child);
        };
        walk(*panel);
        EXPECT_GT(labels, 0) << linkage << " shows no words on frame " << c.shownOn;
        rt.stage().removeChild(panel.get());
    }
}

TEST_F(ShellPackages, DrawTheTitlePanelLegibly) {
    std::string why;
    auto out = Renderer::offscreen(kStageWidth, kStageHeight, &why);
    if (!out) GTEST_SKIP() << why;
    rt.language = "german";
    out->setLanguage("german");
    ClipPtr title = make("title_panel_mc");
    ASSERT_NE(title, nullptr);
    Clip* play = title->find("start_mc");
    ASSERT_NE(play, nullptr);
    Clip* label = title->find("start_mc.txt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->currentLabel(), "german");
    out->draw(rt.stage());
    vella::testing::TempFolder tmp;
    EXPECT_TRUE(out->savePng(tmp.file("title.png")));
    // The button plate is green, and its words are white ink on it.
    Rect b = play->stageBounds();
    Color plate = out->pixel(int(b.x + 12), int(b.y + b.h / 2));
    EXPECT_GT(plate.g, plate.r + 40) << "no green plate under the Play button";
    int ink = 0;
    for (int y = int(b.y); y < int(b.y + b.h); ++y)
        for (int x = int(b.x); x < int(b.x + b.w); ++x) {
            Color c = out->pixel(x, y);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++ink;
        }
    EXPECT_GT(ink, 400) << "the Play button's words are not drawn";
}

}  // namespace

namespace {

TEST(ShellPackageSources, CommittedSourcesMatchTheirGenerator) {
    // The generated sources are committed, so a change to the generator or its
    // inputs that was not run again would ship the old packages.
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3 here";
    vella::testing::TempFolder out;
    const std::string src = VELLA_SOURCE_DIR;
    ASSERT_EQ(std::system(("python3 " + src + "/tools/shell_packages.py " + out.path() + " >/dev/null").c_str()), 0);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* name : kShellPackages) {
        const std::string file = std::string(name) + ".pkg";
        EXPECT_EQ(read(out.file(file)), read(src + "/packages/" + file))
            << "packages/" << file << " is stale: run python3 tools/shell_packages.py";
    }
}

}  // namespace

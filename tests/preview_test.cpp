// The author's preview: the program draws one symbol of the packages to a
// PNG, with its children's frames and names on request.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/preview.h"
#include "tests/run_command.h"
#include "tests/temp_folder.h"

using vella::testing::TempFolder;

namespace {

using vella::testing::Ran;
using vella::testing::run;

std::string q(const std::string& s) { return "'" + s + "'"; }

Ran show(const std::string& args) { return run(std::string(VELLA_BINARY) + " " + args); }

struct Picture {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> px{nullptr, SDL_FreeSurface};
    explicit Picture(const std::string& file) {
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            px.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(s);
        }
    }
    explicit operator bool() const { return px != nullptr; }
    vella::Color at(int x, int y) const {
        uint32_t v = static_cast<uint32_t*>(px->pixels)[size_t(y) * px->pitch / 4 + x];
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
    }
    int count(vella::Color c) const {
        int n = 0;
        for (int y = 0; y < px->h; ++y)
            for (int x = 0; x < px->w; ++x) n += at(x, y) == c;
        return n;
    }
};

TEST(Preview, DrawsAShippedSymbolWithItsChildrenOutlinedOnRequest) {
    TempFolder dir;
    const std::string plain = dir.file("plain.png"), outlined = dir.file("outlined.png"),
                      arabic = dir.file("arabic.png");
    for (auto [file, args] : {std::pair{plain, ""}, {outlined, " --outline"}, {arabic, " --outline --language arabic"}}) {
        Ran r = show("--show languagepanel_mc1 --shots " + q(file) + args);
        ASSERT_EQ(r.status, 0) << args << ": " << r.output;
    }
    Picture a(plain), b(outlined), c(arabic);
    ASSERT_TRUE(a && b && c) << IMG_GetError();
    EXPECT_EQ(a.px->w, vella::kStageWidth);
    EXPECT_EQ(a.px->h, vella::kStageHeight);
    // The panel's own dark blue, not an empty picture.
    EXPECT_GT(a.count(a.at(vella::kStageWidth / 2, vella::kStageHeight / 2)), 100000);
    EXPECT_EQ(a.count(vella::kOutlineColor), 0);
    // 25 language buttons, a caption, a close button: a frame each.
    EXPECT_GT(b.count(vella::kOutlineColor), 27 * 200);
    // Another language, other words on the same frames.
    EXPECT_GT(c.count(vella::kOutlineColor), 27 * 200);
    std::ifstream fb(outlined, std::ios::binary), fc(arabic, std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(fb), {}), std::string(std::istreambuf_iterator<char>(fc), {}));
}

TEST(Preview, RefusesWhatItCannotShowAndSaysWhy) {
    TempFolder dir;
    const std::string out = dir.file("none.png");
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--show nosuchsymbol --shots " + q(out), 1, "defines the symbol \"nosuchsymbol\""},
        {"--show languagepanel_mc1", 2, "--show needs --shots FILE.png"},
        {"--show languagepanel_mc1 --shots " + q(out) + " --language klingon", 2, "not klingon"},
        {"--outline --shots " + q(out), 2, "--outline goes with --show"},
        {"--frame zoom1 --shots " + q(out), 2, "--frame goes with --show"},
        {"--show TestLevel --frame nowhere --shots " + q(out), 1,
         "has no frame \"nowhere\", nor has its gameMc (the labels of \"tl_gameMc\": add, start, game, main1"},
    };
    for (const Case& c : cases) {
        Ran r = show(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
    }
}

std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Preview, DrawsALevelsScreenAsAFrameOfItsGameMc) {
    // The level's document, its template symbol and its gameMc itself all
    // show the same room; another label shows another screen.
    TempFolder dir;
    for (const char* symbol : {"TestLevel", "TestLevelMc", "tl_gameMc"})
        for (const char* frame : {"zoom1", "main1"}) {
            Ran r = show(std::string("--show ") + symbol + " --frame " + frame + " --shots " +
                         q(dir.file(std::string(symbol) + "-" + frame + ".png")));
            ASSERT_EQ(r.status, 0) << symbol << " " << frame << ": " << r.output;
        }
    const std::string room = bytes(dir.file("tl_gameMc-zoom1.png")), hub = bytes(dir.file("tl_gameMc-main1.png"));
    EXPECT_NE(room, hub);
    for (const char* symbol : {"TestLevel", "TestLevelMc"}) {
        EXPECT_EQ(bytes(dir.file(std::string(symbol) + "-zoom1.png")), room) << symbol;
        EXPECT_EQ(bytes(dir.file(std::string(symbol) + "-main1.png")), hub) << symbol;
    }
}

TEST(Preview, ShowsAnAuthorsPackageWithItsSvgArtMovedIntoView) {
    // A level's item, drawn around its origin, its art an SVG in the
    // package's asset folder.
    TempFolder dir;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(dir.path()) / "src" / "assets");
    std::ofstream(dir.file("src/item.pkg")) << "package item\n"
                                               "symbol lamp {\n"
                                               "    image -100 -50 200 100 \"lamp.svg\"\n"
                                               "}\n";
    std::ofstream(dir.file("src/assets/lamp.svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
           "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#20c040\"/></svg>\n";
    const std::string pkgs = dir.file("packages");
    Ran r = run(std::string(VELLA_VPACK) + " compile " + q(dir.file("src/item.pkg")) + " " + q(pkgs + "/item.vpk"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string png = dir.file("lamp.png");
    r = show("--show lamp --packages " + q(pkgs) + " --shots " + q(png));
    ASSERT_EQ(r.status, 0) << r.output;
    Picture p(png);
    ASSERT_TRUE(p) << IMG_GetError();
    const vella::Color green{0x20, 0xc0, 0x40, 255};
    EXPECT_EQ(p.at(2, 2), green);
    EXPECT_EQ(p.at(197, 97), green);
    EXPECT_NE(p.at(203, 103), green);
    EXPECT_EQ(p.count(green), 200 * 100);
}

}  // namespace

// The game's files through the file layer: a package, a font and an image
// served from memory (as an APK's assets reach SDL), a FIFO that must not
// block, and a start with a missing font.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/content/package.h"
#include "platform/core/clock.h"
#include "platform/media/game_files.h"
#include "platform/media/text.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "run_command.h"
#include "temp_folder.h"

using namespace vella;
using namespace vella::testing;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Files kept in memory under "apk/..." names and nowhere on disk; the real
// opener is put back afterwards.
struct FromMemory : ::testing::Test {
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    GameFileOpener before;

    void SetUp() override {
        before = setGameFileOpener([this](const std::string& path, std::string* why) -> SDL_RWops* {
            auto it = files.find(path);
            if (it == files.end()) {
                if (why) *why = "no such asset";
                errno = ENOENT;
                return nullptr;
            }
            opened.push_back(path);
            return SDL_RWFromConstMem(it->second.data(), int(it->second.size()));
        });
    }
    void TearDown() override {
        setGameFileOpener(before);
        setFontFolder("");
    }
};

TEST_F(FromMemory, PackageLoadsChunkByChunkFromTheAssets) {
    files["apk/packages/AppShell.vpk"] = bytesOf(std::string(VELLA_DEFAULT_DATA) + "/packages/AppShell.vpk");
    ASSERT_GT(files["apk/packages/AppShell.vpk"].size(), 1000u);

    PackageResult whole = readCompiledFile("apk/packages/AppShell.vpk");
    ASSERT_TRUE(whole) << whole.error.describe();
    EXPECT_EQ(whole.package->name, "AppShell");

    VirtualClock clock;
    Runtime rt{clock};
    auto space = std::make_shared<ClassSpace>("shell");
    PackageLoader loader(space);
    loader.chunkBytes = 4096;
    int progress = 0;
    bool done = false;
    std::string error;
    loader.onProgress = [&](uint64_t, uint64_t) { ++progress; };
    loader.onComplete = [&](const LoadReport&) { done = true; };
    loader.onError = [&](const PackageError& e) { error = e.describe(); };
    loader.load("apk/packages/AppShell.vpk");
    for (int i = 0; i < 10000 && !done && error.empty(); ++i) rt.advance(rt.frameMs());
    EXPECT_TRUE(done) << error;
    EXPECT_GT(progress, 1);
    EXPECT_TRUE(space->has("AppShell"));

    // A missing asset is the loader's error, not a crash or a hang.
    loader.load("apk/packages/None.vpk");
    error.clear();
    for (int i = 0; i < 5 && error.empty(); ++i) rt.advance(rt.frameMs());
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(FromMemory, FontFromANamedFolderDrawsText) {
    const std::string system = TextEngine().fontPath(Face::Latin, false);
    ASSERT_FALSE(system.empty()) << "the Latin font is not installed";
    files["apk/fonts/NotoSans-Regular.ttf"] = bytesOf(system);
    setFontFolder("apk/fonts");
    TextEngine engine;
    EXPECT_TRUE(engine.ok());
    EXPECT_EQ(engine.fontPath(Face::Latin, false), "apk/fonts/NotoSans-Regular.ttf");
    RenderedText drawn = engine.render("Escape", TextStyle{}, 32, 0);
    ASSERT_NE(drawn.surface, nullptr);
    EXPECT_GT(drawn.surface->w, 40);
    SDL_FreeSurface(drawn.surface);
    // The faces the folder lacks are named, each with its package.
    bool namesCjk = false;
    for (const auto& e : engine.errors()) namesCjk |= e.find("NotoSansCJK-Regular.ttc") != std::string::npos;
    EXPECT_TRUE(namesCjk);
}

TEST_F(FromMemory, ImagesRasterAndVector) {
    files["apk/art/tick.svg"] = bytesOf(VELLA_SOURCE_DIR "/levels/level02/assets/ui/tick.svg");
    std::string why;
    SDL_Surface* svg = loadGameImage("apk/art/tick.svg", &why);
    ASSERT_NE(svg, nullptr) << why;
    EXPECT_GT(svg->w, 0);

    // A PNG made here, then served from memory.
    TempFolder dir;
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(made, nullptr);
    SDL_FillRect(made, nullptr, SDL_MapRGBA(made->format, 200, 10, 10, 255));
    ASSERT_EQ(SDL_SaveBMP(made, dir.file("red.bmp").c_str()), 0);
    SDL_FreeSurface(made);
    files["apk/art/red.bmp"] = bytesOf(dir.file("red.bmp"));
    SDL_Surface* bmp = loadGameImage("apk/art/red.bmp", &why);
    ASSERT_NE(bmp, nullptr) << why;
    EXPECT_EQ(bmp->w, 7);
    EXPECT_EQ(bmp->h, 5);
    SDL_FreeSurface(svg);
    SDL_FreeSurface(bmp);

    EXPECT_EQ(loadGameImage("apk/art/none.png", &why), nullptr);
    EXPECT_EQ(why, "no such asset");
}

// On the disk, a FIFO, a device or a folder is refused at once instead of
// blocking the game or reading without end.
TEST(GameFiles, OnlyRegularFilesAreRead) {
    TempFolder dir;
    std::ofstream(dir.file("plain")) << "bytes";
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    struct Case {
        std::string path;
        FileRead::Status status;
        const char* why;
    };
    const Case cases[] = {
        {dir.file("plain"), FileRead::Status::Read, ""},
        {dir.file("fifo"), FileRead::Status::Unreadable, "not a regular file"},
        {"/dev/zero", FileRead::Status::Unreadable, "not a regular file"},
        {dir.file("folder"), FileRead::Status::Unreadable, "not a regular file"},
        {dir.file("absent"), FileRead::Status::Missing, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileRead r = readGameFile(c.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    }
    EXPECT_EQ(readGameFile(dir.file("plain")).bytes, "bytes");
    EXPECT_TRUE(readGameFile(dir.file("plain"), 3).unreadable());
}

TEST(GameFiles, MissingFontStopsTheStartNamingIt) {
    TempFolder dir;
    fs::create_directory(dir.file("fonts"));
    std::ofstream(dir.file("settings.json")) << R"({"fonts": {"folder": ")" << dir.file("fonts") << R"("}})";
    std::ofstream(dir.file("short.play")) << "wait 10\n";
    Ran r = run(std::string(VELLA_BINARY) + " --headless --data-dir " + dir.file("data") + " --settings " +
                dir.file("settings.json") + " --play " + dir.file("short.play"));
    EXPECT_EQ(r.status, 1) << r.output;
    for (const std::string& says : {std::string("missing fonts"), std::string("NotoSans-Regular.ttf"),
                                    std::string("fonts-noto-core"), dir.file("fonts")})
        EXPECT_NE(r.output.find(says), std::string::npos) << says << "\n" << r.output;
    EXPECT_EQ(r.output.find("> wait 10"), std::string::npos) << "the script ran";
}

}  // namespace

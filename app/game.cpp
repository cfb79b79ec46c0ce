#include "app/game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "economy/economy.h"
#include "platform/content/package.h"
#include "platform/core/file_system.h"
#include "platform/media/game_files.h"
#include "platform/media/render.h"
#include "platform/media/sound_sdl.h"
#include "platform/media/text.h"
#include "platform/media/window.h"
#include "platform/scene/library.h"
#include "platform/scene/sound.h"
#include "services/online_services.h"
#include "shell/common_code.h"
#include "shell/language_picker.h"
#include "shell/level_api.h"
#include "shell/level_hosting.h"
#include "shell/level_map.h"
#include "shell/pause_control.h"
#include "shell/rating_prompt.h"
#include "shell/settings_screen.h"
#include "shell/title_screen.h"

namespace vella {

namespace fs = std::filesystem;

namespace {
ServiceMode modeFor(const GameConfig& c, const std::string& name) {
    auto it = c.serviceModes.find(name);
    return it == c.serviceModes.end() ? ServiceMode::Working : it->second;
}

// The stand-in video: a dark veil over everything with a line of text.
ClipPtr videoOverlay() {
    ClipPtr c = makeTextPanel("rewardedVideo", {0, 0, kStageWidth, kStageHeight}, {10, 10, 20, 235}, 40);
    c->find("txt")->setText("Rewarded video");
    return c;
}
}  // namespace

Game::Game(GameConfig config) : config_(std::move(config)) {
    CommonCode::resetInstance();
    if (config_.headless) vclock_ = std::make_unique<VirtualClock>();
    else sclock_ = std::make_unique<SystemClock>();
    Clock& clock = vclock_ ? static_cast<Clock&>(*vclock_) : *sclock_;
    rt_ = std::make_unique<Runtime>(clock);
    if (config_.headless) {
        rt_->setSound(std::make_unique<SoundSystem>(std::make_unique<RecordingSoundBackend>()));
    } else {
        auto mixer = std::make_unique<SdlMixerBackend>();
        rt_->setSound(std::make_unique<SoundSystem>(std::move(mixer)));
    }
    std::error_code ec;
    fs::create_directories(config_.dataDir, ec);
    store_ = std::make_unique<ObjectStore>(config_.dataDir, config_.files ? *config_.files : realFileSystem());
    if (config_.cloudDir.empty()) {
        fs::path d = fs::absolute(config_.dataDir, ec);
        config_.cloudDir = (d.parent_path() / "cloud").string();
    }
    http_ = std::make_unique<HttpClient>();
    rt_->addPoller(owner_, [this] { http_->pump(); });

    ShellContext ctx;
    // The shipped files sit beside the packages, wherever those are read from.
    const std::string shipped = config_.packagesDir + "/../settings.json";
    constexpr size_t kMaxShippedBytes = 1 << 20;
    if (FileRead text = readGameFile(shipped, kMaxShippedBytes); text.ok()) ctx.settings.loadText(text.bytes, shipped);
    if (!config_.settingsFile.empty()) {
        auto report = ctx.settings.load(config_.settingsFile);
        if (!report.ok) std::fprintf(stderr, "settings %s: %s\n", config_.settingsFile.c_str(), report.error.c_str());
    }
    setFontFolder(ctx.settings.fontFolder);
    std::vector<std::string> warnings;
    const std::string descriptor = config_.packagesDir + "/../descriptor.json";
    FileRead descriptorText = readGameFile(descriptor, kMaxShippedBytes);
    if (descriptorText.ok()) ctx.descriptor = AppDescriptor::fromText(descriptorText.bytes, &warnings);
    else warnings.push_back("cannot read " + descriptor + " (" + descriptorText.why + "); defaults used");
    for (const auto& w : warnings) std::fprintf(stderr, "descriptor: %s\n", w.c_str());

    LinkOpener::Open open = config_.openLink;
    if (!open) {
        bool headless = config_.headless;
        open = [headless](const std::string& url) { return headless ? true : LinkOpener::systemOpen(url); };
    }
    links_ = std::make_unique<LinkOpener>(ctx.settings.storeScheme, [this, open](const std::string& url) {
        openedLinks.push_back(url);
        return open(url);
    });

    Scheduler& s = rt_->scheduler();
    ads_ = std::make_unique<DesktopRewardedVideo>(s, modeFor(config_, "ads"));
    ads_->overlay = [this](bool visible) {
        if (Clip* old = rt_->stage().getChildByName("rewardedVideo")) rt_->stage().removeChild(old);
        if (visible) rt_->stage().addChild(videoOverlay());
    };
    games_ = std::make_unique<DesktopGameServices>(s, config_.cloudDir, modeFor(config_, "games"), config_.dataDir);
    push_ = std::make_unique<DesktopPush>(s, config_.dataDir, modeFor(config_, "push"));
    analytics_ = std::make_unique<DesktopAnalytics>(clock, config_.dataDir, modeFor(config_, "analytics"));

    space_ = std::make_shared<ClassSpace>("shell");
    ctx.runtime = rt_.get();
    ctx.storage = store_.get();
    ctx.space = space_;
    ctx.packagesDir = config_.packagesDir;
    ctx.levelsDir = config_.levelsDir.empty() ? config_.packagesDir : config_.levelsDir;
    ctx.http = http_.get();
    ctx.links = links_.get();
    ctx.ads = ads_.get();
    ctx.games = games_.get();
    ctx.push = push_.get();
    ctx.analytics = analytics_.get();

    // The shell's own library is part of the program: read it before the
    // shell exists, synchronously.
    const std::string own = config_.packagesDir + "/AppShell.vpk";
    PackageResult pkg = readCompiledFile(own);
    std::string why;
    if (!pkg) {
        std::fprintf(stderr, "the shell's library %s: %s\n", own.c_str(), pkg.error.describe().c_str());
    } else if (!installPackage(*space_, std::move(*pkg.package), packageFolderFor(own), &why)) {
        std::fprintf(stderr, "the shell's library %s: %s\n", own.c_str(), why.c_str());
    }
    ClipPtr made = space_->create("AppShell", *rt_, false);
    shell_ = std::dynamic_pointer_cast<AppShell>(made);
    if (shell_) {
        shell_->attach(std::move(ctx));
        // The shell's parts, in the order their hooks run: pause and the
        // exit panel, the online services, coins (the screens call on it as
        // they are entered), then the screens outside a level.
        shell_->addPart<PauseControl>();
        addOnlineServices(*shell_);
        addEconomyParts(*shell_, *rt_);
        shell_->addPart<TitleScreen>();
        shell_->addPart<LevelMap>();
        shell_->addPart<SettingsScreen>();
        shell_->addPart<LanguagePicker>();
        shell_->addPart<RatingPrompt>();
        // Loading, hand-over, leaving and completing a level.
        shell_->addPart<LevelHosting>();
        if (config_.addParts) config_.addParts(*shell_);
    }

    driver_ = std::make_unique<Driver>(*rt_, config_.log);
    driver_->setAlias("shell", [this]() -> Clip* { return shell_.get(); });
    driver_->setAlias("level", [this] { return levelClip(); });
    driver_->screenshot = [this](const std::string& path, std::string& error) { return screenshot(path, error); };
}

Game::~Game() {
    // The shell and its clips go before the services they listen to.
    if (shell_) shell_->removeFromParent();
    shell_.reset();
    driver_.reset();
    rt_->stage().removeChildren();
    CommonCode::resetInstance();
}

bool Game::start(std::string* error) {
    if (!shell_) {
        if (error) *error = "the shell's library has no AppShell symbol";
        return false;
    }
    if (!shell_->hasLabel("declaration")) {
        if (error) *error = "the shell's library is missing or damaged (" + config_.packagesDir + "/AppShell.vpk)";
        return false;
    }
    // Every language's texts need their fonts: a missing one stops the
    // start, named, rather than a game with blank buttons.
    TextEngine fonts;
    if (!fonts.errors().empty()) {
        if (error) {
            *error = "missing fonts:";
            for (const auto& e : fonts.errors()) *error += "\n  " + e;
        }
        return false;
    }
    shell_->name = "shell";
    rt_->stage().addChild(shell_);
    rt_->noteArrival(shell_.get(), 0);
    rt_->flushScripts();
    return true;
}

RecordingSoundBackend* Game::recordedSound() {
    return dynamic_cast<RecordingSoundBackend*>(&rt_->sound().backend());
}

Clip* Game::levelClip() {
    if (LevelApi* lv = shell_ ? shell_->runningLevel() : nullptr) return lv->levelClip();
    return nullptr;
}

bool Game::screenshot(const std::string& path, std::string& error) {
    if (!offscreen_) {
        offscreen_ = Renderer::offscreen(kStageWidth, kStageHeight, &error);
        if (!offscreen_) return false;
    }
    if (shell_) offscreen_->setLanguage(shell_->Language);
    offscreen_->draw(rt_->stage());
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (!offscreen_->savePng(path)) {
        error = std::string("could not write the picture: ") + SDL_GetError();
        return false;
    }
    return true;
}

namespace {
// The window's size and mode, kept in private storage between runs.
constexpr const char* kWindowFile = "window.conf";
}  // namespace

std::unique_ptr<Window> Game::openWindow() {
    WindowOptions options;
    if (std::optional<Value> kept = store_->read(kWindowFile)) {
        options.place.width = int(std::clamp<int64_t>(kept->get("width").toInt(), 0, 1 << 15));
        options.place.height = int(std::clamp<int64_t>(kept->get("height").toInt(), 0, 1 << 15));
        options.place.fullscreen = kept->get("fullscreen").truthy();
    }
    std::string error;
    auto window = Window::open(options, &error);
    if (!window) std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
    return window;
}

void Game::closeDown(const Window* window) {
    // The same pause and save as going to the background, whatever ended the run.
    rt_->closeDown();
    if (!window) return;
    const WindowPlace p = window->place();
    store_->write(kWindowFile, Value::newMap({{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}}));
}

int Game::play(const std::string& scriptPath) {
    constexpr size_t kMaxScriptBytes = 16 << 20;
    FileRead script = readInputFile(scriptPath, kMaxScriptBytes);
    if (!script.ok()) {
        std::fprintf(stderr, "cannot read the play script %s: %s\n", scriptPath.c_str(), script.why.c_str());
        return 1;
    }
    std::istringstream in(std::move(script.bytes));
    // In a window the steps play at real speed, to be watched; the game then
    // goes on there until the window is closed.
    std::unique_ptr<Window> window;
    if (!config_.headless) {
        window = openWindow();
        if (!window) return 1;
        driver_->passTime = [this, w = window.get()](int64_t ms) {
            LoopOptions o;
            o.forMs = ms;
            runWindowLoop(*rt_, *w, o);
        };
    }
    const bool played = driver_->runScript(in);
    driver_->passTime = nullptr;
    if (!played) std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), driver_->error().c_str());
    else if (window) runWindowLoop(*rt_, *window);
    closeDown(window.get());
    return played ? 0 : 1;
}

int Game::runWindow() {
    auto window = openWindow();
    if (!window) return 1;
    runWindowLoop(*rt_, *window);
    closeDown(window.get());
    return 0;
}

}  // namespace vella

// One run of the game: the runtime on its clock, private storage, settings,
// the platform services (desktop stand-ins), the shell's class space and the
// shell itself, and the driver that plays it. The program and the tests both
// build the game through this.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/object_file.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/phone/desktop/desktop_ads.h"
#include "platform/phone/desktop/desktop_analytics.h"
#include "platform/phone/desktop/desktop_game_services.h"
#include "platform/phone/desktop/desktop_push.h"
#include "platform/scene/driver.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "shell/app_shell.h"

namespace vella {

class Renderer;
class Window;

struct GameConfig {
    bool headless = true;       // virtual clock, recorded sound, offscreen pictures
    std::string dataDir;        // private storage (must be given)
    FileSystem* files = nullptr;  // private storage's file layer; default: the real disk
    std::string cloudDir;       // the stand-in cloud; default: "cloud" beside dataDir
    std::string packagesDir;    // the shipped packages
    std::string levelsDir;      // the shipped level packages; default: packagesDir
    std::string settingsFile;   // layered over the built-in settings
    std::map<std::string, ServiceMode> serviceModes;  // "ads", "games", "push", "analytics"
    std::ostream* log = nullptr;  // the driver's step lines
    // Opens links in the system; default: the system's opener (never in headless runs).
    LinkOpener::Open openLink;
    // Parts added to the shell after the program's own (tests add probes).
    std::function<void(AppShell&)> addParts;
};

class Game {
public:
    explicit Game(GameConfig config);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Creates the shell on the stage; its first frame runs at once.
    bool start(std::string* error = nullptr);

    Runtime& runtime() { return *rt_; }
    AppShell& shell() { return *shell_; }
    bool hasShell() const { return shell_ != nullptr; }
    Driver& driver() { return *driver_; }
    ObjectStore& storage() { return *store_; }
    const GameConfig& config() const { return config_; }
    VirtualClock* virtualClock() { return vclock_.get(); }
    RecordingSoundBackend* recordedSound();

    DesktopRewardedVideo& ads() { return *ads_; }
    DesktopGameServices& games() { return *games_; }
    DesktopPush& push() { return *push_; }
    DesktopAnalytics& analytics() { return *analytics_; }
    HttpClient& http() { return *http_; }
    std::vector<std::string> openedLinks;  // what the link opener handed on

    // A picture of the stage now (the offscreen renderer).
    bool screenshot(const std::string& path, std::string& error);
    // The level clip of the running level, for the driver's "level".
    Clip* levelClip();

    // Plays the script; 0 when it finished, 1 when a step failed. Not
    // headless, it plays in a window at real speed and the game goes on
    // there once the script is done. However the run ends (the script, the
    // window closed, a signal), the game is paused and saved first.
    int play(const std::string& scriptPath);
    // Runs the window until closed (not headless).
    int runWindow();

private:
    std::unique_ptr<Window> openWindow();
    void closeDown(const Window* window);

    GameConfig config_;
    std::unique_ptr<VirtualClock> vclock_;
    std::unique_ptr<SystemClock> sclock_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<ObjectStore> store_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<DesktopRewardedVideo> ads_;
    std::unique_ptr<DesktopGameServices> games_;
    std::unique_ptr<DesktopPush> push_;
    std::unique_ptr<DesktopAnalytics> analytics_;
    std::shared_ptr<ClassSpace> space_;
    std::shared_ptr<AppShell> shell_;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Renderer> offscreen_;
    Owner owner_;
};

}  // namespace vella

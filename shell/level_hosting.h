// The level host: how the shell takes a level in and gives it back. The
// level page "game page" with its bars, home button and load-error overlay;
// the choice of a shipped package or a verified remote one; the hand-over
// `loadComple`; leaving (`MainMenu`), completion (`shared_object`) and the
// results panel's next button.
//
// A level package VLM_<n> has its document symbol under the package's own
// name, bound to a level root class the program has. It loads into a class
// space of its own, a child of the shell's; unloading drops that space and
// silences every owner of the level's clips, so nothing the level armed
// (timers, tweens, listeners, a hint or skip still waiting for its grant)
// runs after it is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/value.h"
#include "shell/level_api.h"
#include "shell/screen_calls.h"
#include "shell/screen_part.h"

namespace vella {

class ClassSpace;
class PackageFetcher;
class PackageLoader;
struct LoadReport;

class LevelHosting : public ScreenPart, public LevelHostCalls, public LevelCompletion {
public:
    static constexpr int OfflineFileCount = 9;
    static constexpr int64_t kHomeButtonMs = 1600;
    static constexpr double kLevelAreaHeight = 868;
    static constexpr int64_t kAutoSaveDelayMs = 20;
    static constexpr const char* kPackageExtension = ".vpk";

    explicit LevelHosting(ShellCore& core);
    ~LevelHosting() override;

    void arrived(int frame) override;
    // The application went to the background: a load still running (the
    // fake bar or the file) is abandoned as by the home button, back to the map.
    void paused() override;

    // --- entering (the map and the next button call GameLoaded)
    void GameLoaded() override;
    void gamePage();  // the script of "game page"
    void gameload();
    void progressListener(uint64_t loaded, uint64_t total);
    void ErrorOnLoading(const std::string& why);
    void refFun();
    void homefun();
    void loadComple(const LoadReport& report);
    void responseFun();

    // --- leaving and completing
    void MainMenu() override;
    void shared_object(int level, int score) override;
    void mcNextagnfn();
    void Calc_total_levels();
    void More_object();

    // The package name and address of a level: "VLM_<n>.vpk" in the shipped
    // folder up to OfflineFileCount, else in the remote folder.
    static std::string packageName(int level) { return "VLM_" + std::to_string(level); }
    std::string packageAddress(int level) const;
    static bool isRemote(int level) { return level > OfflineFileCount; }

    enum class Stage { Idle, FakeBar, Loading, LoadError, Shown };
    Stage stage() const { return stage_; }
    LevelApi* level() const;

    int str = 0;             // the level being loaded
    std::string urlstr;      // the address chosen for ssst
    std::string strUrl;      // the address the page loads
    Value obj;               // handed to the root, kept by it
    int completedLevels = 0; // completed among levels 1 to 50
    std::string loadError;   // why the overlay shows (a diagnostic)

private:
    void startLoad();
    void handOver(const LoadReport& report);
    // `connection`: the level never came (the network is blamed); otherwise
    // it came, or lies here, and cannot be read.
    void showLoadError(const std::string& why, bool connection);
    void hideLoadError();
    void abandonLoad();
    // Steps 1 and 2 of leaving: the save stored by the label, the level gone.
    void leaveLevel();
    void returnFromLevel();  // steps 3 and 4
    void unloadLevel();
    bool networkDown() const;
    LevelSlot& slot() const;
    void autoSave();

    Stage stage_ = Stage::Idle;
    std::shared_ptr<ClassSpace> space_;     // the level's class space
    std::shared_ptr<PackageLoader> loader;
    std::unique_ptr<PackageFetcher> fetcher_;
    Owner loadOwner_;  // the load's handlers: home and leaving end them
};

}  // namespace vella

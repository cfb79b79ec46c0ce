// AppShell: the application's document class. A timeline of 15 frames
// (shell/shell_frames.h) whose labelled frames are the start-up stages and the
// screens; each frame has a script that runs when the shell arrives there,
// followed by its parts' arrival hooks. The shell never plays on by itself:
// every move is a jump after which it stays. It keeps the stages, the package
// chain and forwards under the names other code calls on it; pause, the back
// key, the online services, coins and the screens are its parts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/package.h"
#include "platform/core/value.h"
#include "platform/scene/clip.h"
#include "platform/scene/library.h"
#include "shell/charging.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "shell/shell_frames.h"
#include "shell/shell_part.h"
#include "shell/shell_services.h"

namespace vella {

class CommonCode;
class LevelApi;

class AppShell : public Clip,
                 public ShellRecord,
                 public ShellApi,
                 public ShellCore,
                 public Navigation,
                 public LevelSlot {
public:
    AppShell();
    ~AppShell() override;
    // The services, storage and settings of this run; set before frame 1 runs.
    void attach(ShellContext ctx);
    void construct() override;

    ShellContext ctx;

    // --- parts: added once, before the shell starts; each gets the hooks
    // (arrival on a frame, pause, continue, back key) in the order added.
    template <class P, class... Args>
    P& addPart(Args&&... args) {
        auto p = std::make_unique<P>(static_cast<ShellCore&>(*this), std::forward<Args>(args)...);
        P& made = *p;
        parts_.push_back(std::move(p));
        return made;
    }
    // --- ShellCore
    ShellContext& context() override { return ctx; }
    ShellRecord& record() override { return *this; }
    Clip& timeline() override { return *this; }
    ShellApi& api() override { return *this; }
    Scheduler& scheduler() override;
    LevelApi* loadedLevel() override { return levelLoaded() ? runningLevel() : nullptr; }
    void setLevelPaused(bool paused) override;
    void askToOpen(const std::string& url) override;
    const std::vector<std::unique_ptr<ShellPart>>& parts() const override { return parts_; }

    // --- Navigation
    void goToScreen(const std::string& label) override { gotoAndStop(label); }
    int screenFrame() const override { return currentFrame(); }
    const std::string& versionText() const override { return ver_bit; }

    // --- LevelSlot
    const std::string& remoteLevelFolder() const override { return srcUrl; }
    std::shared_ptr<ClassSpace> levelParentSpace() const override { return sndAD ? sndAD : ctx.space; }
    std::shared_ptr<CommonCode> bridge() const override { return commonObj; }
    std::shared_ptr<ShellApi> shellForBridge() override;
    ClipPtr levelRoot() const override { return MainRefMc.lock(); }
    void setLevelRoot(const ClipPtr& root) override { MainRefMc = root; }

    // --- start-up fields
    std::string version, CurrentVer, bit = "-(32)", ver_bit, MyAirID;
    std::string srcUrl;
    std::shared_ptr<ClassSpace> sndAD;
    std::vector<std::string> arrSwfUrl;
    int EFFNO = -1;
    std::shared_ptr<CommonCode> commonObj;
    std::shared_ptr<PackageLoader> sndloader, cuiLoader;
    ClipPtr cuiRoot;  // the common UI package's root; never shown
    std::vector<std::string> loadFailures;  // shipped packages that would not load

    std::string _appId, _urlStr;

    // --- sound
    double mySoundTransform1 = 0.5;

    // The running level: its root in the level area `MC` (held weakly, so an
    // unloaded level is gone here too), and the level.
    std::weak_ptr<Clip> MainRefMc;
    LevelApi* runningLevel() const;
    bool levelLoaded() const;

    // --- frame scripts of the start-up stages
    void frame1();
    void declaration();
    void purchase();
    void ganalytics();
    void admob();
    void promote();
    void coremob();
    void preloader();
    void hidePromoWidgets() override;
    int shellFrame() const override { return currentFrame(); }
    // The notice `saveNotice`, at the problem's frame, over whatever is shown.
    void savingFailed(SaveProblem problem) override;

    // --- packages
    void sndgraphicsLoaded();
    void loadSwf();
    void graphicsLoaded();
    ClipPtr getClass(const std::string& linkage) override;

    // --- sound (ShellApi)
    void Playsound1(const std::string& name) override;
    void btnSoundFun() override;
    void mainplaysound() override;
    void soundOff() override;
    void soundreset() override;
    void GameFinishClapSnd() {}

    // --- forwards to the pause part (the in-level settings panel's exit)
    void exitFun() override;

    // --- analytics
    void logLevelStartEvent(const std::string& level);
    void logLevelEndEvent(const std::string& level);
    void logNewReleaseEvent(const std::string& game);
    void logRewardVideoSuccessEvent();
    void GAnalytics_Leve_Loading(int) {}
    void GAnalytics_Leve_Completed(int) {}
    void GAnalytics_Langage_Select(const std::string&) {}

    // --- forwards under the names the bridge and the screens call
    void askFun1();
    void ContactDetails();
    void MainMenu() override;
    // Forwards to the level host and the map, by the names levels call.
    void shared_object(int level, int score) override;
    void playAgainFun() override;
    void check_chapter() override;
    void store_reset() override;
    Charging* charging() override { return findPart<Charging>(); }
    void rateusFun() override;
    void EmailQel1c() override;
    void FbQel1c() override;
    void InstaQel1c() override;
    void TweetQel1c() override;
    void WatsappQel1c() override;

    // Every diagnostic of the shell and its parts goes to one trace.
    void notify(const std::string& line) override;

    const std::string& currentLanguage() const override { return Language; }

    // --- what a running level uses of the shell
    Value levelGame(int level) override;
    void storeLevelSave(const Value& save) override { storeData1(save); }
    int coinBalance() const override { return totalCoins; }
    const std::string& languageNumber() const override { return Langstr; }
    bool effectsOn() const override { return effctsound; }
    bool musicOn() const override { return bgsoundon; }
    Value bagOwned() override { return Bagobj_Arr; }
    Value bagTakenOut() override { return UseBagobj_Arr; }
    void setBagTakenOut(Value list) override;
    void BagSaveFun() override;
    bool levelOpen1() const override { return level_open1; }
    void setLevelOpen1() override;
    void addShownSceneHint(const std::string& hintKey) override;
    bool hintKeyListed(const std::string& list, const std::string& key) const override;
    bool countSlidingPuzzle(const std::string& key) override;
    bool levelSkipFlag() const override { return lskipvar; }
    bool levelCompleteFlag() const override { return levelComplete; }
    void awardCube() override;
    bool chapterOpenable(int chapter) const override {
        return chapterArr_lock.isList() && chapterArr_lock.contains(Value(chapter));
    }
    bool sigilHeld(int sigil) const override { return sigil_count.isList() && sigil_count.contains(sigil); }
    void addSigil(int sigil) override;
    void storeRecord() override { MainStorage(); }
    void setEffectsOn(bool on) override;
    void setMusicOn(bool on) override;
    // The shell's language changed: localised clips created from now show it.
    void languageChanged() override;

private:
    // Registers the shell's script for `frame`, followed by the parts' hooks.
    void onFrame(int frame, std::function<void()> script);
    std::vector<std::unique_ptr<ShellPart>> parts_;
    void stageDelay(int frame);
    void showPackageError(const std::string& package, const std::string& why);
};

}  // namespace vella

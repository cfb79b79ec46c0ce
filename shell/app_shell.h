// AppShell: the application's document class. A timeline of 15 frames whose
// labelled frames are the start-up stages and the screens; each frame has a
// script that runs when the shell arrives there. The shell never plays on by
// itself: every move is a jump after which it stays.
//
//   1 intro          6 "promote"      11 "game page"
//   2 "declaration"  7 "coremob"      12 "achieve"  13 (never shown)
//   3 "purchase"     8 "preloader"    14 "settingpanel"
//   4 "ganalytics"   9 "Title"        15 "LangBg"
//   5 "admob"       10 "gameselection"
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/package.h"
#include "platform/core/value.h"
#include "platform/net/reachability.h"
#include "platform/scene/clip.h"
#include "platform/scene/library.h"
#include "shell/charging.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "shell/shell_part.h"

namespace vella {

class CommonCode;
class LevelApi;

class AppShell : public Clip, public ShellRecord, public ShellApi, public ShellCore {
public:
    // Frame numbers other code compares with.
    enum Frame {
        kIntro = 1, kDeclaration, kPurchase, kGanalytics, kAdmob, kPromote, kCoremob, kPreloader,
        kTitle, kGameSelection, kGamePage, kAchieve, kUnused13, kSettingPanel, kLangBg
    };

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
    // The first part that offers interface I (parts reach each other so).
    template <class I>
    I* findPart() const {
        for (const auto& p : parts_)
            if (auto* i = dynamic_cast<I*>(p.get())) return i;
        return nullptr;
    }

    // --- ShellCore
    ShellContext& context() override { return ctx; }
    ShellRecord& record() override { return *this; }
    Clip& timeline() override { return *this; }
    ShellApi& api() override { return *this; }

    // --- start-up fields
    std::string version, CurrentVer, bit = "-(32)", ver_bit, MyAirID;
    std::string srcUrl;
    std::shared_ptr<ClassSpace> sndAD;
    std::vector<std::string> arrSwfUrl;
    int EFFNO = -1;
    std::shared_ptr<CommonCode> commonObj;
    std::shared_ptr<PackageLoader> sndloader, cuiLoader;
    ClipPtr cuiRoot;  // the common UI package's root; never shown
    std::unique_ptr<ReachabilityMonitor> monitor, CloudMonitor, CloudMonitor2;
    bool pushSetUp = false;
    std::vector<std::string> loadFailures;  // shipped packages that would not load

    // --- rewarded video, promotion, services state (filled in by their owners)
    bool IWantToSeeVideoNow = false, ads_var = false;
    bool isConnectedToGames = false, isAutoCheck = false, isSignInFailed = false, LoadAndSave = false;
    bool isSaving = false, isLoading = false;
    Value sharedobj2 = Value::newMap();
    int CloudCoinCount = 0, CloudLevelCount = 0, CloudOrLocal = 0;
    bool isXmlComplete = false;
    std::string PromoAirID;
    int PromoRange = 6;
    bool isNetworkFailed = false;
    std::string version1;
    std::string UrlSGet1;

    // --- support mail
    std::string MyOS, MyManufacturer, MyModel, MyMess, GameName, subj, MySpecs;
    std::string _appId, _urlStr;

    // --- sound
    double mySoundTransform1 = 0.5;

    // --- pause, back key, exit panel
    int Exit_count = 0;
    ClipPtr exit_panel;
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
    void hidePromoWidgets();
    int shellFrame() const override { return currentFrame(); }

    // --- packages
    void sndgraphicsLoaded();
    void loadSwf();
    void graphicsLoaded();
    ClipPtr getClass(const std::string& linkage) override;

    // --- sound (ShellApi)
    void Playsound1(const std::string& name) override;
    void btnSoundFun() override;
    void mainplaysound();
    void soundOff() override;
    void soundreset();
    void GameFinishClapSnd() {}

    // --- pause, resume, back key, exit panel
    void deActivate();
    void Activate();
    void continueFun();
    void buttonPressed();
    void exit_viewfun();
    void exitFromGame() { exit_viewfun(); }
    void exitFun() override;
    void quitFun();
    void Enter_in();
    void init_fun();

    // --- analytics
    void logLevelStartEvent(const std::string& level);
    void logLevelEndEvent(const std::string& level);
    void logNewReleaseEvent(const std::string& game);
    void logRewardVideoSuccessEvent();
    void GAnalytics_Leve_Loading(int) {}
    void GAnalytics_Leve_Completed(int) {}
    void GAnalytics_Langage_Select(const std::string&) {}

    // --- neighbours' operations the stages call; their issues fill them in
    void InitAdverts();
    void R_openedHandler();
    void R_closedHandler();
    void ReleasedGame();
    void CheckPromoNum();
    void PromoteGame();
    void CheckPlayGamesServices();
    void ComingSoon();
    void onConnection(bool available);
    void LoadExternalOffers();
    void ContactDetails();
    void setUpPush();
    void startMonitors();
    void askFun1();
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

    // Nineteen log sinks in the original design; here one diagnostic trace.
    void notify(const std::string& line) override;

    const std::string& currentLanguage() const override { return Language; }
    // The shell's language changed: localised clips created from now show it.
    void languageChanged();

private:
    // Registers the shell's script for `frame`, followed by the parts' hooks.
    void onFrame(int frame, std::function<void()> script);
    std::vector<std::unique_ptr<ShellPart>> parts_;
    void stageDelay(int64_t ms, const std::string& next);
    void showPackageError(const std::string& package, const std::string& why);
};

}  // namespace vella

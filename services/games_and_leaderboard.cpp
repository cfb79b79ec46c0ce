#include "services/games_and_leaderboard.h"

#include "platform/scene/library.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_frames.h"

namespace vella {

using online::hide;
using online::show;

GamesAndLeaderboard::GamesAndLeaderboard(ShellCore& core) : OnlinePart(core) {
    core.record().addFields({
        {"LearderValue", RecordField::Int{&LearderValue, 0, online::kLeaderboardLevels, 0, &scoreAsText_}},
    });
}

void GamesAndLeaderboard::arrived(int frame) {
    if (frame != kGanalytics) return;
    isConnectedToGames = isSignInFailed = false;
    CheckPlayGamesServices();
}

bool GamesAndLeaderboard::isSignedIn() const {
    GameServices* gs = games();
    return gs && gs->isSignedIn();
}

void GamesAndLeaderboard::CheckPlayGamesServices() {
    GameServices* gs = games();
    if (!gs) return;
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return core().notify("game services unavailable: " + r.message);
        signInSilently();
    });
}

void GamesAndLeaderboard::signInSilently() {
    GameServices* gs = games();
    if (!gs) return;
    // A player who never signed in is not asked; nothing shows either way.
    gs->signInSilently(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return core().notify(std::string("silent sign-in ") + toString(r.outcome) + ": " + r.message);
        signedIn();
    });
}

void GamesAndLeaderboard::login() {
    core().api().btnSoundFun();
    GameServices* gs = games();
    if (!gs) return servicesMissing();
    gs->checkAvailability(owner, [this](const ServiceResult& r) {
        if (r.ok()) return signIn();
        core().notify("game services unavailable: " + r.message);
        servicesMissing();
    });
}

void GamesAndLeaderboard::servicesMissing() {
    if (Clip* p = find("loginpopup")) {
        p->gotoAndStop(kServicesMissingFrame);
        p->visible = true;
    }
}

void GamesAndLeaderboard::signIn() {
    GameServices* gs = games();
    if (!gs) return;
    gs->signIn(owner, [this](const ServiceResult& r) {
        if (!r.ok()) {
            // Nothing shown; the automatic cloud save waits for a sign-in that works.
            isSignInFailed = true;
            isConnectedToGames = false;
            core().notify(std::string("sign-in ") + toString(r.outcome) + ": " + r.message);
            return;
        }
        show(find("RS_POP"));
        hide(find("loginpopup"));
        signedIn();
    });
}

void GamesAndLeaderboard::signedIn() {
    isSignInFailed = false;
    isConnectedToGames = true;
    swapAccountButtons(true);
    if (auto* next = core().findPart<SignInFollowUp>()) next->signedIn();
}

void GamesAndLeaderboard::swapAccountButtons(bool signedIn) {
    if (core().timeline().currentFrame() != kSettingPanel) return;
    if (Clip* b = find("SMmc1.settingPanels.gplayLogin")) b->visible = !signedIn;
    if (Clip* b = find("SMmc1.settingPanels.switchAcc1")) b->visible = signedIn;
}

GameServices* GamesAndLeaderboard::signedInServices(int popupFrame) {
    GameServices* gs = games();
    if (!gs) {
        servicesMissing();
        return nullptr;
    }
    if (gs->isSignedIn()) return gs;
    // Not signed in: the sign-in pop-up, on the face that says why.
    if (Clip* p = find("loginpopup")) {
        p->gotoAndStop(popupFrame);
        p->visible = true;
    }
    return nullptr;
}

void GamesAndLeaderboard::SwitchBetweenAccounts() {
    core().api().btnSoundFun();
    GameServices* gs = signedInServices(1);
    if (!gs) return;
    gs->signOut(owner, [this](const ServiceResult& r) {
        if (!r.ok()) return;
        isConnectedToGames = false;
        show(find("RS_POP"));
        swapAccountButtons(false);
        core().scheduler().delay(owner, kSignInAgainMs, [this] { signIn(); });
    });
}

void GamesAndLeaderboard::showLeaderBoard() {
    core().api().btnSoundFun();
    GameServices* gs = signedInServices(2);
    if (!gs) return;
    gs->showLeaderboard(owner, core().context().settings.leaderboardId, [this](const ServiceResult& r) {
        if (!r.ok()) core().notify("leaderboard: " + r.message);
    });
}

void GamesAndLeaderboard::setLeaderValue(int completed) {
    LearderValue = completed;
    scoreAsText_ = false;
}

void GamesAndLeaderboard::submitScore(int completedLevels) {
    LearderValue = completedLevels;
    scoreAsText_ = true;
    core().record().storeData1();
    GameServices* gs = games();
    if (!gs || !gs->isSignedIn()) return;
    gs->submitScore(owner, core().context().settings.leaderboardId, LearderValue, [this](const ServiceResult& r) {
        if (!r.ok()) core().notify("leaderboard: " + r.message);
    });
}

VELLA_NEEDS(AppShell, {"child:RS_POP", "child:loginpopup"});

}  // namespace vella

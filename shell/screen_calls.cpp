#include "shell/screen_calls.h"

#include "shell/online_api.h"
#include "shell/screen_part.h"

namespace vella {

namespace {

// A run without coins shows none.
class NoCoins : public CoinCalls {
public:
    void buildPanels() override {}
    void earnCoins(int) override {}
    void newMiniRound() override {}
    void InitDailyBonus() override {}
};

// A run without a level host starts no level.
class NoLevelHost : public LevelHostCalls {
public:
    ShellCore* core = nullptr;
    void GameLoaded() override { core->notify("no level host in this run"); }
    void MainMenu() override {}
};

}  // namespace

CoinCalls& coinsOf(ShellCore& core) {
    if (auto* c = core.findPart<CoinCalls>()) return *c;
    static NoCoins none;
    return none;
}

LevelHostCalls& levelHostOf(ShellCore& core) {
    if (auto* c = core.findPart<LevelHostCalls>()) return *c;
    static NoLevelHost plain;
    plain.core = &core;
    return plain;
}

void ScreenPart::wireContactIcons(Clip* in) {
    if (!in) return;
    onClick(in->find("mailqel"), "EmailQel", [this] {
        if (auto* links = core().findPart<SupportLinks>()) links->EmailQel();
    });
    onClick(in->find("fbqel"), "FbQel", [this] {
        if (auto* links = core().findPart<SupportLinks>()) links->FbQel();
    });
    onClick(in->find("instaqel"), "InstaQel", [this] {
        if (auto* links = core().findPart<SupportLinks>()) links->InstaQel();
    });
    onClick(in->find("tweetqel"), "TweetQel", [this] {
        if (auto* links = core().findPart<SupportLinks>()) links->TweetQel();
    });
    onClick(in->find("watsappqel"), "WatsappQel", [this] {
        if (auto* links = core().findPart<SupportLinks>()) links->WatsappQel();
    });
}

}  // namespace vella

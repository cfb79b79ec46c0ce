// A small level that plays the level side of the hosting contract, for the
// shell's tests: a root with getAccess, a level class with init, fcall and
// clean, the clip gameMc with the labels the shell reads, and a trace of
// what the shell asked of it, in order. Its package is tests/data/HostedLevel.pkg.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "shell/app_shell.h"
#include "shell/charging.h"
#include "shell/common_code.h"
#include "shell/level_api.h"

namespace vella::testing {

// What every hosted level saw, in order (the tests clear it).
inline std::vector<std::string>& hostedTrace() {
    static std::vector<std::string> t;
    return t;
}

class HostedLevel : public Clip, public LevelApi, public ChargeClient {
public:
    ShellApi* shell = nullptr;  // parentContainer
    std::shared_ptr<CommonCode> objCommon;
    Clip* gameMc = nullptr;
    Value data = Value::newMap();  // sharedobj.data
    int walkNO = 0;
    int timeCount = 0;
    TimerId clock = 0;
    int answers = 0;  // charge answers that reached the level

    void construct() override {
        gameMc = find("gameMc");
        init();
    }

    static void note(const std::string& s) { hostedTrace().push_back(s); }

    // --- the binding
    void init() override {
        if (objCommon) {
            // What the shell must have done before init at the hand-over (the
            // shell's record and level area are looked at, not used).
            auto* s = dynamic_cast<AppShell*>(objCommon->rootAccess().get());
            const bool reached = s && s->arrWaitingRemove.contains(Value(s->ssst));
            Clip* area = s ? s->find("MC") : nullptr;
            const bool placed = area && !area->children().empty();
            note("init walkNO=" + std::to_string(s ? s->walkNO : -1) + " pausevar=" +
                 (objCommon->pausevar ? "true" : "false") + " reached=" + (reached ? "yes" : "no") +
                 " placed=" + (placed ? "yes" : "no"));
        }
        if (gameMc) {
            gameMc->stop();
            gameMc->addFrameScript("start", owner, [this] { onStart(); });
            gameMc->addFrameScript("main1", owner, [this] { onPlay(); });
            gameMc->addFrameScript("cong", owner, [this] { onResults(); });
        }
        data = Value::newMap();
    }
    void fcall(Value bbj) {
        data = bbj;
        note(std::string("fcall ") + (data.has("saved") ? "saved" : "new"));
        if (!data.has("saved")) data = Value::newMap();  // detached until the title card files it
        else timeCount = static_cast<int>(data.get("timeCount").toInt());
    }
    void clean() {
        data = Value::newMap();
        if (shell) shell->storeLevelSave(data);
    }

    // --- the screens
    void onStart() {
        note("start");
        if (!data.has("saved")) clean();
    }
    void onPlay() {
        data.set("saved", "saved");
        data.set("labelname", "main1");
        startClock();
    }
    bool cleanAfterResults = true;
    int stars = 3;
    void onResults() {
        removel();
        shell->starCount = stars;
        shell->check_chapter();
        ClipPtr panel = shell ? shell->getClass("fgameCong") : nullptr;
        if (panel) {
            panel->name = "mcGameCong";
            gameMc->addChild(panel);
            panel->gotoAndStop(2);
        }
        shell->timeValue = timeCount;
        shell->shared_object(walkNO, 100);
        if (cleanAfterResults) clean();
    }

    // --- LevelApi
    int levelNumber() const override { return walkNO; }
    std::string screenLabel() const override { return gameMc ? gameMc->currentLabel() : ""; }
    Value levelSave() const override { return data; }
    void stopLevelMusic() override {}
    void clearClock() override {
        Runtime::current().scheduler().cancel(clock);
        clock = 0;
    }
    void startClock() override {
        clearClock();
        clock = Runtime::current().scheduler().interval(owner, 1000, [this] {
            ++timeCount;
            data.set("timeCount", timeCount);
        });
    }
    void removel() override {
        note("removel");
        clearClock();
    }
    void attachInput() override {}
    void soundreset() override {}
    void gamesound() override {}
    bool settingsPanelOpen() const override { return false; }
    void setObjCommon(std::shared_ptr<CommonCode> bridge) override {
        objCommon = std::move(bridge);
        note("objCommon");
    }
    Clip* levelClip() const override { return gameMc; }
    Clip* resultsPanel() const override { return gameMc ? gameMc->find("mcGameCong") : nullptr; }
    void clearSave() override {
        note("clear");
        clean();
    }
    void dropSave() override { data = Value(); }
    std::string clockTime() const override {
        auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
        return two(timeCount / 60) + ":" + two(timeCount % 60);
    }

    // --- ChargeClient
    const Owner& chargeOwner() const override { return owner; }
    void playCoinCounter(const std::string&) override {}
    void SupFun() override { ++answers; }
    void updateCoins() override {}
    void recall_Supfun() override {}
};

class HostedLevelRoot : public Clip, public LevelRootApi {
public:
    HostedLevel* gamecontainer = nullptr;
    ShellApi* parentContainer = nullptr;
    Value bbj = Value::newMap();
    Value obj;
    int WalkThrough_url_no = 0;

    void construct() override {
        stop();
        gamecontainer = dynamic_cast<HostedLevel*>(find("gamecontainer"));
        parentContainer = nullptr;
        bbj = Value::newMap();
    }
    LevelApi* levelClass() override { return gamecontainer; }
    void getAccess(ShellApi* shell, Value object, int levelNo) override {
        HostedLevel::note("getAccess " + std::to_string(levelNo));
        parentContainer = shell;
        obj = std::move(object);
        WalkThrough_url_no = levelNo;
        bbj = shell ? shell->levelGame(levelNo) : Value();
        if (!bbj.isMap()) bbj = Value::newMap();
        if (!gamecontainer) return;
        gamecontainer->shell = shell;
        gamecontainer->walkNO = levelNo;
        gamecontainer->fcall(bbj);
    }
};

}  // namespace vella::testing

#include "services/cloud_copy.h"

#include <cmath>

#include "platform/core/json.h"
#include "platform/scene/library.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {
bool present(const Value& v) { return !v.isUndefined() && !v.isNull(); }
}  // namespace

CloudCopy::CloudCopy(ShellCore& core) : OnlinePart(core) {
    core.record().addFields({
        {"CloudCheck1", RecordField::Bool{&CloudCheck1, false}},
    });
}

void CloudCopy::arrived(int frame) {
    if (frame != kGanalytics) return;
    isAutoCheck = LoadAndSave = isSaving = isLoading = false;
    sharedobj2 = Value::newMap();
    CloudCoinCount = CloudLevelCount = 0;
    CloudOrLocal = 0;
    if (Clip* a = find("SYNC_POP.cloud_alert")) a->gotoAndStop(1);
    if (Clip* m = find("saveMc.mc")) m->gotoAndStop(1);
}

int CloudCopy::localProgress() const {
    auto* signedIn = core().findPart<SignedInGames>();
    return signedIn ? signedIn->completedLevels() : 0;
}

int CloudCopy::progressOf(const Value& record) {
    // As the restore takes it: a count of levels 1 to 50, else the default.
    const double v = record.get("LearderValue").toNumber(0);
    return std::isfinite(v) && v >= 0 && v <= online::kLeaderboardLevels ? static_cast<int>(v) : 0;
}

std::optional<Value> CloudCopy::validCloudRecord(const std::string& json, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<Value> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::optional<Value> v = parseJsonValue(json);
    if (!v) return fail("not JSON text");
    if (!v->isMap()) return fail("not a record");
    const Value tcoin = v->get("tcoin");
    if (!present(tcoin)) return fail("no \"tcoin\"");
    if (!tcoin.isNumeric() || !std::isfinite(tcoin.toNumber()) || tcoin.toNumber() < 0) return fail("\"tcoin\" is not a balance");
    if (v->has("data") && !v->get("data").isMap()) return fail("\"data\" is not a map");
    return v;
}

bool CloudCopy::adoptCloudRecord(const std::string& json, std::string* why) {
    std::string reason;
    std::optional<Value> cloud = validCloudRecord(json, &reason);
    if (!cloud) {
        cloudRefused(reason);
        if (why) *why = reason;
        return false;
    }
    ShellRecord& rec = core().record();
    const Value before = rec.sharedobj3;
    rec.sharedobj3 = *cloud;
    rec.retriveDatas1();
    // A key the restore refused, or that the cloud copy lacks, keeps this
    // device's value, in the field and in the record, so that the file holds
    // what memory holds.
    for (const std::string& key : rec.refusedKeys())
        if (Value old = before.get(key); present(old)) rec.sharedobj3.set(key, old);
    if (const Map* device = before.map())
        for (const auto& [key, old] : *device)
            if (!present(rec.sharedobj3.get(key)) && present(old)) rec.sharedobj3.set(key, old);
    rec.MainStorage();
    return true;
}

void CloudCopy::cloudRefused(const std::string& why) {
    core().notify("cloud save refused: " + why + "; the progress on this device stays");
    if (Clip* notice = find("cloudNotice")) {
        if (Clip* t = notice->find("txt")) t->localise(core().record().Language);
        notice->visible = true;
    }
}

void CloudCopy::checkNet(bool autoSave, std::function<void()> then) {
    auto* checks = core().findPart<NetChecks>();
    if (!checks) return;
    if (autoSave) checks->CheckNetBeforeAutoSave(std::move(then));
    else checks->CheckNetBeforeSave(std::move(then));
}

void CloudCopy::readCloud(std::function<void(std::optional<std::string>)> then, std::function<void()> failed) {
    GameServices* gs = games();
    if (!gs) return failed();
    gs->listSavedGames(owner, [this, then, failed](const ServiceResult& r, const std::vector<SavedGameInfo>& list) {
        if (!r.ok()) {
            core().notify("cloud save: " + r.message);
            return failed();
        }
        bool found = false;
        for (const auto& info : list) found = found || info.name == kCloudSaveName;
        if (!found) return then(std::nullopt);
        GameServices* g = games();
        if (!g) return failed();
        g->loadSavedGame(owner, kCloudSaveName, [this, then, failed](const ServiceResult& r2, const std::string& data) {
            if (!r2.ok()) {
                core().notify("cloud save: " + r2.message);
                return failed();
            }
            then(data);
        });
    });
}

void CloudCopy::cloudBusy(bool isBusy) {
    if (Clip* m = find("saveMc.mc")) m->gotoAndStop(isBusy ? 2 : 1);
}

void CloudCopy::AutoSave() {
    auto* signedIn = core().findPart<SignedInGames>();
    if (!games() || (signedIn && signedIn->signInFailed()) || busy()) return;
    checkNet(false, [this] { runAutoSave(); });
}

void CloudCopy::runAutoSave() {
    if (busy()) return;
    LoadAndSave = true;
    cloudBusy(true);
    readCloud(
        [this](std::optional<std::string> text) {
            if (text) {
                std::string why;
                std::optional<Value> cloud = validCloudRecord(*text, &why);
                // More progress in the cloud is never replaced without asking.
                if (cloud && progressOf(*cloud) > localProgress()) return offerChoice(*cloud);
                if (!cloud) core().notify("cloud save: the cloud copy is damaged (" + why + "); replacing it");
            }
            upload();
        },
        [this] {
            LoadAndSave = false;
            cloudBusy(false);
        });
}

void CloudCopy::upload() {
    GameServices* gs = games();
    std::string why;
    ShellRecord& rec = core().record();
    rec.fillRecord();  // the record as its fields hold it now
    std::optional<std::string> text = writeJson(rec.sharedobj3, &why);
    if (!gs || !text) {
        if (!text) core().notify("cloud save: the record cannot be written as JSON: " + why);
        LoadAndSave = false;
        cloudBusy(false);
        return;
    }
    isSaving = true;
    gs->writeSavedGame(owner, kCloudSaveName, kCloudSaveDescription, *text, [this](const ServiceResult& r) {
        isSaving = false;
        LoadAndSave = false;
        cloudBusy(false);
        if (!r.ok()) core().notify("cloud save: " + r.message);
    });
}

void CloudCopy::automaticCheck() {
    if (CloudCheck1 || isAutoCheck) return;
    checkNet(true, [this] {
        if (busy()) return;
        isAutoCheck = true;
        readCloud(
            [this](std::optional<std::string> text) {
                isAutoCheck = false;
                // Started once per device: after this answer it is not asked again.
                CloudCheck1 = true;
                core().record().MainStorage();
                if (!text) return;
                std::optional<Value> cloud = validCloudRecord(*text);
                if (cloud && progressOf(*cloud) > localProgress()) {
                    LoadAndSave = true;
                    offerChoice(*cloud);
                }
            },
            [this] { isAutoCheck = false; });
    });
}

void CloudCopy::CheckSnapShots() {
    auto* signedIn = core().findPart<SignedInGames>();
    if (!signedIn || !signedIn->signedInServices(1)) return;
    if (busy()) return;
    checkNet(false, [this] {
        if (busy()) return;
        isLoading = true;
        cloudBusy(true);
        readCloud(
            [this](std::optional<std::string> text) {
                isLoading = false;
                cloudBusy(false);
                if (!text) {
                    core().notify("cloud save: no cloud copy yet");
                    return;
                }
                std::string why;
                std::optional<Value> cloud = validCloudRecord(*text, &why);
                if (!cloud) {
                    cloudRefused(why);
                    return;
                }
                LoadAndSave = true;
                offerChoice(*cloud);
            },
            [this] {
                isLoading = false;
                cloudBusy(false);
            });
    });
}

void CloudCopy::offerChoice(const Value& cloud) {
    sharedobj2 = cloud;
    const int64_t coins = cloud.get("tcoin").toInt(0);
    CloudCoinCount = coins >= 0 && coins <= kMaxRestoredCount ? static_cast<int>(coins) : 0;
    CloudLevelCount = progressOf(cloud);
    cloudBusy(false);
    Clip* pop = find("SYNC_POP");
    if (!pop) {
        // Nowhere to ask: nothing is replaced.
        LoadAndSave = false;
        return;
    }
    pop->gotoAndStop(2);
    pop->visible = true;
    const std::string& lang = core().record().Language;
    if (Clip* a = pop->find("cloud_alert")) a->gotoAndStop(2);
    for (const char* n : {"txt", "levels", "cloudBtn", "localBtn", "cloud_alert.txt"})
        if (Clip* t = pop->find(n)) t->localise(lang);
    // Both sides' counts, so that the player does not choose blind.
    const ShellRecord& rec = core().record();
    const std::pair<const char*, int> counts[] = {{"cloudLevels", CloudLevelCount},
                                                  {"cloudCoins", CloudCoinCount},
                                                  {"localLevels", localProgress()},
                                                  {"localCoins", rec.totalCoins}};
    for (const auto& [name, n] : counts)
        if (Clip* t = pop->find(name)) t->setText(std::to_string(n));
    if (Clip* b = pop->find("cloudBtn"))
        b->addEventListener(PointerType::Click, "chooseCloud", owner, [this](PointerEvent&) { chooseCloud(); });
    if (Clip* b = pop->find("localBtn"))
        b->addEventListener(PointerType::Click, "chooseLocal", owner, [this](PointerEvent&) { chooseLocal(); });
}

bool CloudCopy::choiceOpen() const {
    Clip* pop = find("SYNC_POP");
    return pop && pop->visible && pop->currentFrame() == 2;
}

void CloudCopy::closeChoice() {
    if (Clip* pop = find("SYNC_POP")) {
        pop->gotoAndStop(1);
        if (Clip* a = pop->find("cloud_alert")) a->gotoAndStop(1);
    }
}

void CloudCopy::chooseCloud() {
    if (!choiceOpen()) return;
    core().api().btnSoundFun();
    CloudOrLocal = 1;
    closeChoice();
    std::optional<std::string> text = writeJson(sharedobj2);
    if (text) adoptCloudRecord(*text);
    sharedobj2 = Value::newMap();
    LoadAndSave = false;
}

void CloudCopy::chooseLocal() {
    if (!choiceOpen()) return;
    core().api().btnSoundFun();
    CloudOrLocal = 2;
    closeChoice();
    sharedobj2 = Value::newMap();
    upload();  // this device's progress becomes the cloud's
}

VELLA_NEEDS(AppShell, {"child:SYNC_POP.cloud_alert", "child:cloudNotice.txt", "child:saveMc.mc"});

}  // namespace vella

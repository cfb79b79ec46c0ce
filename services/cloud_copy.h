// The cloud copy of the save record and the player's choice between the
// cloud's progress and this device's.
//
// The cloud is outside input: a cloud record is adopted only when it is a
// valid record (well-formed JSON of a map holding a numeric "tcoin"); its
// keys then pass the record's own restore rules, and a key refused there
// keeps the local value. AutoSave compares progress as numbers, whatever
// form "LearderValue" has, and asks the player before a cloud copy with more
// progress is replaced.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class CloudCopy : public OnlinePart, public CloudSave, public SignInFollowUp {
public:
    static constexpr const char* kCloudSaveName = "VLMoraSaveFile";
    static constexpr const char* kCloudSaveDescription = "Saved game of Vellamora";

    explicit CloudCopy(ShellCore& core);

    // "ganalytics": no save or load in progress, the choice closed.
    void arrived(int frame) override;

    // --- CloudSave
    void CheckSnapShots() override;
    void AutoSave() override;
    // --- SignInFollowUp: the first comparison of this data folder.
    void signedIn() override { automaticCheck(); }

    // Adopts the cloud record given as JSON text when it is a valid record;
    // false (and the local progress untouched) otherwise.
    bool adoptCloudRecord(const std::string& json, std::string* why = nullptr);
    // The record the text holds, when it is one worth adopting.
    static std::optional<Value> validCloudRecord(const std::string& json, std::string* why = nullptr);
    // A record's progress: its "LearderValue" as a number (an integer, a
    // real or a text holding one) when it is a count of levels 1 to 50;
    // 0 when it has none or one out of that range.
    static int progressOf(const Value& record);
    bool choiceOpen() const;
    // SYNC_POP's question, with both sides' levels completed and coins.
    void offerChoice(const Value& cloud);
    void closeChoice();
    void chooseCloud();
    void chooseLocal();

    bool isAutoCheck = false, LoadAndSave = false, isSaving = false, isLoading = false;
    Value sharedobj2 = Value::newMap();
    int CloudCoinCount = 0, CloudLevelCount = 0, CloudOrLocal = 0;
    bool CloudCheck1 = false;  // saved

private:
    bool busy() const { return isSaving || LoadAndSave || isLoading; }
    // This device's progress, as the game services part keeps it.
    int localProgress() const;
    // Logs why a cloud copy was not taken and tells the player, on screen,
    // that this device's progress stays.
    void cloudRefused(const std::string& why);
    void automaticCheck();
    void checkNet(bool autoSave, std::function<void()> then);
    // Reads the cloud copy and hands it on: its text, or nothing when there
    // is none; `failed` when it could not be read.
    void readCloud(std::function<void(std::optional<std::string>)> then, std::function<void()> failed);
    void runAutoSave();
    void upload();
    void cloudBusy(bool busy);
};

}  // namespace vella

// The shell's saved state: the save record `sharedobj3` in "vellamora.conf"
// and the ten level shards "File1to10.conf" ... "File91to101.conf".
//
// Every saved field is registered once with its key (RecordField): the shell
// registers its own, named as their keys, and each part its own. Every write
// of the record fills it from that table first, so code changes a field and
// calls MainStorage(), and never names a key. Lists and maps in the record
// are the fields' own instances (Value shares them). A level's save is the very map that
// its shard holds, that Game[n] refers to and, once its shard is linked, that
// the record carries too.
//
// What this class adds to the plain rules, because a save game must survive
// outside input and a killed process:
// - a record that parses is restored key by key, with or without "tcoin" (a
//   start killed before the title's first entry wrote one); a missing key
//   keeps its default;
// - a record that cannot be parsed, or holds keys of the wrong kind or out of
//   range, keeps its bytes aside in "vellamora.conf.bad" before anything is
//   emptied or rewritten; a wrong key keeps its field's default and is dropped
//   from the record, the other keys are restored as usual;
// - a damaged shard file likewise keeps its bytes aside in "<file>.bad";
// - a record or shard file that is there but cannot be read at all (no
//   permission, an I/O error) is never written over: the game says so and
//   plays on with defaults in memory for as long as it runs;
// - writing a shard that the record carries writes the record first, so a
//   kill never leaves the record (which wins at start-up) behind its shard.
//
// No display code: AppShell derives from this and tells it its frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/object_file.h"
#include "platform/core/value.h"
#include "shell/level_shards.h"
#include "shell/record_fields.h"
#include "shell/shell_frames.h"

namespace vella {

// Why progress could not be saved, as the player is told.
enum class SaveProblem { Full = 1, ReadOnly, Unreadable, Failed };

class ShellRecord {
public:
    static constexpr const char* kRecordFile = "vellamora.conf";
    static constexpr const char* kSetAsideSuffix = ".bad";
    static constexpr int kPreloaderFrame = kPreloader;
    static constexpr int kTitleFrame = kTitle;

    // Without a store nothing is read and every write fails (and says so).
    ShellRecord();
    explicit ShellRecord(ObjectStore& store);
    virtual ~ShellRecord() = default;
    ShellRecord(const ShellRecord&) = delete;
    ShellRecord& operator=(const ShellRecord&) = delete;

    void setStore(ObjectStore& store) { store_ = &store; }
    ObjectStore* store() const { return store_; }

    // The shell's current frame, for the rule that only links shards once
    // start-up has reached "preloader". AppShell returns its timeline frame.
    virtual int shellFrame() const { return kTitleFrame; }

    // ---- start-up
    // Frame 1: reads the ten shard files (a missing one is created empty).
    void readShardFiles();
    // "declaration": every record field to its default, then the record read
    // and, when valid, restored (shards it holds replace the files' ones);
    // otherwise the file is emptied.
    void loadRecord();
    // Both, in start-up order (tests and tools).
    void startUp() {
        readShardFiles();
        loadRecord();
    }
    void setRecordDefaults();
    // Adds saved fields to the restore table (each set to its default now).
    // A part registers the fields it owns when it is made.
    void addFields(std::vector<RecordField> fields);
    const std::vector<RecordField>& fields() const { return fields_; }
    // Copies every field into sharedobj3 under its key (MainStorage does it
    // first; so must any other path that hands the record on).
    void fillRecord();

    // A save of the record or of a shard failed: called the first time in a
    // run that a save meets each problem (the display shows it). Every later
    // save still tries again.
    virtual void savingFailed(SaveProblem) {}
    // The problems met so far, in order.
    const std::vector<SaveProblem>& saveProblems() const { return problems_; }

    // ---- the record
    void MainStorage();
    void CreateFile();
    void retriveDatas1();
    // Title script, first entry ever: "IEntered" and the first "tcoin", saved.
    // Returns false when the title had been entered before (nothing done).
    bool firstTitleEntry();

    // ---- shards and level saves
    void storeData1(const Value& save = Value());
    void Object1to10_storeData1(const Value& save = Value());
    void Object11to20_storeData11(const Value& save = Value());
    void Object21to30_storeData21(const Value& save = Value());
    void Object31to40_storeData31(const Value& save = Value());
    void Object41to50_storeData41(const Value& save = Value());
    void Object51to60_storeData51(const Value& save = Value());
    void Object61to70_storeData61(const Value& save = Value());
    void Object71to80_storeData71(const Value& save = Value());
    void Object81to90_storeData81(const Value& save = Value());
    void Object91to101_storeData91(const Value& save = Value());
    void WriteGameData();

    // The shard map holding `level` (nullptr outside 1..101), its file name.
    Value* shardFor(int level);
    static const char* shardFileFor(int level);
    // The save of `level` in its shard: a map, or undefined when it has none.
    Value levelSaveInShard(int level);
    // Level map entry: Game[ssst] := the shard's entry when it has one.
    void takeLevelSaveOnMap();
    // Level page entry: Game[ssst] := the shard's entry, or a new empty map
    // that is not put into the shard; returned for the hand-over.
    Value takeLevelSaveOnPage();

    // The CompletionMap: sharedobj's "data".
    Value CompletionMap() const { return sharedobj.get("data"); }
    bool levelCompleted(int level) const { return CompletionMap().has(gameKey(level)); }

    // ---- the record and its holders
    Value sharedobj3;  // the record
    Value sharedobj;   // {"data": CompletionMap}

    // ---- record fields (key = field name), with their defaults
    int totalCoins = 30;
    int ssst = 0;
    Value arrcurrentLevel;
    Value arrWaitingRemove;
    int currarr = 1;
    int SstarCount = 0;
    Value StarArray;  // "" then 101 zeros
    bool levelComplete = false;
    bool lskipvar = false;
    Value chapterArr;       // PaddedIdList
    Value chapterArr_lock;  // PaddedIdList
    int totalCube = 0;
    Value SarrShownHint;    // HintKey lists
    Value ZSarrShownHint;
    Value SSKarrShownHint;
    Value puzzCountArr;     // [""]
    int puzzAllCount = 0;
    Value Bagobj_Arr;       // [""]
    Value UseBagobj_Arr;    // [""]
    Value sigil_count;      // PaddedIdList
    bool IsUpdateClicked = false;
    std::string Language = "english";
    std::string Langstr;
    bool LangPanelSaw = false;
    bool effctsound = true;
    bool bgsoundon = true;
    bool ReadPrivacy = false;
    int SessionNumber = 1;
    bool GameOpened = false;
    bool IEntered = false;
    bool Rate_Now = false;
    int starRating = 0;
    bool level_open1 = false;
    int tcoin = 30;       // totalCoins as of the last level finished
    Value recordData;     // the record's "data": {"currarr": the level last entered}

    // ---- the ten shards (fields named as in the shard table)
    Value Object1to10, Object11to20, Object21to30, Object31to40, Object41to50;
    Value Object51to60, Object61to70, Object71to80, Object81to90, Object91to101;
    // Game[n]: the save last stored or fetched for level n (index 0 unused).
    std::array<Value, kLastLevel + 1> Game;

    // The 25 language labels, in language-number order ("1" is english).
    static const std::array<const char*, 25> kLanguages;
    static Value newPaddedIdList();

    // Keys of the last restore that were refused (wrong kind or range).
    const std::vector<std::string>& refusedKeys() const { return refused_; }
    // Files found at start-up that could not be read, and so are left alone.
    const std::vector<std::string>& unreadableFiles() const { return unreadable_; }

private:
    void registerOwnFields();
    std::vector<std::string> restoreFrom(const Value& record);
    void writeShard(size_t index, const Value& save);
    bool recordCarries(size_t index) const;
    void setAside(const std::string& file, const std::string& bytes);
    bool leftAlone(const std::string& file) const;
    void saveFailed(SaveProblem problem);
    void writeFailed();

    ObjectStore* store_ = nullptr;
    std::vector<std::string> refused_;
    std::vector<std::string> unreadable_;
    std::vector<RecordField> fields_;
    std::vector<SaveProblem> problems_;
};

}  // namespace vella

// The save record and the level shards: first start, restore, damaged records, routing, linking and precedence.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object_file.h"
#include "shell/save_record.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::TempFolder;

namespace {

const char* kRecord = "vellamora.conf";
const char* kAside = "vellamora.conf.bad";

// A private-storage folder and the shells started on it.
class SaveFolder : public ::testing::Test {
protected:
    TempFolder tmp;
    ObjectStore files{tmp.path()};  // the test's own view of the folder

    std::unique_ptr<ShellRecord> start(FileSystem& fs = realFileSystem()) {
        stores_.push_back(std::make_unique<ObjectStore>(tmp.path(), fs));
        auto rec = std::make_unique<ShellRecord>(*stores_.back());
        rec->startUp();
        return rec;
    }
    // A shell that has played up to the title once: a valid record.
    std::unique_ptr<ShellRecord> startPastTitle() {
        auto rec = start();
        rec->firstTitleEntry();
        return rec;
    }
    Value onDisk(const std::string& name) {
        auto v = files.read(name);
        return v ? *v : Value();
    }
    void putRecordText(const std::string& text) { ASSERT_TRUE(files.writeBytes(kRecord, text)); }
    void putRecord(const Value& v) { ASSERT_TRUE(files.write(kRecord, v)); }

    // The current level entered the way the map and the level entry do it.
    static void enterLevel(ShellRecord& rec, int level) {
        rec.ssst = level;
        if (!rec.arrWaitingRemove.contains(level)) rec.arrWaitingRemove.push(level);
    }

private:
    std::vector<std::unique_ptr<ObjectStore>> stores_;
};

class EarlyFrameShell : public ShellRecord {
public:
    using ShellRecord::ShellRecord;
    int frame = 3;
    int shellFrame() const override { return frame; }
};

}  // namespace

// ---- first start and title

TEST_F(SaveFolder, FirstStartCreatesAnEmptyRecordAndTenEmptyShards) {
    auto rec = start();
    EXPECT_EQ(files.readBytes(kRecord), std::optional<std::string>(""));
    for (const auto& range : kShardRanges) {
        EXPECT_EQ(files.readBytes(range.file), std::optional<std::string>("")) << range.file;
        EXPECT_TRUE(rec->shardFor(range.first)->isMap());
        EXPECT_EQ(rec->shardFor(range.first)->map()->size(), 0u);
    }
    EXPECT_EQ(rec->totalCoins, 30);
    EXPECT_EQ(rec->Language, "english");
    EXPECT_EQ(rec->StarArray.size(), 102u);
    EXPECT_TRUE(rec->sharedobj3.get("data").isMap());
    EXPECT_FALSE(files.exists(kAside));
}

TEST_F(SaveFolder, FirstTitleEntryWritesAValidRecordWithThirtyCoins) {
    auto rec = start();
    // "purchase" saves before the title: still no "tcoin".
    rec->ReadPrivacy = true;
    rec->MainStorage();
    EXPECT_FALSE(onDisk(kRecord).has("tcoin"));

    EXPECT_TRUE(rec->firstTitleEntry());
    Value disk = onDisk(kRecord);
    EXPECT_EQ(disk.get("tcoin"), Value(30));
    EXPECT_EQ(disk.get("totalCoins"), Value(30));
    EXPECT_EQ(disk.get("IEntered"), Value(true));
    EXPECT_EQ(disk.get("ReadPrivacy"), Value(true));
    EXPECT_FALSE(rec->firstTitleEntry()) << "only the first entry ever";

    auto again = start();
    EXPECT_TRUE(again->IEntered);
    EXPECT_TRUE(again->ReadPrivacy);
}

// The game's own record, written before the title's first entry gave it a
// "tcoin", is no damaged one: what it holds is restored, a missing key keeps
// its default, and nothing is set aside.
TEST_F(SaveFolder, RecordWrittenBeforeTheTitleIsRestoredKeyByKeyAndKept) {
    const std::string early = R"({"data":{},"ReadPrivacy":true,"SessionNumber":2,"totalCoins":30,"tcoin":null})";
    putRecordText(early);
    auto rec = start();
    EXPECT_TRUE(rec->ReadPrivacy);
    EXPECT_EQ(rec->SessionNumber, 2);
    EXPECT_FALSE(rec->IEntered) << "missing: its default";
    EXPECT_EQ(files.readBytes(kRecord), std::optional<std::string>(early)) << "not emptied";
    EXPECT_FALSE(files.exists(kAside));
    EXPECT_TRUE(rec->firstTitleEntry()) << "the title's first entry is still to come";
    EXPECT_EQ(onDisk(kRecord).get("SessionNumber"), Value(2));
}

// A kill at every file operation of a first start, from the first write to
// the title's "tcoin": the next start never calls the record damaged, and
// keeps what was written.
TEST_F(SaveFolder, AKillAnywhereInTheFirstWritesLeavesARecordTheNextStartTakes) {
    auto firstStart = [](ShellRecord& rec) {
        rec.startUp();
        rec.ReadPrivacy = true;
        rec.MainStorage();
        rec.SessionNumber = 2;
        rec.MainStorage();
        rec.chapterArr.push(1);
        rec.MainStorage();
        rec.firstTitleEntry();
    };
    int64_t operations = 0;
    {
        TempFolder whole;
        FaultyFileSystem counting;
        ObjectStore store(whole.path(), counting);
        ShellRecord rec(store);
        firstStart(rec);
        operations = counting.operations();
    }
    ASSERT_GT(operations, 10);
    for (int64_t at = 1; at <= operations; ++at) {
        SCOPED_TRACE("killed at operation " + std::to_string(at));
        TempFolder folder;
        {
            FaultyFileSystem dying;
            dying.crashAt(at);
            ObjectStore store(folder.path(), dying);
            ShellRecord rec(store);
            ::testing::internal::CaptureStderr();
            firstStart(rec);
            ::testing::internal::GetCapturedStderr();
        }
        ObjectStore store(folder.path());
        ShellRecord next(store);
        next.startUp();
        EXPECT_FALSE(store.exists(std::string(kAside)));
        EXPECT_TRUE(next.refusedKeys().empty());
        if (next.SessionNumber == 2) {
            EXPECT_TRUE(next.ReadPrivacy) << "written in order";
        }
        if (next.IEntered) {
            EXPECT_TRUE(next.chapterArr.contains(1));
        }
    }
}

// ---- restore

TEST_F(SaveFolder, SecondStartRestoresEveryField) {
    struct Case {
        const char* key;
        Value stored;
        std::function<bool(const ShellRecord&)> restored;
    };
    auto list = [](std::initializer_list<Value> l) { return Value::newList(l); };
    Value stars = ShellRecord::newPaddedIdList();
    stars.setAt(3, 4);
    Value chapters = ShellRecord::newPaddedIdList();
    chapters.push(1);
    chapters.push(2);
    const std::vector<Case> cases = {
        {"totalCoins", 57, [](auto& r) { return r.totalCoins == 57; }},
        {"ssst", 12, [](auto& r) { return r.ssst == 12; }},
        {"arrcurrentLevel", list({"", 12}), [](auto& r) { return r.arrcurrentLevel.at(1) == Value(12); }},
        {"arrWaitingRemove", list({1, 2, 3, 12}), [](auto& r) { return r.arrWaitingRemove.contains(12); }},
        {"currarr", 12, [](auto& r) { return r.currarr == 12; }},
        {"SstarCount", 8, [](auto& r) { return r.SstarCount == 8; }},
        {"StarArray", stars, [](auto& r) { return r.StarArray.at(3) == Value(4); }},
        {"levelComplete", true, [](auto& r) { return r.levelComplete; }},
        {"lskipvar", true, [](auto& r) { return r.lskipvar; }},
        {"chapterArr", chapters, [](auto& r) { return r.chapterArr.contains(2); }},
        {"chapterArr_lock", chapters, [](auto& r) { return r.chapterArr_lock.contains(2); }},
        {"totalCube", 1, [](auto& r) { return r.totalCube == 1; }},
        {"SarrShownHint", list({"23", "105"}), [](auto& r) { return r.SarrShownHint.contains("105"); }},
        {"ZSarrShownHint", list({"31"}), [](auto& r) { return r.ZSarrShownHint.contains("31"); }},
        {"SSKarrShownHint", list({"42"}), [](auto& r) { return r.SSKarrShownHint.contains("42"); }},
        {"puzzCountArr", list({"", "241"}), [](auto& r) { return r.puzzCountArr.contains("241"); }},
        {"puzzAllCount", 1, [](auto& r) { return r.puzzAllCount == 1; }},
        {"Bagobj_Arr", list({"", 1, 2}), [](auto& r) { return r.Bagobj_Arr.contains(2); }},
        {"UseBagobj_Arr", list({"", 2}), [](auto& r) { return r.UseBagobj_Arr.contains(2); }},
        {"sigil_count", list({"", 0, 1}), [](auto& r) { return r.sigil_count.contains(1); }},
        {"IsUpdateClicked", true, [](auto& r) { return r.IsUpdateClicked; }},
        {"Language", "czech", [](auto& r) { return r.Language == "czech"; }},
        {"Langstr", "21", [](auto& r) { return r.Langstr == "21"; }},
        {"LangPanelSaw", true, [](auto& r) { return r.LangPanelSaw; }},
        {"effctsound", false, [](auto& r) { return !r.effctsound; }},
        {"bgsoundon", false, [](auto& r) { return !r.bgsoundon; }},
        {"ReadPrivacy", true, [](auto& r) { return r.ReadPrivacy; }},
        {"SessionNumber", 5, [](auto& r) { return r.SessionNumber == 5; }},
        {"GameOpened", true, [](auto& r) { return r.GameOpened; }},
        {"IEntered", true, [](auto& r) { return r.IEntered; }},
        {"Rate_Now", true, [](auto& r) { return r.Rate_Now; }},
        {"starRating", 3, [](auto& r) { return r.starRating == 3; }},
        {"level_open1", true, [](auto& r) { return r.level_open1; }},
        {"completed", Value::newMap({{"Game3", true}}), [](auto& r) { return r.levelCompleted(3) && !r.levelCompleted(4); }},
    };
    Value stored = Value::newMap({{"data", Value::newMap()}, {"tcoin", 99}});  // a stale "tcoin": not the balance
    for (const auto& c : cases) stored.set(c.key, c.stored);
    putRecord(stored);
    auto rec = start();
    for (const auto& c : cases) EXPECT_TRUE(c.restored(*rec)) << c.key;
    EXPECT_TRUE(rec->refusedKeys().empty());
    EXPECT_FALSE(files.exists(kAside));

    // The restored lists are the record's own: an append reaches the file
    // with the next write of any kind.
    rec->SarrShownHint.push("37");
    rec->CompletionMap().set("Game7", true);
    rec->MainStorage();
    EXPECT_TRUE(onDisk(kRecord).get("SarrShownHint").contains("37"));
    EXPECT_EQ(onDisk(kRecord).get("completed").get("Game7"), Value(true));
}

TEST_F(SaveFolder, CoinChangeWithoutItsOwnWriteReachesTheFileWithTheNextWrite) {
    auto rec = startPastTitle();
    rec->totalCoins = 12;
    rec->Rate_Now = true;
    rec->MainStorage();
    EXPECT_EQ(onDisk(kRecord).get("totalCoins"), Value(12));
    EXPECT_EQ(onDisk(kRecord).get("tcoin"), Value(30)) << "tcoin is only refreshed by its writers";
    EXPECT_EQ(start()->totalCoins, 12);
}

// ---- damaged records

TEST_F(SaveFolder, UnreadableRecordIsSetAsideAndEmptied) {
    const std::string valid = R"({"tcoin":30,"totalCoins":41,"Language":"french","data":{}})";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"cut before the last brace", valid.substr(0, valid.size() - 1)},
        {"not JSON", "tcoin=30;totalCoins=41"},
        {"a list", "[30,41]"},
        {"a text", "\"tcoin\""},
    };
    for (const auto& c : cases) {
        files.remove(kAside);
        putRecordText(c.bytes);
        auto rec = start();
        EXPECT_EQ(rec->totalCoins, 30) << c.what;
        EXPECT_EQ(rec->Language, "english") << c.what;
        EXPECT_EQ(files.readBytes(kRecord), std::optional<std::string>("")) << c.what;
        EXPECT_EQ(files.readBytes(kAside), std::optional<std::string>(c.bytes)) << c.what;
        EXPECT_TRUE(rec->sharedobj3.get("data").isMap()) << c.what;
    }
}

TEST_F(SaveFolder, FileThatIsThereButCannotBeReadIsNeverWrittenOver) {
    {
        auto rec = startPastTitle();
        rec->totalCoins = 777;
        rec->MainStorage();
        for (int level : {3, 57}) {
            enterLevel(*rec, level);
            rec->storeData1(Value::newMap({{"saved", "saved"}, {"puzzle1", 4}}));
        }
    }
    std::map<std::string, std::string> played;
    for (const char* f : {kRecord, "File1to10.conf", "File51to60.conf"}) played[f] = *files.readBytes(f);
    struct Case {
        std::string file;
        int level;      // a level whose save is checked at the next start
        int64_t saved;  // what that start finds
    };
    const Case cases[] = {
        {kRecord, 3, 4},             // the record wins over its shard's file, so the old copy holds
        {"File1to10.conf", 3, 1},    // the record carries this shard: its copy is saved on
        {"File51to60.conf", 57, 4},  // this run's progress stays in memory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const auto& [f, b] : played) ASSERT_TRUE(files.writeBytes(f, b));
        FaultyFileSystem fs;
        fs.failReadsContaining(c.file);
        ::testing::internal::CaptureStderr();
        auto rec = start(fs);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rec->unreadableFiles(), std::vector<std::string>{c.file});
        EXPECT_NE(said.find(c.file + " is there but cannot be read"), std::string::npos) << said;
        EXPECT_EQ(rec->totalCoins, c.file == kRecord ? 30 : 777) << "an unreadable record plays on with the defaults";

        // Playing on: every kind of write the shell makes.
        rec->totalCoins = 5;
        rec->MainStorage();
        for (int level : {3, 7, 57}) {
            enterLevel(*rec, level);
            rec->storeData1(Value::newMap({{"saved", "saved"}, {"puzzle1", 1}}));
        }
        rec->loadRecord();
        EXPECT_EQ(files.readBytes(c.file), std::optional<std::string>(played[c.file])) << "written over";
        EXPECT_FALSE(files.exists(c.file + ".bad")) << "nothing could be read to keep aside";

        // Once it can be read again, what it held is there.
        auto later = start();
        EXPECT_TRUE(later->unreadableFiles().empty());
        if (c.file == kRecord) {
            EXPECT_EQ(later->totalCoins, 777);
        }
        EXPECT_EQ(later->levelSaveInShard(c.level).get("puzzle1"), Value(c.saved));
    }
}

TEST_F(SaveFolder, EmptyRecordFileIsAFreshStartAndSetsNothingAside) {
    ASSERT_TRUE(files.writeBytes(kAside, "older damage"));
    putRecordText("");
    auto rec = start();
    EXPECT_EQ(rec->totalCoins, 30);
    EXPECT_EQ(files.readBytes(kAside), std::optional<std::string>("older damage"));
}

TEST_F(SaveFolder, NewerDamageReplacesTheOlderSetAside) {
    putRecordText("first damage");
    start();
    putRecordText("second damage");
    start();
    EXPECT_EQ(files.readBytes(kAside), std::optional<std::string>("second damage"));
}

TEST_F(SaveFolder, KeyOfTheWrongKindKeepsItsDefaultAndTheRestIsRestored) {
    struct Case {
        const char* key;
        Value bad;
        std::function<bool(const ShellRecord&)> keptDefault;
    };
    const std::vector<Case> cases = {
        {"Language", "klingon", [](auto& r) { return r.Language == "english"; }},
        {"Language", "English", [](auto& r) { return r.Language == "english"; }},
        {"Language", 3, [](auto& r) { return r.Language == "english"; }},
        {"Langstr", "26", [](auto& r) { return r.Langstr.empty(); }},
        {"Langstr", "0", [](auto& r) { return r.Langstr.empty(); }},
        {"Langstr", "05", [](auto& r) { return r.Langstr.empty(); }},
        {"Langstr", 5, [](auto& r) { return r.Langstr.empty(); }},
        {"ssst", 102, [](auto& r) { return r.ssst == 0; }},
        {"ssst", -1, [](auto& r) { return r.ssst == 0; }},
        {"ssst", "twelve", [](auto& r) { return r.ssst == 0; }},
        {"currarr", 0, [](auto& r) { return r.currarr == 1; }},
        {"totalCoins", -5, [](auto& r) { return r.totalCoins == 30; }},
        {"totalCoins", "lots", [](auto& r) { return r.totalCoins == 30; }},
        {"totalCoins", 1e30, [](auto& r) { return r.totalCoins == 30; }},
        {"totalCoins", true, [](auto& r) { return r.totalCoins == 30; }},
        {"totalCoins", Value::newList({40}), [](auto& r) { return r.totalCoins == 30; }},
        {"SessionNumber", 9, [](auto& r) { return r.SessionNumber == 1; }},
        {"arrWaitingRemove", Value::newMap({{"1", 1}}), [](auto& r) { return r.arrWaitingRemove.isList() && r.arrWaitingRemove.size() == 0; }},
        {"chapterArr", "1,2", [](auto& r) { return r.chapterArr.size() == 102; }},
        {"StarArray", 4, [](auto& r) { return r.StarArray.size() == 102; }},
        {"completed", Value::newList({"Game3"}), [](auto& r) { return r.CompletionMap().isMap() && !r.levelCompleted(3); }},
        {"effctsound", "false", [](auto& r) { return r.effctsound; }},
        {"IEntered", 1, [](auto& r) { return !r.IEntered; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + Value::newList({c.bad}).dump());
        files.remove(kAside);
        Value record = Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"totalCoins", 44},
                                      {"Language", "german"}, {"Langstr", "4"}, {"ssst", 12},
                                      {"SarrShownHint", Value::newList({"23"})}});
        record.set(c.key, c.bad);
        putRecord(record);
        const std::string bytes = *files.readBytes(kRecord);

        auto rec = start();
        EXPECT_TRUE(c.keptDefault(*rec));
        EXPECT_EQ(rec->refusedKeys(), std::vector<std::string>{c.key});
        EXPECT_EQ(files.readBytes(kAside), std::optional<std::string>(bytes)) << "damaged bytes kept aside";
        EXPECT_EQ(files.readBytes(kRecord), std::optional<std::string>(bytes)) << "a valid record is not emptied";
        // Everything else came back.
        const std::string key = c.key;
        if (key != "totalCoins") {
            EXPECT_EQ(rec->totalCoins, 44);
        }
        if (key != "Language") {
            EXPECT_EQ(rec->Language, "german");
        }
        if (key != "Langstr") {
            EXPECT_EQ(rec->Langstr, "4");
        }
        if (key != "ssst") {
            EXPECT_EQ(rec->ssst, 12);
        }
        EXPECT_TRUE(rec->SarrShownHint.contains("23"));
        // The next write no longer carries the bad value.
        rec->MainStorage();
        EXPECT_TRUE(start()->refusedKeys().empty());
    }
}

TEST_F(SaveFolder, NumbersStoredAsTextAreConverted) {
    putRecord(Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"currarr", " 7 "}, {"ssst", "12"}, {"totalCoins", 31.9}}));
    auto rec = start();
    EXPECT_EQ(rec->currarr, 7);
    EXPECT_EQ(rec->ssst, 12);
    EXPECT_EQ(rec->totalCoins, 31);
    EXPECT_TRUE(rec->refusedKeys().empty());
}

TEST_F(SaveFolder, RecordWithoutItsDataMapGetsAFreshOne) {
    putRecord(Value::newMap({{"tcoin", 30}, {"data", "x"}, {"totalCoins", 50}}));
    auto rec = start();
    EXPECT_EQ(rec->totalCoins, 50);
    EXPECT_TRUE(rec->sharedobj3.get("data").isMap());
    EXPECT_TRUE(files.exists(kAside));
}

TEST_F(SaveFolder, FailedWriteKeepsTheOldFileAndTheNextWriteIsWhole) {
    {
        auto rec = startPastTitle();
        rec->totalCoins = 40;
        rec->MainStorage();
    }
    FaultyFileSystem fs;
    auto rec = start(fs);
    fs.failPathsContaining(kRecord);
    rec->totalCoins = 10;
    rec->SarrShownHint.push("11");
    rec->MainStorage();
    EXPECT_EQ(onDisk(kRecord).get("totalCoins"), Value(40));
    fs.reset();
    rec->Rate_Now = true;
    rec->MainStorage();
    EXPECT_EQ(onDisk(kRecord).get("totalCoins"), Value(10));
    EXPECT_TRUE(onDisk(kRecord).get("SarrShownHint").contains("11"));
}

// ---- shards

TEST_F(SaveFolder, LevelSavesLandInTheirShardFiles) {
    struct Case {
        int level;
        const char* file;
        bool inRecord;
    };
    const Case cases[] = {
        {1, "File1to10.conf", true},    {10, "File1to10.conf", true},    {11, "File11to20.conf", true},
        {50, "File41to50.conf", true},  {51, "File51to60.conf", false},  {57, "File51to60.conf", false},
        {90, "File81to90.conf", false}, {91, "File91to101.conf", false}, {100, "File91to101.conf", false},
        {101, "File91to101.conf", false},
    };
    auto rec = startPastTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_STREQ(ShellRecord::shardFileFor(c.level), c.file);
        enterLevel(*rec, c.level);
        Value save = Value::newMap({{"saved", "saved"}, {"labelname", "main1"}, {"timeCount", c.level}});
        rec->storeData1(save);

        EXPECT_TRUE(rec->Game[c.level].sameRef(save));
        EXPECT_TRUE(rec->shardFor(c.level)->get(gameKey(c.level)).sameRef(save));
        EXPECT_EQ(onDisk(c.file).get(gameKey(c.level)).get("timeCount"), Value(c.level));
        const char* field = kShardRanges[*shardIndexFor(c.level)].field;
        EXPECT_EQ(rec->sharedobj3.get(field).sameRef(*rec->shardFor(c.level)), c.inRecord);
        EXPECT_EQ(onDisk(kRecord).get(field).get(gameKey(c.level)).get("timeCount").isUndefined(), !c.inRecord);
    }
    EXPECT_EQ(files.readBytes("File21to30.conf"), std::optional<std::string>("")) << "untouched ranges stay as created";
    EXPECT_FALSE(ShellRecord::shardFileFor(0));
    EXPECT_FALSE(ShellRecord::shardFileFor(102));
}

TEST_F(SaveFolder, CurrentLevelAloneChoosesTheShard) {
    auto rec = startPastTitle();
    enterLevel(*rec, 12);
    Value save = Value::newMap({{"saved", "saved"}});
    rec->ssst = 57;
    rec->storeData1(save);
    EXPECT_TRUE(onDisk("File51to60.conf").has("Game57"));
    EXPECT_FALSE(onDisk("File11to20.conf").has("Game12"));
    EXPECT_FALSE(rec->sharedobj3.has("Object11to20"));
}

TEST_F(SaveFolder, StoringNoObjectTouchesNothing) {
    FaultyFileSystem fs;
    auto rec = start(fs);
    enterLevel(*rec, 3);
    const auto before = fs.operations();
    rec->storeData1();
    rec->storeData1(Value::null());
    rec->storeData1(Value::newList());
    EXPECT_EQ(fs.operations(), before);
    EXPECT_FALSE(rec->sharedobj3.has("Object1to10"));
}

TEST_F(SaveFolder, ShardIsLinkedOnlyForAReachedUncompletedLevelAfterStartUp) {
    struct Case {
        const char* what;
        int frame;
        bool reached, completed;
        int level;
        bool linked;
    };
    const Case cases[] = {
        {"reached, not completed", 9, true, false, 23, true},
        {"during start-up", 7, true, false, 23, false},
        {"at preloader", 8, true, false, 23, true},
        {"not reached", 9, false, false, 23, false},
        {"completed", 9, true, true, 23, false},
        {"above 50", 9, true, false, 57, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder own;
        ObjectStore store(own.path());
        EarlyFrameShell rec(store);
        rec.startUp();
        rec.frame = c.frame;
        rec.ssst = c.level;
        if (c.reached) rec.arrWaitingRemove.push(c.level);
        if (c.completed) rec.CompletionMap().set(gameKey(c.level), true);
        rec.storeData1(Value::newMap({{"saved", "saved"}}));
        const char* field = kShardRanges[*shardIndexFor(c.level)].field;
        EXPECT_EQ(rec.sharedobj3.get(field).sameRef(*rec.shardFor(c.level)), c.linked);
    }
}

TEST_F(SaveFolder, LinkMadeEarlierStaysWhenACompletedLevelIsReplayed) {
    auto rec = startPastTitle();
    enterLevel(*rec, 2);
    rec->storeData1(Value::newMap({{"saved", "saved"}}));
    rec->CompletionMap().set("Game4", true);
    enterLevel(*rec, 4);
    rec->storeData1(Value::newMap({{"saved", "saved"}, {"replay", true}}));
    EXPECT_TRUE(rec->sharedobj3.get("Object1to10").sameRef(rec->Object1to10));
    EXPECT_EQ(onDisk(kRecord).get("Object1to10").get("Game4").get("replay"), Value(true));
}

TEST_F(SaveFolder, RecordCopyOfAShardWinsOverTheShardFile) {
    ASSERT_TRUE(files.write("File1to10.conf", Value::newMap({{"Game3", Value::newMap({{"puzzle1", 2}})}})));
    ASSERT_TRUE(files.write("File31to40.conf", Value::newMap({{"Game33", Value::newMap({{"puzzle1", 9}})}})));
    putRecord(Value::newMap({{"tcoin", 30}, {"data", Value::newMap()},
                             {"Object1to10", Value::newMap({{"Game3", Value::newMap({{"puzzle1", 1}})}})}}));
    auto rec = start();
    EXPECT_EQ(rec->levelSaveInShard(3).get("puzzle1"), Value(1));
    EXPECT_TRUE(rec->Object1to10.sameRef(rec->sharedobj3.get("Object1to10")));
    EXPECT_EQ(rec->levelSaveInShard(33).get("puzzle1"), Value(9)) << "no record copy: the file's shard";
    EXPECT_EQ(onDisk("File1to10.conf").get("Game3").get("puzzle1"), Value(2)) << "files are not rewritten at start-up";
}

TEST_F(SaveFolder, ChangeToALevelSaveInMemoryReachesBothFiles) {
    {
        auto rec = startPastTitle();
        enterLevel(*rec, 3);
        rec->storeData1(Value::newMap({{"saved", "saved"}, {"puzzle1", 0}}));
    }
    auto rec = start();
    rec->ssst = 3;
    Value save = rec->takeLevelSaveOnPage();
    ASSERT_TRUE(save.sameRef(rec->levelSaveInShard(3)));
    ASSERT_TRUE(save.sameRef(rec->sharedobj3.get("Object1to10").get("Game3")));

    save.set("puzzle1", 5);  // the level writes through
    rec->MainStorage();      // any record write carries it
    EXPECT_EQ(onDisk(kRecord).get("Object1to10").get("Game3").get("puzzle1"), Value(5));
    save.set("puzzle1", 6);
    rec->storeData1(save);   // leaving the level: shard and record both
    EXPECT_EQ(onDisk("File1to10.conf").get("Game3").get("puzzle1"), Value(6));
    EXPECT_EQ(onDisk(kRecord).get("Object1to10").get("Game3").get("puzzle1"), Value(6));
    EXPECT_EQ(start()->levelSaveInShard(3).get("puzzle1"), Value(6));
}

TEST_F(SaveFolder, ARecordWithoutTcoinCarriesItsShardsLikeAnyRecord) {
    ASSERT_TRUE(files.write("File1to10.conf", Value::newMap({{"Game3", Value::newMap({{"puzzle1", 2}})}})));
    putRecord(Value::newMap({{"ReadPrivacy", true}, {"Object1to10", Value::newMap({{"Game3", Value::newMap({{"puzzle1", 1}})}})}}));
    {
        auto rec = start();
        EXPECT_EQ(rec->levelSaveInShard(3).get("puzzle1"), Value(1)) << "the record's copy wins, as always";
        rec->firstTitleEntry();
    }
    EXPECT_EQ(start()->levelSaveInShard(3).get("puzzle1"), Value(1));
}

TEST_F(SaveFolder, DamagedShardFileStartsFreshAndKeepsItsBytesAside) {
    ASSERT_TRUE(files.writeBytes("File31to40.conf", "{\"Game33\":{\"saved\":"));
    ASSERT_TRUE(files.writeBytes("File41to50.conf", ""));
    auto rec = start();
    EXPECT_EQ(rec->Object31to40.map()->size(), 0u);
    EXPECT_EQ(files.readBytes("File31to40.conf.bad"), std::optional<std::string>("{\"Game33\":{\"saved\":"));
    EXPECT_EQ(files.readBytes("File31to40.conf"), std::optional<std::string>("{\"Game33\":{\"saved\":")) << "untouched until its next write";
    EXPECT_FALSE(files.exists("File41to50.conf.bad")) << "an empty file is simply new";
}

TEST_F(SaveFolder, LevelPageHandsOutTheShardEntryOrANewUnfiledMap) {
    auto rec = startPastTitle();
    rec->ssst = 6;
    Value fresh = rec->takeLevelSaveOnPage();
    EXPECT_TRUE(fresh.isMap());
    EXPECT_TRUE(rec->Game[6].sameRef(fresh));
    EXPECT_FALSE(rec->Object1to10.has("Game6")) << "filed only when the level stores it";

    Value stored = Value::newMap({{"saved", "saved"}});
    rec->Object1to10.set("Game6", stored);
    EXPECT_TRUE(rec->takeLevelSaveOnPage().sameRef(stored));

    rec->Object1to10.set("Game6", "junk");
    EXPECT_FALSE(rec->takeLevelSaveOnPage().sameRef(stored));
    EXPECT_TRUE(rec->Game[6].isMap()) << "a level is always handed a map";

    // The map screen only follows an existing entry.
    rec->Game[6] = stored;
    rec->Object1to10.erase("Game6");
    rec->takeLevelSaveOnMap();
    EXPECT_TRUE(rec->Game[6].sameRef(stored));
}

TEST_F(SaveFolder, FailedShardWriteKeepsTheShardInMemoryForTheNextWrite) {
    FaultyFileSystem fs;
    auto rec = start(fs);
    rec->firstTitleEntry();
    fs.failPathsContaining("File51to60");
    enterLevel(*rec, 57);
    rec->storeData1(Value::newMap({{"saved", "saved"}}));
    EXPECT_FALSE(onDisk("File51to60.conf").has("Game57"));
    fs.reset();
    rec->ssst = 58;
    rec->storeData1(Value::newMap({{"saved", "saved"}}));
    EXPECT_TRUE(onDisk("File51to60.conf").has("Game57"));
    EXPECT_TRUE(onDisk("File51to60.conf").has("Game58"));
}

// A part's own saved fields, registered from outside the record, restore and
// fall back to their defaults under the same rules as the shell's.
TEST_F(SaveFolder, FieldsRegisteredByAPartRestoreAndKeepTheirDefaults) {
    struct PartFields {
        int count = -1;
        std::string label;
        Value seen;
        void registerIn(ShellRecord& r) {
            r.addFields({{"partCount", RecordField::Int{&count, 0, 9, 4}},
                         {"partLabel", RecordField::Text{&label, anyText, "none"}},
                         {"partSeen", RecordField::List{&seen, [] { return Value::newList({""}); }}}});
        }
    };
    putRecord(Value::newMap({{"tcoin", 30}, {"data", Value::newMap()}, {"partCount", 12}, {"partLabel", "kept"},
                             {"partSeen", Value::newList({"", 3})}}));
    PartFields fields;
    ObjectStore store(tmp.path());
    ShellRecord rec(store);
    fields.registerIn(rec);
    EXPECT_EQ(fields.count, 4) << "registering sets the default";
    rec.startUp();
    EXPECT_EQ(fields.count, 4) << "12 is out of range";
    EXPECT_EQ(fields.label, "kept");
    EXPECT_TRUE(fields.seen.contains(3));
    EXPECT_FALSE(rec.sharedobj3.has("partCount"));
    EXPECT_EQ(rec.refusedKeys(), std::vector<std::string>{"partCount"});
}

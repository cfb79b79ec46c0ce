// Changes made in place deep in the save record, through whichever alias the
// game holds, reach the record file and the shard files with the next write.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/object_file.h"
#include "shell/save_record.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::TempFolder;

namespace {

Value levelInProgress(int level) {
    Value inven = Value::newList();
    for (int k = 1; k <= 4; ++k) inven.push(Value::newList({true, k < 3, k + 6, "i" + std::to_string(k + 6)}));
    return Value::newMap({{"saved", "saved"}, {"labelname", "zoom7"}, {"timeCount", 400 + level}, {"puzzle1", 1},
                          {"puzzle2", 0}, {"inven", inven}, {"invShownHint", Value::newList({1, 2})}});
}

// The file as `tree` is now, encoded afresh (a deep copy has nothing to reuse).
void expectFileHolds(ObjectStore& store, const char* file, const Value& tree, const std::string& what) {
    EXPECT_EQ(*store.readBytes(file), *encodeObject(tree.deepCopy())) << what << ": " << file;
}

}  // namespace

TEST(RecordChanges, AChangeDeepInTheRecordReachesTheFileWhicheverAliasMadeIt) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    ShellRecord rec(store);
    rec.startUp();
    rec.firstTitleEntry();
    for (int level : {3, 12, 57}) {  // 3 and 12 are carried by the record, 57 is not
        rec.ssst = level;
        rec.arrWaitingRemove.push(level);
        rec.sharedobj3.set("arrWaitingRemove", rec.arrWaitingRemove);
        rec.storeData1(levelInProgress(level));
    }
    rec.sharedobj3.set("SarrShownHint", rec.SarrShownHint);
    rec.sharedobj3.set("completed", rec.CompletionMap());
    rec.MainStorage();

    auto storeCurrent = [&](int level) {
        rec.ssst = level;
        rec.storeData1(rec.Game[level]);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int stored = 0;  // the level whose shard file the change wrote last
    };
    const Case cases[] = {
        {"a bag slot of a level, through Game[n]", [&] { rec.Game[3].get("inven").at(1).setAt(2, 99); }},
        {"a bag slot emptied, through the shard", [&] { rec.shardFor(12)->get("Game12").get("inven").setAt(0, Value::newList()); }},
        {"a list of a level grown", [&] { rec.Game[12].get("invShownHint").push(5); }},
        {"a key of a level erased", [&] { rec.Game[3].erase("puzzle2"); }},
        {"a count stored as a real", [&] { rec.Game[3].set("timeCount", 403.0); }},
        {"a shell list field", [&] { rec.SarrShownHint.push("37"); }},
        {"the completion map", [&] { rec.CompletionMap().set(gameKey(5), true); }},
        {"a nested list shared by two levels", [&] {
             Value shared = Value::newList({7});
             rec.Game[3].set("shared", shared);
             rec.Game[12].set("shared", shared);
             rec.MainStorage();
             shared.push(8);
         }},
        {"a level not carried by the record, stored", [&] {
             rec.Game[57].get("inven").at(0).setAt(0, false);
             storeCurrent(57);
         }, 57},
        {"a level carried by the record, stored after a change", [&] {
             rec.Game[12].set("puzzle1", 2);
             rec.Game[12].get("inven").at(3).setAt(3, "i99");
             storeCurrent(12);
         }, 12},
        {"a level's save replaced by an equal copy, then changed", [&] {
             rec.ssst = 3;
             rec.storeData1(rec.Game[3].deepCopy());
             rec.Game[3].get("inven").at(2).setAt(2, 42);
             rec.storeData1(rec.Game[3]);
         }, 3},
        {"the same values stored again", [&] {
             rec.sharedobj3.set("SarrShownHint", rec.SarrShownHint);
             rec.Game[3].set("puzzle1", 1);
         }},
    };
    for (const auto& c : cases) {
        c.change();
        if (c.stored) expectFileHolds(store, ShellRecord::shardFileFor(c.stored), *rec.shardFor(c.stored), c.what);
        rec.MainStorage();
        expectFileHolds(store, ShellRecord::kRecordFile, rec.sharedobj3, c.what);
    }

    ShellRecord next(store);
    next.startUp();
    for (int level : {3, 12, 57})
        EXPECT_TRUE(next.levelSaveInShard(level).deepEquals(rec.Game[level])) << "level " << level;
    EXPECT_EQ(next.levelSaveInShard(3).get("inven").at(2).at(2), Value(42));
    EXPECT_TRUE(next.SarrShownHint.contains("37"));
}

// The save record's field table as the whole game registers it: one field a
// key, and every field written, read back and restored by a new run.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "tests/game_harness.h"

using namespace vella;
using vella::testing::GameTest;

namespace {

// Gives the field a value other than its default that a restore accepts, and
// returns what the record must then hold under its key.
Value changeField(const RecordField& f) {
    return std::visit(
        [&](const auto& r) -> Value {
            using T = std::decay_t<decltype(r)>;
            using F = RecordField;
            if constexpr (std::is_same_v<T, F::Int>) {
                *r.field = r.def < r.hi ? r.def + 1 : r.def - 1;
                return *r.field;
            } else if constexpr (std::is_same_v<T, F::Real>) {
                *r.field = r.def + 0.5 <= r.hi ? r.def + 0.5 : r.lo;
                return *r.field;
            } else if constexpr (std::is_same_v<T, F::Bool>) {
                *r.field = !r.def;
                return *r.field;
            } else if constexpr (std::is_same_v<T, F::Text>) {
                for (const char* t : {"french", "7", "player@example.com", "a note"})
                    if (r.ok(t) && r.def != t) *r.field = t;
                return *r.field;
            } else if constexpr (std::is_same_v<T, F::List>) {
                *r.field = Value::newList({"", "of " + f.key});
                return *r.field;
            } else {
                Value m = Value::newMap({{"of", f.key}});
                r.put(m);
                return m;
            }
        },
        f.rule);
}

bool sameContent(const Value& a, const Value& b) { return a.isList() || a.isMap() ? a.deepEquals(b) : a == b; }

}  // namespace

struct RecordTable : GameTest {};

TEST_F(RecordTable, EveryFieldHasAKeyOfItsOwn) {
    boot();
    std::set<std::string> keys;
    for (const auto& f : shell().fields()) {
        EXPECT_FALSE(f.key.empty()) << "a field registered without a key";
        EXPECT_TRUE(keys.insert(f.key).second) << "\"" << f.key << "\" is held by two fields";
    }
    // The shell's and its parts' fields are all in the one table.
    for (const char* key : {"totalCoins", "tcoin", "completed", "StarBox_Count", "LearderValue"})
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST_F(RecordTable, EveryFieldChangedIsWrittenAndRestoredByANewRun) {
    boot();
    ASSERT_TRUE(reachTitle());
    std::map<std::string, Value> changed;
    for (const auto& f : shell().fields()) changed[f.key] = changeField(f);
    shell().MainStorage();

    const Value disk = *game->storage().read("vellamora.conf");
    for (const auto& [key, v] : changed) EXPECT_TRUE(sameContent(disk.get(key), v)) << key << " on disk";

    boot();
    shell().loadRecord();
    EXPECT_TRUE(shell().refusedKeys().empty());
    for (const auto& f : shell().fields()) {
        const Value now = f.value();
        EXPECT_TRUE(sameContent(now, changed[f.key])) << f.key << " restored as " << now.toText();
    }
}

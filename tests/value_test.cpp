// Dynamic values: reference sharing, deep copies, equality rules and the JSON round trip.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/value.h"

using namespace vella;

TEST(Value, ListsAndMapsAreSharedByReference) {
    Value save = Value::newMap();
    Value shard = Value::newMap({{"Game3", save}});
    Value record = Value::newMap({{"Object1to10", shard}});

    save.set("puzzle1", 2);  // the level writes into its own save
    EXPECT_EQ(record.get("Object1to10").get("Game3").get("puzzle1"), Value(2));
    EXPECT_TRUE(record.get("Object1to10").get("Game3").sameRef(save));

    Value list = Value::newList({""});
    Value alias = list;
    alias.push(7);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list == alias);
}

TEST(Value, DeepCopyCutsEverySharedLevel) {
    Value inner = Value::newList({1, 2});
    Value outer = Value::newMap({{"l", inner}, {"m", Value::newMap({{"k", "v"}})}});
    Value copy = outer.deepCopy();

    EXPECT_TRUE(copy.deepEquals(outer));
    EXPECT_FALSE(copy == outer);
    EXPECT_FALSE(copy.get("l").sameRef(inner));
    inner.push(3);
    copy.get("m").set("k", "changed");
    EXPECT_EQ(copy.get("l").size(), 2u);
    EXPECT_EQ(outer.get("m").get("k"), Value("v"));
}

TEST(Value, EqualityFollowsTheScriptRules) {
    struct Case {
        Value a, b;
        bool equal;
        const char* why;
    };
    const Case cases[] = {
        {Value(3), Value(3.0), true, "integer and real compare as numbers"},
        {Value(int64_t{1} << 40), Value(1099511627776.0), true, "large integers too"},
        {Value(int64_t{9007199254740993}), Value(int64_t{9007199254740992}), false, "integers beyond 2^53 exactly"},
        {Value(3), Value("3"), false, "text never equals a number"},
        {Value("3"), Value(3.0), false, "nor a real"},
        {Value(""), Value(0), false, "empty text is not zero"},
        {Value(true), Value(1), false, "a truth value is not a number"},
        {Value("abc"), Value("abc"), true, "text by content"},
        {Value::null(), Value(), false, "null is not undefined"},
        {Value::newList(), Value::newList(), false, "containers by identity"},
        {Value(std::nan("")), Value(std::nan("")), false, "NaN equals nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.why;
        EXPECT_EQ(c.b == c.a, c.equal) << c.why << " (reversed)";
    }
    // Membership tests (PaddedIdList, HintKey lists) rest on the same rules.
    Value ids = Value::newList({"", 0, 0, 12});
    EXPECT_TRUE(ids.contains(12.0));
    EXPECT_FALSE(ids.contains("12"));
    EXPECT_EQ(Value::newList({"", "312"}).indexOf("312"), 1);
}

TEST(Value, JsonRoundTripKeepsEveryKind) {
    Value tree = Value::newMap({
        {"null", Value::null()},
        {"bool", false},
        {"int", int64_t{-9007199254740993}},
        {"real", 2.0},
        {"frac", 0.1},
        {"text", "héllo \"q\" \\ \n"},
        {"emptyText", ""},
        {"list", Value::newList({"", 0, 1.5, true, Value::null(), Value::newList()})},
        {"map", Value::newMap({{"nested", Value::newMap()}})},
    });
    Value back = Value::fromJson(nlohmann::json::parse(tree.dump()));

    EXPECT_TRUE(back.deepEquals(tree));
    for (const auto& [key, v] : *tree.map())
        EXPECT_EQ(back.get(key).kind(), v.kind()) << key;
    EXPECT_EQ(*back.get("int").getInt(), int64_t{-9007199254740993});
    EXPECT_EQ(back.get("real").kind(), Value::Kind::Number) << "2.0 must not come back as an integer";
}

TEST(Value, JsonDropsUndefinedMapEntriesAndNullsUndefinedListEntries) {
    Value list = Value::newList();
    list.setAt(2, "x");  // holes are undefined
    Value tree = Value::newMap({{"gone", Value()}, {"list", list}, {"inf", 1.0 / 0.0}});
    Value back = Value::fromJson(tree.toJson());

    EXPECT_FALSE(back.has("gone"));
    EXPECT_TRUE(back.get("list").at(0).isNull());
    EXPECT_EQ(back.get("list").at(2), Value("x"));
    EXPECT_TRUE(back.get("inf").isNull()) << "JSON has no infinity";
}

TEST(Value, CyclesAreRefusedBySerialisation) {
    Value a = Value::newList();
    a.push(a);
    EXPECT_THROW(a.toJson(), std::runtime_error);
    a.pop();  // break the cycle so the test does not leak
}

TEST(Value, LooseConversionsGiveTheFallbackForJunk) {
    EXPECT_EQ(Value("7").toInt(-1), 7);
    EXPECT_EQ(Value(" 7 ").toInt(-1), 7);
    EXPECT_EQ(Value("seven").toInt(-1), -1);
    EXPECT_EQ(Value("").toInt(-1), -1);
    EXPECT_EQ(Value(1e300).toInt(-1), -1);
    EXPECT_EQ(Value::newList().toInt(-1), -1);
    EXPECT_EQ(Value::newList({"", 1, 2}).toText(), ",1,2");
    EXPECT_FALSE(Value("").truthy());
    EXPECT_TRUE(Value("0").truthy());
}

// Object files: round trips, damaged files read as "no object", names, writes cut off at every step, and reuse of what did not change.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object_file.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::TempFolder;

namespace {

Value sampleSave(int step) {
    Value inv = Value::newList();
    for (int k = 1; k <= 30; ++k) inv.push(k % 3 ? Value::newList() : Value::newList({true, true, k, "i" + std::to_string(k)}));
    return Value::newMap({
        {"tcoin", step},
        {"Language", "english"},
        {"SarrShownHint", Value::newList({"23", "105"})},
        {"inventory", inv},
        {"incval", 12.5},
        {"data", Value::newMap({{"currarr", step}})},
    });
}

}  // namespace

TEST(ObjectStore, WritesAndReadsBackTheSameTree) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    Value v = sampleSave(3);
    ASSERT_TRUE(store.write("vellamora.conf", v));
    auto back = store.read("vellamora.conf");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->deepEquals(v));
    EXPECT_FALSE(back->sameRef(v)) << "a read builds a new tree";

    ASSERT_TRUE(store.write("vellamora.conf", sampleSave(4)));
    EXPECT_EQ(store.read("vellamora.conf")->get("tcoin"), Value(4));
}

TEST(ObjectStore, CreatesItsFolderWhenMissing) {
    TempFolder tmp;
    ObjectStore store(tmp.file("a/b"));
    EXPECT_TRUE(store.write("x.conf", Value::newMap()));
    EXPECT_TRUE(store.exists("x.conf"));
    EXPECT_EQ(store.pathOf("x.conf"), tmp.file("a/b/x.conf"));
}

TEST(ObjectStore, DamagedOrForeignFilesReadAsNoObject) {
    const std::string valid = *encodeObject(sampleSave(1));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only whitespace", "  \n"},
        {"cut after the brace", "{"},
        {"cut in the middle", valid.substr(0, valid.size() / 2)},
        {"cut before the last brace", valid.substr(0, valid.size() - 1)},
        {"not JSON", "tcoin=30"},
        {"trailing junk", valid + "x"},
        {"two objects", valid + valid},
        {"binary with NUL", std::string("{\"a\":\0\x01\x02}", 9)},
        {"text not UTF-8", "{\"a\":\"\xff\xfe\"}"},
        {"top level a list", "[1,2,3]"},
        {"top level text", "\"tcoin\""},
        {"top level number", "30"},
        {"top level null", "null"},
        {"absurdly deep", std::string(100000, '[') + std::string(100000, ']')},
        {"deep inside a map", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"},
    };
    TempFolder tmp;
    ObjectStore store(tmp.path());
    for (const auto& c : cases) {
        EXPECT_FALSE(parseObjectBytes(c.bytes)) << c.what;
        ASSERT_TRUE(store.writeBytes("f.conf", c.bytes)) << c.what;
        EXPECT_FALSE(store.read("f.conf")) << c.what;
        EXPECT_EQ(*store.readBytes("f.conf"), c.bytes) << c.what << ": bytes come back untouched";
    }
    EXPECT_FALSE(store.read("missing.conf"));
}

TEST(ObjectStore, AcceptsEmptyAndModeratelyDeepObjects) {
    EXPECT_TRUE(parseObjectBytes("{}"));
    EXPECT_TRUE(parseObjectBytes(" {\"a\" : [ ] } \n"));
    std::string deep = "{\"a\":" + std::string(150, '[') + std::string(150, ']') + "}";
    EXPECT_TRUE(parseObjectBytes(deep));
    // Brackets inside texts are not structure.
    EXPECT_TRUE(parseObjectBytes("{\"a\":\"" + std::string(1000, '[') + "\\\"\"}"));
}

TEST(ObjectStore, ReadsKeysInAnyOrderAndTheLastOfTwinsWins) {
    auto v = parseObjectBytes(R"({"b":1,"a":{"y":2,"x":3},"c":4,"b":5})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->map()->size(), 3u);
    EXPECT_EQ(v->get("b"), Value(5));
    EXPECT_EQ(v->get("a").get("x"), Value(3));
    EXPECT_EQ(v->get("a").get("y"), Value(2));
    EXPECT_EQ(v->get("c"), Value(4));
}

TEST(ObjectStore, RefusesNamesThatAreNotPlainFileNames) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    const std::vector<std::string> bad = {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "x..y", std::string("a\0b", 3)};
    for (const auto& name : bad) {
        EXPECT_FALSE(store.write(name, Value::newMap()));
        EXPECT_FALSE(store.writeBytes(name, "x"));
        EXPECT_FALSE(store.create(name));
        EXPECT_FALSE(store.read(name));
        EXPECT_FALSE(store.readBytes(name));
        EXPECT_FALSE(store.exists(name));
        EXPECT_FALSE(store.remove(name));
    }
    EXPECT_TRUE(store.write(".hidden-but-plain", Value::newMap()));
}

TEST(ObjectStore, CreateMakesAnEmptyFileOnlyWhenMissing) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    EXPECT_TRUE(store.create("File1to10.conf"));
    EXPECT_EQ(*store.readBytes("File1to10.conf"), "");
    EXPECT_FALSE(store.read("File1to10.conf"));

    ASSERT_TRUE(store.write("File1to10.conf", sampleSave(1)));
    EXPECT_FALSE(store.create("File1to10.conf"));
    EXPECT_TRUE(store.read("File1to10.conf")) << "create never cuts an existing file";

    EXPECT_TRUE(store.remove("File1to10.conf"));
    EXPECT_FALSE(store.exists("File1to10.conf"));
    EXPECT_FALSE(store.remove("File1to10.conf"));
}

TEST(ObjectStore, RefusesTreesItCouldNotReadBack) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    ASSERT_TRUE(store.write("f.conf", sampleSave(1)));

    Value cyclic = Value::newMap();
    cyclic.set("self", cyclic);
    EXPECT_FALSE(store.write("f.conf", cyclic));
    cyclic.erase("self");
    EXPECT_FALSE(store.write("f.conf", Value::newList())) << "the reader only accepts maps";
    EXPECT_EQ(store.read("f.conf")->get("tcoin"), Value(1));

    // As deep as the reader takes is written; one more level is refused
    // rather than written into a file that would read as no object.
    auto nested = [](int levels) {
        Value top = Value::newMap(), at = top;
        for (int i = 1; i < levels; ++i) {
            Value next = Value::newMap();
            at.set("k", next);
            at = next;
        }
        return top;
    };
    int deepest = 1;
    for (;;) {
        auto bytes = encodeObject(nested(deepest + 1));
        if (!bytes || !parseObjectBytes(*bytes)) break;
        ++deepest;
    }
    EXPECT_GE(deepest, 100);
    EXPECT_TRUE(store.write("f.conf", nested(deepest)));
    EXPECT_TRUE(store.read("f.conf"));
    EXPECT_FALSE(store.write("f.conf", nested(deepest + 1)));

    // A map written once stays as deep as it was, but placed again one level
    // further down, beside its first place, it goes past the limit there.
    Value chain = nested(deepest - 1);
    Value top = Value::newMap({{"a", chain}});
    EXPECT_TRUE(store.write("f.conf", top));
    top.set("b", Value::newMap({{"c", chain}}));
    EXPECT_FALSE(store.write("f.conf", top));
    top.erase("a");
    EXPECT_FALSE(store.write("f.conf", top));
    top.set("b", chain);
    EXPECT_TRUE(store.write("f.conf", top));
    EXPECT_TRUE(store.read("f.conf"));
}

TEST(ObjectStore, EncodingReadsBackAsTheGeneralJsonWriterWould) {
    Value list = Value::newList({Value(), 1.0 / 0.0, -0.0, 1e-7, 123456789.125, 1e300});
    Value tree = Value::newMap({
        {"texts", Value::newList({"", "plain", "quote\" back\\ slash", "ctl\x01\x1f\b\f\n\r\t", "العربية 中文 हिन्दी 😀"})},
        {"numbers", Value::newList({0, -1, INT64_MAX, INT64_MIN, 2.0, 0.1, -2.5})},
        {"holes", list},
        {"dropped", Value()},
        {"nested", Value::newMap({{"m", Value::newMap()}, {"l", Value::newList()}, {"b", true}, {"n", Value::null()}})},
    });
    auto mine = parseObjectBytes(*encodeObject(tree));
    ASSERT_TRUE(mine);
    Value general = Value::fromJson(tree.toJson());
    EXPECT_TRUE(mine->deepEquals(general)) << *encodeObject(tree) << "\n" << tree.dump();
    for (size_t i = 0; i < general.get("numbers").size(); ++i)
        EXPECT_EQ(mine->get("numbers").at(i).kind(), general.get("numbers").at(i).kind()) << i;
}

TEST(ObjectStore, TextThatIsNotUtf8IsMendedNotFatal) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    Value v = Value::newMap({{"name", std::string("ok\xff\xc0\xaf" "end\xe2\x82")}, {"tcoin", 30}});
    ASSERT_TRUE(store.write("f.conf", v));
    auto back = store.read("f.conf");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->get("name").getText(), "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "end\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(back->get("tcoin"), Value(30));
}

TEST(ObjectStore, FailedStepLeavesTheOldFileAndSaysSo) {
    TempFolder tmp;
    const Value before = sampleSave(1), after = sampleSave(2);
    for (int64_t op = 1;; ++op) {
        {
            ObjectStore plain(tmp.path());
            ASSERT_TRUE(plain.write("f.conf", before));
        }
        FaultyFileSystem fs;
        fs.failAt(op);
        ObjectStore store(tmp.path(), fs);
        bool ok = store.write("f.conf", after);
        auto back = ObjectStore(tmp.path()).read("f.conf");
        ASSERT_TRUE(back) << "op " << op;
        EXPECT_TRUE(back->deepEquals(ok ? after : before)) << "op " << op << " reported " << ok;
        if (fs.operations() < op) break;  // every step has had its turn
    }
}

TEST(ObjectStore, WriteCutOffAtAnyStepLeavesOldOrNewNeverGarbage) {
    TempFolder tmp;
    const Value before = sampleSave(1), after = sampleSave(2);
    const size_t newSize = encodeObject(after)->size();
    int crashes = 0;
    for (int64_t op = 1;; ++op) {
        for (std::optional<size_t> torn : {std::optional<size_t>{}, std::optional<size_t>{0},
                                           std::optional<size_t>{newSize / 2}, std::optional<size_t>{newSize - 1}}) {
            {
                ObjectStore plain(tmp.path());
                ASSERT_TRUE(plain.write("f.conf", before));
            }
            FaultyFileSystem fs;
            fs.crashAt(op, torn);
            {
                ObjectStore store(tmp.path(), fs);
                store.write("f.conf", after);
            }
            if (!fs.crashed()) {
                EXPECT_TRUE(ObjectStore(tmp.path()).read("f.conf")->deepEquals(after));
                EXPECT_GT(crashes, 3) << "the write has open, write, fsync, close, rename and folder sync";
                return;
            }
            ++crashes;
            fs.reset();
            // The next run of the program finds one whole object and can write again.
            ObjectStore next(tmp.path());
            auto back = next.read("f.conf");
            ASSERT_TRUE(back) << "crash at op " << op;
            EXPECT_TRUE(back->deepEquals(before) || back->deepEquals(after)) << "crash at op " << op;
            ASSERT_TRUE(next.write("f.conf", after));
            EXPECT_TRUE(next.read("f.conf")->deepEquals(after));
        }
    }
}

TEST(ObjectStore, WriteBytesIsAtomicToo) {
    TempFolder tmp;
    ObjectStore plain(tmp.path());
    ASSERT_TRUE(plain.writeBytes("blob", "old bytes"));
    FaultyFileSystem fs;
    fs.crashAt(2, 3);  // open, then a write torn after three bytes
    ObjectStore store(tmp.path(), fs);
    EXPECT_FALSE(store.writeBytes("blob", "new bytes"));
    EXPECT_EQ(*plain.readBytes("blob"), "old bytes");
    EXPECT_TRUE(plain.writeBytes("blob", ""));
    EXPECT_EQ(*plain.readBytes("blob"), "");
}

// Writes reuse the text of what did not change; whatever changed, however
// deep and through whichever alias, must be in the bytes of the next write.
// The reference is the same tree deep-copied, which has nothing to reuse.
TEST(ObjectStore, EveryChangeThroughAnyAliasReachesTheNextWrite) {
    TempFolder tmp;
    ObjectStore store(tmp.path());
    std::mt19937 rng(20261229);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };

    // Every list and map of the tree, with its rank: one only ever goes into
    // one of a lower rank, so the tree stays free of cycles while lists and
    // maps end up shared between several parents, as level saves are.
    struct Held {
        Value v;
        int rank;
    };
    Value record = Value::newMap();
    std::vector<Held> held = {{record, 0}};
    auto fresh = [&](int rank) {
        Value v = rng() % 2 ? Value::newMap() : Value::newList();
        held.push_back({v, rank});
        return v;
    };
    auto key = [&] { return "k" + std::to_string(pick(12)); };
    auto scalar = [&]() -> Value {
        switch (pick(9)) {
            case 0: return Value(3);
            case 1: return Value(3.0);  // equal to 3, written apart
            case 2: return Value(0.0);
            case 3: return Value(-0.0);
            case 4: return Value("3");
            case 5: return Value(true);
            case 6: return Value::null();
            case 7: return Value();  // dropped from a map, null in a list
            default: return Value(static_cast<int>(pick(1000)));
        }
    };
    auto anyOf = [&](int aboveRank) -> Value {
        if (rng() % 3 == 0) return scalar();
        std::vector<Value> deeper;
        for (const auto& h : held)
            if (h.rank > aboveRank) deeper.push_back(h.v);
        if (!deeper.empty() && rng() % 2) return deeper[pick(deeper.size())];
        return aboveRank < 4 ? fresh(aboveRank + 1) : scalar();
    };
    auto put = [&](Held into, Value v) {
        if (into.v.isMap()) return into.v.set(key(), v);
        switch (pick(3)) {
            case 0: return into.v.push(v);
            case 1: return into.v.setAt(pick(into.v.size() + 2), v);
            default: return into.v.pop();
        }
    };

    std::string written;
    for (int step = 0; step < 3000; ++step) {
        Held at = held[pick(held.size())];  // a copy: fresh() grows `held`
        if (at.v.isMap() && rng() % 5 == 0) at.v.erase(key());
        else put(at, anyOf(at.rank));
        if (rng() % 4 == 0) continue;  // several changes between two writes

        // Now and then a nested map goes to a file of its own, as a shard
        // does: its text is then reused by the record and the other way round.
        Value file = record;
        if (rng() % 3 == 0) {
            const Held& h = held[pick(held.size())];
            if (h.v.isMap()) file = h.v;
        }
        ASSERT_TRUE(store.write("f.conf", file)) << "step " << step;
        const std::string bytes = *store.readBytes("f.conf");
        ASSERT_EQ(bytes, *encodeObject(file.deepCopy())) << "step " << step;
        written = bytes;
    }
    EXPECT_GT(written.size(), 1000u) << "the tree grew deep and wide enough to matter";
}

// The record is written from its fields on every save: storing an equal
// value must keep what was made of the tree, and anything written apart
// (3 and 3.0, 0.0 and -0.0) must count as a change.
TEST(ObjectStore, StoringWhatIsAlreadyThereIsNoChangeButEveryOtherValueIs) {
    Value inner = Value::newList({1, 2.5, "x"});
    Value tree = Value::newMap({{"n", 3}, {"r", 0.0}, {"t", "x"}, {"b", true}, {"l", inner}, {"u", Value::null()}});
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    const Case cases[] = {
        {"the same integer", [&] { tree.set("n", 3); }, false},
        {"the same text", [&] { tree.set("t", "x"); }, false},
        {"the same list", [&] { tree.set("l", inner); }, false},
        {"the same entry of a list", [&] { inner.setAt(1, 2.5); }, false},
        {"erasing what is not there", [&] { tree.erase("none"); }, false},
        {"the same number as a real", [&] { tree.set("n", 3.0); }, true},
        {"zero with its sign", [&] { tree.set("r", -0.0); }, true},
        {"the number as text", [&] { tree.set("t", 7); }, true},
        {"undefined for null", [&] { tree.set("u", Value()); }, true},
        {"a list entry deep down", [&] { inner.setAt(0, 9); }, true},
        {"another list", [&] { tree.set("l", Value::newList({9, 2.5})); }, true},
    };
    TempFolder tmp;
    ObjectStore store(tmp.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store.write("f.conf", tree));
        const std::string before = *store.readBytes("f.conf");
        const Value::Memo* top = tree.memo();
        const Value::Memo* nested = inner.memo();
        c.change();
        if (c.changes) {
            ASSERT_TRUE(store.write("f.conf", tree));
            const std::string after = *store.readBytes("f.conf");
            EXPECT_NE(after, before);
            EXPECT_EQ(after, *encodeObject(tree.deepCopy()));
        } else {
            EXPECT_EQ(tree.memo(), top);
            EXPECT_EQ(inner.memo(), nested);
        }
    }

    // A cycle made under a tree already written is refused all the same,
    // and the tree written whole once it is broken.
    Value deep = tree.get("l");
    ASSERT_TRUE(store.write("f.conf", tree));
    deep.push(tree);
    EXPECT_FALSE(store.write("f.conf", tree));
    deep.pop();
    deep.push("after");
    ASSERT_TRUE(store.write("f.conf", tree));
    EXPECT_TRUE(store.read("f.conf")->get("l").contains("after"));
}

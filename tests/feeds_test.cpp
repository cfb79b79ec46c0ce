// Feed readers: XML and JSON texts that are well formed, malformed or empty, read directly and fetched over loopback.
#include <gtest/gtest.h>

#include "platform/net/feeds.h"
#include "tests/loopback_server.h"

using namespace vella;
using vella::testing::LoopbackServer;
using vella::testing::pumpUntil;
using vella::testing::Route;

namespace {

struct Heard {
    int feeds = 0;
    int errors = 0;
    std::string error;
    std::optional<std::string> releaseId;

    // The two callbacks of a read or a fetch, noting what they heard.
    std::function<void(const XmlFeed&)> onFeed() {
        return [this](const XmlFeed& f) {
            ++feeds;
            releaseId = f.attribute("Release", "id");
        };
    }
    std::function<void(const std::string&)> onError() {
        return [this](const std::string& why) {
            ++errors;
            error = why;
        };
    }
};

void read(std::string_view text, Heard& h) {
    readXml(text, h.onFeed(), h.onError());
}

}  // namespace

TEST(XmlFeed, EachTextGivesExactlyOneRightCallback) {
    struct Case {
        const char* name;
        std::string text;
        bool wellFormed;
    };
    const Case cases[] = {
        {"well formed", "<?xml version=\"1.0\"?><Feed><Release id=\"12\" name=\"x\"/></Feed>", true},
        {"nested element", "<a><b><c><Release id=\"3\"/></c></b><Release id=\"4\"/></a>", true},
        {"byte order mark", "\xEF\xBB\xBF<Feed><Release id=\"5\"/></Feed>", true},
        {"unclosed element", "<Feed><Release id=\"12\"></Feed>", false},
        {"truncated", "<Feed><Release id=\"1", false},
        {"not xml at all", "<html>oops</body>", false},
        {"two roots", "<a/><b/>", false},
        {"empty", "", false},
        {"only whitespace", " \r\n\t ", false},
        {"only a comment", "<!-- nothing here -->", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard h;
        read(c.text, h);
        EXPECT_EQ(h.feeds + h.errors, 1);
        EXPECT_EQ(h.feeds, c.wellFormed ? 1 : 0) << h.error;
        if (!c.wellFormed) {
            EXPECT_FALSE(h.error.empty());
        }
    }
}

TEST(XmlFeed, FindsTheFirstElementInDocumentOrder) {
    auto feed = parseXml("<a><b><Release id=\"3\"/></b><Release id=\"4\"/><x id=\"9\"/></a>");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->attribute("Release", "id").value_or(""), "3");
    EXPECT_EQ(feed->attribute("x", "id").value_or(""), "9");
    EXPECT_FALSE(feed->attribute("Release", "name"));
    EXPECT_FALSE(feed->attribute("Missing", "id"));
    EXPECT_FALSE(feed->find("Missing"));
}

TEST(XmlFeed, DeepNestingIsWalkedWithoutRecursion) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "<n>";
    text += "<Release id=\"deep\"/>";
    for (int i = 0; i < 200000; ++i) text += "</n>";
    auto feed = parseXml(text);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->attribute("Release", "id").value_or(""), "deep");
}

TEST(XmlFeed, FetchedFeedsReportMalformedAndMissingAsFailures) {
    LoopbackServer server;
    server.route("/good.xml", Route{200, "<Feed><Release id=\"21\"/></Feed>"});
    server.route("/bad.xml", Route{200, "<Feed><Release"});
    server.route("/empty.xml", Route{200, ""});
    struct Case {
        const char* path;
        bool ok;
    };
    for (const Case& c : {Case{"/good.xml", true}, Case{"/bad.xml", false}, Case{"/empty.xml", false},
                          Case{"/absent.xml", false}}) {
        SCOPED_TRACE(c.path);
        HttpClient http;
        Owner owner;
        Heard h;
        fetchXml(http, owner, server.url(c.path), h.onFeed(), h.onError());
        ASSERT_TRUE(pumpUntil(http, [&] { return h.feeds + h.errors > 0; }));
        http.pump();
        EXPECT_EQ(h.feeds + h.errors, 1);
        EXPECT_EQ(h.feeds == 1, c.ok) << h.error;
        if (c.ok) {
            EXPECT_EQ(h.releaseId.value_or(""), "21");
        }
    }
}

TEST(JsonFeed, BadTextIsAnErrorNeverAThrow) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"a\": [1, 2"},
        {"trailing garbage", "{} x"},
        {"invalid utf-8 in a string", "{\"a\": \"\xC3\x28\"}"},
        {"nesting too deep", std::string(5000, '[') + std::string(5000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(parseJson(c.text, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(parseJsonValue(c.text));
    }
}

TEST(JsonFeed, ValuesRoundTripAndCyclesAreRefused) {
    auto v = parseJsonValue(R"({"coins": 30, "list": ["", 0, 1.5, true, null], "text": "é"})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->get("coins").toInt(), 30);
    EXPECT_EQ(v->get("list").size(), 5u);
    auto text = writeJson(*v);
    ASSERT_TRUE(text);
    auto again = parseJsonValue(*text);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->deepEquals(*v));

    Value loop = Value::newMap();
    loop.set("self", loop);
    std::string why;
    EXPECT_FALSE(writeJson(loop, &why));
    EXPECT_FALSE(why.empty());
    loop.erase("self");  // let the map go
}

TEST(JsonFeed, DumpReplacesBytesThatAreNotUtf8) {
    nlohmann::json j = {{"k", std::string("a\xFF" "b")}};
    std::string out = dumpJson(j);
    EXPECT_TRUE(parseJson(out));
}

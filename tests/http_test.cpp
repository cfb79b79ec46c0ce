// The HTTP client and the reachability monitor against a real server on loopback: text, downloads with progress, failures, owners, addresses.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/net/http.h"
#include "platform/net/reachability.h"
#include "tests/loopback_server.h"

using namespace vella;
using vella::testing::LoopbackServer;
using vella::testing::pumpUntil;
using vella::testing::Route;

namespace {

struct Outcome {
    bool called = false;
    std::optional<std::string> text;
    std::optional<HttpError> error;
};

RequestId fetchInto(HttpClient& http, const Owner& owner, const std::string& url, Outcome& out,
                    HttpOptions options = HttpClient::textOptions()) {
    return http.fetchText(
        owner, url,
        [&out](std::string t) {
            out.called = true;
            out.text = std::move(t);
        },
        [&out](const HttpError& e) {
            out.called = true;
            out.error = e;
        },
        options);
}

}  // namespace

TEST(HttpClient, FetchesATextFile) {
    LoopbackServer server;
    server.route("/feed.xml", Route{200, "<feed id=\"7\"/>"});
    HttpClient http;
    Owner owner;
    Outcome out;
    fetchInto(http, owner, server.url("/feed.xml"), out);
    ASSERT_TRUE(pumpUntil(http, [&] { return out.called; }));
    ASSERT_TRUE(out.text) << out.error->message;
    EXPECT_EQ(*out.text, "<feed id=\"7\"/>");
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST(HttpClient, DownloadReportsRisingProgressThenDeliversEveryByte) {
    LoopbackServer server;
    std::string body(256 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31 + 7);
    Route r{200, body};
    r.chunkBytes = 16 * 1024;
    r.chunkDelayMs = 3;
    server.route("/pkg", r);

    HttpClient http;
    Owner owner;
    std::vector<std::pair<uint64_t, uint64_t>> steps;
    std::optional<Bytes> got;
    std::optional<HttpError> error;
    DownloadHandlers h;
    h.progress = [&](uint64_t n, uint64_t total) { steps.emplace_back(n, total); };
    h.done = [&](Bytes b) { got = std::move(b); };
    h.failed = [&](const HttpError& e) { error = e; };
    http.download(owner, server.url("/pkg"), h);
    ASSERT_TRUE(pumpUntil(http, [&] { return got || error; }));
    ASSERT_TRUE(got) << error->message;
    EXPECT_EQ(std::string(got->begin(), got->end()), body);

    ASSERT_GE(steps.size(), 2u) << "progress came in one step only";
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back().first, body.size());
    EXPECT_EQ(steps.back().second, body.size());
}

TEST(HttpClient, EachKindOfFailureReachesTheFailureCallback) {
    LoopbackServer server;
    server.route("/slow", LoopbackServer::stalled());
    Route big{200, std::string(300 * 1024, 'x')};
    server.route("/big", big);
    big.sendLength = false;
    big.chunkBytes = 8 * 1024;
    server.route("/big-unannounced", big);

    struct Case {
        const char* name;
        std::string url;
        HttpError::Kind kind;
        long status;
    };
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    const Case cases[] = {
        {"not found", server.url("/missing"), HttpError::Kind::Status, 404},
        {"connection refused", refusedUrl, HttpError::Kind::Network, 0},
        {"server too slow", server.url("/slow"), HttpError::Kind::Timeout, 0},
        {"announced body over the limit", server.url("/big"), HttpError::Kind::TooLarge, 0},
        {"unannounced body over the limit", server.url("/big-unannounced"), HttpError::Kind::TooLarge, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient http;
        Owner owner;
        HttpOptions o;
        o.timeoutMs = 400;
        o.maxBytes = 64 * 1024;
        Outcome out;
        fetchInto(http, owner, c.url, out, o);
        ASSERT_TRUE(pumpUntil(http, [&] { return out.called; }));
        ASSERT_TRUE(out.error) << "reported as success";
        EXPECT_EQ(out.error->kind, c.kind) << toString(out.error->kind) << ": " << out.error->message;
        if (c.status) {
            EXPECT_EQ(out.error->status, c.status);
        }
        EXPECT_FALSE(out.error->message.empty());
    }
}

TEST(HttpClient, RefusesAddressesThatAreNotHttpsOrLoopback) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://assets.example.invalid/a.xml", true},
        {"http://127.0.0.1:8080/a", true},
        {"http://localhost/a", true},
        {"http://[::1]:81/a", true},
        {"http://assets.example.invalid/a.xml", false},
        {"http://127.example.invalid/a", false},
        {"file:///etc/passwd", false},
        {"ftp://assets.example.invalid/a", false},
        {"javascript:alert(1)", false},
        {"/relative/path", false},
        {"https://assets.example.invalid/a b", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!HttpClient::checkAddress(c.url).has_value(), c.accepted) << c.url;

    // A refusal still answers through the loop, never inside the call.
    HttpClient http;
    Owner owner;
    Outcome out;
    fetchInto(http, owner, "file:///etc/passwd", out);
    EXPECT_FALSE(out.called);
    http.pump();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, HttpError::Kind::Refused);
}

TEST(HttpClient, DeadOwnerCancelsItsTransferAndHearsNothing) {
    LoopbackServer server;
    server.route("/slow", LoopbackServer::stalled());
    server.route("/ok", Route{200, "fine"});
    HttpClient http;
    auto owner = std::make_unique<Owner>();
    Owner other;
    Outcome dead, alive;
    fetchInto(http, *owner, server.url("/slow"), dead);
    fetchInto(http, *owner, server.url("/ok"), dead);
    fetchInto(http, other, server.url("/ok"), alive);
    http.pump();
    owner.reset();
    ASSERT_TRUE(pumpUntil(http, [&] { return alive.called; }));
    http.pump();
    EXPECT_FALSE(dead.called);
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST(HttpClient, CallbacksMayCancelOrStartTransfers) {
    LoopbackServer server;
    Route slowBody{200, std::string(128 * 1024, 'y')};
    slowBody.chunkBytes = 4096;
    slowBody.chunkDelayMs = 2;
    server.route("/stream", slowBody);
    server.route("/next", Route{200, "second"});
    HttpClient http;
    Owner owner;
    RequestId id = 0;
    int progressCalls = 0;
    bool finished = false;
    Outcome second;
    DownloadHandlers h;
    h.progress = [&](uint64_t, uint64_t) {
        ++progressCalls;
        http.cancel(id);  // frees the transfer that is calling us
        fetchInto(http, owner, server.url("/next"), second);
    };
    h.done = [&](Bytes) { finished = true; };
    h.failed = [&](const HttpError&) { finished = true; };
    id = http.download(owner, server.url("/stream"), h);
    ASSERT_TRUE(pumpUntil(http, [&] { return second.called; }));
    EXPECT_EQ(progressCalls, 1);
    EXPECT_FALSE(finished);
    EXPECT_EQ(second.text.value_or(""), "second");
}

namespace {

// Drives timers and transfers on real time until done() or the limit.
template <class Done>
bool runLoop(Scheduler& s, HttpClient& http, Done done, int limitMs = 5000) {
    return pumpUntil(
        http,
        [&] {
            s.runDue();
            return done();
        },
        limitMs);
}

}  // namespace

TEST(ReachabilityMonitor, ReportsTheFirstVerdictThenOnlyChanges) {
    LoopbackServer server;
    server.route("/probe", Route{200, "up"});
    SystemClock clock;
    Scheduler scheduler(clock);
    HttpClient http;
    ReachabilityMonitor monitor(http, scheduler, server.url("/probe"), 30, 500);
    std::vector<std::string> heard;
    monitor.onStatus = [&](const std::string& code) { heard.push_back(code); };

    monitor.start();
    ASSERT_TRUE(runLoop(scheduler, http, [&] { return server.hits("/probe") >= 4; }));
    EXPECT_EQ(heard, std::vector<std::string>{"available"});
    EXPECT_TRUE(monitor.available());

    server.route("/probe", Route{503, "down"});
    ASSERT_TRUE(runLoop(scheduler, http, [&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard.back(), "unavailable");
    EXPECT_FALSE(monitor.available());

    // Stopped: silent. Started again: the first verdict is told even when unchanged.
    monitor.stop();
    const int hitsAtStop = server.hits("/probe");
    runLoop(scheduler, http, [] { return false; }, 150);
    EXPECT_LE(server.hits("/probe"), hitsAtStop + 1);  // at most the probe already on the wire
    EXPECT_EQ(heard.size(), 2u);
    monitor.start();
    ASSERT_TRUE(runLoop(scheduler, http, [&] { return heard.size() >= 3; }));
    EXPECT_EQ(heard.back(), "unavailable");
}

TEST(ReachabilityMonitor, AnAddressThatRefusesConnectionsIsUnavailable) {
    SystemClock clock;
    Scheduler scheduler(clock);
    HttpClient http;
    ReachabilityMonitor monitor(http, scheduler,
                                "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", 1000, 500);
    std::vector<std::string> heard;
    monitor.onStatus = [&](const std::string& code) { heard.push_back(code); };
    monitor.start();
    ASSERT_TRUE(runLoop(scheduler, http, [&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"unavailable"});
}

TEST(ReachabilityMonitor, DestroyedMonitorLeavesNoTimersOrTransfers) {
    LoopbackServer server;
    server.route("/probe", LoopbackServer::stalled());
    SystemClock clock;
    Scheduler scheduler(clock);
    HttpClient http;
    bool heard = false;
    {
        ReachabilityMonitor monitor(http, scheduler, server.url("/probe"), 20, 5000);
        monitor.onStatus = [&](const std::string&) { heard = true; };
        monitor.start();
        runLoop(scheduler, http, [&] { return server.hits("/probe") >= 1; });
    }
    http.pump();
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_EQ(scheduler.liveCount(), 0u);
    EXPECT_FALSE(heard);
}

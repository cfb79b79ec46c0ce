// Remote packages: the signing tool, and fetching with signature checks against a loopback server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/signing.h"
#include "tests/loopback_server.h"

using namespace vella;
using vella::testing::LoopbackServer;
using vella::testing::pumpUntil;
using vella::testing::Route;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "vsign-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int vsign(const std::string& args) { return std::system((std::string(VELLA_VSIGN) + " " + args + " >/dev/null 2>&1").c_str()); }

std::string packageText() {
    std::string s = "package VLM_12\n";
    for (int i = 0; i < 4000; ++i) s += "symbol s" + std::to_string(i) + " frames 3\n";
    return s;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(Vsign, SignedFileVerifiesAndAChangedOneDoesNot) {
    TempDir dir;
    ASSERT_EQ(vsign("keygen " + dir / "pub" + " " + dir / "sec"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "sec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "secret key readable by others";
    EXPECT_NE(vsign("keygen " + dir / "pub2" + " " + dir / "sec"), 0) << "overwrote a secret key";

    spit(dir / "VLM_12", packageText());
    ASSERT_EQ(vsign("sign " + dir / "sec" + " " + dir / "VLM_12"), 0);
    EXPECT_EQ(vsign("verify " + dir / "pub" + " " + dir / "VLM_12"), 0);

    std::string changed = packageText();
    changed[100] ^= 1;
    spit(dir / "VLM_12", changed);
    EXPECT_NE(vsign("verify " + dir / "pub" + " " + dir / "VLM_12"), 0);
    EXPECT_NE(vsign("verify " + dir / "sec" + " " + dir / "VLM_12"), 0) << "a secret key file is no public key";
}

TEST(PackageFetcher, DeliversOnlyPackagesWhoseSignatureMatches) {
    // The key pair comes from the tool, as a release would make it.
    TempDir dir;
    ASSERT_EQ(vsign("keygen " + dir / "pub" + " " + dir / "sec"), 0);
    const std::string pub = slurp(dir / "pub");
    const std::string body = packageText();
    spit(dir / "pkg", body);
    ASSERT_EQ(vsign("sign " + dir / "sec" + " " + dir / "pkg"), 0);
    const std::string sig = slurp(dir / "pkg.sig");

    KeyPair other = KeyPair::generate();
    std::string flipped = body;
    flipped[body.size() / 2] ^= 0x40;
    std::string sigFlipped = sig;
    sigFlipped[10] = sigFlipped[10] == '0' ? '1' : '0';

    LoopbackServer server;
    server.route("/good", Route{200, body});
    server.route("/good.sig", Route{200, sig});
    server.route("/flipped", Route{200, flipped});
    server.route("/flipped.sig", Route{200, sig});
    server.route("/wrongkey", Route{200, body});
    server.route("/wrongkey.sig", Route{200, signDetached(bytesOf(body), other.secretKey)});
    server.route("/unsigned", Route{200, body});
    server.route("/truncated", Route{200, body.substr(0, body.size() - 7)});
    server.route("/truncated.sig", Route{200, sig});
    server.route("/badsig", Route{200, body});
    server.route("/badsig.sig", Route{200, sigFlipped});
    server.route("/junksig", Route{200, body});
    server.route("/junksig.sig", Route{200, "not a signature"});
    server.route("/oversig", Route{200, body});
    server.route("/oversig.sig", Route{200, std::string(4096, 'a')});
    // The package's 404 comes slowly, long after its signature's.
    server.route("/late404", Route{404, std::string(64, 'x'), true, 8, 30});

    struct Case {
        const char* path;
        std::string key;
        const char* expectError;  // nullptr: delivered
    };
    const Case cases[] = {
        {"/good", pub, nullptr},
        {"/flipped", pub, "does not match"},
        {"/good", other.publicKey.toText(), "does not match"},
        {"/wrongkey", pub, "does not match"},
        {"/unsigned", pub, "signature missing"},
        {"/truncated", pub, "does not match"},
        {"/badsig", pub, "does not match"},
        {"/junksig", pub, "hexadecimal"},
        {"/oversig", pub, "signature download failed"},
        {"/nothing", pub, "package download failed"},
        {"/late404", pub, "package download failed"},
        {"/good", "", "no package verification key"},
        {"/good", "12ab", "no package verification key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " key " + c.key.substr(0, 8));
        HttpClient http;
        PackageFetcher fetcher(http, c.key);
        Owner owner;
        int calls = 0;
        std::optional<Bytes> got;
        std::string error;
        uint64_t lastProgress = 0;
        PackageFetcher::Handlers h;
        h.progress = [&](uint64_t n, uint64_t) { lastProgress = n; };
        h.verified = [&](VerifiedBytes v) {
            ++calls;
            got = std::move(v).take();
        };
        h.failed = [&](const std::string& why) {
            ++calls;
            error = why;
        };
        fetcher.fetch(owner, server.url(c.path), h);
        ASSERT_TRUE(pumpUntil(http, [&] { return calls > 0; }));
        for (int i = 0; i < 5; ++i) http.pump();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(http.activeCount(), 0u) << "a transfer was left running";
        if (c.expectError) {
            EXPECT_FALSE(got) << "bad package handed on";
            EXPECT_NE(error.find(c.expectError), std::string::npos) << error;
        } else {
            ASSERT_TRUE(got) << error;
            EXPECT_EQ(std::string(got->begin(), got->end()), body);
            EXPECT_EQ(lastProgress, body.size());
        }
    }
}

TEST(PackageFetcher, CancelledOrOrphanedFetchesNeverAnswer) {
    KeyPair kp = KeyPair::generate();
    const std::string body = packageText();
    LoopbackServer server;
    server.route("/p", Route{200, body});
    server.route("/p.sig", Route{200, signDetached(bytesOf(body), kp.secretKey)});
    HttpClient http;
    PackageFetcher fetcher(http, kp.publicKey.toText());
    int calls = 0;
    PackageFetcher::Handlers h;
    h.verified = [&](VerifiedBytes) { ++calls; };
    h.failed = [&](const std::string&) { ++calls; };

    Owner kept;
    auto id = fetcher.fetch(kept, server.url("/p"), h);
    fetcher.cancel(id);
    {
        Owner gone;
        fetcher.fetch(gone, server.url("/p"), h);
    }
    Owner control;
    bool controlDone = false;
    PackageFetcher::Handlers hc;
    hc.verified = [&](VerifiedBytes) { controlDone = true; };
    hc.failed = [&](const std::string&) { controlDone = true; };
    fetcher.fetch(control, server.url("/p"), hc);
    ASSERT_TRUE(pumpUntil(http, [&] { return controlDone; }));
    for (int i = 0; i < 5; ++i) http.pump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST(Signing, KeysAndSignaturesReadBackFromTheirText) {
    KeyPair kp = KeyPair::generate();
    auto pub = PublicKey::fromText("  " + kp.publicKey.toText() + "\n");
    ASSERT_TRUE(pub);
    EXPECT_EQ(pub->bytes, kp.publicKey.bytes);
    EXPECT_FALSE(PublicKey::fromText(kp.publicKey.toText() + "00"));
    EXPECT_FALSE(PublicKey::fromText(std::string(64, 'g')));
    auto sec = SecretKey::fromText(kp.secretKey.toText());
    ASSERT_TRUE(sec);
    const Bytes data = bytesOf("abc");
    EXPECT_TRUE(verifyDetached(data, signDetached(data, *sec) + "\r\n", *pub));
    EXPECT_FALSE(verifyDetached(bytesOf("abd"), signDetached(data, *sec), *pub));
}

// Opening links: which schemes reach the system, and how the support mail link is built.
#include <gtest/gtest.h>

#include "platform/net/links.h"

using namespace vella;

namespace {

struct Recorder {
    std::vector<std::string> opened;
    bool systemAccepts = true;
    LinkOpener::Open fn() {
        return [this](const std::string& url) {
            opened.push_back(url);
            return systemAccepts;
        };
    }
};

}  // namespace

TEST(LinkOpener, OpensOnlyHttpsMailAndTheStoreScheme) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://social.example.invalid/vellamora", true},
        {"HTTPS://social.example.invalid/", true},
        {"mailto:support@example.invalid?subject=Hi", true},
        {"market://details?id=com.vellamora.escape", true},
        {"MARKET://details?id=x", true},
        {"file:///etc/passwd", false},
        {"FILE:///home", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"http://social.example.invalid/", false},
        {"levels/VLM_3", false},
        {"/absolute/path", false},
        {"//social.example.invalid/x", false},
        {"https:relative", false},
        {"https://", false},
        {"mailto:", false},
        {"mailto:nobody", false},
        {"appstore://details?id=x", false},
        {"market:", false},
        {"https://social.example.invalid/a\nb", false},
        {"https://social.example.invalid/a b", false},
        {"", false},
    };
    Recorder rec;
    LinkOpener links("market", rec.fn());
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        LinkOpener::Result r = links.open(c.url);
        EXPECT_EQ(r == LinkOpener::Result::Opened, c.opens) << c.url;
        if (!c.opens) {
            EXPECT_EQ(r, LinkOpener::Result::Refused) << c.url;
        }
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(rec.opened, expected) << "a refused link reached the system";
}

TEST(LinkOpener, SystemRefusalIsReportedAsFailure) {
    Recorder rec;
    rec.systemAccepts = false;
    LinkOpener links("market", rec.fn());
    EXPECT_EQ(links.open("https://social.example.invalid/"), LinkOpener::Result::Failed);
    EXPECT_EQ(rec.opened.size(), 1u);
}

TEST(LinkOpener, DangerousOrEmptyStoreSchemesAllowNoStoreLinks) {
    for (const char* scheme : {"file", "javascript", "http", "", "bad scheme"}) {
        SCOPED_TRACE(scheme);
        Recorder rec;
        LinkOpener links(scheme, rec.fn());
        EXPECT_EQ(links.storeScheme(), "");
        EXPECT_EQ(links.open("file:///etc/passwd"), LinkOpener::Result::Refused);
        EXPECT_EQ(links.open("javascript:alert(1)"), LinkOpener::Result::Refused);
        EXPECT_TRUE(rec.opened.empty());
    }
}

TEST(MailLink, EncodesEveryPartAndStartsParametersWithAQuestionMark) {
    const std::string body = "Hello & welcome\nLevel: 12 = ok?\u00e9";
    std::string noCc = mailLink("support@example.invalid", {}, "Vellamora: help", body);
    EXPECT_EQ(noCc,
              "mailto:support@example.invalid?subject=Vellamora%3A%20help"
              "&body=Hello%20%26%20welcome%0ALevel%3A%2012%20%3D%20ok%3F%C3%A9");
    std::string withCc = mailLink("support@example.invalid", {"a@example.invalid", "b&c@example.invalid"}, "s", "b");
    EXPECT_EQ(withCc, "mailto:support@example.invalid?cc=a@example.invalid,b%26c@example.invalid&subject=s&body=b");

    Recorder rec;
    LinkOpener links("market", rec.fn());
    EXPECT_EQ(links.open(noCc), LinkOpener::Result::Opened);
    EXPECT_EQ(links.open(withCc), LinkOpener::Result::Opened);
}

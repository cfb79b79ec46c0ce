#include "shell/rating_prompt.h"

#include "platform/scene/library.h"

namespace vella {

bool RatingPrompt::asksAfter(int level) {
    return level == 5 || level == 11 || level == 16 || level == 21 || level == 26;
}

void RatingPrompt::arrived(int frame) {
    // The two panels live on the screens from the title on; wiring again keeps one handler each.
    if (frame >= kTitle) wire();
}

void RatingPrompt::wire() {
    Clip* feed = find("FeedPanel");
    Clip* rate = find("RatePanel");
    // Both react to the press of the pointer.
    if (feed) {
        onPress(feed->find("email_btn"), "feedRate", [this] { feedRate(); });
        onPress(feed->find("latr_btn"), "feedContact", [this] { feedContact(); });
    }
    if (rate) {
        rate->stop();
        onPress(rate->find("loginBtn"), "rateNow", [this] { rateNow(); });
        onPress(rate->find("closeBtn"), "rateClose", [this] { rateClose(); });
    }
    if (Clip* close = find("contactPage.btnClose"))
        onClick(close, "contactClose", [this] {
            api().btnSoundFun();
            hide(find("contactPage"));
        });
    wireContactIcons(find("contactPage.via"));
}

void RatingPrompt::RateStrategy(int level) {
    if (!asksAfter(level)) return;
    wire();
    show(find("FeedPanel"));
    askFeed();
    rec().starRating = 0;
    rec().MainStorage();
}

void RatingPrompt::askFeed() {
    Clip* feed = find("FeedPanel");
    if (!feed) return;
    for (const char* n : {"email_btn", "latr_btn", "en_txt2", "en_txt3", "rt_txt"}) localise(feed->find(n));
}

// The shell keeps the store page; it opens it.
void RatingPrompt::Ratingfun1() { api().rateusFun(); }

void RatingPrompt::feedRate() {
    api().btnSoundFun();
    hide(find("FeedPanel"));
    Clip* rate = find("RatePanel");
    if (!rate) return;
    for (const char* n : {"en_txt5", "en_txt6", "loginBtn", "closeBtn"}) localise(rate->find(n));
    rate->visible = true;
}

void RatingPrompt::feedContact() {
    api().btnSoundFun();
    hide(find("FeedPanel"));
    localise(find("contactPage.txt"));
    show(find("contactPage"));
}

void RatingPrompt::rateNow() {
    api().btnSoundFun();
    hide(find("RatePanel"));
    rec().Rate_Now = true;  // reaches the file with the next write
    Ratingfun1();
}

void RatingPrompt::rateClose() {
    api().btnSoundFun();
    hide(find("RatePanel"));
}

VELLA_NEEDS(AppShell, {"child:FeedPanel.email_btn", "child:FeedPanel.latr_btn", "child:FeedPanel.en_txt2",
                       "child:FeedPanel.en_txt3", "child:FeedPanel.rt_txt", "child:RatePanel.loginBtn",
                       "child:RatePanel.closeBtn", "child:RatePanel.en_txt5", "child:RatePanel.en_txt6",
                       "child:contactPage.txt", "child:contactPage.btnClose",
                       "child:contactPage.via.mailqel", "child:contactPage.via.fbqel", "child:contactPage.via.instaqel",
                       "child:contactPage.via.tweetqel", "child:contactPage.via.watsappqel"});

}  // namespace vella

// The rating prompt: after levels 5, 11, 16, 21 and 26 the feedback panel
// `FeedPanel` shows over the level page. Its `email_btn` leads to the rate
// panel `RatePanel` and its `latr_btn` to the contact page (the names are
// the art's, not what the buttons do). The rate button opens the store page.
#pragma once

#include "shell/screen_calls.h"
#include "shell/screen_part.h"

namespace vella {

class RatingPrompt : public ScreenPart, public RatingCalls {
public:
    explicit RatingPrompt(ShellCore& core) : ScreenPart(core) {}
    void arrived(int frame) override;

    // Once per completed level.
    void RateStrategy(int level) override;
    void askFeed();
    void Ratingfun1();
    void rateusFun() { Ratingfun1(); }

    // The panels' buttons.
    void feedRate();     // FeedPanel.email_btn
    void feedContact();  // FeedPanel.latr_btn
    void rateNow();      // RatePanel.loginBtn
    void rateClose();    // RatePanel.closeBtn

    static bool asksAfter(int level);

private:
    void wire();
};

}  // namespace vella

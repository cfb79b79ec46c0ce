// The screens outside a level, played through the whole program: the first
// run's language choice, the title and its link confirmation, the level map
// with its chapters and cube, page turns, the settings screen and privacy
// pages, the rating prompt, and pictures of them in three scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "economy/economy.h"
#include "tests/keep_screenshot.h"
#include "tests/screen_look.h"
#include "game_harness.h"
#include "services/online_services.h"
#include "platform/scene/runtime.h"
#include "shell/language_picker.h"
#include "shell/level_map.h"
#include "shell/rating_prompt.h"
#include "shell/screen_calls.h"
#include "shell/title_screen.h"

using namespace vella;
using namespace vella::testing;

namespace {

struct ShellScreens : GameTest {
    void startOnTitle() {
        boot();
        ASSERT_TRUE(reachTitle());
    }
    bool run(const std::string& script) {
        std::istringstream in(script);
        bool ok = driver().runScript(in);
        if (!ok) ADD_FAILURE() << driver().error();
        return ok;
    }
    Clip* at(const std::string& path) {
        Clip* c = driver().resolve(path);
        if (!c) ADD_FAILURE() << driver().error();
        return c;
    }
    LevelMap& map() { return *shell().findPart<LevelMap>(); }
    // A real touch at a point of the stage, whatever lies there.
    void touchAt(Clip* c) {
        Rect r = c->stageBounds();
        rt().pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        rt().pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    static long countOf(const Value& list, int n) {
        return std::count(list.list()->begin(), list.list()->end(), Value(n));
    }
    bool heard(const std::string& sound) {
        auto s = soundsPlayed();
        return std::find(s.begin(), s.end(), sound) != s.end();
    }
};

// --- first run

TEST_F(ShellScreens, FirstRunChoosesCzechOnTheLanguageScreenAndKeepsItAfterARestart) {
    boot();
    ASSERT_TRUE(waitFor("Title"));
    EXPECT_EQ(shell().currentLabel(), "LangBg") << "the first title entry goes on to the language screen";
    EXPECT_EQ(at("LanguagePanel.l1")->currentFrame(), 2) << "a new save marks english";

    ASSERT_TRUE(run("tap LanguagePanel.l21\n"));
    EXPECT_EQ(shell().Language, "czech");
    EXPECT_EQ(shell().Langstr, "21");
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(at("LanguagePanel.l" + std::to_string(k))->currentFrame(), k == 21 ? 2 : 1) << k;
    for (const char* own : {"LanguagePanel.lang_btn", "LanguagePanel.trans", "LanguagePanel.close_btn.txt"})
        EXPECT_EQ(at(own)->currentFrameLabel(), "czech") << own << " follows the choice at once";

    ASSERT_TRUE(run("press LanguagePanel.close_btn\nrelease\nexpect shell Title\n"));
    EXPECT_TRUE(shell().LangPanelSaw);
    EXPECT_EQ(at("Titlepanel.start_mc.txt")->currentFrameLabel(), "czech");
    rt().advance(2000);
    EXPECT_EQ(shell().currentLabel(), "Title") << "the language screen is not shown again";

    // A restart on the same data folder.
    boot();
    ASSERT_TRUE(waitFor("Title"));
    rt().advance(2000);
    EXPECT_EQ(shell().currentLabel(), "Title");
    EXPECT_EQ(std::count(arrivals.begin(), arrivals.end(), "LangBg"), 0);
    EXPECT_EQ(shell().Language, "czech");
    EXPECT_EQ(at("Titlepanel.start_mc.txt")->currentFrameLabel(), "czech");
}

TEST_F(ShellScreens, LanguageScreenFromTheSettingsMarksTheCurrentOneAndReturnsThere) {
    startOnTitle();
    ASSERT_TRUE(run("tap setting_mc\ntap LangBtn\nexpect shell LangBg\ntap LanguagePanel.l2\n"));
    ASSERT_TRUE(run("press LanguagePanel.close_btn\nrelease\nexpect shell settingpanel\ntap LangBtn\n"));
    EXPECT_EQ(at("LanguagePanel.l2")->currentFrame(), 2);
    EXPECT_EQ(at("LanguagePanel.l1")->currentFrame(), 1);
    EXPECT_EQ(at("askpanel")->currentFrame(), 2) << "the panels across screens are readied for the change";
}

TEST_F(ShellScreens, OnlyTheTwentyFiveButtonsChooseALanguage) {
    startOnTitle();
    auto& picker = *shell().findPart<LanguagePicker>();
    for (const char* name : {"l0", "l26", "l021", "lx", "l", "close_btn"}) {
        Clip fake;
        fake.name = name;
        picker.selectLanguageFun(&fake);
        EXPECT_EQ(shell().Language, "english") << name;
        EXPECT_EQ(shell().Langstr, "") << name;
    }
    EXPECT_STREQ(LanguagePicker::LanguageArray[11], "chineses");
    EXPECT_STREQ(LanguagePicker::LanguageArray[12], "chineseT");
    EXPECT_STREQ(LanguagePicker::LanguageArray[22], "Hindi");
    EXPECT_STREQ(LanguagePicker::LanguageArray[23], "indonesia");
}

// --- title and the outside-link confirmation

TEST_F(ShellScreens, LinkConfirmationOpensNothingOnNoAndHandsTheAddressOnOnYes) {
    startOnTitle();
    const std::string page = shell().ctx.settings.moreGamesPage;
    ASSERT_TRUE(run("tap moreGames\n"));
    EXPECT_TRUE(at("askpanel")->visible);
    ASSERT_TRUE(run("press askpanel.no\nrelease\n"));
    EXPECT_FALSE(at("askpanel")->visible);
    EXPECT_TRUE(game->openedLinks.empty());
    EXPECT_EQ(shell().findPart<TitleScreen>()->UrlSGet1, page) << "no keeps the pending link";

    ASSERT_TRUE(run("tap moreGames\npress askpanel.yes\nrelease\n"));
    EXPECT_EQ(game->openedLinks, std::vector<std::string>{page});
    EXPECT_EQ(shell().findPart<TitleScreen>()->UrlSGet1, "");

    // Yes with nothing pending only closes the panel.
    shell().askFun1();
    ASSERT_TRUE(run("press askpanel.yes\nrelease\n"));
    EXPECT_EQ(game->openedLinks.size(), 1u);
    EXPECT_FALSE(at("askpanel")->visible);
}

TEST_F(ShellScreens, EveryTitleEntryBuildsFreshPanelsAndKeepsChapterOneOnce) {
    startOnTitle();
    auto& title = *shell().findPart<TitleScreen>();
    auto& coinPanels = *shell().findPart<ShopPanels>();
    auto& gift = *shell().findPart<DailyGift>();
    ClipPtr first = title.Titlepanel, coins = coinPanels.mcEarnCoins;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run("tap start_mc\ntap levelpanel.Homebtn\nexpect shell Title\n"));
    EXPECT_NE(title.Titlepanel, first);
    EXPECT_NE(coinPanels.mcEarnCoins, coins);
    EXPECT_EQ(shell().find("earnmc1")->children().size(), 1u) << "the old panel goes";
    EXPECT_FALSE(coinPanels.mcEarnCoins->visible);
    EXPECT_EQ(countOf(shell().chapterArr, 1), 1);
    int fours = 0;
    for (size_t i = 0; i < gift.arr_mini.size(); ++i) fours += gift.arr_mini.at(i) == Value(4);
    EXPECT_EQ(fours, 5) << "the round's stones are shuffled, not changed";
}

// --- the level map

TEST_F(ShellScreens, MapOfANewSaveHasLevelOneReachedAndOnlyChapterOneOpen) {
    startOnTitle();
    ASSERT_TRUE(run("tap start_mc\nexpect shell gameselection\n"));
    EXPECT_EQ(at("a1")->currentFrame(), 2);
    for (int n = 2; n <= 101; ++n) EXPECT_EQ(map().button(n)->currentFrame(), 1) << n;
    EXPECT_FALSE(map().locker(1)->visible);
    for (int k = 2; k <= 20; ++k) {
        EXPECT_TRUE(map().locker(k)->visible) << k;
        EXPECT_EQ(map().locker(k)->currentFrame(), 1) << k;
    }
    EXPECT_EQ(map().strip()->x, 0);
    EXPECT_TRUE(at("levelpanel.nxt")->visible);
    EXPECT_FALSE(at("levelpanel.pre")->visible);
    EXPECT_EQ(at("TGame1.cubebar.txt")->text(), "0");
    EXPECT_FALSE(driver().tap("a6")) << "a locked chapter's buttons lie under its locker";

    // In and out again: level 1 and chapter 1 stay listed once.
    ASSERT_TRUE(run("tap levelpanel.Homebtn\ntap start_mc\n"));
    EXPECT_EQ(countOf(shell().arrWaitingRemove, 1), 1);
}

TEST_F(ShellScreens, ALevelNotYetReachedStartsLikeAnyOther) {
    startOnTitle();
    ASSERT_TRUE(run("tap start_mc\ntap a2\nexpect shell game page\n"));
    EXPECT_EQ(shell().ssst, 2);
    ASSERT_EQ(shell().arrcurrentLevel.size(), 2u);
    EXPECT_EQ(shell().arrcurrentLevel.at(0), Value(""));
    EXPECT_EQ(shell().arrcurrentLevel.at(1), Value(2));
    EXPECT_FALSE(map().gallery_items2->visible);
    EXPECT_EQ(map().TGame1(), nullptr) << "the map clip lives on its own frame";
}

TEST_F(ShellScreens, AfterLevelFiveTheCubeOpensChapterTwoOnce) {
    startOnTitle();
    // Level 5 done: it is completed, 6 reached, and its end awards the cube.
    shell().sharedobj.get("data").set("Game5", true);
    for (int n = 2; n <= 6; ++n) shell().arrWaitingRemove.push(n);
    shell().ssst = 5;
    map().check_chapter();
    map().check_chapter();
    EXPECT_EQ(countOf(shell().chapterArr_lock, 2), 1);

    // No cube yet: any locker asks for one (once the first-level
    // achievement's pop-up is closed).
    ASSERT_TRUE(run("tap start_mc\ntap achieveMsg1.closeBtn\ntap c2\n"));
    EXPECT_TRUE(at("levelpanel.popupcube_need")->visible);
    ASSERT_TRUE(run("tap popupcube_need.close_btn\n"));

    shell().totalCube = 1;
    ASSERT_TRUE(run("tap levelpanel.Homebtn\ntap start_mc\n"));
    EXPECT_EQ(at("a5")->currentFrame(), 3);
    EXPECT_EQ(at("TGame1.cubebar.txt")->text(), "1");
    EXPECT_EQ(map().locker(2)->currentFrame(), 2) << "openable";
    map().strip()->x = -2 * LevelMap::kPageWidth;
    ASSERT_TRUE(run("tap c3\n"));
    EXPECT_TRUE(at("levelpanel.cube_popup")->visible) << "a locked chapter cannot take the cube";
    ASSERT_TRUE(run("tap cube_popup.close_btn\n"));
    map().strip()->x = -LevelMap::kPageWidth;
    ASSERT_TRUE(run("tap c2\n"));
    ASSERT_TRUE(at("levelpanel.popupcube_avail")->visible);
    ASSERT_TRUE(run("tap popupcube_avail.yes_btn\n"));
    EXPECT_EQ(shell().totalCube, 0);
    EXPECT_TRUE(shell().chapterArr.contains(Value(2)));
    EXPECT_TRUE(heard("cubes"));
    EXPECT_EQ(at("TGame1.cubebar.txt")->text(), "0");
    EXPECT_TRUE(map().locker(2)->visible) << "the locker plays its opening until the map is built again";
    EXPECT_FALSE(map().locker(2)->find("hand1")->visible);
    touchAt(map().locker(2));
    EXPECT_FALSE(at("levelpanel.popupcube_need")->visible) << "a spent locker takes no more taps";

    // The one cube is spent: a second openable chapter asks for a new one.
    shell().chapterArr_lock.push(3);
    ASSERT_TRUE(run("tap levelpanel.Homebtn\ntap start_mc\n"));
    EXPECT_FALSE(map().locker(2)->visible) << "chapter 2 is open";
    EXPECT_EQ(at("a6")->currentFrame(), 2);
    EXPECT_EQ(at("TGame1.cubebar.txt")->text(), "0");
    map().strip()->x = -2 * LevelMap::kPageWidth;
    ASSERT_TRUE(run("tap c3\n"));
    EXPECT_TRUE(at("levelpanel.popupcube_need")->visible);
    ASSERT_TRUE(run("tap popupcube_need.close_btn\n"));
    map().strip()->x = -LevelMap::kPageWidth;
    EXPECT_TRUE(driver().tap("a6"));
    EXPECT_EQ(shell().currentLabel(), "game page");

    // The record carries it all.
    boot();
    ASSERT_TRUE(waitFor("purchase"));
    EXPECT_TRUE(shell().chapterArr.contains(Value(2)));
    EXPECT_EQ(shell().ssst, 6);
}

TEST_F(ShellScreens, PagesTurnBy1220OverHalfASecondAndTakeNoTapsMeanwhile) {
    startOnTitle();
    ASSERT_TRUE(run("tap start_mc\n"));
    Clip* strip = map().strip();
    Clip* nxt = at("levelpanel.nxt");
    Clip* home = at("levelpanel.Homebtn");
    touchAt(nxt);
    EXPECT_TRUE(map().turning());
    rt().advance(250);
    EXPECT_LT(strip->x, -300);
    EXPECT_GT(strip->x, -920);
    // Taps on the arrow, the home button and a level button during the turn.
    touchAt(nxt);
    touchAt(home);
    touchAt(map().button(1));
    EXPECT_EQ(shell().currentLabel(), "gameselection");
    rt().advance(300);
    EXPECT_FALSE(map().turning());
    EXPECT_EQ(strip->x, -1220) << "one page, not two";
    EXPECT_TRUE(nxt->visible);
    EXPECT_TRUE(at("levelpanel.pre")->visible);
    ASSERT_TRUE(run("tap levelpanel.pre\nwait 500\n"));
    EXPECT_EQ(strip->x, 0);
    EXPECT_FALSE(at("levelpanel.pre")->visible);
}

TEST_F(ShellScreens, MapOpensOnThePageOfTheCurrentLevel) {
    struct Case {
        int ssst;
        double x;
    };
    for (const Case c : {Case{37, -8540}, Case{100, -23180}, Case{101, 0}, Case{0, 0}}) {
        startOnTitle();
        shell().ssst = c.ssst;
        ASSERT_TRUE(run("tap start_mc\n"));
        EXPECT_EQ(map().strip()->x, c.x) << c.ssst;
        EXPECT_EQ(at("levelpanel.nxt")->visible, c.x != -23180) << c.ssst;
        EXPECT_EQ(at("levelpanel.pre")->visible, c.x != 0) << c.ssst;
    }
}

// A second tap while a level starts loading does nothing; a load refused
// (a remote level while the network is down) leaves the map usable.
TEST_F(ShellScreens, ASecondTapWhileALoadStartsDoesNothingUnlessTheLoadWasRefused) {
    for (bool refuse : {false, true}) {
        startOnTitle();
        ASSERT_TRUE(run("tap start_mc\n"));
        part<Connectivity>().isNetworkFailed = refuse;
        const int first = refuse ? 11 : 1, second = refuse ? 12 : 2;
        map().onSlideChange(map().button(first));
        map().onSlideChange(map().button(second));
        EXPECT_EQ(shell().ssst, refuse ? second : first) << refuse;
        EXPECT_EQ(shell().currentLabel(), refuse ? "gameselection" : "game page") << refuse;
    }
}

// --- settings and privacy

TEST_F(ShellScreens, SoundTogglesShowAndChangeTheSavedFlags) {
    startOnTitle();
    shell().effctsound = false;
    ASSERT_TRUE(run("tap setting_mc\n"));
    EXPECT_EQ(at("btnMute")->currentFrame(), 2);
    EXPECT_EQ(at("bgsnd_btn")->currentFrame(), 1);
    game->recordedSound()->played.clear();
    ASSERT_TRUE(run("tap btnMute\n"));
    EXPECT_EQ(at("btnMute")->currentFrame(), 1);
    EXPECT_TRUE(shell().effctsound);
    EXPECT_FALSE(heard("clicknew1")) << "the toggles make no click";
    ASSERT_TRUE(run("tap bgsnd_btn\n"));
    EXPECT_FALSE(shell().bgsoundon);
    EXPECT_EQ(rt().sound().music(), 0u) << "music off stops every sound";
    boot();
    ASSERT_TRUE(waitFor("purchase"));
    EXPECT_TRUE(shell().effctsound);
    EXPECT_FALSE(shell().bgsoundon);
}

TEST_F(ShellScreens, PrivacyPagesTurnBy800AndReopenOnPageOne) {
    startOnTitle();
    ASSERT_TRUE(run("tap setting_mc\ntap pribtn\n"));
    Clip* mc = at("privacy.mc");
    EXPECT_TRUE(at("privacy")->visible);
    EXPECT_DOUBLE_EQ(mc->x, 219.55);
    EXPECT_FALSE(at("privacy.prev")->visible);
    ASSERT_TRUE(run("tap privacy.nxt\n"));
    EXPECT_FALSE(at("privacy.nxt")->visible);
    EXPECT_FALSE(at("privacy.prev")->visible) << "neither button during the turn";
    rt().advance(500);
    EXPECT_DOUBLE_EQ(mc->x, 219.55 - 800);
    EXPECT_TRUE(at("privacy.prev")->visible);
    ASSERT_TRUE(run("tap privacy.cls\ntap pribtn\n"));
    EXPECT_DOUBLE_EQ(mc->x, 219.55);
    EXPECT_TRUE(at("privacy.nxt")->visible);
    EXPECT_FALSE(at("privacy.prev")->visible);

    ASSERT_TRUE(run("tap privacy.mc.ct\n"));
    ASSERT_EQ(game->openedLinks.size(), 1u);
    EXPECT_EQ(game->openedLinks[0].rfind("mailto:" + shell().ctx.settings.supportAddress, 0), 0u) << game->openedLinks[0];
    EXPECT_EQ(game->openedLinks[0].find("Vellamora"), std::string::npos) << "no subject, no body";
}

TEST_F(ShellScreens, SignedInShowsSwitchAccountInPlaceOfSignIn) {
    startOnTitle();
    ASSERT_TRUE(run("tap setting_mc\n"));
    EXPECT_TRUE(at("gplayLogin")->visible);
    EXPECT_FALSE(at("settingPanels.switchAcc1")->visible);
    ASSERT_TRUE(run("tap gplayLogin\nwait 2000\n"));
    ASSERT_TRUE(shell().ctx.games->isSignedIn());
    ASSERT_TRUE(run("tap settingPanels.close_btn\ntap setting_mc\n"));
    EXPECT_FALSE(at("settingPanels.gplayLogin")->visible);
    EXPECT_TRUE(at("switchAcc1")->visible);
}

// --- rating prompt

TEST_F(ShellScreens, RatingPromptFollowsTheLevelListAndItsPanelsWiring) {
    startOnTitle();
    auto& rate = *shell().findPart<RatingPrompt>();
    for (int level : {1, 4, 6, 10, 12, 27, 100}) {
        rate.RateStrategy(level);
        EXPECT_FALSE(at("FeedPanel")->visible) << level;
    }
    for (int level : {5, 11, 16, 21, 26, 5}) {
        shell().starRating = 3;
        rate.RateStrategy(level);
        EXPECT_TRUE(at("FeedPanel")->visible) << level;
        EXPECT_EQ(shell().starRating, 0);
        at("FeedPanel")->visible = false;
    }

    rate.RateStrategy(11);
    // The art's "email" button leads to rating, its "later" button to the contact page.
    ASSERT_TRUE(run("press FeedPanel.email_btn\nrelease\n"));
    EXPECT_FALSE(at("FeedPanel")->visible);
    EXPECT_TRUE(at("RatePanel")->visible);
    EXPECT_EQ(at("RatePanel.en_txt5")->currentFrameLabel(), "english");
    ASSERT_TRUE(run("press RatePanel.loginBtn\nrelease\n"));
    EXPECT_TRUE(shell().Rate_Now);
    EXPECT_EQ(game->openedLinks, std::vector<std::string>{shell()._urlStr});

    rate.RateStrategy(16);
    ASSERT_TRUE(run("press FeedPanel.latr_btn\nrelease\n"));
    EXPECT_TRUE(at("contactPage")->visible);
    EXPECT_FALSE(at("RatePanel")->visible);
}

// After "Not really", the contact page's icons open what the settings' icons open.
TEST_F(ShellScreens, TheContactPageIconsDoWhatTheirSettingsTwinsDo) {
    startOnTitle();
    shell().findPart<RatingPrompt>()->RateStrategy(5);
    ASSERT_TRUE(run("press FeedPanel.latr_btn\nrelease\n"));
    ASSERT_TRUE(at("contactPage")->visible);
    const std::vector<std::string> icons = {"mailqel", "fbqel", "instaqel", "tweetqel", "watsappqel"};
    game->openedLinks.clear();
    for (const auto& icon : icons) ASSERT_TRUE(run("tap contactPage.via." + icon + "\n")) << icon;
    const std::vector<std::string> fromContact = game->openedLinks;
    ASSERT_TRUE(run("tap contactPage.btnClose\ntap setting_mc\n"));
    game->openedLinks.clear();
    for (const auto& icon : icons) ASSERT_TRUE(run("tap " + icon + "\n")) << icon;
    EXPECT_EQ(fromContact.size(), icons.size());
    EXPECT_EQ(fromContact, game->openedLinks);
}

// --- pictures in three scripts

TEST_F(ShellScreens, ScreensAreDrawnInLatinArabicAndDevanagari) {
    startOnTitle();
    TempFolder shots;
    struct Lang {
        const char* button;
        const char* name;
    };
    for (const Lang l : {Lang{"l1", "english"}, Lang{"l2", "arabic"}, Lang{"l22", "Hindi"}}) {
        ASSERT_TRUE(run(std::string("tap setting_mc\ntap LangBtn\ntap LanguagePanel.") + l.button + "\n"));
        ASSERT_EQ(shell().Language, l.name);
        const std::string prefix = std::string(l.name) + "-";
        std::vector<std::string> pictures;
        auto shot = [&](const std::string& what) {
            std::string path = shots.file(prefix + what + ".png"), error;
            ASSERT_TRUE(game->screenshot(path, error)) << error;
            EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
            keepScreenshot(path);
        };
        shot("language");
        ASSERT_TRUE(run("press LanguagePanel.close_btn\nrelease\nexpect shell settingpanel\n"));
        shot("settings");
        ASSERT_TRUE(run("tap pribtn\n"));
        shot("privacy1");
        ASSERT_TRUE(run("tap privacy.nxt\nwait 600\n"));
        shot("privacy2");
        ASSERT_TRUE(run("tap privacy.cls\ntap settingPanels.close_btn\nexpect shell Title\n"));
        shot("title");
        ASSERT_TRUE(run("tap start_mc\n"));
        shot("map");
        ASSERT_TRUE(run("tap levelpanel.Homebtn\n"));
    }
}

// The achievements, the sigil screen and the cloud choice, with their words and counts.
TEST_F(ShellScreens, AchievementsSigilsAndTheCloudChoiceAreDrawnInEnglishAndArabic) {
    startOnTitle();
    TempFolder shots;
    for (int s : {1, 2, 3, 4, 5, 8}) shell().sigil_count.push(s);
    shell().findPart<Achievements>()->unlockAchievement(4);
    at("achieveMsg1")->visible = false;
    for (const char* l : {"l1", "l2"}) {
        ASSERT_TRUE(run(std::string("tap setting_mc\ntap LangBtn\ntap LanguagePanel.") + l +
                        "\npress LanguagePanel.close_btn\nrelease\ntap settingPanels.close_btn\n"));
        auto shot = [&](const std::string& what) {
            const std::string path = shots.file(shell().Language + "-" + what + ".png");
            std::string error;
            ASSERT_TRUE(game->screenshot(path, error)) << error;
            EXPECT_TRUE(looksDrawn(colourShares(path))) << path;
            keepScreenshot(path);
        };
        ASSERT_TRUE(run("tap Achievebtn\n"));
        at("achieveMsg1")->visible = false;
        shot("achievements");
        ASSERT_TRUE(run("tap AchieveM.achieve_mc.sigilbtn\n"));
        shot("sigils");
        ASSERT_TRUE(run("tap AchieveM.sigil_mc.close_btn\ntap AchieveM.achieve_mc.close_btn\n"));
        part<CloudCopy>().offerChoice(Value::newMap({{"tcoin", 90}, {"LearderValue", 5}, {"data", Value::newMap()}}));
        ASSERT_TRUE(part<CloudCopy>().choiceOpen());
        EXPECT_EQ(at("SYNC_POP.levels")->currentFrameLabel(), shell().Language);
        shot("cloud-choice");
        part<CloudCopy>().closeChoice();
        part<CloudCopy>().LoadAndSave = false;
    }
}

}  // namespace

// A Charging with no panels, for tests of the callers: it grants at once,
// holds the request until the test grants or declines it, or never answers.
// It keeps the one-answer, owner-bound rule of the real economy, and records
// what was asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/charging.h"

namespace vella {

class StandInCharging : public Charging {
public:
    enum class Mode { GrantAtOnce, GrantLater, NeverAnswer };
    Mode mode = Mode::GrantAtOnce;
    int coins = 30;
    int starBox = 3;
    std::vector<std::string> asked;  // "hint 2 19 1", "skip 2 1", "level 2", "free hint ...", ...

    int coinBalance() const override { return coins; }
    void deductHintPuzzleCoins(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override {
        ask(from, std::move(answer), kHintPrice, "hint " + nums({level, hint, kind}));
    }
    void reduceHint(ChargeClient& from, ChargeAnswer answer, int level, int hint, int kind) override {
        answerFree(from, std::move(answer), "free hint " + nums({level, hint, kind}));
    }
    void deductSkipPuzzleCoins(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override {
        ask(from, std::move(answer), kPuzzleSkipPrice, "skip " + nums({level, puzzle}));
    }
    void reduceSkip(ChargeClient& from, int level, int puzzle, ChargeAnswer answer) override {
        answerFree(from, std::move(answer), "free skip " + nums({level, puzzle}));
    }
    void skipThisLevel(ChargeClient& from, int level, ChargeAnswer answer) override {
        ask(from, std::move(answer), kLevelSkipPrice, "level " + nums({level}));
    }
    void earnCoins(int state) override { asked.push_back("earn " + std::to_string(state)); }
    void StarCheckFun() override { asked.push_back("stars"); }
    int starBoxCount() const override { return starBox; }
    void AchievementFun11() override { asked.push_back("achievement 11"); }
    void AchievementFun14() override { asked.push_back("achievement 14"); }

    bool pending() const { return pending_.answer && !pending_.owner.expired(); }
    // Answers the held request (GrantLater): true takes its price.
    void grantPending() { finish(true); }
    void declinePending() { finish(false); }

private:
    struct Held {
        std::weak_ptr<void> owner;
        ChargeAnswer answer;
        int price = 0;
    };
    static std::string nums(std::initializer_list<int> v) {
        std::string s;
        for (int n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
        return s;
    }
    void answerFree(ChargeClient& from, ChargeAnswer answer, std::string what) {
        asked.push_back(std::move(what));
        (void)from;
        if (answer) answer(true);
    }
    void ask(ChargeClient& from, ChargeAnswer answer, int price, std::string what) {
        asked.push_back(std::move(what));
        pending_ = {from.chargeOwner().token(), std::move(answer), price};
        if (mode == Mode::GrantAtOnce) grantPending();
    }
    void finish(bool granted) {
        Held h = std::move(pending_);
        pending_ = {};
        if (!h.answer || h.owner.expired()) return;
        if (granted) {
            if (coins < h.price) return;  // never below zero
            coins -= h.price;
        }
        h.answer(granted);
    }
    Held pending_;
};

}  // namespace vella

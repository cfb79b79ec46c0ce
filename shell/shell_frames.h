// The shell's timeline: 15 frames, the start-up stages (1-8) and the screens
// (9-15). This table is the only copy: the shell's code uses it, the shell's
// class declares its labels from it (so the package check fails when the
// package's timeline differs), and the package generator reads it from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vella {

enum ShellFrame : int {
    kIntro = 1, kDeclaration, kPurchase, kGanalytics, kAdmob, kPromote, kCoremob, kPreloader,
    kTitle, kGameSelection, kGamePage, kAchieve, kUnused13, kSettingPanel, kLangBg
};

struct ShellFrameRow {
    int frame;
    const char* label;  // "" for a frame with no label
    int64_t holdMs;     // a start-up stage's wait before the next stage; 0 elsewhere
};

inline constexpr int kShellFrameCount = 15;

// One row a frame, in frame order.
inline constexpr std::array<ShellFrameRow, kShellFrameCount> kShellFrames = {{
    {kIntro, "", 0},  // the intro clip hands over to "declaration" itself
    {kDeclaration, "declaration", 1500},
    {kPurchase, "purchase", 2000},
    {kGanalytics, "ganalytics", 5000},
    {kAdmob, "admob", 1800},
    {kPromote, "promote", 1400},
    {kCoremob, "coremob", 900},
    {kPreloader, "preloader", 0},  // the last package's arrival moves on
    {kTitle, "Title", 0},
    {kGameSelection, "gameselection", 0},
    {kGamePage, "game page", 0},
    {kAchieve, "achieve", 0},
    {kUnused13, "", 0},  // never shown; its art is frame 12's
    {kSettingPanel, "settingpanel", 0},
    {kLangBg, "LangBg", 0},
}};

constexpr const ShellFrameRow& shellFrameRow(int frame) { return kShellFrames.at(static_cast<size_t>(frame - 1)); }

}  // namespace vella

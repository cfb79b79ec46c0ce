// The level's story: the pagers that leaf through a text clip whose frames
// are pages ("zoom55" start text, "zoom52" and "zoom50" later texts), the
// cutscene chain "zoom51" -> "zoom54" -> "zoom53" -> "zoom55", and the
// objectives screen "zoom45". Page counts, end actions, cutscene forms and
// tick rules are level data.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

// What ends a later text: its story flag (saved), then after a delay the
// input on and the next label.
struct PagerEnd {
    std::string flag;
    int delayMs = 0;
    std::string next;
};

// A cutscene clip driven by its state labels "a1" (start) and "a2" (end).
struct Cutscene {
    std::string clip;
    bool recordResume = false;   // the screen becomes the resume label
    std::string backFrame;       // set on entry when not empty
    bool inputOnEntry = false;
    bool inputOffWhilePlaying = false;
    // A story flag set (saved) at "a1" or at "a2"; empty: none.
    std::string flag;
    bool flagAtStart = true;
    // A cutscene already seen jumps from "a1" to its end.
    bool skipWhenFlagged = false;
    // After "a2": input off for the delay, then on and the exit label.
    int exitDelayMs = 0;
    std::string exit;

    static Cutscene of(std::string clip, std::string exit) {
        Cutscene c;
        c.clip = std::move(clip);
        c.exit = std::move(exit);
        return c;
    }
};

// An objective: when its condition holds, its tick counter := value (saved)
// and its tick clip goes to frame 2.
struct TickRule {
    std::function<bool()> when;
    std::string counter;
    std::string tick;  // obj1e, obj2e, ...
    int value = 1;
};

struct StorySettings {
    int startPages = 8;
    std::map<std::string, int> endPages{{"zoom50", 2}, {"zoom52", 2}};
    std::map<std::string, PagerEnd> endActions{{"zoom50", {"puzzlesolved2", 50, "zoom90"}},
                                               {"zoom52", {"puzzlesolved6", 300, "main1"}}};
    // By label; "zoom51" here replaces the template's dialogue cutscene.
    std::map<std::string, Cutscene> cutscenes = templateCutscenes();
    static std::map<std::string, Cutscene> templateCutscenes();
    // The dialogue cutscene of "zoom51": where it stops for its dialogue and
    // for its four text pages.
    int dialogueFrame = 43, pagesFrame = 44;
    std::vector<TickRule> ticks;
    int objectiveTexts = 2;                  // op1, op2, ...
    std::function<void()> afterTicks;        // a level's extra marks (bg frame 2, puzzle45 := 2)
};

class StoryScreens {
public:
    explicit StoryScreens(LevelHost& host) : h_(host) {}

    StorySettings story;

    // --- start text
    void zoom55Handler();
    void starttextFun(Clip* pressed);
    void nextFun();
    void prevFun();
    void skipFun();
    // --- later texts
    void zoom50Handler() { endTextEntry("zoom50", "endtext"); }
    void zoom52Handler() { endTextEntry("zoom52", "endtext2"); }
    void endtextFun(Clip* pressed);
    void endnextFun();
    void endprevFun();
    void endskipFun();
    // --- cutscenes
    void zoom51Handler();
    void zoom54Handler() { cutscene("zoom54"); }
    void zoom53Handler() { cutscene("zoom53"); }
    void skipcut();
    void sceeu();
    void mytfun(int page);
    // --- objectives
    void zoom45Handler();
    void zoom44Handler() {}

    int page(const std::string& textClip) const;

private:
    Clip* game(const std::string& path) const;
    Clip* text() const;  // the text clip of the current label
    void showPage(Clip* t, int p);
    void listen(Clip* t, void (StoryScreens::*fn)(Clip*));
    void endTextEntry(const std::string& label, const char* clip);
    void cutscene(const std::string& label);
    void leave(int delayMs, const std::string& label);
    LevelHost& h_;
};

}  // namespace vella

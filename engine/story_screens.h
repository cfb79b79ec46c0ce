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
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class StoryScreens {
    StorySettings ownStory_;

public:
    // Reads the level's story settings when given them, else its own.
    StoryScreens(LevelScene& scene, LevelFields& fields, LevelResume& resume, StorySettings* levelStory = nullptr)
        : story(levelStory ? *levelStory : ownStory_), scene_(scene), fields_(fields), resume_(resume) {}
    template <HostOf<LevelScene, LevelFields, LevelResume> Host>
    explicit StoryScreens(Host& h, StorySettings* levelStory = nullptr) : StoryScreens(h, h, h, levelStory) {}

    StorySettings& story;

    // --- start text
    void zoom55Handler();
    void starttextFun(Clip* pressed);
    void nextFun();
    void prevFun();
    void skipFun();
    // --- later texts
    void zoom50Handler() { endTextEntry("zoom50"); }
    void zoom52Handler() { endTextEntry("zoom52"); }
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
    // A pager's next, previous and skip buttons, each with its click.
    void pagerButton(Clip* t, Clip* pressed, void (StoryScreens::*next)(), void (StoryScreens::*prev)(),
                     void (StoryScreens::*skip)());
    void endTextEntry(const std::string& label);
    void cutscene(const std::string& label);
    void leave(int delayMs, const std::string& label);
    LevelScene& scene_;
    LevelFields& fields_;
    LevelResume& resume_;
};

}  // namespace vella

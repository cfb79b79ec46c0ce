// What the coin parts share of the shell: its record, its placed clips, its
// frame, the button sound, and the rewarded video. Each part keeps its own
// fields and its own Owner; neighbours are asked through economy_api.h.
#pragma once

#include <string>

#include "platform/scene/clip.h"
#include "shell/charging.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_part.h"

namespace vella {

class CoinPart : public ShellPart {
public:
    using ShellPart::ShellPart;

protected:
    ShellRecord& rec() const { return core().record(); }
    Clip* shellFind(const std::string& path) const { return core().timeline().find(path); }
    int frame() const { return core().timeline().currentFrame(); }
    void save() { rec().MainStorage(); }
    void buttonSound() { core().api().btnSoundFun(); }
    // A neighbour by what it offers; nullptr when the run has none.
    template <class I>
    I* part() const {
        return core().findPart<I>();
    }
    // False when no video can be shown now.
    bool playVideo() const {
        auto* player = part<RewardedVideoPlayer>();
        return player && player->playRewardedVideo();
    }

    static void hide(Clip* c) {
        if (c) c->visible = false;
    }
    static void show(Clip* c) {
        if (c) c->visible = true;
    }
    static void setText(Clip* c, const std::string& t) {
        if (c) c->setText(t);
    }
    void localise(Clip* in, std::initializer_list<const char*> names) const {
        if (!in) return;
        for (const char* n : names)
            if (Clip* c = in->find(n)) c->localise(rec().Language);
    }
};

}  // namespace vella

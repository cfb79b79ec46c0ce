// How a level measures and ends: the progress meter on the HUD, the
// level-complete clip ("zoom90"), the cube find ("zoom91"), the results
// screen ("cong") with its stars and score, and play again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

class LevelResults {
    ProgressSettings ownProgress_;
    CompletionSettings ownCompletion_;

public:
    // Reads the level's settings when given them, else settings of its own.
    LevelResults(LevelScene& scene, LevelFields& fields, LevelStop& stop, LevelRecord& record,
                 ProgressSettings* levelProgress = nullptr, CompletionSettings* levelCompletion = nullptr)
        : progress(levelProgress ? *levelProgress : ownProgress_),
          completion(levelCompletion ? *levelCompletion : ownCompletion_),
          scene_(scene),
          fields_(fields),
          stop_(stop),
          record_(record) {}
    template <HostOf<LevelScene, LevelFields, LevelStop, LevelRecord> Host>
    explicit LevelResults(Host& h, ProgressSettings* levelProgress = nullptr,
                          CompletionSettings* levelCompletion = nullptr)
        : LevelResults(h, h, h, h, levelProgress, levelCompletion) {}

    ProgressSettings& progress;
    CompletionSettings& completion;

    // --- stars and score
    static int starsFor(int64_t timeCount, bool lskipvar);
    static double scoreFor(int stars);

    // --- progress meter
    std::vector<int> seeHintArr4 = std::vector<int>(24, 0);
    int pcount = 0;
    void resetProgress() { seeHintArr4.clear(); }
    void loaderinc();
    void hintloadfun();
    // The final-state step alone (a scene script that finishes the level).
    void showFull();

    // --- screens
    void zoom90Handler();
    void zoom91Handler();
    void congHandler();
    void CongSript(int stars);
    void Cong_playagnfn();

    int lastStars = -1;
    double scoreValue = 0;
    bool congDelayPending() const;
    Clip* panel() const { return mcGameCong.get(); }  // the results panel, null before "cong"

private:
    Clip* hudPart(const std::string& path) const;
    void finishCong();
    LevelScene& scene_;
    LevelFields& fields_;
    LevelStop& stop_;
    LevelRecord& record_;
    ClipPtr Levelfinish, cubeLevel, mcGameCong;
    TimerId congDelay_ = 0;
};

}  // namespace vella

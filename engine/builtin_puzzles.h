// The three puzzle views every level may place: sliding blocks on "zoom41",
// row shift on "zoom42" and a third view on "zoom43", finished only by a
// skip. Each shows the puzzle skip panel; solved or skipped, the puzzle clip
// plays its solved state ("a2") and the reward clip zoom10, then the view
// leaves for its exit label with its solved mark saved.
#pragma once

#include <array>
#include <string>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "engine/puzzle_skip.h"
#include "engine/row_shift.h"
#include "engine/sliding_blocks.h"
#include "platform/core/clock.h"

namespace vella {

class BuiltinPuzzles : public PuzzleGrants {
    PuzzleViews ownViews_ = defaultPuzzleViews();

public:
    // Reads the level's puzzle views when given them, else the defaults.
    BuiltinPuzzles(LevelScene& scene, LevelFields& fields, LevelCharges& charges, LevelRecord& record, PuzzleSkip& skip,
                   PuzzleViews* levelViews = nullptr);
    template <HostOf<LevelScene, LevelFields, LevelCharges, LevelRecord> Host>
    BuiltinPuzzles(Host& h, PuzzleSkip& skip, PuzzleViews* levelViews = nullptr)
        : BuiltinPuzzles(h, h, h, h, skip, levelViews) {}

    // Level data: levels change a view's counter (level 4's "zoom41" is
    // marked solved by puzzle12).
    PuzzleViews& views;

    SlidingBlocks sliding;
    RowShift rowShift;

    void zoom41Handler() { enter(0); }
    void zoom42Handler() { enter(1); }
    void zoom43Handler() { enter(2); }
    void hk123();
    // The skip's grant: the puzzle paid for is finished, also when the
    // answer comes after its view was left.
    void PuzzleSkip1Fun(int puzzle) override;
    const PuzzleView* viewFor(const std::string& label) const;
    const PuzzleView* viewNumber(int puzzle) const;
    bool solved(const PuzzleView& v) const;
    // The view is left (or the level stops): moves and bindings end.
    void leaveView();

private:
    void enter(size_t i);
    void setUp(const PuzzleView& v, Clip* puz);
    void solvedChain(const PuzzleView& v, Clip* puz);
    void rewardStart(const PuzzleView& v, Clip* zoom10);
    void rewardEnd(Clip* zoom10);
    void markSolved(const PuzzleView& v);
    Clip* clipOf(const PuzzleView& v) const;

    LevelScene& scene_;
    LevelFields& fields_;
    LevelCharges& charges_;
    LevelRecord& record_;
    PuzzleSkip& skip_;
    Owner owner_;
    int chain_ = 0;  // the solved chain's step of this entry (0 none, 1 reward, 2 ended)
};

}  // namespace vella

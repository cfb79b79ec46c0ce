// A board of picture tiles whose pieces are exchanged two at a time: tap one,
// then another, and the two slide past each other and trade pictures; the
// board is solved when every tile shows its piece. One piece; each level
// with a board gives its settings and sets it up from its scene's script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/level_host.h"
#include "engine/level_tables.h"
#include "platform/core/clock.h"
#include "platform/scene/clip.h"

namespace vella {

struct TileSwapSettings {
    std::string prefix = "q";      // tiles prefix1 .. prefixN
    std::vector<int> startFrames;  // tile k (index k - 1) at set-up
    std::vector<int> solvedFrames; // tile k solved when it shows this frame
    double glowBlur = 20;
    Color glowColor{255, 255, 255, 255};
    // Tile k (index k - 1) trades only with these; empty: with any tile.
    std::vector<std::vector<int>> neighbours;
    // A tap does anything, its sound included, only while this holds.
    When canTap;
    bool onPress = true;           // press, else a full click
    std::string sound = "clicknew1";  // every tap; empty: silent
    bool raiseTile = true;         // the tapped tile above its siblings
    int swapDelayMs = 200;         // from the second tap to the slide
    int slideMs = 500;
    int settleMs = 10;             // from the exchange to the solved test
    // Off for the whole level during an exchange, else for the board alone.
    bool lockLevel = true;
    // The same tile tapped again: the board starts afresh, else the
    // selection is dropped (the board deaf for 100 ms).
    bool sameTileRestarts = true;
    // The same tile or one that is no neighbour drops the selection at once,
    // the board staying live (in place of the two forms above).
    bool repickDrops = false;
    // The input stays off from the exchange until the solved test has
    // failed (solved: until the level turns it on).
    bool lockUntilChecked = false;
    std::string solvedSound;  // empty: none
    bool hideWhenSolved = true;
    // A finished picture counts only while this holds (empty: always).
    When canFinish;
    // Once solved: the counter := solvedValue (none when empty), the clip
    // `playOn` (below gameMc) plays on from `playOnFrom`, then `solved`.
    std::string counter;
    int solvedValue = 1;
    std::string playOn;
    int playOnFrom = 1;
    std::function<void()> solved;
};

class TileSwap {
public:
    TileSwap(LevelScene& scene, LevelFields& fields) : scene_(scene), fields_(fields) {}
    template <HostOf<LevelScene, LevelFields> Host>
    explicit TileSwap(Host& h) : TileSwap(h, h) {}

    TileSwapSettings settings;

    // Every entry starts the board afresh: start frames, home positions,
    // nothing selected, unlocked.
    void setUp(Clip* board);
    void tap(int k);
    bool isSolved() const;
    bool locked() const { return locked_; }
    int selected() const { return first_; }

private:
    Clip* tile(int k) const;
    bool neighbourOf(int first, int k) const;
    int count() const { return static_cast<int>(settings.startFrames.size()); }
    void lock(bool on);
    void glowsOff();
    void slide();
    void slid();
    void check();
    void later(int ms, std::function<void()> fn);

    LevelScene& scene_;
    LevelFields& fields_;
    std::weak_ptr<Clip> board_;
    Owner owner_;  // the board's delays and slides: ended by the next set-up
    std::vector<std::pair<double, double>> home_;
    int first_ = 0, second_ = 0, slid_ = 0;
    bool locked_ = false;
};

}  // namespace vella

// The shortest solution of the row shift puzzle under its path rule, found
// by a search over the pieces' columns: (from, to) cell pairs.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/row_shift.h"

namespace vella::testing {

inline std::vector<std::pair<int, int>> rowShiftSolution() {
    using State = std::array<int, 4>;  // piece k's column (1..3)
    auto cellOf = [](int piece, int col) { return (piece - 1) * 3 + col; };
    auto occupied = [&](const State& s, int cell) {
        for (int p = 1; p <= 4; ++p)
            if (cellOf(p, s[p - 1]) == cell) return true;
        return false;
    };
    State start{1, 1, 1, 1}, goal{3, 3, 3, 3};
    std::map<State, std::pair<State, std::pair<int, int>>> from;
    std::deque<State> queue{start};
    from[start] = {start, {0, 0}};
    while (!queue.empty()) {
        State s = queue.front();
        queue.pop_front();
        if (s == goal) break;
        for (int p = 1; p <= 4; ++p)
            for (int col = 1; col <= 3; ++col) {
                if (col == s[p - 1]) continue;
                bool clear = true;
                for (int c : RowShift::path(cellOf(p, s[p - 1]), cellOf(p, col))) clear = clear && !occupied(s, c);
                if (!clear) continue;
                State n = s;
                n[p - 1] = col;
                if (from.count(n)) continue;
                from[n] = {s, {cellOf(p, s[p - 1]), cellOf(p, col)}};
                queue.push_back(n);
            }
    }
    std::vector<std::pair<int, int>> moves;
    for (State s = goal; s != start; s = from.at(s).first) moves.insert(moves.begin(), from.at(s).second);
    return moves;
}

}  // namespace vella::testing

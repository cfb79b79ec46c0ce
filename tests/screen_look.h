// How a screenshot looks to a person, roughly: the share of the stage each
// colour covers, and the clock text a HUD shows.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vella::testing {

// How much of a picture each colour covers, by share of its pixels, the
// largest first; empty when the picture does not load.
inline std::vector<double> colourShares(const std::string& png) {
    std::vector<double> out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return out;
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!px) return out;
    std::map<uint32_t, int> seen;
    for (int y = 0; y < px->h; ++y)
        for (int x = 0; x < px->w; ++x) ++seen[static_cast<uint32_t*>(px->pixels)[size_t(y) * px->pitch / 4 + x]];
    const double all = double(px->w) * px->h;
    SDL_FreeSurface(px);
    for (const auto& [c, n] : seen) out.push_back(n / all);
    std::sort(out.rbegin(), out.rend());
    return out;
}

// Not blank: no colour covers most of the stage, and a few colours each
// cover a fair part of it.
inline bool looksDrawn(const std::vector<double>& shares) {
    if (shares.empty() || shares[0] >= 0.7) return false;
    int broad = 0;
    double covered = 0;
    for (double c : shares)
        if (c >= 0.01) ++broad, covered += c;
    return broad >= 3 && covered > 0.6;
}

inline std::string twoDigits(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace vella::testing

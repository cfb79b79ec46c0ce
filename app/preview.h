// The author's preview: one symbol of the shipped packages drawn to a PNG,
// without playing to it.
#pragma once

#include <string>

#include "platform/scene/clip.h"

namespace vella {

struct PreviewOptions {
    std::string symbol;    // the linkage name to draw
    std::string output;    // the PNG written
    std::string packagesDir;
    std::string language = "english";
    bool outline = false;  // frame and name each child
    // A frame label: the symbol is drawn standing there, or, when it is a
    // level's (its gameMc holds the label), its gameMc at that frame.
    std::string frame;
};

// What outlines and instance names are drawn in.
inline constexpr Color kOutlineColor{255, 0, 255, 255};

// 0 when the picture is written; 1, with a message on stderr, when the
// symbol is unknown, has no such frame, cannot be made or the picture cannot
// be written.
int showSymbol(const PreviewOptions& options);

}  // namespace vella

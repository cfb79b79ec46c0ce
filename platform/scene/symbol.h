// What a package defines: library symbols (clips with a timeline, their
// drawings and placed children) and sounds. Pure data; code classes are
// compiled in and bound to symbols by class name.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace vella {

// Creating a symbol builds its children recursively; placements nested deeper
// than this are refused, by the package checks and by the class space alike.
inline constexpr int kMaxNesting = 64;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int size = 24;
    Color color{255, 255, 255, 255};
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool wrap = true;
    bool operator==(const TextStyle&) const = default;
};

// Something a clip draws itself, on the frames [from, to].
struct Drawing {
    // Hit: a rectangle that takes touches and counts in bounds, never drawn.
    enum class Kind { Rect, RoundRect, Ellipse, Text, Image, Hit };
    Kind kind = Kind::Rect;
    Rect box;
    Color fill{0, 0, 0, 0};
    Color line{0, 0, 0, 0};
    double lineWidth = 0;
    double radius = 0;
    std::string text;   // Text: the words; Image: the file, relative to the package
    TextStyle style;
    int from = 1, to = INT_MAX;
    bool operator==(const Drawing&) const = default;
};

// A named child a timeline places on the frames [from, to]. With an empty
// symbol the child is a plain clip made of its own drawings (a text field is
// a child with one Text drawing and `textField` set).
struct Placement {
    std::string name;
    std::string symbol;
    double x = 0, y = 0, scaleX = 1, scaleY = 1;
    bool visible = true;
    bool textField = false;
    std::vector<Drawing> drawings;
    int from = 1, to = INT_MAX;
    bool operator==(const Placement&) const = default;
};

struct FrameLabel {
    int frame = 1;
    std::string name;
    bool operator==(const FrameLabel&) const = default;
};

struct SymbolDef {
    std::string linkage;    // the name getClass asks for
    std::string className;  // compiled-in class bound to it; empty: a plain clip
    std::string package;    // which package defined it (for messages)
    int frames = 1;
    bool autoplay = false;  // plays from frame 1 when created
    bool localised = false; // shows the frame labelled with the current language
    std::vector<FrameLabel> labels;
    std::vector<Drawing> drawings;
    std::vector<Placement> placements;

    int frameOf(const std::string& label) const {
        for (const auto& l : labels)
            if (l.name == label) return l.frame;
        return 0;
    }
    bool operator==(const SymbolDef&) const = default;
};

struct SoundDef {
    std::string name;
    std::string package;    // which package defined it
    std::string file;       // relative to the package; empty: a synthesised tone
    double toneHz = 440;
    int toneMs = 120;
    std::string wave = "sine";  // sine, square, triangle, noise
    bool operator==(const SoundDef&) const = default;
};

}  // namespace vella

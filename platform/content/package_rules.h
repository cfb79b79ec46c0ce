// What the package readers share: the failure they throw inside, the checks of
// names, texts and file names, and reading a whole file. Internal to
// platform/content; callers use package.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/content/package.h"

namespace vella::pkg {

// Thrown inside the package readers only; every public function catches it.
struct Failure {
    PackageErrorKind kind;
    int line;
    std::string message;
};

[[noreturn]] void failAt(int line, std::string message, PackageErrorKind kind = PackageErrorKind::Syntax);

// A name or text quoted for a message, cut at 80 bytes.
std::string inQuotes(std::string_view s);
// Position of the first byte that breaks UTF-8, or npos.
size_t badUtf8At(std::string_view s);
bool hasControl(std::string_view s);
// Empty when `s` is a sound name; else what is wrong, naming it as `what`.
std::string nameProblem(std::string_view s, const char* what);
std::string packageNameProblem(std::string_view s);
// A file name inside the package's folder, never above or beside it.
std::string pathProblem(std::string_view s);

inline constexpr double kMaxCoord = 1e7;
bool finiteIn(double v, double lo, double hi);
const char* kindName(Drawing::Kind k);
// The waves a tone may have, in their compiled order.
inline constexpr const char* kWaves[] = {"sine", "square", "triangle", "noise"};
bool isWave(std::string_view w);

// validatePackage without the shape: names, frames, spans, numbers, files.
std::string rulesProblem(const Package& pkg);

// The whole file, or nullopt with `why` (no such file, not a file, larger than
// kMaxPackageBytes, a read error).
std::optional<std::string> readWholeFile(const std::string& path, std::string& why);

}  // namespace vella::pkg

#include "platform/content/package_rules.h"

#include "platform/core/file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vella::pkg {

void failAt(int line, std::string message, PackageErrorKind kind) { throw Failure{kind, line, std::move(message)}; }

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out.append(s.substr(0, 80));
    if (s.size() > 80) out += "...";
    return out + "\"";
}

// Position of the first byte that breaks UTF-8, or npos.
size_t badUtf8At(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return i;
        if (i + len > n) return i;
        for (int k = 1; k < len; ++k) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

bool hasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string nameProblem(std::string_view s, const char* what) {
    if (s.empty()) return std::string(what) + " is empty";
    if (s.size() > kMaxNameBytes) return std::string(what) + " is longer than 256 bytes";
    if (badUtf8At(s) != std::string_view::npos) return std::string(what) + " is not UTF-8";
    if (hasControl(s)) return std::string(what) + " " + inQuotes(s) + " holds a control character";
    return {};
}

std::string packageNameProblem(std::string_view s) {
    if (auto p = nameProblem(s, "the package name"); !p.empty()) return p;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return "the package name " + inQuotes(s) + " may hold only letters, digits, '_', '-' and '.'";
    if (s == "." || s == "..") return "the package name " + inQuotes(s) + " is not a name";
    return {};
}

// A file name inside the package's folder, never above or beside it.
std::string pathProblem(std::string_view s) {
    if (s.empty()) return "the file name is empty";
    if (s.size() > 1024) return "the file name is longer than 1024 bytes";
    if (badUtf8At(s) != std::string_view::npos || hasControl(s)) return "the file name " + inQuotes(s) + " is not clean text";
    if (s.front() == '/' || s.find('\\') != std::string_view::npos || s.find(':') != std::string_view::npos)
        return "the file name " + inQuotes(s) + " must be relative to the package, with '/' between folders";
    size_t start = 0;
    while (start <= s.size()) {
        size_t slash = s.find('/', start);
        std::string_view part = s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return "the file name " + inQuotes(s) + " may not hold empty, '.' or '..' parts";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

bool finiteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

const char* kindName(Drawing::Kind k) {
    switch (k) {
        case Drawing::Kind::Rect: return "rect";
        case Drawing::Kind::RoundRect: return "roundrect";
        case Drawing::Kind::Ellipse: return "ellipse";
        case Drawing::Kind::Text: return "text";
        case Drawing::Kind::Image: return "image";
        case Drawing::Kind::Hit: return "hit";
    }
    return "?";
}


bool isWave(std::string_view w) {
    return std::find(std::begin(kWaves), std::end(kWaves), w) != std::end(kWaves);
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
    auto file = realFileSystem().read(path, kMaxPackageBytes);
    if (!file.ok()) {
        why = file.why;
        return std::nullopt;
    }
    return std::move(file.bytes);
}


}  // namespace vella::pkg

// Packages: the symbols and sounds one piece of content defines. They are
// written as text (.pkg, see docs/packages.md), compiled into a compact binary
// (.vpk) at build time, checked against what the compiled-in classes need, and
// loaded into a class space at run time. Every reader here is strict and never
// throws: bad input, local or downloaded, comes back as a PackageError.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/symbol.h"

namespace vella {

class ClassSpace;

struct Package {
    std::string name;
    std::vector<SymbolDef> symbols;
    std::vector<SoundDef> sounds;
    bool operator==(const Package&) const = default;
};

// What went wrong, for code to act on; the message says it for people.
enum class PackageErrorKind {
    None,
    Unreadable,   // the file is missing, not a file, too large or cannot be read
    Syntax,       // the text source breaks a rule of its grammar
    Invalid,      // a package breaks a rule whichever form it came from
    Shape,        // a symbol places itself, nests too deep or builds too many clips
    MissingText,  // a text table lacks a key, or a key lacks a language
    NotCompiled,  // bytes that are no compiled package at all
    NewerFormat,  // a compiled format this program does not read
    Damaged,      // a compiled package cut short or with bad contents
    Checksum,     // the compiled body does not match its checksum
    SpaceGone,    // the class space was dropped before the package was in
    NoEventLoop,  // a loader started with no runtime to load on
    OutOfMemory,
};
const char* errorKindName(PackageErrorKind kind);

struct PackageError {
    PackageErrorKind kind = PackageErrorKind::None;
    std::string file;  // what was read: a path, or a label for bytes
    int line = 0;      // 0 when the input has no lines (compiled form)
    std::string message;
    // "file:line: message" (or "file: message").
    std::string describe() const;
};

struct PackageResult {
    std::optional<Package> package;
    PackageError error;  // meaningful only when there is no package
    explicit operator bool() const { return package.has_value(); }
};

// Limits that keep a damaged or hostile input from costing much.
inline constexpr size_t kMaxPackageBytes = 16u << 20;
inline constexpr size_t kMaxNameBytes = 256;
inline constexpr size_t kMaxTextBytes = 64u << 10;
inline constexpr int kMaxFrames = 100000;
inline constexpr size_t kMaxItems = 1u << 20;  // symbols, sounds, or the entries of one symbol
// Creating a symbol builds its children recursively: no cycles, no deeper
// than kMaxNesting (symbol.h), and no more clips than this for one instance.
inline constexpr uint64_t kMaxClipsPerInstance = 1u << 20;

// --- text source (package_source.cpp)
// The size a localised text gets in its box: the largest up to the block's
// own at which it fits, and the height it then takes.
struct TextFit {
    int size = 24;
    double height = 0;
};
struct SourceOptions {
    // Reads a file the source names (its text table) by its name relative to
    // the source; without it a source can name no text table.
    std::function<std::optional<std::string>(const std::string& name)> readFile;
    // Fits a text to a box of width x height in a language; without it a
    // "fit" block keeps its size and "middle" assumes one line. The build
    // passes the text engine the game draws with.
    std::function<TextFit(const std::string& text, const TextStyle& style, double width, double height,
                          const std::string& language)>
        fit;
};
PackageResult parsePackageSource(std::string_view text, std::string_view fileName = "<text>",
                                 const SourceOptions& options = {});
// Reads the source and the files it names beside it (unless options.readFile
// is given).
PackageResult parsePackageFile(const std::string& path, SourceOptions options = {});

// The texts of a text table: key -> language -> text, and its languages in
// order. A table is JSON: {"languages": [...], "texts": {KEY: {LANGUAGE: TEXT}}}.
struct TextTable {
    std::vector<std::string> languages;
    std::map<std::string, std::map<std::string, std::string>> texts;
};
// Empty error message when the table is sound: every key has a text in every
// language it lists, each clean UTF-8.
PackageError parseTextTable(std::string_view json, std::string_view fileName, TextTable& out);

// --- compiled form (package_format.cpp)
std::string compilePackage(const Package& pkg);
struct ReadOptions {
    bool verifyChecksum = true;  // off only to let a fuzzer past the checksum
};
PackageResult readCompiledPackage(std::string_view bytes, std::string_view label = "<bytes>",
                                  ReadOptions options = {});
PackageResult readCompiledFile(const std::string& path);

// --- rules and checks (package_check.cpp)
// The rules every package keeps, whichever form it came from: names present
// and unique, frames and spans in range, finite numbers, file names that stay
// inside the package's folder, and a shape that can be built (see
// shapeProblem). Empty when the package is sound.
std::string validatePackage(const Package& pkg);
// Follows the package's placements (symbols it does not define are looked up
// with `outside`, which may be empty or return null) and reports a symbol
// that places itself, nests deeper than kMaxNesting or would build more than
// kMaxClipsPerInstance clips. Empty when there is none.
std::string shapeProblem(const Package& pkg,
                         const std::function<const SymbolDef*(const std::string&)>& outside = {});

// Files the package refers to (images, sound files), relative to its folder.
std::vector<std::string> packageFiles(const Package& pkg);
// The files the package names that are not in `folder`, one message each
// naming the file and the symbol or sound that uses it; `label` (the source
// or the compiled file) starts each message. Empty when all are there.
std::vector<std::string> missingFiles(const Package& pkg, const std::string& folder, const std::string& label);

// Checking against code classes.
// Class name -> what it needs of the symbols bound to it (ClassInfo::needs).
using ClassNeeds = std::map<std::string, std::vector<std::string>>;
ClassNeeds registeredClassNeeds();
// Every problem found, one message each; empty when all is well. A symbol is
// bound to a class by its class name, or, with none, by a linkage name equal
// to the class's name.
std::vector<std::string> checkPackages(const std::vector<Package>& packages, const ClassNeeds& classes);

// --- installing into a class space (package_loader.cpp)
struct LoadReport {
    std::string package;
    size_t symbols = 0, sounds = 0;
    std::vector<std::string> warnings;
};
// Defines the package's symbols and sounds in the space; files resolve
// against baseDir. A class the program does not have is dropped (the symbol
// becomes a plain clip) with a warning. Refused, with nothing defined, when
// the package together with what the space already has could not be built
// (shapeProblem); `why` then says so.
std::optional<LoadReport> installPackage(ClassSpace& space, Package pkg, const std::string& baseDir,
                                         std::string* why = nullptr);
// Where the files of a package compiled to `vpkPath` live: the path without
// its extension ("data/packages/VLM_2.vpk" -> "data/packages/VLM_2").
std::string packageFolderFor(const std::string& vpkPath);
// Where the files a package source names are: the asset folder beside it
// ("levels/level02/VLM_2.pkg" -> "levels/level02/assets"). The build copies
// them from there into packageFolderFor(the compiled package), same names.
std::string assetFolderFor(const std::string& sourcePath);

// Loads one compiled package into a class space on the event loop. The file is
// read a chunk a frame, so progress is reported as it happens; progress,
// completion and errors always arrive as posted callbacks, never from inside
// load(). The loader holds its space weakly: dropping the space abandons the
// load, and a finished loader keeps nothing of it. Needs a Runtime.
class PackageLoader {
public:
    explicit PackageLoader(std::weak_ptr<ClassSpace> space);
    ~PackageLoader();
    PackageLoader(const PackageLoader&) = delete;
    PackageLoader& operator=(const PackageLoader&) = delete;

    std::function<void(uint64_t loaded, uint64_t total)> onProgress;
    std::function<void(const LoadReport&)> onComplete;
    std::function<void(const PackageError&)> onError;

    // A compiled package on disk; its files are in packageFolderFor(path).
    void load(const std::string& path);
    // A compiled package already in memory (a verified download).
    void loadBytes(std::string bytes, std::string baseDir, std::string label = "<download>");
    // Stops the current load; nothing more is reported for it.
    void cancel();
    bool loading() const { return state_ != nullptr; }

    size_t chunkBytes = 256 * 1024;

private:
    struct State;
    void step();
    void finish(std::string bytes);
    void fail(PackageError e);

    std::weak_ptr<ClassSpace> space_;
    std::unique_ptr<State> state_;
    Owner owner_;
};

}  // namespace vella

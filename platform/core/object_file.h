// Object files in private storage: one value tree per file, stored as JSON.
// Every write is atomic (temporary file in the same folder, fsync, rename over
// the old file, fsync the folder), so a file holds the old tree or the new one,
// never a mix. Reading anything that is not a whole JSON object gives "no
// object"; it never crashes and never yields half a tree.
// Encoding keeps each list's and map's text on it (Value's memo) and encodes
// again only what changed since, so rewriting a large tree after a small
// change costs little more than its syncs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/file_system.h"
#include "platform/core/value.h"

namespace vella {

// The reader ObjectStore uses: a map, or nothing.
std::optional<Value> parseObjectBytes(std::string_view bytes);
// The writer's encoding; nothing when the tree cannot be encoded (a cycle,
// absurd depth) or its top level is not a map.
std::optional<std::string> encodeObject(const Value& v);

class ObjectStore {
public:
    explicit ObjectStore(std::string dir, FileSystem& fs = realFileSystem());

    std::optional<Value> read(const std::string& name);
    bool write(const std::string& name, const Value& v);
    // A zero-byte file, only when none exists.
    bool create(const std::string& name);
    bool exists(const std::string& name);
    bool remove(const std::string& name);
    // Tells a missing file from one that is there but cannot be read.
    FileRead readFile(const std::string& name);
    std::optional<std::string> readBytes(const std::string& name);
    bool writeBytes(const std::string& name, std::string_view bytes);

    // The errno of the last write that failed (0 after one that worked), so
    // a caller can tell a full disk from a read-only folder.
    int lastWriteError() const { return lastWriteError_; }

    std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }
    FileSystem& fileSystem() { return fs_; }

    // Plain file names only: no folders, no "..", no NUL, not empty.
    static bool validName(std::string_view name);

private:
    bool checkName(const std::string& name, const char* what) const;

    std::string dir_;
    FileSystem& fs_;
    int lastWriteError_ = 0;
};

}  // namespace vella

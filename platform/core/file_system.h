// The few file operations private storage needs, behind an interface so tests
// can make any one of them fail, or stop the "process" there, torn writes
// included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vella {

// A whole-file read. A file that is missing is not one that cannot be read:
// the first may be created afresh, the second holds bytes that must not be
// written over.
struct FileRead {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // when Read
    std::string why;    // when not, for messages
    bool ok() const { return status == Status::Read; }
    bool missing() const { return status == Status::Missing; }
    bool unreadable() const { return status == Status::Unreadable; }
};

class FileSystem {
public:
    enum class OpenMode {
        WriteTruncate,   // create or cut to zero length
        CreateExclusive  // create; fails when the file exists
    };
    using Handle = int;
    static constexpr Handle kBadHandle = -1;

    // No file the program reads is near this; a device or a runaway file is
    // cut off here instead of filling the memory.
    static constexpr size_t kMaxReadBytes = size_t(64) << 20;

    virtual ~FileSystem() = default;

    virtual Handle open(const std::string& path, OpenMode mode) = 0;
    // All of the bytes or failure.
    virtual bool write(Handle h, const char* data, size_t size) = 0;
    virtual bool fsync(Handle h) = 0;
    virtual bool close(Handle h) = 0;
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool fsyncDir(const std::string& dir) = 0;
    // The whole file, at most maxBytes of it (more is Unreadable). Folders
    // are Unreadable; pipes and devices are read up to the limit.
    virtual FileRead readFile(const std::string& path, size_t maxBytes) = 0;
    FileRead read(const std::string& path, size_t maxBytes = kMaxReadBytes) { return readFile(path, maxBytes); }
    virtual bool remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool makeDirs(const std::string& dir) = 0;
};

// POSIX calls on the real disk.
class PosixFileSystem final : public FileSystem {
public:
    Handle open(const std::string& path, OpenMode mode) override;
    bool write(Handle h, const char* data, size_t size) override;
    bool fsync(Handle h) override;
    bool close(Handle h) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool fsyncDir(const std::string& dir) override;
    FileRead readFile(const std::string& path, size_t maxBytes) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& dir) override;
};

FileSystem& realFileSystem();

// The one atomic write: a temporary file in the same folder, written, synced,
// closed, renamed over `path`, and the folder synced, so `path` holds the old
// bytes or the new ones. The folder must exist. A folder that other programs
// write too (sharedFolder) gets temporaries named by process, so two writers
// never share one. `why` says what failed.
bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes, std::string* why = nullptr,
                         bool sharedFolder = false);

// Passes every operation to another file system and counts them (from 1).
// failAt(n): operation n fails and does nothing; later ones work again.
// crashAt(n): operation n and every later one do nothing and fail, as if the
// process had died there; a write at n may first put `tornBytes` bytes on
// disk. makeDirs is not counted, so indexes stay those of the saves.
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = realFileSystem()) : inner_(inner) {}
    ~FaultyFileSystem() override;
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    void failAt(int64_t op) { failAt_ = op; }
    void crashAt(int64_t op, std::optional<size_t> tornBytes = std::nullopt) {
        crashAt_ = op;
        torn_ = tornBytes;
    }
    // Every operation on a path containing `part` fails (for handles: the
    // path they were opened on).
    void failPathsContaining(std::string part) { failPath_ = std::move(part); }
    // Reads of a path containing `part` find the file there but cannot read
    // it (as with no permission or an I/O error); everything else works.
    void failReadsContaining(std::string part) { failRead_ = std::move(part); }
    // Clears the faults and the count; handles left open by a crash are closed.
    void reset();

    int64_t operations() const { return ops_; }
    bool crashed() const { return crashed_; }

    Handle open(const std::string& path, OpenMode mode) override;
    bool write(Handle h, const char* data, size_t size) override;
    bool fsync(Handle h) override;
    bool close(Handle h) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool fsyncDir(const std::string& dir) override;
    FileRead readFile(const std::string& path, size_t maxBytes) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& dir) override { return !crashed_ && inner_.makeDirs(dir); }

private:
    enum class Verdict { Go, Fail, Crash };
    Verdict next(const std::string& path);
    std::string pathOf(Handle h) const;

    FileSystem& inner_;
    int64_t ops_ = 0;
    int64_t failAt_ = 0;
    int64_t crashAt_ = 0;
    std::optional<size_t> torn_;
    std::string failPath_;
    std::string failRead_;
    bool crashed_ = false;
    struct Open {
        Handle h;
        std::string path;
    };
    std::vector<Open> open_;
};

}  // namespace vella

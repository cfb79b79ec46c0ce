// The few file operations private storage needs, behind an interface so tests
// can make any one of them fail, or stop the "process" there, torn writes
// included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // are Unreadable; pipes and devices are read up to the limit, a pipe
    // with no writer as empty.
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

// Opens `path` for writing (open(2) flags besides the access mode) so that a
// FIFO, a device or a folder in its place can neither block nor take the
// bytes: what is not a regular file is refused. -1 on failure, with `why`.
int openRegularForWriting(const std::string& path, int flags, std::string* why = nullptr);

// A file named by the person who started the program (a play script): a
// regular file, or a FIFO read until its writer closes it (waiting for one
// to come); anything else is refused as not a regular file.
FileRead readInputFile(const std::string& path, size_t maxBytes);

// The one atomic write: a temporary file in the same folder, written, synced,
// closed, renamed over `path`, and the folder synced, so `path` holds the old
// bytes or the new ones. The folder must exist. Temporaries are named by
// process, so two writers never share one. `why` says what failed.
bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes, std::string* why = nullptr);

// A data folder held by one running program: an advisory lock on a file in
// it, released when the holder goes (a killed process's included).
class FolderLock {
public:
    static constexpr const char* kLockFile = ".vellamora.lock";
    // Takes the folder's lock; nothing, with `why`, when another process
    // holds it (`heldElsewhere` says so) or the lock file cannot be made.
    static std::unique_ptr<FolderLock> take(const std::string& dir, std::string* why, bool* heldElsewhere = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Removes the temporaries that killed writers left in the folder; only
    // the holder may, since a live writer's would go with them.
    void removeStaleTemporaries() const;

private:
    FolderLock(std::string dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::string dir_;
    int fd_;
};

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
    // The errno an injected failure leaves (EIO unless told): ENOSPC plays a
    // full disk, EROFS a read-only folder.
    void failWith(int err) { failErrno_ = err; }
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
    int failErrno_ = 5;  // EIO
    bool crashed_ = false;
    struct Open {
        Handle h;
        std::string path;
    };
    std::vector<Open> open_;
};

}  // namespace vella

// The few file operations private storage needs, behind an interface so tests
// can make any one of them fail, or stop the "process" there, torn writes
// included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vella {

class FileSystem {
public:
    enum class OpenMode {
        WriteTruncate,   // create or cut to zero length
        CreateExclusive  // create; fails when the file exists
    };
    using Handle = int;
    static constexpr Handle kBadHandle = -1;

    virtual ~FileSystem() = default;

    virtual Handle open(const std::string& path, OpenMode mode) = 0;
    // All of the bytes or failure.
    virtual bool write(Handle h, const char* data, size_t size) = 0;
    virtual bool fsync(Handle h) = 0;
    virtual bool close(Handle h) = 0;
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool fsyncDir(const std::string& dir) = 0;
    // The whole file; nothing when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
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
    std::optional<std::string> read(const std::string& path) override;
    bool remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& dir) override;
};

FileSystem& realFileSystem();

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
    std::optional<std::string> read(const std::string& path) override;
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
    bool crashed_ = false;
    struct Open {
        Handle h;
        std::string path;
    };
    std::vector<Open> open_;
};

}  // namespace vella

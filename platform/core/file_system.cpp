#include "platform/core/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vella {

// --- POSIX

FileSystem::Handle PosixFileSystem::open(const std::string& path, OpenMode mode) {
    int flags = O_CREAT | (mode == OpenMode::CreateExclusive ? O_EXCL : O_TRUNC);
    int fd = openRegularForWriting(path, flags);
    return fd < 0 ? kBadHandle : fd;
}

bool PosixFileSystem::write(Handle h, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(h, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileSystem::fsync(Handle h) { return ::fsync(h) == 0; }

bool PosixFileSystem::close(Handle h) { return ::close(h) == 0; }

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::fsyncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

FileRead unreadable(std::string why) { return FileRead{FileRead::Status::Unreadable, {}, std::move(why)}; }

int openForReading(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads fd (blocking) to its end, at most maxBytes.
FileRead readToEnd(int fd, const struct stat& st, size_t maxBytes) {
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) return unreadable(tooLarge);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FileRead r{FileRead::Status::Read, {}, {}};
    if (S_ISREG(st.st_mode)) r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unreadable(std::strerror(errno));
        }
        if (n == 0) break;
        if (static_cast<size_t>(n) > maxBytes - r.bytes.size()) return unreadable(tooLarge);
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    return r;
}

FileRead openFailure() {
    if (errno == ENOENT || errno == ENOTDIR) return {FileRead::Status::Missing, {}, "no such file"};
    return unreadable(std::strerror(errno));
}

}  // namespace

FileRead PosixFileSystem::readFile(const std::string& path, size_t maxBytes) {
    // Not blocking on open, so a pipe with no writer cannot hang the program.
    Closer file{openForReading(path, O_NONBLOCK)};
    if (file.fd < 0) return openFailure();
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return unreadable(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return unreadable("a folder, not a file");
    return readToEnd(file.fd, st, maxBytes);
}

FileRead readInputFile(const std::string& path, size_t maxBytes) {
    Closer file{openForReading(path, O_NONBLOCK)};
    if (file.fd < 0) return openFailure();
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return unreadable(std::strerror(errno));
    if (S_ISFIFO(st.st_mode)) {
        // Opened again without O_NONBLOCK: that open waits for a writer, and
        // the read then lasts until the writer closes its end.
        Closer waiting{openForReading(path, 0)};
        if (waiting.fd < 0) return openFailure();
        return readToEnd(waiting.fd, st, maxBytes);
    }
    if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
    return readToEnd(file.fd, st, maxBytes);
}

int openRegularForWriting(const std::string& path, int flags, std::string* why) {
    int fd;
    // O_NONBLOCK: a FIFO with no reader fails at once instead of waiting for one.
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (why) *why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
        if (errno == ENXIO) errno = EINVAL;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = "not a regular file";
        errno = EINVAL;
        return -1;
    }
    int now = ::fcntl(fd, F_GETFL);
    if (now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
    return fd;
}

bool PosixFileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileSystem::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::makeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

FileSystem& realFileSystem() {
    static PosixFileSystem fs;
    return fs;
}

bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes, std::string* why) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Dot-prefixed so it never passes for a file of the game; one a process,
    // so two copies writing the same file never write into one temporary.
    const std::string tmp = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." + base + ".tmp" +
                            std::to_string(::getpid());
    auto fail = [&](const char* what) {
        if (why) *why = std::string(what) + " " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    };
    errno = 0;
    auto h = fs.open(tmp, FileSystem::OpenMode::WriteTruncate);
    if (h == FileSystem::kBadHandle) return fail("cannot create a temporary file for");
    bool wrote = fs.write(h, bytes.data(), bytes.size());
    bool synced = wrote && fs.fsync(h);
    bool closed = fs.close(h);
    bool renamed = wrote && synced && closed && fs.rename(tmp, path);
    if (!renamed) {
        const int err = errno;
        fs.remove(tmp);
        errno = err;
        return fail(!wrote ? "cannot write" : !synced ? "cannot sync" : !closed ? "cannot close" : "cannot rename over");
    }
    // The new file is in place whatever happens now; a folder that cannot be
    // synced only weakens durability against power loss, so it is reported,
    // not failed (some file systems do not sync folders at all).
    if (!fs.fsyncDir(dir)) std::fprintf(stderr, "files: folder sync after writing %s failed\n", path.c_str());
    return true;
}

// --- the folder lock

std::unique_ptr<FolderLock> FolderLock::take(const std::string& dir, std::string* why, bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    const std::string path = dir + "/" + kLockFile;
    std::string whyNot;
    int fd = openRegularForWriting(path, O_CREAT, &whyNot);
    if (fd < 0) {
        if (why) *why = "cannot open " + path + ": " + whyNot;
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        if (why) *why = busy ? "held by another process" : std::string("cannot lock ") + path + ": " + std::strerror(errno);
        if (heldElsewhere) *heldElsewhere = busy;
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(dir, fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

void FolderLock::removeStaleTemporaries() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t tmp = name.rfind(".tmp");
        if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp == 0) continue;
        const std::string pid = name.substr(tmp + 4);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!entry.is_regular_file(ec)) continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

// --- fault injection

FaultyFileSystem::~FaultyFileSystem() { reset(); }

void FaultyFileSystem::reset() {
    for (const auto& o : open_) inner_.close(o.h);
    open_.clear();
    ops_ = failAt_ = crashAt_ = 0;
    torn_.reset();
    failPath_.clear();
    failRead_.clear();
    failErrno_ = EIO;
    crashed_ = false;
}

FaultyFileSystem::Verdict FaultyFileSystem::next(const std::string& path) {
    if (crashed_) return Verdict::Crash;
    ++ops_;
    if (crashAt_ > 0 && ops_ >= crashAt_) {
        crashed_ = true;
        return Verdict::Crash;
    }
    if (ops_ == failAt_ || (!failPath_.empty() && path.find(failPath_) != std::string::npos)) {
        errno = failErrno_;
        return Verdict::Fail;
    }
    return Verdict::Go;
}

std::string FaultyFileSystem::pathOf(Handle h) const {
    for (const auto& o : open_)
        if (o.h == h) return o.path;
    return {};
}

FileSystem::Handle FaultyFileSystem::open(const std::string& path, OpenMode mode) {
    if (next(path) != Verdict::Go) return kBadHandle;
    Handle h = inner_.open(path, mode);
    if (h != kBadHandle) open_.push_back({h, path});
    return h;
}

bool FaultyFileSystem::write(Handle h, const char* data, size_t size) {
    bool tornNow = !crashed_ && crashAt_ > 0 && ops_ + 1 == crashAt_ && torn_;
    Verdict v = next(pathOf(h));
    if (v == Verdict::Crash && tornNow) inner_.write(h, data, std::min(*torn_, size));
    return v == Verdict::Go && inner_.write(h, data, size);
}

bool FaultyFileSystem::fsync(Handle h) { return next(pathOf(h)) == Verdict::Go && inner_.fsync(h); }

bool FaultyFileSystem::close(Handle h) {
    // A failed close still releases the descriptor, as close(2) does; after a
    // crash the descriptor stays with us until reset(), like a dead process's.
    Verdict v = next(pathOf(h));
    if (v == Verdict::Crash) return false;
    open_.erase(std::remove_if(open_.begin(), open_.end(), [h](const Open& o) { return o.h == h; }), open_.end());
    bool ok = inner_.close(h);
    return v == Verdict::Go && ok;
}

bool FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    return next(from + "\n" + to) == Verdict::Go && inner_.rename(from, to);
}

bool FaultyFileSystem::fsyncDir(const std::string& dir) { return next(dir) == Verdict::Go && inner_.fsyncDir(dir); }

FileRead FaultyFileSystem::readFile(const std::string& path, size_t maxBytes) {
    if (next(path) != Verdict::Go) return {FileRead::Status::Unreadable, {}, "input/output error (injected)"};
    if (!failRead_.empty() && path.find(failRead_) != std::string::npos && inner_.exists(path))
        return {FileRead::Status::Unreadable, {}, "permission denied (injected)"};
    return inner_.readFile(path, maxBytes);
}

bool FaultyFileSystem::remove(const std::string& path) { return next(path) == Verdict::Go && inner_.remove(path); }

bool FaultyFileSystem::exists(const std::string& path) { return next(path) == Verdict::Go && inner_.exists(path); }

}  // namespace vella

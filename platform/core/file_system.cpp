#include "platform/core/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vella {

// --- POSIX

FileSystem::Handle PosixFileSystem::open(const std::string& path, OpenMode mode) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    flags |= mode == OpenMode::CreateExclusive ? O_EXCL : O_TRUNC;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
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

FileRead PosixFileSystem::readFile(const std::string& path, size_t maxBytes) {
    auto unreadable = [](std::string why) { return FileRead{FileRead::Status::Unreadable, {}, std::move(why)}; };
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    int fd;
    // Not blocking on open, so a pipe with no writer cannot hang the program.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {FileRead::Status::Missing, {}, "no such file"};
        return unreadable(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return unreadable(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return unreadable("a folder, not a file");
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

bool writeFileAtomically(FileSystem& fs, const std::string& path, std::string_view bytes, std::string* why,
                         bool sharedFolder) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Dot-prefixed so it never passes for a file of the game.
    std::string tmp = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." + base + ".tmp";
    if (sharedFolder) tmp += std::to_string(::getpid());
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

// --- fault injection

FaultyFileSystem::~FaultyFileSystem() { reset(); }

void FaultyFileSystem::reset() {
    for (const auto& o : open_) inner_.close(o.h);
    open_.clear();
    ops_ = failAt_ = crashAt_ = 0;
    torn_.reset();
    failPath_.clear();
    failRead_.clear();
    crashed_ = false;
}

FaultyFileSystem::Verdict FaultyFileSystem::next(const std::string& path) {
    if (crashed_) return Verdict::Crash;
    ++ops_;
    if (crashAt_ > 0 && ops_ >= crashAt_) {
        crashed_ = true;
        return Verdict::Crash;
    }
    if (ops_ == failAt_) return Verdict::Fail;
    if (!failPath_.empty() && path.find(failPath_) != std::string::npos) return Verdict::Fail;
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

#include "platform/media/game_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace vella {

namespace {

SDL_RWops* openFromDisk(const std::string& path, std::string* why) {
#ifdef __ANDROID__
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw && why) *why = SDL_GetError();
    return rw;
#else
    // O_NONBLOCK: opening a FIFO with no writer returns at once; it is then
    // refused as not a regular file.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (why) *why = "not a regular file";
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        if (why) *why = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        if (why) *why = SDL_GetError();
        std::fclose(f);
    }
    return rw;
#endif
}

std::mutex openerMutex;
GameFileOpener& currentOpener() {
    static GameFileOpener opener;
    return opener;
}

}  // namespace

GameFileOpener setGameFileOpener(GameFileOpener opener) {
    std::lock_guard<std::mutex> lock(openerMutex);
    GameFileOpener old = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return old;
}

SDL_RWops* openGameFile(const std::string& path, std::string* why) {
    GameFileOpener opener;
    {
        std::lock_guard<std::mutex> lock(openerMutex);
        opener = currentOpener();
    }
    errno = 0;
    SDL_RWops* rw = opener ? opener(path, why) : openFromDisk(path, why);
    if (!rw && why && why->empty()) *why = "cannot open";
    return rw;
}

bool gameFileExists(const std::string& path) {
    SDL_RWops* rw = openGameFile(path);
    if (rw) SDL_RWclose(rw);
    return rw != nullptr;
}

FileRead readGameStream(SDL_RWops* in, size_t maxBytes) {
    FileRead r;
    r.status = FileRead::Status::Unreadable;
    Sint64 size = SDL_RWsize(in);
    if (size > 0 && static_cast<uint64_t>(size) > maxBytes) {
        r.why = "larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    std::string bytes;
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char buf[64 * 1024];
    for (;;) {
        size_t got = SDL_RWread(in, buf, 1, sizeof buf);
        if (got == 0) break;
        if (bytes.size() + got > maxBytes) {
            r.why = "larger than " + std::to_string(maxBytes) + " bytes";
            return r;
        }
        bytes.append(buf, got);
    }
    if (size > 0 && bytes.size() != static_cast<size_t>(size)) {
        r.why = "reading stopped after " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes";
        return r;
    }
    r.status = FileRead::Status::Read;
    r.bytes = std::move(bytes);
    return r;
}

FileRead readGameFile(const std::string& path, size_t maxBytes) {
    std::string why;
    SDL_RWops* in = openGameFile(path, &why);
    if (!in) {
        FileRead r;
        r.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        r.why = why;
        return r;
    }
    FileRead r = readGameStream(in, maxBytes);
    SDL_RWclose(in);
    return r;
}

SDL_Surface* loadGameImage(const std::string& path, std::string* why) {
    SDL_RWops* in = openGameFile(path, why);
    if (!in) return nullptr;
    SDL_Surface* s = IMG_Load_RW(in, 1);
    if (!s && why) *why = IMG_GetError();
    return s;
}

}  // namespace vella

// The game's own files (packages, fonts, art, sounds) are read here, through
// SDL's RWops and never straight from the disk: an Android build reads them
// from the APK's assets, where SDL_RWFromFile finds a relative path, and a
// test can serve them from memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/file_system.h"

struct SDL_RWops;
struct SDL_Surface;

namespace vella {

// Opens a file for reading; null (with a reason in `why`, when given) when it
// cannot. The default opens regular files only, so a FIFO or a device never
// blocks the game; on Android it is SDL_RWFromFile, which reads the assets.
using GameFileOpener = std::function<SDL_RWops*(const std::string& path, std::string* why)>;

// Replaces the opener for the whole program (a null one restores the
// default); returns the one it replaced.
GameFileOpener setGameFileOpener(GameFileOpener opener);

SDL_RWops* openGameFile(const std::string& path, std::string* why = nullptr);
bool gameFileExists(const std::string& path);
// The whole file, at most maxBytes of it (more is Unreadable).
FileRead readGameFile(const std::string& path, size_t maxBytes = FileSystem::kMaxReadBytes);
// All that is left of an open stream, at most maxBytes; the stream stays open.
FileRead readGameStream(SDL_RWops* in, size_t maxBytes = FileSystem::kMaxReadBytes);
// A raster or SVG image at its own size; null with a reason.
SDL_Surface* loadGameImage(const std::string& path, std::string* why = nullptr);

}  // namespace vella

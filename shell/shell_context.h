// Everything a run hands the shell: private storage, settings, the
// application descriptor, the shell's class space and package folder, and
// the platform services. The program and the tests fill it in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/descriptor.h"
#include "platform/core/settings.h"

namespace vella {

class Analytics;
class Clip;
class ClassSpace;
class GameServices;
class HttpClient;
class LevelApi;
class LinkOpener;
class ObjectStore;
class Push;
class RewardedVideo;
class Runtime;

struct ShellContext {
    // The runtime the shell and its parts run in (timers, tweens, sound).
    Runtime* runtime = nullptr;
    ObjectStore* storage = nullptr;
    Settings settings;
    AppDescriptor descriptor;
    std::shared_ptr<ClassSpace> space;  // the shell's class space (sndAD)
    std::string packagesDir;            // the shipped packages
    std::string levelsDir;              // the shipped level packages (default: packagesDir)
    HttpClient* http = nullptr;
    LinkOpener* links = nullptr;
    RewardedVideo* ads = nullptr;
    GameServices* games = nullptr;
    Push* push = nullptr;
    Analytics* analytics = nullptr;
    // The level class of a loaded level root (the level engine's hand-over).
    std::function<LevelApi*(Clip*)> levelOf;
};

}  // namespace vella

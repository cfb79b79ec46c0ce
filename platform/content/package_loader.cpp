// Installing a package into a class space, and loading a compiled one a chunk
// a frame on the event loop.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/content/package.h"
#include "platform/content/package_rules.h"
#include "platform/media/game_files.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"

namespace vella {

using namespace pkg;

std::optional<LoadReport> installPackage(ClassSpace& space, Package pkg, const std::string& baseDir, std::string* why) {
    std::string problem = validatePackage(pkg);
    if (problem.empty()) problem = shapeProblem(pkg, [&](const std::string& l) { return space.findSymbol(l).get(); });
    if (!problem.empty()) {
        if (why) *why = problem;
        return std::nullopt;
    }
    LoadReport report;
    report.package = pkg.name;
    report.symbols = pkg.symbols.size();
    report.sounds = pkg.sounds.size();
    const auto& reg = ClassRegistry::instance();
    for (auto& s : pkg.symbols) {
        if (!s.className.empty() && !reg.find(s.className)) {
            report.warnings.push_back("package " + pkg.name + ": symbol " + inQuotes(s.linkage) + " names the class " +
                                      inQuotes(s.className) + ", which this program does not have; it is a plain clip");
            s.className.clear();
        }
        s.package = pkg.name;
        space.define(std::move(s));
    }
    for (auto& s : pkg.sounds) {
        s.package = pkg.name;
        space.defineSound(std::move(s));
    }
    space.setBaseDir(pkg.name, baseDir);
    for (const auto& w : report.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    return report;
}

std::string packageFolderFor(const std::string& vpkPath) {
    std::filesystem::path p(vpkPath);
    return (p.parent_path() / p.stem()).string();
}

std::string assetFolderFor(const std::string& sourcePath) {
    return (std::filesystem::path(sourcePath).parent_path() / "assets").string();
}

struct PackageLoader::State {
    std::string label;
    std::string baseDir;
    SDL_RWops* file = nullptr;
    uint64_t total = 0;
    std::string bytes;
    TimerId poller = 0;
    ~State() {
        if (file) SDL_RWclose(file);
    }
};

PackageLoader::PackageLoader(std::weak_ptr<ClassSpace> space) : space_(std::move(space)) {}

PackageLoader::~PackageLoader() { cancel(); }

// The poller and every posted callback hang on owner_, so cancelling it
// silences them without reaching for a runtime that may be gone.
void PackageLoader::cancel() {
    state_.reset();
    owner_.cancelAll();
}

void PackageLoader::fail(PackageError e) {
    // Only step() has a poller running, and it runs inside the runtime.
    if (state_ && state_->poller) Runtime::current().removePoller(state_->poller);
    state_.reset();
    if (!Runtime::exists()) {
        if (auto cb = onError) cb(e);
        return;
    }
    Runtime::current().scheduler().post(owner_, [this, e] {
        if (auto cb = onError) cb(e);
    });
}

void PackageLoader::load(const std::string& path) {
    cancel();
    state_ = std::make_unique<State>();
    state_->label = path;
    state_->baseDir = packageFolderFor(path);
    if (!Runtime::exists()) return fail({PackageErrorKind::NoEventLoop, path, 0, "no event loop to load on"});
    std::string why;
    state_->file = openGameFile(path, &why);
    if (!state_->file)
        return fail({PackageErrorKind::Unreadable, path, 0,
                     errno == ENOENT ? "cannot load the package: no such file" : "cannot load the package: " + why});
    const Sint64 size = SDL_RWsize(state_->file);
    if (size < 0) return fail({PackageErrorKind::Unreadable, path, 0, std::string("cannot load the package: ") + SDL_GetError()});
    state_->total = static_cast<uint64_t>(size);
    if (state_->total > kMaxPackageBytes) return fail({PackageErrorKind::Unreadable, path, 0, "cannot load the package: larger than 16 MB"});
    state_->bytes.reserve(state_->total);
    state_->poller = Runtime::current().addPoller(owner_, [this] { step(); });
}

void PackageLoader::step() {
    if (!state_ || !state_->file) return;
    State& st = *state_;
    if (space_.expired()) return fail({PackageErrorKind::SpaceGone, st.label, 0, "the class space was unloaded before the package was in"});
    size_t want = static_cast<size_t>(std::min<uint64_t>(std::max<size_t>(chunkBytes, 1), st.total - st.bytes.size()));
    size_t have = st.bytes.size();
    st.bytes.resize(have + want);
    size_t got = 0;
    while (got < want) {
        size_t n = SDL_RWread(st.file, st.bytes.data() + have + got, 1, want - got);
        if (n == 0) break;
        got += n;
    }
    if (got != want) return fail({PackageErrorKind::Unreadable, st.label, 0, "cannot load the package: reading stopped after " +
                                                   std::to_string(have + got) + " of " + std::to_string(st.total) +
                                                   " bytes"});
    uint64_t loaded = st.bytes.size(), total = st.total;
    Runtime::current().scheduler().post(owner_, [this, loaded, total] {
        if (auto cb = onProgress) cb(loaded, total);
    });
    if (loaded < total) return;
    Runtime::current().removePoller(st.poller);
    st.poller = 0;
    SDL_RWclose(st.file);
    st.file = nullptr;
    finish(std::move(st.bytes));
}

void PackageLoader::loadBytes(std::string bytes, std::string baseDir, std::string label) {
    cancel();
    state_ = std::make_unique<State>();
    state_->label = std::move(label);
    state_->baseDir = std::move(baseDir);
    state_->total = bytes.size();
    if (!Runtime::exists()) return fail({PackageErrorKind::NoEventLoop, state_->label, 0, "no event loop to load on"});
    uint64_t n = bytes.size();
    auto shared = std::make_shared<std::string>(std::move(bytes));
    auto& sched = Runtime::current().scheduler();
    sched.post(owner_, [this, n] {
        if (auto cb = onProgress) cb(n, n);
    });
    sched.post(owner_, [this, shared] {
        if (state_) finish(std::move(*shared));
    });
}

void PackageLoader::finish(std::string bytes) {
    PackageResult r = readCompiledPackage(bytes, state_->label);
    if (!r) return fail(r.error);
    auto space = space_.lock();
    if (!space) return fail({PackageErrorKind::SpaceGone, state_->label, 0, "the class space was unloaded before the package was in"});
    // The package keeps the rules (it was just read), so what can fail here
    // is its shape together with the space's symbols.
    std::string why;
    auto installed = installPackage(*space, std::move(*r.package), state_->baseDir, &why);
    space.reset();
    if (!installed) return fail({PackageErrorKind::Shape, state_->label, 0, "cannot load the package: " + why});
    state_.reset();
    Runtime::current().scheduler().post(owner_, [this, report = *installed] {
        if (auto cb = onComplete) cb(report);
    });
}

}  // namespace vella

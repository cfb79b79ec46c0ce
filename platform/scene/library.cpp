#include "platform/scene/library.h"

#include <cstdio>

namespace vella {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry r;
    return r;
}

void ClassRegistry::add(ClassInfo info) {
    std::string n = info.name;
    classes_[n] = std::move(info);
}

void ClassRegistry::addNeeds(const std::string& name, std::vector<std::string> needs) {
    auto& list = extra_[name];
    list.insert(list.end(), needs.begin(), needs.end());
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

void ClassSpace::define(SymbolDef def) {
    std::string n = def.linkage;
    symbols_[n] = std::make_shared<const SymbolDef>(std::move(def));
}

void ClassSpace::defineSound(SoundDef def) {
    std::string n = def.name;
    sounds_[n] = std::move(def);
}

std::shared_ptr<const SymbolDef> ClassSpace::findSymbol(const std::string& linkage) const {
    for (const ClassSpace* s = this; s; s = s->parent_.get()) {
        auto it = s->symbols_.find(linkage);
        if (it != s->symbols_.end()) return it->second;
    }
    return nullptr;
}

const SoundDef* ClassSpace::findSound(const std::string& n) const {
    for (const ClassSpace* s = this; s; s = s->parent_.get()) {
        auto it = s->sounds_.find(n);
        if (it != s->sounds_.end()) return &it->second;
    }
    return nullptr;
}

std::string ClassSpace::baseDir(const std::string& package) const {
    for (const ClassSpace* s = this; s; s = s->parent_.get()) {
        auto it = s->baseDirs_.find(package);
        if (it != s->baseDirs_.end()) return it->second;
    }
    return {};
}

ClassSpace* ClassSpace::definer(const std::string& linkage) {
    for (ClassSpace* s = this; s; s = s->parent_.get())
        if (s->symbols_.count(linkage)) return s;
    return nullptr;
}

namespace {
thread_local int g_nesting = 0;
}

ClipPtr ClassSpace::create(const std::string& linkage, Scene& scene, bool arrive,
                           const std::function<void(Clip&)>& placed) {
    if (g_nesting >= kMaxNesting) {
        std::fprintf(stderr, "symbol \"%s\" nests deeper than %d levels; not built\n", linkage.c_str(), kMaxNesting);
        return nullptr;
    }
    struct Depth {
        Depth() { ++g_nesting; }
        ~Depth() { --g_nesting; }
    } depth;
    auto def = findSymbol(linkage);
    const std::string& cls = def ? (def->className.empty() ? def->linkage : def->className) : linkage;
    const ClassInfo* info = ClassRegistry::instance().find(cls);
    if (!def && !info) return nullptr;
    ClipPtr c = info ? info->make() : std::make_shared<Clip>();
    c->joinScene(scene);
    if (def) {
        // The symbol's own space, so its children resolve where it was defined
        // first and then up the chain, and a shell symbol made from a level's
        // space does not hang on to the level.
        c->applySymbol(def, definer(linkage));
        if (def->localised) c->localise(scene.language);
    }
    if (placed) placed(*c);
    c->construct();
    if (arrive) scene.noteArrival(c.get(), 0);
    return c;
}

}  // namespace vella

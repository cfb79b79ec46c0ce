// Symbol library and class spaces. A class space holds the symbols and sounds
// of the packages loaded into it and falls back to its parent, so a level's
// space sees the shell's. Code classes are compiled in and registered by name;
// a symbol whose class name is registered is created as that class.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/clip.h"
#include "platform/scene/scene.h"
#include "platform/scene/symbol.h"

namespace vella {

// What a code class needs of the symbol it is bound to; the package checker
// fails the build when one is missing. Entries: "label:NAME" ("label:NAME@N":
// on frame N), "child:PATH" (dot path on frame 1 or any frame),
// "symbol:LINKAGE" (anywhere in the space the class is used from),
// "sound:NAME" (in the package of each symbol bound to the class; with none
// bound, in any package).
struct ClassInfo {
    std::string name;
    std::function<ClipPtr()> make;
    std::vector<std::string> needs;
};

class ClassRegistry {
public:
    static ClassRegistry& instance();
    void add(ClassInfo info);
    const ClassInfo* find(const std::string& name) const;
    const std::map<std::string, ClassInfo>& all() const { return classes_; }
    // More needs on a class, or on a symbol of that linkage name that code
    // builds by name and drives from outside (a screen's panel); they are
    // checked like a class's own and create nothing.
    void addNeeds(const std::string& name, std::vector<std::string> needs);
    const std::map<std::string, std::vector<std::string>>& extraNeeds() const { return extra_; }

private:
    std::map<std::string, ClassInfo> classes_;
    std::map<std::string, std::vector<std::string>> extra_;
};

// Registers a code class at start-up: VELLA_CLASS(AppShell, {"label:Title"}).
#define VELLA_CLASS(Type, ...)                                                                      \
    static const bool vella_registered_##Type = [] {                                              \
        ::vella::ClassRegistry::instance().add(                                                   \
            {#Type, [] { return std::static_pointer_cast<::vella::Clip>(std::make_shared<Type>()); }, \
             std::vector<std::string> __VA_ARGS__});                                              \
        return true;                                                                              \
    }()

// Needs that code outside the class adds, from its own file:
// VELLA_NEEDS(levels_panel_mc, {"child:levelpanel.nxt"}).
#define VELLA_NEEDS(Name, ...)                                                            \
    static const bool vella_needs_##Name = [] {                                         \
        ::vella::ClassRegistry::instance().addNeeds(#Name, std::vector<std::string> __VA_ARGS__); \
        return true;                                                                    \
    }()

class ClassSpace : public std::enable_shared_from_this<ClassSpace> {
public:
    explicit ClassSpace(std::string name, std::shared_ptr<ClassSpace> parent = nullptr)
        : name_(std::move(name)), parent_(std::move(parent)) {}

    const std::string& name() const { return name_; }
    ClassSpace* parent() const { return parent_.get(); }

    // What the code of this space's packages starts for them as a whole; it
    // ends when the space is unloaded, even while one of its clips is held.
    Owner owner;

    void define(SymbolDef def);
    void defineSound(SoundDef def);
    // Own definitions first, then the parent's.
    std::shared_ptr<const SymbolDef> findSymbol(const std::string& linkage) const;
    // The space along the chain that defines the symbol, or null.
    ClassSpace* definer(const std::string& linkage);
    const SoundDef* findSound(const std::string& name) const;
    // The folder a package's files (images, sound files) are relative to.
    void setBaseDir(const std::string& package, std::string dir) { baseDirs_[package] = std::move(dir); }
    std::string baseDir(const std::string& package) const;

    // A new instance of the symbol, as its code class when it has one; a
    // registered class with no symbol is made bare. Null when neither exists.
    // The instance moves in `scene` and, when localised, shows its language.
    // `arrive` queues the frame-1 script (false while a parent is building).
    // `placed` sets the instance's name, position and visibility first, so a
    // class that hides itself in construct() stays hidden.
    ClipPtr create(const std::string& linkage, Scene& scene, bool arrive = true,
                   const std::function<void(Clip&)>& placed = {});
    // Symbols placing symbols deeper than kMaxNesting are refused, so a package
    // that loops through another space's symbols cannot recurse without end.
    bool has(const std::string& linkage) const { return findSymbol(linkage) != nullptr; }

    const std::map<std::string, std::shared_ptr<const SymbolDef>>& symbols() const { return symbols_; }
    const std::map<std::string, SoundDef>& sounds() const { return sounds_; }

private:
    std::string name_;
    std::shared_ptr<ClassSpace> parent_;
    std::map<std::string, std::shared_ptr<const SymbolDef>> symbols_;
    std::map<std::string, SoundDef> sounds_;
    std::map<std::string, std::string> baseDirs_;
};

}  // namespace vella

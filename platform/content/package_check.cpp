// The rules every package keeps, whichever form it came from, and the checks
// of a set of packages against what the program's classes need.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/content/package.h"
#include "platform/content/package_rules.h"
#include "platform/scene/library.h"

namespace vella {

using namespace pkg;

namespace {

std::string spanProblem(int from, int to, int frames) {
    if (from < 1 || to < from) return "the frame span " + std::to_string(from) + "-" + std::to_string(to) + " is empty";
    if (from > frames)
        return "the frame span starts on frame " + std::to_string(from) + ", past the last frame " +
               std::to_string(frames);
    return {};
}

std::string drawingProblem(const Drawing& d, int frames) {
    if (static_cast<int>(d.kind) < 0 || static_cast<int>(d.kind) > static_cast<int>(Drawing::Kind::Hit))
        return "a drawing has an unknown kind";
    const Rect& b = d.box;
    if (!finiteIn(b.x, -kMaxCoord, kMaxCoord) || !finiteIn(b.y, -kMaxCoord, kMaxCoord) ||
        !finiteIn(b.w, 0, kMaxCoord) || !finiteIn(b.h, 0, kMaxCoord))
        return std::string("a ") + kindName(d.kind) + " has a box out of range";
    if (!finiteIn(d.lineWidth, 0, 1000) || !finiteIn(d.radius, 0, kMaxCoord))
        return std::string("a ") + kindName(d.kind) + " has a line width or radius out of range";
    if (d.text.size() > kMaxTextBytes) return "a text is longer than 64 KB";
    if (badUtf8At(d.text) != std::string_view::npos) return "a text is not UTF-8";
    if (d.kind == Drawing::Kind::Image)
        if (auto p = pathProblem(d.text); !p.empty()) return "an image: " + p;
    if (d.style.size < 1 || d.style.size > 1000) return "a text size is out of range (1 to 1000)";
    if (static_cast<int>(d.style.align) < 0 || static_cast<int>(d.style.align) > 2) return "a text has an unknown alignment";
    return spanProblem(d.from, d.to, frames);
}

std::string symbolProblem(const SymbolDef& s) {
    if (auto p = nameProblem(s.linkage, "a linkage name"); !p.empty()) return p;
    const std::string where = "symbol " + inQuotes(s.linkage) + ": ";
    if (!s.className.empty())
        if (auto p = nameProblem(s.className, "the class name"); !p.empty()) return where + p;
    if (s.frames < 1 || s.frames > kMaxFrames) return where + "the frame count is out of range (1 to 100000)";
    if (s.labels.size() > kMaxItems || s.drawings.size() > kMaxItems || s.placements.size() > kMaxItems)
        return where + "too many entries";
    std::set<std::string_view> names;
    std::set<int> frames;
    for (const auto& l : s.labels) {
        if (auto p = nameProblem(l.name, "a frame label"); !p.empty()) return where + p;
        if (l.frame < 1 || l.frame > s.frames)
            return where + "the label " + inQuotes(l.name) + " is on frame " + std::to_string(l.frame) +
                   ", outside the symbol's " + std::to_string(s.frames) + " frames";
        if (!names.insert(l.name).second) return where + "the label " + inQuotes(l.name) + " is given twice";
        if (!frames.insert(l.frame).second) return where + "frame " + std::to_string(l.frame) + " has two labels";
    }
    for (const auto& d : s.drawings)
        if (auto p = drawingProblem(d, s.frames); !p.empty()) return where + p;
    for (const auto& pl : s.placements) {
        if (auto p = nameProblem(pl.name, "a child's instance name"); !p.empty()) return where + p;
        const std::string child = where + "child " + inQuotes(pl.name) + ": ";
        if (!pl.symbol.empty())
            if (auto p = nameProblem(pl.symbol, "the symbol name"); !p.empty()) return child + p;
        if (!finiteIn(pl.x, -kMaxCoord, kMaxCoord) || !finiteIn(pl.y, -kMaxCoord, kMaxCoord) ||
            !finiteIn(pl.scaleX, -1000, 1000) || !finiteIn(pl.scaleY, -1000, 1000))
            return child + "position or scale out of range";
        if (auto p = spanProblem(pl.from, pl.to, s.frames); !p.empty()) return child + p;
        if (pl.drawings.size() > kMaxItems) return child + "too many drawings";
        for (const auto& d : pl.drawings)
            if (auto p = drawingProblem(d, INT_MAX); !p.empty()) return child + p;
    }
    return {};
}

std::string soundProblem(const SoundDef& s) {
    if (auto p = nameProblem(s.name, "a sound name"); !p.empty()) return p;
    const std::string where = "sound " + inQuotes(s.name) + ": ";
    if (!s.file.empty()) {
        if (auto p = pathProblem(s.file); !p.empty()) return where + p;
    }
    if (!finiteIn(s.toneHz, 1, 20000)) return where + "the tone's pitch is out of range (1 to 20000 Hz)";
    if (s.toneMs < 1 || s.toneMs > 60000) return where + "the tone's length is out of range (1 to 60000 ms)";
    if (!isWave(s.wave)) return where + "the wave " + inQuotes(s.wave) + " is not sine, square, triangle or noise";
    return {};
}
}  // namespace

const char* errorKindName(PackageErrorKind kind) {
    switch (kind) {
        case PackageErrorKind::None: return "none";
        case PackageErrorKind::Unreadable: return "unreadable";
        case PackageErrorKind::Syntax: return "syntax";
        case PackageErrorKind::Invalid: return "invalid";
        case PackageErrorKind::Shape: return "shape";
        case PackageErrorKind::MissingText: return "missing text";
        case PackageErrorKind::NotCompiled: return "not compiled";
        case PackageErrorKind::NewerFormat: return "newer format";
        case PackageErrorKind::Damaged: return "damaged";
        case PackageErrorKind::Checksum: return "checksum";
        case PackageErrorKind::SpaceGone: return "space gone";
        case PackageErrorKind::NoEventLoop: return "no event loop";
        case PackageErrorKind::OutOfMemory: return "out of memory";
    }
    return "?";
}

std::string PackageError::describe() const {
    std::string out = file.empty() ? std::string("<package>") : file;
    if (line > 0) out += ":" + std::to_string(line);
    return out + ": " + message;
}

std::string shapeProblem(const Package& pkg, const std::function<const SymbolDef*(const std::string&)>& outside) {
    std::unordered_map<std::string_view, const SymbolDef*> own;
    for (const auto& s : pkg.symbols) own.emplace(s.linkage, &s);
    auto resolve = [&](const std::string& linkage) -> const SymbolDef* {
        if (linkage.empty()) return nullptr;
        if (auto it = own.find(linkage); it != own.end()) return it->second;
        return outside ? outside(linkage) : nullptr;
    };
    struct Info {
        int state = 0;  // 0 unseen, 1 being built, 2 done
        uint64_t clips = 1;
        int depth = 1;
    };
    std::unordered_map<const SymbolDef*, Info> info;
    struct Step {
        const SymbolDef* s;
        size_t next;
    };
    std::vector<Step> stack;
    for (const auto& root : pkg.symbols) {
        if (info[&root].state == 2) continue;
        info[&root].state = 1;
        stack.push_back({&root, 0});
        while (!stack.empty()) {
            const size_t top = stack.size() - 1;
            const SymbolDef* s = stack[top].s;
            if (stack[top].next < s->placements.size()) {
                const Placement& p = s->placements[stack[top].next++];
                const SymbolDef* c = resolve(p.symbol);
                if (!c) continue;
                Info& ci = info[c];
                if (ci.state == 1) {
                    std::string path;
                    bool on = false;
                    for (const Step& st : stack) {
                        on = on || st.s == c;
                        if (on && st.s != c) path += (path.empty() ? "" : ", ") + inQuotes(st.s->linkage);
                    }
                    return "the symbol " + inQuotes(c->linkage) + " places itself" +
                           (path.empty() ? std::string() : " (through " + path + ")");
                }
                if (ci.state == 0) {
                    ci.state = 1;
                    stack.push_back({c, 0});
                }
                continue;
            }
            uint64_t clips = 1;
            int depth = 1;
            for (const auto& p : s->placements) {
                const SymbolDef* c = resolve(p.symbol);
                const Info* ci = c ? &info[c] : nullptr;
                clips += ci ? ci->clips : 1;
                if (ci) depth = std::max(depth, ci->depth + 1);
                if (clips > kMaxClipsPerInstance)
                    return "creating the symbol " + inQuotes(s->linkage) + " would build more than " +
                           std::to_string(kMaxClipsPerInstance) + " clips";
            }
            if (depth > kMaxNesting)
                return "the symbol " + inQuotes(s->linkage) + " holds symbols placed inside each other more than " +
                       std::to_string(kMaxNesting) + " deep";
            Info& me = info[s];
            me.clips = clips;
            me.depth = depth;
            me.state = 2;
            stack.pop_back();
        }
    }
    return {};
}

std::string pkg::rulesProblem(const Package& pkg) {
    if (auto p = packageNameProblem(pkg.name); !p.empty()) return p;
    if (pkg.symbols.size() > kMaxItems || pkg.sounds.size() > kMaxItems) return "too many symbols or sounds";
    std::set<std::string_view> seen;
    for (const auto& s : pkg.symbols) {
        if (auto p = symbolProblem(s); !p.empty()) return p;
        if (!seen.insert(s.linkage).second) return "the symbol " + inQuotes(s.linkage) + " is defined twice";
    }
    seen.clear();
    for (const auto& s : pkg.sounds) {
        if (auto p = soundProblem(s); !p.empty()) return p;
        if (!seen.insert(s.name).second) return "the sound " + inQuotes(s.name) + " is defined twice";
    }
    return {};
}

std::string validatePackage(const Package& pkg) {
    if (auto p = rulesProblem(pkg); !p.empty()) return p;
    return shapeProblem(pkg);
}

std::vector<std::string> packageFiles(const Package& pkg) {
    std::set<std::string> files;
    auto add = [&](const std::vector<Drawing>& ds) {
        for (const auto& d : ds)
            if (d.kind == Drawing::Kind::Image) files.insert(d.text);
    };
    for (const auto& s : pkg.symbols) {
        add(s.drawings);
        for (const auto& p : s.placements) add(p.drawings);
    }
    for (const auto& s : pkg.sounds)
        if (!s.file.empty()) files.insert(s.file);
    return {files.begin(), files.end()};
}

std::vector<std::string> missingFiles(const Package& pkg, const std::string& folder, const std::string& label) {
    std::vector<std::string> out;
    std::set<std::string> told;
    auto look = [&](const std::string& file, const std::string& user) {
        std::error_code ec;
        if (!told.insert(file).second || std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec))
            return;
        out.push_back(label + ": the file \"" + file + "\" of " + user + " is not in " + folder);
    };
    for (const auto& s : pkg.symbols) {
        const std::string user = "the symbol \"" + s.linkage + "\"";
        for (const auto& d : s.drawings)
            if (d.kind == Drawing::Kind::Image) look(d.text, user);
        for (const auto& p : s.placements)
            for (const auto& d : p.drawings)
                if (d.kind == Drawing::Kind::Image) look(d.text, user + " (its child \"" + p.name + "\")");
    }
    for (const auto& s : pkg.sounds)
        if (!s.file.empty()) look(s.file, "the sound \"" + s.name + "\"");
    return out;
}

// ---------------------------------------------------------------- checking

ClassNeeds registeredClassNeeds() {
    ClassNeeds out;
    for (const auto& [name, info] : ClassRegistry::instance().all()) out[name] = info.needs;
    for (const auto& [name, needs] : ClassRegistry::instance().extraNeeds()) {
        auto& list = out[name];
        list.insert(list.end(), needs.begin(), needs.end());
    }
    return out;
}

namespace {

struct Catalogue {
    std::map<std::string, std::vector<const SymbolDef*>> symbols;
    std::set<std::string> sounds;
    std::map<std::string, std::set<std::string>> soundsOf;  // by package

    // The definition a placement in `pkg` would get: its own package's first.
    const SymbolDef* find(const std::string& linkage, const std::string& pkg) const {
        auto it = symbols.find(linkage);
        if (it == symbols.end()) return nullptr;
        for (const SymbolDef* d : it->second)
            if (d->package == pkg) return d;
        return it->second.front();
    }
};

// The missing part of a dot path of instance names below `root`, or empty
// when the whole path is there (on any frame).
std::string missingChild(const Catalogue& cat, const SymbolDef& root, const std::string& path) {
    std::vector<const SymbolDef*> here{&root};
    std::string walked;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        bool last = dot == std::string::npos;
        std::vector<const SymbolDef*> next;
        bool found = false;
        for (const SymbolDef* s : here)
            for (const auto& p : s->placements) {
                if (p.name != part) continue;
                found = true;
                if (last || p.symbol.empty()) continue;
                const SymbolDef* d = cat.find(p.symbol, s->package);
                if (d && std::find(next.begin(), next.end(), d) == next.end() && next.size() < 64) next.push_back(d);
            }
        if (!found) return walked.empty() ? "\"" + part + "\"" : "\"" + part + "\" under \"" + walked + "\"";
        if (last) return {};
        walked += walked.empty() ? part : "." + part;
        if (next.empty()) return "\"" + path.substr(dot + 1) + "\" under \"" + walked + "\" (a plain clip with no children)";
        here = std::move(next);
        start = dot + 1;
    }
}

}  // namespace

std::vector<std::string> checkPackages(const std::vector<Package>& packages, const ClassNeeds& classes) {
    std::vector<std::string> problems;
    Catalogue cat;
    for (const auto& pkg : packages) {
        for (const auto& s : pkg.symbols) cat.symbols[s.linkage].push_back(&s);
        for (const auto& s : pkg.sounds) {
            cat.sounds.insert(s.name);
            cat.soundsOf[pkg.name].insert(s.name);
        }
    }
    auto where = [](const SymbolDef& s) { return "symbol " + inQuotes(s.linkage) + " (package " + s.package + ")"; };
    for (const auto& pkg : packages)
        for (const auto& s : pkg.symbols) {
            if (!s.className.empty() && !classes.count(s.className))
                problems.push_back(where(s) + " names the class " + inQuotes(s.className) + ", which the program does not have");
            for (const auto& p : s.placements)
                if (!p.symbol.empty() && !cat.find(p.symbol, s.package))
                    problems.push_back(where(s) + " places the child " + inQuotes(p.name) + " as the symbol " +
                                       inQuotes(p.symbol) + ", which no package defines");
        }
    for (const auto& pkg : packages)
        if (auto p = shapeProblem(pkg, [&](const std::string& l) { return cat.find(l, pkg.name); }); !p.empty())
            problems.push_back("package " + pkg.name + ": " + p);
    for (const auto& [cls, needs] : classes) {
        std::vector<const SymbolDef*> bound;
        for (const auto& [linkage, defs] : cat.symbols)
            for (const SymbolDef* d : defs)
                if (d->className == cls || (d->className.empty() && d->linkage == cls)) bound.push_back(d);
        for (const auto& need : needs) {
            size_t colon = need.find(':');
            std::string kind = need.substr(0, colon), arg = colon == std::string::npos ? "" : need.substr(colon + 1);
            if (colon == std::string::npos || arg.empty()) {
                problems.push_back("class " + cls + " has the need " + inQuotes(need) +
                                   ", which is not label:, child:, symbol: or sound: with a name");
            } else if (kind == "label") {
                // "label:NAME@N": the label must stand on frame N.
                size_t at = arg.rfind('@');
                const std::string label = at == std::string::npos ? arg : arg.substr(0, at);
                const int frame = at == std::string::npos ? 0 : std::atoi(arg.c_str() + at + 1);
                for (const SymbolDef* d : bound)
                    if (!d->frameOf(label))
                        problems.push_back("class " + cls + " needs the frame label " + inQuotes(label) + " on " + where(*d) +
                                           ", which has no such label");
                    else if (frame && d->frameOf(label) != frame)
                        problems.push_back("class " + cls + " needs the frame label " + inQuotes(label) + " on frame " +
                                           std::to_string(frame) + " of " + where(*d) + ", which has it on frame " +
                                           std::to_string(d->frameOf(label)));
            } else if (kind == "child") {
                for (const SymbolDef* d : bound)
                    if (auto miss = missingChild(cat, *d, arg); !miss.empty())
                        problems.push_back("class " + cls + " needs the child " + inQuotes(arg) + " on " + where(*d) +
                                           ": " + miss + " is missing");
            } else if (kind == "symbol") {
                if (!cat.symbols.count(arg))
                    problems.push_back("class " + cls + " needs the symbol " + inQuotes(arg) + ", which no package defines");
            } else if (kind == "sound") {
                // A class's sounds come with the symbols bound to it: a level
                // plays its own, and another level's are not loaded with it.
                if (bound.empty() && !cat.sounds.count(arg))
                    problems.push_back("class " + cls + " needs the sound " + inQuotes(arg) + ", which no package defines");
                for (const SymbolDef* d : bound)
                    if (!cat.soundsOf[d->package].count(arg))
                        problems.push_back("class " + cls + " needs the sound " + inQuotes(arg) + " beside its " +
                                           where(*d) + ", which does not define it");
            } else {
                problems.push_back("class " + cls + " has the need " + inQuotes(need) +
                                   ", which is not label:, child:, symbol: or sound: with a name");
            }
        }
    }
    return problems;
}

}  // namespace vella

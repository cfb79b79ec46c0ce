// The package builder and checker run by the build.
//   vpack compile SRC.pkg OUT.vpk   text source -> compiled package; the files
//                                   it names are copied from assets/ beside
//                                   SRC to OUT's name without .vpk
//   vpack check DIR [--needs FILE]  every DIR/*.vpk against what the
//                                   compiled-in classes need; FILE adds needs,
//                                   one class a line: "CLASS NEED NEED ..."
//   vpack check DIR --needs-only FILE  against the classes of FILE alone
// Exit status 0 when all is well, 1 with one message a line otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/content/package.h"
#include "platform/core/file_system.h"
#include "platform/media/text.h"

namespace fs = std::filesystem;
using namespace vella;

namespace {

// Asked for, the usage goes to standard output and is no error.
int usage(bool asked = false) {
    std::fprintf(asked ? stdout : stderr,
                 "usage: vpack compile SRC.pkg OUT.vpk\n"
                 "       vpack check DIR [--needs FILE | --needs-only FILE]\n");
    return asked ? 0 : 2;
}

bool askedForHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Written beside the target and renamed over it, so a failed build never
// leaves half a package behind.
bool writeFile(const fs::path& path, const std::string& bytes, std::string& why) {
    if (path.has_parent_path() && !realFileSystem().makeDirs(path.parent_path().string())) {
        why = "cannot create the folder " + path.parent_path().string();
        return false;
    }
    return writeFileAtomically(realFileSystem(), path.string(), bytes, &why);
}

// The largest size up to the style's at which the text fits the box, as the
// game's own text engine sets it; an infinite height only measures.
TextFit fitText(TextEngine& engine, const std::string& text, const TextStyle& style, double width, double height,
                const std::string& language) {
    auto measure = [&](int size) {
        TextStyle st = style;
        st.size = size;
        return engine.measure(text, st, st.wrap ? width : 0, language);
    };
    auto fits = [&](const TextSize& t) { return t.h <= height + 0.5 && t.w <= width + 0.5; };
    TextSize full = measure(style.size);
    if (!std::isfinite(height) || fits(full)) return {style.size, full.h};
    int lo = std::min(10, style.size), hi = style.size;  // lo is the floor, hi does not fit
    TextSize at = measure(lo);
    if (!fits(at)) return {lo, at.h};
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        TextSize m = measure(mid);
        if (fits(m)) lo = mid, at = m;
        else hi = mid;
    }
    return {lo, at.h};
}

int compile(const std::string& src, const std::string& out) {
    static TextEngine engine;
    SourceOptions options;
    if (engine.ok())
        options.fit = [](const std::string& text, const TextStyle& style, double w, double h, const std::string& lang) {
            return fitText(engine, text, style, w, h, lang);
        };
    else
        std::fprintf(stderr, "%s: no fonts, so texts keep their sizes unfitted\n", src.c_str());
    PackageResult r = parsePackageFile(src, options);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error.describe().c_str());
        return 1;
    }
    // The files a package names come from its asset folder and travel with it.
    const fs::path assets = assetFolderFor(src);
    const fs::path folder = packageFolderFor(out);
    if (auto missing = missingFiles(*r.package, assets.string(), src); !missing.empty()) {
        for (const auto& m : missing) std::fprintf(stderr, "%s\n", m.c_str());
        return 1;
    }
    const auto named = packageFiles(*r.package);
    for (const std::string& f : named) {
        std::error_code ec;
        fs::create_directories((folder / f).parent_path(), ec);
        fs::copy_file(assets / f, folder / f, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot copy \"%s\": %s\n", src.c_str(), f.c_str(), ec.message().c_str());
            return 1;
        }
    }
    // A file the package no longer names does not travel with it.
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), folder, ec).generic_string();
        if (!it->is_directory(ec) && std::find(named.begin(), named.end(), rel) == named.end()) stale.push_back(it->path());
    }
    for (const auto& p : stale) fs::remove(p, ec);
    std::string why;
    if (!writeFile(out, compilePackage(*r.package), why)) {
        std::fprintf(stderr, "%s: %s\n", src.c_str(), why.c_str());
        return 1;
    }
    return 0;
}

bool readNeeds(const std::string& path, ClassNeeds& needs, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back(path + ": cannot read the needs file");
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string cls, need;
        if (!(words >> cls)) continue;
        auto& list = needs[cls];
        while (words >> need) list.push_back(need);
    }
    return true;
}

int check(const std::string& dir, const std::string& needsFile, bool onlyFile) {
    std::vector<std::string> problems;
    std::vector<Package> packages;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".vpk") files.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "%s: cannot list the folder: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        PackageResult r = readCompiledFile(f.string());
        if (!r) {
            problems.push_back(r.error.describe());
            continue;
        }
        auto missing = missingFiles(*r.package, packageFolderFor(f.string()), f.string());
        problems.insert(problems.end(), missing.begin(), missing.end());
        packages.push_back(std::move(*r.package));
    }
    ClassNeeds needs = onlyFile ? ClassNeeds{} : registeredClassNeeds();
    if (!needsFile.empty()) readNeeds(needsFile, needs, problems);
    auto found = checkPackages(packages, needs);
    problems.insert(problems.end(), found.begin(), found.end());
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "vpack: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                     dir.c_str());
        return 1;
    }
    size_t symbols = 0;
    for (const auto& p : packages) symbols += p.symbols.size();
    std::printf("vpack: %zu packages, %zu symbols, checked against %zu classes\n", packages.size(), symbols,
                needs.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && askedForHelp(args[0])) return usage(true);
    if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return check(args[1], "", false);
    if (args.size() == 4 && args[0] == "check" && (args[2] == "--needs" || args[2] == "--needs-only"))
        return check(args[1], args[3], args[2] == "--needs-only");
    return usage();
}

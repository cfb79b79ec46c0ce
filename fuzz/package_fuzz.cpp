// Feeds arbitrary bytes to the compiled-package reader, past the checksum as
// well, so the structure itself is attacked. Whatever is accepted must be a
// sound package that compiles back to the same thing and can be built.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/content/package.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"

using namespace vella;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    (void)readCompiledPackage(in, "fuzz");
    PackageResult r = readCompiledPackage(in, "fuzz", {.verifyChecksum = false});
    if (!r) {
        if (r.error.message.empty() || r.error.kind == vella::PackageErrorKind::None) std::abort();
        return 0;
    }
    if (!validatePackage(*r.package).empty()) std::abort();
    std::string again = compilePackage(*r.package);
    PackageResult back = readCompiledPackage(again, "again");
    if (!back || !(*back.package == *r.package)) std::abort();

    // What a loaded package is for: creating its symbols.
    VirtualClock clock;
    Runtime rt(clock);
    auto space = std::make_shared<ClassSpace>("fuzz");
    if (!installPackage(*space, std::move(*r.package), "")) std::abort();
    for (const auto& [linkage, def] : space->symbols()) {
        ClipPtr c = space->create(linkage, rt, false);
        if (!c) std::abort();
        for (int f = 1; f <= std::min(def->frames, 8); ++f) c->gotoAndStop(f);
    }
    return 0;
}

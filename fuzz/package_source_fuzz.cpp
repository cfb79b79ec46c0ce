// Feeds arbitrary text to the package source parser. It must answer with a
// package or an error with a message, and an accepted package must survive
// the compiled form unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/content/package.h"

using namespace vella;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PackageResult r = parsePackageSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pkg");
    if (!r) {
        if (r.error.message.empty() || r.error.kind == vella::PackageErrorKind::None) std::abort();
        return 0;
    }
    if (!validatePackage(*r.package).empty()) std::abort();
    PackageResult back = readCompiledPackage(compilePackage(*r.package), "fuzz.vpk");
    if (!back || !(*back.package == *r.package)) std::abort();
    return 0;
}

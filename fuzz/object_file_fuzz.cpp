// Feeds arbitrary bytes through the object-file reader. Whatever it accepts
// must encode again, and the encoding must be stable from then on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/object_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto v = vella::parseObjectBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!v) return 0;
    auto once = vella::encodeObject(*v);
    if (!once) std::abort();
    auto back = vella::parseObjectBytes(*once);
    if (!back) std::abort();
    auto twice = vella::encodeObject(*back);
    if (!twice || *twice != *once) std::abort();
    return 0;
}

// Feed readers on arbitrary bytes: XML, JSON, the value conversion and back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/feeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto feed = vella::parseXml(text)) {
        feed->attribute("Release", "id");
        feed->attribute("VLMora", "id");
    }
    if (auto v = vella::parseJsonValue(text)) vella::writeJson(*v);
    return 0;
}

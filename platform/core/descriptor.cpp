#include "platform/core/descriptor.h"

#include <cctype>
#include <cstdio>

#include "platform/core/file_system.h"
#include "platform/core/json.h"

namespace vella {

namespace {

// Non-empty parts made of allowed characters, joined by single dots.
bool dotted(const std::string& s, bool (*allowed)(unsigned char)) {
    if (s.empty() || s.size() > 128 || s.front() == '.' || s.back() == '.') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '.') {
            if (s[i + 1] == '.') return false;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool AppDescriptor::validVersion(const std::string& v) {
    return dotted(v, [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool AppDescriptor::validId(const std::string& id) {
    return dotted(id, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

AppDescriptor AppDescriptor::fromText(const std::string& json, std::vector<std::string>* warnings) {
    AppDescriptor d;
    auto warn = [&](const std::string& w) {
        std::fprintf(stderr, "descriptor: %s\n", w.c_str());
        if (warnings) warnings->push_back(w);
    };
    std::string why;
    auto j = parseJson(json, &why);
    if (!j || !j->is_object()) {
        warn(j ? "not a JSON object; defaults used" : why + "; defaults used");
        return d;
    }
    auto take = [&](const char* key, std::string& into, bool (*valid)(const std::string&)) {
        auto it = j->find(key);
        if (it == j->end()) {
            warn(std::string("no \"") + key + "\"; default used");
        } else if (!it->is_string() || !valid(it->get<std::string>())) {
            warn(std::string("bad \"") + key + "\"; default used");
        } else {
            into = it->get<std::string>();
        }
    };
    take("version", d.version, &validVersion);
    take("id", d.id, &validId);
    return d;
}

AppDescriptor AppDescriptor::load(const std::string& path, std::vector<std::string>* warnings) {
    constexpr size_t kMaxDescriptorBytes = 1 << 20;
    FileRead file = realFileSystem().read(path, kMaxDescriptorBytes);
    if (!file.ok()) {
        std::string w = "cannot read " + path + " (" + file.why + "); defaults used";
        std::fprintf(stderr, "descriptor: %s\n", w.c_str());
        if (warnings) warnings->push_back(w);
        return AppDescriptor{};
    }
    return fromText(file.bytes, warnings);
}

}  // namespace vella

#include "platform/phone/services.h"

#include <cctype>

namespace vella {

const char* toString(ServiceMode m) {
    switch (m) {
        case ServiceMode::Working: return "working";
        case ServiceMode::Missing: return "missing";
        case ServiceMode::Fail: return "fail";
        case ServiceMode::Refuse: return "refuse";
    }
    return "?";
}

std::optional<ServiceMode> parseServiceMode(std::string_view text) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (ServiceMode m : {ServiceMode::Working, ServiceMode::Missing, ServiceMode::Fail, ServiceMode::Refuse})
        if (t == toString(m)) return m;
    return std::nullopt;
}

const char* toString(Outcome o) {
    switch (o) {
        case Outcome::Ok: return "ok";
        case Outcome::Failed: return "failed";
        case Outcome::Refused: return "refused";
        case Outcome::Unsupported: return "unsupported";
    }
    return "?";
}

bool writeServiceFile(const std::string& path, std::string_view data, std::string* error) {
    FileSystem& fs = realFileSystem();
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !fs.makeDirs(path.substr(0, slash))) {
        if (error) *error = "cannot create the folder of " + path;
        return false;
    }
    return writeFileAtomically(fs, path, data, error);
}

FileRead readServiceFile(const std::string& path) { return realFileSystem().read(path); }

}  // namespace vella

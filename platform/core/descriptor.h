// The application descriptor shipped beside the program (descriptor.json in
// the data folder, made by the build): the version number and the application id.
#pragma once

#include <string>
#include <vector>

namespace vella {

struct AppDescriptor {
    std::string version = VELLA_VERSION;  // the project's, set by the build
    std::string id = "com.vellamora.escape";

    // Reads the file; a missing or bad file, or a bad field, keeps the
    // defaults for what it could not give, with the reasons in *warnings.
    static AppDescriptor load(const std::string& path, std::vector<std::string>* warnings = nullptr);
    static AppDescriptor fromText(const std::string& json, std::vector<std::string>* warnings = nullptr);

    static bool validVersion(const std::string& v);  // "1", "1.0.12": digits and single dots
    static bool validId(const std::string& id);      // "com.maker.game": dotted letters, digits, '_'
};

}  // namespace vella

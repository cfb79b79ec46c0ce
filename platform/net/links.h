// Opening links in the system (store pages, social pages, the support mail).
// Only https, mailto and the store scheme named in the settings are opened;
// everything else is refused and logged. The opener itself is a function so
// tests can record what would have opened.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vella {

class LinkOpener {
public:
    using Open = std::function<bool(const std::string& url)>;  // true when the system took it
    enum class Result { Opened, Refused, Failed };

    // storeScheme: e.g. "market"; empty allows no store links. open: by
    // default the system's (SDL_OpenURL).
    explicit LinkOpener(std::string storeScheme, Open open = {});

    Result open(const std::string& url);
    // Why url would be refused, or nothing when it may be opened.
    std::optional<std::string> whyRefused(const std::string& url) const;
    const std::string& storeScheme() const { return storeScheme_; }

    static bool systemOpen(const std::string& url);

private:
    std::string storeScheme_;
    Open open_;
};

// Percent-encodes everything but RFC 3986's unreserved characters.
std::string percentEncode(std::string_view text);

// mailto:TO?cc=A,B&subject=...&body=..., every part encoded; cc is left out
// when empty.
std::string mailLink(const std::string& to, const std::vector<std::string>& cc, std::string_view subject,
                     std::string_view body);

}  // namespace vella

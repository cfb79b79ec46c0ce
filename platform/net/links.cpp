#include "platform/net/links.h"

#include <SDL.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vella {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The scheme before the first ':', when the text starts with a valid one.
std::optional<std::string> schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return lower(url.substr(0, colon));
}

bool hasHost(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        ok = curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
        curl_free(host);
    }
    curl_url_cleanup(u);
    return ok;
}

bool isNeverAStoreScheme(const std::string& s) {
    static const char* const bad[] = {"file", "javascript", "vbscript", "data", "http", "https", "mailto", "content", "intent"};
    return std::find(std::begin(bad), std::end(bad), s) != std::end(bad);
}

// For the log: at most 120 characters, control characters shown as '?'.
std::string printable(const std::string& url) {
    std::string out = url.substr(0, 120);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return out;
}

}  // namespace

LinkOpener::LinkOpener(std::string storeScheme, Open open)
    : storeScheme_(lower(storeScheme)), open_(open ? std::move(open) : Open(&LinkOpener::systemOpen)) {
    if (!storeScheme_.empty() && (isNeverAStoreScheme(storeScheme_) || !schemeOf(storeScheme_ + ":"))) {
        std::fprintf(stderr, "links: \"%s\" cannot serve as the store scheme; store links are off\n", storeScheme_.c_str());
        storeScheme_.clear();
    }
}

bool LinkOpener::systemOpen(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

std::optional<std::string> LinkOpener::whyRefused(const std::string& url) const {
    if (url.empty()) return "empty link";
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return "link holds spaces or control characters";
    auto scheme = schemeOf(url);
    if (!scheme) return "not an absolute link";
    const std::string rest = url.substr(scheme->size() + 1);
    if (*scheme == "https") {
        if (rest.rfind("//", 0) != 0 || !hasHost(url)) return "https link without a host";
        return std::nullopt;
    }
    if (*scheme == "mailto") {
        const std::string to = rest.substr(0, rest.find('?'));
        if (to.find('@') == std::string::npos) return "mail link without an address";
        return std::nullopt;
    }
    if (!storeScheme_.empty() && *scheme == storeScheme_) {
        if (rest.empty()) return "empty store link";
        return std::nullopt;
    }
    return "scheme \"" + *scheme + "\" is not opened";
}

LinkOpener::Result LinkOpener::open(const std::string& url) {
    if (auto why = whyRefused(url)) {
        std::fprintf(stderr, "links: refused (%s): %s\n", why->c_str(), printable(url).c_str());
        return Result::Refused;
    }
    if (!open_(url)) {
        std::fprintf(stderr, "links: the system could not open %s\n", printable(url).c_str());
        return Result::Failed;
    }
    return Result::Opened;
}

std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string mailLink(const std::string& to, const std::vector<std::string>& cc, std::string_view subject,
                     std::string_view body) {
    // Addresses keep their '@'; everything else is encoded.
    auto address = [](const std::string& a) {
        std::string out;
        for (size_t at = 0; at <= a.size();) {
            size_t next = a.find('@', at);
            if (next == std::string::npos) next = a.size();
            out += percentEncode(std::string_view(a).substr(at, next - at));
            if (next < a.size()) out += '@';
            at = next + 1;
        }
        return out;
    };
    std::string link = "mailto:" + address(to);
    char sep = '?';
    if (!cc.empty()) {
        link += "?cc=";
        for (size_t i = 0; i < cc.size(); ++i) link += (i ? "," : "") + address(cc[i]);
        sep = '&';
    }
    link += sep;
    link += "subject=" + percentEncode(subject);
    link += "&body=" + percentEncode(body);
    return link;
}

}  // namespace vella

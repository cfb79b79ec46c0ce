#include "platform/net/feeds.h"

#include <cstdio>
#include <exception>

namespace vella {

namespace {

void setError(std::string* out, std::string why) {
    if (out) *out = std::move(why);
}

std::string describe(const HttpError& e) { return std::string(toString(e.kind)) + ": " + e.message; }

}  // namespace

pugi::xml_node XmlFeed::find(std::string_view name) const {
    // Walked without recursion: feeds come from outside and may nest deeply.
    pugi::xml_node n = doc_->first_child();
    while (n) {
        if (n.type() == pugi::node_element && name == n.name()) return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    return {};
}

std::optional<std::string> XmlFeed::attribute(std::string_view element, std::string_view name) const {
    pugi::xml_node e = find(element);
    if (!e) return std::nullopt;
    for (pugi::xml_attribute a : e.attributes())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

std::optional<XmlFeed> parseXml(std::string_view text, std::string* error) {
    if (isBlankText(text)) {
        setError(error, "empty feed");
        return std::nullopt;
    }
    try {
        auto doc = std::make_shared<pugi::xml_document>();
        pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        if (r.status == pugi::status_no_document_element || (r && !doc->document_element())) {
            setError(error, "feed has no root element");
            return std::nullopt;
        }
        if (!r) {
            setError(error, std::string("malformed XML at byte ") + std::to_string(r.offset) + ": " + r.description());
            return std::nullopt;
        }
        int roots = 0;
        for (pugi::xml_node n : doc->children())
            if (n.type() == pugi::node_element) ++roots;
        if (roots > 1) {
            setError(error, "malformed XML: more than one root element");
            return std::nullopt;
        }
        XmlFeed feed;
        feed.doc_ = std::move(doc);
        return feed;
    } catch (const std::exception& e) {
        setError(error, std::string("XML reader failed: ") + e.what());
        return std::nullopt;
    }
}

void readXml(std::string_view text, const std::function<void(const XmlFeed&)>& onFeed,
             const std::function<void(const std::string&)>& onError) {
    std::string why;
    if (auto feed = parseXml(text, &why)) {
        if (onFeed) onFeed(*feed);
    } else if (onError) {
        onError(why);
    }
}

namespace {
// A feed that fails says so once in the log and then to the caller.
std::function<void(const std::string&)> feedFailure(const std::string& url,
                                                    std::function<void(const std::string&)> onError) {
    return [url, onError = std::move(onError)](const std::string& why) {
        std::fprintf(stderr, "feed %s: %s\n", url.c_str(), why.c_str());
        if (onError) onError(why);
    };
}
}  // namespace

RequestId fetchXml(HttpClient& http, const Owner& owner, const std::string& url,
                   std::function<void(const XmlFeed&)> onFeed, std::function<void(const std::string&)> onError,
                   HttpOptions options) {
    auto failed = feedFailure(url, std::move(onError));
    return http.fetchText(
        owner, url, [onFeed, failed](std::string text) { readXml(text, onFeed, failed); },
        [failed](const HttpError& e) { failed(describe(e)); }, options);
}

RequestId fetchJson(HttpClient& http, const Owner& owner, const std::string& url,
                    std::function<void(const nlohmann::json&)> onJson, std::function<void(const std::string&)> onError,
                    HttpOptions options) {
    auto failed = feedFailure(url, std::move(onError));
    return http.fetchText(
        owner, url,
        [onJson, failed](std::string text) {
            std::string why;
            if (auto j = parseJson(text, &why)) {
                if (onJson) onJson(*j);
                return;
            }
            failed(why);
        },
        [failed](const HttpError& e) { failed(describe(e)); }, options);
}

}  // namespace vella

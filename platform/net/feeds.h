// Reading the remote feeds: XML (pugixml) and JSON (nlohmann-json) behind
// calls that never throw. A feed that cannot be fetched, is empty or is
// malformed arrives as one failure callback with a reason.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/core/value.h"
#include "platform/net/http.h"

namespace vella {

// A parsed XML document; cheap to copy (shares the tree).
class XmlFeed {
public:
    pugi::xml_node root() const { return doc_->document_element(); }
    // The first element of that name anywhere in the document (document
    // order), or an empty node.
    pugi::xml_node find(std::string_view name) const;
    // An attribute of the first element of that name; nothing when either is
    // absent.
    std::optional<std::string> attribute(std::string_view element, std::string_view name) const;

private:
    friend std::optional<XmlFeed> parseXml(std::string_view text, std::string* error);
    std::shared_ptr<pugi::xml_document> doc_;
};

// Parses a whole document; empty text or one with no root element fails.
std::optional<XmlFeed> parseXml(std::string_view text, std::string* error = nullptr);
// Calls exactly one of the two, at once.
void readXml(std::string_view text, const std::function<void(const XmlFeed&)>& onFeed,
             const std::function<void(const std::string& error)>& onError);

// JSON. Nesting deeper than kMaxJsonDepth is refused rather than recursed.
constexpr int kMaxJsonDepth = 200;
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);
std::optional<Value> parseJsonValue(std::string_view text, std::string* error = nullptr);
// A field of a parsed object when it is there with the right type; anything
// else (not an object, no such key, another type) is no value. Never throws:
// files read back may have been edited or damaged.
std::optional<std::string> textField(const nlohmann::json& j, const std::string& key);
std::optional<int64_t> integerField(const nlohmann::json& j, const std::string& key);
// Compact JSON text of a value; nothing for a cycle or absurd depth.
std::optional<std::string> writeJson(const Value& v, std::string* error = nullptr);
// JSON text that is always valid UTF-8 (bad bytes replaced).
std::string dumpJson(const nlohmann::json& j);

// Fetch and parse on the event loop; callbacks run from HttpClient::pump().
RequestId fetchXml(HttpClient& http, const Owner& owner, const std::string& url,
                   std::function<void(const XmlFeed&)> onFeed, std::function<void(const std::string& error)> onError,
                   HttpOptions options = HttpClient::textOptions());
RequestId fetchJson(HttpClient& http, const Owner& owner, const std::string& url,
                    std::function<void(const nlohmann::json&)> onJson,
                    std::function<void(const std::string& error)> onError,
                    HttpOptions options = HttpClient::textOptions());

}  // namespace vella

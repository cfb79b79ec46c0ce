// Reading the remote feeds: XML (pugixml) and JSON (core/json.h) behind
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

#include "platform/core/json.h"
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

// Fetch and parse on the event loop; callbacks run from HttpClient::pump().
RequestId fetchXml(HttpClient& http, const Owner& owner, const std::string& url,
                   std::function<void(const XmlFeed&)> onFeed, std::function<void(const std::string& error)> onError,
                   HttpOptions options = HttpClient::textOptions());
RequestId fetchJson(HttpClient& http, const Owner& owner, const std::string& url,
                    std::function<void(const nlohmann::json&)> onJson,
                    std::function<void(const std::string& error)> onError,
                    HttpOptions options = HttpClient::textOptions());

}  // namespace vella

#include "platform/core/json.h"

#include <algorithm>

namespace vella {

namespace {

void setError(std::string* out, std::string why) {
    if (out) *out = std::move(why);
}

// Nesting depth of JSON text, counted without parsing (strings skipped).
int jsonDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

}  // namespace

bool isBlankText(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
    if (isBlankText(text)) {
        setError(error, "empty JSON text");
        return std::nullopt;
    }
    if (jsonDepth(text) > kMaxJsonDepth) {
        setError(error, "JSON nested too deeply");
        return std::nullopt;
    }
    try {
        auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) {
            setError(error, "malformed JSON");
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        setError(error, std::string("JSON reader failed: ") + e.what());
        return std::nullopt;
    }
}

std::optional<Value> parseJsonValue(std::string_view text, std::string* error) {
    auto j = parseJson(text, error);
    if (!j) return std::nullopt;
    try {
        return Value::fromJson(*j);
    } catch (const std::exception& e) {
        setError(error, e.what());
        return std::nullopt;
    }
}

std::optional<std::string> textField(const nlohmann::json& j, const std::string& key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int64_t> integerField(const nlohmann::json& j, const std::string& key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // An unsigned beyond int64 is no integer this program wrote.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return it->get<int64_t>();
}

std::string dumpJson(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> writeJson(const Value& v, std::string* error) {
    try {
        return dumpJson(v.toJson());
    } catch (const std::exception& e) {
        setError(error, e.what());
        return std::nullopt;
    }
}

}  // namespace vella

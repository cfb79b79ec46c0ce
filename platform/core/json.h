// JSON text in and out (nlohmann-json) behind calls that never throw, for
// feeds and for every file the program reads back from private storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/value.h"

namespace vella {

// Only spaces, tabs and line ends (an empty feed or file).
bool isBlankText(std::string_view text);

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

}  // namespace vella

// A saved field of the shell: its record key, the field that holds it, its
// default, and what a restore accepts for it. The record keeps one table of
// them and is written from it: code changes a field and writes the record,
// and never names the key. The shell registers its own fields and each part
// registers the fields it owns, from its own file, so a new screen adds its
// keys there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "platform/core/value.h"

namespace vella {

// The most a restored count (coins, stars, tallies) may hold: far above any
// real one, and low enough that the game's sums on it never overflow an int.
constexpr int64_t kMaxRestoredCount = 1'000'000'000;

struct RecordField {
    // An integer takes an integer, a real (cut) or a text holding a number,
    // within lo..hi; a real takes a number within lo..hi. Out of range is
    // refused like a wrong kind: the field keeps its default.
    struct Int {
        int* field;
        int64_t lo, hi;
        int def;
        // When set and true, the record stores the number as its decimal text.
        const bool* asText = nullptr;
    };
    struct Real {
        double* field;
        double lo, hi;
        double def;
    };
    struct Bool {
        bool* field;
        bool def;
    };
    struct Text {
        std::string* field;
        bool (*ok)(const std::string&);
        std::string def;
    };
    // A list: the record's own list is shared with the field once restored.
    struct List {
        Value* field;
        std::function<Value()> def;
    };
    // A map kept by its holder (the completion map lives in sharedobj): read
    // and put back through it, shared like a list. It defaults to empty.
    struct Map {
        std::function<Value()> get;
        std::function<void(const Value&)> put;
    };
    using Rule = std::variant<Int, Real, Bool, Text, List, Map>;

    std::string key;
    Rule rule;
    // When set, the record carries the key only while this is true (a key
    // whose absence a stored record relies on until some moment).
    const bool* carriedWhile = nullptr;

    void reset() const;
    // Copies v into the field when it fits; false leaves the field alone.
    bool restore(const Value& v) const;
    // What the record stores under the key now.
    Value value() const;
};

bool anyText(const std::string&);

}  // namespace vella

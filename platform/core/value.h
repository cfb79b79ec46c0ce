// Dynamic value of the game's save objects and clip properties.
// Lists and maps are shared by reference (a level's save is the very map its
// shard and the record hold); copying a Value copies the reference, deepCopy()
// copies the tree.
//
// A list or map changes only through the members below (list() and map() give
// read-only views). A writer may keep a memo on a list or map (what it made of
// it) only while every list and map in it has one too; a change drops the memo
// of what changed and of every list or map whose memo was kept over it, up to
// the top. So a memo that is there was made from the whole tree under it as it
// is now.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vella {

class Value;
using List = std::vector<Value>;
using Map = std::map<std::string, Value>;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
public:
    enum class Kind { Undefined, Null, Bool, Int, Number, Text, Array, Object };

    Value() = default;
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}

    static Value null() { return Value(Null{}); }
    static Value newList();
    static Value newList(std::initializer_list<Value> items);
    static Value newMap();
    static Value newMap(std::initializer_list<std::pair<const std::string, Value>> items);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isNumeric() const { return kind() == Kind::Int || kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::Array; }
    bool isMap() const { return kind() == Kind::Object; }

    // Loose conversions: empty text, zero, NaN, null and undefined are false;
    // a number in text converts; a missing or unconvertible value gives the
    // fallback.
    bool truthy() const;
    int64_t toInt(int64_t fallback = 0) const;
    double toNumber(double fallback = 0) const;
    std::string toText() const;

    // Strict reads: nothing unless the value has exactly that kind.
    std::optional<bool> getBool() const;
    std::optional<int64_t> getInt() const;  // Int, or a Number with no fraction
    std::optional<double> getNumber() const;
    const std::string* getText() const;

    // Lists. On a value that is not a list: size 0, at() undefined, push ignored.
    size_t size() const;
    Value at(size_t i) const;
    void push(Value v);
    void pop();                     // the last entry, if any
    void setAt(size_t i, Value v);  // grows the list with undefined
    int indexOf(const Value& v) const;  // -1 when absent
    bool contains(const Value& v) const { return indexOf(v) >= 0; }
    const List* list() const;

    // Maps. On a value that is not a map: get() undefined, set ignored.
    Value get(const std::string& key) const;
    void set(const std::string& key, Value v);
    bool has(const std::string& key) const;
    void erase(const std::string& key);
    const Map* map() const;

    // What a writer made of a list or map, kept on it until it or anything in
    // it next changes. Storing what an entry already holds (the same kind and
    // value, or the same list or map) is no change.
    struct Memo {
        virtual ~Memo() = default;
    };
    Memo* memo() const;  // nullptr for anything but a list or map, or when none is kept
    // Refused (false) unless this is a list or map and every list and map in
    // it has a memo.
    bool keepMemo(std::unique_ptr<Memo> memo) const;

    Value deepCopy() const;
    // Lists and maps compare by identity; numbers as numbers; text never
    // equals a number.
    bool operator==(const Value& o) const;
    bool sameRef(const Value& o) const;
    bool deepEquals(const Value& o) const;

    // JSON: undefined entries of maps are dropped, of lists written as null.
    // Cycles and absurd depth throw std::runtime_error.
    nlohmann::json toJson() const;
    static Value fromJson(const nlohmann::json& j);
    std::string dump() const;  // compact JSON text

private:
    struct Memoed {
        std::unique_ptr<Memo> memo;
        // The lists and maps whose memos were kept over this one's.
        std::vector<std::weak_ptr<Memoed>> over;
        void changed();
    };
    template <class Items>
    struct Node : Memoed {
        Items items;
    };
    using ListPtr = std::shared_ptr<Node<List>>;
    using MapPtr = std::shared_ptr<Node<Map>>;
    // The items for writing; every member that writes calls changed() first.
    Node<List>* listNode();
    Node<Map>* mapNode();
    std::shared_ptr<Memoed> memoed() const;
    bool sameEntry(const Value& o) const;

    std::variant<Undefined, Null, bool, int64_t, double, std::string, ListPtr, MapPtr> v_;
};

}  // namespace vella

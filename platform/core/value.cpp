#include "platform/core/value.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vella {

namespace {
constexpr int kMaxDepth = 256;

std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}
}  // namespace

Value Value::newList() {
    Value v;
    v.v_ = std::make_shared<Node<List>>();
    return v;
}

Value Value::newList(std::initializer_list<Value> items) {
    Value v;
    auto node = std::make_shared<Node<List>>();
    node->items = List(items);
    v.v_ = std::move(node);
    return v;
}

Value Value::newMap() {
    Value v;
    v.v_ = std::make_shared<Node<Map>>();
    return v;
}

Value Value::newMap(std::initializer_list<std::pair<const std::string, Value>> items) {
    Value v;
    auto node = std::make_shared<Node<Map>>();
    node->items = Map(items);
    v.v_ = std::move(node);
    return v;
}

bool Value::truthy() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Bool: return std::get<bool>(v_);
        case Kind::Int: return std::get<int64_t>(v_) != 0;
        case Kind::Number: {
            double d = std::get<double>(v_);
            return d != 0 && !std::isnan(d);
        }
        case Kind::Text: return !std::get<std::string>(v_).empty();
        default: return true;
    }
}

int64_t Value::toInt(int64_t fallback) const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int: return std::get<int64_t>(v_);
        case Kind::Number: {
            double d = std::get<double>(v_);
            if (!std::isfinite(d) || std::fabs(d) > 9e18) return fallback;
            return static_cast<int64_t>(d);
        }
        case Kind::Text: {
            const auto& s = std::get<std::string>(v_);
            if (s.empty()) return fallback;
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            while (end && (*end == ' ' || *end == '\t')) ++end;
            if (end == s.c_str() || *end != '\0' || !std::isfinite(d) || std::fabs(d) > 9e18) return fallback;
            return static_cast<int64_t>(d);
        }
        default: return fallback;
    }
}

double Value::toNumber(double fallback) const {
    switch (kind()) {
        case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int: return static_cast<double>(std::get<int64_t>(v_));
        case Kind::Number: return std::get<double>(v_);
        case Kind::Text: {
            const auto& s = std::get<std::string>(v_);
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            if (s.empty() || end == s.c_str() || *end != '\0') return fallback;
            return d;
        }
        default: return fallback;
    }
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int: return std::to_string(std::get<int64_t>(v_));
        case Kind::Number: return numberText(std::get<double>(v_));
        case Kind::Text: return std::get<std::string>(v_);
        case Kind::Array: {
            std::string out;
            const List& l = *list();
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                if (!l[i].isUndefined() && !l[i].isNull()) out += l[i].toText();
            }
            return out;
        }
        case Kind::Object: return "[object Object]";
    }
    return {};
}

std::optional<bool> Value::getBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int64_t> Value::getInt() const {
    if (auto* i = std::get_if<int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
        if (std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 9e18) return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::getNumber() const {
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v_)) return *d;
    return std::nullopt;
}

const std::string* Value::getText() const { return std::get_if<std::string>(&v_); }

const List* Value::list() const {
    auto* p = std::get_if<ListPtr>(&v_);
    return p ? &(*p)->items : nullptr;
}
const Map* Value::map() const {
    auto* p = std::get_if<MapPtr>(&v_);
    return p ? &(*p)->items : nullptr;
}

Value::Node<List>* Value::listNode() {
    auto* p = std::get_if<ListPtr>(&v_);
    return p ? p->get() : nullptr;
}
Value::Node<Map>* Value::mapNode() {
    auto* p = std::get_if<MapPtr>(&v_);
    return p ? p->get() : nullptr;
}

Value::Memo* Value::memo() const {
    if (auto* l = std::get_if<ListPtr>(&v_)) return (*l)->memo.get();
    if (auto* m = std::get_if<MapPtr>(&v_)) return (*m)->memo.get();
    return nullptr;
}

std::shared_ptr<Value::Memoed> Value::memoed() const {
    if (auto* l = std::get_if<ListPtr>(&v_)) return *l;
    if (auto* m = std::get_if<MapPtr>(&v_)) return *m;
    return nullptr;
}

// Without a memo nothing was kept over it either, so the climb stops there.
void Value::Memoed::changed() {
    if (!memo) return;
    memo.reset();
    auto up = std::move(over);
    over.clear();
    for (const auto& w : up)
        if (auto above = w.lock()) above->changed();
}

bool Value::keepMemo(std::unique_ptr<Memo> memo) const {
    auto self = memoed();
    if (!self) return false;
    std::vector<std::shared_ptr<Memoed>> under;
    auto take = [&](const Value& e) {
        if (!e.isList() && !e.isMap()) return true;
        auto n = e.memoed();
        if (!n->memo) return false;
        under.push_back(std::move(n));
        return true;
    };
    if (const List* l = list()) {
        for (const auto& e : *l)
            if (!take(e)) return false;
    } else {
        for (const auto& [k, e] : *map())
            if (!take(e)) return false;
    }
    for (const auto& n : under) {
        auto& list = n->over;
        std::erase_if(list, [](const std::weak_ptr<Memoed>& w) { return w.expired(); });
        bool known = false;
        for (const auto& w : list) known = known || (!w.owner_before(self) && !self.owner_before(w));
        if (!known) list.push_back(self);
    }
    self->memo = std::move(memo);
    return true;
}

// Alike enough to be written the same: 3 and 3.0 are equal but are written
// apart, so they are not the same entry; nor are 0.0 and -0.0.
bool Value::sameEntry(const Value& o) const {
    if (v_.index() != o.v_.index()) return false;
    if (auto* d = std::get_if<double>(&v_)) return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(o.v_));
    return v_ == o.v_;
}

size_t Value::size() const {
    auto* l = list();
    return l ? l->size() : 0;
}

Value Value::at(size_t i) const {
    auto* l = list();
    return (l && i < l->size()) ? (*l)[i] : Value();
}

void Value::push(Value v) {
    auto* n = listNode();
    if (!n) return;
    n->changed();
    n->items.push_back(std::move(v));
}

void Value::pop() {
    auto* n = listNode();
    if (!n || n->items.empty()) return;
    n->changed();
    n->items.pop_back();
}

void Value::setAt(size_t i, Value v) {
    auto* n = listNode();
    if (!n) return;
    List& l = n->items;
    if (i < l.size() && l[i].sameEntry(v)) return;
    n->changed();
    if (i >= l.size()) l.resize(i + 1);
    l[i] = std::move(v);
}

int Value::indexOf(const Value& v) const {
    auto* l = list();
    if (!l) return -1;
    for (size_t i = 0; i < l->size(); ++i)
        if ((*l)[i] == v) return static_cast<int>(i);
    return -1;
}

Value Value::get(const std::string& key) const {
    auto* m = map();
    if (!m) return {};
    auto it = m->find(key);
    return it == m->end() ? Value() : it->second;
}

void Value::set(const std::string& key, Value v) {
    auto* n = mapNode();
    if (!n) return;
    Map& m = n->items;
    // Files are read with their keys in order: appending costs no search.
    auto at = m.end();
    if (!m.empty() && !(m.rbegin()->first < key)) {
        at = m.lower_bound(key);
        if (at != m.end() && at->first == key) {
            if (at->second.sameEntry(v)) return;
            n->changed();
            at->second = std::move(v);
            return;
        }
    }
    n->changed();
    m.emplace_hint(at, key, std::move(v));
}

bool Value::has(const std::string& key) const {
    auto* m = map();
    return m && m->count(key);
}

void Value::erase(const std::string& key) {
    auto* n = mapNode();
    if (!n) return;
    auto at = n->items.find(key);
    if (at == n->items.end()) return;
    n->changed();
    n->items.erase(at);
}

Value Value::deepCopy() const {
    if (auto* l = list()) {
        Value out = newList();
        for (const auto& e : *l) out.push(e.deepCopy());
        return out;
    }
    if (auto* m = map()) {
        Value out = newMap();
        for (const auto& [k, e] : *m) out.set(k, e.deepCopy());
        return out;
    }
    return *this;
}

bool Value::operator==(const Value& o) const {
    // Two integers compare exactly: through double, neighbours above 2^53 would be equal.
    if (isInt() && o.isInt()) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
    if (isNumeric() && o.isNumeric()) return toNumber() == o.toNumber();
    if (kind() != o.kind()) return false;
    switch (kind()) {
        case Kind::Array:
        case Kind::Object: return sameRef(o);
        default: return v_ == o.v_;
    }
}

bool Value::sameRef(const Value& o) const {
    if (isList() && o.isList()) return list() == o.list();
    if (isMap() && o.isMap()) return map() == o.map();
    return false;
}

bool Value::deepEquals(const Value& o) const {
    if (isList() && o.isList()) {
        if (size() != o.size()) return false;
        for (size_t i = 0; i < size(); ++i)
            if (!at(i).deepEquals(o.at(i))) return false;
        return true;
    }
    if (isMap() && o.isMap()) {
        const auto &a = *map(), &b = *o.map();
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia->first != ib->first || !ia->second.deepEquals(ib->second)) return false;
        return true;
    }
    return *this == o;
}

namespace {
nlohmann::json toJsonAt(const Value& v, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("value too deep (or cyclic) to serialise");
    switch (v.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Bool: return *v.getBool();
        case Value::Kind::Int: return *v.getInt();
        case Value::Kind::Number: {
            double d = *v.getNumber();
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Value::Kind::Text: return *v.getText();
        case Value::Kind::Array: {
            auto arr = nlohmann::json::array();
            for (const auto& e : *v.list()) arr.push_back(toJsonAt(e, depth + 1));
            return arr;
        }
        case Value::Kind::Object: {
            auto obj = nlohmann::json::object();
            for (const auto& [k, e] : *v.map())
                if (!e.isUndefined()) obj[k] = toJsonAt(e, depth + 1);
            return obj;
        }
    }
    return nullptr;
}

Value fromJsonAt(const nlohmann::json& j, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("JSON too deep");
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Value::null();
        case nlohmann::json::value_t::boolean: return j.get<bool>();
        case nlohmann::json::value_t::number_integer: return j.get<int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) return static_cast<double>(u);
            return static_cast<int64_t>(u);
        }
        case nlohmann::json::value_t::number_float: return j.get<double>();
        case nlohmann::json::value_t::string: return j.get<std::string>();
        case nlohmann::json::value_t::array: {
            Value out = Value::newList();
            for (const auto& e : j) out.push(fromJsonAt(e, depth + 1));
            return out;
        }
        case nlohmann::json::value_t::object: {
            Value out = Value::newMap();
            for (auto it = j.begin(); it != j.end(); ++it) out.set(it.key(), fromJsonAt(it.value(), depth + 1));
            return out;
        }
        default: return {};
    }
}
}  // namespace

nlohmann::json Value::toJson() const { return toJsonAt(*this, 0); }
Value Value::fromJson(const nlohmann::json& j) { return fromJsonAt(j, 0); }
std::string Value::dump() const { return toJson().dump(); }

}  // namespace vella

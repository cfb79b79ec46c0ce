#include "platform/core/object_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace vella {

namespace {
// Deeper than any save needs. Reader and writer share the limit, so every tree
// that is written can be read back.
constexpr int kMaxDepth = 200;

// Builds the Value tree straight from the parser's events: no intermediate
// JSON tree, and a depth cap (the parser itself does not recurse).
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<Value> root;

    bool null() override { return put(Value::null()); }
    bool boolean(bool b) override { return put(b); }
    bool number_integer(number_integer_t i) override { return put(static_cast<int64_t>(i)); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u > static_cast<uint64_t>(INT64_MAX)) return put(static_cast<double>(u));
        return put(static_cast<int64_t>(u));
    }
    bool number_float(number_float_t d, const string_t&) override { return put(d); }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::newMap()); }
    bool key(string_t& k) override {
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::newList()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool put(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return true;
        }
        Value& top = stack_.back();
        // A duplicate key ends last-wins.
        if (top.isList()) top.push(std::move(v));
        else top.set(keys_.back(), std::move(v));
        return true;
    }
    bool open(Value container) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth) return false;
        stack_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        Value done = std::move(stack_.back());
        stack_.pop_back();
        keys_.pop_back();
        return put(std::move(done));
    }

    std::vector<Value> stack_;
    std::vector<std::string> keys_;
};

// JSON text written straight from the tree, by the rules of Value::toJson
// (undefined map entries dropped, undefined list entries and non-finite
// numbers as null) but without building a JSON tree first: the record is
// written after nearly every change, on the event loop.
//
// Each list and map keeps its text as its memo, and a write reuses the text of
// whatever did not change: Value drops the memo of whatever changed and of
// everything it sits in, so a memo that is there is the text of the tree under
// it as it is now.
struct Encoded final : Value::Memo {
    std::string text;
    int height = 1;  // lists and maps from it down to the deepest, itself included
};

class Encoder {
public:
    // The text of `v` (a list or map), or nullptr when the tree cannot be
    // encoded (a cycle, absurd depth).
    const Encoded* container(const Value& v, int depth) {
        if (depth > kMaxDepth) return nullptr;
        if (auto* kept = dynamic_cast<const Encoded*>(v.memo())) {
            // The same list or map may sit deeper elsewhere in the tree.
            return depth + kept->height - 1 > kMaxDepth ? nullptr : kept;
        }
        // What is nested first, so that its texts are known before this one
        // is written (and its size with them).
        std::vector<const Encoded*> nested;
        auto made = std::make_unique<Encoded>();
        size_t size = 2;
        auto under = [&](const Value& e) {
            if (!e.isList() && !e.isMap()) return true;
            const Encoded* n = container(e, depth + 1);
            if (!n) return false;
            nested.push_back(n);
            size += n->text.size() + 1;
            made->height = std::max(made->height, n->height + 1);
            return true;
        };
        const List* list = v.list();
        const Map* map = v.map();
        if (list) {
            for (const auto& e : *list)
                if (!under(e)) return nullptr;
        } else {
            for (const auto& [k, e] : *map)
                if (!under(e)) return nullptr;
        }

        out_ = &made->text;
        out_->reserve(size + 16 * (list ? list->size() : map->size()));
        auto next = nested.begin();
        auto entry = [&](const Value& e) {
            if (e.isList() || e.isMap()) *out_ += (*next++)->text;
            else scalar(e);
        };
        if (list) {
            *out_ += '[';
            for (size_t i = 0; i < list->size(); ++i) {
                if (i) *out_ += ',';
                entry((*list)[i]);
            }
            *out_ += ']';
        } else {
            *out_ += '{';
            bool first = true;
            for (const auto& [k, e] : *map) {
                if (e.isUndefined()) continue;
                if (!first) *out_ += ',';
                first = false;
                text(k);
                *out_ += ':';
                entry(e);
            }
            *out_ += '}';
        }
        const Encoded* done = made.get();
        // Kept unless something in it has no memo, which encoding just gave it.
        if (!v.keepMemo(std::move(made))) return nullptr;
        return done;
    }

private:
    void scalar(const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Bool: *out_ += *v.getBool() ? "true" : "false"; return;
            case Value::Kind::Int: integer(*v.getInt()); return;
            case Value::Kind::Number: real(*v.getNumber()); return;
            case Value::Kind::Text: text(*v.getText()); return;
            default: *out_ += "null"; return;
        }
    }

    void integer(int64_t i) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, i);
        out_->append(buf, r.ptr);
    }
    void real(double d) {
        std::string& out = *out_;
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
        out += s;
        // Keep it a real when read back ("2" would come back an integer).
        if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
    }
    // Escapes as JSON needs; bytes that are not UTF-8 become U+FFFD rather
    // than making the whole save unwritable.
    void text(const std::string& s) {
        static const char* hex = "0123456789abcdef";
        std::string& out = *out_;
        out += '"';
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const auto* end = p + s.size();
        while (p < end) {
            const auto* run = p;
            while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
            if (p > run) out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
            if (p == end) break;
            unsigned char c = *p;
            if (c < 0x80) {
                switch (c) {
                    case '"': out += "\\\""; break;
                    case '\\': out += "\\\\"; break;
                    case '\b': out += "\\b"; break;
                    case '\f': out += "\\f"; break;
                    case '\n': out += "\\n"; break;
                    case '\r': out += "\\r"; break;
                    case '\t': out += "\\t"; break;
                    default:
                        if (c < 0x20) {
                            out += "\\u00";
                            out += hex[c >> 4];
                            out += hex[c & 15];
                        } else {
                            out += static_cast<char>(c);
                        }
                }
                ++p;
                continue;
            }
            size_t n = utf8Length(p, end);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++p;
            } else {
                out.append(reinterpret_cast<const char*>(p), n);
                p += n;
            }
        }
        out += '"';
    }
    // Length of the well-formed UTF-8 sequence at p, or 0.
    static size_t utf8Length(const unsigned char* p, const unsigned char* end) {
        unsigned char c = *p;
        size_t n;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
        else return 0;
        if (static_cast<size_t>(end - p) < n) return 0;
        for (size_t i = 1; i < n; ++i) {
            if ((p[i] & 0xC0) != 0x80) return 0;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;  // overlong
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
        return n;
    }

    std::string* out_ = nullptr;
};

// The file's bytes: the memo of the top map, current for the whole tree.
const std::string* encodeTop(const Value& v) {
    if (!v.isMap()) return nullptr;
    Encoder e;
    const Encoded* top = e.container(v, 1);
    return top ? &top->text : nullptr;
}
}  // namespace

std::optional<Value> parseObjectBytes(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    ValueBuilder builder;
    bool ok = nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder,
                                        nlohmann::json::input_format_t::json, /*strict=*/true);
    if (!ok || !builder.root || !builder.root->isMap()) return std::nullopt;
    return std::move(builder.root);
}

std::optional<std::string> encodeObject(const Value& v) {
    const std::string* text = encodeTop(v);
    if (!text) return std::nullopt;
    return *text;
}

ObjectStore::ObjectStore(std::string dir, FileSystem& fs) : dir_(std::move(dir)), fs_(fs) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    if (!fs_.makeDirs(dir_)) std::fprintf(stderr, "object files: cannot create folder %s\n", dir_.c_str());
}

bool ObjectStore::validName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

bool ObjectStore::checkName(const std::string& name, const char* what) const {
    if (validName(name)) return true;
    std::string shown;
    for (char c : name) shown += c == '\0' ? '?' : c;
    std::fprintf(stderr, "object files: %s refused for bad name \"%s\"\n", what, shown.c_str());
    return false;
}

std::optional<Value> ObjectStore::read(const std::string& name) {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return parseObjectBytes(*bytes);
}

bool ObjectStore::write(const std::string& name, const Value& v) {
    if (!checkName(name, "write")) return false;
    const std::string* text = encodeTop(v);
    if (!text) {
        std::fprintf(stderr, "object files: %s: value cannot be stored\n", name.c_str());
        lastWriteError_ = EINVAL;
        return false;
    }
    return writeBytes(name, *text);
}

bool ObjectStore::create(const std::string& name) {
    if (!checkName(name, "create")) return false;
    auto h = fs_.open(pathOf(name), FileSystem::OpenMode::CreateExclusive);
    if (h == FileSystem::kBadHandle) return false;
    bool ok = fs_.close(h);
    fs_.fsyncDir(dir_);
    return ok;
}

bool ObjectStore::exists(const std::string& name) { return checkName(name, "exists") && fs_.exists(pathOf(name)); }

bool ObjectStore::remove(const std::string& name) {
    if (!checkName(name, "remove")) return false;
    if (!fs_.remove(pathOf(name))) return false;
    fs_.fsyncDir(dir_);
    return true;
}

FileRead ObjectStore::readFile(const std::string& name) {
    if (!checkName(name, "read")) return {FileRead::Status::Unreadable, {}, "bad file name"};
    return fs_.read(pathOf(name));
}

std::optional<std::string> ObjectStore::readBytes(const std::string& name) {
    auto r = readFile(name);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

bool ObjectStore::writeBytes(const std::string& name, std::string_view bytes) {
    if (!checkName(name, "write")) return false;
    std::string why;
    errno = 0;
    if (writeFileAtomically(fs_, pathOf(name), bytes, &why)) {
        lastWriteError_ = 0;
        return true;
    }
    lastWriteError_ = errno ? errno : EIO;
    std::fprintf(stderr, "object files: %s\n", why.c_str());
    return false;
}

}  // namespace vella

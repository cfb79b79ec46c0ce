// The compiled form (.vpk). Little-endian throughout.
//   header: "VPKG", u16 version, u16 flags (0), u32 body length,
//           16-byte BLAKE2b of the body
//   body:   u32 string count, each u32 length + bytes (UTF-8)
//           then the package: its name, symbols and sounds, every name and
//           text a string index
// One visitor walks every field in order; writing, reading and the smallest
// size of an entry all come from it, so the reader cannot drift from the
// writer.
#include <sodium.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/content/package.h"
#include "platform/content/package_rules.h"
#include "platform/media/game_files.h"

namespace vella {

using namespace pkg;

namespace {

constexpr char kMagic[4] = {'V', 'P', 'K', 'G'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHashBytes = 16;
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 4 + kHashBytes;

// ---------------------------------------------------------------- the fields

// `io` is a Writer (over a const package), a Reader or a Sizer; `P` is the
// entry, const when writing.
template <class IO, class P>
void visitDrawing(IO& io, P& d) {
    io.enumeration(d.kind, Drawing::Kind::Hit, "a drawing has an unknown kind");
    io.f64(d.box.x);
    io.f64(d.box.y);
    io.f64(d.box.w);
    io.f64(d.box.h);
    io.colour(d.fill);
    io.colour(d.line);
    io.f64(d.lineWidth);
    io.f64(d.radius);
    io.str(d.text);
    io.i32(d.style.size);
    io.colour(d.style.color);
    io.enumeration(d.style.align, TextAlign::Right, "a text has an unknown alignment");
    io.bits(d.style.bold, d.style.wrap, "a text has unknown flags");
    io.i32(d.from);
    io.i32(d.to);
}

template <class IO, class P>
void visitLabel(IO& io, P& l) {
    io.i32(l.frame);
    io.str(l.name);
}

template <class IO, class P>
void visitPlacement(IO& io, P& p) {
    io.str(p.name);
    io.str(p.symbol);
    io.f64(p.x);
    io.f64(p.y);
    io.f64(p.scaleX);
    io.f64(p.scaleY);
    io.bits(p.visible, p.textField, "a child has unknown flags");
    io.i32(p.from);
    io.i32(p.to);
    io.list(p.drawings, "drawings", [](auto& o, auto& d) { visitDrawing(o, d); });
}

template <class IO, class P>
void visitSymbol(IO& io, P& s) {
    io.str(s.linkage);
    io.str(s.className);
    io.i32(s.frames);
    io.bits(s.autoplay, s.localised, "a symbol has unknown flags");
    io.list(s.labels, "labels", [](auto& o, auto& l) { visitLabel(o, l); });
    io.list(s.drawings, "drawings", [](auto& o, auto& d) { visitDrawing(o, d); });
    io.list(s.placements, "children", [](auto& o, auto& p) { visitPlacement(o, p); });
}

template <class IO, class P>
void visitSound(IO& io, P& s) {
    io.str(s.name);
    io.str(s.file);
    io.f64(s.toneHz);
    io.i32(s.toneMs);
    io.choice(s.wave, kWaves, "a sound has an unknown wave");
}

template <class IO, class P>
void visitPackage(IO& io, P& p) {
    io.str(p.name);
    io.list(p.symbols, "symbols", [](auto& o, auto& s) { visitSymbol(o, s); });
    io.list(p.sounds, "sounds", [](auto& o, auto& s) { visitSound(o, s); });
}

// ---------------------------------------------------------------- the walkers

// Counts the bytes of an entry with empty lists: what each entry of a count
// must at least take, so a count can be checked against what is left.
struct Sizer {
    size_t bytes = 0;
    template <class E> void enumeration(E&, E, const char*) { bytes += 1; }
    void f64(double&) { bytes += 8; }
    void i32(int&) { bytes += 4; }
    void colour(Color&) { bytes += 4; }
    void str(std::string&) { bytes += 4; }
    void bits(bool&, bool&, const char*) { bytes += 1; }
    template <size_t N> void choice(std::string&, const char* const (&)[N], const char*) { bytes += 1; }
    template <class T, class Fn> void list(std::vector<T>&, const char*, Fn&&) { bytes += 4; }
};

template <class T, class Fn>
size_t smallest(Fn& each) {
    static const size_t n = [&] {
        Sizer s;
        T entry;
        each(s, entry);
        return s.bytes;
    }();
    return n;
}

class Writer {
public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) u8((v >> (8 * k)) & 0xFF);
    }

    template <class E> void enumeration(E v, E, const char*) { u8(static_cast<uint8_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 0; k < 8; ++k) u8((bits >> (8 * k)) & 0xFF);
    }
    void colour(Color c) {
        u8(c.r);
        u8(c.g);
        u8(c.b);
        u8(c.a);
    }
    void str(const std::string& s) {
        auto [it, added] = index_.try_emplace(s, static_cast<uint32_t>(strings_.size()));
        if (added) strings_.push_back(&it->first);
        u32(it->second);
    }
    void bits(bool a, bool b, const char*) { u8((a ? 1 : 0) | (b ? 2 : 0)); }
    template <size_t N> void choice(const std::string& v, const char* const (&names)[N], const char*) {
        uint8_t k = 0;
        for (uint8_t i = 0; i < N; ++i)
            if (v == names[i]) k = i;
        u8(k);
    }
    template <class T, class Fn> void list(const std::vector<T>& v, const char*, Fn&& each) {
        u32(static_cast<uint32_t>(v.size()));
        for (const T& e : v) each(*this, e);
    }

    // The string table, then what was written.
    std::string body() const {
        Writer table;
        table.u32(static_cast<uint32_t>(strings_.size()));
        for (const std::string* s : strings_) {
            table.u32(static_cast<uint32_t>(s->size()));
            table.out_.append(*s);
        }
        return table.out_ + out_;
    }
    const std::string& raw() const { return out_; }

private:
    std::string out_;
    std::unordered_map<std::string, uint32_t> index_;
    std::vector<const std::string*> strings_;
};

class Reader {
public:
    Reader(const unsigned char* p, size_t n) : start_(p), p_(p), end_(p + n) {}

    [[noreturn]] void damaged(const std::string& what) const {
        failAt(0, "damaged package: " + what + " (at byte " + std::to_string(kHeaderBytes + offset()) + ")",
               PackageErrorKind::Damaged);
    }

    template <class E> void enumeration(E& v, E last, const char* what) {
        uint8_t k = u8();
        if (k > static_cast<uint8_t>(last)) damaged(what);
        v = static_cast<E>(k);
    }
    void i32(int& v) { v = static_cast<int32_t>(u32()); }
    void f64(double& v) {
        need(8);
        uint64_t bits = 0;
        for (int k = 7; k >= 0; --k) bits = (bits << 8) | p_[k];
        p_ += 8;
        std::memcpy(&v, &bits, 8);
        if (!std::isfinite(v)) damaged("a number is not finite");
    }
    void colour(Color& c) {
        need(4);
        c = {p_[0], p_[1], p_[2], p_[3]};
        p_ += 4;
    }
    void str(std::string& s) {
        uint32_t k = u32();
        if (k >= strings_.size()) damaged("a string index is out of range");
        s = strings_[k];
    }
    void bits(bool& a, bool& b, const char* what) {
        uint8_t v = u8();
        if (v > 3) damaged(what);
        a = v & 1;
        b = v & 2;
    }
    template <size_t N> void choice(std::string& v, const char* const (&names)[N], const char* what) {
        uint8_t k = u8();
        if (k >= N) damaged(what);
        v = names[k];
    }
    template <class T, class Fn> void list(std::vector<T>& v, const char* what, Fn&& each) {
        uint32_t n = count(smallest<T>(each), what);
        v.clear();
        v.reserve(n);
        for (uint32_t k = 0; k < n; ++k) each(*this, v.emplace_back());
    }

    void readStrings() {
        uint32_t n = count(4, "strings");
        strings_.reserve(n);
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t len = u32();
            if (len > kMaxTextBytes) damaged("a string is too long");
            need(len);
            std::string_view s(reinterpret_cast<const char*>(p_), len);
            if (badUtf8At(s) != std::string_view::npos) damaged("a string is not UTF-8");
            strings_.emplace_back(s);
            p_ += len;
        }
    }
    bool atEnd() const { return p_ == end_; }

private:
    size_t offset() const { return static_cast<size_t>(p_ - start_); }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    void need(size_t n) const {
        if (left() < n) damaged("it ends early");
    }
    uint8_t u8() {
        need(1);
        return *p_++;
    }
    uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return v;
    }
    // A count whose entries, each at least `each` bytes, must fit in what is left.
    uint32_t count(size_t each, const char* what) {
        uint32_t n = u32();
        if (n > kMaxItems || static_cast<uint64_t>(n) * each > left())
            damaged(std::string("the count of ") + what + " (" + std::to_string(n) + ") does not fit");
        return n;
    }

    const unsigned char* start_;
    const unsigned char* p_;
    const unsigned char* end_;
    std::vector<std::string> strings_;
};

std::string hashOf(std::string_view body) {
    if (sodium_init() < 0) return std::string(kHashBytes, '\0');
    unsigned char h[kHashBytes];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(body.data()), body.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

}  // namespace

std::string compilePackage(const Package& pkg) {
    Writer w;
    visitPackage(w, pkg);
    std::string body = w.body();
    Writer h;
    for (char c : kMagic) h.u8(static_cast<uint8_t>(c));
    h.u16(kVersion);
    h.u16(0);
    h.u32(static_cast<uint32_t>(body.size()));
    std::string out = h.raw();
    out += hashOf(body);
    out += body;
    return out;
}

PackageResult readCompiledPackage(std::string_view bytes, std::string_view label, ReadOptions options) {
    PackageResult r;
    r.error.file = std::string(label);
    try {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        if (bytes.size() < kHeaderBytes || std::memcmp(p, kMagic, 4) != 0)
            failAt(0, bytes.empty() ? "the package is empty" : "not a compiled package (no VPKG header)",
                   PackageErrorKind::NotCompiled);
        uint16_t version = uint16_t(p[4] | p[5] << 8);
        uint16_t flags = uint16_t(p[6] | p[7] << 8);
        uint32_t length = uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 | uint32_t(p[11]) << 24;
        if (version != kVersion)
            failAt(0, "the package is in compiled format " + std::to_string(version) + "; this program reads format " +
                          std::to_string(kVersion),
                   PackageErrorKind::NewerFormat);
        if (flags != 0) failAt(0, "damaged package: unknown header flags", PackageErrorKind::Damaged);
        if (length != bytes.size() - kHeaderBytes)
            failAt(0, "damaged package: the header says " + std::to_string(length) + " bytes follow, but " +
                          std::to_string(bytes.size() - kHeaderBytes) + " do",
                   PackageErrorKind::Damaged);
        std::string_view body = bytes.substr(kHeaderBytes);
        if (options.verifyChecksum && hashOf(body) != bytes.substr(12, kHashBytes))
            failAt(0, "damaged package: the checksum does not match", PackageErrorKind::Checksum);
        Reader rd(reinterpret_cast<const unsigned char*>(body.data()), body.size());
        rd.readStrings();
        Package pkg;
        visitPackage(rd, pkg);
        if (!rd.atEnd()) rd.damaged("bytes follow the last sound");
        for (auto& s : pkg.symbols) s.package = pkg.name;
        for (auto& s : pkg.sounds) s.package = pkg.name;
        if (auto problem = validatePackage(pkg); !problem.empty())
            failAt(0, "damaged package: " + problem, PackageErrorKind::Damaged);
        r.package = std::move(pkg);
    } catch (const Failure& f) {
        r.error.kind = f.kind;
        r.error.message = f.message;
    } catch (const std::bad_alloc&) {
        r.error.kind = PackageErrorKind::OutOfMemory;
        r.error.message = "out of memory";
    }
    return r;
}

PackageResult readCompiledFile(const std::string& path) {
    FileRead file = readGameFile(path, kMaxPackageBytes);
    if (!file.ok()) return {std::nullopt, {PackageErrorKind::Unreadable, path, 0, "cannot read the package: " + file.why}};
    return readCompiledPackage(file.bytes, path);
}

}  // namespace vella

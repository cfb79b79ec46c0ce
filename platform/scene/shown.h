// What tells a renderer that the picture may have changed: one counter that
// every change to a clip's look moves on (a property set to a new value, a
// frame change, a text, a child added or removed). A renderer that drew at
// some revision skips the next display frame while the counter stands still.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/scene/symbol.h"

namespace vella {

namespace detail {
inline std::atomic<uint64_t> shownRevision{1};
}

inline uint64_t shownRevision() { return detail::shownRevision.load(std::memory_order_relaxed); }
inline void noteShownChange() { detail::shownRevision.fetch_add(1, std::memory_order_relaxed); }

// A clip property that reads like the plain value; setting it to a different
// value counts as a change to the picture.
template <class T>
class Shown {
public:
    Shown(T v = T()) : v_(v) {}
    Shown(const Shown&) = default;
    Shown& operator=(const Shown& o) { return *this = o.v_; }
    Shown& operator=(const T& v) {
        if (!(v_ == v)) {
            v_ = v;
            noteShownChange();
        }
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    Shown& operator+=(const T& d) { return *this = T(v_ + d); }
    Shown& operator-=(const T& d) { return *this = T(v_ - d); }
    Shown& operator*=(const T& d) { return *this = T(v_ * d); }
    Shown& operator/=(const T& d) { return *this = T(v_ / d); }

private:
    T v_;
};

// The drawings a clip's code made. Reading is free; any access that can
// change them counts as a change to the picture.
class DrawingList {
public:
    using Items = std::vector<Drawing>;
    DrawingList() = default;
    explicit DrawingList(Items items) : items_(std::move(items)) {}
    DrawingList(const DrawingList&) = default;
    DrawingList& operator=(const DrawingList& o) { return *this = o.items_; }
    DrawingList& operator=(Items items) {
        noteShownChange();
        items_ = std::move(items);
        return *this;
    }
    DrawingList& operator=(std::initializer_list<Drawing> items) { return *this = Items(items); }

    const Items& items() const { return items_; }
    Items& edit() {
        noteShownChange();
        return items_;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Drawing& operator[](size_t i) const { return items_[i]; }
    Drawing& operator[](size_t i) { return edit()[i]; }
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }
    const Drawing& back() const { return items_.back(); }
    Drawing& back() { return edit().back(); }
    void push_back(Drawing d) { edit().push_back(std::move(d)); }
    template <class... A>
    Drawing& emplace_back(A&&... a) { return edit().emplace_back(std::forward<A>(a)...); }
    void clear() {
        if (!items_.empty()) edit().clear();
    }

private:
    Items items_;
};

}  // namespace vella

#include "engine/level_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vella {

namespace {
using K = LevelState::Kind;

void range(std::vector<LevelState::Field>& out, const std::string& stem, int from, int to, K kind) {
    for (int k = from; k <= to; ++k) {
        std::string n = stem + std::to_string(k);
        out.push_back({n, n, kind, kind == K::Bool ? Value(false) : Value(0)});
    }
}
}  // namespace

LevelState::LevelState() {
    std::vector<Field> f;
    f.push_back({"timeCount", "timeCount", K::Int, 0, false, false, 0, kClockLimit});
    f.push_back({"currentlabel", "labelname", K::Label, "main1"});
    range(f, "puzzle", 1, 33, K::Int);
    range(f, "puzzle", 41, 45, K::Int);
    range(f, "ipuzzle", 1, 8, K::Int);
    range(f, "ipuzzle", 11, 15, K::Int);
    range(f, "puzzlesolved", 1, 20, K::Bool);
    range(f, "puzzlesolved", 91, 95, K::Int);
    range(f, "i_hit", 1, 22, K::Bool);
    range(f, "Gobj", 1, 5, K::Int);
    f.push_back({"Gobj10", "Gobj10", K::Int, 0});
    // The progress meter's step: the meter is 100 at most.
    f.push_back({"incval", "incval", K::Real, 10.0, false, false, 0, 100});
    f.push_back({"pcount", "pcount", K::Int, 0});
    f.push_back({"EneryObj1", "EneryObj1", K::Bool, false});
    f.push_back({"level_skip_check", "level_skip_check", K::Bool, false});
    range(f, "pickbag_obj", 1, 6, K::Bool);
    for (const char* n : {"arrShownHint", "invShownHint", "invFrameHint"})
        f.push_back({n, n, K::Array, Value(), false, true});
    // The tools this level took out of the bag; the shell's UseBagobj_Arr
    // is shared by every level, so the bag decides from this one.
    f.push_back({"UseBagobj_Arr", "UseBagobj_Arr", K::Array, Value(), false, true});
    for (const char* n : {"pickbagobj", "arrShownBGHint", "arrShownHint23", "takephotopush"})
        f.push_back({n, n, K::Array, Value(), true, true});
    f.push_back({"BgHint_id", "BgHint_id", K::Int, 1, true, true});
    for (auto& x : f) addField(std::move(x));
}

void LevelState::addField(Field f) {
    if (index_.count(f.name)) throw std::logic_error("level field " + f.name + " defined twice");
    index_[f.name] = fields_.size();
    Value v = f.kind == K::Array ? Value::newList() : f.start;
    fields_.push_back(std::move(f));
    values_.push_back(v);
}

const LevelState::Field* LevelState::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &fields_[it->second];
}

bool LevelState::isCounter(const std::string& name) const {
    const Field* f = find(name);
    return f && (f->kind == K::Int || f->kind == K::Bool);
}

void LevelState::unknown(const std::string& name) const {
    if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
        unknown_.push_back(name);
        std::fprintf(stderr, "[level] no state field named \"%s\"; ignored\n", name.c_str());
    }
}

Value LevelState::get(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) {
        unknown(name);
        return Value();
    }
    return values_[it->second];
}

Value LevelState::coerce(const Field& f, const Value& v, bool* ok) const {
    *ok = true;
    switch (f.kind) {
        case K::Int:
            if (auto i = v.getInt(); i && *i >= f.lo && *i <= f.hi) return *i;
            if (auto b = v.getBool()) return *b ? 1 : 0;
            break;
        case K::Bool:
            if (v.isBool()) return v;
            if (v.isNumeric()) return v.toNumber() != 0;
            break;
        case K::Real:
            if (auto d = v.getNumber(); d && std::isfinite(*d) && *d >= f.lo && *d <= f.hi) return *d;
            break;
        case K::Label:
            if (const std::string* t = v.getText(); t && !t->empty()) return *t;
            break;
        case K::Array:
            if (v.isList()) return v;
            break;
    }
    *ok = false;
    return f.kind == K::Array ? Value::newList() : f.start;
}

void LevelState::setLocal(const std::string& name, Value v) {
    auto it = index_.find(name);
    if (it == index_.end()) return unknown(name);
    const Field& f = fields_[it->second];
    bool ok;
    Value c = coerce(f, v, &ok);
    if (!ok && f.kind == K::Bool) c = v.truthy();
    values_[it->second] = c;
}

void LevelState::set(const std::string& name, Value v) {
    if (!index_.count(name)) return unknown(name);
    setLocal(name, std::move(v));
    const Field& f = fields_[index_.at(name)];
    data.set(f.key, values_[index_.at(name)]);
}

void LevelState::raise(const std::string& name) {
    const Field* f = find(name);
    if (!f) return unknown(name);
    if (f->kind == K::Bool) set(name, true);
    else set(name, num(name) + 1);
}

void LevelState::resets() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.resetKeeps) continue;
        values_[i] = f.kind == K::Array ? Value::newList() : f.start;
    }
}

void LevelState::sharedfun() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        Value v = data.get(f.key);
        if (f.onlyIfPresent && v.isUndefined()) continue;
        bool ok;
        Value c = coerce(f, v, &ok);
        if (!ok && f.onlyIfPresent) continue;
        values_[i] = c;
    }
}

}  // namespace vella

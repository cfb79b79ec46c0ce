// A level's saved state: the counters, flags and lists of its level class,
// each with a key of the same name in its LevelSave ("labelname" for
// currentlabel). A saved field is changed only together with its key, in the
// same step; scene actions and drop rules name a counter by its text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace vella {

class LevelState {
public:
    enum class Kind { Int, Bool, Real, Label, Array };
    struct Field {
        std::string name;
        std::string key;
        Kind kind;
        Value start;
        bool resetKeeps = false;   // resets leaves it as it is
        bool onlyIfPresent = false;  // sharedfun takes it only when the key is there
        // What an Int or Real field may hold: a value outside is taken as of
        // the wrong kind. By default what the level's int arithmetic holds.
        double lo = -kIntLimit, hi = kIntLimit;
    };
    static constexpr double kIntLimit = 1e9;
    // The level clock in seconds: far beyond any play, far from overflowing.
    static constexpr double kClockLimit = 1e9;

    LevelState();

    // The LevelSave the fields write through to (the holder's `data`).
    Value data = Value::newMap();

    // A level's own saved field, next to the template's.
    void addField(Field f);
    bool isField(const std::string& name) const { return index_.count(name) > 0; }
    bool isCounter(const std::string& name) const;  // an Int or Bool field
    const std::vector<Field>& fields() const { return fields_; }

    Value get(const std::string& name) const;
    int64_t num(const std::string& name) const { return get(name).toInt(); }
    bool flag(const std::string& name) const { return get(name).truthy(); }
    std::string text(const std::string& name) const { return get(name).toText(); }
    // Field and key together. A Bool field takes any value as its truth.
    void set(const std::string& name, Value v);
    // The field alone (a value the level keeps only while it is loaded).
    void setLocal(const std::string& name, Value v);
    // Raises a counter by one (a Bool field becomes true), field and key.
    void raise(const std::string& name);
    // A list field, shared with its key after a restore or a write.
    Value list(const std::string& name) const { return get(name); }

    // "saved" = "saved": a game in progress.
    void markSaved() { data.set("saved", "saved"); }
    bool hasSave() const { return data.has("saved"); }

    // Every field not kept by resets to its start value; writes no key.
    void resets();
    // Every field from its key; a key that is missing, of the wrong kind or
    // out of the field's range gives the field's start value (lists and the onlyIfPresent fields stay
    // as they are). Writes nothing.
    void sharedfun();

    // Names asked for that are no field (a level script's typo), each once.
    const std::vector<std::string>& unknownNames() const { return unknown_; }

private:
    void unknown(const std::string& name) const;
    mutable std::vector<std::string> unknown_;
    const Field* find(const std::string& name) const;
    Value coerce(const Field& f, const Value& v, bool* ok) const;
    std::vector<Field> fields_;
    std::map<std::string, size_t> index_;
    std::vector<Value> values_;
};

}  // namespace vella

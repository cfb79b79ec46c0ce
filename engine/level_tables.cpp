#include "engine/level_tables.h"

namespace vella {

bool holds(const AllOf& all, const FieldReader& value) {
    for (const Condition& c : all) {
        const int v = value(c.field);
        if (c.op == Condition::Op::AtLeast ? v < c.value : v >= c.value) return false;
    }
    return true;
}

bool holds(const AnyOf& any, const FieldReader& value) {
    for (const AllOf& all : any)
        if (holds(all, value)) return true;
    return false;
}

const HintChoice* chooseHint(const HintScript& script, const std::string& view, const FieldReader& value,
                             const StateReader& stateOf) {
    static const HintChoice scan = HintChoice::hubScan();
    const bool hub = view == script.hub;
    const std::vector<HintRow>* rows = &script.hubRows;
    if (!hub) {
        auto it = script.views.find(view);
        if (it == script.views.end()) return nullptr;
        rows = &it->second;
    }
    for (const HintRow& r : *rows)
        if (r.when.holds(value, stateOf)) return &r.hint;
    return hub ? &scan : nullptr;
}

}  // namespace vella

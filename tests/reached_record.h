// A save record of a returning player who has finished the levels before
// `level` and reached it, the language chosen once: written into a data
// folder before the game starts on it.
#pragma once

#include <string>

#include "platform/core/object_file.h"
#include "platform/core/value.h"

namespace vella::testing {

inline void writeRecordReaching(const std::string& dataDir, int level) {
    Value completed = Value::newMap(), reached = Value::newList();
    for (int n = 1; n <= level; ++n) {
        reached.push(n);
        if (n < level) completed.set("Game" + std::to_string(n), true);
    }
    Value record = Value::newMap({{"tcoin", 30},
                                  {"data", Value::newMap()},
                                  {"LangPanelSaw", true},
                                  {"arrWaitingRemove", reached},
                                  {"completed", completed}});
    // Past the first chapter, the chapters up to the level's own have been
    // opened with their cubes, and the map turns to the level's page.
    if (level > 5) {
        Value opened = Value::newList({Value("")});
        for (int k = 1; k <= (level - 1) / 5 + 1; ++k) opened.push(k);
        record.set("chapterArr", opened);
        record.set("chapterArr_lock", opened);
        record.set("ssst", level);
    }
    ObjectStore(dataDir).write("vellamora.conf", record);
}

}  // namespace vella::testing

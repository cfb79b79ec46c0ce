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
    // Every chapter up to the level's own is open (its cube spent).
    Value chapters = Value::newList({""});
    for (int k = 1; k <= (level + 4) / 5; ++k) chapters.push(k);
    ObjectStore(dataDir).write("vellamora.conf", Value::newMap({{"tcoin", 30},
                                                               {"data", Value::newMap()},
                                                               {"LangPanelSaw", true},
                                                               {"arrWaitingRemove", reached},
                                                               {"completed", completed},
                                                               {"chapterArr", chapters}}));
}

}  // namespace vella::testing

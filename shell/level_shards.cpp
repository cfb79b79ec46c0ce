// The shard half of ShellRecord: reading the ten shard files, storing a
// level's save, linking the shards of levels 1 to 50 into the record, and
// handing a level its save.
#include "shell/level_shards.h"

#include <cstdio>

#include "shell/save_record.h"

namespace vella {

namespace {

void trace(const std::string& line) { std::fprintf(stderr, "level shards: %s\n", line.c_str()); }

constexpr std::array<Value ShellRecord::*, 10> kShardFields = {
    &ShellRecord::Object1to10,  &ShellRecord::Object11to20, &ShellRecord::Object21to30, &ShellRecord::Object31to40,
    &ShellRecord::Object41to50, &ShellRecord::Object51to60, &ShellRecord::Object61to70, &ShellRecord::Object71to80,
    &ShellRecord::Object81to90, &ShellRecord::Object91to101,
};

bool inLevels(int level) { return level >= 1 && level <= kLastLevel; }

}  // namespace

Value* ShellRecord::shardFor(int level) {
    auto i = shardIndexFor(level);
    return i ? &(this->*kShardFields[*i]) : nullptr;
}

const char* ShellRecord::shardFileFor(int level) {
    auto i = shardIndexFor(level);
    return i ? kShardRanges[*i].file : nullptr;
}

void ShellRecord::readShardFiles() {
    for (size_t i = 0; i < kShardRanges.size(); ++i) {
        Value& shard = this->*kShardFields[i];
        shard = Value::newMap();
        const char* file = kShardRanges[i].file;
        std::erase(unreadable_, file);
        if (!store_) continue;
        if (!store_->exists(file)) {
            if (!store_->create(file)) trace(std::string("cannot create ") + file);
            continue;
        }
        FileRead found = store_->readFile(file);
        if (found.unreadable()) {
            unreadable_.push_back(file);
            trace(std::string(file) + " is there but cannot be read (" + found.why +
                  "); its levels start fresh in memory, and it is not written over");
            continue;
        }
        if (!found.ok()) continue;
        auto bytes = std::optional<std::string>(std::move(found.bytes));
        if (auto read = parseObjectBytes(*bytes)) {
            shard = *read;
        } else if (!bytes->empty()) {
            // The file is rewritten at the next save of its range; what it
            // held must not vanish with it.
            trace(std::string(file) + " is damaged; its levels start fresh");
            setAside(file, *bytes);
        }
    }
}

bool ShellRecord::recordCarries(size_t index) const {
    return kShardRanges[index].mirrored && sharedobj3.get(kShardRanges[index].field).sameRef(this->*kShardFields[index]);
}

void ShellRecord::writeShard(size_t index, const Value& save) {
    Value& shard = this->*kShardFields[index];
    if (save.isMap()) {
        if (inLevels(ssst)) {
            Game[ssst] = save;
            shard.set(gameKey(ssst), save);
        } else {
            trace("no current level to store a save for");
        }
    }
    // The record wins over the shard file at start-up, so it must never be
    // older than the file: write it first (a kill in between leaves the
    // record newer, which is what the next start reads).
    if (recordCarries(index)) MainStorage();
    const char* file = kShardRanges[index].file;
    if (leftAlone(file)) return saveFailed(SaveProblem::Unreadable);
    if (!store_ || !store_->write(file, shard)) {
        trace(std::string("writing ") + file + " failed; the next save of its levels writes it whole");
        writeFailed();
    }
}

void ShellRecord::Object1to10_storeData1(const Value& save) { writeShard(0, save); }
void ShellRecord::Object11to20_storeData11(const Value& save) { writeShard(1, save); }
void ShellRecord::Object21to30_storeData21(const Value& save) { writeShard(2, save); }
void ShellRecord::Object31to40_storeData31(const Value& save) { writeShard(3, save); }
void ShellRecord::Object41to50_storeData41(const Value& save) { writeShard(4, save); }
void ShellRecord::Object51to60_storeData51(const Value& save) { writeShard(5, save); }
void ShellRecord::Object61to70_storeData61(const Value& save) { writeShard(6, save); }
void ShellRecord::Object71to80_storeData71(const Value& save) { writeShard(7, save); }
void ShellRecord::Object81to90_storeData81(const Value& save) { writeShard(8, save); }
void ShellRecord::Object91to101_storeData91(const Value& save) { writeShard(9, save); }

void ShellRecord::storeData1(const Value& save) {
    if (save.isUndefined() || save.isNull()) return;
    if (!save.isMap()) {
        trace("a level save must be a map; nothing stored");
        return;
    }
    switch (shardIndexFor(ssst).value_or(kShardRanges.size())) {
        case 0: Object1to10_storeData1(save); break;
        case 1: Object11to20_storeData11(save); break;
        case 2: Object21to30_storeData21(save); break;
        case 3: Object31to40_storeData31(save); break;
        case 4: Object41to50_storeData41(save); break;
        case 5: Object51to60_storeData51(save); break;
        case 6: Object61to70_storeData61(save); break;
        case 7: Object71to80_storeData71(save); break;
        case 8: Object81to90_storeData81(save); break;
        case 9: Object91to101_storeData91(save); break;
        default: break;  // no current level: no shard
    }
    WriteGameData();
}

void ShellRecord::WriteGameData() {
    if (shellFrame() < kPreloaderFrame || ssst == 0) return;
    if (!arrWaitingRemove.contains(ssst) || levelCompleted(ssst)) return;
    auto index = shardIndexFor(ssst);
    if (!index || !kShardRanges[*index].mirrored) return;
    // The record wins over the shard file at start-up: a shard whose file
    // could not be read must not come to override it.
    if (leftAlone(kShardRanges[*index].file)) return;
    const bool linked = recordCarries(*index);
    sharedobj3.set(kShardRanges[*index].field, this->*kShardFields[*index]);
    // A fresh link reaches the file at once: from now on the record's copy is
    // the one a start-up believes.
    if (!linked) MainStorage();
}

Value ShellRecord::levelSaveInShard(int level) {
    Value* shard = shardFor(level);
    if (!shard) return {};
    Value save = shard->get(gameKey(level));
    return save.isMap() ? save : Value();
}

void ShellRecord::takeLevelSaveOnMap() {
    Value save = levelSaveInShard(ssst);
    if (save.isMap()) Game[ssst] = save;
}

Value ShellRecord::takeLevelSaveOnPage() {
    if (!inLevels(ssst)) return Value::newMap();
    Value save = levelSaveInShard(ssst);
    Game[ssst] = save.isMap() ? save : Value::newMap();
    return Game[ssst];
}

}  // namespace vella

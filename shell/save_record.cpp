#include "shell/save_record.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace vella {

const std::array<const char*, 25> ShellRecord::kLanguages = {
    "english", "arabic",  "french", "german",   "greek",      "italian", "polish", "portuguese", "russian",
    "turkish", "chineses", "chineseT", "danish", "japanese",  "korean",  "malay",  "spanish",    "swedish",
    "vietnamese", "dutch", "czech",  "Hindi",    "indonesia", "thai",    "hungarian"};

namespace {

void trace(const std::string& line) { std::fprintf(stderr, "save record: %s\n", line.c_str()); }

// ---- what a restored key may hold

// A number, or a text that holds one (surrounding blanks allowed).
std::optional<double> numberOf(const Value& v) {
    if (v.isNumeric()) return *v.getNumber();
    const std::string* s = v.getText();
    if (!s) return std::nullopt;
    const char* begin = s->c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return std::nullopt;
    return d;
}

// An integer field takes an integer, a real (cut to an integer, as the field
// type does) or a text holding a number ("7" restores as 7).
std::optional<int64_t> asInteger(const Value& v) {
    if (auto i = v.getInt()) return *i;
    auto d = numberOf(v);
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 9e18) return std::nullopt;
    return static_cast<int64_t>(*d);
}

std::optional<double> asReal(const Value& v) {
    auto d = numberOf(v);
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

bool isLanguageLabel(const std::string& s) {
    for (const char* label : ShellRecord::kLanguages)
        if (s == label) return true;
    return false;
}

bool isLanguageNumber(const std::string& s) {
    if (s.empty()) return true;
    if (s.size() > 2 || s[0] < '1' || s[0] > '9') return false;
    if (s.size() == 2 && (s[1] < '0' || s[1] > '9')) return false;
    int n = std::atoi(s.c_str());
    return n >= 1 && n <= 25;
}

using F = RecordField;
constexpr int64_t kMaxCount = kMaxRestoredCount;
Value emptyList() { return Value::newList(); }
Value blankFirstList() { return Value::newList({""}); }

}  // namespace

bool anyText(const std::string&) { return true; }

void RecordField::reset() const {
    std::visit(
        [](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, List>) *r.field = r.def();
            else if constexpr (std::is_same_v<T, Map>) r.put(Value::newMap());
            else *r.field = r.def;
        },
        rule);
}

bool RecordField::restore(const Value& v) const {
    return std::visit(
        [&](const auto& r) -> bool {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, Int>) {
                auto i = asInteger(v);
                if (!i || *i < r.lo || *i > r.hi) return false;
                *r.field = static_cast<int>(*i);
            } else if constexpr (std::is_same_v<T, Real>) {
                auto d = asReal(v);
                if (!d || *d < r.lo || *d > r.hi) return false;
                *r.field = *d;
            } else if constexpr (std::is_same_v<T, Bool>) {
                auto b = v.getBool();
                if (!b) return false;
                *r.field = *b;
            } else if constexpr (std::is_same_v<T, Text>) {
                const std::string* s = v.getText();
                if (!s || !r.ok(*s)) return false;
                *r.field = *s;
            } else if constexpr (std::is_same_v<T, List>) {
                if (!v.isList()) return false;
                *r.field = v;  // the record's own list: shared from now on
            } else {
                if (!v.isMap()) return false;
                r.put(v);
            }
            return true;
        },
        rule);
}

Value RecordField::value() const {
    return std::visit(
        [](const auto& r) -> Value {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, Map>) return r.get();
            else if constexpr (std::is_same_v<T, Int>) return r.asText && *r.asText ? Value(std::to_string(*r.field)) : Value(*r.field);
            else return Value(*r.field);
        },
        rule);
}

namespace {

bool present(const Value& v) { return !v.isUndefined() && !v.isNull(); }

// Lists and maps by reference, the rest by kind and value: a 7.0 the file
// held becomes the field's 7 at the next write.
bool sameStored(const Value& a, const Value& b) {
    if (a.isList() || a.isMap()) return a.sameRef(b);
    return a.isInt() == b.isInt() && a == b;
}

}  // namespace

ShellRecord::ShellRecord() {
    registerOwnFields();
    setRecordDefaults();
}

ShellRecord::ShellRecord(ObjectStore& store) : store_(&store) {
    registerOwnFields();
    setRecordDefaults();
}

// The shell's own keys (the parts add theirs). Not fields: the linked shard
// keys, which WriteGameData links, and a finished level's "Game<n>", which
// its completion files once.
void ShellRecord::registerOwnFields() {
    addFields({
        {"totalCoins", F::Int{&totalCoins, 0, kMaxCount, 30}},
        {"ssst", F::Int{&ssst, 0, kLastLevel, 0}},
        {"arrcurrentLevel", F::List{&arrcurrentLevel, emptyList}},
        {"arrWaitingRemove", F::List{&arrWaitingRemove, emptyList}},
        {"currarr", F::Int{&currarr, 1, kLastLevel, 1}},
        {"SstarCount", F::Int{&SstarCount, 0, kMaxCount, 0}},
        {"StarArray", F::List{&StarArray, newPaddedIdList}},
        {"levelComplete", F::Bool{&levelComplete, false}},
        {"lskipvar", F::Bool{&lskipvar, false}},
        {"chapterArr", F::List{&chapterArr, newPaddedIdList}},
        {"chapterArr_lock", F::List{&chapterArr_lock, newPaddedIdList}},
        {"totalCube", F::Int{&totalCube, 0, 1, 0}},
        {"SarrShownHint", F::List{&SarrShownHint, emptyList}},
        {"ZSarrShownHint", F::List{&ZSarrShownHint, emptyList}},
        {"SSKarrShownHint", F::List{&SSKarrShownHint, emptyList}},
        {"puzzCountArr", F::List{&puzzCountArr, blankFirstList}},
        {"puzzAllCount", F::Int{&puzzAllCount, 0, kMaxCount, 0}},
        {"Bagobj_Arr", F::List{&Bagobj_Arr, blankFirstList}},
        {"UseBagobj_Arr", F::List{&UseBagobj_Arr, blankFirstList}},
        {"sigil_count", F::List{&sigil_count, newPaddedIdList}},
        {"IsUpdateClicked", F::Bool{&IsUpdateClicked, false}},
        {"Language", F::Text{&Language, isLanguageLabel, "english"}},
        {"Langstr", F::Text{&Langstr, isLanguageNumber, ""}},
        {"LangPanelSaw", F::Bool{&LangPanelSaw, false}},
        {"effctsound", F::Bool{&effctsound, true}},
        {"bgsoundon", F::Bool{&bgsoundon, true}},
        {"ReadPrivacy", F::Bool{&ReadPrivacy, false}},
        {"SessionNumber", F::Int{&SessionNumber, 1, 5, 1}},
        {"GameOpened", F::Bool{&GameOpened, false}},
        {"IEntered", F::Bool{&IEntered, false}},
        {"Rate_Now", F::Bool{&Rate_Now, false}},
        {"starRating", F::Int{&starRating, 0, kMaxCount, 0}},
        {"level_open1", F::Bool{&level_open1, false}},
        // The balance as of the title's first entry and each level finished
        // (a cloud copy is known by it); a record has none before that entry.
        {"tcoin", F::Int{&tcoin, 0, kMaxCount, 30}, &IEntered},
        {"completed", F::Map{[this] { return CompletionMap(); }, [this](const Value& v) { sharedobj.set("data", v); }}},
        {"data", F::Map{[this] { return recordData; }, [this](const Value& v) { recordData = v; }}},
    });
}

void ShellRecord::addFields(std::vector<RecordField> fields) {
    for (auto& f : fields) {
        f.reset();
        fields_.push_back(std::move(f));
    }
}

Value ShellRecord::newPaddedIdList() {
    Value l = Value::newList({""});
    for (int i = 0; i < kLastLevel; ++i) l.push(0);
    return l;
}

void ShellRecord::setRecordDefaults() {
    sharedobj = Value::newMap({{"data", Value::newMap()}});
    sharedobj3 = Value::newMap();
    for (const auto& f : fields_) f.reset();
    fillRecord();
}

void ShellRecord::fillRecord() {
    for (const auto& f : fields_) {
        if (f.carriedWhile && !*f.carriedWhile) continue;
        Value v = f.value();
        if (!sameStored(sharedobj3.get(f.key), v)) sharedobj3.set(f.key, std::move(v));
    }
}

std::vector<std::string> ShellRecord::restoreFrom(const Value& record) {
    std::vector<std::string> refused;
    // Every record the game writes has its "data" (a refusal below erases it).
    const bool hasData = present(record.get("data"));
    auto refuse = [&](const std::string& key) {
        refused.push_back(key);
        // Gone from the record, as if never written: what the field holds
        // takes its place at the next write.
        sharedobj3.erase(key);
    };
    for (const auto& field : fields_) {
        Value v = record.get(field.key);
        if (present(v) && !field.restore(v)) refuse(field.key);
    }
    // A shard the record carries takes the place of the one read from its file.
    for (size_t i = 0; i < kShardRanges.size(); ++i) {
        if (!kShardRanges[i].mirrored) continue;
        Value shard = record.get(kShardRanges[i].field);
        if (!present(shard)) continue;
        if (shard.isMap()) *shardFor(kShardRanges[i].first) = shard;
        else refuse(kShardRanges[i].field);
    }
    if (!hasData) refused.push_back("data");
    // The level entry writes into the record's data map at once, not only
    // after the next write.
    if (!sharedobj3.get("data").isMap()) sharedobj3.set("data", recordData);
    return refused;
}

void ShellRecord::retriveDatas1() {
    refused_ = restoreFrom(sharedobj3);
    for (const auto& key : refused_) trace("kept the default of \"" + key + "\": the record's value does not fit");
}

void ShellRecord::loadRecord() {
    setRecordDefaults();
    refused_.clear();
    if (!store_) {
        trace("no private storage");
        return;
    }
    std::erase(unreadable_, kRecordFile);
    if (!store_->exists(kRecordFile)) {
        CreateFile();
        return;
    }
    FileRead file = store_->readFile(kRecordFile);
    if (file.unreadable()) {
        // The player's progress may be in there: nothing is written over it,
        // in this run, and nothing can be kept aside without reading it.
        unreadable_.push_back(kRecordFile);
        trace(std::string(kRecordFile) + " is there but cannot be read (" + file.why +
              "); playing on with defaults, and it is not written over");
        return;
    }
    std::optional<std::string> bytes;
    if (file.ok()) bytes = std::move(file.bytes);
    std::optional<Value> read = bytes ? parseObjectBytes(*bytes) : std::nullopt;
    if (read) {
        sharedobj3 = *read;
    } else if (bytes && !bytes->empty()) {
        trace(std::string(kRecordFile) + " cannot be read; starting from a fresh record");
    }
    const bool haveBytes = bytes && !bytes->empty();

    // A record that parses is the game's own, however early it was written:
    // one without "tcoin" (a start cut short before the title's first entry)
    // is restored key by key like any other, each missing key keeping its
    // default. Only values that do not fit have their bytes kept aside.
    if (read) {
        retriveDatas1();
        if (!refused_.empty() && haveBytes) setAside(kRecordFile, *bytes);
        return;
    }
    // Bytes that do not parse: kept aside, the file emptied, a fresh record.
    if (haveBytes) setAside(kRecordFile, *bytes);
    CreateFile();
}

void ShellRecord::MainStorage() {
    fillRecord();
    if (leftAlone(kRecordFile)) return saveFailed(SaveProblem::Unreadable);
    if (!store_ || !store_->write(kRecordFile, sharedobj3)) {
        trace("writing the record failed; the next save writes it whole");
        writeFailed();
    }
}

void ShellRecord::CreateFile() {
    if (leftAlone(kRecordFile)) return saveFailed(SaveProblem::Unreadable);
    if (!store_ || !store_->writeBytes(kRecordFile, "")) {
        trace("cannot empty the record file");
        writeFailed();
    }
}

void ShellRecord::writeFailed() {
    const int err = store_ ? store_->lastWriteError() : 0;
    if (err == ENOSPC || err == EDQUOT) saveFailed(SaveProblem::Full);
    else if (err == EROFS || err == EACCES || err == EPERM) saveFailed(SaveProblem::ReadOnly);
    else saveFailed(SaveProblem::Failed);
}

void ShellRecord::saveFailed(SaveProblem problem) {
    if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return;
    problems_.push_back(problem);
    savingFailed(problem);
}

bool ShellRecord::leftAlone(const std::string& file) const {
    return std::find(unreadable_.begin(), unreadable_.end(), file) != unreadable_.end();
}

bool ShellRecord::firstTitleEntry() {
    if (IEntered) return false;
    IEntered = true;
    tcoin = totalCoins;
    MainStorage();
    return true;
}

void ShellRecord::setAside(const std::string& file, const std::string& bytes) {
    const std::string aside = file + kSetAsideSuffix;
    if (store_ && store_->writeBytes(aside, bytes)) trace("kept the damaged bytes of " + file + " in " + aside);
    else trace("could not keep the damaged bytes of " + file + " aside");
}

}  // namespace vella

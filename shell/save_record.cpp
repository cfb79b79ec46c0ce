#include "shell/save_record.h"

#include <algorithm>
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

bool anyText(const std::string&) { return true; }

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

struct IntRule {
    int ShellRecord::*field;
    int64_t lo, hi;
};
struct RealRule {
    double ShellRecord::*field;
    double lo, hi;
};
struct BoolRule {
    bool ShellRecord::*field;
};
struct TextRule {
    std::string ShellRecord::*field;
    bool (*ok)(const std::string&);
};
struct ListRule {
    Value ShellRecord::*field;
};
struct Restored {
    const char* key;
    std::variant<IntRule, RealRule, BoolRule, TextRule, ListRule> rule;
};

using R = ShellRecord;
constexpr int64_t kMaxCount = INT_MAX;

// Every key the restore copies into its field, with what the field accepts.
// "completed" and the shard keys are handled on their own; "tcoin", "data",
// "GtaotalRtime" and the "Game<n>" keys are never restored.
const Restored kRestored[] = {
    {"totalCoins", IntRule{&R::totalCoins, 0, kMaxCount}},
    {"ssst", IntRule{&R::ssst, 0, kLastLevel}},
    {"arrcurrentLevel", ListRule{&R::arrcurrentLevel}},
    {"arrWaitingRemove", ListRule{&R::arrWaitingRemove}},
    {"currarr", IntRule{&R::currarr, 1, kLastLevel}},
    {"SstarCount", IntRule{&R::SstarCount, 0, kMaxCount}},
    {"StarArray", ListRule{&R::StarArray}},
    {"levelComplete", BoolRule{&R::levelComplete}},
    {"lskipvar", BoolRule{&R::lskipvar}},
    {"LearderValue", IntRule{&R::LearderValue, 0, 50}},
    {"chapterArr", ListRule{&R::chapterArr}},
    {"chapterArr_lock", ListRule{&R::chapterArr_lock}},
    {"totalCube", IntRule{&R::totalCube, 0, 1}},
    {"SarrShownHint", ListRule{&R::SarrShownHint}},
    {"ZSarrShownHint", ListRule{&R::ZSarrShownHint}},
    {"SSKarrShownHint", ListRule{&R::SSKarrShownHint}},
    {"puzzCountArr", ListRule{&R::puzzCountArr}},
    {"puzzAllCount", IntRule{&R::puzzAllCount, 0, kMaxCount}},
    {"Bagobj_Arr", ListRule{&R::Bagobj_Arr}},
    {"UseBagobj_Arr", ListRule{&R::UseBagobj_Arr}},
    {"AchieveCount", IntRule{&R::AchieveCount, 0, kMaxCount}},
    {"Arr_achieveFin", ListRule{&R::Arr_achieveFin}},
    {"Arr_isAchieve", ListRule{&R::Arr_isAchieve}},
    {"Arr_isAchieveGet", ListRule{&R::Arr_isAchieveGet}},
    {"Arr_hintUse", ListRule{&R::Arr_hintUse}},
    {"sigil_count", ListRule{&R::sigil_count}},
    {"sigil_collect", ListRule{&R::sigil_collect}},
    {"sigil_cliam", ListRule{&R::sigil_cliam}},
    {"StarBox_Count", IntRule{&R::StarBox_Count, 0, kMaxCount}},
    {"GsaveTime", RealRule{&R::GsaveTime, 0, 1e300}},
    {"GofferTimeFinish", BoolRule{&R::GofferTimeFinish}},
    {"isGiftBoxAvaiable", BoolRule{&R::isGiftBoxAvaiable}},
    {"IsUpdateClicked", BoolRule{&R::IsUpdateClicked}},
    {"RewardShown", BoolRule{&R::RewardShown}},
    {"claimstr", IntRule{&R::claimstr, 0, kMaxCount}},
    {"CloudCheck1", BoolRule{&R::CloudCheck1}},
    {"LastShownPromo", RealRule{&R::LastShownPromo, 0, 6}},
    {"CurChange", TextRule{&R::CurChange, anyText}},
    {"ReleasedLevels", TextRule{&R::ReleasedLevels, anyText}},
    {"Language", TextRule{&R::Language, isLanguageLabel}},
    {"Langstr", TextRule{&R::Langstr, isLanguageNumber}},
    {"LangPanelSaw", BoolRule{&R::LangPanelSaw}},
    {"effctsound", BoolRule{&R::effctsound}},
    {"bgsoundon", BoolRule{&R::bgsoundon}},
    {"ReadPrivacy", BoolRule{&R::ReadPrivacy}},
    {"SessionNumber", IntRule{&R::SessionNumber, 1, 5}},
    {"GameOpened", BoolRule{&R::GameOpened}},
    {"IEntered", BoolRule{&R::IEntered}},
    {"Rate_Now", BoolRule{&R::Rate_Now}},
    {"starRating", IntRule{&R::starRating, 0, kMaxCount}},
    {"level_open1", BoolRule{&R::level_open1}},
};

// Copies v into the field when it fits the rule; false leaves the field alone.
bool restoreOne(ShellRecord& r, const Restored& entry, const Value& v) {
    return std::visit(
        [&](const auto& rule) -> bool {
            using T = std::decay_t<decltype(rule)>;
            if constexpr (std::is_same_v<T, IntRule>) {
                auto i = asInteger(v);
                if (!i || *i < rule.lo || *i > rule.hi) return false;
                r.*rule.field = static_cast<int>(*i);
            } else if constexpr (std::is_same_v<T, RealRule>) {
                auto d = asReal(v);
                if (!d || *d < rule.lo || *d > rule.hi) return false;
                r.*rule.field = *d;
            } else if constexpr (std::is_same_v<T, BoolRule>) {
                auto b = v.getBool();
                if (!b) return false;
                r.*rule.field = *b;
            } else if constexpr (std::is_same_v<T, TextRule>) {
                const std::string* s = v.getText();
                if (!s || !rule.ok(*s)) return false;
                r.*rule.field = *s;
            } else {
                if (!v.isList()) return false;
                r.*rule.field = v;  // the record's own list: shared from now on
            }
            return true;
        },
        entry.rule);
}

bool present(const Value& v) { return !v.isUndefined() && !v.isNull(); }

}  // namespace

ShellRecord::ShellRecord() { setRecordDefaults(); }

ShellRecord::ShellRecord(ObjectStore& store) : store_(&store) { setRecordDefaults(); }

Value ShellRecord::newPaddedIdList() {
    Value l = Value::newList({""});
    for (int i = 0; i < kLastLevel; ++i) l.push(0);
    return l;
}

void ShellRecord::setRecordDefaults() {
    totalCoins = 30;
    ssst = 0;
    arrcurrentLevel = Value::newList();
    arrWaitingRemove = Value::newList();
    currarr = 1;
    SstarCount = 0;
    StarArray = newPaddedIdList();
    levelComplete = false;
    lskipvar = false;
    LearderValue = 0;
    chapterArr = newPaddedIdList();
    chapterArr_lock = newPaddedIdList();
    totalCube = 0;
    SarrShownHint = Value::newList();
    ZSarrShownHint = Value::newList();
    SSKarrShownHint = Value::newList();
    puzzCountArr = Value::newList({""});
    puzzAllCount = 0;
    Bagobj_Arr = Value::newList({""});
    UseBagobj_Arr = Value::newList({""});
    AchieveCount = 0;
    Arr_achieveFin = Value::newList();
    Arr_isAchieve = Value::newList();
    Arr_isAchieveGet = Value::newList();
    Arr_hintUse = Value::newList();
    sigil_count = newPaddedIdList();
    sigil_collect = newPaddedIdList();
    sigil_cliam = newPaddedIdList();
    StarBox_Count = 3;
    GsaveTime = 0;
    GofferTimeFinish = true;
    isGiftBoxAvaiable = false;
    GtaotalRtime = 86401;
    IsUpdateClicked = false;
    RewardShown = false;
    claimstr = 0;
    CloudCheck1 = false;
    LastShownPromo = 0;
    CurChange = "1";
    ReleasedLevels.clear();
    Language = "english";
    Langstr.clear();
    LangPanelSaw = false;
    effctsound = true;
    bgsoundon = true;
    ReadPrivacy = false;
    SessionNumber = 1;
    GameOpened = false;
    IEntered = false;
    Rate_Now = false;
    starRating = 0;
    level_open1 = false;

    sharedobj = Value::newMap({{"data", Value::newMap()}});
    sharedobj3 = Value::newMap({{"data", Value::newMap()}});
}

std::vector<std::string> ShellRecord::restoreFrom(const Value& record) {
    std::vector<std::string> refused;
    auto refuse = [&](const std::string& key) {
        refused.push_back(key);
        // Gone from the record, as if never written: the field's default is
        // what the next write stores, until the key's writer assigns it.
        sharedobj3.erase(key);
    };
    for (const auto& entry : kRestored) {
        Value v = record.get(entry.key);
        if (present(v) && !restoreOne(*this, entry, v)) refuse(entry.key);
    }
    if (Value done = record.get("completed"); present(done)) {
        if (done.isMap()) sharedobj.set("data", done);
        else refuse("completed");
    }
    // A shard the record carries takes the place of the one read from its file.
    for (size_t i = 0; i < kShardRanges.size(); ++i) {
        if (!kShardRanges[i].mirrored) continue;
        Value shard = record.get(kShardRanges[i].field);
        if (!present(shard)) continue;
        if (shard.isMap()) *shardFor(kShardRanges[i].first) = shard;
        else refuse(kShardRanges[i].field);
    }
    if (!record.get("data").isMap()) {
        sharedobj3.set("data", Value::newMap());
        refused.push_back("data");
    }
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

    if (read && present(sharedobj3.get("tcoin"))) {
        retriveDatas1();
        if (!refused_.empty() && haveBytes) setAside(kRecordFile, *bytes);
        return;
    }
    // Not valid: nothing restored, file emptied, the object read stays the
    // record in memory. Its shard keys were not restored, so keeping them
    // would later let stale level saves win over the shard files.
    if (read) trace(std::string(kRecordFile) + " holds no \"tcoin\"; nothing restored");
    if (haveBytes) setAside(kRecordFile, *bytes);
    for (const auto& range : kShardRanges)
        if (range.mirrored) sharedobj3.erase(range.field);
    if (!sharedobj3.get("data").isMap()) sharedobj3.set("data", Value::newMap());
    CreateFile();
}

void ShellRecord::MainStorage() {
    sharedobj3.set("totalCoins", totalCoins);
    if (leftAlone(kRecordFile)) return;
    if (!store_ || !store_->write(kRecordFile, sharedobj3)) trace("writing the record failed; the next save writes it whole");
}

void ShellRecord::CreateFile() {
    if (leftAlone(kRecordFile)) return;
    if (!store_ || !store_->writeBytes(kRecordFile, "")) trace("cannot empty the record file");
}

bool ShellRecord::leftAlone(const std::string& file) const {
    return std::find(unreadable_.begin(), unreadable_.end(), file) != unreadable_.end();
}

bool ShellRecord::firstTitleEntry() {
    if (IEntered) return false;
    IEntered = true;
    sharedobj3.set("IEntered", true);
    sharedobj3.set("tcoin", totalCoins);
    MainStorage();
    return true;
}

void ShellRecord::setAside(const std::string& file, const std::string& bytes) {
    const std::string aside = file + kSetAsideSuffix;
    if (store_ && store_->writeBytes(aside, bytes)) trace("kept the damaged bytes of " + file + " in " + aside);
    else trace("could not keep the damaged bytes of " + file + " aside");
}

}  // namespace vella

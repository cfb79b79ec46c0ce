#include "platform/core/settings.h"

#include <cstdio>

#include "platform/core/file_system.h"
#include "platform/core/json.h"

namespace vella {

namespace {

const std::string kAssets = "https://assets.example.invalid/";

}  // namespace

Settings::Settings()
    : remoteLevelFolder(kAssets + "vlm/levels/"),
      newReleaseFeed(kAssets + "promotion_assets/assets/NewReleaseAlert.xml"),
      promotionPackage(kAssets + "promotion_assets/assets/NewlyReleased-Land"),
      offerFeed(kAssets + "promotion_assets/multipleoffers/SeasonalOfferXML.xml"),
      comingSoonFeed(kAssets + "vlm2021/android_assets/Comingsoon.xml"),
      probeAddress("https://www.example.invalid/"),
      rewardedAdUnitId("rewarded-unit-placeholder"),
      leaderboardId("leaderboard-completed-levels"),
      appId("com.vellamora.escape"),
      storeScheme("market"),
      storePageTemplate("market://details?id={id}"),
      fallbackStoreLink("market://search?q=vellamora"),
      moreGamesPage("market://search?q=pub:Vellamora"),
      fallbackPromotionName("Vellamora"),
      supportAddress("support@example.invalid"),
      copyAddresses{"team@example.invalid"},
      socialPage("https://social.example.invalid/vellamora"),
      photoPage("https://photos.example.invalid/vellamora"),
      shortMessagePage("https://short.example.invalid/vellamora"),
      messagingLink("https://chat.example.invalid/send?text=Vellamora"),
      cloudProjectNumber("000000000000"),
      cloudProjectId("vellamora-placeholder"),
      cloudStorageBucket("vellamora-placeholder.example.invalid"),
      cloudAppId("app-placeholder"),
      cloudPackageName("com.vellamora.escape") {}

const std::vector<Settings::Key>& Settings::keys() {
    static const std::vector<Key> table = {
        {"levels.remoteFolder", &Settings::remoteLevelFolder, false},
        {"feeds.newRelease", &Settings::newReleaseFeed, false},
        {"feeds.promotionPackage", &Settings::promotionPackage, false},
        {"feeds.offers", &Settings::offerFeed, false},
        {"feeds.comingSoon", &Settings::comingSoonFeed, false},
        {"network.probeAddress", &Settings::probeAddress, false},
        {"packages.publicKey", &Settings::packagePublicKey, false},
        {"ads.rewardedUnitId", &Settings::rewardedAdUnitId, false},
        {"games.leaderboardId", &Settings::leaderboardId, false},
        {"fonts.folder", &Settings::fontFolder, false},
        {"store.appId", &Settings::appId, false},
        {"store.scheme", &Settings::storeScheme, false},
        {"store.pageTemplate", &Settings::storePageTemplate, false},
        {"store.fallbackLink", &Settings::fallbackStoreLink, false},
        {"store.moreGames", &Settings::moreGamesPage, false},
        {"promotion.fallbackName", &Settings::fallbackPromotionName, false},
        {"contact.supportAddress", &Settings::supportAddress, false},
        {"contact.copyAddresses", &Settings::copyAddresses, false},
        {"social.page", &Settings::socialPage, false},
        {"social.photos", &Settings::photoPage, false},
        {"social.shortMessages", &Settings::shortMessagePage, false},
        {"social.messaging", &Settings::messagingLink, false},
        {"cloud.projectNumber", &Settings::cloudProjectNumber, false},
        {"cloud.projectId", &Settings::cloudProjectId, false},
        {"cloud.storageBucket", &Settings::cloudStorageBucket, false},
        {"cloud.appId", &Settings::cloudAppId, false},
        {"cloud.packageName", &Settings::cloudPackageName, false},
        {"cloud.oauthClientIds", &Settings::cloudOAuthClientIds, true},
        {"cloud.apiKey", &Settings::cloudApiKey, true},
    };
    return table;
}

std::string Settings::redact(std::string_view secret) {
    if (secret.empty()) return "(empty)";
    return "(hidden, " + std::to_string(secret.size()) + " characters)";
}

std::string Settings::storePageFor(const std::string& id) const {
    std::string out = storePageTemplate;
    const std::string mark = "{id}";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + id.size()))
        out.replace(at, mark.size(), id);
    return out;
}

std::string Settings::describe() const {
    std::string out;
    for (const Key& k : keys()) {
        out += k.name;
        out += " = ";
        if (auto* s = std::get_if<std::string Settings::*>(&k.field)) {
            out += k.secret ? redact(this->*(*s)) : this->*(*s);
        } else {
            const auto& list = this->*std::get<std::vector<std::string> Settings::*>(k.field);
            out += "[";
            for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + (k.secret ? redact(list[i]) : list[i]);
            out += "]";
        }
        out += "\n";
    }
    return out;
}

Settings::LoadReport Settings::load(const std::string& path) {
    // Settings are a few kilobytes; anything near this is not a settings file.
    constexpr size_t kMaxSettingsBytes = 1 << 20;
    FileRead file = realFileSystem().read(path, kMaxSettingsBytes);
    if (!file.ok()) {
        LoadReport r;
        r.error = "cannot read " + path + ": " + file.why;
        std::fprintf(stderr, "settings: %s\n", r.error.c_str());
        return r;
    }
    return loadText(file.bytes, path);
}

Settings::LoadReport Settings::loadText(std::string_view json, const std::string& source) {
    LoadReport r;
    std::string why;
    auto j = parseJson(json, &why);
    if (!j || !j->is_object()) {
        r.error = source + ": " + (j ? "not a JSON object" : why);
        std::fprintf(stderr, "settings: %s\n", r.error.c_str());
        return r;
    }
    r.ok = true;
    auto warn = [&](std::string w) {
        std::fprintf(stderr, "settings: %s: %s\n", source.c_str(), w.c_str());
        r.warnings.push_back(std::move(w));
    };
    auto find = [](const std::string& name) -> const Key* {
        for (const Key& k : keys())
            if (name == k.name) return &k;
        return nullptr;
    };
    // Nested objects name their keys by path; values never go into warnings.
    std::vector<std::pair<std::string, const nlohmann::json*>> todo;
    for (auto it = j->begin(); it != j->end(); ++it) todo.emplace_back(it.key(), &it.value());
    while (!todo.empty()) {
        auto [name, v] = todo.back();
        todo.pop_back();
        const Key* k = find(name);
        if (!k) {
            if (v->is_object()) {
                for (auto it = v->begin(); it != v->end(); ++it) todo.emplace_back(name + "." + it.key(), &it.value());
            } else {
                warn("unknown setting \"" + name + "\" ignored");
            }
            continue;
        }
        if (auto* s = std::get_if<std::string Settings::*>(&k->field)) {
            if (!v->is_string()) {
                warn("\"" + name + "\" must be text; kept as before");
                continue;
            }
            this->*(*s) = v->get<std::string>();
        } else {
            bool texts = v->is_array();
            if (texts)
                for (const auto& e : *v) texts = texts && e.is_string();
            if (!texts) {
                warn("\"" + name + "\" must be a list of texts; kept as before");
                continue;
            }
            this->*std::get<std::vector<std::string> Settings::*>(k->field) = v->get<std::vector<std::string>>();
        }
    }
    return r;
}

}  // namespace vella

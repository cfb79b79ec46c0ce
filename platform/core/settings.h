// Every address, id and key the game talks to the outside with, in one place:
// defaults in code, the shipped data/settings.json layered over them, and a
// per-run file (--settings FILE) layered over that. The file is JSON objects
// nested by the dotted key names below ({"feeds": {"offers": "..."}}).
//
// The cloud API key and the OAuth client ids are secrets: never print them,
// use describe() or redact().
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vella {

struct Settings {
    // Remote content
    std::string remoteLevelFolder;  // levels.remoteFolder (a package name is appended)
    std::string newReleaseFeed;     // feeds.newRelease
    std::string promotionPackage;   // feeds.promotionPackage
    std::string offerFeed;          // feeds.offers
    std::string comingSoonFeed;     // feeds.comingSoon
    std::string probeAddress;       // network.probeAddress (reachability monitors)
    std::string packagePublicKey;   // packages.publicKey (hex Ed25519; empty: remote packages refused)

    // Services
    std::string rewardedAdUnitId;   // ads.rewardedUnitId
    std::string leaderboardId;      // games.leaderboardId

    // Fonts
    std::string fontFolder;  // fonts.folder (empty: the system's fonts)

    // Store
    std::string appId;                  // store.appId
    std::string storeScheme;            // store.scheme (the one non-https scheme links may use)
    std::string storePageTemplate;      // store.pageTemplate ("{id}" stands for the app id)
    std::string fallbackStoreLink;      // store.fallbackLink (promotion before its feed is in)
    std::string moreGamesPage;          // store.moreGames (the maker's other games)
    std::string fallbackPromotionName;  // promotion.fallbackName

    // Contact and social pages
    std::string supportAddress;              // contact.supportAddress
    std::vector<std::string> copyAddresses;  // contact.copyAddresses
    std::string socialPage;                  // social.page
    std::string photoPage;                   // social.photos
    std::string shortMessagePage;            // social.shortMessages
    std::string messagingLink;               // social.messaging

    // Cloud-services configuration
    std::string cloudProjectNumber;                // cloud.projectNumber
    std::string cloudProjectId;                    // cloud.projectId
    std::string cloudStorageBucket;                // cloud.storageBucket
    std::string cloudAppId;                        // cloud.appId
    std::string cloudPackageName;                  // cloud.packageName
    std::vector<std::string> cloudOAuthClientIds;  // cloud.oauthClientIds (secret)
    std::string cloudApiKey;                       // cloud.apiKey (secret)

    Settings();  // the defaults

    struct LoadReport {
        bool ok = false;                    // the file was read and was a JSON object
        std::string error;                  // why not
        std::vector<std::string> warnings;  // unknown keys, values of the wrong type (kept at their old value)
    };
    // Layers a file over the current values; a file that cannot be read or
    // parsed changes nothing. Warnings are also written to the log.
    LoadReport load(const std::string& path);
    LoadReport loadText(std::string_view json, const std::string& source = "settings");

    // The store page of this game, and of any app id.
    std::string storePage() const { return storePageFor(appId); }
    std::string storePageFor(const std::string& id) const;

    // Every setting as "key = value" lines, secrets redacted.
    std::string describe() const;
    static std::string redact(std::string_view secret);

    struct Key {
        const char* name;
        std::variant<std::string Settings::*, std::vector<std::string> Settings::*> field;
        bool secret;
    };
    static const std::vector<Key>& keys();
};

}  // namespace vella

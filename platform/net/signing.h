// Remote packages are trusted only after their Ed25519 detached signature
// (libsodium) checks out against the public key in the settings. Keys and
// signatures travel as hexadecimal text: a key file, a FILE.sig next to each
// package, the setting "packages.publicKey".
//
// VerifiedBytes can only be made by a successful check, so a loader that asks
// for it cannot be handed bytes that skipped verification.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http.h"

namespace vella {

struct PublicKey {
    std::array<uint8_t, 32> bytes{};
    static std::optional<PublicKey> fromText(std::string_view hex);
    std::string toText() const;
};

struct SecretKey {
    std::array<uint8_t, 64> bytes{};
    SecretKey() = default;
    SecretKey(const SecretKey&) = default;
    SecretKey& operator=(const SecretKey&) = default;
    ~SecretKey();  // wiped
    static std::optional<SecretKey> fromText(std::string_view hex);
    std::string toText() const;
};

struct KeyPair {
    PublicKey publicKey;
    SecretKey secretKey;
    static KeyPair generate();
};

// The signature of data as hexadecimal text (128 digits).
std::string signDetached(const Bytes& data, const SecretKey& key);
// True when signatureText (hex, surrounding whitespace allowed) is key's
// signature of exactly these bytes.
bool verifyDetached(const Bytes& data, std::string_view signatureText, const PublicKey& key);

class VerifiedBytes {
public:
    const Bytes& bytes() const { return bytes_; }
    Bytes take() && { return std::move(bytes_); }

private:
    friend std::optional<VerifiedBytes> verifyPackage(Bytes data, std::string_view signatureText,
                                                      const PublicKey& key, std::string* error);
    explicit VerifiedBytes(Bytes b) : bytes_(std::move(b)) {}
    Bytes bytes_;
};

// The bytes back as VerifiedBytes when the signature matches; otherwise
// nothing, with the reason in *error.
std::optional<VerifiedBytes> verifyPackage(Bytes data, std::string_view signatureText, const PublicKey& key,
                                           std::string* error = nullptr);

// Downloads URL and URL + ".sig" side by side, checks one against the other,
// and only then hands the bytes on. Every failure (either download, a
// missing signature, a bad signature, no key configured) arrives as one
// error text; nothing is handed on in that case.
class PackageFetcher {
public:
    struct Handlers {
        std::function<void(uint64_t received, uint64_t total)> progress;  // of the package itself
        std::function<void(VerifiedBytes)> verified;
        std::function<void(const std::string& error)> failed;
        // The package came but failed its check; unset: `failed` hears it.
        std::function<void(const std::string& error)> refused;
    };
    using FetchId = uint64_t;

    // keyText: the setting's hexadecimal public key; empty or malformed
    // means every package is refused.
    PackageFetcher(HttpClient& http, std::string_view keyText, HttpOptions packageOptions = HttpClient::downloadOptions());

    FetchId fetch(const Owner& owner, const std::string& url, Handlers handlers);
    void cancel(FetchId id);
    bool hasKey() const { return key_.has_value(); }

    static constexpr size_t kMaxSignatureBytes = 1024;

private:
    struct Fetch;
    HttpClient& http_;
    std::optional<PublicKey> key_;
    HttpOptions options_;
    std::map<FetchId, std::weak_ptr<Fetch>> fetches_;
    FetchId next_ = 1;
};

}  // namespace vella

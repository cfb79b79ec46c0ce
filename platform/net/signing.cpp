#include "platform/net/signing.h"

#include <sodium.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace vella {

namespace {

void ensureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    });
}

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Exactly N bytes from exactly 2N hex digits.
template <size_t N>
std::optional<std::array<uint8_t, N>> fromHex(std::string_view text) {
    text = trim(text);
    if (text.size() != 2 * N) return std::nullopt;
    std::array<uint8_t, N> out{};
    size_t len = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(out.data(), N, text.data(), text.size(), nullptr, &len, &end) != 0 || len != N ||
        end != text.data() + text.size())
        return std::nullopt;
    return out;
}

template <size_t N>
std::string toHex(const std::array<uint8_t, N>& bytes) {
    std::string out(2 * N + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), N);
    out.pop_back();
    return out;
}

}  // namespace

std::optional<PublicKey> PublicKey::fromText(std::string_view hex) {
    auto b = fromHex<32>(hex);
    if (!b) return std::nullopt;
    PublicKey k;
    k.bytes = *b;
    return k;
}

std::string PublicKey::toText() const { return toHex(bytes); }

SecretKey::~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }

std::optional<SecretKey> SecretKey::fromText(std::string_view hex) {
    auto b = fromHex<64>(hex);
    if (!b) return std::nullopt;
    SecretKey k;
    k.bytes = *b;
    sodium_memzero(b->data(), b->size());
    return k;
}

std::string SecretKey::toText() const { return toHex(bytes); }

KeyPair KeyPair::generate() {
    ensureSodium();
    KeyPair kp;
    crypto_sign_keypair(kp.publicKey.bytes.data(), kp.secretKey.bytes.data());
    return kp;
}

std::string signDetached(const Bytes& data, const SecretKey& key) {
    ensureSodium();
    std::array<uint8_t, crypto_sign_BYTES> sig{};
    crypto_sign_detached(sig.data(), nullptr, data.data(), data.size(), key.bytes.data());
    return toHex(sig);
}

bool verifyDetached(const Bytes& data, std::string_view signatureText, const PublicKey& key) {
    ensureSodium();
    auto sig = fromHex<crypto_sign_BYTES>(signatureText);
    if (!sig) return false;
    return crypto_sign_verify_detached(sig->data(), data.data(), data.size(), key.bytes.data()) == 0;
}

std::optional<VerifiedBytes> verifyPackage(Bytes data, std::string_view signatureText, const PublicKey& key,
                                           std::string* error) {
    auto fail = [&](const char* why) -> std::optional<VerifiedBytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!fromHex<crypto_sign_BYTES>(signatureText)) return fail("signature is not 128 hexadecimal digits");
    if (!verifyDetached(data, signatureText, key)) return fail("signature does not match the package");
    return VerifiedBytes(std::move(data));
}

// ---------------------------------------------------------------- fetcher

struct PackageFetcher::Fetch {
    HttpClient* http = nullptr;
    std::string url;
    Handlers handlers;
    PublicKey key;
    RequestId packageRequest = 0, signatureRequest = 0;
    std::optional<Bytes> package;
    std::optional<std::string> signature;
    // A failed signature waits for the package: when both fail, the
    // package's error is the one reported, whichever answers first.
    std::optional<std::string> signatureError;
    bool over = false;

    void stop() {
        over = true;
        http->cancel(packageRequest);
        http->cancel(signatureRequest);
    }
    void fail(const std::string& why) {
        if (over) return;
        stop();
        std::fprintf(stderr, "package %s refused: %s\n", url.c_str(), why.c_str());
        if (handlers.failed) handlers.failed(why);
    }
    void refuse(const std::string& why) {
        if (over || !handlers.refused) return fail(why);
        stop();
        std::fprintf(stderr, "package %s refused: %s\n", url.c_str(), why.c_str());
        handlers.refused(why);
    }
    void tryFinish() {
        if (over || !package) return;
        if (signatureError) return fail(*signatureError);
        if (!signature) return;
        std::string why;
        auto ok = verifyPackage(std::move(*package), *signature, key, &why);
        package.reset();
        if (!ok) {
            refuse(why);
            return;
        }
        over = true;
        if (handlers.verified) handlers.verified(std::move(*ok));
    }
};

PackageFetcher::PackageFetcher(HttpClient& http, std::string_view keyText, HttpOptions packageOptions)
    : http_(http), key_(PublicKey::fromText(keyText)), options_(packageOptions) {
    if (!key_) std::fprintf(stderr, "packages: no valid verification key is set; remote packages will be refused\n");
}

PackageFetcher::FetchId PackageFetcher::fetch(const Owner& owner, const std::string& url, Handlers handlers) {
    std::erase_if(fetches_, [](const auto& e) { return e.second.expired(); });
    const FetchId id = next_++;
    auto f = std::make_shared<Fetch>();
    f->http = &http_;
    f->url = url;
    f->handlers = std::move(handlers);
    if (!key_) {
        http_.defer(owner, [f] { f->fail("no package verification key is set"); });
        fetches_[id] = f;
        return id;
    }
    f->key = *key_;

    DownloadHandlers h;
    h.progress = [f](uint64_t n, uint64_t total) {
        if (!f->over && f->handlers.progress) f->handlers.progress(n, total);
    };
    h.done = [f](Bytes b) {
        f->package = std::move(b);
        f->tryFinish();
    };
    h.failed = [f](const HttpError& e) { f->fail("package download failed (" + e.message + ")"); };
    f->packageRequest = http_.download(owner, url, std::move(h), options_);

    HttpOptions sigOptions = HttpClient::textOptions();
    sigOptions.maxBytes = kMaxSignatureBytes;
    f->signatureRequest = http_.fetchText(
        owner, url + ".sig",
        [f](std::string text) {
            f->signature = std::move(text);
            f->tryFinish();
        },
        [f](const HttpError& e) {
            if (e.kind == HttpError::Kind::Status && e.status == 404) f->signatureError = "signature missing";
            else f->signatureError = "signature download failed (" + e.message + ")";
            f->tryFinish();
        },
        sigOptions);
    fetches_[id] = f;
    return id;
}

void PackageFetcher::cancel(FetchId id) {
    auto it = fetches_.find(id);
    if (it == fetches_.end()) return;
    if (auto f = it->second.lock()) f->stop();
    fetches_.erase(it);
}

}  // namespace vella

// HTTP on the event loop: small text files and byte downloads through
// libcurl's multi interface. Nothing here blocks: the main loop calls pump()
// every frame, and every callback runs from inside pump(). A transfer whose
// Owner has died is cancelled and never calls back.
//
// Remote addresses must be https; plain http is accepted only for loopback
// hosts (the tests' own server).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace vella {

using Bytes = std::vector<uint8_t>;
using RequestId = uint64_t;

struct HttpOptions {
    int64_t timeoutMs = 20000;         // the whole transfer
    int64_t connectTimeoutMs = 10000;
    size_t maxBytes = 1 << 20;         // a body beyond this is cut off with TooLarge
    bool headOnly = false;             // ask for the headers only (reachability probes)
};

struct HttpError {
    enum class Kind {
        Refused,   // the address was not accepted (bad form, not https)
        Network,   // no connection, DNS, TLS, broken transfer
        Timeout,
        Status,    // the server answered with a status of 400 or more
        TooLarge,  // the body went past HttpOptions::maxBytes
    };
    Kind kind = Kind::Network;
    long status = 0;  // the HTTP status when the server answered
    std::string message;
};

const char* toString(HttpError::Kind kind);

struct DownloadHandlers {
    // Bytes received so far and the announced total (0 when unknown).
    std::function<void(uint64_t received, uint64_t total)> progress;
    std::function<void(Bytes body)> done;
    std::function<void(const HttpError& error)> failed;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpOptions textOptions();      // 1 MiB, 20 s
    static HttpOptions downloadOptions();  // 64 MiB, 5 min

    RequestId fetchText(const Owner& owner, const std::string& url, std::function<void(std::string text)> done,
                        std::function<void(const HttpError& error)> failed, HttpOptions options = textOptions());
    RequestId download(const Owner& owner, const std::string& url, DownloadHandlers handlers,
                       HttpOptions options = downloadOptions());
    // Stops a transfer; it never calls back. Unknown ids are ignored.
    void cancel(RequestId id);
    bool isActive(RequestId id) const;
    size_t activeCount() const;

    // Runs fn at the next pump unless its owner has died by then.
    void defer(const Owner& owner, std::function<void()> fn);

    // Moves every transfer on without blocking and runs the callbacks that
    // are due: progress, then completions and failures.
    void pump();
    // Blocks up to timeoutMs until a transfer has something to do (tests and
    // command-line tools; the game never calls it). False when idle.
    bool wait(int timeoutMs);

    // Why an address would be refused, or nothing when it is accepted.
    static std::optional<std::string> checkAddress(const std::string& url);

private:
    struct Transfer;
    RequestId start(const Owner& owner, const std::string& url, DownloadHandlers handlers, HttpOptions options);
    void finish(Transfer& t, int curlCode);
    void removeTransfer(RequestId id);

    void* multi_ = nullptr;  // CURLM*
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    struct Deferred {
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred_;
    RequestId next_ = 1;
};

}  // namespace vella

#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace vella {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // A numeric 127.x.x.x only: "127.example.invalid" is a name like any other.
    if (host.rfind("127.", 0) != 0) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

struct UrlParts {
    std::string scheme, host;
};

std::optional<UrlParts> splitUrl(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlParts> out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            out = UrlParts{lower(scheme), lower(host)};
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return out;
}

}  // namespace

const char* toString(HttpError::Kind kind) {
    switch (kind) {
        case HttpError::Kind::Refused: return "refused";
        case HttpError::Kind::Network: return "network";
        case HttpError::Kind::Timeout: return "timeout";
        case HttpError::Kind::Status: return "status";
        case HttpError::Kind::TooLarge: return "too large";
    }
    return "?";
}

struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::weak_ptr<void> owner;
    DownloadHandlers handlers;
    HttpOptions options;
    Bytes body;
    uint64_t reported = UINT64_MAX;
    bool tooLarge = false;
    bool finished = false;
    std::optional<HttpError> error;
    char errbuf[CURL_ERROR_SIZE] = {};

    static size_t onWrite(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t len = size * count;
        if (t->body.size() + len > t->options.maxBytes) {
            t->tooLarge = true;
            return 0;  // anything short of len aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + len);
        return len;
    }
};

HttpClient::HttpClient() {
    globalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [id, t] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpOptions HttpClient::textOptions() { return HttpOptions{}; }

HttpOptions HttpClient::downloadOptions() {
    HttpOptions o;
    o.maxBytes = size_t(64) << 20;
    o.timeoutMs = 5 * 60 * 1000;
    return o;
}

std::optional<std::string> HttpClient::checkAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return "address holds spaces or control characters";
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return "not an absolute address";
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "https" && scheme != "http") return "scheme \"" + scheme + "\" is refused";
    auto parts = splitUrl(url);
    if (!parts || parts->host.empty()) return "not a valid address";
    if (scheme == "http" && !isLoopbackHost(parts->host)) return "plain http is refused for remote hosts";
    return std::nullopt;
}

RequestId HttpClient::fetchText(const Owner& owner, const std::string& url, std::function<void(std::string)> done,
                                std::function<void(const HttpError&)> failed, HttpOptions options) {
    DownloadHandlers h;
    h.done = [done = std::move(done)](Bytes body) {
        if (done) done(std::string(body.begin(), body.end()));
    };
    h.failed = std::move(failed);
    return start(owner, url, std::move(h), options);
}

RequestId HttpClient::download(const Owner& owner, const std::string& url, DownloadHandlers handlers,
                               HttpOptions options) {
    return start(owner, url, std::move(handlers), options);
}

RequestId HttpClient::start(const Owner& owner, const std::string& url, DownloadHandlers handlers,
                            HttpOptions options) {
    auto t = std::make_unique<Transfer>();
    t->id = next_++;
    t->url = url;
    t->owner = owner.token();
    t->handlers = std::move(handlers);
    t->options = options;
    const RequestId id = t->id;

    auto refuse = [&](HttpError::Kind kind, std::string why) {
        std::fprintf(stderr, "http: %s refused: %s\n", url.c_str(), why.c_str());
        t->finished = true;
        t->error = HttpError{kind, 0, std::move(why)};
        transfers_.emplace(id, std::move(t));
        return id;
    };

    if (auto why = checkAddress(url)) return refuse(HttpError::Kind::Refused, *why);
    CURL* e = curl_easy_init();
    if (!e) return refuse(HttpError::Kind::Network, "cannot create a transfer");
    t->easy = e;
    const bool plain = lower(url).rfind("http:", 0) == 0;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    // A redirect may never step down to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(options.timeoutMs, 1)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<int64_t>(options.connectTimeoutMs, 1)));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vellamora");
    if (options.headOnly) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Cancelling or closing leaves a name lookup still in flight behind
    // instead of waiting for it, on the event thread, up to the resolver's timeout.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t->easy = nullptr;
        return refuse(HttpError::Kind::Network, "cannot start the transfer");
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

void HttpClient::removeTransfer(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
        curl_easy_cleanup(it->second->easy);
    }
    transfers_.erase(it);
}

void HttpClient::cancel(RequestId id) { removeTransfer(id); }

bool HttpClient::isActive(RequestId id) const { return transfers_.count(id) > 0; }

size_t HttpClient::activeCount() const { return transfers_.size(); }

void HttpClient::defer(const Owner& owner, std::function<void()> fn) {
    deferred_.push_back({owner.token(), std::move(fn)});
}

void HttpClient::finish(Transfer& t, int code) {
    t.finished = true;
    auto fail = [&](HttpError::Kind kind, long status, std::string message) {
        t.error = HttpError{kind, status, std::move(message)};
    };
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        fail(HttpError::Kind::TooLarge, status, "larger than " + std::to_string(t.options.maxBytes) + " bytes");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        fail(HttpError::Kind::Timeout, status, "timed out after " + std::to_string(t.options.timeoutMs) + " ms");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        fail(HttpError::Kind::Refused, status, "redirected to a refused scheme");
    } else if (code != CURLE_OK) {
        std::string why = t.errbuf[0] ? t.errbuf : curl_easy_strerror(static_cast<CURLcode>(code));
        fail(HttpError::Kind::Network, status, why);
    } else if (status >= 400) {
        fail(HttpError::Kind::Status, status, "HTTP " + std::to_string(status));
    }
    if (t.error) t.body.clear();
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
}

void HttpClient::pump() {
    auto* multi = static_cast<CURLM*>(multi_);

    // Transfers of owners that died are dropped before they can do more work.
    std::vector<RequestId> dead;
    for (auto& [id, t] : transfers_)
        if (t->owner.expired()) dead.push_back(id);
    for (RequestId id : dead) removeTransfer(id);

    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE) done.emplace_back(m->easy_handle, m->data.result);
    for (auto& [easy, code] : done) {
        void* p = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &p);
        if (p) finish(*static_cast<Transfer*>(p), code);
    }

    // Callbacks may start, cancel or finish transfers: work from a snapshot
    // of ids and look each one up again.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& d : deferred)
        if (!d.owner.expired() && d.fn) d.fn();

    std::vector<RequestId> ids;
    for (auto& [id, t] : transfers_) ids.push_back(id);
    for (RequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        if (t.owner.expired() || t.error || !t.handlers.progress) continue;
        const uint64_t received = t.body.size();
        if (received == t.reported || (received == 0 && !t.finished)) continue;
        t.reported = received;
        curl_off_t length = -1;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const uint64_t total = length > 0 ? static_cast<uint64_t>(length) : 0;
        auto fn = t.handlers.progress;  // the call may cancel and free the transfer
        fn(received, total);
    }

    for (RequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || !it->second->finished) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        if (t->owner.expired()) continue;
        if (t->error) {
            if (t->handlers.failed) t->handlers.failed(*t->error);
        } else if (t->handlers.done) {
            t->handlers.done(std::move(t->body));
        }
    }
}

bool HttpClient::wait(int timeoutMs) {
    if (!deferred_.empty()) return true;
    bool any = false;
    for (auto& [id, t] : transfers_) {
        if (t->finished) return true;
        any = true;
    }
    if (!any) return false;
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(timeoutMs, 0), &fds);
    return true;
}

}  // namespace vella

// A tiny HTTP/1.1 server on 127.0.0.1 for the network tests: real sockets on
// a thread of its own, one route table, one connection per request.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http.h"

namespace vella::testing {

struct Route {
    int status = 200;
    std::string body;
    bool sendLength = true;  // false: the body ends when the connection closes
    size_t chunkBytes = 0;   // send the body in pieces of this size (0: at once)
    int chunkDelayMs = 0;
    bool stall = false;      // send nothing and hold the connection open
};

class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mu_);
            workers.swap(workers_);
        }
        for (auto& t : workers) t.join();
        ::close(fd_);
    }

    void route(const std::string& path, Route r) {
        std::lock_guard lock(mu_);
        routes_[path] = std::move(r);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int hits(const std::string& path) const {
        std::lock_guard lock(mu_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

    // A loopback port that nothing listens on.
    static Route stalled() {
        Route r;
        r.stall = true;
        return r;
    }

    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(mu_);
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    bool sendAll(int c, const char* p, size_t n) {
        while (n > 0) {
            ssize_t w = ::send(c, p, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            p += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }

    void serve(int c) {
        std::string req;
        char buf[2048];
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536 && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        const bool head = req.rfind("HEAD ", 0) == 0;
        size_t s1 = req.find(' '), s2 = req.find(' ', s1 + 1);
        std::string path = s1 == std::string::npos || s2 == std::string::npos ? "" : req.substr(s1 + 1, s2 - s1 - 1);
        Route r;
        {
            std::lock_guard lock(mu_);
            ++hits_[path];
            auto it = routes_.find(path);
            if (it == routes_.end()) r = Route{404, "not found"};
            else r = it->second;
        }
        if (r.stall) {
            while (!stop_) {
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) break;  // client gave up
            }
            ::close(c);
            return;
        }
        std::string h = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        if (r.sendLength) h += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        h += "\r\n";
        bool ok = sendAll(c, h.data(), h.size());
        if (!head) {
            size_t step = r.chunkBytes ? r.chunkBytes : r.body.size();
            for (size_t at = 0; ok && at < r.body.size() && !stop_; at += step) {
                ok = sendAll(c, r.body.data() + at, std::min(step, r.body.size() - at));
                if (r.chunkDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(r.chunkDelayMs));
            }
        }
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mu_;
    std::vector<std::thread> workers_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

// Pumps the client on this thread until done() holds or the wait runs out.
template <class Done>
bool pumpUntil(HttpClient& http, Done done, int limitMs = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (!http.wait(10)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.pump();
    }
    return true;
}

}  // namespace vella::testing

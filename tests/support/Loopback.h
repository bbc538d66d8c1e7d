#pragma once
// Loopback helpers for web tests: an HTTP server on a free port, a raw
// listener that records the bytes of one request, and a frame pump that runs
// main-thread work until a condition holds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/MainThread.h"

namespace TestSupport {

// Runs posted main-thread work until done() holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Engine::MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Keeps pumping for a while (to see that nothing more arrives).
inline void PumpFor(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        Engine::MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A cpp-httplib server on 127.0.0.1 and a free port, stopped on destruction.
class LoopbackServer {
public:
    httplib::Server server;

    // Routes are added to `server` before Start.
    int Start() {
        // One request per connection: stopping never waits on an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    ~LoopbackServer() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int port_ = 0;
    std::thread thread_;
};

// A listening socket on a free loopback port. With a reply, it accepts one
// connection, records the request's bytes (head and a Content-Length body)
// and answers; without one it never accepts, so clients connect and then
// hear nothing: a host that does not answer.
class RawListener {
public:
    explicit RawListener(std::string reply = "") : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (!reply_.empty()) thread_ = std::thread([this] { ServeOne(); });
    }
    ~RawListener() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The bytes of the request, once `received()` is true.
    const std::string& request() const { return request_; }
    bool received() const { return received_.load(); }

private:
    void ServeOne() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string data;
        char buf[4096];
        size_t expected = std::string::npos;
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            auto headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            if (expected == std::string::npos) {
                size_t length = 0;
                auto pos = data.find("Content-Length: ");
                if (pos != std::string::npos && pos < headEnd) length = std::stoul(data.substr(pos + 16));
                expected = headEnd + 4 + length;
            }
            if (data.size() >= expected) break;
        }
        request_ = data;
        received_.store(true);
        ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::string reply_;
    std::string request_;
    std::atomic<bool> received_{false};
    std::thread thread_;
};

}  // namespace TestSupport

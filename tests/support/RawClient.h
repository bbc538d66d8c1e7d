#pragma once
// A bare TCP client for tests that must send what no HTTP library would:
// half a header, a header line at a time, a body that never ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace TestSupport {

class RawClient {
public:
    // `from`: the loopback address to connect from (any of 127.0.0.0/8), so
    // that one test can play several peers.
    explicit RawClient(int port, const char* from = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the peer has gone.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return fd_ >= 0;
    }
    // Whatever arrives within the time, up to the peer closing.
    std::string Receive(double seconds) {
        std::string out;
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (fd_ >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closedByPeer_ = true;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
            // One whole reply without a body, or with all of it, is enough.
            auto end = out.find("\r\n\r\n");
            if (end != std::string::npos) {
                auto cl = out.find("Content-Length: ");
                size_t length = cl != std::string::npos && cl < end ? std::stoul(out.substr(cl + 16)) : 0;
                if (out.size() >= end + 4 + length) break;
            }
        }
        return out;
    }
    // Whether the peer closed the connection within the time.
    bool ClosedWithin(double seconds) {
        Receive(seconds);
        return closedByPeer_;
    }
    // "HTTP/1.1 401 ..." -> 401; 0 without a reply.
    static int Status(const std::string& reply) {
        return reply.rfind("HTTP/1.1 ", 0) == 0 && reply.size() >= 12 ? std::stoi(reply.substr(9, 3)) : 0;
    }

private:
    int fd_ = -1;
    bool closedByPeer_ = false;
};

}  // namespace TestSupport

#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace LumoraBackend {

using Clock = std::chrono::steady_clock;
constexpr uint64_t kWakeEvent = ~uint64_t{0};

namespace {

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int MillisUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60 * 1000));
}

void AddressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                  : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ip.clear();
    port = 0;
    if (rc != 0) return;
    char text[INET6_ADDRSTRLEN] = {0};
    if (addr.ss_family == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// Per worker thread: what the request being served has come to.
struct RequestFlags {
    bool closeAfter = false;
    bool tooLarge = false;
};
thread_local RequestFlags t_request;

}  // namespace

struct GuardedServer::Connection {
    int fd = -1;
    std::string buffer;  // received, not yet taken by a request
    size_t taken = 0;
    Clock::time_point deadline;
    size_t served = 0;

    size_t Pending() const { return buffer.size() - taken; }
    // Whether the bytes waiting hold a whole request header.
    bool HasHeader() const {
        std::string_view rest(buffer.data() + taken, Pending());
        return rest.find("\r\n\r\n") != std::string_view::npos || rest.find("\n\n") != std::string_view::npos;
    }
    void Compact() {
        if (taken == 0) return;
        buffer.erase(0, taken);
        taken = 0;
    }
    // Reads what the socket has without waiting; false when the peer is gone.
    bool Drain(size_t limit) {
        char chunk[16 * 1024];
        while (Pending() < limit) {
            ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                buffer.append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        return true;
    }
};

namespace {

// httplib's view of one request on a connection: reads come from the
// connection's buffer first, then from the socket until the request's
// deadline; no more than the request's byte budget is handed out.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(GuardedServer::Connection& c, const ServerLimits& limits)
        : c_(c), limits_(limits), deadline_(After(limits.bodySeconds)),
          budget_(limits.maxHeaderBytes + limits.maxBodyBytes + 64 * 1024) {}

    bool failed() const { return failed_; }

    bool is_readable() const override { return c_.Pending() > 0 || Wait(POLLIN, deadline_); }
    bool is_writable() const override { return Wait(POLLOUT, After(limits_.writeSeconds)); }

    ssize_t read(char* ptr, size_t size) override {
        if (size == 0) return 0;
        if (c_.Pending() == 0 && !Fill()) return -1;
        size_t n = std::min({size, c_.Pending(), budget_ - used_});
        if (n == 0) {
            // More than any request of ours may hold: refuse the rest.
            t_request.tooLarge = true;
            failed_ = true;
            return -1;
        }
        std::memcpy(ptr, c_.buffer.data() + c_.taken, n);
        c_.taken += n;
        used_ += n;
        if (c_.taken == c_.buffer.size()) {
            c_.buffer.clear();
            c_.taken = 0;
        }
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        const auto deadline = After(limits_.writeSeconds);
        while (sent < size) {
            ssize_t n = ::send(c_.fd, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Wait(POLLOUT, deadline)) continue;
            failed_ = true;
            return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(c_.fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(c_.fd, false, ip, port); }
    socket_t socket() const override { return c_.fd; }

private:
    bool Wait(short events, Clock::time_point deadline) const {
        for (;;) {
            pollfd p{c_.fd, events, 0};
            int rc = ::poll(&p, 1, MillisUntil(deadline));
            if (rc < 0 && errno == EINTR) continue;
            return rc > 0 && (p.revents & events);
        }
    }
    bool Fill() {
        c_.Compact();
        for (;;) {
            if (!Wait(POLLIN, deadline_)) break;
            char chunk[16 * 1024];
            ssize_t n = ::recv(c_.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                c_.buffer.append(chunk, static_cast<size_t>(n));
                return true;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            break;
        }
        failed_ = true;
        return false;
    }

    GuardedServer::Connection& c_;
    const ServerLimits& limits_;
    Clock::time_point deadline_;
    size_t budget_;
    size_t used_ = 0;
    bool failed_ = false;
};

// Connections are handed over on the accepting thread itself: that only
// queues them for the waiting loop.
class HandOver : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

}  // namespace

GuardedServer::GuardedServer(ServerLimits limits) : limits_(limits) {
    new_task_queue = [] { return new HandOver; };
    set_payload_max_length(limits_.maxBodyBytes);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeEvent;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
    waiter_ = std::thread([this] { WaitLoop(); });
    for (int i = 0; i < std::max(1, limits_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

GuardedServer::~GuardedServer() { Shutdown(); }

void GuardedServer::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ && !waiter_.joinable()) return;
        stop_ = true;
    }
    uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
    ready_.notify_all();
    if (waiter_.joinable()) waiter_.join();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : arriving_) ::close(c->fd);
    for (auto& c : work_) ::close(c->fd);
    arriving_.clear();
    work_.clear();
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
    epoll_ = wake_ = -1;
}

void GuardedServer::RaiseBacklog(int backlog) {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
}

void GuardedServer::CloseAfterReply() { t_request.closeAfter = true; }
bool GuardedServer::BodyTooLarge() { return t_request.tooLarge; }

bool GuardedServer::process_and_close_socket(socket_t sock) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || open_ >= limits_.maxConnections) {
            ::close(sock);
            return false;
        }
        ++open_;
    }
    // Replies go out as soon as they are written, not after the client's delayed ACK.
    int one = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = sock;
    c->deadline = After(limits_.headerSeconds);
    // A quick client's header is often here already: straight to a worker.
    switch (Triage(*c)) {
        case Readiness::Ready: {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                work_.push_back(std::move(c));
            }
            ready_.notify_one();
            break;
        }
        case Readiness::Waiting: Park(std::move(c)); break;
        case Readiness::Refused: Close(std::move(c)); break;
    }
    return true;
}

GuardedServer::Readiness GuardedServer::Triage(Connection& c) {
    bool alive = c.Drain(limits_.maxHeaderBytes + 1);
    if (c.HasHeader()) return Readiness::Ready;
    if (alive && c.Pending() <= limits_.maxHeaderBytes) return Readiness::Waiting;
    if (alive) {
        static const char tooLarge[] =
            "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        (void)!::send(c.fd, tooLarge, sizeof tooLarge - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return Readiness::Refused;
}

void GuardedServer::Park(std::unique_ptr<Connection> c) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) {
            ::close(c->fd);
            --open_;
            return;
        }
        arriving_.push_back(std::move(c));
    }
    uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

void GuardedServer::Close(std::unique_ptr<Connection> c) {
    ::close(c->fd);
    std::lock_guard<std::mutex> lock(mutex_);
    --open_;
}

void GuardedServer::WaitLoop() {
    std::map<int, std::unique_ptr<Connection>> waiting;
    auto toWorkers = [&](std::unique_ptr<Connection> c) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_.push_back(std::move(c));
        }
        ready_.notify_one();
    };
    auto drop = [&](int fd) {
        auto it = waiting.find(fd);
        if (it == waiting.end()) return;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        auto c = std::move(it->second);
        waiting.erase(it);
        Close(std::move(c));
    };
    std::vector<epoll_event> events(256);
    auto lastSweep = Clock::now();
    for (;;) {
        int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
        std::vector<std::unique_ptr<Connection>> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
            arrived.swap(arriving_);
        }
        for (auto& c : arrived) {
            // A pipelined request may be waiting in the buffer already.
            if (c->HasHeader()) {
                toWorkers(std::move(c));
                continue;
            }
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP;
            ev.data.u64 = static_cast<uint64_t>(c->fd);
            if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, c->fd, &ev) != 0) {
                Close(std::move(c));
                continue;
            }
            int fd = c->fd;
            waiting[fd] = std::move(c);
        }
        for (int i = 0; i < n; ++i) {
            if (events[static_cast<size_t>(i)].data.u64 == kWakeEvent) {
                uint64_t count = 0;
                while (::read(wake_, &count, sizeof count) > 0) {
                }
                continue;
            }
            int fd = static_cast<int>(events[static_cast<size_t>(i)].data.u64);
            auto it = waiting.find(fd);
            if (it == waiting.end()) continue;
            Readiness readiness = Triage(*it->second);
            if (readiness == Readiness::Ready) {
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                auto ready = std::move(it->second);
                waiting.erase(it);
                toWorkers(std::move(ready));
            } else if (readiness == Readiness::Refused) {
                drop(fd);
            }
        }
        // Headers that take too long, and idle keep-alive connections, are closed.
        auto now = Clock::now();
        if (now - lastSweep >= std::chrono::milliseconds(50)) {
            lastSweep = now;
            std::vector<int> late;
            for (auto& [fd, c] : waiting)
                if (c->deadline <= now) late.push_back(fd);
            for (int fd : late) drop(fd);
        }
    }
    for (auto& [fd, c] : waiting) ::close(fd);
}

void GuardedServer::Work() {
    for (;;) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [&] { return stop_ || !work_.empty(); });
            if (stop_) return;
            c = std::move(work_.front());
            work_.pop_front();
        }
        bool keep = true;
        while (keep) {
            t_request = {};
            ConnectionStream stream(*c, limits_);
            const bool last = c->served + 1 >= limits_.maxRequestsPerConnection;
            bool closedByClient = false;
            bool ok = process_request(stream, last, closedByClient, nullptr);
            ++c->served;
            keep = ok && !last && !closedByClient && !stream.failed() && !t_request.closeAfter && !t_request.tooLarge;
            if (keep && !c->HasHeader()) break;  // idle: back to the waiting loop
        }
        if (keep) {
            c->Compact();
            c->deadline = After(c->Pending() > 0 ? limits_.headerSeconds : limits_.keepAliveSeconds);
            Park(std::move(c));
        } else {
            ::shutdown(c->fd, SHUT_RDWR);
            Close(std::move(c));
        }
    }
}

}  // namespace LumoraBackend

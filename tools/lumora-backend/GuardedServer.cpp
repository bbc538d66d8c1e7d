/*
 * Serves HTTP from epoll loops, with httplib left to accept sockets and turn a request held in
 * memory into a reply. process_and_close_socket registers an accepted socket, evicting a waiting
 * one if room is short, and passes it to a Loop. That loop's thread reads and frames requests,
 * then calls Handle itself or lets a pool worker do so and post the Outcome back. Once added, a
 * Connection is touched by its loop's thread alone; other threads use the loop's locked queues and
 * the Slot's atomic. Shutdown must end the workers before the loops they post to.
 */
#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace LumoraBackend {

using Clock = std::chrono::steady_clock;

namespace {

// An epoll tag no socket can have: the other tags are non-negative descriptors widened to 64 bits.
constexpr uint64_t kWakeEvent = ~uint64_t{0};
// Handle compares the start of a reply with this exact text, so it must match what httplib writes.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// Chunk-size lines, trailers and the like: what chunked framing may add to a body.
constexpr size_t kFramingAllowance = 64 * 1024;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// At least 1, because 0 and -1 have meanings of their own in Slot::waitingSince.
int64_t NowTicks() { return std::max<int64_t>(1, Clock::now().time_since_epoch().count()); }

// On failure, or for a family other than IPv4 and IPv6, the address stays empty and the port 0;
// such peers share a single per-address count.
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

// Per thread: what the request being handled has come to.
struct RequestFlags {
    bool closeAfter = false;
    bool tooLarge = false;
    // Set while httplib is given just the header, to learn whether the handler would read a body.
    bool headerOnly = false;
    bool bodyWanted = false;
};
// Handle resets this at its start. Handlers run on the thread that called Handle, so
// CloseAfterReply finds its request without a parameter.
thread_local RequestFlags t_request;

// httplib's view of one request already in memory; what it writes is kept.
class MemoryStream : public httplib::Stream {
public:
    // Keeps references to the request and the peer, so both must outlive the stream.
    MemoryStream(const std::string& in, const GuardedServer::Peer& peer, bool headerOnly)
        : in_(in), peer_(peer), headerOnly_(headerOnly) {}

    // A read past the end also makes this false: httplib then expected more than the request held,
    // and the connection is not reused.
    bool consumedAll() const { return pos_ == in_.size() && !failed_; }
    std::string out;

    bool is_readable() const override { return pos_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        if (pos_ >= in_.size()) {
            // Past the header of a request whose body is not here yet: the
            // handler wants it, which is all this look was for.
            if (headerOnly_) t_request.bodyWanted = true;
            failed_ = true;
            return -1;
        }
        size_t n = std::min(size, in_.size() - pos_);
        std::memcpy(ptr, in_.data() + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_.ip;
        port = peer_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_.localIp;
        port = peer_.localPort;
    }
    socket_t socket() const override { return peer_.fd; }

private:
    const std::string& in_;
    const GuardedServer::Peer& peer_;
    bool headerOnly_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Connections are handed over on the accepting thread itself: that only
// queues them for a loop.
class HandOver : public httplib::TaskQueue {
public:
    // Runs the job at once on the caller's thread, so a slow job would hold up accepting.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Where the header ends (just past its blank line), searching from `from`;
// 0 while it has not arrived.
size_t HeaderEnd(const std::string& in, size_t from) {
    // Takes bare LF line ends as well as CRLF. In "A\r\n\r\nB" the first LF is at 2 and the second
    // at 4, so the result is 5, the index of B.
    for (size_t i = in.find('\n', from); i != std::string::npos; i = in.find('\n', i + 1)) {
        if (i + 1 < in.size() && in[i + 1] == '\n') return i + 2;
        if (i + 2 < in.size() && in[i + 1] == '\r' && in[i + 2] == '\n') return i + 3;
    }
    return 0;
}

}  // namespace

// One entry of the registry: what the accepting thread needs to pick a
// connection to close. `waitingSince` is written by the connection's loop.
struct GuardedServer::Slot {
    // Ticks since the connection began to wait for a header; 0 while a
    // request is under way; -1 once it has been picked to be closed.
    std::atomic<int64_t> waitingSince{0};
    std::string address;
    // An eviction is queued on this loop, because its thread is the one that closes the socket.
    Loop* loop = nullptr;
    int fd = -1;
    // Tells this connection from a later one that was given the same descriptor number.
    uint64_t serial = 0;
    // The slot's own position in slots_, so Unlist erases without a search; it has meaning only
    // while `listed` is true.
    std::list<std::shared_ptr<Slot>>::iterator it;
    bool listed = false;
};

// The state of one connection. process_and_close_socket fills it in before Add; from then on its
// loop's thread changes it without a lock.
struct GuardedServer::Connection {
    // Busy waits for a pool worker, and Linger throws away late input. A kept connection goes from
    // Write back to Head. Closed lasts until Bury erases the object.
    enum class State { Head, Body, Busy, Write, Linger, Closed };
    State state = State::Head;
    int fd = -1;
    uint64_t serial = 0;
    std::shared_ptr<Slot> slot;
    Peer peer;
    std::string in;
    size_t scanned = 0;  // header searched up to here
    size_t headEnd = 0;
    size_t requestEnd = 0;
    // Body framing of the request being read.
    bool chunked = false;
    size_t contentLength = 0;
    size_t chunkPos = 0;     // next chunk-size line
    size_t chunkBytes = 0;   // body bytes in the chunks so far
    bool inTrailer = false;
    std::string method, path;
    // After ParseHead this says whether the client asked for a 100; by the time of Dispatch,
    // whether one was sent, so that Handle can drop httplib's own.
    bool continueSent = false;
    // The peer has ended its sending side or the socket failed. A reply is still attempted before
    // the connection closes.
    bool peerClosed = false;
    std::string out;
    size_t outSent = 0;
    bool closeAfterWrite = false;
    bool unreadBody = false;  // refused before its body was read
    size_t reserved = 0;      // of the servers' room for bodies
    // When Sweep closes the connection. It is set on changes of state, not on arriving bytes, so
    // input that trickles in does not extend it.
    Clock::time_point deadline;
    size_t served = 0;
    // The mask last given to epoll, which lets SetInterest skip needless calls. It starts as the
    // one TakeQueues registers.
    uint32_t interest = EPOLLIN;
};

// One epoll set and the thread that runs it. Other threads fill `arriving`, `done` and `evictions`
// under `mutex`; `conns` and `graveyard` belong to the loop's thread and have no lock.
struct GuardedServer::Loop {
    GuardedServer& server;
    int epoll = -1;
    int wake = -1;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> arriving;
    struct Done {
        int fd;
        uint64_t serial;
        Outcome outcome;
    };
    std::vector<Done> done;
    std::vector<std::pair<int, uint64_t>> evictions;
    std::atomic<bool> stop{false};
    std::unordered_map<int, std::unique_ptr<Connection>> conns;
    // Descriptors closed but still in conns. Erasing waits for Bury, so callers can still read a
    // connection's state after Close.
    std::vector<int> graveyard;

    explicit Loop(GuardedServer& s) : server(s) {
        epoll = ::epoll_create1(EPOLL_CLOEXEC);
        wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kWakeEvent;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &ev);
        // Started last, because Run uses the epoll set and the wake descriptor right away.
        thread = std::thread([this] { Run(); });
    }
    ~Loop() {
        // Once the thread is joined, the queues and conns can be used here without locks.
        Stop();
        for (auto& c : arriving) ::close(c->fd);
        // A connection marked Closed has given up its descriptor, and the number may belong to
        // another socket by now.
        for (auto& [fd, c] : conns)
            if (c->state != Connection::State::Closed) ::close(fd);
        ::close(epoll);
        ::close(wake);
    }
    void Stop() {
        stop.store(true);
        Wake();
        // Shutdown stops a loop and the destructor stops it again; the test makes the second call
        // a no-op.
        if (thread.joinable()) thread.join();
    }
    void Wake() {
        // The eventfd adds up its writes, so several wakes before the loop reads count as one.
        uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }
    void Add(std::unique_ptr<Connection> c) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            arriving.push_back(std::move(c));
        }
        Wake();
    }
    void Complete(Done d) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.push_back(std::move(d));
        }
        Wake();
    }
    // Only a request: the loop's thread closes the connection in TakeQueues if the serial still
    // fits.
    void Evict(int fd, uint64_t serial) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            evictions.emplace_back(fd, serial);
        }
        Wake();
    }

    const ServerLimits& limits() const { return server.limits_; }

    // Not in the epoll set: a connection whose request is on the pool and
    // whose peer hung up (a hang-up cannot be masked, only removed).
    static constexpr uint32_t kDetached = ~uint32_t{0};

    void SetInterest(Connection& c, uint32_t events) {
        if (c.interest == events) return;
        // A detached socket has left the epoll set, so it must be added again rather than
        // modified.
        const int op = c.interest == kDetached ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
        c.interest = events;
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = static_cast<uint64_t>(c.fd);
        ::epoll_ctl(epoll, op, c.fd, &ev);
    }

    // Zeroing the amount lets Dispatch and Close both call this without giving the same room back
    // twice.
    void Unreserve(Connection& c) {
        server.ReleaseBody(c.reserved);
        c.reserved = 0;
    }

    // A second call does nothing. Release locks registryMutex_, so the caller must not hold it.
    void Close(Connection& c) {
        if (c.state == Connection::State::Closed) return;
        Unreserve(c);
        c.state = Connection::State::Closed;
        ::close(c.fd);
        server.Release(*c.slot);
        graveyard.push_back(c.fd);
    }

    void Waiting(Connection& c) {
        int64_t busy = 0;
        // Only a 0 is replaced: a connection that already waits keeps its earlier time, and a -1
        // from the accepting thread stays.
        c.slot->waitingSince.compare_exchange_strong(busy, NowTicks());
    }
    // False when the connection has just been picked to make room.
    bool Claim(Connection& c) {
        // A positive time becomes 0, and OldestWaiting then passes over the connection while its
        // request runs. If the accepting thread was first, v is -1 and the result false. A failed
        // exchange reloads v, and the loop decides again.
        int64_t v = c.slot->waitingSince.load();
        while (v > 0)
            if (c.slot->waitingSince.compare_exchange_weak(v, 0)) return true;
        return v == 0;
    }

    // Sends what is waiting; the connection may be closed or move on.
    void Flush(Connection& c) {
        while (c.outSent < c.out.size()) {
            // MSG_NOSIGNAL makes a write to a closed peer an error instead of a SIGPIPE, which
            // would end the process.
            ssize_t n = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.outSent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Run calls Flush again on EPOLLOUT, and outSent marks where to go on.
                SetInterest(c, EPOLLOUT);
                return;
            }
            Close(c);
            return;
        }
        c.out.clear();
        c.outSent = 0;
        if (c.closeAfterWrite || c.peerClosed) {
            // Only a refused request may have left a body on its way.
            if (c.unreadBody) Linger(c);
            else Close(c);
            return;
        }
        c.state = Connection::State::Head;
        c.continueSent = false;
        // Bytes already in the buffer mean the next request has begun, so it gets the header's
        // time instead of the idle time.
        c.deadline = After(c.in.empty() ? limits().keepAliveSeconds : limits().headerSeconds);
        Waiting(c);
        SetInterest(c, EPOLLIN);
    }

    // The reply is out and the connection ends: the peer may still be
    // sending a body nobody reads, and closing at once would reset the
    // connection before it has read the reply.
    void Linger(Connection& c) {
        ::shutdown(c.fd, SHUT_WR);
        if (c.peerClosed) {
            Close(c);
            return;
        }
        c.state = Connection::State::Linger;
        c.in.clear();
        c.deadline = After(1);
        // A lingering connection counts as waiting, so it can be evicted to make room.
        Waiting(c);
        SetInterest(c, EPOLLIN);
    }

    // Flush may close the connection or take it back to Head before this returns, so callers look
    // at c.state afterwards.
    void Send(Connection& c, std::string reply, bool keep) {
        if (c.out.empty()) c.out = std::move(reply);
        else c.out += reply;
        c.closeAfterWrite = !keep;
        c.state = Connection::State::Write;
        // The time grows by one second per 256 KiB: a 1 MiB reply gets writeSeconds plus 4.
        c.deadline = After(limits().writeSeconds + static_cast<double>(c.out.size()) / (256.0 * 1024));
        Flush(c);
    }

    // A reply to a request whose body (if any) will not be read; the connection ends.
    void Reject(Connection& c, std::string reply) {
        c.unreadBody = true;
        Send(c, std::move(reply), false);
    }

    void Refuse(Connection& c, const char* status) {
        Reject(c, std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    }

    // Reads the request line and the headers that frame the body; false for
    // a header that cannot be a request.
    bool ParseHead(Connection& c) {
        std::string_view head(c.in.data(), c.headEnd);
        size_t lineEnd = head.find('\n');
        std::string_view line = Trim(head.substr(0, lineEnd));
        size_t sp1 = line.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        // The request line needs two spaces: "GET /a HTTP/1.1" passes, "GET /a" does not.
        if (sp1 == 0 || sp2 == std::string_view::npos) return false;
        c.method = std::string(line.substr(0, sp1));
        std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        target = target.substr(0, target.find('?'));
        // RunsOnPool gets the path without its query and with escapes decoded: "/a%20b?x=1"
        // becomes "/a b". The false leaves plus signs as they are.
        c.path = httplib::detail::decode_url(std::string(target), false);
        c.chunked = false;
        c.contentLength = 0;
        bool haveLength = false;
        bool expectContinue = false;
        size_t pos = lineEnd + 1;
        while (pos < head.size()) {
            size_t end = head.find('\n', pos);
            if (end == std::string_view::npos) end = head.size();
            std::string_view h = head.substr(pos, end - pos);
            pos = end + 1;
            if (!h.empty() && h.back() == '\r') h.remove_suffix(1);
            if (h.empty()) break;
            size_t colon = h.find(':');
            if (colon == std::string_view::npos) return false;
            std::string_view name = h.substr(0, colon);
            std::string_view value = Trim(h.substr(colon + 1));
            if (EqualsNoCase(name, "Content-Length")) {
                // At most 18 digits keep the value below 10^18, so stoull cannot overflow.
                if (value.empty() || value.size() > 18 ||
                    !std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                    return false;
                size_t length = std::stoull(std::string(value));
                // A repeated Content-Length passes only when the values agree.
                if (haveLength && length != c.contentLength) return false;
                haveLength = true;
                c.contentLength = length;
            } else if (EqualsNoCase(name, "Transfer-Encoding")) {
                // Only plain chunked framing: anything else could be read two ways.
                if (!EqualsNoCase(value, "chunked") || c.chunked) return false;
                c.chunked = true;
            } else if (EqualsNoCase(name, "Expect")) {
                expectContinue = EqualsNoCase(value, "100-continue");
            }
        }
        // With both kinds of framing the end of the body would be ambiguous.
        if (c.chunked && haveLength) return false;
        c.continueSent = expectContinue;  // to be sent once the body is allowed
        return true;
    }

    enum class Framed { Waiting, Whole, TooLarge, Bad };
    // Sets requestEnd once the body is whole. For chunks, chunkPos and chunkBytes keep the place,
    // so a later call resumes at the first unfinished chunk. With the body
    // "5\r\nhello\r\n0\r\n\r\n", chunkPos moves to 10, 13 and then 15 bytes past headEnd, where
    // the request ends.
    Framed ScanBody(Connection& c) {
        const size_t maxBody = limits().maxBodyBytes;
        if (!c.chunked) {
            if (c.contentLength > maxBody) return Framed::TooLarge;
            if (c.in.size() < c.headEnd + c.contentLength) return Framed::Waiting;
            c.requestEnd = c.headEnd + c.contentLength;
            return Framed::Whole;
        }
        for (;;) {
            // Bounds the framing itself, since many tiny chunks or trailer lines can take far more
            // bytes than their data.
            if (c.chunkPos - c.headEnd > maxBody + kFramingAllowance) return Framed::TooLarge;
            size_t eol = c.in.find('\n', c.chunkPos);
            if (eol == std::string::npos) {
                return c.in.size() - c.chunkPos > 1024 ? Framed::Bad : Framed::Waiting;
            }
            std::string_view line = Trim(std::string_view(c.in).substr(c.chunkPos, eol - c.chunkPos));
            if (c.inTrailer) {
                c.chunkPos = eol + 1;
                // An empty line ends the trailers; the lines before it are skipped unread.
                if (line.empty()) {
                    c.requestEnd = c.chunkPos;
                    return Framed::Whole;
                }
                continue;
            }
            // Chunk extensions are ignored: "1a;x=y" is a size of 26.
            line = line.substr(0, line.find(';'));
            // At most eight hex digits, checked here, so stoul below can neither throw nor
            // overflow.
            if (line.empty() || line.size() > 8 || !std::all_of(line.begin(), line.end(), [](char ch) {
                    return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
                }))
                return Framed::Bad;
            size_t size = std::stoul(std::string(line), nullptr, 16);
            if (size == 0) {
                c.inTrailer = true;
                c.chunkPos = eol + 1;
                continue;
            }
            if (c.chunkBytes + size > maxBody) return Framed::TooLarge;
            size_t dataEnd = eol + 1 + size;
            // The byte after the data is needed for the check below. chunkPos has not moved yet,
            // so the next call reads this size line again.
            if (c.in.size() < dataEnd + 1) return Framed::Waiting;
            // The data ends with CRLF (or a bare LF).
            size_t next = dataEnd;
            if (c.in[next] == '\r') {
                if (c.in.size() < next + 2) return Framed::Waiting;
                ++next;
            }
            if (c.in[next] != '\n') return Framed::Bad;
            c.chunkBytes += size;
            c.chunkPos = next + 1;
        }
    }

    // Moves the connection on as far as the bytes it has allow.
    void Advance(Connection& c) {
        for (;;) {
            if (c.state == Connection::State::Head) {
                // Backs up three bytes, as the blank line may be split between two reads.
                size_t end = HeaderEnd(c.in, c.scanned > 3 ? c.scanned - 3 : 0);
                if (end == 0) {
                    c.scanned = c.in.size();
                    // Tested while the header is still incomplete too, or a header without an end
                    // would go on filling the buffer.
                    if (c.in.size() > limits().maxHeaderBytes) return Refuse(c, "431 Request Header Fields Too Large");
                    if (c.peerClosed) Close(c);
                    return;
                }
                if (end > limits().maxHeaderBytes) return Refuse(c, "431 Request Header Fields Too Large");
                // From here on the connection cannot be evicted. If it was picked just before, it
                // closes without a reply.
                if (!Claim(c)) return Close(c);
                c.headEnd = end;
                if (!ParseHead(c)) return Refuse(c, "400 Bad Request");
                if (c.chunked || c.contentLength > 0) {
                    // The handler's checks (signature, route, size) come before any body is read.
                    std::string head = c.in.substr(0, c.headEnd);
                    bool expect = c.continueSent;
                    // A trial run on the header alone, on the loop's thread even for routes of the
                    // pool. Handler code that comes before the first read of the body therefore
                    // runs again with the whole request, and must have no effect that may not
                    // happen twice.
                    Outcome look = server.Handle(c.peer, head, false, true, false);
                    // The handler never asked for the body, so its reply is already the final one.
                    if (!look.bodyWanted) return Reject(c, std::move(look.reply));
                    if (!c.chunked && c.contentLength > limits().maxBodyBytes)
                        return Refuse(c, "413 Payload Too Large");
                    // A chunked body may grow to the limit: it takes that much room.
                    const size_t room = c.chunked ? limits().maxBodyBytes : c.contentLength;
                    if (!server.ReserveBody(room)) return Refuse(c, "503 Service Unavailable");
                    c.reserved = room;
                    if (expect) c.out = std::string(kContinue);
                    c.chunkPos = c.headEnd;
                    c.chunkBytes = 0;
                    c.inTrailer = false;
                    c.state = Connection::State::Body;
                    c.deadline = After(limits().bodySeconds);
                    if (!c.out.empty()) {
                        // The 100 goes out now; the body follows.
                        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                        // A partial send is not resumed here: anything but the whole text ends the
                        // connection.
                        if (n != static_cast<ssize_t>(c.out.size())) return Close(c);
                        c.out.clear();
                    }
                } else {
                    c.continueSent = false;
                    c.requestEnd = c.headEnd;
                    if (!Dispatch(c)) return;
                    // The buffer may already hold the next pipelined request, so the loop starts
                    // again at Head.
                    continue;
                }
            }
            if (c.state == Connection::State::Body) {
                switch (ScanBody(c)) {
                    case Framed::Waiting:
                        if (c.peerClosed) Close(c);
                        return;
                    case Framed::TooLarge: return Refuse(c, "413 Payload Too Large");
                    case Framed::Bad: return Refuse(c, "400 Bad Request");
                    case Framed::Whole: break;
                }
                if (!Dispatch(c)) return;
                continue;
            }
            return;
        }
    }

    // Hands the whole request on; true when its reply is out and the next
    // request may be read.
    bool Dispatch(Connection& c) {
        std::string request = c.in.substr(0, c.requestEnd);
        // Bytes past requestEnd belong to the next request and stay in the buffer.
        c.in.erase(0, c.requestEnd);
        Unreserve(c);
        c.scanned = 0;
        // With a limit of 100, the request that finds `served` at 99 is the last.
        const bool last = c.served + 1 >= limits().maxRequestsPerConnection;
        // For a chunked body this counts the framing as well.
        const size_t body = c.requestEnd - c.headEnd;
        // A handler run on the loop's thread holds up that loop's other connections, so large
        // bodies and the routes named by the test go to the pool.
        if (body > limits().inlineBodyBytes || server.RunsOnPool(c.method, c.path)) {
            c.state = Connection::State::Busy;
            // No reading while Busy: later requests wait in the socket, and one connection has at
            // most one request on the pool.
            SetInterest(c, 0);
            server.ToPool(*this, c, std::move(request), last);
            return false;
        }
        Outcome o = server.Handle(c.peer, request, last, false, c.continueSent);
        Finish(c, std::move(o));
        // Any state but Head means the reply is still going out or the connection is ending.
        return c.state == Connection::State::Head;
    }

    void Finish(Connection& c, Outcome o) {
        ++c.served;
        Send(c, std::move(o.reply), o.keep);
    }

    void OnReadable(Connection& c) {
        char chunk[16 * 1024];
        // Reading stops once the buffer has reached this size.
        const size_t most = limits().maxHeaderBytes + limits().maxBodyBytes + 2 * kFramingAllowance;
        for (;;) {
            if (c.state != Connection::State::Linger && c.in.size() >= most) break;
            ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                if (c.state != Connection::State::Linger) c.in.append(chunk, static_cast<size_t>(n));
                // Less than asked for: the socket is drained (the loop hears of more).
                if (static_cast<size_t>(n) < sizeof chunk) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Zero is the peer's orderly end; an error other than "nothing to read yet" is treated
            // the same way.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) c.peerClosed = true;
            break;
        }
        if (c.state == Connection::State::Linger) {
            if (c.peerClosed) Close(c);
            return;
        }
        if (c.state == Connection::State::Head || c.state == Connection::State::Body) {
            // Also runs after the peer has ended its side, so a request that arrived whole before
            // that still gets its reply.
            Advance(c);
        } else if (c.peerClosed && c.state != Connection::State::Busy && c.state != Connection::State::Write) {
            Close(c);
        }
    }

    void TakeQueues() {
        std::vector<std::unique_ptr<Connection>> arrived;
        std::vector<Done> finished;
        std::vector<std::pair<int, uint64_t>> evicted;
        {
            // Held for the swaps alone: the work below sends, runs handlers and locks
            // registryMutex_.
            std::lock_guard<std::mutex> lock(mutex);
            arrived.swap(arriving);
            finished.swap(done);
            evicted.swap(evictions);
        }
        for (auto& [fd, serial] : evicted) {
            // The serial must match, because descriptor numbers are reused. A connection still in
            // `arrived` is not found here, but its slot already holds -1, so Claim turns away its
            // first request.
            auto it = conns.find(fd);
            if (it != conns.end() && it->second->serial == serial) Close(*it->second);
        }
        for (auto& d : finished) {
            auto it = conns.find(d.fd);
            if (it == conns.end() || it->second->serial != d.serial) continue;
            Connection& c = *it->second;
            if (c.state != Connection::State::Busy) continue;
            Finish(c, std::move(d.outcome));
            // Bytes read before the request went to the pool raise no new event, so they are taken
            // up here.
            if (c.state == Connection::State::Head && !c.in.empty()) Advance(c);
        }
        // Must come before the insertions: a new connection may have the number of one just
        // closed, and a later Bury would erase the new one.
        Bury();
        for (auto& c : arrived) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = static_cast<uint64_t>(c->fd);
            if (::epoll_ctl(epoll, EPOLL_CTL_ADD, c->fd, &ev) != 0) {
                ::close(c->fd);
                server.Release(*c->slot);
                continue;
            }
            Connection& ref = *c;
            conns[c->fd] = std::move(c);
            OnReadable(ref);
        }
    }

    void Bury() {
        for (int fd : graveyard) conns.erase(fd);
        graveyard.clear();
    }

    void Sweep() {
        auto now = Clock::now();
        for (auto& [fd, c] : conns) {
            // A Busy connection has no deadline here; its handler takes as long as it takes.
            if (c->state == Connection::State::Busy || c->state == Connection::State::Closed) continue;
            // Close only adds to the graveyard, which keeps this loop's iterator valid.
            if (c->deadline <= now) Close(*c);
        }
        Bury();
    }

    void Run() {
        std::vector<epoll_event> events(256);
        auto lastSweep = Clock::now();
        while (!stop.load()) {
            // The 50 ms timeout lets deadlines and `stop` be checked when no event comes.
            int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 50);
            bool woken = false;
            for (int i = 0; i < n; ++i) {
                const auto& e = events[static_cast<size_t>(i)];
                if (e.data.u64 == kWakeEvent) {
                    uint64_t count = 0;
                    // Reads the counter down until the nonblocking read fails; left unread, it
                    // would make epoll_wait return at once each time.
                    while (::read(wake, &count, sizeof count) > 0) {
                    }
                    // The queues wait until the batch is done. No new connection enters conns
                    // before that, so a leftover event cannot reach a newer one with the same
                    // number.
                    woken = true;
                    continue;
                }
                auto it = conns.find(static_cast<int>(e.data.u64));
                if (it == conns.end()) continue;
                Connection& c = *it->second;
                if (c.state == Connection::State::Closed) continue;
                // The mask is 0 while Busy, yet epoll still reports errors and hang-ups and would
                // do so over and over. SetInterest adds the socket again if the reply has to wait
                // or the connection is kept.
                if (c.state == Connection::State::Busy) {
                    ::epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
                    c.interest = kDetached;
                    continue;
                }
                if (c.state == Connection::State::Write) {
                    if (e.events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) {
                        Flush(c);
                        if (c.state == Connection::State::Head && !c.in.empty()) Advance(c);
                    }
                } else if (e.events & (EPOLLIN | EPOLLERR | EPOLLHUP)) {
                    OnReadable(c);
                }
            }
            Bury();
            if (woken) TakeQueues();
            auto now = Clock::now();
            // A sweep walks through all the loop's connections, so it does not run after each
            // batch.
            if (now - lastSweep >= std::chrono::milliseconds(50)) {
                lastSweep = now;
                Sweep();
            }
        }
    }
};

GuardedServer::GuardedServer(ServerLimits limits) : limits_(limits) {
    new_task_queue = [] { return new HandOver; };
    set_payload_max_length(limits_.maxBodyBytes);
    // What the replies' Keep-Alive header tells the client.
    set_keep_alive_max_count(limits_.maxRequestsPerConnection);
    // Whole seconds and at least 1: 7.9 is told as 7, and 0.5 as 1. The loops' own deadlines use
    // the exact value.
    set_keep_alive_timeout(static_cast<time_t>(std::max(1.0, limits_.keepAliveSeconds)));
    set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // A first look that ended by asking for the body is left out, as the full run logs the
        // request. A look that answered by itself is logged, being the only run.
        if (t_request.headerOnly && t_request.bodyWanted) return;
        if (log_) log_(req, res);
    });
    for (int i = 0; i < std::max(1, limits_.loops); ++i) loops_.push_back(std::make_unique<Loop>(*this));
    for (int i = 0; i < std::max(1, limits_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

GuardedServer::~GuardedServer() { Shutdown(); }

// Refuses new sockets first, then ends the workers, then the loops: a worker finishing its job
// calls Complete on its loop, which must still exist. A second call finds both lists empty.
void GuardedServer::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(registryMutex_);
        stop_ = true;
    }
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        poolStop_ = true;
    }
    poolReady_.notify_all();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
    for (auto& l : loops_) l->Stop();
    loops_.clear();
}

void GuardedServer::RaiseBacklog(int backlog) {
    // On Linux a second listen on a listening socket just changes its backlog. Before the server
    // has a socket, this does nothing.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
}

void GuardedServer::SetRunsOnPool(std::function<bool(const std::string&, const std::string&)> test) {
    // The loops read this without a lock, so it must be set before connections are taken.
    runsOnPool_ = std::move(test);
}

// Also to be set before serving. Loops and workers call the log from their own threads, so it must
// bear calls at the same time.
void GuardedServer::SetRequestLog(httplib::Logger log) { log_ = std::move(log); }

bool GuardedServer::RunsOnPool(const std::string& method, const std::string& path) const {
    // With no test set, the size of the body alone decides.
    return runsOnPool_ && runsOnPool_(method, path);
}

bool GuardedServer::ReserveBody(size_t bytes) {
    // Takes all the room asked for or none. If another thread changes the total meanwhile, the
    // failed exchange reloads `now` and the limit is tested again: with a limit of 100 and 70
    // taken, two calls for 20 cannot both succeed.
    size_t now = bodyBytes_.load();
    do {
        if (now + bytes > limits_.maxBufferedBodyBytes) return false;
    } while (!bodyBytes_.compare_exchange_weak(now, now + bytes));
    return true;
}

void GuardedServer::ReleaseBody(size_t bytes) {
    if (bytes) bodyBytes_.fetch_sub(bytes);
}

// To be called from within a handler, on its own thread; Handle clears the flag when the next
// request starts.
void GuardedServer::CloseAfterReply() { t_request.closeAfter = true; }
bool GuardedServer::BodyTooLarge() { return t_request.tooLarge; }

GuardedServer::Outcome GuardedServer::Handle(const Peer& peer, const std::string& request, bool last, bool headerOnly,
                                             bool continueSent) {
    t_request = {};
    t_request.headerOnly = headerOnly;
    MemoryStream stream(request, peer, headerOnly);
    bool closedByClient = false;
    Outcome o;
    bool ok = false;
    // An exception leaving a loop's or worker's thread would end the process. Here it only costs
    // the connection, which closes after what was written.
    try {
        ok = process_request(stream, last, closedByClient, nullptr);
    } catch (const std::exception&) {
        ok = false;
    }
    o.bodyWanted = t_request.bodyWanted;
    o.reply = std::move(stream.out);
    // Whatever httplib did not take of the request (a body nobody read)
    // would be taken for the next one: such a connection ends here.
    o.keep = ok && !headerOnly && !last && !closedByClient && stream.consumedAll() && !t_request.closeAfter &&
             !t_request.tooLarge;
    // The client already has its 100, and httplib's own copy would be a second one.
    if (continueSent && o.reply.compare(0, kContinue.size(), kContinue) == 0) o.reply.erase(0, kContinue.size());
    if (o.reply.empty() && !headerOnly) o.keep = false;
    return o;
}

// Copies what Handle needs, because the worker must not touch the Connection. The descriptor and
// serial let the loop find it again.
void GuardedServer::ToPool(Loop& loop, Connection& c, std::string request, bool last) {
    Job job;
    job.loop = &loop;
    job.fd = c.fd;
    job.serial = c.serial;
    job.peer = c.peer;
    job.request = std::move(request);
    job.last = last;
    job.continueSent = c.continueSent;
    {
        std::lock_guard<std::mutex> lock(poolMutex_);
        jobs_.push_back(std::move(job));
    }
    poolReady_.notify_one();
}

void GuardedServer::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(poolMutex_);
            poolReady_.wait(lock, [&] { return poolStop_ || !jobs_.empty(); });
            // Jobs still queued at a stop are dropped without a run.
            if (poolStop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Outcome o = Handle(job.peer, job.request, job.last, false, job.continueSent);
        job.loop->Complete({job.fd, job.serial, std::move(o)});
    }
}

std::shared_ptr<GuardedServer::Slot> GuardedServer::OldestWaiting(const std::string* address) {
    // The caller holds registryMutex_, which guards slots_. Loops change waitingSince without it,
    // so a pick can be lost to Claim; after four losses the result is null, as when nobody waits.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::shared_ptr<Slot> best;
        int64_t bestSince = 0;
        for (auto& s : slots_) {
            if (address && s->address != *address) continue;
            int64_t since = s->waitingSince.load();
            if (since > 0 && (!best || since < bestSince)) {
                best = s;
                bestSince = since;
            }
        }
        if (!best) return nullptr;
        // It may have got its header meanwhile; then look again.
        if (best->waitingSince.compare_exchange_strong(bestSince, -1)) return best;
    }
    return nullptr;
}

// The caller holds registryMutex_. The accepting thread unlists an evicted slot at once; when its
// loop calls Release later, `listed` is false and the counts do not drop twice.
void GuardedServer::Unlist(Slot& slot) {
    if (!slot.listed) return;
    slot.listed = false;
    slots_.erase(slot.it);
    auto it = perAddress_.find(slot.address);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
    --open_;
}

void GuardedServer::Release(Slot& slot) {
    std::lock_guard<std::mutex> lock(registryMutex_);
    Unlist(slot);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    static std::atomic<uint64_t> serials{0};
    auto c = std::make_unique<Connection>();
    c->fd = sock;
    c->serial = ++serials;
    AddressOf(sock, true, c->peer.ip, c->peer.port);
    AddressOf(sock, false, c->peer.localIp, c->peer.localPort);
    c->peer.fd = sock;
    auto slot = std::make_shared<Slot>();
    slot->address = c->peer.ip;
    slot->fd = sock;
    slot->serial = c->serial;
    // A new connection counts as waiting from the start, so it can be evicted before its first
    // header.
    slot->waitingSince.store(NowTicks());
    std::shared_ptr<Slot> victim;
    Loop* loop = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex_);
        if (stop_ || loops_.empty()) {
            ::close(sock);
            return false;
        }
        auto mine = perAddress_.find(slot->address);
        if (mine != perAddress_.end() && mine->second >= limits_.maxConnectionsPerAddress) {
            // This address has its share: its own longest-waiting connection makes room.
            victim = OldestWaiting(&slot->address);
        } else if (open_ >= limits_.maxConnections) {
            victim = OldestWaiting(nullptr);
        }
        // Tested again to tell "no room needed" from "nobody to evict"; only the second turns the
        // new socket away.
        const bool full = (mine != perAddress_.end() && mine->second >= limits_.maxConnectionsPerAddress) ||
                          open_ >= limits_.maxConnections;
        if (full && !victim) {
            ::close(sock);
            return false;
        }
        // The counts drop before the loop has closed the victim: with a limit of 2 and 2 open,
        // they go from 2 to 1 and back to 2.
        if (victim) Unlist(*victim);
        // Round robin: three loops are used in the order 0, 1, 2, 0.
        loop = loops_[nextLoop_++ % loops_.size()].get();
        slot->loop = loop;
        slots_.push_front(slot);
        slot->it = slots_.begin();
        slot->listed = true;
        // Looked up afresh, because Unlist may have erased the entry `mine` points to.
        ++perAddress_[slot->address];
        ++open_;
    }
    // Done after registryMutex_ is released, so this thread does not hold it while it waits for
    // the loop's mutex.
    if (victim) victim->loop->Evict(victim->fd, victim->serial);
    // Replies go out as soon as they are written, not after the client's delayed ACK.
    int one = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    c->slot = std::move(slot);
    c->deadline = After(limits_.headerSeconds);
    // From here the connection belongs to the loop's thread and must not be used any more.
    loop->Add(std::move(c));
    return true;
}

}  // namespace LumoraBackend

#pragma once
// cpp-httplib's server gives every connection a thread of its pool for as
// long as it stays open, so a handful of clients that send slowly (or read
// their reply slowly, or not at all) would leave nobody to answer. Here every
// socket lives in one of a few event loops instead: a loop reads the header
// and the body and writes the reply without ever waiting on a client, and only
// whole requests are handled. A short one is answered at once on the loop that
// read it; a long one (a large body, or a route the service marks as slow) goes
// to the worker pool, and its reply comes back to the loop to be written. A
// slow peer therefore holds a socket, never a thread.
//
// Sockets are shared out fairly: each peer address may hold a share of the
// connection cap, and when the cap (or the share) is reached, the connection
// that has waited longest for a header (idle keep-alive ones included) is
// closed to make room. The routing, the handlers and the replies stay httplib's.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <httplib.h>

namespace LumoraBackend {

struct ServerLimits {
    double headerSeconds = 5;     // from connecting (or from the last reply) to a whole header
    double keepAliveSeconds = 5;  // an idle connection between two requests
    double bodySeconds = 30;      // a request's body, once its header is in
    double writeSeconds = 5;      // a reply the client does not take
    size_t maxHeaderBytes = 16 * 1024;      // request line, header lines and the blank line
    size_t maxBodyBytes = 2 * 1024 * 1024;  // whatever the framing, chunked included
    size_t maxRequestsPerConnection = 1000;
    size_t maxConnections = 900;
    size_t maxConnectionsPerAddress = 64;
    size_t inlineBodyBytes = 16 * 1024;  // larger bodies are handled on the worker pool
    // Bodies held in memory while they arrive, all connections together;
    // beyond this a new body is refused (503) until others are in.
    size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
    int loops = 8;
    int workers = 8;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ServerLimits limits);
    ~GuardedServer() override;
    GuardedServer(const GuardedServer&) = delete;
    GuardedServer& operator=(const GuardedServer&) = delete;

    // Ends the loops and the workers and closes every connection; call after
    // listening has ended (the destructor does it too).
    void Shutdown();
    // httplib listens with a backlog of 5; a burst of new connections should
    // wait in the kernel, not be dropped and retried a second later.
    void RaiseBacklog(int backlog = 1024);

    // Requests (method, decoded path) that must not hold up a loop: they are
    // handled on the worker pool. Set before listening.
    void SetRunsOnPool(std::function<bool(const std::string& method, const std::string& path)> test);
    // One call per request answered (not for the look at a header before its body).
    void SetRequestLog(httplib::Logger log);

    // In a handler: the request's body was left unread or cut short, so the
    // connection cannot carry another request.
    static void CloseAfterReply();
    // In an error handler: the body was refused for its size.
    static bool BodyTooLarge();

    const ServerLimits& limits() const { return limits_; }

    struct Connection;
    struct Slot;
    struct Loop;
    struct Peer {
        std::string ip;
        int port = 0;
        std::string localIp;
        int localPort = 0;
        int fd = -1;
    };
    struct Outcome {
        std::string reply;
        bool keep = false;        // the connection may carry another request
        bool bodyWanted = false;  // a look at the header only: the handler wants the body
    };
    // Runs httplib on one whole request held in memory (or, with
    // headerOnly, on its header alone, to see whether the body is wanted).
    Outcome Handle(const Peer& peer, const std::string& request, bool last, bool headerOnly, bool continueSent);

private:
    bool process_and_close_socket(socket_t sock) override;
    void Work();
    // The registry of open connections, shared by the accepting thread and the loops.
    std::shared_ptr<Slot> OldestWaiting(const std::string* address);
    void Unlist(Slot& slot);

    friend struct Loop;
    void Release(Slot& slot);
    void ToPool(Loop& loop, Connection& c, std::string request, bool last);
    bool RunsOnPool(const std::string& method, const std::string& path) const;
    bool ReserveBody(size_t bytes);
    void ReleaseBody(size_t bytes);
    std::atomic<size_t> bodyBytes_{0};

    ServerLimits limits_;
    std::function<bool(const std::string&, const std::string&)> runsOnPool_;
    httplib::Logger log_;

    std::mutex registryMutex_;
    std::list<std::shared_ptr<Slot>> slots_;
    std::unordered_map<std::string, size_t> perAddress_;
    size_t open_ = 0;
    size_t nextLoop_ = 0;
    bool stop_ = false;
    std::vector<std::unique_ptr<Loop>> loops_;

    struct Job {
        Loop* loop = nullptr;
        int fd = -1;
        uint64_t serial = 0;
        Peer peer;
        std::string request;
        bool last = false;
        bool continueSent = false;
    };
    std::mutex poolMutex_;
    std::condition_variable poolReady_;
    std::deque<Job> jobs_;
    bool poolStop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace LumoraBackend

#pragma once
// cpp-httplib's server gives every connection a thread of its pool for as
// long as it stays open, so a handful of clients that send a header slowly
// (or nothing at all) would leave nobody to answer. Here the connections wait
// in one epoll loop instead: a connection reaches a worker only once a whole
// request header has arrived, goes back to the loop between keep-alive
// requests, and is closed when its header takes too long. The routing, the
// handlers and the replies stay httplib's own.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace LumoraBackend {

struct ServerLimits {
    double headerSeconds = 5;     // from connecting (or from the last reply) to a whole header
    double keepAliveSeconds = 5;  // an idle connection between two requests
    double bodySeconds = 30;      // a request's body, once its header is in
    double writeSeconds = 5;      // a reply the client does not take
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxBodyBytes = 2 * 1024 * 1024;  // whatever the framing, chunked included
    size_t maxRequestsPerConnection = 1000;
    size_t maxConnections = 900;  // beyond this, new connections are closed at once
    int workers = 8;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ServerLimits limits);
    ~GuardedServer() override;
    GuardedServer(const GuardedServer&) = delete;
    GuardedServer& operator=(const GuardedServer&) = delete;

    // Ends the waiting loop and the workers and closes every connection;
    // call after listening has ended (the destructor does it too).
    void Shutdown();
    // httplib listens with a backlog of 5; a burst of new connections should
    // wait in the kernel, not be dropped and retried a second later.
    void RaiseBacklog(int backlog = 1024);

    // In a handler: the request's body was left unread or cut short, so the
    // connection cannot carry another request.
    static void CloseAfterReply();
    // In an error handler: the body was refused for its size.
    static bool BodyTooLarge();

    const ServerLimits& limits() const { return limits_; }

    struct Connection;

private:
    bool process_and_close_socket(socket_t sock) override;
    void WaitLoop();
    void Work();
    // Reads what has arrived: a whole header, still waiting, or refused
    // (gone, or a header too large, which is answered 431).
    enum class Readiness { Ready, Waiting, Refused };
    Readiness Triage(Connection& c);
    void Park(std::unique_ptr<Connection> c);
    void Close(std::unique_ptr<Connection> c);

    ServerLimits limits_;
    int epoll_ = -1;
    int wake_ = -1;  // eventfd: new or returning connections, or stop
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> arriving_;  // to the waiting loop
    std::deque<std::unique_ptr<Connection>> work_;       // to the workers
    size_t open_ = 0;
    bool stop_ = false;
    std::thread waiter_;
    std::vector<std::thread> workers_;
};

}  // namespace LumoraBackend

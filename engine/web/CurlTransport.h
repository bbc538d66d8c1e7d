#pragma once
// The real network: libcurl's multi interface on one worker thread, so that
// any number of requests overlap without blocking the frame.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/WebTransport.h"

namespace Engine {

class CurlTransport : public IWebTransport {
public:
    CurlTransport();
    // Stops the worker; transfers still in flight are dropped without a
    // completion (the app is going away).
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // The one the engine uses unless a test put another in place.
    static std::shared_ptr<CurlTransport> Shared();

    void Send(std::shared_ptr<WebTransfer> transfer) override;
    // Stops the worker (once; later calls do nothing); what is in flight is dropped.
    void Stop();

private:
    struct Job;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<WebTransfer>> incoming_;
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::thread worker_;
};

}  // namespace Engine

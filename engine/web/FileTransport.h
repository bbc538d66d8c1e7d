#pragma once
// "file://" requests: the file is read on a worker thread of its own, with
// progress, so that loading a cached picture never stalls the frame. Only
// requests whose URL the code built itself should come here; WebRequest
// sends every "file://" URL this way, whatever transport the network uses.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/web/WebTransport.h"

namespace Engine {

class FileTransport : public IWebTransport {
public:
    FileTransport();
    ~FileTransport() override;
    FileTransport(const FileTransport&) = delete;
    FileTransport& operator=(const FileTransport&) = delete;

    static std::shared_ptr<FileTransport> Shared();
    static bool IsFileUrl(const std::string& url);

    void Send(std::shared_ptr<WebTransfer> transfer) override;

private:
    void Run();
    static void Read(WebTransfer& transfer);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<WebTransfer>> queue_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace Engine

#pragma once
// What travels between a web request and the transport that carries it. The
// transport is an interface so that tests can stand in for the network; the
// real one is libcurl on a worker thread (CurlTransport).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form. A part with a file name is sent as a file.
struct WebFormPart {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,  // no answer: time-out, refused, unreachable, TLS failure
    ProtocolError,    // an answer with an HTTP error status
    DataProcessingError,  // the answer could not be kept (e.g. the target file)
    Aborted,
};

// What the transport is asked to send.
struct WebRequestData {
    std::string method = "GET";
    std::string url;
    WebHeaders headers;       // sent in this order
    std::string body;         // raw body (PUT/POST)
    std::vector<WebFormPart> form;  // when not empty, a multipart body instead of `body`
    double timeoutSeconds = 0;      // whole transfer; 0 = no limit
    std::string downloadFile;       // when set, the body goes to this file, not to memory
    uint64_t maxReplyBytes = 0;     // a longer reply body is cut off and fails; 0 = no limit
};

// The error text of a reply cut off at its limit.
std::string ReplyTooLargeText(uint64_t limit);

// What came back.
struct WebResponse {
    WebResult result = WebResult::InProgress;
    long responseCode = 0;
    std::string error;  // empty on success
    std::string body;   // empty when downloaded to a file
    WebHeaders headers;
    uint64_t downloadedBytes = 0;
};

// One transfer in flight, shared between the request on the main thread and
// the transport's thread. The transport reads `data`, reports progress,
// watches AbortRequested() and calls Finish exactly once, from any thread.
class WebTransfer {
public:
    using FinishHandler = std::function<void(WebResponse)>;

    WebTransfer(WebRequestData data, FinishHandler onFinish)
        : data(std::move(data)), onFinish_(std::move(onFinish)) {}

    const WebRequestData data;
    // Called on the transport's thread when the download count moves; set
    // before Send and not changed after.
    std::function<void()> onProgress;

    void ReportDownload(uint64_t received, uint64_t total) {
        uint64_t before = downloaded_.exchange(received);
        downloadTotal_.store(total);
        if (received != before && onProgress) onProgress();
    }
    void ReportUpload(uint64_t sent, uint64_t total) {
        uploaded_.store(sent);
        uploadTotal_.store(total);
    }
    uint64_t downloadedBytes() const { return downloaded_.load(); }
    uint64_t downloadTotal() const { return downloadTotal_.load(); }
    uint64_t uploadedBytes() const { return uploaded_.load(); }
    uint64_t uploadTotal() const { return uploadTotal_.load(); }

    void RequestAbort() { abort_.store(true); }
    bool AbortRequested() const { return abort_.load(); }

    // Later calls are ignored, so a transport that races an abort against a
    // completion still reports once.
    void Finish(WebResponse response) {
        FinishHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished_) return;
            finished_ = true;
            handler = std::move(onFinish_);
            onFinish_ = nullptr;
        }
        if (handler) handler(std::move(response));
    }
    // Forgets the handler without calling it (the transport is shutting down).
    void Drop() {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        onFinish_ = nullptr;
    }
    bool IsFinished() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return finished_;
    }

private:
    std::atomic<uint64_t> downloaded_{0}, downloadTotal_{0}, uploaded_{0}, uploadTotal_{0};
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    bool finished_ = false;
    FinishHandler onFinish_;
};

class IWebTransport {
public:
    virtual ~IWebTransport() = default;
    // Starts the transfer and returns at once.
    virtual void Send(std::shared_ptr<WebTransfer> transfer) = 0;
};

// The text an HTTP error status reports, e.g. "HTTP/1.1 500 Internal Server Error".
std::string HttpStatusText(long code);

}  // namespace Engine

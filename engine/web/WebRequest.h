#pragma once
// One HTTP request, as an asynchronous operation: build it on the main
// thread, Send() it, and await it from a routine or listen with OnCompleted.
// The transfer runs on the transport's thread; the outcome and Complete()
// arrive on the main thread through MainThread::Post.
//
//   auto req = Engine::WebRequest::Get(url);
//   req->SetRequestHeader("Content-Type", "application/json");
//   req->SetTimeout(6);
//   co_await req->Send();
//   if (req->result() == Engine::WebResult::Success) Use(req->text());
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/web/WebTransport.h"

namespace Engine {

class Texture2D;

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    using Ptr = std::shared_ptr<WebRequest>;

    static Ptr Create(const std::string& method, const std::string& url);
    static Ptr Get(const std::string& url) { return Create("GET", url); }
    static Ptr Put(const std::string& url, std::string body);
    static Ptr Post(const std::string& url, std::string body);
    static Ptr PostForm(const std::string& url, std::vector<WebFormPart> parts);
    // A GET whose body is decoded as a PNG/JPEG picture off the main thread;
    // texture() is null when the body is not a picture. "file://" URLs read
    // the local file (any request does; only build them from known paths).
    static Ptr GetTexture(const std::string& url);

    // --- before Send ---
    // Headers go out in the order they were set; setting a name again
    // (case-insensitively) replaces its value in place.
    void SetRequestHeader(const std::string& name, const std::string& value);
    void SetBody(std::string body) { data_.body = std::move(body); }
    void SetForm(std::vector<WebFormPart> parts) { data_.form = std::move(parts); }
    void SetTimeout(double seconds) { data_.timeoutSeconds = seconds; }
    // The longest reply body this request takes; a longer one is cut off as
    // it arrives and the request fails (DataProcessingError). Unless set, a
    // request kept in memory takes kMaxReplyBytes, a picture kMaxPictureBytes
    // and a download to a file kMaxFileBytes.
    void SetMaxReplyBytes(uint64_t bytes) { data_.maxReplyBytes = bytes; }
    static constexpr uint64_t kMaxReplyBytes = 4ull << 20;
    static constexpr uint64_t kMaxPictureBytes = 32ull << 20;
    static constexpr uint64_t kMaxFileBytes = 2ull << 30;
    // Writes the reply body to this file instead of memory. The file appears
    // only once the whole body has arrived with a success status; until then
    // the bytes go to a temporary file beside it, removed on failure.
    void SetDownloadFile(const std::string& path) { data_.downloadFile = path; }
    const WebRequestData& data() const { return data_; }

    // Starts the transfer; returns this request so it can be awaited at once.
    // A second call does nothing.
    Ptr Send();
    // Stops the transfer; the request completes (on the main thread, later)
    // with WebResult::Aborted unless it had already finished.
    void Abort();

    // --- progress, readable any time on the main thread ---
    float downloadProgress() const;
    uint64_t downloadedBytes() const;
    float uploadProgress() const;

    // --- outcome, once isDone ---
    WebResult result() const { return response_.result; }
    long responseCode() const { return response_.responseCode; }
    const std::string& error() const { return response_.error; }
    const std::string& text() const { return response_.body; }
    const std::string& bytes() const { return response_.body; }
    const WebHeaders& responseHeaders() const { return response_.headers; }
    // The decoded picture of a GetTexture request that succeeded, else null.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    std::string GetResponseHeader(const std::string& name) const;
    bool isSent() const { return transfer_ != nullptr; }

    // The transport every request uses. Default: libcurl (or, when the build
    // has no libcurl, one that fails every request). Null restores the default.
    static void SetTransport(std::shared_ptr<IWebTransport> transport);
    static std::shared_ptr<IWebTransport> transport();

    WebRequest(std::string method, std::string url);

private:
    void Finished(WebResponse response, std::shared_ptr<Texture2D> texture);

    WebRequestData data_;
    WebResponse response_;
    std::shared_ptr<WebTransfer> transfer_;
    bool decodeTexture_ = false;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace Engine

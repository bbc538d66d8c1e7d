#include "engine/web/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

#include "engine/MainThread.h"
#include "engine/render/Texture.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/FileTransport.h"

namespace Engine {
namespace {

// The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
bool SameHeaderName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Used when the build has no libcurl: every request fails the way a missing
// network would, so callers still get their error path.
class OfflineTransport : public IWebTransport {
public:
    // Finishes inside Send, on the caller's thread. The request still completes through
    // MainThread::Post, because its finish handler posts.
    void Send(std::shared_ptr<WebTransfer> transfer) override {
        WebResponse r;
        r.result = WebResult::ConnectionError;
        r.error = "Cannot connect to destination host";
        transfer->Finish(std::move(r));
    }
};

struct TransportSlot {
    std::mutex mutex;
    std::shared_ptr<IWebTransport> custom;
    std::shared_ptr<IWebTransport> standard;
};
TransportSlot& Slot() {
    static TransportSlot slot;
    return slot;
}

}  // namespace

// A code without a known reason gives just the number, with no trailing space: 418 becomes
// "HTTP/1.1 418".
std::string HttpStatusText(long code) {
    const char* reason = "";
    switch (code) {
        case 400: reason = "Bad Request"; break;
        case 401: reason = "Unauthorized"; break;
        case 403: reason = "Forbidden"; break;
        case 404: reason = "Not Found"; break;
        case 405: reason = "Method Not Allowed"; break;
        case 408: reason = "Request Timeout"; break;
        case 409: reason = "Conflict"; break;
        case 413: reason = "Payload Too Large"; break;
        case 415: reason = "Unsupported Media Type"; break;
        case 429: reason = "Too Many Requests"; break;
        case 500: reason = "Internal Server Error"; break;
        case 501: reason = "Not Implemented"; break;
        case 502: reason = "Bad Gateway"; break;
        case 503: reason = "Service Unavailable"; break;
        case 504: reason = "Gateway Timeout"; break;
        default: break;
    }
    std::string text = "HTTP/1.1 " + std::to_string(code);
    if (*reason) text += std::string(" ") + reason;
    return text;
}

WebRequest::WebRequest(std::string method, std::string url) {
    data_.method = std::move(method);
    data_.url = std::move(url);
}

// Requests must be owned by a shared_ptr, since Send calls shared_from_this.
WebRequest::Ptr WebRequest::Create(const std::string& method, const std::string& url) {
    return std::make_shared<WebRequest>(method, url);
}

WebRequest::Ptr WebRequest::Put(const std::string& url, std::string body) {
    auto r = Create("PUT", url);
    r->SetBody(std::move(body));
    return r;
}

WebRequest::Ptr WebRequest::Post(const std::string& url, std::string body) {
    auto r = Create("POST", url);
    r->SetBody(std::move(body));
    return r;
}

WebRequest::Ptr WebRequest::GetTexture(const std::string& url) {
    auto r = Create("GET", url);
    r->decodeTexture_ = true;
    return r;
}

WebRequest::Ptr WebRequest::PostForm(const std::string& url, std::vector<WebFormPart> parts) {
    auto r = Create("POST", url);
    r->SetForm(std::move(parts));
    return r;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& h : data_.headers)
        if (SameHeaderName(h.first, name)) {
            // Only the value changes: setting "content-type" after "Content-Type" keeps the first
            // spelling and position.
            h.second = value;
            return;
        }
    data_.headers.emplace_back(name, value);
}

std::string ReplyTooLargeText(uint64_t limit) {
    return "The reply is larger than " + std::to_string(limit) + " bytes";
}

WebRequest::Ptr WebRequest::Send() {
    auto self = shared_from_this();
    // transfer_ doubles as the "already sent" mark, so a request can't be sent again even after it
    // is done.
    if (transfer_) return self;
    // Nothing from outside may take all memory or disk: every request has a limit.
    if (data_.maxReplyBytes == 0)
        data_.maxReplyBytes = !data_.downloadFile.empty() ? kMaxFileBytes : decodeTexture_ ? kMaxPictureBytes : kMaxReplyBytes;

    // The finish handler keeps the request alive until its outcome has been
    // delivered, even when nobody else holds it.
    // Pictures are decoded here, on the transport's thread, not in the frame.
    const bool decode = decodeTexture_;
    // The transfer gets its own copy of data_, so the limit must be filled in before this and
    // setters called later have no effect on it. The handler's strong reference makes a cycle with
    // transfer_, which Finish or Drop breaks by clearing the handler.
    transfer_ = std::make_shared<WebTransfer>(data_, [self, decode](WebResponse response) {
        std::shared_ptr<Texture2D> texture;
        if (decode && response.result == WebResult::Success && response.body.size() > 0)
            texture = Texture2D::FromBytes(std::vector<uint8_t>(response.body.begin(), response.body.end()));
        MainThread::Post([self, response, texture]() mutable { self->Finished(std::move(response), std::move(texture)); });
    });
    // Progress is copied to `progress` on the main thread, one post at a time.
    auto posted = std::make_shared<std::atomic<bool>>(false);
    // Weak, because onProgress is never cleared: a strong reference here would keep the request
    // alive for good.
    std::weak_ptr<WebRequest> weak = self;
    transfer_->onProgress = [weak, posted]() {
        // While a post is waiting, further reports add none: ten chunks read before the main
        // thread gets to it cost one post.
        if (posted->exchange(true)) return;
        MainThread::Post([weak, posted]() {
            // Cleared before the counters are read, so a report that arrives meanwhile queues a
            // new post instead of being lost.
            posted->store(false);
            if (auto req = weak.lock())
                if (!req->isDone) req->progress = req->downloadProgress();
        });
    };
    // Checked ahead of transport(), so a transport set with SetTransport never sees file requests.
    if (FileTransport::IsFileUrl(data_.url)) FileTransport::Shared()->Send(transfer_);
    else transport()->Send(transfer_);
    return self;
}

// Only raises a flag that the transport has to notice; FileTransport looks at it between chunks.
// Before Send this does nothing.
void WebRequest::Abort() {
    if (transfer_) transfer_->RequestAbort();
}

// An unknown total counts as 0, not as done. 65536 of 262144 bytes gives 0.25. A failed request
// keeps its last ratio, as only success forces 1.
float WebRequest::downloadProgress() const {
    if (isDone && response_.result == WebResult::Success) return 1.0f;
    if (!transfer_) return 0.0f;
    uint64_t total = transfer_->downloadTotal();
    if (total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(transfer_->downloadedBytes()) / total));
}

uint64_t WebRequest::downloadedBytes() const {
    // Once done, the count comes from the response, so it can fall back to 0 when a file read
    // fails part-way.
    if (isDone) return response_.downloadedBytes;
    return transfer_ ? transfer_->downloadedBytes() : 0;
}

float WebRequest::uploadProgress() const {
    if (isDone && response_.result == WebResult::Success) return 1.0f;
    if (!transfer_) return 0.0f;
    uint64_t total = transfer_->uploadTotal();
    if (total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(transfer_->uploadedBytes()) / total));
}

// Returns the first match, so a repeated header shows only its first value, and a missing header
// looks the same as an empty one.
std::string WebRequest::GetResponseHeader(const std::string& name) const {
    for (auto& h : response_.headers)
        if (SameHeaderName(h.first, name)) return h.second;
    return "";
}

// The outcome is stored before Complete, so whoever that wakes can already read it.
void WebRequest::Finished(WebResponse response, std::shared_ptr<Texture2D> texture) {
    if (isDone) return;
    response_ = std::move(response);
    texture_ = std::move(texture);
    Complete();
}

void WebRequest::SetTransport(std::shared_ptr<IWebTransport> transport) {
    auto& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.custom = std::move(transport);
}

std::shared_ptr<IWebTransport> WebRequest::transport() {
    // The main-thread queue must outlive the transport's worker, which posts
    // to it: touching it first makes it be destroyed last.
    MainThread::IsMainThread();
    auto& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Looked up on each call, so a change of transport affects requests sent afterwards. The
    // returned shared_ptr keeps the transport alive for the caller even if the slot is replaced
    // meanwhile.
    if (slot.custom) return slot.custom;
    if (!slot.standard) {
#if defined(LUMORA_HAVE_CURL)
        slot.standard = CurlTransport::Shared();
#else
        slot.standard = std::make_shared<OfflineTransport>();
#endif
    }
    return slot.standard;
}

}  // namespace Engine

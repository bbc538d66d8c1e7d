#include "engine/web/FileTransport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/MainThread.h"

namespace Engine {

namespace {
constexpr const char* kScheme = "file://";
constexpr size_t kChunk = 64 * 1024;
}  // namespace

FileTransport::FileTransport() { worker_ = std::thread([this] { Run(); }); }

FileTransport::~FileTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<FileTransport> FileTransport::Shared() {
    // The main-thread queue this worker posts to must be destroyed after it.
    MainThread::IsMainThread();
    static std::shared_ptr<FileTransport> shared = std::make_shared<FileTransport>();
    return shared;
}

bool FileTransport::IsFileUrl(const std::string& url) { return url.rfind(kScheme, 0) == 0; }

void FileTransport::Send(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(transfer));
    }
    wake_.notify_all();
}

void FileTransport::Run() {
    for (;;) {
        std::shared_ptr<WebTransfer> transfer;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate also catches a Send or a stop that came before the wait began. Stop
            // wins over queued work.
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_) break;
            transfer = std::move(queue_.front());
            queue_.pop_front();
        }
        Read(*transfer);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& t : queue_) t->Drop();
    queue_.clear();
}

void FileTransport::Read(WebTransfer& transfer) {
    WebResponse response;
    const std::string path = transfer.data.url.substr(std::char_traits<char>::length(kScheme));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        response.result = WebResult::ConnectionError;
        response.error = "Cannot open the file " + path;
        transfer.Finish(std::move(response));
        return;
    }
    uint64_t total = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long end = std::ftell(file);
        if (end > 0) total = static_cast<uint64_t>(end);
        std::fseek(file, 0, SEEK_SET);
    }
    const uint64_t limit = transfer.data.maxReplyBytes;
    if (limit > 0 && total > limit) {
        std::fclose(file);
        response.result = WebResult::DataProcessingError;
        response.error = ReplyTooLargeText(limit);
        transfer.Finish(std::move(response));
        return;
    }
    std::string body;
    body.reserve(static_cast<size_t>(total));
    char buffer[kChunk];
    bool failed = false;
    bool tooLarge = false;
    for (;;) {
        if (transfer.AbortRequested()) break;
        size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (n > 0) {
            // Still needed after the size check, as the size may be unknown or the file may have
            // grown. With a limit of 100000, a first chunk of 65536 fits, but a second full one
            // would make 131072 and is refused.
            if (limit > 0 && body.size() + n > limit) {
                tooLarge = true;
                break;
            }
            body.append(buffer, n);
            transfer.ReportDownload(body.size(), std::max<uint64_t>(total, body.size()));
        }
        // A short read means the end or an error; ferror tells which. A file of exactly 65536
        // bytes takes a second read, which returns 0.
        if (n < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    // Tested first, so an abort wins even over a complete read and the body is discarded.
    if (transfer.AbortRequested()) {
        response.result = WebResult::Aborted;
        response.error = "Request aborted";
    } else if (tooLarge) {
        response.result = WebResult::DataProcessingError;
        response.error = ReplyTooLargeText(limit);
    } else if (failed) {
        response.result = WebResult::ConnectionError;
        response.error = "Cannot read the file " + path;
    } else {
        response.result = WebResult::Success;
        response.downloadedBytes = body.size();
        response.body = std::move(body);
        transfer.ReportDownload(response.downloadedBytes, response.downloadedBytes);
    }
    transfer.Finish(std::move(response));
}

}  // namespace Engine

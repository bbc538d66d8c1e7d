#if defined(LUMORA_HAVE_CURL)
#include "engine/web/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <list>
#include <set>
#include <system_error>

#include "engine/web/CurlLibrary.h"

namespace Engine {
namespace {

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

bool HasHeader(const WebHeaders& headers, const char* name) {
    for (auto& h : headers)
        if (curl_strequal(h.first.c_str(), name)) return true;
    return false;
}

void InitCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

struct CurlTransport::Job {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    WebResponse response;
    std::string statusLine;
    std::FILE* file = nullptr;
    std::string tempPath;
    bool writeFailed = false;
    bool tooLarge = false;

    ~Job() {
        if (file) std::fclose(file);
        if (!tempPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
        }
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t OnWrite(char* ptr, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        size_t n = size * count;
        const uint64_t limit = job->transfer->data.maxReplyBytes;
        if (limit > 0 && job->response.downloadedBytes + n > limit) {
            job->tooLarge = true;
            return 0;  // stops the transfer; nothing past the limit is kept
        }
        if (job->file) {
            if (std::fwrite(ptr, 1, n, job->file) != n) {
                job->writeFailed = true;
                return 0;  // makes curl stop with a write error
            }
        } else {
            job->response.body.append(ptr, n);
        }
        job->response.downloadedBytes += n;
        return n;
    }

    static size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        size_t n = size * count;
        std::string line(ptr, n);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line starts a new reply (after a redirect or a 100).
            job->statusLine = Trim(line);
            job->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            job->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
        auto* job = static_cast<Job*>(user);
        job->transfer->ReportDownload(static_cast<uint64_t>(dlnow), static_cast<uint64_t>(dltotal));
        job->transfer->ReportUpload(static_cast<uint64_t>(ulnow), static_cast<uint64_t>(ultotal));
        return job->transfer->AbortRequested() ? 1 : 0;
    }

    // False when the request cannot even start; the response then says why.
    bool Prepare() {
        const WebRequestData& d = transfer->data;
        easy = curl_easy_init();
        if (!easy) {
            const std::string missing = CurlLibrary().Error();
            return Fail(WebResult::ConnectionError,
                        missing.empty() ? "Cannot create the request" : "Cannot create the request: " + missing);
        }

        curl_easy_setopt(easy, CURLOPT_URL, d.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
        // A name lookup still running when the request goes away is left to
        // finish on its own: without this, removing the request waits for the
        // resolver, which can take seconds, and quitting would wait with it.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        if (d.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(d.timeoutSeconds * 1000.0));
        // A reply that announces its length is refused before its body comes.
        if (d.maxReplyBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(d.maxReplyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Job::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

        const bool hasBody = !d.form.empty() || !d.body.empty() || d.method == "POST" || d.method == "PUT";
        if (!d.form.empty()) {
            mime = curl_mime_init(easy);
            for (auto& part : d.form) {
                curl_mimepart* p = curl_mime_addpart(mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        } else if (hasBody) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, d.body.data());
        }
        if (d.method == "GET") curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        else if (d.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        else if (d.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, d.method.c_str());

        for (auto& [name, value] : d.headers) {
            // "Name;" is curl's way of sending a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        // A raw body without a type would go out as a form; say what it is.
        if (hasBody && d.form.empty() && !HasHeader(d.headers, "Content-Type"))
            headerList = curl_slist_append(headerList, "Content-Type: application/octet-stream");
        // No 100-continue round trip before larger bodies.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        if (!d.downloadFile.empty()) {
            std::error_code ec;
            auto parent = std::filesystem::path(d.downloadFile).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            tempPath = d.downloadFile + ".part";
            file = std::fopen(tempPath.c_str(), "wb");
            if (!file) {
                tempPath.clear();
                return Fail(WebResult::DataProcessingError, "Cannot write the file " + d.downloadFile);
            }
        }
        return true;
    }

    bool Fail(WebResult result, std::string error) {
        response.result = result;
        response.error = std::move(error);
        return false;
    }

    void Conclude(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.responseCode = status;
        if (file) {
            if (std::fclose(file) != 0) writeFailed = true;
            file = nullptr;
        }
        if (code == CURLE_OK) {
            if (status >= 200 && status < 300) {
                response.result = WebResult::Success;
            } else {
                response.result = WebResult::ProtocolError;
                // The server's own status line when it has a reason phrase.
                size_t firstSpace = statusLine.find(' ');
                bool hasReason = firstSpace != std::string::npos && statusLine.find(' ', firstSpace + 1) != std::string::npos;
                response.error = hasReason ? statusLine : HttpStatusText(status);
            }
        } else if ((code == CURLE_WRITE_ERROR && tooLarge) || code == CURLE_FILESIZE_EXCEEDED) {
            response.result = WebResult::DataProcessingError;
            response.error = ReplyTooLargeText(transfer->data.maxReplyBytes);
            response.body.clear();
        } else if (code == CURLE_ABORTED_BY_CALLBACK && transfer->AbortRequested()) {
            response.result = WebResult::Aborted;
            response.error = "Request aborted";
        } else if (code == CURLE_WRITE_ERROR && writeFailed) {
            response.result = WebResult::DataProcessingError;
            response.error = "Cannot write the file " + transfer->data.downloadFile;
        } else {
            response.result = WebResult::ConnectionError;
            response.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        }
        if (response.result == WebResult::Success && writeFailed) {
            response.result = WebResult::DataProcessingError;
            response.error = "Cannot write the file " + transfer->data.downloadFile;
        }
        if (!tempPath.empty() && response.result == WebResult::Success) {
            std::error_code ec;
            std::filesystem::rename(tempPath, transfer->data.downloadFile, ec);
            if (ec) {
                response.result = WebResult::DataProcessingError;
                response.error = "Cannot write the file " + transfer->data.downloadFile;
            } else {
                tempPath.clear();  // nothing left to remove
            }
        }
        if (response.result == WebResult::Success) {
            uint64_t n = response.downloadedBytes;
            transfer->ReportDownload(n, n);
        }
    }
};

namespace {

// Every transport alive, so that the end of the process can stop them all
// before OpenSSL cleans up: a worker still setting up or using TLS while the
// library is torn down crashes. Never destroyed, as it is used at exit.
struct LiveTransports {
    std::mutex mutex;
    std::set<CurlTransport*> all;
};
LiveTransports& Live() {
    static auto* live = new LiveTransports;
    return *live;
}

void StopAllAtExit() {
    auto& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (CurlTransport* t : live.all) t->Stop();
}

}  // namespace

// libcurl and its TLS library are set up on the worker, so that the first
// request costs the frame nothing but handing it over.
CurlTransport::CurlTransport() {
    // OpenSSL's base set-up registers its clean-up at exit (it costs
    // microseconds; the expensive part stays on the worker). Registered after
    // it, the stop of every worker runs before it. (No options at all would
    // return at once without setting anything up.)
    static const bool stopsAtExit =
        OPENSSL_init_crypto(OPENSSL_INIT_ATFORK, nullptr) && std::atexit(StopAllAtExit) == 0;
    (void)stopsAtExit;
    {
        std::lock_guard<std::mutex> lock(Live().mutex);
        Live().all.insert(this);
    }
    worker_ = std::thread([this] { Run(); });
}

void CurlTransport::Stop() {
    void* multi;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        multi = multi_;
    }
    wake_.notify_all();
    if (multi) curl_multi_wakeup(static_cast<CURLM*>(multi));
    if (worker_.joinable()) worker_.join();
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard<std::mutex> lock(Live().mutex);
        Live().all.erase(this);
    }
    Stop();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<CurlTransport> CurlTransport::Shared() {
    static std::shared_ptr<CurlTransport> shared = std::make_shared<CurlTransport>();
    return shared;
}

void CurlTransport::Send(std::shared_ptr<WebTransfer> transfer) {
    void* multi;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(transfer));
        multi = multi_;
    }
    wake_.notify_all();
    // Before the worker has set up, it looks at the queue first anyway.
    if (multi) curl_multi_wakeup(static_cast<CURLM*>(multi));
}

void CurlTransport::Run() {
    InitCurlOnce();
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        multi_ = multi;
    }
    std::list<std::unique_ptr<Job>> running;

    auto finish = [&](std::list<std::unique_ptr<Job>>::iterator it) {
        Job& job = **it;
        curl_multi_remove_handle(multi, job.easy);
        auto transfer = job.transfer;
        WebResponse response = std::move(job.response);
        running.erase(it);  // closes and cleans up before the caller hears of it
        transfer->Finish(std::move(response));
    };

    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> added;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (running.empty())
                wake_.wait(lock, [&] { return stop_ || !incoming_.empty(); });
            if (stop_) break;
            added.swap(incoming_);
        }
        for (auto& transfer : added) {
            auto job = std::make_unique<Job>();
            job->transfer = transfer;
            if (transfer->AbortRequested()) {
                WebResponse r;
                r.result = WebResult::Aborted;
                r.error = "Request aborted";
                transfer->Finish(std::move(r));
                continue;
            }
            if (!job->Prepare()) {
                WebResponse r = std::move(job->response);
                job.reset();
                transfer->Finish(std::move(r));
                continue;
            }
            curl_multi_add_handle(multi, job->easy);
            running.push_back(std::move(job));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (auto it = running.begin(); it != running.end(); ++it) {
                if ((*it)->easy == msg->easy_handle) {
                    (*it)->Conclude(msg->data.result);
                    finish(it);
                    break;
                }
            }
        }
        // Aborts take effect even while a transfer is waiting on a silent host.
        for (auto it = running.begin(); it != running.end();) {
            auto next = std::next(it);
            if ((*it)->transfer->AbortRequested()) {
                (*it)->response.result = WebResult::Aborted;
                (*it)->response.error = "Request aborted";
                finish(it);
            }
            it = next;
        }
        if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }

    // Shutting down: nobody is left to hear of these.
    for (auto& job : running) {
        curl_multi_remove_handle(multi, job->easy);
        job->transfer->Drop();
    }
    running.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& transfer : incoming_) transfer->Drop();
    incoming_.clear();
}

}  // namespace Engine
#endif

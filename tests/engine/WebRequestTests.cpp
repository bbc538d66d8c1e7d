// Web requests against a loopback server: methods, bodies, header order,
// errors, time-outs, downloads to file with progress, abort, and delivery on
// the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/MainThread.h"
#include "engine/Routine.h"
#include "engine/web/WebRequest.h"
#include "support/Loopback.h"

using namespace Engine;
using TestSupport::LoopbackServer;
using TestSupport::PumpFor;
using TestSupport::PumpUntil;
using TestSupport::RawListener;

namespace {

// Requests must be awaitable from routines as asynchronous operations.
static_assert(std::is_base_of_v<AsyncOperation, WebRequest>);
// Checked on a shared_ptr to the request, not on the request itself. If the overload goes missing,
// the build breaks rather than a test.
static_assert(requires(std::shared_ptr<WebRequest> r) { operator co_await(r); });

// Gives each test a main thread, the default transport and an empty directory of its own.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Completions are delivered on the thread marked here, so it has to be the one that later
        // pumps.
        MainThread::MarkCurrentAsMain();
        WebRequest::SetTransport(nullptr);
        // The process id and test name keep runs that go on side by side out of each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-web-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        // Drops a transport the test injected, so that it does not serve whatever runs next.
        WebRequest::SetTransport(nullptr);
    }
    // Sends and waits; counts completions and checks they run on this thread.
    void SendAndWait(const WebRequest::Ptr& req, double seconds = 10) {
        // Reset on each call, since one test may send several requests through here.
        completions_ = 0;
        // Registered before Send, so no completion can slip by uncounted.
        req->OnCompleted([this](AsyncOperation&) {
            ++completions_;
            EXPECT_TRUE(MainThread::IsMainThread());
        });
        req->Send();
        // A failed ASSERT returns only from this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(PumpUntil([&] { return req->isDone; }, seconds));
        // Keeps pumping a little after the request is done, so that a second completion would have
        // time to arrive and be counted.
        PumpFor(0.05);
        EXPECT_EQ(completions_, 1);
    }
    std::filesystem::path dir_;
    int completions_ = 0;
};

TEST_F(WebRequestTest, MethodsAndBodiesReachTheServer) {
    LoopbackServer srv;
    srv.server.Get("/thing", [](const httplib::Request& req, httplib::Response& res) {
        // The server decodes the query, so the %20 in the URL comes back as a space.
        res.set_content("got " + req.get_param_value("q"), "text/plain");
    });
    srv.server.Put("/thing", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("put " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
    });
    srv.server.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("post " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
    });
    srv.server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        // Answers 400 if the part does not arrive as a file upload, which the client would see as
        // a protocol error.
        if (!req.has_file("imageData")) {
            res.status = 400;
            return;
        }
        auto f = req.get_file_value("imageData");
        // The length of 6 is given explicitly because the data holds a zero byte, at which a plain
        // C string would end. The comparison runs on the server, so it covers the bytes as they
        // were sent.
        res.set_content(f.filename + "|" + f.content_type + "|" + std::to_string(f.content.size()) + "|" +
                            (f.content == std::string("\x89PNG\0\x01", 6) ? "same" : "different"),
                        "text/plain");
    });
    srv.Start();

    auto get = WebRequest::Get(srv.Url("/thing?q=a%20b"));
    SendAndWait(get);
    EXPECT_EQ(get->result(), WebResult::Success);
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_EQ(get->text(), "got a b");
    // The name is asked for in lower case, so the lookup must ignore case.
    EXPECT_EQ(get->GetResponseHeader("content-type"), "text/plain");

    auto put = WebRequest::Put(srv.Url("/thing"), R"({"nickname":"Pip"})");
    put->SetRequestHeader("Content-Type", "application/json");
    SendAndWait(put);
    EXPECT_EQ(put->text(), R"(put application/json {"nickname":"Pip"})");

    // A raw body is sent as it is, never form-encoded.
    auto post = WebRequest::Post(srv.Url("/raw"), "a=b&c");
    SendAndWait(post);
    // No Content-Type was set on this request, so this is the default for a raw body.
    EXPECT_EQ(post->text(), "post application/octet-stream a=b&c");

    auto form = WebRequest::PostForm(srv.Url("/form"),
                                     {{"imageData", std::string("\x89PNG\0\x01", 6), "screenShot.png", "image/png"}});
    SendAndWait(form);
    EXPECT_EQ(form->result(), WebResult::Success);
    // File name, type, size and the server's verdict on the bytes, joined in the handler above.
    EXPECT_EQ(form->text(), "screenShot.png|image/png|6|same");
}

TEST_F(WebRequestTest, HeadersGoOutInTheOrderSet) {
    // Sends a canned reply and keeps the request's raw text, where the order of the headers can be
    // seen. Content-Length matches the two bytes of the body.
    RawListener raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    auto req = WebRequest::Get(raw.Url("/x"));
    req->SetRequestHeader("Content-Type", "application/json");
    req->SetRequestHeader("Content-Language", "en");
    req->SetRequestHeader("X-Platform", "google");
    req->SetRequestHeader("X-User", "u");
    // Differs from the earlier name only in case. The new value takes the old one's place in the
    // order, and the first spelling stays, as the search for "Content-Language: fr" requires.
    req->SetRequestHeader("content-language", "fr");  // replaces in place
    SendAndWait(req);
    ASSERT_TRUE(raw.received());
    const std::string& r = raw.request();
    auto a = r.find("Content-Type: application/json\r\n");
    auto b = r.find("Content-Language: fr\r\n");
    auto c = r.find("X-Platform: google\r\n");
    auto d = r.find("X-User: u\r\n");
    // These must come before the order checks: npos is the largest size_t, so a missing last
    // header would otherwise pass as coming after the others.
    ASSERT_NE(a, std::string::npos) << r;
    ASSERT_NE(b, std::string::npos) << r;
    ASSERT_NE(c, std::string::npos) << r;
    ASSERT_NE(d, std::string::npos) << r;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    // The replaced value must not go out as a second header.
    EXPECT_EQ(r.find("Content-Language: en"), std::string::npos);
    EXPECT_EQ(req->text(), "ok");
}

TEST_F(WebRequestTest, FailuresReportTheTransportsText) {
    LoopbackServer srv;
    srv.server.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    srv.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    srv.Start();

    // With an HTTP status, the error is the status line itself. The ftp address gets no HTTP
    // reply, so its code is 0, and the empty error here means that any text will do as long as
    // there is some.
    struct Case {
        std::string url;
        WebResult result;
        long code;
        std::string error;
    } cases[] = {
        {srv.Url("/boom"), WebResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error"},
        {srv.Url("/missing"), WebResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {"ftp://127.0.0.1/x", WebResult::ConnectionError, 0, ""},
    };
    for (auto& c : cases) {
        auto req = WebRequest::Get(c.url);
        SendAndWait(req);
        EXPECT_EQ(req->result(), c.result) << c.url;
        EXPECT_EQ(req->responseCode(), c.code) << c.url;
        EXPECT_FALSE(req->error().empty()) << c.url;
        if (!c.error.empty()) {
            EXPECT_EQ(req->error(), c.error);
        }
    }

    // A port nobody listens on.
    int freePort;
    {
        // Takes a port and gives it up again at the end of the scope, leaving a number where the
        // connection below is refused.
        RawListener closed;
        freePort = closed.port();
    }
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(freePort) + "/");
    SendAndWait(refused);
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_FALSE(refused->error().empty());
}

TEST_F(WebRequestTest, SilentHostTimesOutOnce) {
    RawListener silent;  // accepts the connection at TCP level, never answers
    auto req = WebRequest::Get(silent.Url("/"));
    // A fraction of a second must be honoured, not rounded to whole seconds; the bounds on the
    // elapsed time check that.
    req->SetTimeout(0.4);
    auto start = std::chrono::steady_clock::now();
    SendAndWait(req, 5);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(req->error().find("imed out"), std::string::npos) << req->error();
    // The lower bound sits just under 0.4 to allow for clock differences; the upper one leaves
    // room for a slow machine.
    EXPECT_GE(took, 0.35);
    EXPECT_LT(took, 3.0);
}

TEST_F(WebRequestTest, DownloadToFileAppearsOnlyWhenComplete) {
    const std::string payload(300 * 1024, 'v');
    LoopbackServer srv;
    srv.server.Get("/video.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(payload, "video/mp4");
    });
    srv.server.Get("/gone.mp4", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    srv.Start();

    // The videos directory does not exist yet, as SetUp makes only its parent, so the download has
    // to create it.
    auto target = dir_ / "videos" / "7.mp4";
    auto req = WebRequest::Get(srv.Url("/video.mp4"));
    req->SetDownloadFile(target.string());
    std::vector<float> seen;
    // Reads the progress inside the callback: it must already be 1 when completion is announced,
    // not some time later.
    req->OnCompleted([&](AsyncOperation& op) { seen.push_back(op.progress); });
    SendAndWait(req);
    EXPECT_EQ(req->result(), WebResult::Success);
    EXPECT_TRUE(req->text().empty());  // went to the file, not to memory
    EXPECT_FLOAT_EQ(req->downloadProgress(), 1.0f);
    EXPECT_EQ(req->downloadedBytes(), payload.size());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f);
    EXPECT_EQ(std::filesystem::file_size(target), payload.size());
    // Data is gathered under the .part name, and that file must be gone once the target is in
    // place.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));

    // A failed download leaves neither the file nor its temporary.
    auto failedTarget = dir_ / "videos" / "8.mp4";
    // The 404 reply is still a complete HTTP exchange, so success has to be judged by the status
    // before a target may appear.
    auto failed = WebRequest::Get(srv.Url("/gone.mp4"));
    failed->SetDownloadFile(failedTarget.string());
    SendAndWait(failed);
    EXPECT_EQ(failed->result(), WebResult::ProtocolError);
    EXPECT_FALSE(std::filesystem::exists(failedTarget));
    EXPECT_FALSE(std::filesystem::exists(failedTarget.string() + ".part"));
}

TEST_F(WebRequestTest, AbortStopsASlowDownload) {
    // Atomic because the handler reads it on a server thread. It is declared before the server so
    // that it is destroyed after it.
    std::atomic<bool> stop{false};
    LoopbackServer srv;
    srv.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // One mebibyte in 4096-byte chunks is 256 chunks, and at 20 ms each they take over 5
        // seconds, which leaves time to abort midway. The total is announced, so progress can be
        // worked out as a fraction.
        res.set_content_provider(
            1 << 20, "application/octet-stream",
            [&](size_t, size_t, httplib::DataSink& sink) {
                // Returning false ends the stream from the server's side.
                if (stop.load()) return false;
                std::string chunk(4096, 's');
                sink.write(chunk.data(), chunk.size());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return true;
            });
    });
    srv.Start();

    auto target = dir_ / "slow.bin";
    auto req = WebRequest::Get(srv.Url("/slow"));
    req->SetDownloadFile(target.string());
    req->Send();
    // Waits for the first bytes so that the abort meets a transfer under way, with data already
    // received.
    ASSERT_TRUE(PumpUntil([&] { return req->downloadedBytes() > 0; }));
    float partway = req->downloadProgress();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    req->Abort();
    ASSERT_TRUE(PumpUntil([&] { return req->isDone; }, 5));
    // Set only after the request is done, so it is the abort that ended the transfer and not the
    // server giving up.
    stop.store(true);
    EXPECT_EQ(req->result(), WebResult::Aborted);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
}

// No reply may take all memory or disk: a body past the request's limit is
// cut off as it arrives and the request fails, whether it says its length,
// is sent chunked without end, goes to a file or is a local file.
TEST_F(WebRequestTest, RepliesPastTheirLimitAreCutOffAndFail) {
    std::atomic<bool> stop{false};
    LoopbackServer srv;
    srv.server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'j'), "application/json");
    });
    srv.server.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // Sends 16 KiB chunks with no total length, so the client cannot refuse up front and must
        // count what arrives.
        res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
            if (stop.load()) return false;
            std::string chunk(16 * 1024, '[');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    srv.Start();
    const auto local = dir_ / "big.png";
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // request reads it.
    std::ofstream(local, std::ios::binary) << std::string(5000, 'p');

    // The limit is inclusive: 4096 bytes against 4096 fit, as do 5000 against 5000, while 5000
    // against 4096 fail.
    struct Case {
        const char* what;
        std::string url;
        uint64_t limit;  // 0: the request's default
        bool toFile;
        bool fits;
    } cases[] = {
        {"announced length, past the limit", srv.Url("/sized?n=5000"), 4096, false, false},
        {"exactly the limit", srv.Url("/sized?n=4096"), 4096, false, true},
        {"chunked without end", srv.Url("/endless"), 64 * 1024, false, false},
        {"chunked without end, the default limit", srv.Url("/endless"), 0, false, false},
        {"to a file, past the limit", srv.Url("/sized?n=5000"), 4096, true, false},
        {"chunked to a file", srv.Url("/endless"), 64 * 1024, true, false},
        {"a local file past the limit", "file://" + local.string(), 4096, false, false},
        {"a local file within it", "file://" + local.string(), 5000, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share this path, so a file left by one would show up in the checks of the
        // next.
        auto target = dir_ / "reply.bin";
        auto req = WebRequest::Get(c.url);
        req->SetTimeout(20);
        // With 0 the setter is not called at all, which leaves kMaxReplyBytes in force.
        if (c.limit) req->SetMaxReplyBytes(c.limit);
        if (c.toFile) req->SetDownloadFile(target.string());
        SendAndWait(req, 20);
        if (c.fits) {
            EXPECT_EQ(req->result(), WebResult::Success) << req->error();
            // The checks below describe a refused reply only.
            continue;
        }
        EXPECT_EQ(req->result(), WebResult::DataProcessingError) << req->error();
        const uint64_t limit = c.limit ? c.limit : WebRequest::kMaxReplyBytes;
        // The message names the limit, not the reply's size, which is unknown for an endless one.
        EXPECT_EQ(req->error(), "The reply is larger than " + std::to_string(limit) + " bytes");
        // The count may reach the limit but not pass it, and the part already received is thrown
        // away rather than handed out.
        EXPECT_LE(req->downloadedBytes(), limit);
        EXPECT_TRUE(req->bytes().empty());
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
    }
    // Ends any endless stream still being served before the server is torn down.
    stop.store(true);
}

// A stand-in network: holds transfers until the test finishes them.
class HeldTransport : public IWebTransport {
public:
    // Only stores the transfer; nothing finishes until a test calls Finish on it.
    void Send(std::shared_ptr<WebTransfer> t) override { held.push_back(std::move(t)); }
    std::vector<std::shared_ptr<WebTransfer>> held;
};

TEST_F(WebRequestTest, InjectedTransportCompletesOnTheMainThreadOnly) {
    auto transport = std::make_shared<HeldTransport>();
    WebRequest::SetTransport(transport);
    auto req = WebRequest::Get("https://backend.invalid/news");
    req->SetRequestHeader("X-Platform", "google");
    req->SetTimeout(6);
    int calls = 0;
    req->OnCompleted([&](AsyncOperation&) { ++calls; });
    req->Send();
    req->Send();  // a second send does nothing
    // An ASSERT because the lines below index held[0]; it also shows that the second Send passed
    // nothing on.
    ASSERT_EQ(transport->held.size(), 1u);
    EXPECT_EQ(transport->held[0]->data.url, "https://backend.invalid/news");
    EXPECT_EQ(transport->held[0]->data.timeoutSeconds, 6);
    // Exactly the one header set above: the request adds none of its own at this level.
    ASSERT_EQ(transport->held[0]->data.headers.size(), 1u);

    // Finished from another thread, twice: it completes once, and only when
    // the main thread runs its posted work.
    std::thread worker([t = transport->held[0]] {
        WebResponse r;
        r.result = WebResult::Success;
        r.responseCode = 200;
        r.body = "[]";
        t->Finish(r);
        t->Finish(r);
    });
    // Once joined, both Finish calls have returned, so a request that is still not done shows that
    // finishing only posts work.
    worker.join();
    EXPECT_FALSE(req->isDone);
    EXPECT_EQ(calls, 0);
    // Runs the posted completion on this thread, which sets isDone, makes the callback and makes
    // the body readable.
    MainThread::RunPending();
    EXPECT_TRUE(req->isDone);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(req->text(), "[]");
    // Gives the second Finish a chance to show up as another completion; the count must stay at 1.
    PumpFor(0.02);
    EXPECT_EQ(calls, 1);
}

}  // namespace

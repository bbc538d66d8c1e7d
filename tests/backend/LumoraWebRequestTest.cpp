// The backend client: its device id, the signed headers on the wire, the one
// callback per request, and the endpoints against the local backend.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "TestSupport.h"
#include "core/GameSetup.h"
#include "backend/LumoraWebRequest.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "support/BackendProcess.h"
#include "support/Loopback.h"

using namespace Engine;
using Project::Utils::GamesItem;
using Project::Utils::LumoraWebRequest;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The request line and headers of a raw request, in wire order.
struct WireRequest {
    std::string requestLine;
    Headers headers;
    std::string body;
    std::string Get(const std::string& name) const {
        for (auto& [n, v] : headers)
            if (n == name) return v;
        return "";
    }
    bool Has(const std::string& name) const {
        for (auto& [n, v] : headers)
            if (n == name) return true;
        return false;
    }
    // The names of ours, in order (the transport's own are left out).
    std::vector<std::string> OwnNames() const {
        std::vector<std::string> out;
        for (auto& [n, v] : headers)
            if (n != "Host" && n != "Accept" && n != "Content-Length" && n.rfind("Content-Type", 0) != 0) out.push_back(n);
        return out;
    }
};

WireRequest ParseWire(const std::string& raw) {
    WireRequest w;
    auto headEnd = raw.find("\r\n\r\n");
    std::string head = raw.substr(0, headEnd);
    w.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    size_t pos = head.find("\r\n");
    w.requestLine = head.substr(0, pos);
    while (pos != std::string::npos) {
        size_t next = head.find("\r\n", pos + 2);
        std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            w.headers.emplace_back(line.substr(0, colon), value);
        }
        pos = next;
    }
    return w;
}

const char* kOk = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";

class LumoraWebRequestTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        ::unsetenv("LUMORA_AUTH_SECRET");
        LumoraWebRequest::gameItemsById.clear();
    }
    void TearDown() override {
        ::unsetenv("LUMORA_BACKEND_URL");
        EngineTest::TearDown();
    }
    // The client pointed at this base URL, on a running engine.
    LumoraWebRequest* Client(const std::string& url) {
        ::setenv("LUMORA_BACKEND_URL", url.c_str(), 1);
        if (!Runtime::IsStarted()) StartWithScenes({"Init"});
        auto* client = LumoraWebRequest::Instance();
        LumoraWebRequest::URL = url;
        return client;
    }
    // Steps frames in real time until done() holds.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void StepFor(double seconds) {
        StepUntil([] { return false; }, seconds);
    }
    // Sends one request to a raw listener and returns what went over the wire.
    WireRequest Capture(const std::function<void(LumoraWebRequest*, int&, int&)>& send) {
        TestSupport::RawListener raw(kOk);
        auto* client = Client(raw.Url());
        int ok = 0, failed = 0;
        send(client, ok, failed);
        EXPECT_TRUE(StepUntil([&] { return ok + failed > 0; }));
        EXPECT_EQ(ok + failed, 1);
        return ParseWire(raw.request());
    }
};

TEST_F(LumoraWebRequestTest, DeviceIdIsMadeOnceAndKept) {
    ASSERT_FALSE(SettingsStore::HasKey("LumoraUDID"));
    Client("http://127.0.0.1:9");
    std::string first = LumoraWebRequest::UDID;
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(SettingsStore::GetString("LumoraUDID"), first);
    EXPECT_EQ(LumoraWebRequest::PLATFORM, "google");

    // A second start of the app reads the same id back from the store.
    Runtime::Shutdown();
    SettingsStore::Close();
    LumoraWebRequest::UDID.clear();
    auto wire = Capture([](LumoraWebRequest* c, int& ok, int& failed) {
        c->GetVersion([&](auto) { ++ok; }, [&](auto) { ++failed; });
    });
    EXPECT_EQ(LumoraWebRequest::UDID, first);
    EXPECT_EQ(wire.Get("X-User"), first);
}

TEST_F(LumoraWebRequestTest, HeadersOnTheWireByMethod) {
    const std::vector<std::string> deviceSigned = {"X-Platform", "X-User", "X-Application", "X-Timestamp", "X-Sign"};
    struct Case {
        const char* what;
        std::function<void(LumoraWebRequest*, int&, int&)> send;
        std::string requestLine;
        std::vector<std::string> ownHeaders;  // in order, after the content type
        std::string contentType;
    };
    std::vector<std::string> get = {"Content-Language"}, put = {"Content-Language"}, post = {"accept"};
    for (auto& h : deviceSigned) get.push_back(h), post.push_back(h);
    std::vector<std::string> session = {"X-Platform", "X-Session", "X-Application", "X-Timestamp", "X-Sign"};
    for (auto& h : session) put.push_back(h);
    std::vector<Case> cases = {
        {"get", [](LumoraWebRequest* c, int& ok, int& f) { c->GetVersion([&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "GET /version HTTP/1.1", get, "application/json"},
        {"put", [](LumoraWebRequest* c, int& ok, int& f) {
             c->PutUserData("s3ss10n", {{"Coins", "5"}}, [&] { ++ok; }, [&](auto) { ++f; });
         },
         "PUT /userdata HTTP/1.1", put, "application/json"},
        {"post1", [](LumoraWebRequest* c, int& ok, int& f) {
             c->GetSessionId([&](auto) { ++ok; }, [&](auto) { ++f; });
         },
         "POST /auth/xuser HTTP/1.1", post, "application/json"},
        {"post_multipart", [](LumoraWebRequest* c, int& ok, int& f) {
             c->PostImage(std::string("\x89PNG\r\n\x1a\n", 8), [&](int) { ++ok; }, [&](auto) { ++f; });
         },
         "POST /postimage HTTP/1.1", post, "multipart/form-data; boundary="},
    };
    for (auto& c : cases) {
        auto wire = Capture(c.send);
        EXPECT_EQ(wire.requestLine, c.requestLine) << c.what;
        EXPECT_EQ(wire.OwnNames(), c.ownHeaders) << c.what;
        EXPECT_EQ(wire.Get("Content-Type").rfind(c.contentType, 0), 0u) << c.what << ": " << wire.Get("Content-Type");
        if (wire.Has("Content-Language")) {
            EXPECT_EQ(wire.Get("Content-Language"), "en");
        }
        if (wire.Has("accept")) {
            EXPECT_EQ(wire.Get("accept"), "application/json");
        }
        EXPECT_EQ(wire.Get("X-Application"), "com.lumora.fairies") << c.what;
    }
}

TEST_F(LumoraWebRequestTest, SignaturesCoverThePathAndNeverTheQuery) {
    struct Case {
        std::function<void(LumoraWebRequest*, int&, int&)> send;
        std::string target;
        std::string signPath;
        std::string caller;  // header that names the caller
    } cases[] = {
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetImageUrl(15, [&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "/image/15", "image/15", "X-User"},
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetVideoUrl(7, [&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "/video/7?mode=download", "video/7", "X-User"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             c->GetGameById("zone wall&x", [&](auto) { ++ok; }, [&](auto) { ++f; }, false);
         },
         "/games/content?id=zone%20wall%26x", "games/content", "X-User"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             c->GetUserNickName("abc123", [&](auto) { ++ok; }, [&](auto) { ++f; });
         },
         "/user", "user", "X-Session"},
    };
    for (auto& c : cases) {
        auto wire = Capture(c.send);
        EXPECT_EQ(wire.requestLine, "GET " + c.target + " HTTP/1.1");
        std::string id = wire.Get(c.caller);
        std::string ts = wire.Get("X-Timestamp");
        ASSERT_FALSE(id.empty()) << c.target;
        EXPECT_TRUE(std::regex_match(ts, std::regex("[1-9][0-9]*")));
        EXPECT_EQ(wire.Get("X-Sign"), LumoraWebRequest::GetHashSha256(c.signPath + id + ts + LumoraWebRequest::AUTH_SECRET))
            << c.target;
        if (c.caller == "X-Session") {
            EXPECT_FALSE(wire.Has("X-User"));
            EXPECT_EQ(id, "abc123");
        }
    }
    std::string sign = LumoraWebRequest::GetSign("image/15", "1766736000");
    EXPECT_TRUE(std::regex_match(sign, std::regex("[0-9a-f]{64}")));
    EXPECT_NE(sign, LumoraWebRequest::GetSign("image/15", "1766736001"));
    EXPECT_EQ(LumoraWebRequest::GetSignNew("user", "1766736000", "s", ""),
              LumoraWebRequest::GetHashSha256("user" "s" "1766736000" + LumoraWebRequest::AUTH_SECRET));
}

TEST_F(LumoraWebRequestTest, FailuresCallTheErrorCallbackOnce) {
    TestSupport::LoopbackServer srv;
    srv.server.Get("/version", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    srv.server.Get("/news", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not json</html>", "text/html");
    });
    srv.server.Get("/data", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    srv.Start();
    auto* client = Client(srv.Url());

    LogCapture log;
    int ok = 0, failed = 0;
    std::string error;
    client->GetVersion([&](auto) { ++ok; }, [&](const std::string& e) { ++failed, error = e; });
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(error, "HTTP/1.1 500 Internal Server Error");
    int status = log.IndexOf("Status Code: 500");
    EXPECT_GE(status, 0);
    EXPECT_GT(log.IndexOf("error = HTTP/1.1 500"), status);

    // A success reply that is not the expected JSON takes the error path.
    ok = failed = 0;
    client->GetNews([&](auto) { ++ok; }, [&](auto) { ++failed; }, false);
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(failed, 1);

    // "{}" is an empty map too.
    std::map<std::string, std::string> data = {{"stale", "1"}};
    ok = failed = 0;
    client->GetUserData("s", [&](auto d) { ++ok, data = d; }, [&](auto) { ++failed; });
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(data.empty());
    StepFor(0.05);
    EXPECT_EQ(ok + failed, 1);
}

TEST_F(LumoraWebRequestTest, SilentHostFailsOnceAfterSixSeconds) {
    TestSupport::RawListener silent;
    auto* client = Client(silent.Url());
    int ok = 0, failed = 0;
    auto start = std::chrono::steady_clock::now();
    client->GetNews([&](auto) { ++ok; }, [&](auto) { ++failed; }, false);
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }, 10));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_GE(took, 5.9);
    EXPECT_LT(took, 8.0);
    StepFor(0.1);
    EXPECT_EQ(failed, 1);
}

class LumoraBackendTest : public LumoraWebRequestTest {
protected:
    void SetUp() override {
        LumoraWebRequestTest::SetUp();
        // The service takes its salt from the same settings file as the game.
        backend_ = std::make_unique<TestSupport::BackendProcess>(TestSupport::BackendProcess::Options{});
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        client_ = Client(backend_->Url());
    }
    template <class T>
    T Await(const std::function<void(std::function<void(T)>, LumoraWebRequest::ErrorCallback)>& call) {
        bool done = false;
        T value{};
        std::string error;
        call([&](T v) { value = std::move(v), done = true; }, [&](const std::string& e) { error = e, done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(error, "");
        return value;
    }
    std::unique_ptr<TestSupport::BackendProcess> backend_;
    LumoraWebRequest* client_ = nullptr;
};

TEST_F(LumoraBackendTest, ContentListsAreCompletedAndKept) {
    LogCapture log;
    auto wall = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetGameById("zone_wall", ok, err, false); });
    ASSERT_EQ(wall.size(), 3u);
    ASSERT_EQ(wall[0].imagesList.size(), 1u);
    EXPECT_EQ(wall[0].imagesList[0].imageID, 11);
    EXPECT_EQ(wall[0].imagesList[0].thumbnailID, 13);
    EXPECT_TRUE(wall[0].showroom);
    EXPECT_FALSE(wall[1].showroom) << "\"True\" is not \"true\"";
    EXPECT_EQ(wall[0].author, "Mia, 8");
    int requests = static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                                  [](auto& l) { return l.find("Status Code: ") != std::string::npos; }));
    EXPECT_EQ(requests, 1);

    // The second call is answered from memory before it returns.
    bool answered = false;
    client_->GetGameById("zone_wall", [&](auto list) { answered = list.size() == 3; }, nullptr, false);
    EXPECT_TRUE(answered);
    // Forced, it asks again.
    bool forced = false;
    client_->GetGameById("zone_wall", [&](auto) { forced = true; }, nullptr, true);
    EXPECT_FALSE(forced);
    ASSERT_TRUE(StepUntil([&] { return forced; }));

    // An empty kept list does not count.
    LumoraWebRequest::gameItemsById["lorebook"] = {};
    bool asked = false;
    client_->GetGameById("lorebook", [&](auto list) {
        asked = true;
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].SectionID, 1);
        EXPECT_EQ(list[2].imagesList[0].imageID, -1) << "no images: no picture";
        EXPECT_EQ(list[2].imagesList[0].thumbnailID, -1);
    }, nullptr, false);
    EXPECT_FALSE(asked);
    ASSERT_TRUE(StepUntil([&] { return asked; }));

    auto movies = Await<std::vector<Project::Utils::MoviesContentItem>>(
        [&](auto ok, auto err) { client_->GetMoviesContentById("songs", ok, err); });
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].video, 7);
    auto url = Await<std::string>([&](auto ok, auto err) { client_->GetVideoUrl(movies[0].video, ok, err); });
    EXPECT_NE(url.find("/files/videos/7.mp4"), std::string::npos);
    auto image = Await<std::string>([&](auto ok, auto err) { client_->GetImageUrl(15, ok, err); });
    EXPECT_NE(image.find("/files/images/15.png"), std::string::npos);
    EXPECT_FALSE(Await<std::vector<Project::Utils::NewsItem>>([&](auto ok, auto err) { client_->GetNews(ok, err, false); })
                     .empty());
    EXPECT_EQ(Await<Project::Utils::VersionItem>([&](auto ok, auto err) { client_->GetVersion(ok, err); }).version,
              "1.0.0");
}

TEST_F(LumoraBackendTest, AccountCallsThroughASessionLeaveNoSecretsInTheLog) {
    LogCapture log;
    auto session = Await<Project::Utils::SessionIdItem>([&](auto ok, auto err) { client_->GetSessionId(ok, err); });
    ASSERT_FALSE(session.sessionId.empty());
    EXPECT_EQ(session.id, LumoraWebRequest::UDID);

    auto empty = Await<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { client_->GetUserData(session.sessionId, ok, err); });
    EXPECT_TRUE(empty.empty()) << "\"[]\" is the empty map";
    bool put = false;
    client_->PutUserData(session.sessionId, {{"Coins", "12"}}, [&] { put = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return put; }));
    EXPECT_TRUE(log.Contains("PutUserData success"));
    auto back = Await<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { client_->GetUserData(session.sessionId, ok, err); });
    EXPECT_EQ(back, (std::map<std::string, std::string>{{"Coins", "12"}}));

    auto set = Await<Project::Utils::NickNameItem>(
        [&](auto ok, auto err) { client_->SetUserNickName(session.sessionId, "Pip", ok, err); });
    EXPECT_EQ(set.nickname, "Pip");
    EXPECT_EQ(Await<Project::Utils::NickNameItem>(
                  [&](auto ok, auto err) { client_->GetUserNickName(session.sessionId, ok, err); })
                  .nickname,
              "Pip");

    // A session the service never issued is refused.
    std::string error;
    client_->GetUserNickName("0123456789abcdef0123456789abcdef", nullptr, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
    EXPECT_EQ(error, "HTTP/1.1 401 Unauthorized");

    int imageId = Await<int>([&](auto ok, auto err) {
        std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/1.png", std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), {});
        client_->PostImage(png, ok, err);
    });
    EXPECT_GT(imageId, 0);
    EXPECT_NE(Await<std::string>([&](auto ok, auto err) { client_->GetPostImageUrl(imageId, ok, err); }), "");

    for (auto& line : log.Lines()) {
        EXPECT_EQ(line.find(LumoraWebRequest::AUTH_SECRET), std::string::npos) << line;
        EXPECT_EQ(line.find(session.sessionId), std::string::npos) << line;
    }
}

}  // namespace

namespace {

TEST_F(LumoraBackendTest, WholeListsGetTheirPictureUrlsOneByOne) {
    LogCapture log;
    auto news = Await<std::vector<Project::Utils::NewsItem>>([&](auto ok, auto err) { client_->GetNews(ok, err, false); });
    ASSERT_FALSE(news.empty());
    news.push_back(news[0]);
    news.back().image = 999;  // the service has no such picture
    auto filled = Await<std::vector<Project::Utils::NewsItem>>(
        [&](auto ok, auto err) { client_->GetImageUrls(news, ok, err); });
    ASSERT_EQ(filled.size(), news.size());
    EXPECT_NE(filled[0].imageUrl.find("/files/images/14.jpg"), std::string::npos) << filled[0].imageUrl;
    EXPECT_EQ(filled.back().imageUrl, "");
    EXPECT_TRUE(log.Contains("error Get ImageUrl image ID = 999"));

    auto lore = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetGameById("lorebook", ok, err, false); });
    ASSERT_EQ(lore.size(), 3u);
    auto resolved = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetImageUrls(lore, ok, err); });
    ASSERT_EQ(resolved.size(), 2u) << "the item without pictures is left out";
    EXPECT_TRUE(log.Contains("item 2 null ignore it"));
    ASSERT_EQ(resolved[0].imagesList.size(), 1u);
    EXPECT_EQ(resolved[0].imagesList[0].imageID, 12);
    EXPECT_NE(resolved[0].imagesList[0].imageUrl.find("/files/images/12.png"), std::string::npos);
    EXPECT_EQ(resolved[0].imagesList[0].thumbnailID, 13);
    EXPECT_NE(resolved[0].imagesList[0].thumbnailUrl.find("/files/images/13.png"), std::string::npos);
    EXPECT_EQ(resolved[1].imagesList[0].thumbnailID, -1);
}

}  // namespace

namespace {

// The whole game, headless, against the local service.
class HeadlessGameTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        ::unsetenv("LUMORA_AUTH_SECRET");
    }
    void TearDown() override {
        ::unsetenv("LUMORA_BACKEND_URL");
        EngineTest::TearDown();
    }
};

TEST_F(HeadlessGameTest, RunAgainstTheServiceLogsNoSecrets) {
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(backend.running()) << backend.Log();
    ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1);
    LogCapture log;
    Project::App::RegisterGame();
    Start();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!log.Contains("Status Code: ") && std::chrono::steady_clock::now() < until) {
        Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(log.Contains("Status Code: 200")) << "the start-up contest request reached the service";
    // A session as the account calls open it, to see that its id stays out too.
    std::string session;
    LumoraWebRequest::Instance()->GetSessionId([&](auto item) { session = item.sessionId; }, nullptr);
    while (session.empty() && std::chrono::steady_clock::now() < until) {
        Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(session.empty());
    ASSERT_FALSE(LumoraWebRequest::AUTH_SECRET.empty());
    for (auto& line : log.Lines()) {
        EXPECT_EQ(line.find(LumoraWebRequest::AUTH_SECRET), std::string::npos) << line;
        EXPECT_EQ(line.find(session), std::string::npos) << line;
    }
}

}  // namespace

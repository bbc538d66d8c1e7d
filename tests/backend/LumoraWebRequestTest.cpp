// The backend client: its device id, the signed headers on the wire, the one
// callback per request, and the endpoints against the local backend.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "TestSupport.h"
#include "app/GameSetup.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "engine/ProtectedStore.h"
#include "online/ContestStateManager.h"
#include "online/FacebookController.h"
#include "online/SignInWithAppleController.h"
#include "support/ContestSeed.h"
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
    // Kept without its line end, for example "GET /version HTTP/1.1", so it can be compared whole.
    std::string requestLine;
    // A list of pairs and not a map, since the tests check the order of the headers and the exact
    // case of their names.
    Headers headers;
    std::string body;
    // Finds the first header with exactly this name, case included. An absent header gives the
    // empty text, the same as a header with an empty value, so absence has to be tested with Has.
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
        // The match is by case, and that matters for one name: the transport's "Accept" is
        // dropped, while the lower-case "accept" that the client sets itself stays in the list.
        std::vector<std::string> out;
        for (auto& [n, v] : headers)
            if (n != "Host" && n != "Accept" && n != "Content-Length" && n.rfind("Content-Type", 0) != 0) out.push_back(n);
        return out;
    }
};

// Splits at the first blank line into head and body, takes the request line, then cuts the rest of
// the head at the line ends. Lines without a colon are skipped.
WireRequest ParseWire(const std::string& raw) {
    WireRequest w;
    auto headEnd = raw.find("\r\n\r\n");
    std::string head = raw.substr(0, headEnd);
    // Without a blank line the whole text counts as head and the body is empty. The 4 steps over
    // the two line ends.
    w.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    size_t pos = head.find("\r\n");
    w.requestLine = head.substr(0, pos);
    // pos stands on the line end in front of the next header, so the header starts at pos + 2. In
    // "GET / HTTP/1.1\r\nA: 1" pos is 14 and the header starts at 16. The last header has no line
    // end after it, so next is npos: the rest is taken and the loop stops.
    while (pos != std::string::npos) {
        size_t next = head.find("\r\n", pos + 2);
        std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            // The name ends at the first colon, so a value with colons of its own, such as a host
            // with a port, stays in one piece.
            w.headers.emplace_back(line.substr(0, colon), value);
        }
        pos = next;
    }
    return w;
}

// The length of 2 matches the body "{}". This answer does not suit every call as a result, which
// is why Capture accepts either callback.
const char* kOk = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";

// Points the client at a server chosen by the test and drives the engine's frames by hand, since
// replies reach their callbacks while frames are stepped.
class LumoraWebRequestTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The path has to be set before Client starts the engine and the client is created.
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        ::unsetenv("LUMORA_AUTH_SECRET");
        // The map of kept lists is static and outlives a test. A list left in it would answer the
        // next test from memory without a request.
        LumoraWebRequest::gameItemsById.clear();
    }
    void TearDown() override {
        ::unsetenv("LUMORA_BACKEND_URL");
        EngineTest::TearDown();
    }
    // The client pointed at this base URL, on a running engine.
    LumoraWebRequest* Client(const std::string& url) {
        ::setenv("LUMORA_BACKEND_URL", url.c_str(), 1);
        // Lets Client be called several times in one test, as Capture does in its loops: the
        // engine is started the first time and goes on running afterwards.
        if (!Runtime::IsStarted()) StartWithScenes({"Init"});
        auto* client = LumoraWebRequest::Instance();
        // Assigned on every call, because a later call brings the address of a new listener while
        // the client is already there.
        LumoraWebRequest::URL = url;
        return client;
    }
    // Steps frames in real time until done() holds.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is looked at before the clock and before the first step, so something that
        // already holds returns at once without a frame. On a timeout the result is false and the
        // caller decides how to fail.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::Step();
            // A short pause keeps the loop from spinning while the other side works on its answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void StepFor(double seconds) {
        // The condition can't come true, so this steps for the full time. The tests use it after a
        // callback to give an unwanted second one the chance to arrive.
        StepUntil([] { return false; }, seconds);
    }
    // Sends one request to a raw listener and returns what went over the wire.
    WireRequest Capture(const std::function<void(LumoraWebRequest*, int&, int&)>& send) {
        // The listener lives as long as this call, so the request has to be answered and copied
        // out before returning.
        TestSupport::RawListener raw(kOk);
        auto* client = Client(raw.Url());
        int ok = 0, failed = 0;
        // The caller raises ok or failed from its two callbacks. Which one is called does not
        // matter here, as the headers are on the wire either way.
        send(client, ok, failed);
        EXPECT_TRUE(StepUntil([&] { return ok + failed > 0; }));
        // A request has one outcome: a sum of 2 would mean that both callbacks ran, or one of them
        // twice.
        EXPECT_EQ(ok + failed, 1);
        return ParseWire(raw.request());
    }
};

TEST_F(LumoraWebRequestTest, DeviceIdIsMadeOnceAndKept) {
    // The store has to start without an id, or the test would see an old one read back and not a
    // new one made.
    ASSERT_FALSE(SettingsStore::HasKey("LumoraUDID"));
    // No request is sent to this address. Making the client is enough to create the device id.
    Client("http://127.0.0.1:9");
    std::string first = LumoraWebRequest::UDID;
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12 digits.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(SettingsStore::GetString("LumoraUDID"), first);
    EXPECT_EQ(LumoraWebRequest::PLATFORM, "google");

    // A second start of the app reads the same id back from the store.
    Runtime::Shutdown();
    // Closing the store and then clearing the static leaves the saved setting as the one place the
    // id can come from. Without the clearing, the old value in memory would make the check below
    // pass by itself.
    SettingsStore::Close();
    LumoraWebRequest::UDID.clear();
    auto wire = Capture([](LumoraWebRequest* c, int& ok, int& failed) {
        c->GetVersion([&](auto) { ++ok; }, [&](auto) { ++failed; });
    });
    EXPECT_EQ(LumoraWebRequest::UDID, first);
    // The id has to be the one sent to the server too, not just the one held in the static.
    EXPECT_EQ(wire.Get("X-User"), first);
}

// Checks names, order and content type of the headers for the three methods and the multipart
// upload. The lists of names are compared whole, so a missing, added or moved header fails.
TEST_F(LumoraWebRequestTest, HeadersOnTheWireByMethod) {
    const std::vector<std::string> deviceSigned = {"X-Platform", "X-User", "X-Application", "X-Timestamp", "X-Sign"};
    struct Case {
        const char* what;
        std::function<void(LumoraWebRequest*, int&, int&)> send;
        std::string requestLine;
        std::vector<std::string> ownHeaders;  // in order, after the content type
        std::string contentType;
    };
    // GET and PUT start with the language, POST with the client's own lower-case "accept". The
    // signing headers follow in each case.
    std::vector<std::string> get = {"Content-Language"}, put = {"Content-Language"}, post = {"accept"};
    for (auto& h : deviceSigned) get.push_back(h), post.push_back(h);
    // Calls inside a session name the caller by X-Session where the others send X-User, at the
    // same place in the order.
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
             // The eight bytes are the signature that opens a PNG file. The length is passed so
             // that exactly these bytes are taken.
             c->PostImage(std::string("\x89PNG\r\n\x1a\n", 8), [&](int) { ++ok; }, [&](auto) { ++f; });
         },
         "POST /postimage HTTP/1.1", post, "multipart/form-data; boundary="},
    };
    for (auto& c : cases) {
        auto wire = Capture(c.send);
        EXPECT_EQ(wire.requestLine, c.requestLine) << c.what;
        EXPECT_EQ(wire.OwnNames(), c.ownHeaders) << c.what;
        // rfind from position 0 tests for a prefix. The multipart type needs this, as the boundary
        // text after it is not known beforehand.
        EXPECT_EQ(wire.Get("Content-Type").rfind(c.contentType, 0), 0u) << c.what << ": " << wire.Get("Content-Type");
        // Checked where present, because the POST calls do not send it; the comparison of names
        // above already decides who must have it.
        if (wire.Has("Content-Language")) {
            EXPECT_EQ(wire.Get("Content-Language"), "en");
        }
        if (wire.Has("accept")) {
            EXPECT_EQ(wire.Get("accept"), "application/json");
        }
        EXPECT_EQ(wire.Get("X-Application"), "com.lumora.fairies") << c.what;
    }
}

// Compares the full target on the wire with the shorter path that goes into the signature. For the
// video call "/video/7?mode=download" is requested and "video/7" is signed, without the leading
// slash and the query.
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
             // The id has a space and an ampersand in it. They must go out as %20 and %26, since a
             // bare & would end the id and begin another parameter.
             c->GetGameById("zone wall&x", [&](auto) { ++ok; }, [&](auto) { ++f; }, false);
         },
         "/games/content?id=zone%20wall%26x", "games/content", "X-User"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             // The path of this call is plain, but the caller is named by a session, so it covers
             // the other source of the id in the signature.
             c->GetUserNickName("abc123", [&](auto) { ++ok; }, [&](auto) { ++f; });
         },
         "/user", "user", "X-Session"},
    };
    for (auto& c : cases) {
        auto wire = Capture(c.send);
        EXPECT_EQ(wire.requestLine, "GET " + c.target + " HTTP/1.1");
        std::string id = wire.Get(c.caller);
        std::string ts = wire.Get("X-Timestamp");
        // Fatal, because with an empty id the signature check would no longer show that the caller
        // is part of what is signed.
        ASSERT_FALSE(id.empty()) << c.target;
        // A positive whole number without leading zeros. The same digits go into the hash, so
        // their form matters.
        EXPECT_TRUE(std::regex_match(ts, std::regex("[1-9][0-9]*")));
        // The signature is the hash of path, caller id, timestamp and secret, joined without
        // separators. The id and the time are taken from the request itself, so the test needs no
        // control over the clock. The client's own hash function is used, which makes this a check
        // of the order and content of the input.
        EXPECT_EQ(wire.Get("X-Sign"), LumoraWebRequest::GetHashSha256(c.signPath + id + ts + LumoraWebRequest::AUTH_SECRET))
            << c.target;
        if (c.caller == "X-Session") {
            EXPECT_FALSE(wire.Has("X-User"));
            EXPECT_EQ(id, "abc123");
        }
    }
    // SHA-256 gives 32 bytes, hence 64 hexadecimal digits. One second's difference in the
    // timestamp must change the result.
    std::string sign = LumoraWebRequest::GetSign("image/15", "1766736000");
    EXPECT_TRUE(std::regex_match(sign, std::regex("[0-9a-f]{64}")));
    EXPECT_NE(sign, LumoraWebRequest::GetSign("image/15", "1766736001"));
    // The arguments come as path, time, session, but the session is hashed before the time. The
    // three adjacent literals are one text, "users1766736000", before the secret is added.
    EXPECT_EQ(LumoraWebRequest::GetSignNew("user", "1766736000", "s", ""),
              LumoraWebRequest::GetHashSha256("user" "s" "1766736000" + LumoraWebRequest::AUTH_SECRET));
}

// Goes through three outcomes in turn: an error status, a success status with an unreadable body,
// and an empty but valid object, which counts as success.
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

    // Begins after the client has started, so the lines searched below belong to the calls of this
    // test.
    LogCapture log;
    int ok = 0, failed = 0;
    std::string error;
    client->GetVersion([&](auto) { ++ok; }, [&](const std::string& e) { ++failed, error = e; });
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
    // The error text is the status line of the reply, with the protocol version in front.
    EXPECT_EQ(error, "HTTP/1.1 500 Internal Server Error");
    int status = log.IndexOf("Status Code: 500");
    // The index is negative when the line is missing. Without this check the order test that
    // follows could pass on an error line alone.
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
    // data already holds a stale entry, so finding it empty afterwards proves that the callback
    // delivered an empty map.
    client->GetUserData("s", [&](auto d) { ++ok, data = d; }, [&](auto) { ++failed; });
    ASSERT_TRUE(StepUntil([&] { return ok + failed > 0; }));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(data.empty());
    StepFor(0.05);
    EXPECT_EQ(ok + failed, 1);
}

// The time is measured from before the call to the callback. The lower bound of 5.9 s allows for
// small timer differences, the upper one of 8 s for slow frames, and the wait of 10 s is longer
// than both so that a late failure is still measured.
TEST_F(LumoraWebRequestTest, SilentHostFailsOnceAfterSixSeconds) {
    // Built without an answer to give, so the request stays open until the client's own timeout
    // ends it.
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
    // Steps on after the timeout, since a second failure for the same request would arrive here.
    StepFor(0.1);
    EXPECT_EQ(failed, 1);
}

// Runs each of its tests against a service process of its own, so what one test stores there is
// not carried into the next.
class LumoraBackendTest : public LumoraWebRequestTest {
protected:
    void SetUp() override {
        // The base goes first: it prepares the engine and clears the kept lists before a client
        // exists.
        LumoraWebRequestTest::SetUp();
        // The service takes its salt from the same settings file as the game.
        backend_ = std::make_unique<TestSupport::BackendProcess>(TestSupport::BackendProcess::Options{});
        // Shows the service's own output on failure. A fatal failure during SetUp also keeps the
        // test body from running, which would otherwise use a client that was not set.
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        client_ = Client(backend_->Url());
    }
    // Turns a call with two callbacks into a plain return value by stepping frames until one of
    // them has run. An error or a timeout fails the test but still returns, with a default T, so a
    // caller that indexes the result first has to check its size. The type has to be named, as it
    // cannot be deduced from a lambda.
    template <class T>
    T Await(const std::function<void(std::function<void(T)>, LumoraWebRequest::ErrorCallback)>& call) {
        bool done = false;
        T value{};
        std::string error;
        // Either callback ends the wait. A failed call is thus reported at once with its text and
        // not after the ten seconds.
        call([&](T v) { value = std::move(v), done = true; }, [&](const std::string& e) { error = e, done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(error, "");
        return value;
    }
    // Belongs to the fixture, so the service is still there while TearDown runs.
    std::unique_ptr<TestSupport::BackendProcess> backend_;
    LumoraWebRequest* client_ = nullptr;
};

// Follows one list through the memory of kept lists: fetched, answered from memory, fetched again
// when forced, and fetched when the kept list is empty. Movies, addresses, news and the version
// come after it.
TEST_F(LumoraBackendTest, ContentListsAreCompletedAndKept) {
    LogCapture log;
    auto wall = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetGameById("zone_wall", ok, err, false); });
    ASSERT_EQ(wall.size(), 13u);
    ASSERT_EQ(wall[0].imagesList.size(), 1u);
    EXPECT_EQ(wall[0].imagesList[0].imageID, 301);
    EXPECT_EQ(wall[0].imagesList[0].thumbnailID, 302);
    EXPECT_TRUE(wall[0].showroom);
    EXPECT_TRUE(wall[0].horizontal);
    EXPECT_FALSE(wall[5].showroom);
    EXPECT_EQ(wall[0].author, "Mia, 8");
    // Gives the text straight to the step that fills in the items, without a request. The flags
    // come as text and count when they are exactly "true", so "True" leaves showroom false.
    auto flags = LumoraWebRequest::CompleteGamesItems(Project::Utils::JsonValue::parse(
        R"([{"data":{"showroom":"True","horizontal":"true"}}])"));
    EXPECT_FALSE(flags[0].showroom) << "\"True\" is not \"true\"";
    // Each reply logs a "Status Code: " line, so counting these lines counts the requests that
    // were answered.
    int requests = static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                                  [](auto& l) { return l.find("Status Code: ") != std::string::npos; }));
    EXPECT_EQ(requests, 1);

    // The second call is answered from memory before it returns.
    bool answered = false;
    // Nothing steps a frame between this call and the check, so the answer has to come from inside
    // the call itself. The comparison with 13 shows that the whole list was kept.
    client_->GetGameById("zone_wall", [&](auto list) { answered = list.size() == 13; }, nullptr, false);
    EXPECT_TRUE(answered);
    // Forced, it asks again.
    bool forced = false;
    client_->GetGameById("zone_wall", [&](auto) { forced = true; }, nullptr, true);
    // Right after the call the callback must not have run. A true value would mean the kept list
    // was used although a new request was demanded.
    EXPECT_FALSE(forced);
    ASSERT_TRUE(StepUntil([&] { return forced; }));

    // An empty kept list does not count.
    LumoraWebRequest::gameItemsById["lorebook"] = {};
    bool asked = false;
    client_->GetGameById("lorebook", [&](auto list) {
        // Set before the fatal check, which leaves just this lambda. The wait below therefore ends
        // in every case.
        asked = true;
        ASSERT_GT(list.size(), 3u);
        EXPECT_EQ(list[0].type, "main");
        EXPECT_EQ(list[1].SectionID, 1);
        EXPECT_EQ(list[1].imagesList[0].imageID, -1) << "no images: no picture";
        EXPECT_EQ(list[1].imagesList[0].thumbnailID, -1);
    }, nullptr, false);
    // Still false, as the empty list kept under this name was not handed out and the reply needs
    // frames to arrive.
    EXPECT_FALSE(asked);
    ASSERT_TRUE(StepUntil([&] { return asked; }));

    auto movies = Await<std::vector<Project::Utils::MoviesContentItem>>(
        [&](auto ok, auto err) { client_->GetMoviesContentById("songs", ok, err); });
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].video, 7);
    // Asks with the id from the list just read, so the content list and the video endpoint have to
    // agree on it.
    auto url = Await<std::string>([&](auto ok, auto err) { client_->GetVideoUrl(movies[0].video, ok, err); });
    // Looks for the path inside the address and leaves the host and whatever follows the file name
    // open.
    EXPECT_NE(url.find("/files/videos/7.mp4"), std::string::npos);
    auto image = Await<std::string>([&](auto ok, auto err) { client_->GetImageUrl(15, ok, err); });
    EXPECT_NE(image.find("/files/images/15.png"), std::string::npos);
    // News are never kept: each call asks again.
    log.Clear();
    // Two calls must give two status lines. A single one would mean that the second was answered
    // from memory.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(
            Await<std::vector<Project::Utils::NewsItem>>([&](auto ok, auto err) { client_->GetNews(ok, err, false); })
                .empty());
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](auto& l) { return l.find("Status Code: ") != std::string::npos; }),
              2);
    EXPECT_EQ(Await<Project::Utils::VersionItem>([&](auto ok, auto err) { client_->GetVersion(ok, err); }).version,
              "1.0.0");
}

// Takes one account through opening a session, storing and reading data, naming the player and
// uploading a picture, then searches everything logged on the way.
TEST_F(LumoraBackendTest, AccountCallsThroughASessionLeaveNoSecretsInTheLog) {
    LogCapture log;
    // The session id is needed by the calls below and is also one of the texts that must not be
    // logged.
    auto session = Await<Project::Utils::SessionIdItem>([&](auto ok, auto err) { client_->GetSessionId(ok, err); });
    ASSERT_FALSE(session.sessionId.empty());
    // The account is tied to the device id that the client sent in its headers.
    EXPECT_EQ(session.id, LumoraWebRequest::UDID);

    auto empty = Await<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { client_->GetUserData(session.sessionId, ok, err); });
    EXPECT_TRUE(empty.empty()) << "\"[]\" is the empty map";
    bool put = false;
    // There is no error callback, so a failure would show as the wait below running out.
    client_->PutUserData(session.sessionId, {{"Coins", "12"}}, [&] { put = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return put; }));
    EXPECT_TRUE(log.Contains("PutUserData success"));
    auto back = Await<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { client_->GetUserData(session.sessionId, ok, err); });
    // Comparing whole maps shows that the service added nothing to the single entry and kept its
    // value as text.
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
    // The success callback is left out. If the service accepted this session, error would stay
    // empty and the wait would fail.
    client_->GetUserNickName("0123456789abcdef0123456789abcdef", nullptr, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
    EXPECT_EQ(error, "HTTP/1.1 401 Unauthorized");

    int imageId = Await<int>([&](auto ok, auto err) {
        // Opened as binary, because the picture's bytes have to be uploaded unchanged.
        std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/1.png", std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), {});
        client_->PostImage(png, ok, err);
    });
    EXPECT_GT(imageId, 0);
    // The id from the upload must lead to an address, which shows that the picture was stored and
    // not just received.
    EXPECT_NE(Await<std::string>([&](auto ok, auto err) { client_->GetPostImageUrl(imageId, ok, err); }), "");

    // Done last, so that the lines of every call above are covered, the refused one and the upload
    // included.
    for (auto& line : log.Lines()) {
        EXPECT_EQ(line.find(LumoraWebRequest::AUTH_SECRET), std::string::npos) << line;
        EXPECT_EQ(line.find(session.sessionId), std::string::npos) << line;
    }
}

}  // namespace

namespace {

// Shows what becomes of entries whose picture is missing. A news item stays in the list with an
// empty address, while a content item without any "images" is dropped.
TEST_F(LumoraBackendTest, WholeListsGetTheirPictureUrlsOneByOne) {
    LogCapture log;
    auto news = Await<std::vector<Project::Utils::NewsItem>>([&](auto ok, auto err) { client_->GetNews(ok, err, false); });
    ASSERT_FALSE(news.empty());
    // A copy of a real item with an unknown picture id goes last, so the request for it comes in
    // the same run as ones that succeed.
    news.push_back(news[0]);
    news.back().image = 999;  // the service has no such picture
    auto filled = Await<std::vector<Project::Utils::NewsItem>>(
        [&](auto ok, auto err) { client_->GetImageUrls(news, ok, err); });
    // The size is unchanged: the failed picture neither ends the run nor removes its item.
    ASSERT_EQ(filled.size(), news.size());
    EXPECT_NE(filled[0].imageUrl.find("/files/images/" + std::to_string(news[0].image) + ".png"), std::string::npos)
        << filled[0].imageUrl;
    EXPECT_EQ(filled.back().imageUrl, "");
    EXPECT_TRUE(log.Contains("error Get ImageUrl image ID = 999"));

    // Pictures and thumbnails the service has, and an item without any.
    auto lore = LumoraWebRequest::CompleteGamesItems(Project::Utils::JsonValue::parse(R"([
        {"type":"article","title":"A","images":{"picture":12,"thumbnail":13}},
        {"type":"article","title":"B","images":{"picture":2}},
        {"type":"article","title":"C"}])"));
    ASSERT_EQ(lore.size(), 3u);
    auto resolved = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetImageUrls(lore, ok, err); });
    // Three items go in and two come out. The third has no "images" and is named in the log by its
    // position, 2, counted from 0.
    ASSERT_EQ(resolved.size(), 2u) << "the item without pictures is left out";
    EXPECT_TRUE(log.Contains("item 2 null ignore it"));
    ASSERT_EQ(resolved[0].imagesList.size(), 1u);
    EXPECT_EQ(resolved[0].imagesList[0].imageID, 12);
    EXPECT_NE(resolved[0].imagesList[0].imageUrl.find("/files/images/12.png"), std::string::npos);
    EXPECT_EQ(resolved[0].imagesList[0].thumbnailID, 13);
    EXPECT_NE(resolved[0].imagesList[0].thumbnailUrl.find("/files/images/13.png"), std::string::npos);
    // Item B names a picture without a thumbnail, and -1 stands for the one that is not there.
    EXPECT_EQ(resolved[1].imagesList[0].thumbnailID, -1);

    // Keys walk in reply order (the later picture wins), and an empty "images" is kept.
    std::vector<GamesItem> two(2, lore[0]);
    // Both keys name a picture. In reply order picture_a comes last, so 13 is kept. Sorted by
    // name, picture_z would be last and 12 would win, so the result tells the two orders apart.
    two[0].images = Project::Utils::JsonValue::parse(R"({"picture_z":12,"picture_a":13})");
    // An empty object differs from no "images" at all: this item stays and gets a single entry
    // with -1 for both ids.
    two[1].images = Project::Utils::JsonValue::object();
    auto ordered = Await<std::vector<GamesItem>>([&](auto ok, auto err) { client_->GetImageUrls(two, ok, err); });
    ASSERT_EQ(ordered.size(), 2u) << "an item with no pictures in its \"images\" stays";
    EXPECT_EQ(ordered[0].imagesList[0].imageID, 13);
    ASSERT_EQ(ordered[1].imagesList.size(), 1u);
    EXPECT_EQ(ordered[1].imagesList[0].imageID, -1);
    EXPECT_EQ(ordered[1].imagesList[0].thumbnailID, -1);
}

}  // namespace

namespace {

// The whole game, headless, against the local service.
class HeadlessGameTest : public TestSupport::EngineTest {
protected:
    // Unlike the fixtures above it starts no scenes and makes no client. The test registers the
    // game and starts it, so the client comes up the way it does in a real run.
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

// Collects every id and token that comes up between start-up and sign-in and searches both the
// game's log and the service's for them.
TEST_F(HeadlessGameTest, RunAgainstTheServiceLogsNoSecrets) {
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(backend.running()) << backend.Log();
    ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1);
    // Begins before the game is registered and started, so the lines of the start-up are searched
    // as well.
    LogCapture log;
    // Registration comes before Start, so that the game's parts are known when the engine begins.
    Project::App::RegisterGame();
    Start();
    // One deadline for the whole test: the waits further down use the same point in time, so
    // together they have ten seconds.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!log.Contains("Status Code: ") && std::chrono::steady_clock::now() < until) {
        Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(log.Contains("Status Code: 200")) << "the start-up contest request reached the service";
    // A session as the account calls open it, then both social sign-ins with
    // their tokens, to see that none of their ids and tokens reach the log.
    auto* client = LumoraWebRequest::Instance();
    // Steps until the condition holds or the shared deadline passes. It asks the condition once
    // more at the end, so a result from the very last frame still counts.
    auto step = [&](const std::function<bool()>& done) {
        while (!done() && std::chrono::steady_clock::now() < until) {
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    std::vector<std::string> secrets;
    std::string session;
    client->GetSessionId([&](auto item) { session = item.sessionId; }, nullptr);
    // Fatal, since an empty session would be sent with the sign-in calls and would also spoil the
    // search: an empty text is found at position 0 of any line.
    ASSERT_TRUE(step([&] { return !session.empty(); }));
    secrets.push_back(session);

    const std::string facebookToken = "EAAB-facebook-token-0123456789";
    const std::string appleToken = "eyJhbGciOi.apple-identity-token.sig";
    // The token has to be set before GetFacebookAuth is called, because without an active sign-in
    // no request goes out. It expires an hour from now, so it is valid throughout the test.
    Project::App::FacebookController::Instance()->SetCurrentAccessToken(Project::App::FacebookAccessToken{
        "fb-1001", facebookToken, Project::Utils::DateTime::UtcNow().AddSeconds(3600)});
    // Gives the Apple controller its user and token, which GetAppleAuth needs in the same way.
    Project::App::SignInWithAppleController::Instance()->OnSignInSucceeded("apple-1001", "pip@example.org", appleToken);
    secrets.push_back(facebookToken);
    secrets.push_back(appleToken);
    Project::Utils::SessionIdItem facebook, apple;
    // Both requests are sent before either is waited for, so their log lines may mix. The wait
    // below asks for both results.
    client->GetFacebookAuth(session, [&](auto item) { facebook = item; }, nullptr);
    client->GetAppleAuth(session, [&](auto item) { apple = item; }, nullptr);
    ASSERT_TRUE(step([&] { return !facebook.sessionId.empty() && !apple.sessionId.empty(); }));
    // Each sign-in answers with a session id, and these have to stay out of the logs too.
    secrets.push_back(facebook.sessionId);
    secrets.push_back(apple.sessionId);
    // An empty secret would be found in every line and make the search fail without anything
    // having been logged.
    ASSERT_FALSE(LumoraWebRequest::AUTH_SECRET.empty());
    secrets.push_back(LumoraWebRequest::AUTH_SECRET);
    for (auto& line : log.Lines())
        for (auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // Nor does the service write them down.
    std::string serviceLog = backend.Log();
    // The service gets the tokens in the request bodies and the session in a header, so its own
    // log is a second place where they could appear.
    for (auto& secret : secrets) EXPECT_EQ(serviceLog.find(secret), std::string::npos);
}

}  // namespace

// --- the fashion contest, the sign-in bodies, movie lists and the language ---

namespace {

using namespace Project::App;
using Project::Utils::JsonValue;
using Project::Utils::JSON;
using Project::Utils::SessionIdItem;

// A fairy's record as the saved looks hold it.
JsonValue FairyRecord(const std::string& clothesSet) {
    // The raw text is cut in the middle to put in the set's name. The name goes in without
    // escaping, so it must not contain quotes or backslashes.
    return JsonValue::parse(R"({"CurrentAppearance": {"Index": 0, "Preview": null, "HairsIndex": 2,
        "ClothesSetProductId": ")" + clothesSet + R"(", "JewelryItems": {}}, "SavedAppearances": []})");
}

// Sends each contest call once and checks target, signature and, for two of them, the log and the
// body. As with the other endpoints the query is requested but not signed.
TEST_F(LumoraWebRequestTest, ContestCallsOnTheWire) {
    // signPath is written out separately and not derived from requestLine, so a query or a leading
    // slash that slipped into the signature would be noticed.
    struct Case {
        std::function<void(LumoraWebRequest*, int&, int&)> send;
        std::string requestLine;
        std::string signPath;
    } cases[] = {
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetFashionContestTop(-1, [&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "GET /fashionContest/top HTTP/1.1", "fashionContest/top"},
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetFashionContestTop(10, [&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "GET /fashionContest/top?count=10 HTTP/1.1", "fashionContest/top"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             // The success callback takes a second argument, the id of the entry that was liked,
             // which lets a caller match replies to several likes.
             c->SetFashionContestLike(42, [&](auto, int) { ++ok; }, [&](auto) { ++f; });
         },
         "GET /fashionContest/like?playerId=42 HTTP/1.1", "fashionContest/like"},
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetFashionContestStats(-3, [&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "GET /fashionContest/stats?playerId=-3 HTTP/1.1", "fashionContest/stats"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             c->GetFashionContestAppearance(7, [&](auto) { ++ok; }, [&](auto) { ++f; });
         },
         "GET /fashionContest/appearance?playerId=7 HTTP/1.1", "fashionContest/appearance"},
        {[](LumoraWebRequest* c, int& ok, int& f) { c->GetFashionContestAllRewards([&](auto) { ++ok; }, [&](auto) { ++f; }); },
         "GET /fashionContest/getAllReward HTTP/1.1", "fashionContest/getAllReward"},
        {[](LumoraWebRequest* c, int& ok, int& f) {
             // fashionData is filled with a text that must not arrive: the call replaces it with
             // the current look from the record given beside it.
             FashionContestItem entry;
             entry.fayId = 3;
             entry.startHearts = 9;
             entry.imageId = 101;
             entry.fashionData = "replaced by the worn look";
             c->StartFashionContest(entry, FairyRecord("set_7"), [&] { ++ok; }, [&](auto) { ++f; });
         },
         "PUT /fashionContest/start HTTP/1.1", "fashionContest/start"},
    };
    for (auto& c : cases) {
        // A capture per case, so positions found in the log refer to this request and not to an
        // earlier one.
        LogCapture log;
        auto wire = Capture(c.send);
        EXPECT_EQ(wire.requestLine, c.requestLine);
        std::string ts = wire.Get("X-Timestamp");
        EXPECT_EQ(wire.Get("X-Sign"),
                  LumoraWebRequest::GetHashSha256(c.signPath + wire.Get("X-User") + ts + LumoraWebRequest::AUTH_SECRET))
            << c.requestLine;
        if (c.signPath == "fashionContest/top") {
            int asked = log.IndexOf("GetFashionContestTop count = ");
            // Needed for the comparison below, because a missing line has a negative index and
            // would count as coming first.
            EXPECT_GE(asked, 0);
            // The line with the count is logged when the request is made, so it precedes the line
            // for the reply.
            EXPECT_LT(asked, log.IndexOf("Status Code: "));
        }
        if (c.signPath == "fashionContest/start") {
            auto body = JsonValue::parse(wire.body);
            EXPECT_EQ(body["fayId"], 3);
            EXPECT_EQ(body["startHearts"], 9);
            EXPECT_EQ(body["imageId"], 101);
            // The look travels as JSON text inside a JSON string and is therefore parsed a second
            // time. Comparing values and not texts leaves the spacing of the inner text open.
            EXPECT_EQ(JsonValue::parse(body["fashionData"].get<std::string>()), FairyRecord("set_7")["CurrentAppearance"]);
            EXPECT_TRUE(log.Contains("StartFashionContest ClothesSetProductId = set_7"));
        }
    }
}

// The first half reads well-formed replies, with several prizes in one text. The second half gives
// texts that are valid on the outside but not within, and each must end as one failed call.
TEST_F(LumoraWebRequestTest, ContestRepliesAreDecodedOrRefused) {
    TestSupport::LoopbackServer srv;
    // Makes a handler that answers with a fixed body. The body is captured by value, because the
    // handler runs long after this call has returned.
    auto reply = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    // rewardData is JSON within a string, and one kind can name several prizes with commas:
    // "gown,cape" becomes two entries of Dress. An empty text means no prizes and is not an error.
    srv.server.Get("/fashionContest/getAllReward",
                   reply(R"([{"place": 1, "rewardData": "{\"Dress\": \"gown,cape\"}"},
                             {"place": 2, "rewardData": ""}, {"place": 3, "rewardData": "{\"CurrencySoft\": \"50\"}"}])"));
    // The outer object is complete, but the text in rewardData breaks off after "Dress", so the
    // failure comes from the second parse.
    srv.server.Get("/fashionContest/getReward", reply(R"({"place": 1, "rewardData": "{\"Dress\": "})"));
    // "[1]" is valid JSON but an array, where the contest data is expected to be an object.
    srv.server.Get("/fashionContest/isContest", reply(R"({"anyContest": true, "ContestData": "[1]"})"));
    srv.server.Get("/fashionContest/myId", reply(R"({"playerId": 17, "nickname": "Pip"})"));
    // The timestamp has 13 digits and does not fit in 32 bits, so it also checks that the value is
    // read with full width.
    srv.server.Get("/fashionContest/likeSelf", reply(R"({"likeAccepted": true, "heartsCount": 12, "timestamp": 1798675200123})"));
    srv.Start();
    auto* client = Client(srv.Url());

    auto rewards = std::make_shared<std::vector<FashionContestRewardItem>>();
    int myId = 0, errors = 0;
    FashionContestLikeItem like;
    // Three requests are under way together, each with a result of its own. The wait ends when all
    // three have arrived, in whatever order.
    client->GetFashionContestAllRewards([&](auto list) { *rewards = list; }, [&](auto) { ++errors; });
    client->GetFashionContestMyId([&](int id) { myId = id; }, [&](auto) { ++errors; });
    client->SetFashionContestLikeSelf([&](auto l) { like = l; }, [&](auto) { ++errors; });
    ASSERT_TRUE(StepUntil([&] { return !rewards->empty() && myId != 0 && like.likeAccepted; }));
    // The size is checked fatally before the entries are indexed. The same is done for the inner
    // lists.
    ASSERT_EQ(rewards->size(), 3u);
    ASSERT_EQ((*rewards)[0].rewardListData.size(), 2u) << "every element is read";
    EXPECT_EQ((*rewards)[0].rewardListData[1].Data, "cape");
    EXPECT_TRUE((*rewards)[1].rewardListData.empty());
    ASSERT_EQ((*rewards)[2].rewardListData.size(), 1u);
    EXPECT_EQ((*rewards)[2].rewardListData[0].Type, FashionContestRewardTypes::CurrencySoft);
    EXPECT_EQ(myId, 17);
    EXPECT_EQ(like.heartsCount, 12);
    EXPECT_EQ(like.timestamp, 1798675200123);

    // A prize text or contest data that does not read is a failed call, once.
    LogCapture log;
    int ok = 0;
    errors = 0;
    // The status of this reply is a success. The error has to come from reading the prize text.
    client->GetFashionContestReward([&](auto) { ++ok; }, [&](auto) { ++errors; });
    ContestStateType state = ContestStateType::None;
    int states = 0;
    // UpdateState reports through a single callback, so a failed read arrives as the state Error.
    // The counter shows that it is called once.
    ContestStateManager::UpdateState([&](ContestStateType s) { state = s, ++states; });
    ASSERT_TRUE(StepUntil([&] { return errors == 1 && states == 1; }));
    // Runs on for a moment before the counts are compared, so a repeated callback would be seen.
    StepFor(0.05);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(states, 1);
    EXPECT_EQ(state, ContestStateType::Error);
    EXPECT_TRUE(log.Contains("error = "));
}

// The client against the local service, with a contest that runs around now
// (or has just ended).
class ContestBackendTest : public LumoraWebRequestTest {
protected:
    // Called by the test and not from SetUp, so that a test can choose the kind of contest and
    // change settings before the client starts. The seed is made first because its path is an
    // argument of the service.
    void StartService(bool running) {
        seed_ = std::make_unique<TestSupport::ContestSeed>(running);
        backend_ = std::make_unique<TestSupport::BackendProcess>(
            TestSupport::BackendProcess::Options{"", {"--seed", seed_->path()}, {}});
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        client_ = Client(backend_->Url());
    }
    // Works like the helper of the other backend fixture: it steps until one callback has run,
    // fails on an error and returns a default value in that case.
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
    ContestStateType State() {
        bool done = false;
        // Starts as Error, so a callback that does not come cannot be mistaken for one of the
        // states the tests expect.
        ContestStateType state = ContestStateType::Error;
        ContestStateManager::UpdateState([&](ContestStateType s) { state = s, done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return state;
    }
    // Declared before backend_ and so destroyed after it: the seed outlives the process that was
    // given its path.
    std::unique_ptr<TestSupport::ContestSeed> seed_;
    std::unique_ptr<TestSupport::BackendProcess> backend_;
    LumoraWebRequest* client_ = nullptr;
};

// Follows a player from looking at the contest to posting a look, reading it back and giving
// likes. The steps build on each other: the id exists after posting, and the heart counts depend
// on the likes before.
TEST_F(ContestBackendTest, EnteringARunningContest) {
    StartService(true);
    auto state = Await<FashionContestTopItem>([&](auto ok, auto err) { client_->GetFashionContestIsContest(ok, err); });
    EXPECT_TRUE(state.anyContest);
    // anyContest says that a contest is on, isContest that this player takes part. The second
    // turns true further down, after the look has been posted.
    EXPECT_FALSE(state.isContest);
    EXPECT_FALSE(state.isExpired);
    EXPECT_EQ(state.ContestAppName, "1");
    EXPECT_EQ(state.ContestDictData.at(FashionContestDataTypes::Date), "2026-12-31");
    // Start and end are compared with the present and not with fixed dates, as the seed places the
    // contest around the time of the run.
    EXPECT_LT(state.dateStart, Project::Utils::DateTime::UtcNow());
    EXPECT_GT(state.dateEnd, Project::Utils::DateTime::UtcNow());
    EXPECT_EQ(State(), ContestStateType::InProgress);

    using Top = std::vector<FashionContestTopItem>;
    auto all = Await<Top>([&](auto ok, auto err) { client_->GetFashionContestTop(-1, ok, err); });
    // A count of -1 sends no limit, which returns the whole list, while 2 cuts it to two entries.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0].place, 1);
    EXPECT_EQ(all[0].nickname, "Snowdrop");
    EXPECT_EQ(Await<Top>([&](auto ok, auto err) { client_->GetFashionContestTop(2, ok, err); }).size(), 2u);
    EXPECT_EQ(Await<int>([&](auto ok, auto err) { client_->GetFashionContestMyId(ok, err); }), 0) << "not posted yet";

    // Post the worn look, then find it again under the player's own id.
    FashionContestItem entry;
    entry.fayId = 2;
    entry.startHearts = 4;
    entry.imageId = 102;
    bool posted = false;
    // The entry does not set fashionData, as the call takes the look from the record. A failure
    // would show as the wait running out.
    client_->StartFashionContest(entry, FairyRecord("set_2"), [&] { posted = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return posted; }));
    int me = Await<int>([&](auto ok, auto err) { client_->GetFashionContestMyId(ok, err); });
    // 0 meant no entry a moment ago, so a positive id shows that the post created one.
    ASSERT_GT(me, 0);
    auto look = Await<FashionContestItem>([&](auto ok, auto err) { client_->GetFashionContestAppearance(me, ok, err); });
    EXPECT_EQ(look.fayId, 2);
    EXPECT_EQ(look.startHearts, 4);
    // What comes back is the part under CurrentAppearance, not the whole record with its saved
    // looks.
    EXPECT_EQ(JsonValue::parse(look.fashionData), FairyRecord("set_2")["CurrentAppearance"]);
    auto stats = Await<FashionContestStatsItem>([&](auto ok, auto err) { client_->GetFashionContestStats(me, ok, err); });
    // The list had twelve entries before, so a new one placed simply at the end would be 13th.
    // Place 11 shows that its 4 hearts count in the ranking.
    EXPECT_EQ(stats.place, 11);
    EXPECT_EQ(stats.heartsCount, 4);
    EXPECT_EQ(stats.imageId, 102);
    EXPECT_TRUE(Await<FashionContestTopItem>([&](auto ok, auto err) { client_->GetFashionContestIsContest(ok, err); })
                    .isContest);

    // A like names the entry it was for.
    bool liked = false;
    client_->SetFashionContestLike(all[1].playerId, [&](FashionContestLikeItem like, int id) {
        liked = true;
        EXPECT_TRUE(like.likeAccepted);
        // One more than in the list read above, so that list must be fetched before the like is
        // sent.
        EXPECT_EQ(like.heartsCount, all[1].heartsCount + 1);
        EXPECT_EQ(id, all[1].playerId);
    }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return liked; }));
    auto self = Await<FashionContestLikeItem>([&](auto ok, auto err) { client_->SetFashionContestLikeSelf(ok, err); });
    EXPECT_TRUE(self.likeAccepted);
    // The entry began with 4 hearts and the player's own like makes it 5.
    EXPECT_EQ(self.heartsCount, 5);

    std::string error;
    // An id that no entry has. The service's refusal arrives as the status line in the error
    // callback.
    client_->GetFashionContestAppearance(9999, nullptr, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(StepUntil([&] { return !error.empty(); }));
    EXPECT_EQ(error, "HTTP/1.1 404 Not Found");
}

TEST_F(ContestBackendTest, PrizesOfAnEndedContest) {
    // The first seeded entry's player.
    SettingsStore::SetString("LumoraUDID", "seed-1");
    // Comes after the device id is stored, since the client reads the id from the settings when it
    // starts. In the other order it would make an id of its own and have no prize.
    StartService(false);
    EXPECT_EQ(State(), ContestStateType::Completed);
    using Rewards = std::vector<FashionContestRewardItem>;
    auto all = Await<Rewards>([&](auto ok, auto err) { client_->GetFashionContestAllRewards(ok, err); });
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].rewardListData.size(), 2u);
    auto reward = Await<FashionContestRewardItem>([&](auto ok, auto err) { client_->GetFashionContestReward(ok, err); });
    EXPECT_EQ(reward.place, 1);
    // The list of prizes is checked for its size before it is indexed. The soft currency comes
    // first and the dress second.
    ASSERT_EQ(reward.rewardListData.size(), 2u);
    EXPECT_EQ(reward.rewardListData[0].Type, FashionContestRewardTypes::CurrencySoft);
    EXPECT_EQ(reward.rewardListData[0].Data, "500");
    EXPECT_EQ(reward.rewardListData[1].Type, FashionContestRewardTypes::Dress);
    EXPECT_EQ(reward.rewardListData[1].Data, "winter_gown");
    // Asked again, the claim answers the same: the game pays once by its own record.
    auto again = Await<FashionContestRewardItem>([&](auto ok, auto err) { client_->GetFashionContestReward(ok, err); });
    EXPECT_EQ(again.place, 1);
    EXPECT_EQ(again.rewardListData.size(), 2u);
}

// Without a complete sign-in a call ends quietly: no request is sent and neither callback runs.
// Code that waits for an answer has to check the sign-in first.
TEST_F(LumoraWebRequestTest, SignInBodiesNeedAnActiveSignIn) {
    TestSupport::LoopbackServer srv;
    int reached = 0;
    // One route for both services, so a request from either call is counted.
    srv.server.Post(R"(/auth/(facebook|apple))", [&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        res.set_content(R"({"id": "a", "sessionId": "b"})", "application/json");
    });
    srv.Start();
    auto* client = Client(srv.Url());
    // An expiry of zero and an empty token are what the controller reports while nobody is signed
    // in.
    EXPECT_TRUE(FacebookController::Instance()->GetExpirationTime().IsZero());
    EXPECT_EQ(FacebookController::Instance()->GetUserToken(), "");

    int callbacks = 0;
    // A generic lambda, so it fits the success callback and the error callback alike and counts
    // both.
    auto count = [&](auto) { ++callbacks; };
    client->GetFacebookAuth("s", count, count);
    client->GetAppleAuth("s", count, count);
    // Signed in with Apple, but the user id was taken away since.
    SignInWithAppleController::Instance()->OnSignInSucceeded("apple-user", "pip@example.org", "apple-token");
    // The token is still there, but the body also needs the user id, so the sign-in counts as
    // incomplete.
    SettingsStore::DeleteKey("AppleUserId");
    client->GetAppleAuth("s", count, count);
    // Nothing is expected to happen, so there is no condition to wait for. The time gives an
    // unwanted request the chance to reach the server.
    StepFor(0.3);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(LumoraWebRequestTest, SignInBodiesCarryTheCredentials) {
    auto expiry = Project::Utils::DateTime::FromParts(2027, 1, 31, 10, 0, 0);
    FacebookAccessToken token{"fb-user", "fb-token-secret", expiry};
    auto facebook = Capture([&](LumoraWebRequest* c, int& ok, int& f) {
        // Set inside the lambda, which Capture runs after the engine has been started, and before
        // the request that reads it.
        FacebookController::Instance()->SetCurrentAccessToken(token);
        c->GetFacebookAuth("fb-session", [&](auto) { ++ok; }, [&](auto) { ++f; });
    });
    EXPECT_EQ(facebook.requestLine, "POST /auth/facebook HTTP/1.1");
    EXPECT_EQ(facebook.Get("X-Session"), "fb-session");
    // The session replaces the device id as the caller, so just one of the two headers is sent.
    EXPECT_FALSE(facebook.Has("X-User"));
    auto body = JsonValue::parse(facebook.body);
    EXPECT_EQ(body["id"], "fb-user");
    EXPECT_EQ(body["access_token"], "fb-token-secret");
    // The expiry is sent as ISO 8601 text in UTC, not as a number.
    EXPECT_EQ(body["expiration_date"], "2027-01-31T10:00:00Z");
    // The key is sent with an empty value and not left out.
    EXPECT_EQ(body["email"], "");

    auto apple = Capture([&](LumoraWebRequest* c, int& ok, int& f) {
        SignInWithAppleController::Instance()->OnSignInSucceeded("apple-user", "pip@example.org", "apple-token-secret");
        c->GetAppleAuth("apple-session", [&](auto) { ++ok; }, [&](auto) { ++f; });
    });
    EXPECT_EQ(apple.requestLine, "POST /auth/apple HTTP/1.1");
    // Signed with the session in the place where other calls have the device id. The two adjacent
    // literals form one text before the time is added.
    EXPECT_EQ(apple.Get("X-Sign"), LumoraWebRequest::GetHashSha256("auth/apple" "apple-session" + apple.Get("X-Timestamp") +
                                                                     LumoraWebRequest::AUTH_SECRET));
    body = JsonValue::parse(apple.body);
    EXPECT_EQ(body["id"], "apple-user");
    EXPECT_EQ(body["access_token"], "apple-token-secret");
    // The Apple sign-in has no expiry, and its body leaves the key out instead of sending an empty
    // one.
    EXPECT_FALSE(body.contains("expiration_date"));

    // The user id is a setting; the token lives in the private credentials file only.
    EXPECT_EQ(SettingsStore::GetString("AppleUserId"), "apple-user");
    EXPECT_FALSE(SettingsStore::HasKey("AppleUserIdentityToken"));
    struct stat st {};
    ASSERT_EQ(::stat(ProtectedStore::FilePath().c_str(), &st), 0);
    // The mask removes the file type bits from the mode. 0600 lets the owner read and write the
    // file and gives nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Written out first, so that the file read below holds the current settings and not an earlier
    // state.
    SettingsStore::Save();
    std::ifstream db(SettingsStore::FilePath(), std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(db)), {});
    // Searches the raw bytes of the file, which would find the token under whatever key it had
    // been stored.
    EXPECT_EQ(stored.find("apple-token-secret"), std::string::npos);

    // Signing out forgets the credential.
    SignInWithAppleController::Instance()->Logout();
    EXPECT_FALSE(SignInWithAppleController::Instance()->IsLoggedIn());
    // Both halves are gone after signing out: the token from the credentials and the user id from
    // the settings.
    EXPECT_EQ(SignInWithAppleController::GetIdentityToken(), "");
    EXPECT_FALSE(SettingsStore::HasKey("AppleUserId"));
}

// Resolves covers and videos for a list, then runs again with a video address already kept. Video
// addresses are stored in the saved media document, while covers are asked for each time.
TEST_F(LumoraBackendTest, MovieListsGetTheirUrlsAndKeepTheVideoAddresses) {
    auto& media = PrefsData::Instance()->MovesImages();
    // Read from the settings first, so that the addresses added below go into the loaded document.
    media.Load();
    auto songs = Await<std::vector<Project::Utils::MoviesContentItem>>(
        [&](auto ok, auto err) { client_->GetMoviesContentById("songs", ok, err); });
    ASSERT_EQ(songs.size(), 1u);
    // A copy of a real item with two ids the service doesn't know. Different numbers for cover and
    // video keep their log lines apart.
    Project::Utils::MoviesContentItem missing = songs[0];
    missing.image = 998;
    missing.video = 999;
    songs.push_back(missing);

    LogCapture log;
    auto filled = Await<std::vector<Project::Utils::MoviesContentItem>>(
        [&](auto ok, auto err) { client_->GetVideoData(songs, ok, err); });
    // Failed addresses leave their item in the list with empty texts, as with the news pictures.
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_NE(filled[0].imageUrl.find("/files/images/27.png"), std::string::npos) << filled[0].imageUrl;
    EXPECT_NE(filled[0].videoUrl.find("/files/videos/7.mp4"), std::string::npos) << filled[0].videoUrl;
    EXPECT_EQ(filled[1].imageUrl, "");
    EXPECT_EQ(filled[1].videoUrl, "");
    EXPECT_TRUE(log.Contains("error Get ImageUrl image ID = 998"));
    EXPECT_TRUE(log.Contains("error Get VideoUrl video ID = 999 error = HTTP/1.1 404 Not Found"));
    // The pointer is checked before its url is read. For video 999 there must be none: a failed
    // request leaves no entry behind.
    ASSERT_NE(media.GetVideoById(7), nullptr);
    EXPECT_EQ(media.GetVideoById(7)->url, filled[0].videoUrl);
    EXPECT_EQ(media.GetVideoById(999), nullptr);
    // Saved: a fresh read of the document holds the address.
    EXPECT_NE(SettingsStore::GetString("VideoImages").find("/files/videos/7.mp4"), std::string::npos);

    // A kept address is used as it is: only the cover is asked for.
    media.VideoItems[0].url = "http://127.0.0.1:9/kept.mp4";
    log.Clear();
    auto again = Await<std::vector<Project::Utils::MoviesContentItem>>(
        [&](auto ok, auto err) { client_->GetVideoData({songs[0]}, ok, err); });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].videoUrl, "http://127.0.0.1:9/kept.mp4");
    int requests = static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                                  [](auto& l) { return l.find("Status Code: ") != std::string::npos; }));
    // One reply, for the cover. A second would mean that the video was asked for although its
    // address was known.
    EXPECT_EQ(requests, 1);
    // Using the kept address adds no second entry for the same video.
    EXPECT_EQ(media.VideoItems.size(), 1u);
}

TEST_F(LumoraWebRequestTest, ContentLanguageIsThePlayersLanguage) {
    auto english = Capture([](LumoraWebRequest* c, int& ok, int& f) {
        c->GetVersion([&](auto) { ++ok; }, [&](auto) { ++f; });
    });
    // Compared with the locale in use and not with a fixed text, so it holds whatever language a
    // new player starts with.
    EXPECT_EQ(english.Get("Content-Language"), Localization::Instance()->Locale());
    Localization::Instance()->ChangeLanguage(Localization::RussianLocale);
    // A different call from the first, with the client already running: the language is read when
    // the request is made and not once at the start.
    auto russian = Capture([](LumoraWebRequest* c, int& ok, int& f) {
        c->SetUserNickName("s", "Pip", [&](auto) { ++ok; }, [&](auto) { ++f; });
    });
    EXPECT_EQ(russian.Get("Content-Language"), "ru");
}

}  // namespace

// The local backend, as a separate process on loopback: its signature and
// session checks, and the endpoints the game calls.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/BackendProcess.h"
#include "support/RawClient.h"

using nlohmann::json;
using TestSupport::BackendProcess;

namespace {

// Runs the backend as a real process and checks it from outside, over loopback. Start launches the
// process and points client_ at it, so a test calls it before any request. From there a request
// goes through httplib with headers that Signer builds, or through RawClient where the exact bytes
// or the timing matter. This salt ties the two sides together: Start hands it to the process by
// default and Signer hashes it into X-Sign. Contest tests first have SeedWithContest write a seed
// directory, and TearDown deletes those directories.
const std::string kSecret = "0123456789abcdef0123456789abcdef";
const std::string kApplication = "com.lumora.fairies";

// Gives 64 lower-case hex digits, the form X-Sign carries. The bytes are taken by pointer and
// length, so a zero byte inside the text is hashed like any other.
std::string Sha256Hex(const std::string& text) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    char out[65];
    // Each call writes two digits and a terminator, and the next call overwrites that terminator.
    // The last one lands in out[64], which is why the buffer has 65 bytes while 64 are returned.
    // %02x keeps the leading zero: byte 10 gives "0a", not "a".
    for (int i = 0; i < 32; ++i) std::snprintf(out + 2 * i, 3, "%02x", d[i]);
    return std::string(out, 64);
}

// Wall-clock seconds since the epoch. The steady clock would not do, because the number goes into
// X-Timestamp and into contest dates, which another process compares with its own idea of the
// time.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Formats epoch seconds as UTC, so 0 becomes "1970-01-01T00:00:00Z". The fixed Z is only true
// because gmtime is used and not localtime. gmtime returns a buffer shared by the whole process,
// so keep calls on the test's own thread.
std::string Iso(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&tt));
    return buf;
}

// Headers as the game signs them: sign path + id + timestamp + salt.
struct Signer {
    // Salt and application are plain fields so that a test can change one of them and still get
    // headers that are consistent in every other respect.
    std::string secret = kSecret;
    std::string application = kApplication;
    // Signs a call made in the name of a device. signPath has no leading slash and no query:
    // "/games/content?id=zone_wall" is signed as "games/content". The four parts are joined
    // without separators, in this order. skew shifts the timestamp by seconds before hashing, so a
    // skewed request carries a correct signature and differs in its time alone; a different skew
    // also means a different signature.
    httplib::Headers Device(const std::string& signPath, const std::string& udid, int64_t skew = 0) const {
        // Taken once and used both in the header and in the hash. Two calls to Now() could fall on
        // either side of a second, and the signature would then not match its own header.
        std::string ts = std::to_string(Now() + skew);
        return {{"X-Platform", "google"}, {"X-User", udid}, {"X-Application", application},
                {"X-Timestamp", ts},     {"X-Sign", Sha256Hex(signPath + udid + ts + secret)}};
    }
    // The same scheme for calls made within a session: the session id takes the udid's place in
    // the hash and travels in X-Session instead of X-User.
    httplib::Headers Session(const std::string& signPath, const std::string& session, int64_t skew = 0) const {
        std::string ts = std::to_string(Now() + skew);
        return {{"X-Platform", "google"}, {"X-Session", session}, {"X-Application", application},
                {"X-Timestamp", ts},     {"X-Sign", Sha256Hex(signPath + session + ts + secret)}};
    }
};

// Owns the backend process, the HTTP client bound to its port and the temporary seed directories.
// GoogleTest builds a new fixture for each test, so no process or stored data carries over from
// one test to the next.
class BackendServiceTest : public ::testing::Test {
protected:
    // A copy of the seed whose contest runs (or has ended) around now.
    std::string SeedWithContest(bool running) {
        // The process id keeps test runs going on at the same time apart, and the test name does
        // so for tests within one run. A second call in the same test would get the same directory
        // and replace the first seed.
        auto seed = std::filesystem::temp_directory_path() /
                    ("lumora-seed-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id would make the copy below
        // fail, since copying without an overwrite option reports an error for a file that already
        // exists.
        std::filesystem::remove_all(seed);
        std::filesystem::copy(LUMORA_BACKEND_SEED_DIR, seed, std::filesystem::copy_options::recursive);
        std::ifstream in(seed / "contest.json");
        json contest = json::parse(in);
        in.close();
        int64_t now = Now();
        // Dates are set relative to now, 86400 seconds to the day, so the tests do not depend on
        // the dates in the seed. Running: began 10 days ago, registration open for 5 more days,
        // ends in 10. Ended: began 10 days ago, registration closed 2 days ago, ended yesterday.
        // Both keep start before registration end before end.
        contest["dateStart"] = Iso(now - 10 * 86400);
        contest["dateRegisterEnd"] = Iso(running ? now + 5 * 86400 : now - 2 * 86400);
        contest["dateEnd"] = Iso(running ? now + 10 * 86400 : now - 86400);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the caller passes the directory to Start.
        std::ofstream(seed / "contest.json") << contest.dump(2);
        seeds_.push_back(seed);
        return seed.string();
    }
    // Runs before the fixture's members are destroyed, so a backend that the test did not stop
    // itself still exists when its seed directory is removed.
    void TearDown() override {
        for (auto& s : seeds_) std::filesystem::remove_all(s);
    }

    // Launches the service with the given arguments and replaces any earlier process and client,
    // which lets one test run several configurations in turn. It has to return void because
    // ASSERT_TRUE does a plain return. The process log is attached to the failure, so a service
    // that refuses to start says why.
    void Start(std::vector<std::string> args = {}, std::string secret = kSecret) {
        backend_ = std::make_unique<BackendProcess>(BackendProcess::Options{secret, std::move(args), {}});
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", backend_->port());
        // Five seconds is far more than a loopback call needs. The limits make a service that
        // hangs show up as an empty result, which the tests check before they read a status,
        // instead of blocking the whole run.
        client_->set_connection_timeout(5);
        client_->set_read_timeout(5);
    }

    // Opens a device session and returns its id, or "" on failure. It returns a value, so it can
    // only use EXPECT and must hand something back; callers that depend on the id check it. The
    // udid goes into both the signed header and the body, because the service answers 400 when the
    // two differ.
    std::string OpenSession(const std::string& udid) {
        auto r = client_->Post("/auth/xuser", signer_.Device("auth/xuser", udid), json{{"id", udid}}.dump(),
                               "application/json");
        EXPECT_TRUE(r && r->status == 200);
        if (!r || r->status != 200) return "";
        return json::parse(r->body).value("sessionId", "");
    }

    // Follows a URL the service handed out (a plain download).
    std::string Download(const std::string& url) {
        auto path = url.substr(url.find('/', std::string("http://").size()));
        auto r = client_->Get(path.c_str());
        EXPECT_TRUE(r && r->status == 200) << url;
        return r ? r->body : "";
    }

    Signer signer_;
    // Declared before client_, so it is destroyed after it: members go in reverse order, and the
    // client closes its connection before the process object goes away.
    std::unique_ptr<BackendProcess> backend_;
    std::unique_ptr<httplib::Client> client_;
    std::vector<std::filesystem::path> seeds_;
};

TEST_F(BackendServiceTest, RejectsWrongSignaturesStaleTimesAndUnknownSessions) {
    Start();
    const std::string udid = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    std::string session = OpenSession(udid);
    ASSERT_FALSE(session.empty());

    // The untouched request has to succeed first. Without this baseline, the 401 answers below
    // could come from the endpoint or the udid and not from the one thing each case changes.
    auto valid = client_->Get("/games/content?id=zone_wall", signer_.Device("games/content", udid));
    ASSERT_TRUE(valid);
    EXPECT_EQ(valid->status, 200);

    Signer otherSalt;
    otherSalt.secret = "ffffffffffffffffffffffffffffffff";
    Signer otherApp;
    otherApp.application = "com.example.other";
    auto tampered = signer_.Device("games/content", udid);
    // Replaces the first digit by one that is sure to differ: 'a' becomes 'b', anything else
    // becomes 'a'. The result is still 64 hex digits, so it is refused for its value and not for
    // its form.
    tampered.find("X-Sign")->second[0] = tampered.find("X-Sign")->second[0] == 'a' ? 'b' : 'a';
    auto withoutUser = signer_.Device("games/content", udid);
    withoutUser.erase("X-User");
    // The query is not part of what is signed; the path is.
    auto wrongPath = signer_.Device("games/contents", udid);

    // Each entry but the last departs from the valid request in a single respect, so a failing
    // case names the check that let it through. The skewed ones are correctly signed for their own
    // time, 600 seconds off in either direction.
    struct Case {
        const char* what;
        httplib::Headers headers;
    } cases[] = {
        {"other salt", otherSalt.Device("games/content", udid)},
        {"one character changed", tampered},
        {"old timestamp", signer_.Device("games/content", udid, -600)},
        {"future timestamp", signer_.Device("games/content", udid, +600)},
        {"other application", otherApp.Device("games/content", udid)},
        {"no X-User", withoutUser},
        {"signed for another path", wrongPath},
        {"no headers", {}},
    };
    for (auto& c : cases) {
        auto r = client_->Get("/games/content?id=zone_wall", c.headers);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, 401) << c.what;
    }

    // Account calls: an unknown session, or a stale one, changes nothing.
    auto set = [&](const httplib::Headers& h, const std::string& name) {
        return client_->Put("/user", h, json{{"nickname", name}}.dump(), "application/json");
    };
    // "Pip" is a marker. The refused calls below try to write "Mallory", and reading the nickname
    // back at the end shows whether one of them got through in spite of its status.
    auto ok = set(signer_.Session("user", session), "Pip");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    // 32 hex digits, the length of a real session id, so the refusal comes from nobody holding
    // this session and not from its shape.
    const std::string unknown = "0123456789abcdef0123456789abcdef";
    // Four ways to fail on an account call: a session nobody opened, a real session with a time
    // 900 seconds old, a real session signed with another salt, and a valid device signature where
    // a session is required.
    for (auto& h : {signer_.Session("user", unknown), signer_.Session("user", session, -900),
                    otherSalt.Session("user", session), signer_.Device("user", udid)}) {
        auto r = set(h, "Mallory");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401);
    }
    auto data = client_->Put("/userdata", signer_.Session("userdata", unknown), R"({"coins":"999"})", "application/json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->status, 401);

    // A new session for the same device still sees the nickname, so the data belongs to the
    // device's account and not to the session that wrote it. The "[]" from /data then confirms
    // that the refused coins were not stored.
    auto fresh = OpenSession(udid);
    auto name = client_->Get("/user", signer_.Session("user", fresh));
    ASSERT_TRUE(name);
    EXPECT_EQ(json::parse(name->body)["nickname"], "Pip");
    auto stored = client_->Get("/data", signer_.Session("data", fresh));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, "[]");

    // Neither the salt nor a session id ever reaches the service's log.
    backend_->Stop();
    auto log = backend_->Log();
    EXPECT_EQ(log.find(kSecret), std::string::npos);
    EXPECT_EQ(log.find(session), std::string::npos);
    EXPECT_EQ(log.find(fresh), std::string::npos);
    // Shows that the log really holds this test's requests. The three absence checks above would
    // also pass on an empty log.
    EXPECT_NE(log.find("GET /games/content 401"), std::string::npos) << log;
}

TEST_F(BackendServiceTest, EveryEndpointRequiresASignature) {
    Start();
    // The paths carry plausible ids and queries, so the 401 is about the signature and not about a
    // malformed request. A new endpoint needs a row here to be covered.
    struct Endpoint {
        const char* method;
        const char* path;
    } endpoints[] = {
        {"GET", "/games/content?id=zone_wall"}, {"GET", "/movies/content?category=s01"}, {"GET", "/image/15"},
        {"GET", "/postimage/101"},             {"POST", "/postimage"},                  {"GET", "/news"},
        {"GET", "/video/7?mode=download"},      {"GET", "/version"},                    {"POST", "/auth/xuser"},
        {"POST", "/auth/facebook"},             {"POST", "/auth/apple"},                {"GET", "/user"},
        {"PUT", "/user"},                       {"GET", "/data"},                       {"PUT", "/userdata"},
        {"GET", "/fashionContest/isContest"},   {"PUT", "/fashionContest/start"},       {"GET", "/fashionContest/top"},
        {"GET", "/fashionContest/likeSelf"},    {"GET", "/fashionContest/like?playerId=1"},
        {"GET", "/fashionContest/myId"},        {"GET", "/fashionContest/getReward"},
        {"GET", "/fashionContest/getAllReward"}, {"GET", "/fashionContest/stats?playerId=1"},
        {"GET", "/fashionContest/appearance?playerId=1"},
    };
    for (auto& e : endpoints) {
        // The method is chosen by comparing text, and anything that is neither GET nor PUT is sent
        // as POST. A row with another method would therefore be posted without complaint unless
        // this chain is extended.
        httplib::Result r = std::string(e.method) == "GET"   ? client_->Get(e.path)
                            : std::string(e.method) == "PUT" ? client_->Put(e.path, "{}", "application/json")
                                                             : client_->Post(e.path, "{}", "application/json");
        ASSERT_TRUE(r) << e.path;
        EXPECT_EQ(r->status, 401) << e.method << " " << e.path;
    }
}

TEST_F(BackendServiceTest, ContentListsPicturesAndVideos) {
    Start();
    const std::string udid = "device-a";
    // path is what gets sent and signPath what gets signed; they differ by the leading slash and
    // the query. Without a reply the pair is {0, ""}: 0 equals no HTTP status, and parsing the
    // empty body throws, which GoogleTest reports as a failure.
    auto get = [&](const std::string& path, const std::string& signPath) {
        auto r = client_->Get(path.c_str(), signer_.Device(signPath, udid));
        EXPECT_TRUE(r) << path;
        return r ? std::make_pair(r->status, r->body) : std::make_pair(0, std::string());
    };

    auto [wallStatus, wallBody] = get("/games/content?id=zone_wall", "games/content");
    ASSERT_EQ(wallStatus, 200);
    auto wall = json::parse(wallBody);
    ASSERT_TRUE(wall.is_array());
    ASSERT_GE(wall.size(), 2u);
    EXPECT_EQ(wall[0]["images"]["picture"], 301);
    EXPECT_EQ(wall[0]["data"]["showroom"], "true");
    // An unknown id is an empty list with a normal answer, unlike an unknown image or video, which
    // is a 404 further down.
    EXPECT_EQ(json::parse(get("/games/content?id=nothing", "games/content").second), json::array());
    EXPECT_FALSE(json::parse(get("/movies/content?category=s01", "movies/content").second).empty());
    EXPECT_FALSE(json::parse(get("/news", "news").second).empty());
    EXPECT_TRUE(json::parse(get("/version", "version").second).contains("forceUpdate"));

    auto image = json::parse(get("/image/15", "image/15").second);
    EXPECT_EQ(image["id"], 15);
    auto png = Download(image["url"]);
    // The first four bytes of every PNG. The escape ends at \x89 because P is not a hex digit.
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    auto video = json::parse(get("/video/7?mode=download", "video/7").second);
    auto mp4 = Download(video["url"]);
    EXPECT_GT(mp4.size(), 1000u);
    // An MP4 file begins with a four-byte box size followed by the box type, so "ftyp" stands at
    // offset 4.
    EXPECT_EQ(mp4.substr(4, 4), "ftyp");

    EXPECT_EQ(get("/image/999", "image/999").first, 404);
    EXPECT_EQ(get("/video/999?mode=download", "video/999").first, 404);
    // %2F is an encoded slash, so decoding the first name yields "../content.json", a step out of
    // the image directory. The second asks for a real picture's number under another extension.
    // These requests are unsigned and still get 404, not 401, since downloads need no signature.
    for (const char* path : {"/files/images/..%2Fcontent.json", "/files/images/15.jpg", "/files/videos/..%2F..%2Fx.mp4"}) {
        auto r = client_->Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404) << path;
    }
}

TEST_F(BackendServiceTest, MediaSeedAnswersInThePlayersLanguage) {
    Start();
    auto get = [&](const std::string& path, const std::string& signPath, const std::string& lang) {
        auto headers = signer_.Device(signPath, "device-lang");
        // An empty lang sends no header at all, which is a different case from the unknown
        // language "xx"; both are expected to end in English.
        if (!lang.empty()) headers.emplace("Content-Language", lang);
        auto r = client_->Get(path.c_str(), headers);
        EXPECT_TRUE(r && r->status == 200) << path << " " << lang;
        return r ? json::parse(r->body) : json();
    };
    const std::string en = get("/news", "news", "en")[0]["title"];
    const std::string ru = get("/news", "news", "ru")[0]["title"];
    EXPECT_NE(en, ru);
    EXPECT_EQ(get("/news", "news", "")[0]["title"], en) << "no language: English";
    EXPECT_EQ(get("/news", "news", "xx")[0]["title"], en) << "an unknown one: English";
    auto lore = get("/games/content?id=lorebook", "games/content", "ge");
    ASSERT_FALSE(lore.empty());
    EXPECT_EQ(lore[0]["type"], "main");
    EXPECT_NE(lore[0]["title"], get("/games/content?id=lorebook", "games/content", "en")[0]["title"]);
    // The same pictures in every language, and each one is there.
    auto wall = get("/games/content?id=zone_wall", "games/content", "ru");
    // Only the texts depend on the language. Comparing the whole images object catches a
    // translated seed that points to other picture numbers.
    EXPECT_EQ(wall[0]["images"], get("/games/content?id=zone_wall", "games/content", "en")[0]["images"]);
    auto image = get("/image/" + std::to_string(wall[0]["images"]["thumbnail"].get<int>()), "image/" +
                     std::to_string(wall[0]["images"]["thumbnail"].get<int>()), "");
    EXPECT_EQ(Download(image["url"]).substr(0, 4), "\x89PNG");
}

TEST_F(BackendServiceTest, SessionsNicknameAndCloudData) {
    Start();
    const std::string udid = "device-b";
    // The session request names the device it is signed for.
    auto mismatch = client_->Post("/auth/xuser", signer_.Device("auth/xuser", udid), json{{"id", "someone-else"}}.dump(),
                                  "application/json");
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->status, 400);

    auto session = OpenSession(udid);
    ASSERT_EQ(session.size(), 32u);
    // Asking again gives a new id even for the same device, so ids must not be treated as stable
    // names for an account.
    EXPECT_NE(OpenSession(udid), session);

    auto empty = client_->Get("/data", signer_.Session("data", session));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->body, "[]");
    // Values are strings throughout, even when they hold JSON text of their own, as Coins does.
    // The same key with the bare number 12 is one of the bodies refused below.
    json save = {{"Coins", "{\"value\":12}"}, {"Energy", "5"}};
    auto put = client_->Put("/userdata", signer_.Session("userdata", session), save.dump(), "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    auto back = client_->Get("/data", signer_.Session("data", session));
    ASSERT_TRUE(back);
    EXPECT_EQ(json::parse(back->body), save);
    // A value that is not a string, a body that is not an object, and one that is not JSON. The
    // read after the loop shows that none of them disturbed the earlier save.
    for (const char* bad : {R"({"Coins": 12})", "[1,2]", "not json"}) {
        auto r = client_->Put("/userdata", signer_.Session("userdata", session), bad, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << bad;
    }
    EXPECT_EQ(json::parse(client_->Get("/data", signer_.Session("data", session))->body), save);

    // A social account: the same id and token give the same account.
    json fb = {{"id", "fb-123"}, {"access_token", "token-1"}, {"expiration_date", "2027-01-01T00:00:00Z"}};
    auto first = client_->Post("/auth/facebook", signer_.Session("auth/facebook", session), fb.dump(), "application/json");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    auto account = json::parse(first->body);
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens. It sets the
    // account id apart from a session id, which has 32.
    EXPECT_EQ(account["id"].get<std::string>().size(), 36u);
    auto again = client_->Post("/auth/facebook", signer_.Session("auth/facebook", session), fb.dump(), "application/json");
    EXPECT_EQ(json::parse(again->body)["id"], account["id"]);
    // The id stays and only the token changes, so the 401 shows that knowing somebody's id is not
    // enough to get that account.
    fb["access_token"] = "stolen";
    auto other = client_->Post("/auth/facebook", signer_.Session("auth/facebook", session), fb.dump(), "application/json");
    EXPECT_EQ(other->status, 401);
    // The account's session acts for the account, not the device.
    auto accountSession = account["sessionId"].get<std::string>();
    // The device session saved Coins and Energy above. An empty answer here means the account
    // keeps its own data and does not inherit the device's.
    EXPECT_EQ(client_->Get("/data", signer_.Session("data", accountSession))->body, "[]");
}

TEST_F(BackendServiceTest, PictureUploadHasASizeLimit) {
    Start({"--max-upload", "4096"});
    const std::string udid = "device-c";
    std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/15.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Binary mode and the stream iterators give the bytes unchanged, which the
    // comparison after the download relies on.
    std::string png((std::istreambuf_iterator<char>(in)), {});
    auto upload = [&](const std::string& bytes) {
        httplib::MultipartFormDataItems items = {{"imageData", bytes, "screenShot.png", "image/png"}};
        return client_->Post("/postimage", signer_.Device("postimage", udid), items);
    };
    auto ok = upload(png);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->status, 200) << ok->body;
    int id = json::parse(ok->body)["imageId"];
    // The id is part of the path and so has to be part of what is signed. Signing "postimage"
    // alone would not match.
    auto url = client_->Get(("/postimage/" + std::to_string(id)).c_str(),
                            signer_.Device("postimage/" + std::to_string(id), udid));
    ASSERT_TRUE(url);
    EXPECT_EQ(Download(json::parse(url->body)["url"]), png);

    // The front is a valid picture and the padding alone, 5000 bytes, exceeds the 4096 limit. Size
    // is thus the first thing wrong with it, and 413 can be told from the 415 below.
    std::string big = png + std::string(5000, '\0');
    auto tooBig = upload(big);
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    // Sent with the same .png name and image/png type as a real picture, so the 415 shows that the
    // service judges the bytes and not what the form says about them.
    auto notPicture = upload("hello, world");
    ASSERT_TRUE(notPicture);
    EXPECT_EQ(notPicture->status, 415);
}

TEST_F(BackendServiceTest, RunningContest) {
    Start({"--seed", SeedWithContest(true)});
    const std::string udid = "device-d";
    auto get = [&](const std::string& path, const std::string& signPath) {
        auto r = client_->Get(path.c_str(), signer_.Device(signPath, udid));
        EXPECT_TRUE(r && r->status == 200) << path << " " << (r ? r->body : "");
        return r && r->status == 200 ? json::parse(r->body) : json();
    };
    auto state = get("/fashionContest/isContest", "fashionContest/isContest");
    // anyContest tells whether a contest is on, isContest whether this player has entered it. The
    // second turns true after the start call further down, while the first does not depend on the
    // player.
    EXPECT_TRUE(state["anyContest"].get<bool>());
    EXPECT_FALSE(state["isContest"].get<bool>());
    EXPECT_FALSE(state["isExpired"].get<bool>());
    EXPECT_FALSE(state["ContestName"].get<std::string>().empty());
    // ContestData is JSON text inside a JSON string, hence the second parse.
    EXPECT_EQ(json::parse(state["ContestData"].get<std::string>()).count("Date"), 1u);

    auto all = get("/fashionContest/top", "fashionContest/top");
    ASSERT_EQ(all.size(), 12u);
    EXPECT_GE(all[0]["heartsCount"], all[1]["heartsCount"]);
    EXPECT_EQ(all[0]["place"], 1);
    EXPECT_EQ(get("/fashionContest/top?count=2", "fashionContest/top").size(), 2u);
    EXPECT_EQ(get("/fashionContest/myId", "fashionContest/myId")["playerId"], 0);

    // 100 starting hearts put the new entry ahead of the seeded ones, which the place checks below
    // depend on. Seed entries with more hearts would break them.
    json look = {{"fayId", 2}, {"fashionData", R"({"ClothesSetProductId":7})"}, {"startHearts", 100}, {"imageId", 101}};
    auto start = client_->Put("/fashionContest/start", signer_.Device("fashionContest/start", udid), look.dump(),
                              "application/json");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->status, 200) << start->body;
    state = get("/fashionContest/isContest", "fashionContest/isContest");
    EXPECT_TRUE(state["isContest"].get<bool>());
    EXPECT_EQ(state["place"], 1);  // 100 hearts lead the seed entries
    int me = get("/fashionContest/myId", "fashionContest/myId")["playerId"];
    EXPECT_EQ(me, state["playerId"]);
    EXPECT_EQ(get("/fashionContest/appearance?playerId=" + std::to_string(me), "fashionContest/appearance")["fashionData"],
              look["fashionData"]);

    int second = all[0]["playerId"];
    auto like = get("/fashionContest/like?playerId=" + std::to_string(second), "fashionContest/like");
    EXPECT_TRUE(like["likeAccepted"].get<bool>());
    // Compared with the list fetched before the like, so the count has to rise by exactly one. The
    // self-like after it takes the player's own entry from 100 to 101 in the same way.
    EXPECT_EQ(like["heartsCount"], all[0]["heartsCount"].get<int>() + 1);
    auto self = get("/fashionContest/likeSelf", "fashionContest/likeSelf");
    EXPECT_EQ(self["heartsCount"], 101);
    // An unknown entry is not an HTTP error: get expects status 200, and the refusal is in
    // likeAccepted.
    EXPECT_FALSE(get("/fashionContest/like?playerId=9999", "fashionContest/like")["likeAccepted"].get<bool>());
    auto stats = get("/fashionContest/stats?playerId=" + std::to_string(me), "fashionContest/stats");
    EXPECT_EQ(stats["place"], 1);
    EXPECT_EQ(stats["imageId"], 101);
    EXPECT_EQ(get("/fashionContest/getReward", "fashionContest/getReward")["rewardData"], "");
    EXPECT_EQ(get("/fashionContest/getAllReward", "fashionContest/getAllReward"), json::array());
}

TEST_F(BackendServiceTest, EndedContestPaysItsRewardOnce) {
    Start({"--seed", SeedWithContest(false)});
    // A seed entry's player: the seeded entries belong to "seed-1" and so on.
    const std::string udid = "seed-1";
    // Anything but a 200 comes back as a null json, and reading a typed value from it throws. A
    // failed call therefore still fails the test although nothing is checked here.
    auto get = [&](const std::string& path, const std::string& signPath) {
        auto r = client_->Get(path.c_str(), signer_.Device(signPath, udid));
        return r && r->status == 200 ? json::parse(r->body) : json();
    };
    auto state = get("/fashionContest/isContest", "fashionContest/isContest");
    EXPECT_TRUE(state["isExpired"].get<bool>());
    EXPECT_FALSE(state["anyContest"].get<bool>());
    EXPECT_EQ(get("/fashionContest/getAllReward", "fashionContest/getAllReward").size(), 1u);
    auto reward = get("/fashionContest/getReward", "fashionContest/getReward");
    EXPECT_EQ(reward["place"], 1);
    EXPECT_NE(reward["rewardData"].get<std::string>().find("CurrencySoft"), std::string::npos);
    // A claim asked again (its answer lost on the way) gets the same prize:
    // the game pays it once, by its own record.
    EXPECT_EQ(get("/fashionContest/getReward", "fashionContest/getReward"), reward);
    // Registration closed two days ago in this seed, so a new entrant is turned away with 409 even
    // though the request itself is well formed and signed.
    auto late = client_->Put("/fashionContest/start", signer_.Device("fashionContest/start", "late-device"),
                             json{{"fayId", 1}, {"fashionData", "{}"}}.dump(), "application/json");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 409);
}

// The signed headers and the size are checked before any body is read, and
// a chunked body counts against the same limit as any other.
TEST_F(BackendServiceTest, BodiesAreCheckedBeforeTheyAreRead) {
    Start({"--max-upload", "4096"});  // bodies up to 4 KiB plus the form's framing (256 KiB)
    const std::string udid = "device-body";
    // Builds a request up to and including the blank line that ends its header. framing holds
    // complete lines announcing a body, each with its own line end; the body itself is never sent,
    // so any answer must have been decided from the header alone.
    auto head = [&](const std::string& method, const std::string& path, const httplib::Headers& headers,
                    const std::string& framing) {
        std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + framing;
        for (auto& [k, v] : headers) text += k + ": " + v + "\r\n";
        return text + "\r\n";
    };
    // The statuses show the order of the checks. The unsigned request for an unknown path gets
    // 404, so the path is looked at before the signature. The unsigned 100 MB get 401 and the
    // signed 100 MB get 413, so the signature comes before the size.
    struct Case {
        const char* what;
        std::string request;  // a header only: the body never comes
        int status;
    } cases[] = {
        {"unsigned, chunked", head("POST", "/postimage", {}, "Transfer-Encoding: chunked\r\n"), 401},
        {"unsigned, 100 MB", head("PUT", "/userdata", {}, "Content-Length: 100000000\r\n"), 401},
        {"signed, 100 MB", head("POST", "/auth/xuser", signer_.Device("auth/xuser", udid), "Content-Length: 100000000\r\n"), 413},
        {"no such endpoint", head("POST", "/nowhere", {}, "Content-Length: 100000000\r\n"), 404},
    };
    for (auto& c : cases) {
        TestSupport::RawClient raw(backend_->port());
        ASSERT_TRUE(raw.Send(c.request)) << c.what;
        // Receive returns as soon as one whole reply is in, usually before the connection ends.
        // ClosedWithin then goes on reading on the same socket to see the close itself.
        EXPECT_EQ(TestSupport::RawClient::Status(raw.Receive(3)), c.status) << c.what;
        EXPECT_TRUE(raw.ClosedWithin(3)) << c.what << ": the unread body cannot be taken for a next request";
    }

    // A signed chunked body past the limit is cut off and stores nothing. The
    // service closes on a client still sending: that must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    std::string session = OpenSession(udid);
    const std::string value(16 * 1024, 'x');
    size_t sent = 0;
    // The provider has no total length, so httplib sends the body chunked and the service cannot
    // refuse it from a Content-Length.
    auto big = client_->Put(
        "/userdata", signer_.Session("userdata", session),
        [&](size_t, httplib::DataSink& sink) {
            // The pieces form one valid JSON object: an opening of 6 characters plus 16 KiB, then
            // 16 KiB at a time, then the closing two. After 64 pieces sent is 64 * 16384 + 6 =
            // 1048582, past 1 MiB, so the next piece closes the object. That is well beyond 4 KiB
            // plus 256 KiB, and the size is all there is to object to.
            std::string piece = sent == 0 ? "{\"k\":\"" + value : sent >= 1024 * 1024 ? "\"}" : value;
            if (!sink.write(piece.data(), piece.size())) return false;
            sent += piece.size();
            if (piece == "\"}") sink.done();
            return true;
        },
        "application/json");
    // Both outcomes are right. The service may close while the client is still writing, and then
    // the 413 can be lost and there is no result to look at. What must hold either way is that
    // nothing was stored, which the next lines check.
    if (big) {
        EXPECT_EQ(big->status, 413);
    }
    auto stored = client_->Get("/data", signer_.Session("data", OpenSession(udid)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, "[]");
}

// Connections that send a header slowly, or nothing, wait without holding
// any worker, and are closed when their header takes too long.
TEST_F(BackendServiceTest, SlowClientsDoNotStopTheService) {
    // 200 waiting connections against 4 workers: if a waiting header occupied a worker, the first
    // few would be enough to block the service.
    Start({"--header-timeout", "1.5", "--workers", "4"});
    std::vector<std::unique_ptr<TestSupport::RawClient>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<TestSupport::RawClient>(backend_->port()));
        ASSERT_TRUE(slow.back()->connected());
        // Odd clients send a full request line and will be fed more header lines in the loop
        // below; even ones send a single letter and fall silent. Neither kind ever sends the blank
        // line that would complete a header.
        slow.back()->Send(i % 2 ? "GET /version HTTP/1.1\r\n" : "G");
    }
    client_->set_read_timeout(2);
    // Four rounds with 200 ms pauses take about 0.8 seconds, within the 1.5 second header
    // time-out. The requests are thus answered while the slow connections are still open, not
    // after they have been cleared away.
    for (int round = 0; round < 4; ++round) {
        // Half of them add a header line now and then, as if they were just slow.
        for (size_t i = 1; i < slow.size(); i += 2) slow[i]->Send("X-Slow: " + std::to_string(round) + "\r\n");
        auto r = client_->Get("/version", signer_.Device("version", "device-slow"));
        ASSERT_TRUE(r) << "round " << round;
        EXPECT_EQ(r->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Past the header time-out every one of them has been closed.
    for (auto& c : slow) EXPECT_TRUE(c->ClosedWithin(3));
    // A header larger than any request of ours is refused at once.
    TestSupport::RawClient huge(backend_->port());
    // The blank line is never sent. The 431 therefore has to come from the bytes received so far,
    // without waiting for the header to end.
    huge.Send("GET /version HTTP/1.1\r\nX-Pad: " + std::string(20000, 'a'));
    EXPECT_EQ(TestSupport::RawClient::Status(huge.Receive(3)), 431);
}

// Out-of-range or wrongly typed numbers are refused and change nothing;
// starting hearts are held to what a player can have.
TEST_F(BackendServiceTest, ContestEntryNumbersAreCheckedAndStartingHeartsHeld) {
    Start({"--seed", SeedWithContest(true)});
    const std::string udid = "device-numbers";
    // Gives 0 when there is no reply, which matches no expected status.
    auto start = [&](const std::string& body) {
        auto r = client_->Put("/fashionContest/start", signer_.Device("fashionContest/start", udid), body,
                              "application/json");
        return r ? r->status : 0;
    };
    // Reads the player's entry back in two steps, first the id and then the appearance under that
    // id. The whole entry is compared, so a refused request that changed any of its fields is
    // noticed, not just one that changed the hearts.
    auto mine = [&]() {
        auto id = client_->Get("/fashionContest/myId", signer_.Device("fashionContest/myId", udid));
        int me = id ? json::parse(id->body)["playerId"].get<int>() : 0;
        auto r = client_->Get(("/fashionContest/appearance?playerId=" + std::to_string(me)).c_str(),
                              signer_.Device("fashionContest/appearance", udid));
        return r && r->status == 200 ? json::parse(r->body) : json();
    };
    ASSERT_EQ(start(R"({"fayId":2,"fashionData":"{}","startHearts":5,"imageId":101})"), 200);
    const json before = mine();
    EXPECT_EQ(before["startHearts"], 5);

    // Each body has one bad value: beyond the range of an int, a fraction, a string or null. 1e12
    // and 1000000000000 are the same number, but the JSON parser keeps the first as floating point
    // and the second as an integer, so they exercise different checks.
    const char* refused[] = {
        R"({"fayId":2,"fashionData":"{}","startHearts":1e20})",
        R"({"fayId":1e300,"fashionData":"{}"})",
        R"({"fayId":2,"fashionData":"{}","imageId":1e12})",
        R"({"fayId":2,"fashionData":"{}","imageId":1000000000000})",
        R"({"fayId":2,"fashionData":"{}","startHearts":-99999999999})",
        R"({"fayId":"x","fashionData":"{}"})",
        R"({"fayId":2.5,"fashionData":"{}"})",
        R"({"fayId":2,"fashionData":"{}","startHearts":"9"})",
        R"({"fayId":2,"fashionData":"{}","imageId":null})",
    };
    for (const char* body : refused) {
        EXPECT_EQ(start(body), 400) << body;
        EXPECT_EQ(mine(), before) << body;
    }

    // MaxHeartsCount of the game's default settings is 100.
    struct Held {
        // Values that fit an int are accepted and moved into 0 to 100: 1000 is kept as 100 and -5
        // as 0. This differs from -99999999999 above, which does not fit and is refused outright.
        // Entering again with the same udid is allowed and replaces the starting hearts, so one
        // player can run through the table.
        int sent, kept;
    } held[] = {{1000, 100}, {100, 100}, {-5, 0}, {0, 0}, {37, 37}};
    for (auto& h : held) {
        ASSERT_EQ(start(json{{"fayId", 2}, {"fashionData", "{}"}, {"startHearts", h.sent}}.dump()), 200) << h.sent;
        EXPECT_EQ(mine()["startHearts"], h.kept) << h.sent;
    }
}

// Uploads are pictures that decode, within a quota and a rate per account;
// the limits are checked first, so a refused upload is never unpacked.
TEST_F(BackendServiceTest, UploadsAreRealPicturesWithinAQuotaAndARate) {
    std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/15.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as an empty string. Without this check the quota computed
    // from its size would be 0 and the failures below would point to the wrong cause.
    ASSERT_GT(png.size(), 100u);
    // Room for three of these pictures per account, and seven uploads a minute.
    Start({"--upload-quota", std::to_string(png.size() * 3), "--uploads-per-minute", "7"});
    auto upload = [&](const std::string& udid, const std::string& bytes) {
        httplib::MultipartFormDataItems items = {{"imageData", bytes, "screenShot.png", "image/png"}};
        auto r = client_->Post("/postimage", signer_.Device("postimage", udid), items);
        return r ? r->status : 0;
    };
    // Three files that pass a look at their first bytes but are not pictures: a full PNG signature
    // followed by HTML, a real PNG cut in half, and a JPEG signature followed by filler. Only
    // decoding them tells.
    const std::string html = std::string("\x89PNG\r\n\x1a\n", 8) + "<html><script>alert(1)</script></html>";
    const std::string cut = png.substr(0, png.size() / 2);
    const std::string jpegSignature = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, 'j');
    for (auto* bad : {&html, &cut, &jpegSignature}) EXPECT_EQ(upload("device-u1", *bad), 415) << bad->size();

    // The order and number of uploads matter. The three refused files already count as uploads 1
    // to 3 of this minute, these pictures are 4 to 6 and fill the quota, the next is the 7th and
    // fails on the quota, and the one after it is the 8th and fails on the rate. Adding an upload
    // above shifts both results.
    EXPECT_EQ(upload("device-u1", png), 200);
    EXPECT_EQ(upload("device-u1", png), 200);
    EXPECT_EQ(upload("device-u1", png), 200);
    EXPECT_EQ(upload("device-u1", png), 507) << "the quota is used up";
    EXPECT_EQ(upload("device-u1", png), 429) << "the eighth upload within a minute";
    // Refused by the rate before anything is unpacked: not even looked at.
    EXPECT_EQ(upload("device-u1", html), 429);
    EXPECT_EQ(upload("device-u2", png), 200) << "another account has its own";
}

// The log is one line per request, whatever the path holds.
TEST_F(BackendServiceTest, LogLinesEscapeControlCharactersAndStayWhole) {
    Start();
    // %0a decodes to a line break and %1b to the escape character. Written as they are, they would
    // split the log line in two and send a colour code to a terminal; the checks below expect them
    // spelled out as \x0a and \x1b within one line.
    client_->Get("/version%0aGET%20/forged%20200%1b[31m");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", backend_->port());
            // The 300 characters make lines long enough for writes from several threads to
            // interleave visibly if a line were not written in one go.
            for (int i = 0; i < 20; ++i) c.Get(("/nothing/" + std::to_string(t) + "/" + std::string(300, 'p')).c_str());
        });
    for (auto& t : threads) t.join();
    backend_->Stop();
    const std::string log = backend_->Log();
    EXPECT_EQ(log.find("\nGET /forged"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_NE(log.find("GET /version\\x0aGET /forged 200\\x1b[31m 404"), std::string::npos) << log;
    std::istringstream lines(log);
    int whole = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("/nothing/") == std::string::npos) continue;
        EXPECT_EQ(line.rfind("GET /nothing/", 0), 0u) << line;
        // All of these lines have the same length, since the thread number is a single digit: 15
        // for "GET /nothing/0/", 300 of padding and 4 for " 404", 319 in all. A torn or merged
        // line has another length.
        EXPECT_EQ(line.size(), std::string("GET /nothing/0/").size() + 300 + std::string(" 404").size()) << line;
        ++whole;
    }
    // Eight threads with 20 requests each give 160 lines. The checks in the loop look only at
    // lines that are there, so the count is what notices lost ones.
    EXPECT_EQ(whole, 8 * 20);
}

// The database holds session ids in the clear: it is the owner's only.
TEST_F(BackendServiceTest, TheDatabaseIsTheOwnersOnly) {
    const auto db = std::filesystem::temp_directory_path() / ("lumora-db-" + std::to_string(::getpid()));
    std::filesystem::create_directories(db);
    // The file exists beforehand and can be read by group and others. The service has to narrow
    // the permissions of a file it finds, not merely create new ones tightly.
    std::ofstream(db / "backend.db").close();
    std::filesystem::permissions(db / "backend.db", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                        std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    Start({"--db", (db / "backend.db").string()});
    // Opening a session makes the service write, so the write-ahead log has content. That file
    // holds the same rows as the database until they are moved over, which is why it is checked as
    // well, and while the service is still running: SQLite normally removes it when the last
    // connection closes.
    ASSERT_FALSE(OpenSession("device-db").empty());
    for (const char* name : {"backend.db", "backend.db-wal"})
        EXPECT_EQ(std::filesystem::status(db / name).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << name;
    // The process is let go before its directory, so the database files are not deleted while they
    // are in use.
    backend_.reset();
    std::filesystem::remove_all(db);
}

// A keep-alive client is answered at once, not after the delayed ACK.
TEST_F(BackendServiceTest, KeepAliveRequestsAreNotHeldBack) {
    Start();
    httplib::Client c("127.0.0.1", backend_->port());
    c.set_keep_alive(true);
    const auto headers = signer_.Device("version", "device-fast");
    // Opens the connection outside the measured time, so the loop below times only requests on a
    // connection that is already up.
    ASSERT_TRUE(c.Get("/version", headers));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        auto r = c.Get("/version", headers);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }
    // 50 requests at Nagle's 40 ms each would take two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

TEST_F(BackendServiceTest, SaltComesFromTheSettingsFileWithoutTheEnvironment) {
    auto dir = std::filesystem::temp_directory_path() / ("lumora-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto config = dir / "backend.json";
    // Written and closed within this one statement, before Start lets the service read it. The
    // salt here differs from kSecret, so the two signers below can tell which one is in force.
    std::ofstream(config) << json{{"url", "http://127.0.0.1"}, {"application", kApplication},
                                  {"authSecret", "abcdefabcdefabcdefabcdefabcdefab"}}
                                 .dump();
    Start({"--config", config.string()}, "");
    Signer fromFile;
    fromFile.secret = "abcdefabcdefabcdefabcdefabcdefab";
    auto ok = client_->Get("/version", fromFile.Device("version", "d"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    // Signed with kSecret. Its refusal shows that the salt from the file is really the one
    // compared, and that the success above does not come from a service that accepts any
    // signature.
    auto other = client_->Get("/version", signer_.Device("version", "d"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 401);
    EXPECT_EQ(backend_->Stop(), 0);
    std::filesystem::remove_all(dir);
}

// A like counts within the liker's budget and once per entry per cool-down,
// however often it is sent.
TEST_F(BackendServiceTest, LikesKeepToTheBudgetAndThePerEntryCoolDown) {
    Start({"--seed", SeedWithContest(true), "--like-budget", "3"});
    // Sends one like signed at the present second. Two calls for the same player, endpoint and
    // second produce the same signature, which matters for the repeated likes below.
    auto like = [&](const std::string& udid, int playerId) {
        auto r = client_->Get(("/fashionContest/like?playerId=" + std::to_string(playerId)).c_str(),
                              signer_.Device("fashionContest/like", udid));
        return r && r->status == 200 ? json::parse(r->body) : json();
    };
    auto top = json::parse(client_->Get("/fashionContest/top", signer_.Device("fashionContest/top", "d"))->body);
    ASSERT_GE(top.size(), 2u);
    const int first = top[0]["playerId"], second = top[1]["playerId"];
    const int hearts = top[0]["heartsCount"];

    auto liked = like("liker-1", first);
    EXPECT_TRUE(liked["likeAccepted"].get<bool>());
    EXPECT_EQ(liked["heartsCount"], hearts + 1);
    // The growing skew of 1 to 50 seconds gives every request its own timestamp and signature.
    // Unskewed ones sent within the same second would be identical, and the service answers an
    // identical request as it did the first time, with likeAccepted true. The skew also has to
    // stay small, since 600 seconds is refused.
    for (int i = 0; i < 50; ++i) {
        // Each a new request, signed afresh.
        auto r = client_->Get(("/fashionContest/like?playerId=" + std::to_string(first)).c_str(),
                              signer_.Device("fashionContest/like", "liker-1", i + 1));
        auto again = r && r->status == 200 ? json::parse(r->body) : json();
        ASSERT_FALSE(again["likeAccepted"].get<bool>()) << i;
        EXPECT_EQ(again["heartsCount"], hearts + 1) << "a refused like still reports the entry's count";
    }
    EXPECT_TRUE(like("liker-2", first)["likeAccepted"].get<bool>()) << "another player has her own cool-down";
    EXPECT_TRUE(like("liker-1", second)["likeAccepted"].get<bool>());

    // A budget of three likes: the fourth entry waits for the refill.
    std::vector<int> others;
    // Collects more entries than the budget allows: those in the list plus two new entrants. Every
    // entry is a different one, so the per-entry cool-down plays no part and the budget alone
    // limits the count.
    for (auto& e : top) others.push_back(e["playerId"]);
    Signer owner;
    for (const char* udid : {"entrant-a", "entrant-b"}) {
        ASSERT_EQ(client_->Put("/fashionContest/start", signer_.Device("fashionContest/start", udid),
                               json{{"fayId", 1}, {"fashionData", "{}"}}.dump(), "application/json")->status, 200);
        auto id = client_->Get("/fashionContest/myId", signer_.Device("fashionContest/myId", udid));
        others.push_back(json::parse(id->body)["playerId"]);
    }
    // liker-3 has sent nothing before, so her budget is still whole: three likes go through and
    // the rest are refused.
    int accepted = 0;
    for (int id : others) accepted += like("liker-3", id)["likeAccepted"].get<bool>() ? 1 : 0;
    EXPECT_EQ(accepted, 3);
}

// The same signed like sent again (a retry after its answer was lost) answers
// as the first did and counts once; so does a self-like. Once the contest has
// ended no like counts.
TEST_F(BackendServiceTest, ARetriedLikeCountsOnce) {
    Start({"--seed", SeedWithContest(true)});
    auto top = json::parse(client_->Get("/fashionContest/top", signer_.Device("fashionContest/top", "d"))->body);
    const int first = top[0]["playerId"], hearts = top[0]["heartsCount"];
    const std::string path = "/fashionContest/like?playerId=" + std::to_string(first);
    // Built once and sent three times, so timestamp and signature are the same each time. That
    // sameness makes it a retry; headers built inside the loop could turn into new likes as soon
    // as the second changes.
    auto headers = signer_.Device("fashionContest/like", "retrier");
    std::vector<json> answers;
    for (int i = 0; i < 3; ++i) answers.push_back(json::parse(client_->Get(path.c_str(), headers)->body));
    for (auto& a : answers) {
        EXPECT_TRUE(a["likeAccepted"].get<bool>());
        EXPECT_EQ(a["heartsCount"], hearts + 1);
    }
    // Asked by another player, to check the stored count and not only what the three answers
    // claimed.
    auto stats = json::parse(
        client_->Get(("/fashionContest/stats?playerId=" + std::to_string(first)).c_str(),
                     signer_.Device("fashionContest/stats", "d"))->body);
    EXPECT_EQ(stats["heartsCount"], hearts + 1);

    ASSERT_EQ(client_->Put("/fashionContest/start", signer_.Device("fashionContest/start", "self"),
                           json{{"fayId", 1}, {"fashionData", "{}"}, {"startHearts", 4}}.dump(), "application/json")->status,
              200);
    auto selfHeaders = signer_.Device("fashionContest/likeSelf", "self");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(json::parse(client_->Get("/fashionContest/likeSelf", selfHeaders)->body)["heartsCount"], 5);
    // One second of skew makes this a different signed request. The entry began with 4 hearts, the
    // three identical self-likes together made it 5, and this one makes it 6.
    EXPECT_EQ(json::parse(client_->Get("/fashionContest/likeSelf", signer_.Device("fashionContest/likeSelf", "self", 1))->body)
                  ["heartsCount"],
              6)
        << "a new self-like counts";
}

TEST_F(BackendServiceTest, NoLikeCountsAfterTheContest) {
    Start({"--seed", SeedWithContest(false)});
    auto top = json::parse(client_->Get("/fashionContest/top", signer_.Device("fashionContest/top", "d"))->body);
    const int first = top[0]["playerId"], hearts = top[0]["heartsCount"];
    auto like = json::parse(client_->Get(("/fashionContest/like?playerId=" + std::to_string(first)).c_str(),
                                         signer_.Device("fashionContest/like", "late"))->body);
    EXPECT_FALSE(like["likeAccepted"].get<bool>());
    EXPECT_EQ(like["heartsCount"], hearts);
    // "seed-1" owns one of the seeded entries, so there is an entry to like and the refusal is due
    // to the contest being over.
    auto self = json::parse(client_->Get("/fashionContest/likeSelf", signer_.Device("fashionContest/likeSelf", "seed-1"))->body);
    EXPECT_FALSE(self["likeAccepted"].get<bool>());
}

// New sessions are limited per address; the game reuses the one it has.
TEST_F(BackendServiceTest, NewSessionsAreLimitedPerAddress) {
    Start({"--sessions-per-minute", "5"});
    int opened = 0, refused = 0;
    // A different device each time, all from the same address, so a limit kept per device would
    // let all 40 through.
    for (int i = 0; i < 40; ++i) {
        const std::string udid = "flood-" + std::to_string(i);
        auto r = client_->Post("/auth/xuser", signer_.Device("auth/xuser", udid), json{{"id", udid}}.dump(),
                               "application/json");
        ASSERT_TRUE(r);
        if (r->status == 200) ++opened;
        if (r->status == 429) {
            ++refused;
            EXPECT_FALSE(r->get_header_value("Retry-After").empty());
        }
    }
    // 5 and 35 add up to the 40 requests, so no request ended in any other status.
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(refused, 35);
}

// The bytes of the seeded contest entries' looks.
size_t SeedLookBytes() {
    std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/contest.json");
    const json contest = json::parse(in);
    size_t n = 0;
    // An entry without a look counts as "{}", two bytes. The result goes into the store cap in the
    // test below, so it has to match what the service charges for the seed.
    for (auto& e : contest["entries"]) n += e.value("fashionData", "{}").size();
    return n;
}

// Whatever is stored counts against the address's hourly budget and the
// store's cap, across any number of accounts.
TEST_F(BackendServiceTest, StoredBytesKeepToTheAddressBudgetAndTheStoreCap) {
    std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/15.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    // Each call is given a new udid, so no limit kept per account is reached and the refusals come
    // from the address budget or the store cap.
    auto upload = [&](const std::string& udid) {
        httplib::MultipartFormDataItems items = {{"imageData", png, "screenShot.png", "image/png"}};
        auto r = client_->Post("/postimage", signer_.Device("postimage", udid), items);
        return r ? r->status : 0;
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int refusal;
    } cases[] = {
        {"address budget", {"--address-upload-budget", std::to_string(png.size() * 3)}, 429},
        // The seeded entries' looks are in the store already.
        {"store cap", {"--store-cap", std::to_string(png.size() * 3 + 64 + SeedLookBytes())}, 507},
    };
    for (auto& c : cases) {
        // Each case starts a new process, so the second does not inherit what the first has stored
        // or charged to the address.
        Start(c.args);
        std::vector<int> statuses;
        for (int i = 0; i < 5; ++i) statuses.push_back(upload("account-" + std::to_string(i)));
        // The room is for three pictures, so the fourth is the first to be refused. The fifth
        // shows that the refusal lasts and does not apply to a single request only.
        EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, c.refusal, c.refusal})) << c.what;
    }
}

// A header may hold 16 KiB, request line and blank line included, and not a byte more.
TEST_F(BackendServiceTest, TheHeaderCapIsExact) {
    Start();
    // Builds a header of exactly total bytes, blank line included. Lines of about 1 KiB fill most
    // of it and X-Last takes up the rest, so no single line is unusually long.
    auto headerOf = [](size_t total) {
        std::string h = "GET /version HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        // The 2 is reserved for the blank line. A padding line is 1011 or 1012 bytes, so stopping
        // at 1100 always leaves room for X-Last, which needs 10 bytes besides its value. For
        // 16384: the first two lines take 40, sixteen padding lines bring the remaining 16342 down
        // to 160, and X-Last gets 150 characters.
        for (int line = 0; total - 2 - h.size() > 1100; ++line)
            h += "X-Pad-" + std::to_string(line) + ": " + std::string(1000, 'a') + "\r\n";
        const size_t rest = total - 2 - h.size();
        h += "X-Last: " + std::string(rest - 10, 'a') + "\r\n";
        return h + "\r\n";
    };
    // The requests are unsigned, so 401 means that the header was accepted and read, and 431 that
    // it was too large. The limit lies between 16384 and 16385 bytes.
    struct Case {
        size_t bytes;
        int status;
    } cases[] = {{16 * 1024 - 1, 401}, {16 * 1024, 401}, {16 * 1024 + 1, 431}, {20 * 1024, 431}, {32 * 1024, 431}};
    for (auto& c : cases) {
        const std::string header = headerOf(c.bytes);
        // Checks the builder itself. One byte off here would move the limit under test without
        // anyone noticing.
        ASSERT_EQ(header.size(), c.bytes);
        TestSupport::RawClient raw(backend_->port());
        ASSERT_TRUE(raw.Send(header));
        EXPECT_EQ(TestSupport::RawClient::Status(raw.Receive(3)), c.status) << c.bytes;
    }
}

// Signed requests from a legitimate player stay quick while other peers try
// every way of tying the service up at once: idle sockets past the
// connection cap, headers and bodies sent a byte at a time, replies nobody
// reads, floods of sessions, likes and uploads, headers past the cap.
TEST_F(BackendServiceTest, LegitimateRequestsStayQuickUnderAttack) {
    Start({"--seed", SeedWithContest(true), "--header-timeout", "3", "--body-timeout", "3"});
    std::signal(SIGPIPE, SIG_IGN);
    const int port = backend_->port();
    // Tells all background threads to finish. Their loops look at it often or sleep only briefly,
    // so that the joins at the end do not take long.
    std::atomic<bool> stop{false};
    std::vector<std::thread> attackers;
    auto signedHead = [&](const std::string& method, const std::string& path, const std::string& udid,
                          const std::string& extra) {
        std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra;
        auto q = path.find('?');
        // Signs the path without its leading slash and without its query. In
        // "/fashionContest/like?playerId=1" the question mark is at 20, so 19 characters from
        // position 1 give "fashionContest/like". Without a query, npos as the length takes the
        // whole rest.
        for (auto& [k, v] : signer_.Device(path.substr(1, q == std::string::npos ? q : q - 1), udid))
            text += k + ": " + v + "\r\n";
        return text + "\r\n";
    };
    // Idle sockets from one address, and header-less ones from twenty.
    attackers.emplace_back([&] {
        // The vector keeps the sockets open: each RawClient closes its own when destroyed, so they
        // stay until the thread leaves its lambda.
        std::vector<std::unique_ptr<TestSupport::RawClient>> idle;
        for (int i = 0; i < 1200 && !stop; ++i) idle.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.2"));
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    attackers.emplace_back([&] {
        std::vector<std::unique_ptr<TestSupport::RawClient>> slow;
        for (int i = 0; i < 1000 && !stop; ++i) {
            const std::string from = "127.0.1." + std::to_string(1 + i % 20);
            slow.push_back(std::make_unique<TestSupport::RawClient>(port, from.c_str()));
            slow.back()->Send("GET /version HTTP/1.1\r\n");
        }
        // Each round adds one letter to an unfinished header line. When Send reports the
        // connection gone, a new one takes its place, so the pressure does not fade as the service
        // closes the slow ones.
        for (int round = 0; !stop; ++round) {
            for (auto& c : slow)
                if (!c->Send("X")) c = std::make_unique<TestSupport::RawClient>(port, "127.0.1.30");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    // Slow bodies, a byte a second, and clients that never read their replies.
    attackers.emplace_back([&] {
        // The first group announces 1000 bytes of body and sends about one a second, far too
        // slowly for the 3 second body time-out. The second asks for a video 200 times on one
        // connection and never calls Receive, so the replies pile up until the service can write
        // no more.
        std::vector<std::unique_ptr<TestSupport::RawClient>> bodies, deaf;
        for (int i = 0; i < 16; ++i) {
            bodies.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.3"));
            bodies.back()->Send(signedHead("PUT", "/fashionContest/start", "slow-" + std::to_string(i),
                                           "Content-Length: 1000\r\nContent-Type: application/json\r\n"));
            deaf.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.4"));
            std::string many;
            for (int r = 0; r < 200; ++r) many += "GET /files/videos/7.mp4 HTTP/1.1\r\nHost: x\r\n\r\n";
            deaf.back()->Send(many);
        }
        while (!stop) {
            for (auto& b : bodies) b->Send("{");
            // One second in ten steps, so that stop is noticed within about 100 ms.
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Floods on one connection each: sessions, likes of one entry, uploads from ever new accounts.
    std::atomic<int> sessionsOpened{0}, likesAccepted{0}, uploadsStored{0};
    // Gives -1 when the count cannot be read. It uses client_, which no background thread touches,
    // so it is called from the test's own thread only.
    auto heartsOfFirst = [&] {
        auto r = client_->Get("/fashionContest/stats?playerId=1", signer_.Device("fashionContest/stats", "counter"));
        return r && r->status == 200 ? json::parse(r->body).value("heartsCount", -1) : -1;
    };
    // Read before the thread that floods likes is started, so that the difference at the end
    // covers all of its likes.
    const int heartsBefore = heartsOfFirst();
    std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/15.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), {});
    // One request after another on a connection from `from`; the reply's body.
    auto flood = [&](const char* from, const std::function<std::string(int)>& request,
                     const std::function<void(const std::string&)>& reply) {
        // Keeps one connection for as long as it works. A failed send or a reply without a status
        // leads to a new connection, and the loop goes on with the next i, so the request that
        // failed is not sent again.
        auto c = std::make_unique<TestSupport::RawClient>(port, from);
        for (int i = 0; !stop; ++i) {
            std::string r = c->Send(request(i)) ? c->Receive(2) : std::string();
            if (TestSupport::RawClient::Status(r) == 0) {
                c = std::make_unique<TestSupport::RawClient>(port, from);
                continue;
            }
            reply(r.substr(r.find("\r\n\r\n") + 4));
        }
    };
    attackers.emplace_back([&] {
        flood(
            "127.0.0.5",
            [&](int i) {
                // A new device for every request, so only a limit per address can hold this back.
                const std::string udid = "flood-" + std::to_string(i), body = json{{"id", udid}}.dump();
                return signedHead("POST", "/auth/xuser", udid,
                                  "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
                       body;
            },
            [&](const std::string& body) {
                if (body.find("sessionId") != std::string::npos) ++sessionsOpened;
            });
    });
    attackers.emplace_back([&] {
        // The same player likes the same entry over and over. Requests signed within the same
        // second are identical and get the first answer again, so the number of accepted replies
        // can exceed the number of hearts gained.
        flood(
            "127.0.0.6", [&](int) { return signedHead("GET", "/fashionContest/like?playerId=1", "one-fan", ""); },
            [&](const std::string& body) {
                if (body.find("\"likeAccepted\":true") != std::string::npos) ++likesAccepted;
            });
    });
    attackers.emplace_back([&] {
        const std::string boundary = "attackboundary";
        // A form with one file, written by hand because RawClient sends bytes as they are. Each
        // boundary is preceded by two hyphens and the last is also followed by two. The length
        // sent in the header has to match exactly, or the next request on the connection would be
        // read as part of this body.
        const std::string body = "--" + boundary +
                                 "\r\nContent-Disposition: form-data; name=\"imageData\"; filename=\"a.png\"\r\n"
                                 "Content-Type: image/png\r\n\r\n" +
                                 png + "\r\n--" + boundary + "--\r\n";
        flood(
            "127.0.0.7",
            [&](int i) {
                return signedHead("POST", "/postimage", "uploader-" + std::to_string(i),
                                  "Content-Type: multipart/form-data; boundary=" + boundary +
                                      "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
                       body;
            },
            [&](const std::string& reply) {
                if (reply.find("imageId") != std::string::npos) ++uploadsStored;
            });
    });
    attackers.emplace_back([&] {
        const std::string huge = "GET /version HTTP/1.1\r\nX-Pad: " + std::string(16 * 1024, 'a') + "\r\n\r\n";
        while (!stop) {
            TestSupport::RawClient raw(port, "127.0.0.8");
            raw.Send(huge);
            raw.Receive(1);
        }
    });
    // Gives the load time to build up, so that the measurement does not begin on an idle service.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The player: a few keep-alive connections, opened again when the service closes one.
    std::mutex mutex;
    std::vector<double> latencies;
    int failures = 0;
    std::vector<std::thread> players;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    for (int p = 0; p < 4; ++p)
        players.emplace_back([&, p] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_read_timeout(2);
            const std::string udid = "player-" + std::to_string(p);
            // Each thread collects its own times and merges them once at the end. Taking the lock
            // after every request would make the players wait for one another.
            std::vector<double> mine;
            int failed = 0;
            while (std::chrono::steady_clock::now() < until) {
                // Taken before the first attempt, so when a closed connection forces the second
                // one, the time of both counts.
                auto sent = std::chrono::steady_clock::now();
                auto r = c.Get("/version", signer_.Device("version", udid));
                if (!r) r = c.Get("/version", signer_.Device("version", udid));  // a closed keep-alive, once
                if (!r || r->status != 200) {
                    ++failed;
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            failures += failed;
        });
    for (auto& t : players) t.join();
    // Set only after the players are done, so the load lasts through the whole measurement. All
    // threads must be joined before the test goes on to any ASSERT that may return, because they
    // hold references to its local variables.
    stop = true;
    for (auto& t : attackers) t.join();

    // Makes sure that there is enough to judge by, and that the vector is not empty when it is
    // indexed below. With 5 ms between requests, four players can reach about 3200 in four
    // seconds.
    ASSERT_GT(latencies.size(), 200u);
    std::sort(latencies.begin(), latencies.end());
    // The value below which 99 of 100 requests fall: with 1000 sorted times this is index 990. A
    // few slow outliers are thus allowed, a failed request is not.
    const double p99 = latencies[latencies.size() * 99 / 100];
    EXPECT_EQ(failures, 0);
    EXPECT_LT(p99, 50.0) << latencies.size() << " requests, median " << latencies[latencies.size() / 2] << " ms";
    EXPECT_LE(sessionsOpened.load(), 30) << "new sessions per address and minute";
    // The same signed like sent again answers as the first did, so the hearts tell.
    EXPECT_LE(heartsOfFirst() - heartsBefore, 1) << "one entry, one liker";
    // 64 shifted left by 20 is 64 MiB. Replies are counted, not bytes, so the count is multiplied
    // by the size of the one picture that was sent each time.
    EXPECT_LE(static_cast<size_t>(uploadsStored.load()) * png.size(), size_t{64} << 20) << "the address's hourly budget";
}

}  // namespace

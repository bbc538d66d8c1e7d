#pragma once
// The game's backend for tests and demos: every endpoint the client calls,
// answered from seed content and the SQLite state, behind the same signed
// headers the client sends.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <deque>
#include <mutex>
#include <regex>
#include <vector>
#include <functional>
#include <map>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackendStore.h"
#include "GuardedServer.h"

namespace LumoraBackend {

struct ServiceOptions {
    std::string secret;       // the shared signing salt
    std::string application;  // the only "X-Application" accepted
    std::string seedDir;      // content lists, pictures, videos, the contest
    std::string publicBase;   // start of the file URLs handed out, e.g. http://127.0.0.1:8787
    size_t maxUploadBytes = 2 * 1024 * 1024;
    size_t maxBodyBytes = 2 * 1024 * 1024 + 256 * 1024;  // any request body, chunked or not
    int64_t uploadQuotaBytes = 20 * 1024 * 1024;          // pictures kept per account
    int uploadsPerMinute = 10;                            // per account
    int maxPictureSide = 4096;                            // pixels, either side
    int maxStartHearts = 100;  // a contest entry starts with at most this (the game's MaxHeartsCount)
    int64_t timestampWindow = 300;  // seconds a request's timestamp may be off
    int64_t sessionMaxAge = 3600;
    int sessionsPerMinute = 30;                     // new sessions per address
    int64_t addressUploadBytesPerHour = 64 << 20;   // everything stored from one address in an hour
    int64_t storeCapBytes = int64_t{1} << 30;       // everything players may store, together
    int concurrentDecodes = 2;                      // pictures checked at once
    BackendStore::LikeRules likes;                  // the game's like budget and per-entry cool-down
    std::function<int64_t()> clock;  // Unix seconds; empty: the system clock
};

// Counts events per key within a sliding window; keys whose events have all
// aged out are dropped now and then, so that any number of keys stays bounded.
class RateWindow {
public:
    // Counts one event unless `limit` are already within `window` seconds;
    // on refusal `retryAfter` gets the seconds until the oldest ages out.
    bool Take(const std::string& key, int64_t now, int64_t window, int64_t limit, int64_t amount, int64_t* retryAfter);

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<std::pair<int64_t, int64_t>>> events_;  // key -> (time, amount)
    int64_t lastPrune_ = 0;
};

class BackendService {
public:
    // Reads the seed; throws when it is missing or malformed.
    BackendService(ServiceOptions options, BackendStore& store);
    void Register(GuardedServer& server);
    void SetPublicBase(const std::string& base) { options_.publicBase = base; }

    enum class Signing { Device, Session };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&, const std::string& user)>;
    // Endpoints kept in files of their own (the multiplayer rooms) register through this.
    void AddRoute(httplib::Server& server, const std::string& method, const std::string& pattern, Signing signing,
                  Handler handler) {
        Route(server, method, pattern, signing, std::move(handler), Runs::OnPool);
    }

private:
    // Where a request is handled: on the loop that read it, or (for writes
    // and picture checks, which may take a while) on the worker pool.
    enum class Runs { Here, OnPool };

    // Runs before any body is read: unknown paths, unsigned callers and
    // bodies over the limit are answered from the header alone.
    httplib::Server::HandlerResponse PreRoute(const httplib::Request& req, httplib::Response& res);
    bool UploadAllowed(const std::string& user, size_t bytes, httplib::Response& res);
    // The per-address hourly budget and the store cap, for `bytes` about to be stored.
    bool StoreAllowed(const std::string& address, size_t bytes, httplib::Response& res);
    bool SessionAllowed(const std::string& address, httplib::Response& res);
    void Route(httplib::Server& server, const std::string& method, const std::string& pattern, Signing signing,
               Handler handler, Runs runs = Runs::Here);
    struct RouteEntry;
    const RouteEntry* FindRoute(const std::string& method, const std::string& path) const;
    // Checks the signed headers; on failure fills the error reply.
    bool Authorize(const httplib::Request& req, httplib::Response& res, Signing signing, std::string& user);
    int64_t Now() const;

    void LoadSeed();
    void SeedContest();
    nlohmann::ordered_json ContestState(const std::string& user);
    nlohmann::ordered_json TopItem(const ContestEntry& e, int place) const;
    // Without `claim` the prize is only looked at; with it, it is fixed for good.
    nlohmann::ordered_json RewardFor(const std::string& user, bool claim);
    bool ContestRunning() const;
    void SocialSignIn(const std::string& provider, const httplib::Request& req, httplib::Response& res);
    std::string NewSessionFor(const std::string& user);

    ServiceOptions options_;
    BackendStore& store_;
    nlohmann::ordered_json content_, movies_, news_, version_, contest_;
    // The generated media seed (media.json): "content" and "news" per language; empty without the file.
    nlohmann::ordered_json media_;
    // The media seed's part for the request's language (English when it has none), or null.
    const nlohmann::ordered_json* Media(const httplib::Request& req, const std::string& part) const;
    std::map<int, std::string> imageFiles_;  // id -> file name in seed/images
    std::map<int, std::string> videoFiles_;  // id -> file name in seed/videos
    struct RouteEntry {
        std::string method;
        std::string text;  // the pattern as written
        bool literal = true;
        std::regex pattern;
        Signing signing;
        Runs runs;
        Handler handler;
    };
    std::vector<std::unique_ptr<RouteEntry>> routes_;
    std::map<std::string, const RouteEntry*> literalRoutes_;  // "GET /version" -> route
    RateWindow uploadsPerUser_, bytesPerAddress_, sessionsPerAddress_;
    std::mutex storedMutex_;
    int64_t storedBytes_ = -1;  // what the store holds, plus what was added since it was counted
    // The whole top list as last written, and the ranking it was written from.
    std::mutex topMutex_;
    std::weak_ptr<const std::vector<ContestEntry>> topFor_;
    std::string topText_;
    std::mutex decodeMutex_;
    std::condition_variable decodeFree_;
    int decoding_ = 0;
};

// One line of the service's log: control characters escaped, written whole.
void LogLine(const std::string& text);
// The text with control characters, DEL and backslashes as \xNN escapes.
std::string EscapeForLog(const std::string& text);

// Lowercase hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(const std::string& text);
// 32 random bytes as hexadecimal.
std::string RandomHex(size_t bytes);

}  // namespace LumoraBackend

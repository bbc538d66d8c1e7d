#pragma once
// The service's state in SQLite: sessions, nicknames, cloud-save data, social
// accounts, uploaded pictures and the contest's entries. Every statement is
// prepared with bound values; one mutex serialises the server's threads.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace LumoraBackend {

struct ContestEntry {
    int playerId = 0;
    std::string user;
    int fayId = 0;
    std::string fashionData;
    int startHearts = 0;
    int imageId = 0;
    int hearts = 0;
    std::string nickname;
};

struct StoredImage {
    std::string contentType;
    std::string data;
};

class BackendStore {
public:
    // Opens (creating when needed) the database file; throws on failure.
    explicit BackendStore(const std::string& file);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Sessions. A session belongs to one user (device or account id).
    void AddSession(const std::string& sessionId, const std::string& user, int64_t now);
    // The session's user while it is younger than maxAge seconds.
    std::optional<std::string> SessionUser(const std::string& sessionId, int64_t now, int64_t maxAge);

    std::string Nickname(const std::string& user);
    void SetNickname(const std::string& user, const std::string& nickname);

    std::map<std::string, std::string> UserData(const std::string& user);
    // Replaces the user's whole map in one transaction.
    void ReplaceUserData(const std::string& user, const std::map<std::string, std::string>& data);

    // Social sign-in: the account bound to (provider, social id) and the
    // hash of the token it was bound with.
    struct SocialAccount {
        std::string account;
        std::string tokenHash;
    };
    std::optional<SocialAccount> Social(const std::string& provider, const std::string& socialId);
    void AddSocial(const std::string& provider, const std::string& socialId, const SocialAccount& account);

    // Uploaded contest pictures; ids are given by the store.
    int AddImage(const std::string& user, const std::string& contentType, const std::string& data);
    // Bytes of the pictures this user has uploaded.
    int64_t UploadedBytes(const std::string& user);
    void PutImage(int id, const std::string& contentType, const std::string& data);
    std::optional<StoredImage> Image(int id);

    // Contest entries.
    bool HasEntries();
    void AddEntry(const ContestEntry& entry);
    // Creates or replaces the user's own entry; returns its player id.
    int UpsertEntry(const ContestEntry& entry);
    std::optional<ContestEntry> EntryById(int playerId);
    std::optional<ContestEntry> EntryOfUser(const std::string& user);
    // Highest hearts first; ties by the older entry. Shared until the entries change.
    std::shared_ptr<const std::vector<ContestEntry>> Ranking();
    // The entry's place in that order, 1 = first.
    int PlaceOf(const ContestEntry& entry);
    // Adds one heart; the new count, or nullopt for an unknown entry.
    std::optional<int> AddHeart(int playerId);
    // One like of `user` for an entry, counted only within the user's budget
    // (`budget` likes within the last `window` seconds) and once per entry
    // within `cooldown` seconds; the entry's count when it is counted.
    struct LikeRules {
        int budget = 10;
        int64_t window = 3600;
        int64_t cooldown = 86400;
    };
    std::optional<int> Like(const std::string& user, int playerId, int64_t now, const LikeRules& rules);

    // Bytes of what players have stored: pictures, cloud data and contest looks.
    int64_t StoredBytes();

    // The prize of an ended contest, fixed at its first claim: a claim asked
    // again (its answer was lost) gets the same answer, so the player can be
    // paid once, never twice and never not at all.
    struct RewardClaim {
        int place = 0;
        std::string data;
    };
    std::optional<RewardClaim> ClaimedReward(const std::string& user, const std::string& contest);
    // Stores the claim unless one is stored already; returns the stored one.
    RewardClaim ClaimReward(const std::string& user, const std::string& contest, const RewardClaim& claim);

    // A signed request sent again (the same caller, request and signature,
    // within `window` seconds) gets the answer the first one got and changes
    // nothing; otherwise `answer` runs, under the store's lock, and is kept.
    std::string AnswerOnce(const std::string& user, const std::string& request, int64_t now, int64_t window,
                           const std::function<std::string()>& answer);

private:
    void Exec(const char* sql);
    // The kept ranking after one more heart for the entry.
    void BumpRanking(int playerId);
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    std::shared_ptr<const std::vector<ContestEntry>> ranking_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
};

}  // namespace LumoraBackend

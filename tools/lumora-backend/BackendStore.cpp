/*
 * Keeps the backend's state in one SQLite connection: sessions, nicknames, user data, social
 * accounts, pictures, contest entries, likes, reward claims and recorded replies. The data methods
 * take one recursive lock, borrow prepared statements from a process-wide cache through a small
 * RAII wrapper, and turn SQLite failures into exceptions. The lock is recursive because methods
 * call one another and because a caller's function may run inside a transaction here and use the
 * store again. The contest ranking is also held in memory as a shared list that is replaced, not
 * edited. A background thread with its own connection copies the write-ahead log back.
 */
#include "BackendStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>
#include <stdexcept>

namespace LumoraBackend {
namespace {

// Prepared statements kept for reuse, by database and text: preparing costs
// more than running most of these. Used under the store's lock only; a
// statement still running when the same text is asked for again (a nested
// use) makes a second copy.
std::mutex& StatementCacheMutex() {
    // The cache is shared by all databases open in the process, so a store's own lock does not
    // cover it; this mutex does. It is held only while a statement is fetched, prepared or
    // returned, not while it runs.
    static std::mutex mutex;
    return mutex;
}

// The innermost vector holds idle statements only. One that is in use has been taken out, so two
// users of the same text cannot share a cursor.
std::map<sqlite3*, std::map<std::string, std::vector<sqlite3_stmt*>>>& StatementCache() {
    static std::map<sqlite3*, std::map<std::string, std::vector<sqlite3_stmt*>>> cache;
    return cache;
}

// Frees the idle statements of one connection, so it must run when no Statement on that connection
// is alive, and before the connection closes. The map entry goes too: the key is a bare pointer,
// and a later connection could be given the same address.
void FinalizeCached(sqlite3* db) {
    std::lock_guard<std::mutex> lock(StatementCacheMutex());
    auto& cache = StatementCache();
    auto it = cache.find(db);
    if (it == cache.end()) return;
    for (auto& [sql, free] : it->second)
        for (auto* stmt : free) sqlite3_finalize(stmt);
    cache.erase(it);
}

// One prepared statement with bound values, given back (reset) on destruction.
class Statement {
public:
    // Takes an idle statement with the same text, or prepares a new one. The text is copied into
    // sql_ first, since it is the cache key and the caller's buffer may be a temporary.
    Statement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {
        std::lock_guard<std::mutex> lock(StatementCacheMutex());
        auto& free = StatementCache()[db][sql_];
        if (!free.empty()) {
            stmt_ = free.back();
            free.pop_back();
        } else if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            // The destructor does not run for an object whose constructor throws, so a failed
            // prepare puts no null statement into the cache.
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
        }
    }
    // The reset ends the query, which would otherwise keep its read open while the statement sits
    // idle. Clearing the bindings frees SQLite's copies of the values, which can be whole
    // pictures, and keeps one caller's values from reaching the next.
    ~Statement() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        std::lock_guard<std::mutex> lock(StatementCacheMutex());
        StatementCache()[db_][sql_].push_back(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string may be gone
        // by the time the statement runs.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, int v) { return Bind(i, static_cast<int64_t>(v)); }

    // True while there is a row.
    bool Step() {
        // Anything but a row or a normal end throws, including a broken constraint or a database
        // still locked after the busy timeout. Callers can therefore read false as "no more rows".
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    void Run() { Step(); }

    // Reads text and blobs alike by length, so zero bytes inside a picture survive. SQLite gives a
    // null pointer for NULL and for an empty blob; both come back as an empty string.
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt_, col));
        int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3* db_;
    std::string sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Reads columns by position, so the indexes must follow the order of kEntryColumns. A change to
// one needs the same change in the other.
ContestEntry ReadEntry(const Statement& s) {
    ContestEntry e;
    e.playerId = static_cast<int>(s.Int(0));
    e.user = s.Text(1);
    e.fayId = static_cast<int>(s.Int(2));
    e.fashionData = s.Text(3);
    e.startHearts = static_cast<int>(s.Int(4));
    e.imageId = static_cast<int>(s.Int(5));
    e.hearts = static_cast<int>(s.Int(6));
    e.nickname = s.Text(7);
    return e;
}

constexpr const char* kEntryColumns =
    "player_id, user, fay_id, fashion_data, start_hearts, image_id, hearts, nickname";

}  // namespace

// Prepares the file's permissions, opens the connection, sets the journal mode, starts the
// checkpoint thread and creates the tables, in that order.
BackendStore::BackendStore(const std::string& file) {
    // Sessions are kept in the clear: the file and its log are the owner's only.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string path = file + suffix;
        struct stat st {};
        // lstat looks at a link itself and not at its target, so only regular files have their
        // mode changed. For example, 0644 & 077 is 044, which is not zero, so the file becomes
        // 0600; a file already at 0600 is left alone.
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
        } else if (*suffix == '\0') {
            // Only the main file is created here, before SQLite would do it with wider default
            // permissions. SQLite gives the -wal and -shm files the mode of the database file.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0) ::close(fd);
        }
    }
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite can hand
        // back a handle even when opening fails, and that handle still has to be closed.
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + file + ": " + msg);
    }
    // Waits up to two seconds for a lock held by another connection before the call fails and
    // throws.
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    // A commit is kept whole without waiting for the disk each time; after a
    // power cut the last few may be gone, never half there.
    Exec("PRAGMA synchronous=NORMAL");
    // The log is copied back into the database by a thread of its own, so
    // that no request waits for that copy (and its write to disk) under the lock.
    Exec("PRAGMA wal_autocheckpoint=0");
    // The thread opens its own connection and so has no need of the store's lock. The file name is
    // captured by value because the constructor's parameter may be gone while the thread still
    // runs.
    checkpointer_ = std::thread([this, file] {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 50);
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        while (!stopCheckpoints_) {
            // Waits half a second or until the destructor wakes it. An early wake-up does no harm:
            // it only brings a checkpoint forward.
            checkpointWake_.wait_for(lock, std::chrono::milliseconds(500));
            // The mutex is released during the copy so that the destructor can set the stop flag
            // at once. The flag is read again under the mutex before the next wait, so a stop
            // requested during a checkpoint is not missed.
            lock.unlock();
            // PASSIVE copies what it can without waiting for readers or writers; whatever remains
            // is left for a later round.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        sqlite3_close(db);
    });
    // IF NOT EXISTS leaves existing tables as they are, so editing a column in these statements
    // has no effect on a database file that already has the table.
    Exec("CREATE TABLE IF NOT EXISTS sessions(id TEXT PRIMARY KEY, user TEXT NOT NULL, created INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS nicknames(user TEXT PRIMARY KEY, nickname TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS userdata(user TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
         " PRIMARY KEY(user, key))");
    Exec("CREATE TABLE IF NOT EXISTS social(provider TEXT NOT NULL, social_id TEXT NOT NULL, account TEXT NOT NULL,"
         " token_hash TEXT NOT NULL, PRIMARY KEY(provider, social_id))");
    Exec("CREATE TABLE IF NOT EXISTS images(id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT, content_type TEXT NOT NULL,"
         " data BLOB NOT NULL)");
    // The UNIQUE on user is what UpsertEntry's ON CONFLICT(user) relies on. AUTOINCREMENT hands
    // out rising ids, which lets the ranking treat the lower player_id as the older entry.
    Exec("CREATE TABLE IF NOT EXISTS entries(player_id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT UNIQUE,"
         " fay_id INTEGER NOT NULL, fashion_data TEXT NOT NULL, start_hearts INTEGER NOT NULL,"
         " image_id INTEGER NOT NULL, hearts INTEGER NOT NULL, nickname TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS rewards(user TEXT NOT NULL, contest TEXT NOT NULL, PRIMARY KEY(user, contest))");
    Exec("CREATE TABLE IF NOT EXISTS reward_claims(user TEXT NOT NULL, contest TEXT NOT NULL, place INTEGER NOT NULL,"
         " data TEXT NOT NULL, PRIMARY KEY(user, contest))");
    Exec("CREATE TABLE IF NOT EXISTS replies(user TEXT NOT NULL, request TEXT NOT NULL, reply TEXT NOT NULL,"
         " at INTEGER NOT NULL, PRIMARY KEY(user, request))");
    // There is no key on user and entry, because the same pair may come again once the cool-down
    // has passed. The index serves the per-user time ranges that Like asks for.
    Exec("CREATE TABLE IF NOT EXISTS likes(user TEXT NOT NULL, player_id INTEGER NOT NULL, at INTEGER NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS likes_by_user ON likes(user, at)");
}

// The flag is set in a scope of its own because the thread needs the same mutex to leave its wait;
// joining while holding it would hang.
BackendStore::~BackendStore() {
    {
        std::lock_guard<std::mutex> stop(checkpointMutex_);
        stopCheckpoints_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Must come before the close: sqlite3_close refuses a connection that still has unfinalized
    // statements and leaves it open.
    FinalizeCached(db_);
    sqlite3_close(db_);
}

// Runs SQL without parameters. It takes no lock itself, so outside the constructor the caller must
// hold the store's. The error text is allocated by SQLite and is copied before it is freed.
void BackendStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("sqlite: " + msg);
    }
}

// A session id that already exists breaks the primary key and throws. Rows are removed after 24
// hours, so a maxAge above that in SessionUser gains nothing once newer sessions have come in.
void BackendStore::AddSession(const std::string& sessionId, const std::string& user, int64_t now) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Old sessions are of no use to anyone; drop them as new ones come.
    Statement(db_, "DELETE FROM sessions WHERE created < ?").Bind(1, now - 24 * 3600).Run();
    Statement(db_, "INSERT INTO sessions(id, user, created) VALUES(?, ?, ?)").Bind(1, sessionId).Bind(2, user).Bind(3, now).Run();
}

std::optional<std::string> BackendStore::SessionUser(const std::string& sessionId, int64_t now, int64_t maxAge) {
    // The lock is declared before the statement and so is released after it: the statement is
    // reset and back in the cache before another thread can enter. The other methods follow the
    // same order.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT user FROM sessions WHERE id = ? AND created >= ?");
    // The limit is inclusive: with now 10000 and maxAge 3600, a session created at 6400 still
    // counts and one from 6399 does not.
    s.Bind(1, sessionId).Bind(2, now - maxAge);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::string BackendStore::Nickname(const std::string& user) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT nickname FROM nicknames WHERE user = ?");
    s.Bind(1, user);
    return s.Step() ? s.Text(0) : std::string();
}

void BackendStore::SetNickname(const std::string& user, const std::string& nickname) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement(db_, "INSERT INTO nicknames(user, nickname) VALUES(?, ?) ON CONFLICT(user) DO UPDATE SET nickname = excluded.nickname")
        .Bind(1, user)
        .Bind(2, nickname)
        .Run();
    // An entry carries its own copy of the nickname, so a rename is written there as well. For a
    // user without an entry this matches no row.
    Statement(db_, "UPDATE entries SET nickname = ? WHERE user = ?").Bind(1, nickname).Bind(2, user).Run();
}

std::map<std::string, std::string> BackendStore::UserData(const std::string& user) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::map<std::string, std::string> out;
    Statement s(db_, "SELECT key, value FROM userdata WHERE user = ?");
    s.Bind(1, user);
    while (s.Step()) out[s.Text(0)] = s.Text(1);
    return out;
}

// Replaces the whole set: keys missing from `data` are gone afterwards, and an empty map clears
// the user.
void BackendStore::ReplaceUserData(const std::string& user, const std::map<std::string, std::string>& data) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // IMMEDIATE takes the write lock at the start. It stands outside the try because a failure
    // here has opened no transaction to roll back. SQLite does not nest BEGIN, so this method
    // cannot be used from within AnswerOnce's function.
    Exec("BEGIN IMMEDIATE");
    try {
        Statement(db_, "DELETE FROM userdata WHERE user = ?").Bind(1, user).Run();
        for (auto& [k, v] : data)
            Statement(db_, "INSERT INTO userdata(user, key, value) VALUES(?, ?, ?)").Bind(1, user).Bind(2, k).Bind(3, v).Run();
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

std::optional<BackendStore::SocialAccount> BackendStore::Social(const std::string& provider, const std::string& socialId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT account, token_hash FROM social WHERE provider = ? AND social_id = ?");
    s.Bind(1, provider).Bind(2, socialId);
    if (!s.Step()) return std::nullopt;
    return SocialAccount{s.Text(0), s.Text(1)};
}

// A plain insert: a provider and id pair that is already known throws, and its account and token
// hash stay as they were.
void BackendStore::AddSocial(const std::string& provider, const std::string& socialId, const SocialAccount& account) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement(db_, "INSERT INTO social(provider, social_id, account, token_hash) VALUES(?, ?, ?, ?)")
        .Bind(1, provider)
        .Bind(2, socialId)
        .Bind(3, account.account)
        .Bind(4, account.tokenHash)
        .Run();
}

int BackendStore::AddImage(const std::string& user, const std::string& contentType, const std::string& data) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement(db_, "INSERT INTO images(user, content_type, data) VALUES(?, ?, ?)")
        .Bind(1, user)
        .Bind(2, contentType)
        .BindBlob(3, data)
        .Run();
    // The last row id belongs to the connection, so it has to be read under the same lock as the
    // insert.
    return static_cast<int>(sqlite3_last_insert_rowid(db_));
}

int64_t BackendStore::UploadedBytes(const std::string& user) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // SUM over no rows is NULL; COALESCE turns that into 0 for a user without pictures.
    Statement s(db_, "SELECT COALESCE(SUM(length(data)), 0) FROM images WHERE user = ?");
    s.Bind(1, user);
    return s.Step() ? s.Int(0) : 0;
}

// Stores a picture under a fixed id and without an owner, so it counts towards neither a user's
// quota nor StoredBytes. A row that already has this id is overwritten, which makes repeated calls
// harmless.
void BackendStore::PutImage(int id, const std::string& contentType, const std::string& data) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement(db_, "INSERT OR REPLACE INTO images(id, user, content_type, data) VALUES(?, NULL, ?, ?)")
        .Bind(1, id)
        .Bind(2, contentType)
        .BindBlob(3, data)
        .Run();
}

std::optional<StoredImage> BackendStore::Image(int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT content_type, data FROM images WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return StoredImage{s.Text(0), s.Text(1)};
}

bool BackendStore::HasEntries() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT 1 FROM entries LIMIT 1");
    return s.Step();
}

void BackendStore::AddEntry(const ContestEntry& e) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The cached ranking is dropped, and the next call to Ranking reads it afresh. Lists already
    // handed out stay valid, since their holders share ownership.
    ranking_.reset();
    Statement(db_, "INSERT INTO entries(user, fay_id, fashion_data, start_hearts, image_id, hearts, nickname)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, e.user)
        .Bind(2, e.fayId)
        .Bind(3, e.fashionData)
        .Bind(4, e.startHearts)
        .Bind(5, e.imageId)
        .Bind(6, e.hearts)
        .Bind(7, e.nickname)
        .Run();
}

int BackendStore::UpsertEntry(const ContestEntry& e) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ranking_.reset();
    Statement(db_, "INSERT INTO entries(user, fay_id, fashion_data, start_hearts, image_id, hearts, nickname)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user) DO UPDATE SET fay_id = excluded.fay_id,"
                   " fashion_data = excluded.fashion_data, start_hearts = excluded.start_hearts,"
                   " image_id = excluded.image_id, hearts = excluded.hearts, nickname = excluded.nickname")
        .Bind(1, e.user)
        .Bind(2, e.fayId)
        .Bind(3, e.fashionData)
        .Bind(4, e.startHearts)
        .Bind(5, e.imageId)
        .Bind(6, e.hearts)
        .Bind(7, e.nickname)
        .Run();
    // The id is looked up and not taken from the last insert, because an update keeps the old row
    // and its player_id and sets no new row id.
    return EntryOfUser(e.user)->playerId;
}

std::optional<ContestEntry> BackendStore::EntryById(int playerId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, (std::string("SELECT ") + kEntryColumns + " FROM entries WHERE player_id = ?").c_str());
    s.Bind(1, playerId);
    if (!s.Step()) return std::nullopt;
    return ReadEntry(s);
}

std::optional<ContestEntry> BackendStore::EntryOfUser(const std::string& user) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, (std::string("SELECT ") + kEntryColumns + " FROM entries WHERE user = ?").c_str());
    s.Bind(1, user);
    if (!s.Step()) return std::nullopt;
    return ReadEntry(s);
}

int BackendStore::PlaceOf(const ContestEntry& entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Counts the entries ahead under the ranking's own order: more hearts, or equal hearts and a
    // lower id. With two entries above on hearts and one older entry level, the count is 3 and the
    // place 4. Both orders must change together.
    Statement s(db_, "SELECT COUNT(*) FROM entries WHERE hearts > ? OR (hearts = ? AND player_id < ?)");
    s.Bind(1, entry.hearts).Bind(2, entry.hearts).Bind(3, entry.playerId);
    return s.Step() ? static_cast<int>(s.Int(0)) + 1 : 0;
}

std::shared_ptr<const std::vector<ContestEntry>> BackendStore::Ranking() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Read again only after a change of the entries: the contest's lists ask far more often than hearts change.
    if (ranking_) return ranking_;
    auto out = std::make_shared<std::vector<ContestEntry>>();
    Statement s(db_, (std::string("SELECT ") + kEntryColumns + " FROM entries ORDER BY hearts DESC, player_id ASC").c_str());
    while (s.Step()) out->push_back(ReadEntry(s));
    ranking_ = out;
    return ranking_;
}

// Moves one entry up after it gained a heart, without reading the table again. The caller must
// hold the lock and have written the heart already. With no cached list there is nothing to do.
void BackendStore::BumpRanking(int playerId) {
    if (!ranking_) return;
    // The order kept is the query's: most hearts first, then the older entry.
    auto next = std::make_shared<std::vector<ContestEntry>>(*ranking_);
    auto it = std::find_if(next->begin(), next->end(), [&](const ContestEntry& e) { return e.playerId == playerId; });
    // The list does not know this entry, so it is dropped and read again when next needed.
    if (it == next->end()) {
        ranking_.reset();
        return;
    }
    ++it->hearts;
    while (it != next->begin()) {
        auto before = std::prev(it);
        // Stops at the first neighbour that still belongs ahead. With ids 1, 2 and 3 at 5, 5 and 4
        // hearts, a heart for id 3 makes it 5, and it stays behind the older id 2; a heart for id
        // 2 makes it 6, and it passes id 1.
        if (before->hearts > it->hearts || (before->hearts == it->hearts && before->playerId < it->playerId)) break;
        std::iter_swap(before, it);
        it = before;
    }
    ranking_ = next;
}

std::optional<int> BackendStore::AddHeart(int playerId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement(db_, "UPDATE entries SET hearts = hearts + 1 WHERE player_id = ?").Bind(1, playerId).Run();
    // No changed row means there is no such entry. The count is per connection, so it must be read
    // before another statement writes.
    if (sqlite3_changes(db_) == 0) return std::nullopt;
    BumpRanking(playerId);
    return EntryById(playerId)->hearts;
}

// Gives one heart if the rules allow it and returns the new total. An unknown entry, a spent
// budget and a running cool-down all give nullopt, so the caller cannot tell them apart from the
// result.
std::optional<int> BackendStore::Like(const std::string& user, int playerId, int64_t now, const LikeRules& rules) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!EntryById(playerId)) return std::nullopt;
    Statement recent(db_, "SELECT COUNT(*) FROM likes WHERE user = ? AND at > ?");
    // The edge is exclusive: with now 1000 and a window of 600, a like at 401 counts and one at
    // 400 does not. A budget of 0 refuses every like.
    recent.Bind(1, user).Bind(2, now - rules.window);
    if (recent.Step() && recent.Int(0) >= rules.budget) return std::nullopt;
    Statement again(db_, "SELECT 1 FROM likes WHERE user = ? AND player_id = ? AND at > ?");
    again.Bind(1, user).Bind(2, playerId).Bind(3, now - rules.cooldown);
    if (again.Step()) return std::nullopt;
    // A savepoint, so that a like can also be part of a larger transaction.
    Exec("SAVEPOINT like_once");
    try {
        // Likes older than both rules decide nothing any more.
        Statement(db_, "DELETE FROM likes WHERE user = ? AND at <= ?")
            .Bind(1, user)
            .Bind(2, now - std::max(rules.window, rules.cooldown))
            .Run();
        Statement(db_, "INSERT INTO likes(user, player_id, at) VALUES(?, ?, ?)").Bind(1, user).Bind(2, playerId).Bind(3, now).Run();
        Statement(db_, "UPDATE entries SET hearts = hearts + 1 WHERE player_id = ?").Bind(1, playerId).Run();
        Exec("RELEASE like_once");
        // The cached list moves only after the rows are written. If an enclosing AnswerOnce rolls
        // back later, it drops the list itself.
        BumpRanking(playerId);
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE after it closes
        // it.
        Exec("ROLLBACK TO like_once");
        Exec("RELEASE like_once");
        throw;
    }
    return EntryById(playerId)->hearts;
}

int64_t BackendStore::StoredBytes() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Pictures without a user come from PutImage and are left out. Each sum has its own COALESCE,
    // because a single NULL would make the whole total NULL.
    Statement s(db_,
                "SELECT (SELECT COALESCE(SUM(length(data)), 0) FROM images WHERE user IS NOT NULL)"
                " + (SELECT COALESCE(SUM(length(key) + length(value)), 0) FROM userdata)"
                " + (SELECT COALESCE(SUM(length(fashion_data)), 0) FROM entries)");
    return s.Step() ? s.Int(0) : 0;
}

std::optional<BackendStore::RewardClaim> BackendStore::ClaimedReward(const std::string& user, const std::string& contest) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Statement s(db_, "SELECT place, data FROM reward_claims WHERE user = ? AND contest = ?");
    s.Bind(1, user).Bind(2, contest);
    if (!s.Step()) return std::nullopt;
    return RewardClaim{static_cast<int>(s.Int(0)), s.Text(1)};
}

BackendStore::RewardClaim BackendStore::ClaimReward(const std::string& user, const std::string& contest,
                                                    const RewardClaim& claim) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The first claim wins: a later one for the same user and contest is ignored, and the stored
    // row is returned. If place 3 was recorded first, a second call with place 1 still gives back
    // place 3.
    Statement(db_, "INSERT OR IGNORE INTO reward_claims(user, contest, place, data) VALUES(?, ?, ?, ?)")
        .Bind(1, user)
        .Bind(2, contest)
        .Bind(3, claim.place)
        .Bind(4, claim.data)
        .Run();
    return *ClaimedReward(user, contest);
}

// Runs `answer` at most once per user and request within the window, and repeats the recorded
// reply otherwise. The store's lock is held throughout, so two equal requests cannot both run it,
// and other threads wait until it returns.
std::string BackendStore::AnswerOnce(const std::string& user, const std::string& request, int64_t now, int64_t window,
                                     const std::function<std::string()>& answer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    {
        Statement known(db_, "SELECT reply FROM replies WHERE user = ? AND request = ? AND at > ?");
        known.Bind(1, user).Bind(2, request).Bind(3, now - window);
        if (known.Step()) return known.Text(0);
    }
    // The answer and its record go in together: one commit for the lot.
    Exec("BEGIN IMMEDIATE");
    std::string reply;
    try {
        reply = answer();
        // Answers older than the window can no longer be asked for again.
        Statement(db_, "DELETE FROM replies WHERE user = ? AND at <= ?").Bind(1, user).Bind(2, now - window).Run();
        Statement(db_, "INSERT OR REPLACE INTO replies(user, request, reply, at) VALUES(?, ?, ?, ?)")
            .Bind(1, user)
            .Bind(2, request)
            .Bind(3, reply)
            .Bind(4, now)
            .Run();
        Exec("COMMIT");
    } catch (...) {
        // Undoes what the function wrote together with the record, so a repeat of the request runs
        // it again.
        Exec("ROLLBACK");
        // A like made inside the function may already have moved the cached ranking, while its row
        // has just been rolled back.
        ranking_.reset();
        throw;
    }
    return reply;
}

}  // namespace LumoraBackend

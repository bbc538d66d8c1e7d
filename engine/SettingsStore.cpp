#include "engine/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <variant>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

// Changes as the writer thread gets them: one commit's, or several commits'
// merged while the thread was busy writing (each key once, its latest value).
struct Batch {
    uint64_t seq = 0;  // the last commit it holds
    std::string syncFirst;  // a file set up without syncs, synced before this batch
    bool deleteAll = false;
    std::set<std::string> deleted;
    std::map<std::string, Value> put;

    bool Empty() const { return seq == 0; }
    // Takes a later commit's changes on top of these.
    void Merge(Batch&& later) {
        if (syncFirst.empty()) syncFirst = std::move(later.syncFirst);
        if (later.deleteAll) {
            deleteAll = true;
            deleted.clear();
            put.clear();
        }
        for (auto& key : later.deleted) {
            put.erase(key);
            deleted.insert(key);
        }
        for (auto& [key, value] : later.put) {
            deleted.erase(key);
            put.insert_or_assign(key, std::move(value));
        }
        seq = later.seq;
    }
};

struct PendingDocument {
    const void* owner = nullptr;
    SettingsStore::DocumentWriter write;
};

// The writer thread and what waits for it; its own lock, so that the main
// thread waiting for the disk never holds the store's lock. Commits made
// while it writes are merged into one waiting batch, so memory holds at most
// one waiting copy of each key and a kill loses at most the batch being
// written and the one gathered meanwhile, however slow the disk.
struct Writer {
    std::mutex mutex;
    std::condition_variable wake, done;
    Batch waiting;
    uint64_t submitted = 0, completed = 0;
    bool stop = false;
    std::thread thread;
    pid_t pid = 0;  // a forked child has no thread of its parent's
};

struct StoreState {
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    std::string file;
    bool opened = false;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    std::set<std::string> deleted;
    bool deleteAll = false;
    std::map<std::string, PendingDocument> pending;
    uint64_t failures = 0;  // commits that did not reach the disk
    Writer writer;
    bool writeLater = false;  // no handle yet, but the next save may open the file
    bool unsynced = false;    // set up without syncs: the first batch syncs the file first
    std::chrono::steady_clock::time_point nextReconnect;

    ~StoreState();
};

StoreState& S() {
    static StoreState s;
    return s;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Settings store: ") + (err ? err : "error") + " in " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}

// What opening the file came to. Only a file SQLite calls corrupt or not a
// database is replaced; anything else (a full disk, an I/O error, a read-only
// file or folder, a table we do not know) leaves the file exactly as it is.
enum class OpenOutcome { Ok, Damaged, Unavailable };

OpenOutcome Classify(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
}

std::string ErrorText(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

void CloseDb(sqlite3*& db) {
    if (db) sqlite3_close(db);
    db = nullptr;
}

// The store holds the device id: only its owner may read it. A new file is
// made private before SQLite writes to it (its -wal and -shm files take the
// same mode); an existing one is narrowed again if it was widened.
void MakePrivate(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string path = file + suffix;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (*suffix == '\0' && errno == ENOENT) {
                int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
                if (fd >= 0) ::close(fd);
            }
            continue;
        }
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
    }
}

bool SchemaIsOurs(sqlite3* db, bool& exists) {
    sqlite3_stmt* st = nullptr;
    exists = false;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings');", -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::set<std::string> columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(st, 0);
        if (name) columns.insert(reinterpret_cast<const char*>(name));
    }
    sqlite3_finalize(st);
    exists = !columns.empty();
    for (const char* needed : {"key", "kind", "ival", "fval", "sval"})
        if (exists && !columns.count(needed)) return false;
    return true;
}

// Reads every row it can. A row that cannot be one of ours (no key, an
// unknown kind) is logged and skipped; it never costs the other rows.
int ReadRows(sqlite3* db, std::map<std::string, Value>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval, rowid FROM settings;", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        const int kind = sqlite3_column_int(st, 1);
        if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER || kind < 0 || kind > 2) {
            Log::Error("Settings store: row " + std::to_string(sqlite3_column_int64(st, 5)) +
                       " cannot be read (no key or an unknown kind); skipped");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // The kind names the column that holds the value. A row whose column
        // is empty while another holds a value (written by hand, or by a
        // program that got the kind wrong) keeps that value: it may be the
        // player's only copy of a document.
        int column = 2 + kind;
        if (sqlite3_column_type(st, column) == SQLITE_NULL)
            for (int other : {4, 2, 3})
                if (sqlite3_column_type(st, other) != SQLITE_NULL) {
                    column = other;
                    break;
                }
        if (column == 2) out[key] = sqlite3_column_int(st, 2);
        else if (column == 3) out[key] = static_cast<float>(sqlite3_column_double(st, 3));
        else {
            const unsigned char* t = sqlite3_column_text(st, 4);
            int n = sqlite3_column_bytes(st, 4);
            out[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenOutcome OpenFile(StoreState& s, const std::string& file, std::string& why) {
    struct stat before {};
    const bool fresh = ::stat(file.c_str(), &before) != 0 ? errno == ENOENT : before.st_size == 0;
    MakePrivate(file);
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = ErrorText(s.db, code);
        CloseDb(s.db);
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite opens a file it may not write read-only without saying so.
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        why = "the file is read-only";
        CloseDb(s.db);
        return OpenOutcome::Unavailable;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // The write-ahead log keeps the last committed flush whole if the process
    // dies; FULL syncs it at every commit, so a power loss keeps it too
    // (commits run on the writer thread, the frame does not wait for it).
    // A new, empty file is set up without syncing each step (a first start
    // would wait for the disk several times): if that is cut short, the next
    // start finds no table, or a damaged empty file, and sets it up again;
    // nothing of the player's is in it yet. The first commit syncs it all.
    const char* setUpSync = fresh ? "PRAGMA synchronous=OFF;" : "PRAGMA synchronous=FULL;";
    if ((rc = sqlite3_exec(s.db, setUpSync, nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_exec(s.db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    bool exists = false;
    if (!SchemaIsOurs(s.db, exists)) {
        int code = sqlite3_errcode(s.db);
        if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) {
            why = "the settings table has columns this game does not know";
            CloseDb(s.db);
            return OpenOutcome::Unavailable;
        }
        return fail(code);
    }
    if (!exists &&
        (rc = sqlite3_exec(s.db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                                 "ival INTEGER, fval REAL, sval TEXT);",
                           nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if (fresh && (rc = sqlite3_exec(s.db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    s.unsynced = fresh;
    std::map<std::string, Value> values;
    if ((rc = ReadRows(s.db, values)) != SQLITE_OK) return fail(rc);
    s.values = std::move(values);
    return OpenOutcome::Ok;
}

bool ReadOpened(sqlite3*& db, bool opened, std::map<std::string, Value>& values) {
    bool exists = false;
    const bool ok = opened && SchemaIsOurs(db, exists) && exists && ReadRows(db, values) == SQLITE_OK;
    CloseDb(db);
    return ok;
}

bool ReadAll(const std::string& name, int flags, std::map<std::string, Value>& values) {
    sqlite3* db = nullptr;
    return ReadOpened(db, sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK, values);
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    out.resize(static_cast<size_t>(size));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The write-ahead log's running checksum over 8-byte steps; the log's magic
// number says in which byte order its words were summed.
void LogChecksum(const unsigned char* p, size_t n, bool bigEndianWords, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t x0 = BigEndian32(p + i), x1 = BigEndian32(p + i + 4);
        if (!bigEndianWords) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Lays the log's committed pages over the file's pages, as a checkpoint
// would, in memory. Frames count only up to the last whole commit whose
// salts and checksums hold; a torn tail is left out, as SQLite leaves it.
bool ApplyLog(std::vector<unsigned char>& image, const std::vector<unsigned char>& log) {
    constexpr size_t kHeader = 32, kFrameHeader = 24;
    if (log.size() < kHeader) return false;
    const uint32_t magic = BigEndian32(log.data());
    if ((magic & 0xfffffffe) != 0x377f0682) return false;
    const bool bigEndianWords = magic & 1;
    const uint32_t pageSize = BigEndian32(log.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    uint32_t s0 = 0, s1 = 0;
    LogChecksum(log.data(), 24, bigEndianWords, s0, s1);
    if (s0 != BigEndian32(log.data() + 24) || s1 != BigEndian32(log.data() + 28)) return false;
    if (!image.empty() && image.size() % pageSize != 0) return false;
    std::vector<std::pair<uint32_t, size_t>> pending;  // page, offset of its bytes in the log
    std::map<uint32_t, size_t> committed;
    uint32_t pages = static_cast<uint32_t>(image.size() / pageSize);
    bool anyCommit = false;
    for (size_t at = kHeader; at + kFrameHeader + pageSize <= log.size(); at += kFrameHeader + pageSize) {
        const unsigned char* frame = log.data() + at;
        if (std::memcmp(frame + 8, log.data() + 16, 8) != 0) break;  // another generation's salts
        LogChecksum(frame, 8, bigEndianWords, s0, s1);
        LogChecksum(frame + kFrameHeader, pageSize, bigEndianWords, s0, s1);
        if (s0 != BigEndian32(frame + 16) || s1 != BigEndian32(frame + 20)) break;
        const uint32_t page = BigEndian32(frame);
        if (page == 0) break;
        pending.emplace_back(page, at + kFrameHeader);
        if (const uint32_t commitPages = BigEndian32(frame + 4); commitPages != 0) {
            for (auto& [p, offset] : pending) committed[p] = offset;
            pending.clear();
            pages = commitPages;
            anyCommit = true;
        }
    }
    if (!anyCommit) return true;  // nothing committed: the file alone holds the values
    image.resize(size_t(pages) * pageSize);
    for (auto& [page, offset] : committed)
        if (page <= pages) std::memcpy(image.data() + size_t(page - 1) * pageSize, log.data() + offset, pageSize);
    return true;
}

// A store whose log holds the last run's commits, read without writing a
// byte anywhere: a full disk or a read-only folder leaves no room for the
// log's index, so the file and its log are put together in memory and read
// from there.
bool ReadWithLogInMemory(const std::string& file, std::map<std::string, Value>& values) {
    std::vector<unsigned char> image, log;
    if (!ReadWholeFile(file, image) || !ReadWholeFile(file + "-wal", log) || !ApplyLog(image, log)) return false;
    if (image.size() < 100) return false;
    // The copy in memory keeps no log of its own (bytes 18 and 19 say WAL).
    image[18] = image[19] = 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return ReadOpened(db, false, values);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) return ReadOpened(db, false, values);
    std::memcpy(bytes, image.data(), image.size());
    const bool opened = sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                                            static_cast<sqlite3_int64>(image.size()),
                                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
    return ReadOpened(db, opened, values);
}

// A path as a file: URI (its %, ? and # escaped).
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

bool NonEmptyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The store and its log copied into a private temporary folder and read
// there, where SQLite may build the log's index it could not build beside them.
bool ReadCopy(const std::string& file, std::map<std::string, Value>& values) {
    std::string folder = (std::filesystem::temp_directory_path() / "lumora-readonly-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return false;
    std::error_code ec;
    const std::string copy = folder + "/settings.db";
    bool ok = std::filesystem::copy_file(file, copy, ec) && std::filesystem::copy_file(file + "-wal", copy + "-wal", ec);
    ok = ok && ReadAll(copy, SQLITE_OPEN_READWRITE, values);
    std::filesystem::remove_all(folder, ec);
    return ok;
}

// When the file cannot be opened for writing, whatever can still be read
// from it is better than defaults. A store in WAL mode in a folder that
// cannot be written (or on a full disk) cannot be opened read-only as it is
// when its log's index file is missing: without a log, every value is in the
// file and it is read as unchanging; with one, both are put together in
// memory (or, failing that, a copy of both is read).
bool ReadOnly(StoreState& s, const std::string& file) {
    std::map<std::string, Value> values;
    bool ok = ReadAll(file, SQLITE_OPEN_READONLY, values);
    if (!ok && !NonEmptyFile(file + "-wal")) {
        values.clear();
        ok = ReadAll(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values);
    }
    if (!ok && NonEmptyFile(file + "-wal")) {
        values.clear();
        ok = ReadWithLogInMemory(file, values);
    }
    if (!ok && NonEmptyFile(file + "-wal")) {
        values.clear();
        ok = ReadCopy(file, values);
    }
    if (ok) s.values = std::move(values);
    return ok;
}

void EnsureOpen() {
    auto& s = S();
    if (s.opened) return;
    s.opened = true;
    s.writeLater = false;
    if (s.file.empty()) s.file = Application::persistentDataPath() + "/settings.db";
    std::string why;
    OpenOutcome outcome = OpenFile(s, s.file, why);
    if (outcome == OpenOutcome::Ok) return;
    if (outcome == OpenOutcome::Unavailable) {
        // The file may well be healthy (a full disk, a read-only folder):
        // leave it alone. What could be read is used; changes stay in memory
        // and each save tries the file again. When nothing could be read,
        // writing would put defaults over the player's data, so this run
        // writes nothing and the next start reads the file afresh.
        s.values.clear();
        const bool read = ReadOnly(s, s.file);
        s.writeLater = read || !std::filesystem::exists(s.file);
        Log::Error("Settings store: cannot open " + s.file + " for writing (" + why + "); the file is left as it is" +
                   (read ? ", its values are used and saving is tried again later"
                         : s.writeLater ? "; saving is tried again later"
                                        : ", nothing could be read from it and this run keeps changes in memory only"));
        return;
    }
    // A damaged store is kept aside for inspection; the game starts afresh.
    Log::Error("Settings store: " + s.file + " is damaged (" + why + "); it is kept aside and the game starts afresh");
    std::error_code ec;
    auto stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::filesystem::rename(s.file, s.file + ".broken-" + stamp, ec);
    std::filesystem::rename(s.file + "-wal", s.file + ".broken-" + stamp + "-wal", ec);
    std::filesystem::remove(s.file + "-shm", ec);
    s.values.clear();
    if (OpenFile(s, s.file, why) != OpenOutcome::Ok)
        Log::Error("Settings store: running without a saved store (" + why + ")");
}

// A store that could not be opened for writing at start-up is tried again
// when there is something to save; its changes are still pending in memory.
bool Reconnect(StoreState& s, bool now) {
    if (s.db) return true;
    if (!s.writeLater) return false;
    const auto clock = std::chrono::steady_clock::now();
    if (!now && clock < s.nextReconnect) return false;
    s.nextReconnect = clock + std::chrono::seconds(5);
    std::map<std::string, Value> kept = std::move(s.values);
    std::string why;
    bool ok = OpenFile(s, s.file, why) == OpenOutcome::Ok;
    if (!ok || s.deleteAll) {
        s.values = std::move(kept);
    } else {
        // What is in memory is the newer state, whatever the file held meanwhile.
        for (auto& [key, value] : kept) s.values[key] = std::move(value);
        for (auto& key : s.deleted) s.values.erase(key);
    }
    if (!ok) return false;
    Log::Info("Settings store: " + s.file + " is writable again");
    return true;
}

// Writes one batch in one transaction; on the writer thread.
bool WriteBatch(sqlite3* db, const Batch& b) {
    if (!Exec(db, "BEGIN IMMEDIATE;")) return false;
    bool ok = true;
    if (b.deleteAll) ok = Exec(db, "DELETE FROM settings;");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key=?;", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, kind, ival, fval, sval) VALUES(?,?,?,?,?);",
                                  -1, &put, nullptr) == SQLITE_OK;
    for (auto& key : b.deleted) {
        if (!ok) break;
        sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    for (auto& [key, value] : b.put) {
        if (!ok) break;
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_null(put, 3);
        sqlite3_bind_null(put, 4);
        sqlite3_bind_null(put, 5);
        if (auto p = std::get_if<int>(&value)) {
            sqlite3_bind_int(put, 2, 0);
            sqlite3_bind_int(put, 3, *p);
        } else if (auto f = std::get_if<float>(&value)) {
            sqlite3_bind_int(put, 2, 1);
            sqlite3_bind_double(put, 4, *f);
        } else {
            auto& str = std::get<std::string>(value);
            sqlite3_bind_int(put, 2, 2);
            sqlite3_bind_text(put, 5, str.c_str(), static_cast<int>(str.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (!ok) {
        Log::Error(std::string("Settings store: flush failed: ") + sqlite3_errmsg(db));
        Exec(db, "ROLLBACK;");
        return false;
    }
    if (!Exec(db, "COMMIT;")) {
        Exec(db, "ROLLBACK;");
        return false;
    }
    return true;
}

// A batch that did not reach the disk goes back into the pending changes
// (unless something newer replaced it), to be tried at the next commit.
void Requeue(StoreState& s, const Batch& b) {
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (b.deleteAll) {
        s.deleteAll = true;
        for (auto& [key, value] : s.values) s.dirty.insert(key);
    }
    for (auto& key : b.deleted)
        if (!s.values.count(key)) s.deleted.insert(key);
    for (auto& [key, value] : b.put)
        if (s.values.count(key)) s.dirty.insert(key);
    ++s.failures;
}

void RunWriter(StoreState* s) {
    Writer& w = s->writer;
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(w.mutex);
            w.wake.wait(lock, [&] { return w.stop || !w.waiting.Empty(); });
            if (w.waiting.Empty()) return;  // stopping, and everything is written
            batch = std::move(w.waiting);
            w.waiting = Batch();
        }
        // A log whose database file lost its first page in a power cut would
        // be thrown away with it: the file reaches the disk before anything
        // is committed into the log (the commit then syncs the log and folder).
        if (!batch.syncFirst.empty()) {
            int fd = ::open(batch.syncFirst.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0) Log::Warning("Settings store: could not sync " + batch.syncFirst);
            if (fd >= 0) ::close(fd);
        }
        // The connection is the writer's alone while the thread runs.
        if (!WriteBatch(s->db, batch)) Requeue(*s, batch);
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            w.completed = batch.seq;
        }
        w.done.notify_all();
    }
}

void StopWriter(StoreState& s) {
    Writer& w = s.writer;
    if (!w.thread.joinable()) return;
    if (w.pid != getpid()) {
        // Forked: the thread belongs to the parent. Forget it without joining.
        new (&w.thread) std::thread();
        w.waiting = Batch();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.stop = true;
    }
    w.wake.notify_all();
    w.thread.join();
    w.stop = false;
}

StoreState::~StoreState() { StopWriter(*this); }

// Asks each marked document for its text; a text equal to the stored one
// is no change.
void WritePending(StoreState& s, std::map<std::string, PendingDocument>::iterator it) {
    std::string key = it->first;
    PendingDocument doc = std::move(it->second);
    s.pending.erase(it);
    std::string text;
    if (!doc.write || !doc.write(text)) return;
    auto found = s.values.find(key);
    if (found != s.values.end()) {
        if (auto p = std::get_if<std::string>(&found->second); p && *p == text) return;
        found->second = std::move(text);
    } else {
        s.values.emplace(key, std::move(text));
    }
    s.dirty.insert(key);
    s.deleted.erase(key);
}

void WritePending(StoreState& s, const std::string& key) {
    auto it = s.pending.find(key);
    if (it != s.pending.end()) WritePending(s, it);
}

void WriteAllPending(StoreState& s) {
    while (!s.pending.empty()) WritePending(s, s.pending.begin());
}

// The last batch handed to the writer thread (0: none yet).
uint64_t LastSubmitted(StoreState& s) {
    std::lock_guard<std::mutex> lock(s.writer.mutex);
    return s.writer.pid == getpid() ? s.writer.submitted : 0;
}

// Hands the changes to the writer thread; the sequence number to wait for
// so that everything handed over so far is written, 0 when nothing ever was.
uint64_t Submit(StoreState& s, bool reconnectNow = false) {
    WriteAllPending(s);
    if (!Reconnect(s, reconnectNow)) return 0;
    if (s.dirty.empty() && s.deleted.empty() && !s.deleteAll) return LastSubmitted(s);
    Batch b;
    if (s.unsynced) b.syncFirst = s.file;
    s.unsynced = false;
    b.deleteAll = s.deleteAll;
    b.deleted = std::move(s.deleted);
    for (auto& key : s.dirty) {
        auto it = s.values.find(key);
        if (it != s.values.end()) b.put.emplace_hint(b.put.end(), key, it->second);
    }
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    Writer& w = s.writer;
    if (w.thread.joinable() && w.pid != getpid()) StopWriter(s);
    std::lock_guard<std::mutex> lock(w.mutex);
    if (!w.thread.joinable()) {
        w.pid = getpid();
        w.thread = std::thread(RunWriter, &s);
    }
    b.seq = ++w.submitted;
    uint64_t seq = b.seq;
    w.waiting.Merge(std::move(b));
    w.wake.notify_one();
    return seq;
}

void WaitFor(StoreState& s, uint64_t seq) {
    if (seq == 0) return;
    std::unique_lock<std::mutex> lock(s.writer.mutex);
    s.writer.done.wait(lock, [&] { return s.writer.completed >= seq; });
}

}  // namespace

void SettingsStore::Open(const std::string& file) {
    Close();
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.file = file;
    EnsureOpen();
}

void SettingsStore::Close() {
    auto& s = S();
    // Not under the store's lock: the writer thread may need it to hand back
    // a batch that failed.
    if (IsOpen()) Save();
    StopWriter(s);
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.pending.clear();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.opened = false;
    s.file.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
}

std::string SettingsStore::FilePath() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    EnsureOpen();
    return s.file;
}

#define STORE_LOCK                          \
    auto& s = S();                          \
    std::lock_guard<std::recursive_mutex> lock(s.mutex); \
    EnsureOpen()

void SettingsStore::SetInt(const std::string& key, int value) {
    STORE_LOCK;
    s.pending.erase(key);
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    STORE_LOCK;
    s.pending.erase(key);
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    STORE_LOCK;
    s.pending.erase(key);
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    STORE_LOCK;
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) {
    STORE_LOCK;
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    STORE_LOCK;
    WritePending(s, key);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return defaultValue;
}

std::string SettingsStore::GetText(const std::string& key) {
    STORE_LOCK;
    WritePending(s, key);
    auto it = s.values.find(key);
    if (it == s.values.end()) return "";
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    if (auto p = std::get_if<int>(&it->second)) return std::to_string(*p);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::get<float>(it->second)));
    return text;
}

bool SettingsStore::HasKey(const std::string& key) {
    STORE_LOCK;
    WritePending(s, key);
    return s.values.count(key) > 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    STORE_LOCK;
    s.pending.erase(key);
    s.values.erase(key);
    s.dirty.erase(key);
    s.deleted.insert(key);
}

void SettingsStore::DeleteAll() {
    STORE_LOCK;
    s.pending.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = true;
}

bool SettingsStore::Save() {
    auto& s = S();
    uint64_t seq, failuresBefore;
    {
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        EnsureOpen();
        if (!Reconnect(s, true)) return false;
        failuresBefore = s.failures;
        seq = Submit(s);
    }
    WaitFor(s, seq);
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.failures == failuresBefore;
}

void SettingsStore::MarkChanged(const std::string& key, const void* owner, DocumentWriter write) {
    STORE_LOCK;
    s.pending[key] = PendingDocument{owner, std::move(write)};
}

void SettingsStore::WriteChanged(const void* owner) {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        auto next = std::next(it);
        if (it->second.owner == owner) WritePending(s, it);
        it = next;
    }
}

void SettingsStore::ForgetChanged(const void* owner) {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->second.owner == owner) {
            Log::Warning("Settings store: " + it->first + " went away with a change not written");
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
}

void SettingsStore::Commit() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.opened) Submit(s);
}

void SettingsStore::Flush() {
    if (IsOpen()) Save();
}

bool SettingsStore::IsReadOnly() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.opened && !s.db;
}

bool SettingsStore::IsOpen() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.opened;
}

}  // namespace Engine

/*
 * Serves a signed JSON API over httplib: seeded game content, picture uploads, accounts and
 * sessions, and a fashion contest with hearts, ranking and prizes. The constructor loads the seed
 * files into memory and fills an empty contest; Register then installs the routes, and must run
 * before requests arrive because the route tables have no lock. A request passes PreRoute, which
 * finds the route and checks the signature before a body is read, and then the route's handler,
 * which spends the caller's budgets before costly work or writes. Lasting state lives in
 * BackendStore, while rate windows, the stored-byte figure, the decode slots and the cached top
 * list are shared between threads behind mutexes.
 */
#include "BackendService.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <stb_image.h>
#include <unistd.h>

#include <thread>

#include "GuardedServer.h"

namespace LumoraBackend {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Reads the whole file into memory as raw bytes, so it serves for pictures and videos as well as
// JSON. A file that cannot be opened throws; an empty one gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parsing runs with exceptions turned off, so that the error thrown here can name the file. An
// empty file counts as not JSON.
json ReadJson(const fs::path& path) {
    auto doc = json::parse(ReadFile(path), nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(path.string() + " is not JSON");
    return doc;
}

// An empty text is refused, and the length bound is what lets callers hand the result to stoi or
// stoll without overflow.
bool AllDigits(const std::string& s, size_t maxLength) {
    return !s.empty() && s.size() <= maxLength &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal int from a query value or path part; nullopt when it is not one.
std::optional<int> ParseId(const std::string& s) {
    std::string digits = s;
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    // Nine digits reach 999999999, which fits an int with either sign; a longer number is refused
    // even where it would fit. "-12" gives -12, while "-" leaves no digits and gives nullopt.
    if (!AllDigits(digits, 9)) return std::nullopt;
    int v = std::stoi(digits);
    return negative ? -v : v;
}

// "2026-12-01T00:00:00Z" as Unix seconds.
int64_t ParseUtc(const std::string& text) {
    // Reading stops after the seconds, and timegm takes the fields as UTC whatever the machine's
    // time zone. Seed dates therefore have to be written in UTC. A date that does not parse
    // throws, which inside a route ends as a 500.
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    if (in.fail()) throw std::runtime_error("bad date " + text);
    return static_cast<int64_t>(timegm(&tm));
}

// dump() throws on a string that is not valid UTF-8. Within a route that exception is caught and
// the status set here is replaced by 500.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) { Reply(res, status, json{{"error", why}}); }

// A text that may be stored and shown: bounded, no control characters.
bool PlainText(const std::string& s, size_t maxBytes) {
    // The bound counts bytes, not letters: 64 bytes hold 32 two-byte letters. Bytes from 0x80 up
    // pass, so UTF-8 text is accepted. An empty text passes too, and callers that need one check
    // for it themselves.
    if (s.size() > maxBytes) return false;
    return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A picture is stored only when it is one: a PNG or JPEG that decodes whole
// and is of a sensible size. A known signature in front of anything else is
// not enough.
bool IsPicture(const std::string& data, int maxSide, std::string& contentType, std::mutex& decodeMutex,
               std::condition_variable& decodeFree, int& decoding, int maxDecodes) {
    // The compare below starts at position 0 and is cut to the length of the data, so an upload
    // shorter than the signature, or empty, simply does not match.
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    if (data.compare(0, png.size(), png) == 0) contentType = "image/png";
    else if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
             static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF)
        contentType = "image/jpeg";
    else
        return false;
    // stb_image takes the length as an int, so a larger size must be refused before the cast
    // below.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    int w = 0, h = 0, channels = 0;
    // Check the size first, so that a small file cannot unpack into a huge picture.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels) || w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return false;
    // Only a few pictures are unpacked at once: each may take 64 MiB.
    std::unique_lock<std::mutex> lock(decodeMutex);
    // The wait gives up the mutex while it sleeps and holds it again when the test is true, so
    // testing and taking a slot are one step. maxDecodes must be at least 1, or the wait would not
    // end; the upload route passes max(1, concurrentDecodes) for that reason.
    decodeFree.wait(lock, [&] { return decoding < maxDecodes; });
    ++decoding;
    lock.unlock();
    // The unpacking runs without the mutex, or pictures would be decoded one at a time whatever
    // maxDecodes says. The pixels serve only as proof that the file decodes whole; what gets
    // stored is the uploaded bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 0);
    lock.lock();
    // The slot is given back before the result is looked at, so a picture that fails to decode
    // frees it as well. Returning early above this line would lose the slot for good.
    --decoding;
    lock.unlock();
    decodeFree.notify_one();
    if (!pixels) return false;
    stbi_image_free(pixels);
    return true;
}

// An integer member of a request body: absent gives the default; present, it
// must be a whole number within [low, high], else the request is refused.
std::optional<int> IntMember(const json& body, const char* name, int fallback, int low, int high) {
    // The JSON parser keeps non-negative whole numbers as unsigned and negative ones as signed,
    // hence the two branches. Comparing in 64 bits before the cast is what stops wrapping:
    // 4294967297 is refused for an int instead of turning into 1. A text, a null or 1.0 is not an
    // integer and gives nullopt as well.
    auto it = body.find(name);
    if (it == body.end()) return fallback;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            auto v = it->get<uint64_t>();
            if (v > static_cast<uint64_t>(high)) return std::nullopt;
            return static_cast<int>(v);
        }
        auto v = it->get<int64_t>();
        if (v < low || v > high) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

// The numeric files of a seed folder: "15.png" is image 15.
std::map<int, std::string> NumberedFiles(const fs::path& dir, const std::vector<std::string>& extensions) {
    std::map<int, std::string> out;
    // A missing folder is not an error: it means the seed has no files of this kind.
    if (!fs::is_directory(dir)) return out;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        auto stem = entry.path().stem().string();
        auto ext = entry.path().extension().string();
        if (!AllDigits(stem, 9)) continue;
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        // The key is the number and the value keeps the real file name, which the download routes
        // need. "7.png" and "007.png" share key 7, so the one visited later wins, and directory
        // order is not fixed. Extensions are compared by exact case, so "7.PNG" has already been
        // skipped.
        out[std::stoi(stem)] = entry.path().filename().string();
    }
    return out;
}

std::string ContentTypeOf(const std::string& fileName) {
    auto ext = fs::path(fileName).extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".mp4") return "video/mp4";
    return "application/octet-stream";
}

// Needs 32 hex digits and cuts them 8-4-4-4-12: "00112233445566778899aabbccddeeff" becomes
// "00112233-4455-6677-8899-aabbccddeeff". RandomHex(16) gives that length.
std::string GuidFromHex(const std::string& hex) {
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

}  // namespace

// Gives 64 lower-case hex digits. Both the length and the case matter, because Authorize compares
// this text byte for byte with the X-Sign header.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (unsigned char b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

// Returns two characters per byte, so 16 bytes give 32. When the generator fails it throws rather
// than hand back the zero-filled buffer, since the result names sessions and accounts.
std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Reading the characters as unsigned keeps both table indexes within 0 to 15; a plain char
    // above 0x7f could be negative and index before the table.
    for (unsigned char b : raw) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

// Keeps one log call to one line: a newline inside the text comes out as \x0a. The backslash is
// escaped too, as \x5c, so a text that already holds "\x0a" can be told from an escaped newline.
// Bytes from 0x80 up pass unchanged.
std::string EscapeForLog(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

namespace {
// Lines are gathered and written by one thread every few milliseconds (and
// at exit), so that answering a request costs no write of its own.
class LogWriter {
public:
    LogWriter() : thread_([this] { Run(); }) {}
    ~LogWriter() {
        {
            // The flag is set under the mutex so that the thread sees it together with the lines
            // added before it. The join then waits until those lines have been written.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ += line;
        // A large backlog wakes the thread early; smaller ones wait for its next round.
        if (pending_.size() >= 64 * 1024) wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // The mutex is free during the wait, so Add can run. No condition is tested
            // afterwards: a timeout, a notification and a spurious wake all lead to the same
            // round, which does nothing when no lines are pending.
            wake_.wait_for(lock, std::chrono::milliseconds(20));
            std::string out;
            out.swap(pending_);
            // Read under the same lock as the swap, so when it is true the swapped batch holds
            // what was pending at the moment of stopping. The write itself runs unlocked, and a
            // slow stderr does not hold up callers of Add.
            const bool last = stop_;
            lock.unlock();
            for (size_t done = 0; done < out.size();) {
                // write may take only part of the batch, so the loop goes on from where it
                // stopped. An error gives up the rest of this batch instead of retrying for ever.
                ssize_t n = ::write(STDERR_FILENO, out.data() + done, out.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            lock.lock();
            // Lines may have been added during the last write. The thread then makes another round
            // and ends only when nothing is pending.
            if (last && pending_.empty()) return;
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stop_ = false;
    // Must stay the last member: members are built in the order they are declared, and the thread
    // starts using the mutex, the condition and the buffer at once.
    std::thread thread_;
};
}  // namespace

void LogLine(const std::string& text) {
    // The writer and its thread start with the first line logged. As a function-local static it is
    // built once even when several threads log at the same moment, and its destructor writes out
    // the remaining lines at exit.
    static LogWriter writer;
    writer.Add(EscapeForLog(text) + "\n");
}

BackendService::BackendService(ServiceOptions options, BackendStore& store)
    : options_(std::move(options)), store_(store) {
    // LoadSeed comes first because SeedContest takes its entries from the contest_ document read
    // there. Either may throw, and the service is then not constructed.
    LoadSeed();
    SeedContest();
}

// Timestamps, rate windows, session times and contest dates all take their time from here, so
// setting options_.clock moves them together.
int64_t BackendService::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Five JSON files are required, while the content folder, media.json and the numbered folders may
// be missing. The shapes are checked here once so that the handlers can look up keys without
// checking again. Contest pictures go into the store only under ids it does not hold yet, so a
// restart leaves stored pictures alone.
void BackendService::LoadSeed() {
    fs::path dir(options_.seedDir);
    content_ = ReadJson(dir / "content.json");
    movies_ = ReadJson(dir / "movies.json");
    news_ = ReadJson(dir / "news.json");
    version_ = ReadJson(dir / "version.json");
    contest_ = ReadJson(dir / "contest.json");
    if (!content_.is_object() || !movies_.is_object() || !news_.is_array() || !version_.is_object() ||
        !contest_.is_object())
        throw std::runtime_error("seed files have the wrong shape");
    // content/<id>.json holds one games list of its own and stands in for that id's list above.
    if (fs::is_directory(dir / "content"))
        for (auto& entry : fs::directory_iterator(dir / "content"))
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                json list = ReadJson(entry.path());
                if (!list.is_array()) throw std::runtime_error("a seed games list is not an array");
                // The file name without its extension is the key: content/12.json takes the place
                // of content_["12"] as a whole, and nothing is merged.
                content_[entry.path().stem().string()] = std::move(list);
            }
    if (fs::exists(dir / "media.json")) {
        media_ = ReadJson(dir / "media.json");
        if (!media_.is_object()) throw std::runtime_error("media.json has the wrong shape");
    }
    imageFiles_ = NumberedFiles(dir / "images", {".png", ".jpg", ".jpeg"});
    videoFiles_ = NumberedFiles(dir / "videos", {".mp4"});
    // Contest pictures live with the uploads, so that both are served alike.
    for (auto& [id, name] : NumberedFiles(dir / "postimages", {".png", ".jpg", ".jpeg"}))
        if (!store_.Image(id)) store_.PutImage(id, ContentTypeOf(name), ReadFile(dir / "postimages" / name));
}

// Finds the part of media.json for the caller's language, falling back to "en". A null result
// means that neither exists, and the content and news routes then answer from the plain seed data.
// The pointer leads into media_, which is filled during construction and must not change while
// requests run.
const json* BackendService::Media(const httplib::Request& req, const std::string& part) const {
    auto it = media_.find(part);
    if (it == media_.end() || !it->is_object()) return nullptr;
    std::string lang = req.get_header_value("Content-Language");
    auto byLang = it->find(lang);
    if (byLang == it->end()) byLang = it->find("en");
    return byLang == it->end() ? nullptr : &*byLang;
}

void BackendService::SeedContest() {
    // A store that already has entries is left alone; otherwise a restart would seed the contest
    // again on top of the players' hearts.
    if (store_.HasEntries()) return;
    int n = 0;
    for (auto& e : contest_.value("entries", json::array())) {
        ContestEntry entry;
        // Entries belong to a user, so the seeded ones get made-up users "seed-1", "seed-2" and so
        // on, in file order. An entry without heartsCount starts with its startHearts.
        entry.user = "seed-" + std::to_string(++n);
        entry.nickname = e.value("nickname", "");
        entry.fayId = e.value("fayId", 0);
        entry.startHearts = e.value("startHearts", 0);
        entry.hearts = e.value("heartsCount", entry.startHearts);
        entry.imageId = e.value("imageId", 0);
        entry.fashionData = e.value("fashionData", "{}");
        store_.AddEntry(entry);
    }
}

// Returns true with user set, or false with a 401 already written to res, so callers just return.
// The cheap header checks come first and the session lookup last, so that a request with a wrong
// signature costs no lookup in the store.
bool BackendService::Authorize(const httplib::Request& req, httplib::Response& res, Signing signing,
                               std::string& user) {
    const std::string platform = req.get_header_value("X-Platform");
    const std::string application = req.get_header_value("X-Application");
    const std::string timestamp = req.get_header_value("X-Timestamp");
    const std::string sign = req.get_header_value("X-Sign");
    // The caller is the user itself for Device signing and a session id for Session signing. The
    // same text goes into the hash, so a route must be registered with the kind its clients sign
    // with.
    const std::string caller =
        signing == Signing::Device ? req.get_header_value("X-User") : req.get_header_value("X-Session");

    // The 64-character check is also what keeps the comparison further down within the bounds of
    // sign, since the expected hash has that length.
    if (platform.empty() || caller.empty() || !PlainText(caller, 128) || sign.size() != 64) {
        Fail(res, 401, "missing or malformed signed headers");
        return false;
    }
    if (application != options_.application) {
        Fail(res, 401, "unknown application");
        return false;
    }
    // Twelve digits are far within the range of stoll, so the conversion below cannot overflow or
    // throw.
    if (!AllDigits(timestamp, 12)) {
        Fail(res, 401, "bad timestamp");
        return false;
    }
    // Positive for a request from the past, negative when the client's clock runs ahead. With a
    // window of 300, ages from -300 to 300 pass and 301 is stale.
    int64_t age = Now() - std::stoll(timestamp);
    if (age > options_.timestampWindow || age < -options_.timestampWindow) {
        Fail(res, 401, "stale timestamp");
        return false;
    }
    // The sign path is the path without its leading "/"; the query is not signed.
    std::string signPath = req.path.size() > 1 ? req.path.substr(1) : std::string();
    // Session-signed requests carry an empty body term.
    std::string expected = Sha256Hex(signPath + caller + timestamp + options_.secret);
    // For /image/15 with caller "abc" and timestamp "1000", the hashed text is "image/15abc1000"
    // followed by the secret. CRYPTO_memcmp takes the same time wherever the first difference
    // lies, so the timing does not tell how much of a signature was right.
    if (CRYPTO_memcmp(expected.data(), sign.data(), expected.size()) != 0) {
        Fail(res, 401, "bad signature");
        return false;
    }
    if (signing == Signing::Device) {
        user = caller;
        return true;
    }
    auto owner = store_.SessionUser(caller, Now(), options_.sessionMaxAge);
    if (!owner) {
        Fail(res, 401, "unknown session");
        return false;
    }
    user = *owner;
    return true;
}

namespace {
// The caller the pre-routing check found for the request this thread serves.
struct Authorized {
    // Compared by address only, to tell whether the stored user belongs to the request now being
    // handled.
    const httplib::Request* request = nullptr;
    std::string user;
};
// One copy per thread, which needs no lock. It relies on pre-routing and the handler of a request
// running on the same thread.
thread_local Authorized t_authorized;

bool ExpectsBody(const httplib::Request& req) {
    // A chunked body announces no length, so the Transfer-Encoding header alone counts as a body.
    return req.has_header("Transfer-Encoding") || req.get_header_value<uint64_t>("Content-Length") > 0;
}
}  // namespace

// Plain paths are found by the key "METHOD path" in one lookup; patterns are then tried in the
// order they were registered, and the first match wins. The pointer returned belongs to routes_.
// Null means that no signed route fits, which is also the case for the /files downloads.
const BackendService::RouteEntry* BackendService::FindRoute(const std::string& method, const std::string& path) const {
    auto literal = literalRoutes_.find(method + " " + path);
    if (literal != literalRoutes_.end()) return literal->second;
    for (auto& r : routes_)
        if (!r->literal && r->method == method && std::regex_match(path, r->pattern)) return r.get();
    return nullptr;
}

// Handled means the reply is already in res; Unhandled lets httplib go on with reading the body
// and its own routing. Wherever a body was announced but will not be read, CloseAfterReply comes
// before the answer, because the unread bytes would otherwise be taken for the next request on the
// same connection.
httplib::Server::HandlerResponse BackendService::PreRoute(const httplib::Request& req, httplib::Response& res) {
    using HR = httplib::Server::HandlerResponse;
    // Cleared first, because a later request on this thread can sit at the same address as an
    // earlier one and would otherwise match its stored user.
    t_authorized = {};
    const bool body = ExpectsBody(req);
    const RouteEntry* route = FindRoute(req.method, req.path);
    if (!route) {
        // The file downloads and the 404s of httplib need no body; one sent
        // to them is not read.
        if (!body) return HR::Unhandled;
        GuardedServer::CloseAfterReply();
        Fail(res, 404, "not found");
        return HR::Handled;
    }
    std::string user;
    if (!Authorize(req, res, route->signing, user)) {
        if (body) GuardedServer::CloseAfterReply();
        return HR::Handled;
    }
    // Judges only the announced length. A chunked body has none to compare here; one that is cut
    // off while being read is turned into a 413 by the error handler set in Register.
    if (req.get_header_value<uint64_t>("Content-Length") > options_.maxBodyBytes) {
        GuardedServer::CloseAfterReply();
        Fail(res, 413, "body too large");
        return HR::Handled;
    }
    if (body) {
        // The body is read next, and the route's handler runs once it is in.
        t_authorized = {&req, user};
        return HR::Unhandled;
    }
    // Nothing more to read: answer here rather than through a second search of the routes.
    if (!route->literal) std::regex_match(req.path, const_cast<httplib::Request&>(req).matches, route->pattern);
    // This call goes round httplib's own dispatch, which would have filled req.matches. The match
    // above does it instead, as handlers such as /image read matches[1]. Exceptions still end as a
    // 500, because route->handler is the catching wrapper made in Route.
    route->handler(req, res, user);
    return HR::Handled;
}

// Registers a route twice over: in the tables that FindRoute searches, and with httplib for
// requests whose body has to be read first. Methods other than GET and PUT are registered as POST.
void BackendService::Route(httplib::Server& server, const std::string& method, const std::string& pattern,
                           Signing signing, Handler handler, Runs runs) {
    auto entry = std::make_unique<RouteEntry>();
    entry->method = method;
    entry->text = pattern;
    // A pattern without regex characters can be compared as plain text: "/news" is literal,
    // R"(/image/(-?\d+))" is not.
    entry->literal = pattern.find_first_of("()[]\\.*+?^$|{}") == std::string::npos;
    entry->pattern = std::regex(pattern);
    entry->signing = signing;
    entry->runs = runs;
    // The handler is copied into the lambda because the parameter ends with this call. The details
    // of an exception go to the log, and the client is told just "internal error".
    entry->handler = [this, handler](const httplib::Request& req, httplib::Response& res, const std::string& user) {
        try {
            handler(req, res, user);
        } catch (const std::exception& e) {
            LogLine("lumora-backend: " + req.method + " " + req.path + ": " + e.what());
            Fail(res, 500, "internal error");
        }
    };
    if (entry->literal) literalRoutes_[method + " " + pattern] = entry.get();
    // The raw pointers here and in literalRoutes_ stay valid when routes_ grows, since the vector
    // moves the unique_ptr and not the entry it owns.
    const RouteEntry* route = entry.get();
    routes_.push_back(std::move(entry));
    auto wrapped = [this, route](const httplib::Request& req, httplib::Response& res) {
        std::string user;
        // After PreRoute has let a body through, the user it found is taken over and the signature
        // is not checked twice. For a request without that mark the check is made here.
        if (t_authorized.request == &req) user = t_authorized.user;
        else if (!Authorize(req, res, route->signing, user)) return;
        route->handler(req, res, user);
    };
    if (method == "GET") server.Get(pattern, wrapped);
    else if (method == "PUT") server.Put(pattern, wrapped);
    else server.Post(pattern, wrapped);
}

// A sliding window per key: an amount is accepted when it and the amounts of the last window
// seconds together stay within limit. With window 60, limit 3 and events at 100, 110 and 120, a
// fourth at 130 is refused with retryAfter 100 + 60 - 130 = 30. At 160 the event from 100 has
// dropped out and a new one passes.
bool RateWindow::Take(const std::string& key, int64_t now, int64_t window, int64_t limit, int64_t amount,
                      int64_t* retryAfter) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At most once per window, keys whose newest event has expired are removed, or the map would
    // grow with each address and user ever seen. This needs one window length per RateWindow
    // object, which the callers here keep to.
    if (now - lastPrune_ >= window) {
        lastPrune_ = now;
        for (auto it = events_.begin(); it != events_.end();) {
            if (it->second.empty() || it->second.back().first <= now - window) it = events_.erase(it);
            else ++it;
        }
    }
    auto& events = events_[key];
    while (!events.empty() && events.front().first <= now - window) events.pop_front();
    int64_t used = 0;
    for (auto& e : events) used += e.second;
    if (used + amount > limit) {
        // The wait lasts until the oldest event drops out, and for a large amount that may not
        // free enough yet. With no events left the amount alone is above the limit, and the whole
        // window is reported. A refused amount is not recorded, so asking again does not lengthen
        // the wait.
        if (retryAfter) *retryAfter = events.empty() ? window : std::max<int64_t>(1, events.front().first + window - now);
        return false;
    }
    events.emplace_back(now, amount);
    return true;
}

// On false the 429 or 507 is already written. The attempt is counted before the quota is looked
// at, so uploads refused by the quota also use up the per-minute allowance. Filling the quota
// exactly is still allowed.
bool BackendService::UploadAllowed(const std::string& user, size_t bytes, httplib::Response& res) {
    int64_t retry = 0;
    if (!uploadsPerUser_.Take(user, Now(), 60, options_.uploadsPerMinute, 1, &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        Fail(res, 429, "too many uploads; try again later");
        return false;
    }
    if (store_.UploadedBytes(user) + static_cast<int64_t>(bytes) > options_.uploadQuotaBytes) {
        Fail(res, 507, "upload quota used up");
        return false;
    }
    return true;
}

// Checks the cap of the whole store first and the hourly budget of the address second, so a full
// store costs the address nothing. Callers put it after their cheap checks, because a true result
// has already charged the bytes.
bool BackendService::StoreAllowed(const std::string& address, size_t bytes, httplib::Response& res) {
    const auto amount = static_cast<int64_t>(bytes);
    {
        std::lock_guard<std::mutex> lock(storedMutex_);
        // Counted again only when the running figure says the cap is near:
        // replaced data is added to it but frees its old room.
        if (storedBytes_ < 0 || storedBytes_ + amount > options_.storeCapBytes) storedBytes_ = store_.StoredBytes();
        if (storedBytes_ + amount > options_.storeCapBytes) {
            Fail(res, 507, "the store is full");
            return false;
        }
    }
    int64_t retry = 0;
    if (!bytesPerAddress_.Take(address, Now(), 3600, options_.addressUploadBytesPerHour, amount, &retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        Fail(res, 429, "too much uploaded from this address; try again later");
        return false;
    }
    std::lock_guard<std::mutex> lock(storedMutex_);
    // Added before the caller writes. If the caller then stores nothing, as with an upload that is
    // no picture, the figure runs ahead of the store until the recount near the cap corrects it.
    storedBytes_ += amount;
    return true;
}

// Shared by the device and the social sign-ins, so both draw on one allowance per address and
// minute.
bool BackendService::SessionAllowed(const std::string& address, httplib::Response& res) {
    int64_t retry = 0;
    if (sessionsPerAddress_.Take(address, Now(), 60, options_.sessionsPerMinute, 1, &retry)) return true;
    res.set_header("Retry-After", std::to_string(retry));
    Fail(res, 429, "too many new sessions; try again later");
    return false;
}

std::string BackendService::NewSessionFor(const std::string& user) {
    std::string id = RandomHex(16);
    store_.AddSession(id, user, Now());
    return id;
}

json BackendService::TopItem(const ContestEntry& e, int place) const {
    return json{{"playerId", e.playerId}, {"fayId", e.fayId}, {"heartsCount", e.hearts},
                {"place", place},         {"nickname", e.nickname}};
}

// The start belongs to the contest and the end does not. A missing date stands for second 0, so a
// contest without dates is not running and counts as ended for rewards.
bool BackendService::ContestRunning() const {
    int64_t now = Now();
    return now >= ParseUtc(contest_.value("dateStart", "1970-01-01T00:00:00Z")) &&
           now < ParseUtc(contest_.value("dateEnd", "1970-01-01T00:00:00Z"));
}

// Answers for users without an entry too, with zeros and isContest false. The time is read once,
// so that anyContest and isExpired cannot contradict each other within one reply.
json BackendService::ContestState(const std::string& user) {
    int64_t now = Now();
    int64_t start = ParseUtc(contest_.value("dateStart", "1970-01-01T00:00:00Z"));
    int64_t end = ParseUtc(contest_.value("dateEnd", "1970-01-01T00:00:00Z"));
    json item = {{"playerId", 0}, {"fayId", 0}, {"heartsCount", 0}, {"place", 0}, {"isContest", false},
                 {"anyContest", now >= start && now < end}, {"isExpired", now >= end}, {"nickname", store_.Nickname(user)}};
    for (const char* key : {"ContestName", "ContestAppName", "ContestDesc", "ContestData", "dateStart",
                            "dateRegisterEnd", "dateEnd"})
        item[key] = contest_.value(key, "");
    // The shared pointer is held for the whole loop, so the ranking stays alive even if the store
    // makes a new one meanwhile. A place is the index plus one.
    auto shared = store_.Ranking();
    const auto& ranking = *shared;
    for (size_t i = 0; i < ranking.size(); ++i) {
        if (ranking[i].user != user) continue;
        item["playerId"] = ranking[i].playerId;
        item["fayId"] = ranking[i].fayId;
        item["heartsCount"] = ranking[i].hearts;
        item["place"] = static_cast<int>(i + 1);
        item["isContest"] = true;
    }
    return item;
}

// With claim false this is a preview that stores nothing; with claim true the prize is fixed in
// the store. Before the end, or for a user without an entry, the answer is place 0 with no data,
// which getAllReward turns into an empty list.
json BackendService::RewardFor(const std::string& user, bool claim) {
    json none = {{"place", 0}, {"rewardData", ""}};
    int64_t end = ParseUtc(contest_.value("dateEnd", "1970-01-01T00:00:00Z"));
    const std::string contestName = contest_.value("ContestAppName", "");
    if (Now() < end) return none;
    // Once claimed, the same prize answers every later claim.
    if (auto known = store_.ClaimedReward(user, contestName)) return json{{"place", known->place}, {"rewardData", known->data}};
    auto shared = store_.Ranking();
    const auto& ranking = *shared;
    for (size_t i = 0; i < ranking.size(); ++i) {
        if (ranking[i].user != user) continue;
        int place = static_cast<int>(i + 1);
        auto rewards = contest_.value("rewards", json::object());
        // Prizes are keyed by the place as text, with "default" for the others: given {"1": "A",
        // "default": "B"}, place 1 gets A and place 4 gets B. Without a default the data is empty.
        std::string data = rewards.value(std::to_string(place), rewards.value("default", ""));
        if (!claim) return json{{"place", place}, {"rewardData", data}};
        // The reply is built from what the store returns and not from the values worked out above,
        // so it shows the prize as kept.
        auto kept = store_.ClaimReward(user, contestName, {place, data});
        return json{{"place", kept.place}, {"rewardData", kept.data}};
    }
    return none;
}

void BackendService::SocialSignIn(const std::string& provider, const httplib::Request& req, httplib::Response& res) {
    auto body = json::parse(req.body, nullptr, false);
    // A body that does not parse is not an object, so it is refused here too. The null default
    // makes a missing member fail the string test just like one of the wrong type.
    if (!body.is_object() || !body.value("id", json()).is_string() || !body.value("access_token", json()).is_string())
        return Fail(res, 400, "expected id and access_token");
    std::string socialId = body["id"];
    std::string token = body["access_token"];
    if (socialId.empty() || token.empty() || !PlainText(socialId, 256)) return Fail(res, 400, "expected id and access_token");
    // Comes after the shape checks, so a malformed body does not use up the address's allowance,
    // and before the lookups and the new account.
    if (!SessionAllowed(req.remote_addr, res)) return;
    // Nothing here can ask the provider about the token, so an account is
    // bound to the token it was first opened with; a different one is refused.
    std::string tokenHash = Sha256Hex(provider + ":" + token);
    std::string account;
    if (auto known = store_.Social(provider, socialId)) {
        // Both hashes come from Sha256Hex and have 64 characters, so the length of one serves for
        // both. The provider is part of the hashed text, so the same token under two providers
        // gives different hashes.
        if (CRYPTO_memcmp(known->tokenHash.data(), tokenHash.data(), tokenHash.size()) != 0)
            return Fail(res, 401, "sign-in refused");
        account = known->account;
    } else {
        // The account id is random and not derived from the social id, so it tells nothing about
        // it.
        account = GuidFromHex(RandomHex(16));
        store_.AddSocial(provider, socialId, {account, tokenHash});
    }
    // The session belongs to the social account, not to the user whose session signed this
    // request. From here on the client has to sign with the new session id.
    Reply(res, 200, json{{"id", account}, {"sessionId", NewSessionFor(account)}});
}

void BackendService::Register(GuardedServer& server) {
    using Req = httplib::Request;
    using Res = httplib::Response;
    // Tells the server before dispatch which requests belong on the pool. The routes marked OnPool
    // are the ones that write to the store, one of which also unpacks pictures; a path without a
    // route answers false.
    server.SetRunsOnPool([this](const std::string& method, const std::string& path) {
        const RouteEntry* route = FindRoute(method, path);
        return route && route->runs == Runs::OnPool;
    });
    server.set_pre_routing_handler([this](const Req& req, Res& res) { return PreRoute(req, res); });
    server.set_error_handler([](const Req&, Res& res) {
        // A body cut off at the limit reads as a bad request to httplib.
        if (GuardedServer::BodyTooLarge()) res.status = 413;
        // Only replies without a body are filled in, so the messages written by Fail in the
        // handlers reach the client unchanged.
        if (res.body.empty()) Fail(res, res.status, res.status == 413 ? "body too large" : "request refused");
    });

    // --- content ---
    Route(server, "GET", "/games/content", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto id = req.get_param_value("id");
        // A language's own list replaces the seed list for that id as a whole. An id known to
        // neither gives an empty array rather than a 404.
        if (const json* media = Media(req, "content"); media && media->contains(id)) return Reply(res, 200, (*media)[id]);
        // The contains test must stay: operator[] on a json that is not const adds a missing key,
        // which would change content_ while other threads read it.
        Reply(res, 200, content_.contains(id) ? content_[id] : json::array());
    });
    Route(server, "GET", "/movies/content", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto category = req.get_param_value("category");
        Reply(res, 200, movies_.contains(category) ? movies_[category] : json::array());
    });
    Route(server, "GET", "/news", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        if (const json* media = Media(req, "news")) return Reply(res, 200, *media);
        Reply(res, 200, news_);
    });
    Route(server, "GET", "/version", Signing::Device, [this](const Req&, Res& res, const std::string&) {
        Reply(res, 200, version_);
    });
    Route(server, "GET", R"(/image/(-?\d+))", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        // The pattern lets through numbers of any length, so ParseId may still refuse one; that is
        // answered as an unknown image.
        auto id = ParseId(req.matches[1]);
        auto it = id ? imageFiles_.find(*id) : imageFiles_.end();
        if (it == imageFiles_.end()) return Fail(res, 404, "no such image");
        Reply(res, 200, json{{"id", *id}, {"url", options_.publicBase + "/files/images/" + it->second}});
    });
    Route(server, "GET", R"(/video/(-?\d+))", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto id = ParseId(req.matches[1]);
        auto it = id ? videoFiles_.find(*id) : videoFiles_.end();
        if (it == videoFiles_.end()) return Fail(res, 404, "no such video");
        Reply(res, 200, json{{"id", *id}, {"url", options_.publicBase + "/files/videos/" + it->second}});
    });
    Route(server, "GET", R"(/postimage/(-?\d+))", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto id = ParseId(req.matches[1]);
        if (!id || !store_.Image(*id)) return Fail(res, 404, "no such image");
        Reply(res, 200, json{{"id", *id}, {"url", options_.publicBase + "/files/postimages/" + std::to_string(*id)}});
    });
    Route(server, "POST", "/postimage", Signing::Device, [this](const Req& req, Res& res, const std::string& user) {
        // The checks go from cheap to costly: form, size, the user's allowance, the store and
        // address budgets, then decoding. Each step that fails has written its own reply, so the
        // handler just returns.
        if (!req.is_multipart_form_data() || !req.has_file("imageData")) return Fail(res, 400, "expected imageData");
        auto file = req.get_file_value("imageData");
        if (file.content.size() > options_.maxUploadBytes) return Fail(res, 413, "picture too large");
        // Every limit is checked before the picture is unpacked: that is the costly part.
        if (!UploadAllowed(user, file.content.size(), res)) return;
        if (!StoreAllowed(req.remote_addr, file.content.size(), res)) return;
        std::string type;
        if (!IsPicture(file.content, options_.maxPictureSide, type, decodeMutex_, decodeFree_, decoding_,
                       std::max(1, options_.concurrentDecodes)))
            return Fail(res, 415, "not a PNG or JPEG picture");
        int id = store_.AddImage(user, type, file.content);
        Reply(res, 200, json{{"imageId", id}});
    }, Runs::OnPool);

    // --- sessions and the account ---
    Route(server, "POST", "/auth/xuser", Signing::Device, [this](const Req& req, Res& res, const std::string& user) {
        auto body = json::parse(req.body, nullptr, false);
        // The id in the body has to be a text equal to the X-User that was signed; a number with
        // the same digits is refused.
        if (!body.is_object() || body.value("id", json()) != json(user)) return Fail(res, 400, "id does not match X-User");
        if (!SessionAllowed(req.remote_addr, res)) return;
        Reply(res, 200, json{{"id", user}, {"sessionId", NewSessionFor(user)}});
    }, Runs::OnPool);
    Route(server, "POST", "/auth/facebook", Signing::Session, [this](const Req& req, Res& res, const std::string&) {
        SocialSignIn("facebook", req, res);
    }, Runs::OnPool);
    Route(server, "POST", "/auth/apple", Signing::Session, [this](const Req& req, Res& res, const std::string&) {
        SocialSignIn("apple", req, res);
    }, Runs::OnPool);
    Route(server, "GET", "/user", Signing::Session, [this](const Req&, Res& res, const std::string& user) {
        Reply(res, 200, json{{"nickname", store_.Nickname(user)}});
    });
    Route(server, "PUT", "/user", Signing::Session, [this](const Req& req, Res& res, const std::string& user) {
        auto body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.value("nickname", json()).is_string()) return Fail(res, 400, "expected nickname");
        std::string nickname = body["nickname"];
        if (nickname.empty() || !PlainText(nickname, 64)) return Fail(res, 400, "bad nickname");
        store_.SetNickname(user, nickname);
        Reply(res, 200, json{{"nickname", store_.Nickname(user)}});
    }, Runs::OnPool);
    Route(server, "GET", "/data", Signing::Session, [this](const Req&, Res& res, const std::string& user) {
        auto data = store_.UserData(user);
        // An empty map goes out as "[]", as the client expects of this service.
        Reply(res, 200, data.empty() ? json::array() : json(data));
    });
    Route(server, "PUT", "/userdata", Signing::Session, [this](const Req& req, Res& res, const std::string& user) {
        auto body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return Fail(res, 400, "expected an object of texts");
        // The whole map is built before anything is stored, so one value that is not a text
        // refuses the request and leaves the old data in place.
        std::map<std::string, std::string> data;
        for (auto& [k, v] : body.items()) {
            if (!v.is_string()) return Fail(res, 400, "expected an object of texts");
            data[k] = v.get<std::string>();
        }
        // Charged by the size of the JSON body, which is somewhat more than the texts in it.
        if (!StoreAllowed(req.remote_addr, req.body.size(), res)) return;
        store_.ReplaceUserData(user, data);
        Reply(res, 200, json::object());
    }, Runs::OnPool);

    // --- the fashion contest ---
    Route(server, "GET", "/fashionContest/isContest", Signing::Device,
          [this](const Req&, Res& res, const std::string& user) { Reply(res, 200, ContestState(user)); });
    Route(server, "PUT", "/fashionContest/start", Signing::Device, [this](const Req& req, Res& res, const std::string& user) {
        auto state = ContestState(user);
        // Refused before the body is parsed. The same running test is repeated for likes, so
        // neither entries nor hearts change outside the contest.
        if (!state["anyContest"].get<bool>()) return Fail(res, 409, "no contest is running");
        auto body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.value("fashionData", json()).is_string()) return Fail(res, 400, "expected a look");
        constexpr int kIntMax = std::numeric_limits<int>::max();
        constexpr int kIntMin = std::numeric_limits<int>::min();
        auto fayId = IntMember(body, "fayId", 0, kIntMin, kIntMax);
        auto startHearts = IntMember(body, "startHearts", 0, kIntMin, kIntMax);
        auto imageId = IntMember(body, "imageId", 0, kIntMin, kIntMax);
        if (!fayId || !startHearts || !imageId)
            return Fail(res, 400, "fayId, startHearts and imageId must be whole numbers in range");
        ContestEntry e;
        e.user = user;
        e.fayId = *fayId;
        e.fashionData = body["fashionData"];
        // Hearts brought along count, but never more than a player can hold.
        e.startHearts = std::clamp(*startHearts, 0, options_.maxStartHearts);
        // With a maximum of 100, startHearts of 250 counts as 100 and -5 as 0. The score of the
        // entry sent to the store starts from that figure.
        e.hearts = e.startHearts;
        e.imageId = *imageId;
        e.nickname = store_.Nickname(user);
        if (e.fashionData.size() > 256 * 1024) return Fail(res, 413, "look too large");
        // imageId 0 stands for a look without a picture; another id must already be in the store,
        // so the picture is uploaded before the contest is entered.
        if (e.imageId != 0 && !store_.Image(e.imageId)) return Fail(res, 400, "unknown picture");
        // Last of the checks, since it charges the address: a look refused above costs nothing.
        if (!StoreAllowed(req.remote_addr, e.fashionData.size(), res)) return;
        store_.UpsertEntry(e);
        Reply(res, 200, json::object());
    }, Runs::OnPool);
    Route(server, "GET", "/fashionContest/top", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto shared = store_.Ranking();
        const auto& ranking = *shared;
        size_t count = ranking.size();
        if (req.has_param("count")) {
            auto n = ParseId(req.get_param_value("count"));
            if (!n) return Fail(res, 400, "bad count");
            // With 5 entries, count=3 gives 3, count=9 gives 5 and count=0 an empty list. A
            // negative count leaves the whole list, like no count at all.
            if (*n >= 0) count = std::min(count, static_cast<size_t>(*n));
        }
        // The whole list is written once per change of the entries, not once per player asking.
        const bool whole = count == ranking.size();
        if (whole) {
            std::lock_guard<std::mutex> lock(topMutex_);
            // The cached text holds only for the very ranking object it was written from. topFor_
            // does not keep that object alive; once it is gone, lock() gives null and the text is
            // written anew.
            if (topFor_.lock() == shared) {
                res.status = 200;
                res.set_content(topText_, "application/json");
                return;
            }
        }
        // Built outside topMutex_, so other players are not held up. Two threads may write the
        // same text at once, which costs time but gives the same result.
        json list = json::array();
        for (size_t i = 0; i < count; ++i) list.push_back(TopItem(ranking[i], static_cast<int>(i + 1)));
        std::string text = list.dump();
        if (whole) {
            std::lock_guard<std::mutex> lock(topMutex_);
            topFor_ = shared;
            topText_ = text;
        }
        res.status = 200;
        res.set_content(text, "application/json");
    });
    // A like answers once: the same signed request sent again (a retry after a
    // lost answer) gets the first answer and counts nothing more. Likes count
    // only while the contest runs.
    auto like = [this](const Req& req, Res& res, const std::string& user, const std::function<std::optional<int>()>& count,
                       const std::function<std::optional<ContestEntry>()> entryOf) {
        // The playerId has to be part of the key. The signature covers the path but not the query,
        // so likes for players 5 and 6 with the same timestamp carry the same X-Sign and would
        // otherwise pass for one request.
        const std::string request = req.method + " " + req.path + "?" + req.get_param_value("playerId") + " " +
                                    req.get_header_value("X-Timestamp") + " " + req.get_header_value("X-Sign");
        std::string reply = store_.AnswerOnce(user, request, Now(), options_.timestampWindow, [&] {
            std::optional<int> hearts = ContestRunning() ? count() : std::nullopt;
            // Read after the like was counted. When the like was not accepted, heartsCount shows
            // the entry's present hearts, or 0 when there is no entry.
            auto entry = entryOf();
            json out = {{"likeAccepted", hearts.has_value()}, {"heartsCount", hearts ? *hearts : entry ? entry->hearts : 0},
                        {"timestamp", Now()}};
            return out.dump();
        });
        res.status = 200;
        res.set_content(reply, "application/json");
    };
    Route(server, "GET", "/fashionContest/likeSelf", Signing::Device,
          [this, like](const Req& req, Res& res, const std::string& user) {
              like(req, res, user,
                   [&]() -> std::optional<int> {
                       auto entry = store_.EntryOfUser(user);
                       // A user who has not entered the contest gets no value here, which goes out
                       // as likeAccepted false and not as an error.
                       return entry ? store_.AddHeart(entry->playerId) : std::nullopt;
                   },
                   [&] { return store_.EntryOfUser(user); });
          }, Runs::OnPool);
    // Another player's entry: within the liker's budget, and once per entry per cool-down.
    Route(server, "GET", "/fashionContest/like", Signing::Device, [this, like](const Req& req, Res& res, const std::string& user) {
        auto id = ParseId(req.get_param_value("playerId"));
        // Checked before the like helper runs, because both lambdas below dereference id.
        if (!id) return Fail(res, 400, "bad playerId");
        like(req, res, user, [&] { return store_.Like(user, *id, Now(), options_.likes); },
             [&] { return store_.EntryById(*id); });
    }, Runs::OnPool);
    Route(server, "GET", "/fashionContest/myId", Signing::Device, [this](const Req&, Res& res, const std::string& user) {
        auto entry = store_.EntryOfUser(user);
        Reply(res, 200, json{{"playerId", entry ? entry->playerId : 0}});
    });
    Route(server, "GET", "/fashionContest/getReward", Signing::Device,
          [this](const Req&, Res& res, const std::string& user) { Reply(res, 200, RewardFor(user, true)); },
          Runs::OnPool);
    Route(server, "GET", "/fashionContest/getAllReward", Signing::Device,
          [this](const Req&, Res& res, const std::string& user) {
              auto reward = RewardFor(user, false);
              // Place 0 is RewardFor's sign for no prize, so the client gets a list with one
              // element or an empty one.
              Reply(res, 200, reward["place"].get<int>() > 0 ? json::array({reward}) : json::array());
          });
    Route(server, "GET", "/fashionContest/stats", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto id = ParseId(req.get_param_value("playerId"));
        if (!id) return Fail(res, 400, "bad playerId");
        auto entry = store_.EntryById(*id);
        if (!entry) return Fail(res, 404, "no such entry");
        Reply(res, 200, json{{"place", store_.PlaceOf(*entry)}, {"heartsCount", entry->hearts}, {"imageId", entry->imageId}});
    });
    Route(server, "GET", "/fashionContest/appearance", Signing::Device, [this](const Req& req, Res& res, const std::string&) {
        auto id = ParseId(req.get_param_value("playerId"));
        // A malformed id and an unknown one both answer 404 here, while stats answers 400 to the
        // first.
        auto entry = id ? store_.EntryById(*id) : std::nullopt;
        if (!entry) return Fail(res, 404, "no such entry");
        Reply(res, 200, json{{"fayId", entry->fayId}, {"fashionData", entry->fashionData},
                             {"startHearts", entry->startHearts}, {"imageId", entry->imageId}});
    });

    // --- the files behind the URLs: plain downloads, unsigned like any CDN ---
    server.Get(R"(/files/images/(\d+)\.(png|jpg|jpeg))", [this](const Req& req, Res& res) {
        auto id = ParseId(req.matches[1]);
        auto it = id ? imageFiles_.find(*id) : imageFiles_.end();
        // The requested name must equal the seed file's name: if image 7 is "7.png", then "7.jpg"
        // and "007.png" are not found. The path read below is built from the name in the map, not
        // from the request.
        if (it == imageFiles_.end() || it->second != req.matches[1].str() + "." + req.matches[2].str())
            return Fail(res, 404, "not found");
        res.set_content(ReadFile(fs::path(options_.seedDir) / "images" / it->second), ContentTypeOf(it->second));
    });
    server.Get(R"(/files/videos/(\d+)\.mp4)", [this](const Req& req, Res& res) {
        auto id = ParseId(req.matches[1]);
        auto it = id ? videoFiles_.find(*id) : videoFiles_.end();
        if (it == videoFiles_.end()) return Fail(res, 404, "not found");
        res.set_content(ReadFile(fs::path(options_.seedDir) / "videos" / it->second), "video/mp4");
    });
    server.Get(R"(/files/postimages/(\d+))", [this](const Req& req, Res& res) {
        auto id = ParseId(req.matches[1]);
        // Seeded contest pictures and uploads come from the same place in the store, with the
        // content type saved beside the data. An id of more than nine digits is answered as not
        // found.
        auto image = id ? store_.Image(*id) : std::nullopt;
        if (!image) return Fail(res, 404, "not found");
        res.set_content(image->data, image->contentType);
    });
}

}  // namespace LumoraBackend

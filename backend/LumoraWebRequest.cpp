/*
 * Signs and sends the game's backend requests and turns the replies into typed values. A public
 * call builds an address, a sign path and headers; SendRequest then starts RequestRoutine, which
 * awaits the transfer and calls the success or the error callback. Decoded and Warned wrap those
 * callbacks to parse JSON and log failures. OnCreate has to run first, since addresses and headers
 * are built from the members it fills. The list routines ask for one picture or video address at a
 * time and test that the client still exists before each request. Game lists are kept in memory by
 * id, video addresses in PrefsData.
 */
#include "backend/LumoraWebRequest.h"

// The plain SHA-256 functions need none of OpenSSL's provider set-up, which
// costs the first signed request milliseconds on the main thread; they are
// only marked deprecated in favour of the provider interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "backend/LumoraConfig.h"
#include "backend/UnixTime.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/web/WebRequest.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "online/FacebookController.h"
#include "online/SignInWithAppleController.h"

namespace Project::Utils {
namespace {

// Changing this text would make an installed app miss its stored value and generate a new UDID.
constexpr const char* kUdidKey = "LumoraUDID";

// Writes two lowercase digits per byte, high half first, so 0x4F becomes "4f" and n bytes give 2n
// characters.
std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// A random (version 4) GUID in its 36-character lowercase form.
std::string NewGuid() {
    unsigned char b[16];
    // RAND_bytes returns 1 on success; on any other result the whole buffer is filled from the
    // engine's generator, so a GUID comes out either way.
    if (RAND_bytes(b, sizeof b) != 1) {
        for (auto& x : b) x = static_cast<unsigned char>(Engine::Random::Range(0, 256));
    }
    // The high half of byte 6 becomes 4, the version: 0xB7 & 0x0F is 0x07, and | 0x40 makes it
    // 0x47. The third group of the text therefore starts with "4".
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become 10, the variant: 0xF3 & 0x3F is 0x33, and | 0x80 makes it
    // 0xB3. The fourth group therefore starts with 8, 9, a or b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    std::string h = Hex(b, sizeof b);
    // Sixteen bytes give 32 digits; cuts at 8, 12, 16 and 20 form groups of 8-4-4-4-12, and the
    // four hyphens bring the length to 36.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string Timestamp() { return std::to_string(UnixTime::ToUnixTime(DateTime::UtcNow())); }

// A decimal int from a data value; anything else is a reply we cannot use.
int ParseDecimal(const std::string& text, const char* key) {
    // i is where the digits begin: 1 after a sign, otherwise 0. Empty text and a lone "-" both
    // leave i equal to the size, which the next test refuses.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    // At most nine digits pass, so the largest value is 999999999, which fits a 32-bit int, and
    // std::stoi cannot overflow. Leading zeros count too: "0000000012" has ten digits and is
    // refused.
    if (i == text.size() || text.size() - i > 9) throw JsonError(std::string(key) + " is not a decimal number");
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') throw JsonError(std::string(key) + " is not a decimal number");
    return std::stoi(text);
}

// Reads the reply with parse, then hands the value to onSuccess. A reply that
// is not the expected JSON goes to the error callback instead; a failure
// inside onSuccess itself is the caller's and never turns into a second callback.
template <class T>
LumoraWebRequest::BytesCallback Decoded(std::function<T(const std::string&)> parse, std::function<void(T)> onSuccess,
                                        LumoraWebRequest::ErrorCallback onError) {
    // Takes the caller's bare onError, not one wrapped by Warned: this path logs its own warning,
    // and a wrapped callback would log the same failure twice.
    return [parse = std::move(parse), onSuccess = std::move(onSuccess), onError](const std::string& bytes) {
        // The optional lets the value be built inside the try and used after it, without T needing
        // a default constructor.
        std::optional<T> value;
        try {
            value.emplace(parse(bytes));
        } catch (const JsonError&) {
            const std::string error = "Unexpected reply from the backend";
            Engine::Log::Warning("error = " + error);
            if (onError) onError(error);
            return;
        }
        if (onSuccess) onSuccess(std::move(*value));
    };
}

// Names one plain function per T, so the calls below can pass it to Decoded instead of each
// writing a lambda.
template <class T>
T ReadAs(const std::string& bytes) {
    return JSON::Read<T>(bytes);
}

// Covers requests that failed in transfer; replies that arrive but cannot be read are handled by
// Decoded. The warning is logged even when the caller gave no callback.
LumoraWebRequest::ErrorCallback Warned(LumoraWebRequest::ErrorCallback onError) {
    return [onError](const std::string& error) {
        Engine::Log::Warning("error = " + error);
        if (onError) onError(error);
    };
}

}  // namespace

// The settings are copied once, so a later change to the file or the environment does not reach a
// client that already exists. GetUDID has to run before the first request, because the UDID goes
// into X-User and into GetSign's hash.
void LumoraWebRequest::OnCreate() {
    auto config = Core::LumoraConfig::Load();
    URL = config.url;
    Application = config.application;
    AUTH_SECRET = config.authSecret;
    GetUDID();
    PLATFORM = "google";
}

// Returns nothing but fills the UDID member, from the store if the key is there, otherwise with a
// new GUID that is stored at once. The same id is thus sent after a restart for as long as the
// store keeps the key.
void LumoraWebRequest::GetUDID() {
    if (Engine::SettingsStore::HasKey(kUdidKey)) {
        UDID = Engine::SettingsStore::GetString(kUdidKey);
        return;
    }
    UDID = NewGuid();
    Engine::SettingsStore::SetString(kUdidKey, UDID);
    // Handed to the store's thread at once; start-up does not wait for the disk.
    Engine::SettingsStore::Commit();
}

// The backend answers in the player's language.
std::string LumoraWebRequest::curLocale() {
    auto* localization = App::Localization::Instance();
    return localization ? localization->Locale() : App::Localization::EnglishLocale;
}

// The result is 64 characters: 32 digest bytes at two digits each. The length is passed along with
// the data, so a zero byte inside text is hashed like any other.
std::string LumoraWebRequest::GetHashSha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, text.data(), text.size());
    SHA256_Final(digest, &context);
    return Hex(digest, sizeof digest);
}

// url is the short sign path, not the full address. For GetNews the hashed text is "news", the
// UDID, the timestamp and the secret, in that order with nothing between them; a changed order
// gives a different hash.
std::string LumoraWebRequest::GetSign(const std::string& url, const std::string& timestamp) {
    return GetHashSha256(url + UDID + timestamp + AUTH_SECRET);
}

// The session takes the UDID's place, and the body stands between timestamp and secret. The
// callers here pass an empty body, which adds nothing to the hashed text.
std::string LumoraWebRequest::GetSignNew(const std::string& url, const std::string& timestamp,
                                         const std::string& session, const std::string& body) {
    return GetHashSha256(url + session + timestamp + body + AUTH_SECRET);
}

HeaderMap LumoraWebRequest::GetHeaderData(const std::string& signUrl) {
    // Taken once and used for both X-Timestamp and X-Sign. Two calls to Timestamp could return
    // different values, and the signature would then not match the time sent beside it.
    std::string ts = Timestamp();
    return {{"X-Platform", PLATFORM},
            {"X-User", UDID},
            {"X-Application", Application},
            {"X-Timestamp", ts},
            {"X-Sign", GetSign(signUrl, ts)}};
}

// Sends X-Session where GetHeaderData sends X-User, in step with GetSignNew, which hashes the
// session and not the UDID. The headers and the hash have to name the same identity, so change
// both functions together.
HeaderMap LumoraWebRequest::GetHeaderDataNew(const std::string& signUrl, const std::string& session,
                                             const std::string& body) {
    std::string ts = Timestamp();
    return {{"X-Platform", PLATFORM},
            {"X-Session", session},
            {"X-Application", Application},
            {"X-Timestamp", ts},
            {"X-Sign", GetSignNew(signUrl, ts, session, body)}};
}

// Keeps letters, digits and - _ . ~ and percent-encodes every other byte: a space becomes %20, and
// the two UTF-8 bytes of "é" become %C3%A9. Use it on a single query value; a whole address would
// lose its slashes and its question mark.
std::string LumoraWebRequest::Escape(const std::string& value) {
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up print as two digits. As a signed
    // char, 0xC3 would widen to a negative int, print as FFFFFFC3 and be cut to %FF by the small
    // buffer.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // Exactly enough for the percent sign, two digits and the closing zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// --- the request routine ---

void LumoraWebRequest::SendRequest(const std::string& method, const std::string& fullUrl, const HeaderMap& headerData,
                                   BytesCallback successCallback, ErrorCallback errorCallback,
                                   const std::string& jsonData, const std::string& data) {
    // The callbacks are copied into the routine, not moved, because the fallback below still needs
    // errorCallback. Both parts of its test matter: a routine that ended at once is done too but
    // has already answered, and posting for it as well would call back twice.
    Engine::Coroutine running =
        StartCoroutine(RequestRoutine(method, fullUrl, headerData, successCallback, errorCallback, jsonData, data));
    // A client that cannot run routines still answers, once, on a later frame.
    if (running.IsDone() && !running.state()) {
        Engine::MainThread::Post([errorCallback] {
            if (errorCallback) errorCallback("Backend client is not active");
        });
    }
}

// The parameters are taken by value because the routine outlives the call that started it.
// References to the caller's texts and headers would dangle once the first await hands control
// back.
Engine::Routine LumoraWebRequest::RequestRoutine(std::string method, std::string fullUrl, HeaderMap headerData,
                                                 BytesCallback successCallback, ErrorCallback errorCallback,
                                                 std::string jsonData, std::string data) {
    Engine::WebRequest::Ptr request;
    // The method text selects how the request is built. Any text other than "get", "put" and
    // "post1", such as the "post_multipart" that PostImage passes, ends in the form upload.
    if (method == "get") {
        request = Engine::WebRequest::Get(fullUrl);
        request->SetRequestHeader("Content-Type", "application/json");
        request->SetRequestHeader("Content-Language", curLocale());
    } else if (method == "put") {
        request = Engine::WebRequest::Put(fullUrl, jsonData);
        request->SetRequestHeader("Content-Type", "application/json");
        request->SetRequestHeader("Content-Language", curLocale());
    } else if (method == "post1") {
        request = Engine::WebRequest::Post(fullUrl, jsonData);
        request->SetRequestHeader("Content-Type", "application/json");
        request->SetRequestHeader("accept", "application/json");
    } else {
        // The one branch that uses data instead of jsonData. No Content-Type is set here: a
        // multipart type has to name the boundary between the parts, and this routine does not
        // know it. The part's file name and type are fixed, whatever bytes are passed.
        request = Engine::WebRequest::PostForm(fullUrl, {{"imageData", data, "screenShot.png", "image/png"}});
        request->SetRequestHeader("accept", "application/json");
    }
    for (auto& [name, value] : headerData) request->SetRequestHeader(name, value);
    request->SetTimeout(RequestTimeoutSeconds);

    // Headers and timeout have to be in place by now. Keeping the operation in a named local
    // stores it in the coroutine frame, so it lives until the routine is resumed.
    std::shared_ptr<Engine::AsyncOperation> sent = request->Send();
    co_await sent;

    // Just the number is logged: this routine also carries session and account replies, whose text
    // has to stay out of the log.
    Engine::Log::Info("Status Code: " + std::to_string(request->responseCode()));
    // One of the two callbacks is called per finished request, if it was given. Success hands over
    // the raw bytes; reading them is left to the callback.
    if (request->result() == Engine::WebResult::Success) {
        if (successCallback) successCallback(request->bytes());
    } else {
        if (errorCallback) errorCallback(request->error());
    }
}

// path is appended to the base URL and starts with "/", while signPath has no leading slash and no
// query. GetGameById, for example, asks for "/games/content?id=..." and signs "games/content".
void LumoraWebRequest::Get(const std::string& path, const std::string& signPath, BytesCallback onSuccess,
                           ErrorCallback onError) {
    SendRequest("get", URL + path, GetHeaderData(signPath), std::move(onSuccess), std::move(onError));
}

// The session counterpart of Get. A get request has no body, so the empty text is what goes into
// the signature.
void LumoraWebRequest::GetSigned(const std::string& path, const std::string& signPath, const std::string& session,
                                 BytesCallback onSuccess, ErrorCallback onError) {
    SendRequest("get", URL + path, GetHeaderDataNew(signPath, session, ""), std::move(onSuccess), std::move(onError));
}

// --- content lists ---

std::vector<GamesItem> LumoraWebRequest::CompleteGamesItems(const JsonValue& reply) {
    // Runs as the parse step of GetGameById, so a JsonError thrown here, ParseDecimal's included,
    // rejects the whole list and reaches the caller as a single error.
    if (!reply.is_array()) throw JsonError("a content list is an array");
    std::vector<GamesItem> items;
    for (const JsonValue& raw : reply) {
        GamesItem item = JSON::FromValue<GamesItem>(raw);
        // Emptied first, so that with the one push further down each item leaves with exactly one
        // GamesImageItem.
        item.imagesList.clear();
        // Gives a pointer into item.data, or null for a missing key, in which case the field keeps
        // what FromValue put there. The pointers are used up before item is moved into the list.
        auto text = [&](const char* key) -> const std::string* {
            auto it = item.data.find(key);
            return it == item.data.end() ? nullptr : &it->second;
        };
        if (auto* v = text("author")) item.author = *v;
        // The exact text "true" is required: "True" or "1" gives false.
        if (auto* v = text("showroom")) item.showroom = *v == "true";
        if (auto* v = text("horizontal")) item.horizontal = *v == "true";
        if (auto* v = text("LevelId")) item.LevelId = ParseDecimal(*v, "LevelId");
        if (auto* v = text("ShortDescription")) item.shortDescription = *v;
        if (auto* v = text("SectionID")) item.SectionID = ParseDecimal(*v, "SectionID");
        if (auto* v = text("ListID")) item.ListID = ParseDecimal(*v, "ListID");

        GamesImageItem pictures;
        // The reply's own member order decides which of several keys wins.
        auto images = raw.find("images");
        // Without an images object the loop is skipped, and pictures goes into the list with its
        // default values.
        if (images != raw.end() && images->is_object()) {
            for (auto& [key, value] : images->items()) {
                // A value that is not an integer counts as -1 and still overwrites an earlier id.
                // With "picture": 12 and "thumbnail": null, imageID becomes 12 and thumbnailID -1.
                int id = value.is_number_integer() ? value.get<int>() : -1;
                // Keys match by substring and the last match wins: "picture_1": 12 followed by
                // "picture_2": 15 leaves imageID at 15. The two tests are independent, so a key
                // holding both words sets both ids.
                if (key.find("picture") != std::string::npos) pictures.imageID = id;
                if (key.find("thumbnail") != std::string::npos) pictures.thumbnailID = id;
            }
        }
        item.imagesList.push_back(pictures);
        items.push_back(std::move(item));
    }
    return items;
}

void LumoraWebRequest::GetGameById(const std::string& id, std::function<void(std::vector<GamesItem>)> onSuccess,
                                   ErrorCallback onError, bool force) {
    auto kept = gameItemsById.find(id);
    // An empty list does not count as kept, so an id that had no content is asked for again on the
    // next call. With force set, even a filled entry is passed over and later replaced by the
    // reply.
    if (kept != gameItemsById.end() && !kept->second.empty() && !force) {
        // Runs inside the call itself, before GetGameById returns, whereas a fetched list arrives
        // later. Callers have to cope with both.
        if (onSuccess) onSuccess(kept->second);
        return;
    }
    Get("/games/content?id=" + Escape(id), "games/content",
        Decoded<std::vector<GamesItem>>([](const std::string& bytes) { return CompleteGamesItems(JSON::Parse(bytes)); },
                                         [id, onSuccess](std::vector<GamesItem> items) {
                                             // Stored before the callback, so a request for the
                                             // same id made from inside onSuccess finds the list;
                                             // it is copied because the next line moves items
                                             // away. The lambda does not capture this, so
                                             // gameItemsById has to stay static for it to compile.
                                             gameItemsById[id] = items;
                                             if (onSuccess) onSuccess(std::move(items));
                                         },
                                         onError),
        Warned(onError));
}

// Nothing is kept here, so each call asks the backend. GetVideoData can then fill in imageUrl and
// videoUrl on the items this delivers.
void LumoraWebRequest::GetMoviesContentById(const std::string& category,
                                            std::function<void(std::vector<MoviesContentItem>)> onSuccess,
                                            ErrorCallback onError) {
    Get("/movies/content?category=" + Escape(category), "movies/content",
        Decoded<std::vector<MoviesContentItem>>(ReadAs<std::vector<MoviesContentItem>>, onSuccess, onError),
        Warned(onError));
}

// Delivers the items as they were read; GetImageUrls can then add the picture addresses.
void LumoraWebRequest::GetNews(std::function<void(std::vector<NewsItem>)> onSuccess, ErrorCallback onError, bool) {
    // News are never kept, so every call asks.
    Get("/news", "news",
        Decoded<std::vector<NewsItem>>(ReadAs<std::vector<NewsItem>>, onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::GetVersion(std::function<void(VersionItem)> onSuccess, ErrorCallback onError) {
    Get("/version", "version",
        Decoded<VersionItem>(ReadAs<VersionItem>, onSuccess, onError),
        Warned(onError));
}

// --- pictures and videos ---

void LumoraWebRequest::GetImage(int id, BytesCallback onSuccess, ErrorCallback onError) {
    // One text serves both purposes: id 5 is requested as "/image/5" and signed as "image/5". The
    // bytes go to the caller undecoded; UrlRequest is the step that reads them as a URLItem.
    std::string path = "image/" + std::to_string(id);
    Get("/" + path, path, std::move(onSuccess), std::move(onError));
}

void LumoraWebRequest::GetPostImage(int id, BytesCallback onSuccess, ErrorCallback onError) {
    std::string path = "postimage/" + std::to_string(id);
    Get("/" + path, path, std::move(onSuccess), std::move(onError));
}

// The query belongs to the address alone: id 7 is requested as "/video/7?mode=download" and signed
// as "video/7". Adding the query to the sign path would change the hash.
void LumoraWebRequest::GetVideo(int id, BytesCallback onSuccess, ErrorCallback onError) {
    std::string path = "video/" + std::to_string(id);
    Get("/" + path + "?mode=download", path, std::move(onSuccess), std::move(onError));
}

// Sends the request that fits kind and treats the reply as JSON describing the file, from which
// just the url is passed on.
void LumoraWebRequest::UrlRequest(const std::string& kind, int id, std::function<void(std::string)> onSuccess,
                                  ErrorCallback onError) {
    // VideoDataRoutine logs a failed video itself, with the error text, so a warning here would
    // repeat it.
    const bool logged = kind != "video";
    auto failed = [id, onError, logged](const std::string& error) {
        if (onError) onError(error);
        if (logged) Engine::Log::Warning("error Get ImageUrl image ID = " + std::to_string(id));
    };
    // Holds its own copy of failed, so a reply that arrives but cannot be read ends exactly like a
    // request that failed.
    auto succeeded = [onSuccess, failed](const std::string& bytes) {
        URLItem item;
        try {
            item = JSON::Read<URLItem>(bytes);
        } catch (const JsonError&) {
            failed("Unexpected reply from the backend");
            return;
        }
        // Outside the try on purpose: a JsonError thrown by the caller's own code must not be
        // reported as a bad reply, which would call back a second time.
        if (onSuccess) onSuccess(item.url);
    };
    // Any kind other than "image" and "postimage" is handled as a video.
    if (kind == "image") GetImage(id, succeeded, failed);
    else if (kind == "postimage") GetPostImage(id, succeeded, failed);
    else GetVideo(id, succeeded, failed);
}

void LumoraWebRequest::GetImageUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError) {
    UrlRequest("image", id, std::move(onSuccess), std::move(onError));
}

void LumoraWebRequest::GetPostImageUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError) {
    UrlRequest("postimage", id, std::move(onSuccess), std::move(onError));
}

void LumoraWebRequest::GetVideoUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError) {
    UrlRequest("video", id, std::move(onSuccess), std::move(onError));
}

void LumoraWebRequest::PostImage(const std::string& postData, std::function<void(int)> onSuccess,
                                 ErrorCallback onError) {
    // Used for failed requests and for unreadable replies, so both are logged with the same prefix
    // before the caller hears of them.
    auto failed = [onError](const std::string& error) {
        Engine::Log::Warning("PostImage error = " + error);
        if (onError) onError(error);
    };
    // The picture travels in the last argument, data, and jsonData stays empty; RequestRoutine's
    // form branch reads data alone.
    SendRequest(
        "post_multipart", URL + "/postimage", GetHeaderData("postimage"),
        [onSuccess, failed](const std::string& bytes) {
            // The same reply type as for addresses, but here imageId is the field that is passed
            // on.
            URLItem item;
            try {
                item = JSON::Read<URLItem>(bytes);
            } catch (const JsonError&) {
                failed("Unexpected reply from the backend");
                return;
            }
            if (onSuccess) onSuccess(item.imageId);
        },
        failed, "", postData);
}

// --- whole lists, one request at a time ---

namespace {
// What one URL request left behind, shared with its callbacks.
struct UrlResult {
    // Set by either callback. The waiting routine polls this flag alone, so a failure has to set
    // it too, or the wait would not end.
    bool done = false;
    // True only when the success callback ran, which fills url in the same assignment.
    bool ok = false;
    std::string url;
};
}  // namespace

// The error callback is unnamed because failures are not reported one by one: an item whose
// request fails stays in the list without a new address.
void LumoraWebRequest::GetImageUrls(std::vector<NewsItem> newsData, std::function<void(std::vector<NewsItem>)> onSuccess,
                                    ErrorCallback) {
    StartCoroutine(NewsImageUrlsRoutine(this, std::move(newsData), std::move(onSuccess)));
}

void LumoraWebRequest::GetImageUrls(std::vector<GamesItem> gamesData,
                                    std::function<void(std::vector<GamesItem>)> onSuccess, ErrorCallback) {
    StartCoroutine(GamesImageUrlsRoutine(this, std::move(gamesData), std::move(onSuccess)));
}

// Holds the client as a Ref because it may be destroyed while a request is awaited. In that case
// the routine ends at the next test of self, and onSuccess is not called.
Engine::Routine LumoraWebRequest::NewsImageUrlsRoutine(Engine::Ref<LumoraWebRequest> self, std::vector<NewsItem> news,
                                                       std::function<void(std::vector<NewsItem>)> onSuccess) {
    // One request at a time: the next item is started after the current one has answered. The
    // vector keeps its size throughout, so the reference to the item stays valid across the await.
    for (auto& item : news) {
        if (!self) co_return;
        // Each round gets a fresh result, owned jointly with the callbacks, so a late answer still
        // has somewhere to write even if the routine is gone.
        auto result = std::make_shared<UrlResult>();
        self->GetImageUrl(
            item.image, [result](std::string url) { *result = {true, true, std::move(url)}; },
            [result](const std::string&) { result->done = true; });
        auto finished = [result] { return result->done; };
        co_await Engine::WaitUntil(finished);
        // After a failure imageUrl keeps the value it came with. The list handed on therefore has
        // the same items in the same order as the one received.
        if (result->ok) item.imageUrl = result->url;
    }
    if (onSuccess) onSuccess(std::move(news));
}

Engine::Routine LumoraWebRequest::GamesImageUrlsRoutine(Engine::Ref<LumoraWebRequest> self, std::vector<GamesItem> games,
                                                        std::function<void(std::vector<GamesItem>)> onSuccess) {
    // A separate list, because items without an images object are dropped: of three items whose
    // second lacks one, two reach onSuccess.
    std::vector<GamesItem> out;
    for (size_t index = 0; index < games.size(); ++index) {
        GamesItem item = games[index];
        if (!item.images.is_object()) {
            Engine::Log::Info("item " + std::to_string(index) + " null ignore it");
            continue;
        }
        // Repeats part of what CompleteGamesItems does. LevelId, SectionID, ListID and
        // shortDescription are not touched and keep the values the item came with.
        item.imagesList.clear();
        if (auto it = item.data.find("author"); it != item.data.end()) item.author = it->second;
        if (auto it = item.data.find("showroom"); it != item.data.end()) item.showroom = it->second == "true";
        if (auto it = item.data.find("horizontal"); it != item.data.end()) item.horizontal = it->second == "true";
        GamesImageItem pictures;
        // Plain pairs in reply order: they are walked across awaits.
        std::vector<std::pair<std::string, int>> images;
        // Values that are not integers are logged and left out, whereas CompleteGamesItems records
        // them as -1.
        for (const auto& [key, value] : item.images.items()) {
            if (value.is_number_integer())
                images.emplace_back(key, value.get<int>());
            else
                Engine::Log::Warning("error Get ImageUrl image key = " + key);
        }
        for (size_t e = 0; e < images.size(); ++e) {
            // Tested for each picture and not once per item, since every pass through this loop
            // waits and the client may be gone afterwards.
            if (!self) co_return;
            const std::string key = images[e].first;
            const int id = images[e].second;
            auto result = std::make_shared<UrlResult>();
            self->GetImageUrl(
                id, [result](std::string url) { *result = {true, true, std::move(url)}; },
                [result](const std::string&) { result->done = true; });
            auto finished = [result] { return result->done; };
            co_await Engine::WaitUntil(finished);
            // Skipping the key leaves pictures as it was, so an earlier match survives, and an id
            // is stored only together with the address fetched for it.
            if (!result->ok) continue;
            if (key.find("picture") != std::string::npos) {
                pictures.imageID = id;
                pictures.imageUrl = result->url;
            }
            if (key.find("thumbnail") != std::string::npos) {
                pictures.thumbnailID = id;
                pictures.thumbnailUrl = result->url;
            }
        }
        // Pushed even when no key matched or no address came back, so an item that is kept has
        // exactly one entry.
        item.imagesList.push_back(pictures);
        out.push_back(std::move(item));
    }
    if (onSuccess) onSuccess(std::move(out));
}

// Works like the picture lists: the routine takes over the list, and single failures are logged or
// skipped without reaching the unnamed error callback.
void LumoraWebRequest::GetVideoData(std::vector<MoviesContentItem> movesData,
                                    std::function<void(std::vector<MoviesContentItem>)> onSuccess, ErrorCallback) {
    StartCoroutine(VideoDataRoutine(this, std::move(movesData), std::move(onSuccess)));
}

Engine::Routine LumoraWebRequest::VideoDataRoutine(Engine::Ref<LumoraWebRequest> self,
                                                   std::vector<MoviesContentItem> movies,
                                                   std::function<void(std::vector<MoviesContentItem>)> onSuccess) {
    // Each movie costs one request for its cover and a second one only when its video address is
    // not yet kept. Two movies, one of them known, make three requests.
    for (auto& movie : movies) {
        if (!self) co_return;
        auto cover = std::make_shared<UrlResult>();
        self->GetImageUrl(
            movie.image, [cover](std::string url) { *cover = {true, true, std::move(url)}; },
            [cover](const std::string&) { cover->done = true; });
        auto coverDone = [cover] { return cover->done; };
        co_await Engine::WaitUntil(coverDone);
        if (cover->ok) movie.imageUrl = cover->url;

        // A video's address is asked for once and then kept in the media prefs.
        auto& media = App::PrefsData::Instance()->MovesImages();
        // Null means no address is kept for this id. The text is copied out at once, with no await
        // in between during which the stored list could change. The cover address has already been
        // set, so moving on loses nothing.
        if (const URLItem* known = media.GetVideoById(movie.video)) {
            movie.videoUrl = known->url;
            continue;
        }
        // Needed again although the round began with the same test, because the cover request was
        // awaited in between.
        if (!self) co_return;
        auto video = std::make_shared<UrlResult>();
        // UrlResult has no field for the error text, so it is carried in a shared string of its
        // own, which the warning below reads.
        auto error = std::make_shared<std::string>();
        self->GetVideoUrl(
            movie.video, [video](std::string url) { *video = {true, true, std::move(url)}; },
            [video, error](const std::string& e) {
                *error = e;
                video->done = true;
            });
        auto videoDone = [video] { return video->done; };
        co_await Engine::WaitUntil(videoDone);
        // One failed video costs only its own videoUrl. Nothing is kept for it, so the next run
        // asks again.
        if (!video->ok) {
            Engine::Log::Warning("error Get VideoUrl video ID = " + std::to_string(movie.video) + " error = " + *error);
            continue;
        }
        movie.videoUrl = video->url;
        URLItem kept;
        kept.id = movie.video;
        kept.url = video->url;
        // Fetched anew instead of reusing media, which was obtained before the wait.
        auto& prefs = App::PrefsData::Instance()->MovesImages();
        prefs.VideoItems.push_back(kept);
        // Saved after each new address, so those already found are written even if the routine
        // ends early on a later movie.
        prefs.Save();
    }
    if (onSuccess) onSuccess(std::move(movies));
}

// --- sessions and the account (bodies and replies are never logged) ---

void LumoraWebRequest::GetSessionId(std::function<void(SessionIdItem)> onSuccess, ErrorCallback onError) {
    // No session exists yet, so this request identifies itself by the UDID, in the body as well as
    // in X-User, and is signed with GetSign.
    XUserItem body;
    body.id = UDID;
    SendRequest("post1", URL + "/auth/xuser", GetHeaderData("auth/xuser"),
                Decoded<SessionIdItem>(ReadAs<SessionIdItem>, onSuccess, onError),
                Warned(onError), JSON::Write(body));
}

void LumoraWebRequest::GetFacebookAuth(const std::string& sessionId, std::function<void(SessionIdItem)> onSuccess,
                                       ErrorCallback onError) {
    auto* facebook = App::FacebookController::Instance();
    // Without a logged-in account nothing is sent and neither callback runs, so callers must not
    // wait for an answer in that case.
    if (!facebook || !facebook->IsLoggedIn()) return;
    AuthFacebookItem body;
    body.id = facebook->GetUserID();
    body.access_token = facebook->GetUserToken();
    body.expiration_date = facebook->GetExpirationTime();
    // The body holds the Facebook account's data, while the session goes into the headers through
    // GetHeaderDataNew.
    SendRequest("post1", URL + "/auth/facebook", GetHeaderDataNew("auth/facebook", sessionId, ""),
                Decoded<SessionIdItem>(ReadAs<SessionIdItem>, onSuccess, onError),
                Warned(onError), JSON::Write(body));
}

void LumoraWebRequest::GetAppleAuth(const std::string& sessionId, std::function<void(SessionIdItem)> onSuccess,
                                    ErrorCallback onError) {
    using Apple = App::SignInWithAppleController;
    auto* apple = Apple::Instance();
    // As in GetFacebookAuth, this ends without a request or a callback. Being logged in is not
    // enough: a user id has to be present as well, since it becomes the body's id.
    if (!apple || !apple->IsLoggedIn() || !Apple::HasUserId()) return;
    AuthAppleItem body;
    body.id = Apple::GetUserId();
    body.access_token = Apple::GetIdentityToken();
    SendRequest("post1", URL + "/auth/apple", GetHeaderDataNew("auth/apple", sessionId, ""),
                Decoded<SessionIdItem>(ReadAs<SessionIdItem>, onSuccess, onError),
                Warned(onError), JSON::Write(body));
}

void LumoraWebRequest::GetUserNickName(const std::string& sessionId, std::function<void(NickNameItem)> onSuccess,
                                       ErrorCallback onError) {
    GetSigned("/user", "user", sessionId,
              Decoded<NickNameItem>(ReadAs<NickNameItem>, onSuccess, onError),
              Warned(onError));
}

void LumoraWebRequest::SetUserNickName(const std::string& sessionId, const std::string& nickname,
                                       std::function<void(NickNameItem)> onSuccess, ErrorCallback onError) {
    // The same type serves for request and reply. onSuccess receives the item read from the reply,
    // not this one.
    NickNameItem body;
    body.nickname = nickname;
    SendRequest("put", URL + "/user", GetHeaderDataNew("user", sessionId, ""),
                Decoded<NickNameItem>(ReadAs<NickNameItem>, onSuccess, onError),
                Warned(onError), JSON::Write(body));
}

void LumoraWebRequest::GetUserData(const std::string& sessionId,
                                   std::function<void(std::map<std::string, std::string>)> onSuccess,
                                   ErrorCallback onError) {
    GetSigned("/data", "data", sessionId,
              Decoded<std::map<std::string, std::string>>(
                  [](const std::string& bytes) {
                      // Logged before the text is parsed, so the line shows that bytes came in,
                      // not that they could be read.
                      Engine::Log::Info("GetUserData success");
                      // The backend writes an empty map as an empty array.
                      if (bytes == "[]") return std::map<std::string, std::string>();
                      return JSON::Read<std::map<std::string, std::string>>(bytes);
                  },
                  onSuccess, onError),
              Warned(onError));
}

void LumoraWebRequest::PutUserData(const std::string& sessionId, const std::map<std::string, std::string>& userData,
                                   std::function<void()> onSuccess, ErrorCallback onError) {
    // There is no Decoded here: any reply to a successful request counts as done, and its text is
    // ignored. Writing goes to "/userdata", while GetUserData reads from "/data", each with its
    // own sign path.
    SendRequest(
        "put", URL + "/userdata", GetHeaderDataNew("userdata", sessionId, ""),
        [onSuccess](const std::string&) {
            Engine::Log::Info("PutUserData success");
            if (onSuccess) onSuccess();
        },
        Warned(onError), JSON::Write(userData));
}

// --- the fashion contest ---

void LumoraWebRequest::GetFashionContestIsContest(std::function<void(App::FashionContestTopItem)> onSuccess,
                                                  ErrorCallback onError) {
    Get("/fashionContest/isContest", "fashionContest/isContest",
        Decoded<App::FashionContestTopItem>(
            [](const std::string& bytes) {
                auto state = JSON::Read<App::FashionContestTopItem>(bytes);
                // Called within the parse step, so the caller receives the item with GetData
                // already run, and a JsonError thrown by it would end in onError.
                state.GetData();
                return state;
            },
            onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::StartFashionContest(App::FashionContestItem startData, const JsonValue& data,
                                           std::function<void()> onSuccess, ErrorCallback onError) {
    // A record without a worn look holds an empty one; "{}" reads back as that.
    JsonValue look = JsonValue::object();
    // The look is taken over only if CurrentAppearance exists and is an object. A missing or null
    // one, or data that is no object itself, leaves look as "{}".
    if (data.is_object())
        if (auto it = data.find("CurrentAppearance"); it != data.end() && it->is_object()) look = *it;
    // The look is stored as text within the record, JSON inside a JSON string, so a reader has to
    // parse it a second time. startData is this function's own copy, so the caller's record does
    // not change.
    startData.fashionData = JSON::Dump(look);
    // Needed for the log line alone; it stays empty when the look has no such text.
    std::string clothesSet;
    if (auto it = look.find("ClothesSetProductId"); it != look.end() && it->is_string()) clothesSet = it->get<std::string>();
    Engine::Log::Info("StartFashionContest ClothesSetProductId = " + clothesSet);
    SendRequest(
        "put", URL + "/fashionContest/start", GetHeaderData("fashionContest/start"),
        [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        Warned(onError), JSON::Write(startData));
}

void LumoraWebRequest::GetFashionContestTop(int count,
                                            std::function<void(std::vector<App::FashionContestTopItem>)> onSuccess,
                                            ErrorCallback onError) {
    Engine::Log::Info("GetFashionContestTop count = " + std::to_string(count));
    std::string path = "/fashionContest/top";
    // -1 stands for no limit given and leaves the query off. A count of 10 asks for
    // "/fashionContest/top?count=10", and the sign path is "fashionContest/top" in both cases.
    if (count != -1) path += "?count=" + std::to_string(count);
    Get(path, "fashionContest/top",
        Decoded<std::vector<App::FashionContestTopItem>>(ReadAs<std::vector<App::FashionContestTopItem>>, onSuccess,
                                                          onError),
        Warned(onError));
}

void LumoraWebRequest::SetFashionContestLikeSelf(std::function<void(App::FashionContestLikeItem)> onSuccess,
                                                 ErrorCallback onError) {
    // The request has no parameters; the one thing in it that tells players apart is the UDID sent
    // in X-User.
    Get("/fashionContest/likeSelf", "fashionContest/likeSelf",
        Decoded<App::FashionContestLikeItem>(ReadAs<App::FashionContestLikeItem>, onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::SetFashionContestLike(int id, std::function<void(App::FashionContestLikeItem, int)> onSuccess,
                                             ErrorCallback onError) {
    Get("/fashionContest/like?playerId=" + std::to_string(id), "fashionContest/like",
        Decoded<App::FashionContestLikeItem>(ReadAs<App::FashionContestLikeItem>,
                                             [onSuccess, id](App::FashionContestLikeItem like) {
                                                 // The id that was asked for is handed back with the
                                                 // reply, so a caller with several likes under way
                                                 // can match each answer to its player.
                                                 if (onSuccess) onSuccess(std::move(like), id);
                                             },
                                             onError),
        Warned(onError));
}

void LumoraWebRequest::GetFashionContestMyId(std::function<void(int)> onSuccess, ErrorCallback onError) {
    // The reply is read as a whole FashionContestTopItem, from which just playerId is passed on.
    Get("/fashionContest/myId", "fashionContest/myId",
        Decoded<int>([](const std::string& bytes) { return JSON::Read<App::FashionContestTopItem>(bytes).playerId; },
                     onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::GetFashionContestReward(std::function<void(App::FashionContestRewardItem)> onSuccess,
                                               ErrorCallback onError) {
    Get("/fashionContest/getReward", "fashionContest/getReward",
        Decoded<App::FashionContestRewardItem>(
            [](const std::string& bytes) {
                auto reward = JSON::Read<App::FashionContestRewardItem>(bytes);
                // Has to run before the reward is handed over, as with the contest state above.
                reward.GetData();
                return reward;
            },
            onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::GetFashionContestAllRewards(
    std::function<void(std::vector<App::FashionContestRewardItem>)> onSuccess, ErrorCallback onError) {
    Get("/fashionContest/getAllReward", "fashionContest/getAllReward",
        Decoded<std::vector<App::FashionContestRewardItem>>(
            [](const std::string& bytes) {
                auto rewards = JSON::Read<std::vector<App::FashionContestRewardItem>>(bytes);
                // Taken by reference, so GetData works on the items in the list and not on copies
                // that are thrown away.
                for (auto& reward : rewards) reward.GetData();
                return rewards;
            },
            onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::GetFashionContestStats(int id, std::function<void(App::FashionContestStatsItem)> onSuccess,
                                              ErrorCallback onError) {
    // As with the other queries, playerId appears in the address and not in the sign path.
    Get("/fashionContest/stats?playerId=" + std::to_string(id), "fashionContest/stats",
        Decoded<App::FashionContestStatsItem>(ReadAs<App::FashionContestStatsItem>, onSuccess, onError),
        Warned(onError));
}

void LumoraWebRequest::GetFashionContestAppearance(int id, std::function<void(App::FashionContestItem)> onSuccess,
                                                   ErrorCallback onError) {
    // Delivers the same type that StartFashionContest sends, in which fashionData is text: a
    // caller who needs the look itself has to parse it.
    Get("/fashionContest/appearance?playerId=" + std::to_string(id), "fashionContest/appearance",
        Decoded<App::FashionContestItem>(ReadAs<App::FashionContestItem>, onSuccess, onError),
        Warned(onError));
}

}  // namespace Project::Utils

#pragma once
// The backend client: signed HTTPS/JSON requests, one operation per endpoint
// with success and error callbacks. Every operation returns at once; its
// callback runs on a later frame, on the main thread, exactly once (one of
// the two), unless the client itself is destroyed first.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backend/BackendRecords.h"
#include "online/FashionContestRecords.h"
#include "core/Singletons.h"
#include "engine/Routine.h"

namespace Project::Utils {

// Header name to value, sent in insertion order.
using HeaderMap = std::vector<std::pair<std::string, std::string>>;

class LumoraWebRequest : public Core::DontDestroyMonoSingleton<LumoraWebRequest> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    using ErrorCallback = std::function<void(const std::string&)>;
    using BytesCallback = std::function<void(const std::string&)>;

    // Class-wide configuration, set when the client is created.
    static inline std::string URL;
    static inline std::string PLATFORM;
    static inline std::string UDID;
    static inline std::string Application;
    // The signing salt: a setting, never logged, shown or sent.
    static inline std::string AUTH_SECRET;
    static inline std::map<std::string, std::vector<GamesItem>> gameItemsById;

    static constexpr double RequestTimeoutSeconds = 6.0;

    // Reads or makes the device id ("LumoraUDID").
    static void GetUDID();
    static std::string curLocale();

    static HeaderMap GetHeaderData(const std::string& signUrl);
    static HeaderMap GetHeaderDataNew(const std::string& signUrl, const std::string& session, const std::string& body);
    static std::string GetSign(const std::string& url, const std::string& timestamp);
    static std::string GetSignNew(const std::string& url, const std::string& timestamp, const std::string& session,
                                  const std::string& body);
    static std::string GetHashSha256(const std::string& text);
    static std::string GetBytes(const std::string& text) { return text; }
    // A query value, percent-encoded.
    static std::string Escape(const std::string& value);

    // The request routine every endpoint uses: method "get", "put", "post1"
    // or "post_multipart"; exactly one of the callbacks runs, once.
    void SendRequest(const std::string& method, const std::string& fullUrl, const HeaderMap& headerData,
                     BytesCallback successCallback, ErrorCallback errorCallback, const std::string& jsonData = "",
                     const std::string& data = "");

    // --- endpoints ---
    void GetGameById(const std::string& id, std::function<void(std::vector<GamesItem>)> onSuccess,
                     ErrorCallback onError, bool force);
    void GetMoviesContentById(const std::string& category, std::function<void(std::vector<MoviesContentItem>)> onSuccess,
                              ErrorCallback onError);
    void GetImage(int id, BytesCallback onSuccess, ErrorCallback onError);
    void GetPostImage(int id, BytesCallback onSuccess, ErrorCallback onError);
    void GetVideo(int id, BytesCallback onSuccess, ErrorCallback onError);
    void GetImageUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError);
    void GetPostImageUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError);
    void GetVideoUrl(int id, std::function<void(std::string)> onSuccess, ErrorCallback onError);
    void PostImage(const std::string& postData, std::function<void(int)> onSuccess, ErrorCallback onError);
    void GetNews(std::function<void(std::vector<NewsItem>)> onSuccess, ErrorCallback onError, bool force);
    void GetVersion(std::function<void(VersionItem)> onSuccess, ErrorCallback onError);
    void GetSessionId(std::function<void(SessionIdItem)> onSuccess, ErrorCallback onError);
    void GetUserNickName(const std::string& sessionId, std::function<void(NickNameItem)> onSuccess, ErrorCallback onError);
    void SetUserNickName(const std::string& sessionId, const std::string& nickname,
                         std::function<void(NickNameItem)> onSuccess, ErrorCallback onError);
    void GetUserData(const std::string& sessionId, std::function<void(std::map<std::string, std::string>)> onSuccess,
                     ErrorCallback onError);
    void PutUserData(const std::string& sessionId, const std::map<std::string, std::string>& userData,
                     std::function<void()> onSuccess, ErrorCallback onError);
    // Resolve the picture URLs of a whole list, one request after the other;
    // they report only through onSuccess (failures leave a URL empty).
    void GetImageUrls(std::vector<NewsItem> newsData, std::function<void(std::vector<NewsItem>)> onSuccess,
                      ErrorCallback onError);
    void GetImageUrls(std::vector<GamesItem> gamesData, std::function<void(std::vector<GamesItem>)> onSuccess,
                      ErrorCallback onError);
    // Fills in the cover and video URLs of a movie list, one request after
    // the other; a video URL already in the media prefs is used as it is, a
    // new one is added to them. Reports only through onSuccess.
    void GetVideoData(std::vector<MoviesContentItem> movesData,
                      std::function<void(std::vector<MoviesContentItem>)> onSuccess, ErrorCallback onError);

    // Only while the social-network login is active; otherwise nothing is
    // sent and neither callback runs.
    void GetFacebookAuth(const std::string& sessionId, std::function<void(SessionIdItem)> onSuccess,
                         ErrorCallback onError);
    // Only while Apple sign-in is active and an Apple user id is stored;
    // otherwise nothing is sent and neither callback runs.
    void GetAppleAuth(const std::string& sessionId, std::function<void(SessionIdItem)> onSuccess,
                      ErrorCallback onError);

    // --- the fashion contest ---
    // The contest state, with its extra data read (GetData).
    void GetFashionContestIsContest(std::function<void(App::FashionContestTopItem)> onSuccess, ErrorCallback onError);
    // Posts the fairy's worn look. `data` is the fairy's record as the saved
    // looks hold it ("CurrentAppearance", "SavedAppearances"); its worn look's
    // JSON becomes startData's fashionData.
    void StartFashionContest(App::FashionContestItem startData, const JsonValue& data, std::function<void()> onSuccess,
                             ErrorCallback onError);
    // The first count entries; -1: all of them.
    void GetFashionContestTop(int count, std::function<void(std::vector<App::FashionContestTopItem>)> onSuccess,
                              ErrorCallback onError);
    void SetFashionContestLikeSelf(std::function<void(App::FashionContestLikeItem)> onSuccess, ErrorCallback onError);
    // onSuccess also gets the id that was liked.
    void SetFashionContestLike(int id, std::function<void(App::FashionContestLikeItem, int)> onSuccess,
                               ErrorCallback onError);
    void GetFashionContestMyId(std::function<void(int)> onSuccess, ErrorCallback onError);
    // The prizes, with GetData applied.
    void GetFashionContestReward(std::function<void(App::FashionContestRewardItem)> onSuccess, ErrorCallback onError);
    void GetFashionContestAllRewards(std::function<void(std::vector<App::FashionContestRewardItem>)> onSuccess,
                                     ErrorCallback onError);
    void GetFashionContestStats(int id, std::function<void(App::FashionContestStatsItem)> onSuccess,
                                ErrorCallback onError);
    void GetFashionContestAppearance(int id, std::function<void(App::FashionContestItem)> onSuccess,
                                     ErrorCallback onError);

    // Fills a content list as GetGameById does (data keys and image ids),
    // from the reply's items in their own member order.
    static std::vector<GamesItem> CompleteGamesItems(const JsonValue& reply);

protected:
    void OnCreate() override;

private:
    static Engine::Routine RequestRoutine(std::string method, std::string fullUrl, HeaderMap headerData,
                                          BytesCallback successCallback, ErrorCallback errorCallback,
                                          std::string jsonData, std::string data);
    void Get(const std::string& path, const std::string& signPath, BytesCallback onSuccess, ErrorCallback onError);
    void GetSigned(const std::string& path, const std::string& signPath, const std::string& session,
                   BytesCallback onSuccess, ErrorCallback onError);
    static Engine::Routine NewsImageUrlsRoutine(Engine::Ref<LumoraWebRequest> self, std::vector<NewsItem> news,
                                                std::function<void(std::vector<NewsItem>)> onSuccess);
    static Engine::Routine GamesImageUrlsRoutine(Engine::Ref<LumoraWebRequest> self, std::vector<GamesItem> games,
                                                 std::function<void(std::vector<GamesItem>)> onSuccess);
    static Engine::Routine VideoDataRoutine(Engine::Ref<LumoraWebRequest> self, std::vector<MoviesContentItem> movies,
                                            std::function<void(std::vector<MoviesContentItem>)> onSuccess);
    void UrlRequest(const std::string& kind, int id, std::function<void(std::string)> onSuccess, ErrorCallback onError);
};

}  // namespace Project::Utils

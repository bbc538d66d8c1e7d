#pragma once
// Plain downloads whose URL is already known (pictures and videos, with the
// image and video cache in front of them) and the server time, read once at
// start-up from the time service. Not signed: these are not backend calls.
//
// URLs come from backend replies, so only http and https are fetched; ids
// become cache file names only through CacheController's checks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/DateTime.h"
#include "core/Singletons.h"
#include "engine/Routine.h"
#include "media/CinemaSectionType.h"

namespace Engine {
class Texture2D;
}

namespace Project::Utils {

class WWWUtils : public Core::MonoSingleton<WWWUtils> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    using Texture = std::shared_ptr<Engine::Texture2D>;
    using Section = App::CinemaSectionType;

    // Host numbers of the time service, in the order they are asked.
    std::vector<int> dateTimeIDs{7, 20};
    // Index of the host to ask next; only grows.
    int curDateTimeID = 0;
    // The last time the time service gave (UTC).
    DateTime _timeData;
    std::vector<std::string> stopVideoIds;
    // The time service with "{0}" for the host number (settings; see NetworkConfig).
    std::string timeServiceUrl;

    static inline const DateTime Epoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

    // The popups a failed video download shows; the popup screens plug in here.
    // Without them the failure is only logged.
    static inline std::function<void()> ShowStorageFullPopup;
    static inline std::function<void(const std::string& title, const std::string& description)> ShowDisconnectPopup;

    // Asks the time service (each host once, in order); nothing while a time request runs.
    void InitializeDataTime(std::function<void(DateTime)> callback);
    // Start-up's request, whose answer only lands in _timeData.
    void RequestServerTime();
    bool TimeRequested() const { return timeRequested_; }
    bool TimeRequestRunning() const { return timeBusy_; }
    // The page asked for host number n.
    std::string TimeUrl(int hostNumber) const;

    // One picture, cache first; dropped while any picture download of this service runs.
    void InitializeTextureDowload(const std::string& texUrl, const std::string& id,
                                  std::function<void(Texture, const std::string&)> callback,
                                  std::function<void()> error);
    // One picture of a list screen, cache first; num and section come back unchanged.
    void InitializeTextureCinemaMultiDowload(const std::string& texUrl, const std::string& num, const std::string& id,
                                             std::function<void(Texture, const std::string&, Section)> callback,
                                             std::function<void(const std::string&, Section)> error, Section section);
    // One picture with progress, cache first; the cache key carries "post_" when usePost.
    void InitializeTextureMultiDowload(const std::string& texUrl, const std::string& id, bool usePost,
                                       std::function<void(Texture)> callback, std::function<void()> error,
                                       std::function<void(float)> progress);
    // One video into the video cache, straight to its file.
    void InitializeVideoMultiDowload(const std::string& url, const std::string& num, const std::string& id,
                                     std::function<void(const std::string&, Section)> callback,
                                     std::function<void(float, const std::string&, Section)> progresscallback,
                                     std::function<void(const std::string&, Section)> error, Section section);
    // The running download of this video stops without any callback.
    void StopVideoDowload(const std::string& id) { stopVideoIds.push_back(id); }
    bool IsPictureDownloadRunning() const { return pictureDownloads_ > 0; }

    static DateTime UnixTimeStampToDateTime(double seconds);
    static bool IsWebUrl(const std::string& url);

protected:
    void OnCreate() override;

private:
    // One picture: the cache, then one download attempt.
    void Picture(const std::string& texUrl, const std::string& id, bool usePost, std::function<void(Texture)> done,
                 std::function<void()> failed, std::function<void(float)> progress);
    static Engine::Routine TimeRoutine(Engine::Ref<WWWUtils> self, std::function<void(DateTime)> callback);
    static Engine::Routine PictureRoutine(Engine::Ref<WWWUtils> self, std::string texUrl, std::string id, bool usePost,
                                          std::function<void(Texture)> done, std::function<void()> failed,
                                          std::function<void(float)> progress);
    static Engine::Routine VideoRoutine(Engine::Ref<WWWUtils> self, std::string url, std::string num, std::string id,
                                        std::function<void(const std::string&, Section)> callback,
                                        std::function<void(float, const std::string&, Section)> progresscallback,
                                        std::function<void(const std::string&, Section)> error, Section section);
    static void VideoFailed(const std::string& text, bool storageFull);

    bool timeRequested_ = false;
    bool timeBusy_ = false;
    int pictureDownloads_ = 0;
};

}  // namespace Project::Utils

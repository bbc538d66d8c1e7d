#include "backend/WWWUtils.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "backend/NetworkConfig.h"
#include "core/CacheController.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"

namespace Project::Utils {

namespace {
constexpr float kProgressInterval = 0.1f;

// Resumes when the request is done or after the progress interval, whichever is first.
std::function<bool()> DoneOrInterval(const Engine::WebRequest::Ptr& request) {
    const double until = Engine::Time::realtimeSinceStartup() + kProgressInterval;
    return [request, until] { return request->isDone || Engine::Time::realtimeSinceStartup() >= until; };
}
}  // namespace

void WWWUtils::OnCreate() { timeServiceUrl = Core::NetworkConfig::Load().timeService; }

DateTime WWWUtils::UnixTimeStampToDateTime(double seconds) { return Epoch.AddSeconds(seconds); }

bool WWWUtils::IsWebUrl(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::string s = scheme;
        return url.size() > s.size() && std::equal(s.begin(), s.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("http://") || starts("https://");
}

// ---- server time ----

std::string WWWUtils::TimeUrl(int hostNumber) const {
    std::string url = timeServiceUrl;
    if (auto at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, std::to_string(hostNumber));
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/time.php";
}

void WWWUtils::RequestServerTime() {
    timeRequested_ = true;
    InitializeDataTime(nullptr);
}

void WWWUtils::InitializeDataTime(std::function<void(DateTime)> callback) {
    if (timeBusy_) return;
    timeBusy_ = true;
    StartCoroutine(TimeRoutine(this, std::move(callback)));
}

Engine::Routine WWWUtils::TimeRoutine(Engine::Ref<WWWUtils> self, std::function<void(DateTime)> callback) {
    while (self && self->curDateTimeID >= 0 && self->curDateTimeID < static_cast<int>(self->dateTimeIDs.size())) {
        const std::string url = self->TimeUrl(self->dateTimeIDs[static_cast<size_t>(self->curDateTimeID)]);
        auto request = Engine::WebRequest::Get(url);
        std::shared_ptr<Engine::AsyncOperation> sent = request->Send();
        co_await sent;
        if (!self) co_return;

        std::string error = request->error();
        if (request->result() == Engine::WebResult::Success) {
            const std::string& body = request->text();
            error = "not a time reply";
            if (!body.empty() && body[0] == '{') {
                auto doc = nlohmann::json::parse(body, nullptr, false);
                if (doc.is_object()) {
                    auto it = doc.find("time");
                    if (it != doc.end() && it->is_number() && std::isfinite(it->get<double>())) {
                        DateTime time = UnixTimeStampToDateTime(it->get<double>());
                        self->_timeData = time;
                        self->timeBusy_ = false;
                        if (callback) callback(time);
                        co_return;
                    }
                }
            }
        }
        Engine::Log::Warning("WWWUtils::GetDataTime " + url + " Error " + error);
        self->curDateTimeID++;
    }
    // Every host failed: no server time in this run.
    if (self) self->timeBusy_ = false;
}

// ---- pictures ----

void WWWUtils::InitializeTextureDowload(const std::string& texUrl, const std::string& id,
                                        std::function<void(Texture, const std::string&)> callback,
                                        std::function<void()> error) {
    if (pictureDownloads_ > 0) return;
    auto done = [callback, id](Texture texture) {
        if (callback) callback(texture, id);
    };
    Picture(texUrl, id, false, done, std::move(error), nullptr);
}

void WWWUtils::InitializeTextureCinemaMultiDowload(const std::string& texUrl, const std::string& num,
                                                   const std::string& id,
                                                   std::function<void(Texture, const std::string&, Section)> callback,
                                                   std::function<void(const std::string&, Section)> error,
                                                   Section section) {
    auto done = [callback, num, section](Texture texture) {
        if (callback) callback(texture, num, section);
    };
    auto failed = [error, num, section] {
        if (error) error(num, section);
    };
    Picture(texUrl, id, false, done, failed, nullptr);
}

void WWWUtils::InitializeTextureMultiDowload(const std::string& texUrl, const std::string& id, bool usePost,
                                             std::function<void(Texture)> callback, std::function<void()> error,
                                             std::function<void(float)> progress) {
    // The cache's answer is followed by a full progress report.
    auto done = [callback, progress](Texture texture) {
        if (callback) callback(texture);
        if (progress) progress(1.0f);
    };
    Picture(texUrl, id, usePost, done, std::move(error), progress);
}

void WWWUtils::Picture(const std::string& texUrl, const std::string& id, bool usePost,
                       std::function<void(Texture)> done, std::function<void()> failed,
                       std::function<void(float)> progress) {
    Engine::Ref<WWWUtils> self = this;
    auto download = [self, texUrl, id, usePost, done, failed, progress] {
        if (self) self->StartCoroutine(PictureRoutine(self, texUrl, id, usePost, done, failed, progress));
    };
    App::CacheController::Instance()->GetTexture(id, usePost, done, download, nullptr);
}

Engine::Routine WWWUtils::PictureRoutine(Engine::Ref<WWWUtils> self, std::string texUrl, std::string id, bool usePost,
                                         std::function<void(Texture)> done, std::function<void()> failed,
                                         std::function<void(float)> progress) {
    if (!IsWebUrl(texUrl)) {
        Engine::Log::Warning("WWWUtils: not a web address for picture " + id);
        if (failed) failed();
        co_return;
    }
    self->pictureDownloads_++;
    auto request = Engine::WebRequest::GetTexture(texUrl);
    request->Send();
    while (!request->isDone) {
        if (progress) progress(request->downloadProgress());
        auto ready = DoneOrInterval(request);
        co_await Engine::WaitUntil(ready);
    }
    if (!self) co_return;
    Texture texture = request->texture();
    if (request->result() != Engine::WebResult::Success || !texture) {
        // A body that is no picture is a failure like any other, and is not cached.
        Engine::Log::Warning("WWWUtils: picture " + id + " not loaded: " +
                             (request->result() == Engine::WebResult::Success ? "not a picture" : request->error()));
        if (failed) failed();
        self->pictureDownloads_--;
        co_return;
    }
    self->pictureDownloads_--;
    if (done) done(texture);
    if (auto* cache = App::CacheController::Instance()) cache->SaveTexture(id, texture, usePost);
}

// ---- video ----

void WWWUtils::InitializeVideoMultiDowload(const std::string& url, const std::string& num, const std::string& id,
                                           std::function<void(const std::string&, Section)> callback,
                                           std::function<void(float, const std::string&, Section)> progresscallback,
                                           std::function<void(const std::string&, Section)> error, Section section) {
    StartCoroutine(VideoRoutine(this, url, num, id, std::move(callback), std::move(progresscallback), std::move(error),
                                section));
}

void WWWUtils::VideoFailed(const std::string& text, bool storageFull) {
    Engine::Log::Error(text);
    if (storageFull) {
        if (ShowStorageFullPopup) ShowStorageFullPopup();
    } else if (ShowDisconnectPopup) {
        // Empty texts: the popup shows its own.
        ShowDisconnectPopup("", "");
    }
}

Engine::Routine WWWUtils::VideoRoutine(Engine::Ref<WWWUtils> self, std::string url, std::string num, std::string id,
                                       std::function<void(const std::string&, Section)> callback,
                                       std::function<void(float, const std::string&, Section)> progresscallback,
                                       std::function<void(const std::string&, Section)> error, Section section) {
    const std::string path = App::CacheController::Instance()->GetVideoFilePath(id);
    if (path.empty() || !IsWebUrl(url)) {
        Engine::Log::Error("WWWUtils: video " + id + " cannot be downloaded from that address");
        if (error) error(num, section);
        co_return;
    }
    // The body goes to a partial file beside the final one, renamed only when
    // complete: a failed or stopped download never looks downloaded.
    auto request = Engine::WebRequest::Get(url);
    request->SetDownloadFile(path);
    request->Send();
    while (!request->isDone) {
        if (self) {
            auto& stops = self->stopVideoIds;
            if (auto it = std::find(stops.begin(), stops.end(), id); it != stops.end()) {
                stops.erase(it);
                request->Abort();
                co_return;
            }
        }
        if (progresscallback) progresscallback(request->downloadProgress(), num, section);
        auto ready = DoneOrInterval(request);
        co_await Engine::WaitUntil(ready);
    }
    if (request->result() != Engine::WebResult::Success) {
        VideoFailed("WWWUtils: video " + id + " download failed: " + request->error(),
                    request->result() == Engine::WebResult::DataProcessingError);
        if (error) error(num, section);
        co_return;
    }
    Engine::Log::Info("End download for Id " + id);
    if (progresscallback) progresscallback(request->downloadProgress(), num, section);
    if (callback) callback(num, section);
}

}  // namespace Project::Utils

/*
 * Takes photos by drawing cameras into an offscreen target, and keeps them as a full picture and a
 * quarter-size preview under the same file name in two folders. Coroutines on the main thread do
 * the drawing, the read-back and the list changes, while workers encode, write and decode; a job
 * object passes between them and is read only once its done flag is set. Previews stay in memory
 * as the list of known photos, whereas full pictures are loaded on request into a small cache.
 * Load fills the preview list from disk, and RemoveScreenshot acts only on photos in that list.
 */
#include "media/ScreenshotsController.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/MyExtensions.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Workers.h"
#include "engine/input/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace Project::App {

namespace {

// Holds the replacement writer given to SetFileWriter. It starts out empty, and while it is empty
// WriteFile uses the engine's own file writing.
ScreenshotsController::FileWriter& Writer() {
    static ScreenshotsController::FileWriter writer;
    return writer;
}

// A replacement writer must fill in `error` itself, because its result is passed on as it stands
// and disk-full detection depends on that code.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, int& error) {
    if (auto& w = Writer()) return w(path, bytes, error);
    std::string text;
    if (Engine::Files::WriteAllBytes(path, bytes, &text, 0644, &error)) return true;
    Engine::Log::Warning(text);
    return false;
}

// Zero means that no error was reported. Other values are wrapped as generic, errno-style codes,
// which is the form the shared check takes.
bool IsDiskFullError(int error) {
    return error != 0 && MyExtensions::IsDiskFull(std::system_error(error, std::generic_category()));
}

// A file's picture, decoded on a worker.
struct ReadJob {
    std::string path;
    Engine::Texture2D::Decoded decoded;
    bool ok = false;
    // The worker sets this last. The main thread reads `decoded` and `ok` only after seeing it
    // true, so the other fields need no lock.
    std::atomic<bool> done{false};
};

// The worker's lambda shares ownership of the job, so the job outlives a coroutine that is dropped
// while the file is still being read.
std::shared_ptr<ReadJob> StartRead(const std::string& path) {
    auto job = std::make_shared<ReadJob>();
    job->path = path;
    Engine::Workers::Run([job] {
        std::vector<uint8_t> bytes;
        // Decoding is tried only when the file could be read, and `ok` stays false if either step
        // fails.
        job->ok = Engine::Files::ReadAll(job->path, bytes) && Engine::Texture2D::Decode(bytes, job->decoded);
        job->done = true;
    });
    return job;
}

// A photo's pixels turned into its two pictures, encoded and written on a worker.
struct SaveJob {
    int width = 0, height = 0;
    std::vector<Engine::Color32> pixels;  // rows top to bottom
    // When false, the pictures are made in memory only and both paths stay empty.
    bool save = false;
    std::string fullPath, previewPath;
    std::shared_ptr<Engine::Texture2D> full, preview;
    bool diskFull = false;
    std::atomic<bool> done{false};
};

std::shared_ptr<Engine::Texture2D> Opaque(int width, int height, std::vector<Engine::Color32> pixels) {
    // A photo has no see-through parts, whatever the cameras cleared to.
    for (auto& p : pixels) p.a = 255;
    Engine::Texture2D::Decoded decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.format = Engine::TextureFormat::RGB24;
    decoded.pixels = std::move(pixels);
    return Engine::Texture2D::FromDecoded(decoded);
}

// Runs on a worker, so it touches nothing but the job. The pixels are moved out of it, and from
// then on the full texture holds them.
void RunSave(SaveJob& job) {
    job.full = Opaque(job.width, job.height, std::move(job.pixels));
    // A quarter of each side: a 1920 by 1080 photo gets a 480 by 270 preview.
    auto scaled = Engine::Texture2D::Scaled(*job.full, job.width / 4, job.height / 4);
    job.preview = Opaque(scaled->width(), scaled->height(), scaled->pixels());
    if (!job.save) return;
    int error = 0;
    const bool fullWritten = WriteFile(job.fullPath, job.full->EncodeToJPG(ScreenshotsController::JpegQuality), error);
    bool previewWritten = false;
    // When the full picture found no room, the preview is not tried, and `error` keeps that code
    // for the check below.
    if (fullWritten || !IsDiskFullError(error))
        previewWritten = WriteFile(job.previewPath, job.preview->EncodeToJPG(ScreenshotsController::JpegQuality), error);
    if ((!fullWritten || !previewWritten) && IsDiskFullError(error)) {
        // Half a photo is no photo: the gallery could neither show nor remove it.
        std::error_code ec;
        // With an error_code, a file that was never written is no problem here: remove simply
        // reports that there was nothing to delete.
        fs::remove(job.fullPath, ec);
        fs::remove(job.previewPath, ec);
        job.diskFull = true;
    }
}

}  // namespace

// The closing slash matters in both folders: file names are appended directly, and the path
// conversions below compare and cut the folder as a prefix.
std::string ScreenshotsController::ScreenshotsFolder() { return Engine::Application::persistentDataPath() + "/Screenshots/"; }
std::string ScreenshotsController::PreviewsFolder() { return Engine::Application::persistentDataPath() + "/Previews/"; }

// The name uses local time with the day first, so sorting names does not sort photos by age; Load
// goes by write time for that reason.
std::string ScreenshotsController::FileNameAt(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Adding 1000 before the second remainder keeps the result within 0 to 999 even for times
    // before the epoch, where % gives a negative number: -1 becomes 999.
    const int ms = static_cast<int>(((sinceEpoch % 1000) + 1000) % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "Screenshot %02d-%02d-%04d-%02d-%02d-%02d-%03d.jpg", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ms);
    return stamp;
}

// The square is cut from the middle of the longer side. For 1920 by 1080 the side is 1080 and the
// offset 420, giving {420, 0, 1080, 1080}; for 1080 by 1920 the offset moves to y.
Engine::Rect ScreenshotsController::CropFor(int width, int height, bool isSquare) {
    if (!isSquare) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    const int side = std::min(width, height);
    const int offset = std::abs(width - height) / 2;
    const bool wide = width > height;
    return {static_cast<float>(wide ? offset : 0), static_cast<float>(wide ? 0 : offset), static_cast<float>(side),
            static_cast<float>(side)};
}

// Accepts the path of either picture of a photo. A search fixed at position 0 is a prefix test,
// and a path outside both folders gives an empty string, which callers treat as not a photo.
std::string ScreenshotsController::PreviewPathOf(const std::string& path) {
    const std::string shots = ScreenshotsFolder(), previews = PreviewsFolder();
    if (path.rfind(previews, 0) == 0) return path;
    if (path.rfind(shots, 0) == 0) return previews + path.substr(shots.size());
    return "";
}

std::string ScreenshotsController::FullPathOf(const std::string& path) {
    const std::string shots = ScreenshotsFolder(), previews = PreviewsFolder();
    if (path.rfind(shots, 0) == 0) return path;
    if (path.rfind(previews, 0) == 0) return shots + path.substr(previews.size());
    return "";
}

// Null means that the photo is not in the list, which LoadPreviews uses to detect duplicates.
ScreenshotsController::TexturePtr ScreenshotsController::PreviewOf(const std::string& previewPath) const {
    for (const auto& [path, texture] : previews_)
        if (path == previewPath) return texture;
    return nullptr;
}

// An empty function brings the engine's own file writing back.
void ScreenshotsController::SetFileWriter(FileWriter writer) { Writer() = std::move(writer); }

// Only the first call does anything, so repeated calls cannot start a second scan.
void ScreenshotsController::Load() {
    if (loadStarted_) return;
    loadStarted_ = true;
    std::error_code ec;
    fs::create_directories(ScreenshotsFolder(), ec);
    fs::create_directories(PreviewsFolder(), ec);
    // Oldest first, so the gallery lists photos in the order they were taken.
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    // Only the preview folder is scanned. A folder that cannot be opened sets `ec`, and the loop
    // then ends without finding anything.
    for (auto it = fs::directory_iterator(PreviewsFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".jpg" || !it->is_regular_file(ec)) continue;
        found.emplace_back(it->last_write_time(ec), it->path().string());
    }
    // Pairs compare by time first and by path second, so photos with equal write times still get a
    // fixed order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> files;
    for (auto& f : found) files.push_back(std::move(f.second));
    // With no files the coroutine never starts, so progress has to be complete right away.
    loadingProgress_ = files.empty() ? 1.0f : 0.0f;
    if (!files.empty()) StartCoroutine(LoadPreviews(this, std::move(files)));
}

Engine::Routine ScreenshotsController::LoadPreviews(Engine::Ref<ScreenshotsController> self, std::vector<std::string> files) {
    // Every file is decoded on a worker; they come in one by one, in order.
    std::vector<std::shared_ptr<ReadJob>> jobs;
    for (const auto& file : files) jobs.push_back(StartRead(file));
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::shared_ptr<ReadJob> job = jobs[i];
        std::function<bool()> read = [job] { return job->done.load(); };
        co_await Engine::WaitUntil(read);
        // The controller may have been destroyed during the wait, so the Ref is tested before each
        // use that follows one.
        if (!self) co_return;
        // A photo taken while loading was still going on may already have been added by
        // TakeRoutine, and must not be listed twice.
        if (!self->PreviewOf(job->path)) {
            if (job->ok) {
                auto texture = Engine::Texture2D::FromDecoded(job->decoded);
                self->previews_.emplace_back(job->path, texture);
                self->OnScreenLoad.Invoke(job->path, texture);
            } else {
                Engine::Log::Warning("Cannot read the photo preview " + job->path);
            }
        }
        // Skipped and unreadable files count too, so progress still reaches 1. With four files it
        // goes 0.25, 0.5, 0.75, 1.
        self->loadingProgress_ = static_cast<float>(i + 1) / static_cast<float>(jobs.size());
    }
    self->loadingProgress_ = 1.0f;
}

std::string ScreenshotsController::ReserveName() {
    // Two photos in one millisecond: the second takes the next free
    // millisecond, so the name stays a time stamp and neither overwrites the other.
    auto time = std::chrono::system_clock::now();
    std::error_code ec;
    for (;;) {
        std::string name = FileNameAt(time);
        // The reserved list covers photos whose files a worker has yet to write; the two exists
        // tests cover those already on disk. A name is refused if even one of its two files
        // exists.
        const bool taken = std::find(reservedNames_.begin(), reservedNames_.end(), name) != reservedNames_.end() ||
                           fs::exists(ScreenshotsFolder() + name, ec) || fs::exists(PreviewsFolder() + name, ec);
        if (!taken) {
            reservedNames_.push_back(name);
            return name;
        }
        time += std::chrono::milliseconds(1);
    }
}

void ScreenshotsController::ForgetReserved(const std::string& name) {
    reservedNames_.erase(std::remove(reservedNames_.begin(), reservedNames_.end(), name), reservedNames_.end());
}

// Returns before anything is drawn. The cameras are held as Refs, because one may be destroyed
// before the frame ends.
void ScreenshotsController::TakeScreenshot(const std::vector<Engine::Camera*>& cams, bool isSquare, bool needSave,
                                           TakenCallback callback, std::function<void()> onDiskFull) {
    std::vector<Engine::Ref<Engine::Camera>> refs;
    for (Engine::Camera* cam : cams)
        if (cam) refs.emplace_back(cam);
    StartCoroutine(TakeRoutine(this, std::move(refs), isSquare, needSave, std::move(callback), std::move(onDiskFull)));
}

std::shared_ptr<Engine::RenderTexture> ScreenshotsController::RenderCameras(
    const std::vector<Engine::Ref<Engine::Camera>>& cams) {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (w <= 0 || h <= 0) return nullptr;
    // The target is reused from photo to photo and replaced only when the screen size changes.
    if (!fullScreenRT_ || fullScreenRT_->width() != w || fullScreenRT_->height() != h)
        fullScreenRT_ = std::make_shared<Engine::RenderTexture>(w, h, 24);
    // A photo still waiting for its pixels keeps the shared target: the next one draws into a target of its own.
    auto target = readsPending_ > 0 ? std::make_shared<Engine::RenderTexture>(w, h, 24) : fullScreenRT_;
    target->DiscardContents();
    // Cameras on inactive objects are switched on just for this drawing, and this list records
    // which ones to switch off again afterwards.
    std::vector<Engine::GameObject*> woken;
    for (const auto& ref : cams)
        if (Engine::Camera* cam = ref.get(); cam && !cam->gameObject()->activeSelf()) {
            cam->gameObject()->SetActive(true);
            woken.push_back(cam->gameObject());
        }
    for (const auto& ref : cams) {
        Engine::Camera* cam = ref.get();
        // A camera that already has a target of its own is left alone. The others draw in list
        // order into one target, and since theirs was null before, null is what they get back.
        if (!cam || cam->targetTexture) continue;
        cam->targetTexture = target;
        cam->Render();
        cam->targetTexture = nullptr;
    }
    for (Engine::GameObject* go : woken) go->SetActive(false);
    return target;
}

Engine::Routine ScreenshotsController::TakeRoutine(Engine::Ref<ScreenshotsController> self,
                                                   std::vector<Engine::Ref<Engine::Camera>> cams, bool isSquare,
                                                   bool needSave, TakenCallback callback,
                                                   std::function<void()> onDiskFull) {
    // The frame's own rendering is complete by now.
    co_await Engine::WaitForEndOfFrame{};
    if (!self) co_return;
    auto target = self->RenderCameras(cams);
    if (!target) co_return;
    // The GPU draws while the game goes on; the pixels are read once it is
    // done, so the frame the photo is taken in does not wait for it.
    ++self->readsPending_;
    // Inserted after the cameras have issued their drawing, so its signal means that the target is
    // finished.
    const uint64_t fence = Engine::Gpu::InsertFence();
    std::function<bool()> drawn = [fence] { return Engine::Gpu::FenceSignaled(fence); };
    co_await Engine::WaitUntil(drawn);
    // Released before the test for a destroyed controller, so the fence is freed on that way out
    // too.
    Engine::Gpu::DeleteFence(fence);
    if (!self) co_return;
    --self->readsPending_;
    // Only the crop comes back from the GPU, and the screen is never read whole.
    const Engine::Rect crop = CropFor(target->width(), target->height(), isSquare);
    auto job = std::make_shared<SaveJob>();
    // The local `target` has kept the render target alive through the wait, even if a change of
    // screen size replaced the shared one meanwhile.
    job->pixels = target->ReadRegion(crop);
    if (job->pixels.empty()) co_return;
    job->width = static_cast<int>(crop.width);
    job->height = static_cast<int>(crop.height);
    std::string name;
    if (needSave) {
        // Reserved before the worker starts, so a second photo taken during this save cannot pick
        // the same name.
        name = self->ReserveName();
        job->save = true;
        job->fullPath = ScreenshotsFolder() + name;
        job->previewPath = PreviewsFolder() + name;
        ++self->savesRunning_;
    }
    Engine::Workers::Run([job] {
        RunSave(*job);
        job->done = true;
    });
    std::function<bool()> saved = [job] { return job->done.load(); };
    co_await Engine::WaitUntil(saved);
    if (!self) co_return;
    // An unsaved photo is reported with an empty path, which tells the receiver that there is no
    // file to remove or share.
    if (!needSave) {
        if (callback) callback("", job->full, job->preview);
        co_return;
    }
    --self->savesRunning_;
    // The reservation has done its work: after a save the files themselves block the name, and
    // after a full disk the name is free again.
    self->ForgetReserved(name);
    // This ending reports only through onDiskFull. The photo is not listed, and the normal
    // callback does not run.
    if (job->diskFull) {
        Engine::Log::Warning("No room on the disk for the photo " + name);
        if (onDiskFull) onDiskFull();
        co_return;
    }
    Engine::Log::Info("Saved screenshot at " + job->fullPath);
    // Listed before the callback runs, because RemoveScreenshot ignores photos that are not in
    // this list and the receiver may want to discard this one.
    self->previews_.emplace_back(job->previewPath, job->preview);
    co_await Engine::WaitForNextFrame{};
    if (callback) callback(job->fullPath, job->full, job->preview);
}

// A cached picture is delivered inside this call, others after a worker has read the file. A path
// outside the photo folders gets no answer.
void ScreenshotsController::GetFullScreenByPreviewPath(const std::string& previewPath,
                                                       std::function<void(TexturePtr)> callback) {
    const std::string fullPath = FullPathOf(previewPath);
    if (fullPath.empty()) return;
    for (const auto& [path, texture] : screenshots_)
        if (path == fullPath) {
            if (callback) callback(texture);
            return;
        }
    // The entry loaded longest ago goes first, and a cache hit does not renew its place. The limit
    // has to be at least 1, as with 0 this would erase from an empty list.
    if (static_cast<int>(screenshots_.size()) >= limitFullScreenScreenshots) screenshots_.erase(screenshots_.begin());
    // Only the newest request answers: an older one still reading is dropped.
    StartCoroutine(LoadFull(this, fullPath, ++fullRequest_, std::move(callback)));
}

Engine::Routine ScreenshotsController::LoadFull(Engine::Ref<ScreenshotsController> self, std::string fullPath,
                                                int request, std::function<void(TexturePtr)> callback) {
    std::shared_ptr<ReadJob> job = StartRead(fullPath);
    std::function<bool()> read = [job] { return job->done.load(); };
    co_await Engine::WaitUntil(read);
    // The number was fixed when the request was made. If the counter has moved on since, a newer
    // request is under way and this result is discarded without being cached.
    if (!self || self->fullRequest_ != request) co_return;
    if (!job->ok) {
        Engine::Log::Warning("Cannot read the photo " + fullPath);
        co_return;
    }
    auto texture = Engine::Texture2D::FromDecoded(job->decoded);
    if (static_cast<int>(self->screenshots_.size()) >= limitFullScreenScreenshots)
        self->screenshots_.erase(self->screenshots_.begin());
    self->screenshots_.emplace_back(fullPath, texture);
    if (callback) callback(texture);
}

// A preview path works as well, but the full picture is what gets shared. If its file is gone,
// nothing happens.
void ScreenshotsController::ShareScreenshotWithText(const std::string& text, const std::string& path) {
    const std::string fullPath = FullPathOf(path);
    std::error_code ec;
    if (fullPath.empty() || !fs::is_regular_file(fullPath, ec)) return;
    Engine::Platform::ShareFile(fullPath, text, "Select App To Share With");
}

void ScreenshotsController::RemoveScreenshot(const std::string& path) {
    const std::string previewPath = PreviewPathOf(path), fullPath = FullPathOf(path);
    auto it = std::find_if(previews_.begin(), previews_.end(), [&](const Entry& e) { return e.first == previewPath; });
    // Photos that are not listed are left untouched, including one still being saved and one whose
    // preview has not loaded yet.
    if (previewPath.empty() || it == previews_.end()) return;
    std::error_code ec;
    fs::remove(previewPath, ec);
    previews_.erase(it);
    fs::remove(fullPath, ec);
    // The full picture may be cached as well, and would otherwise still be served after its file
    // is gone.
    screenshots_.erase(std::remove_if(screenshots_.begin(), screenshots_.end(),
                                      [&](const Entry& e) { return e.first == fullPath; }),
                       screenshots_.end());
    Engine::Log::Info("Removed screenshot at " + path);
}

// Frees memory only, and the files stay on disk. Textures and targets that others still share live
// on until those owners let go.
void ScreenshotsController::OnReleaseResource() {
    previews_.clear();
    screenshots_.clear();
    fullScreenRT_.reset();
}

}  // namespace Project::App

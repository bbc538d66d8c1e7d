#pragma once
// The photo service: takes photos through the given cameras, keeps each as a
// full-size JPEG under "/Screenshots/" and a quarter-size one under
// "/Previews/" with the same name, holds every preview and a few full images
// in memory, shares and removes photos.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class ScreenshotsController : public Core::DontDestroyMonoSingleton<ScreenshotsController> {
public:
    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using Entry = std::pair<std::string, TexturePtr>;
    // (full path or "" when not saved, full image, preview)
    using TakenCallback = std::function<void(const std::string& path, TexturePtr full, TexturePtr preview)>;
    // Writes a file whole or not at all; on failure false with the errno in `error`.
    using FileWriter = std::function<bool(const std::string& path, const std::vector<uint8_t>& bytes, int& error)>;

    static constexpr int limitScreenshots = 100;
    static constexpr int limitFullScreenScreenshots = 5;
    static constexpr int JpegQuality = 75;

    static std::string ScreenshotsFolder();
    static std::string PreviewsFolder();
    // "Screenshot dd-MM-yyyy-HH-mm-ss-fff.jpg" in local time.
    static std::string FileNameAt(std::chrono::system_clock::time_point time);
    // The part of a w x h screen a photo keeps (x and y from the bottom left).
    static Engine::Rect CropFor(int width, int height, bool isSquare);
    // Both paths of a photo from either of them; empty when the path is in neither folder.
    static std::string PreviewPathOf(const std::string& path);
    static std::string FullPathOf(const std::string& path);

    // Every photo the service knows, preview path -> preview, oldest first.
    const std::vector<Entry>& Previews() const { return previews_; }
    TexturePtr PreviewOf(const std::string& previewPath) const;
    // Full images held for viewing, earliest first, at most five.
    const std::vector<Entry>& Screenshots() const { return screenshots_; }
    // Raised for each preview read at start-up.
    Engine::Event<const std::string&, TexturePtr> OnScreenLoad;

    // Creates the folders and starts reading the saved previews; once only.
    void Load();
    // Share of the saved previews read so far; 1 once all are in (also when there are none).
    float LoadingProgress() const { return loadingProgress_; }
    bool IsFreeSpace() const { return static_cast<int>(previews_.size()) < limitScreenshots; }

    // At the end of this frame: renders the cameras, keeps the crop and a
    // quarter-size preview. Without `needSave` the callback gets both at once
    // and nothing is stored. With it both are written (on a worker); a full
    // disk keeps neither file and calls `onDiskFull` instead of the callback.
    void TakeScreenshot(const std::vector<Engine::Camera*>& cams, bool isSquare, bool needSave, TakenCallback callback,
                        std::function<void()> onDiskFull = nullptr);
    // The full image of a photo, from memory or read from its file; no call
    // when it cannot be read. A newer request replaces one still reading.
    void GetFullScreenByPreviewPath(const std::string& previewPath, std::function<void(TexturePtr)> callback);
    // Hands the photo's file to the desktop; nothing when the file is gone.
    void ShareScreenshotWithText(const std::string& text, const std::string& path);
    // Removes both files and both pictures of a photo given either path.
    void RemoveScreenshot(const std::string& path);

    // Tests: how files are written (empty: Engine::Files).
    static void SetFileWriter(FileWriter writer);
    // Whether a photo is still being read back, encoded or written.
    bool IsSaving() const { return savesRunning_ > 0 || readsPending_ > 0; }

protected:
    void OnReleaseResource() override;

private:
    // Renders the cameras into the screen-sized target (its pixels come later).
    std::shared_ptr<Engine::RenderTexture> RenderCameras(const std::vector<Engine::Ref<Engine::Camera>>& cams);
    std::string ReserveName();
    void ForgetReserved(const std::string& name);

    static Engine::Routine LoadPreviews(Engine::Ref<ScreenshotsController> self, std::vector<std::string> files);
    static Engine::Routine TakeRoutine(Engine::Ref<ScreenshotsController> self,
                                       std::vector<Engine::Ref<Engine::Camera>> cams, bool isSquare, bool needSave,
                                       TakenCallback callback, std::function<void()> onDiskFull);
    static Engine::Routine LoadFull(Engine::Ref<ScreenshotsController> self, std::string fullPath, int request,
                                    std::function<void(TexturePtr)> callback);

    std::vector<Entry> previews_;
    std::vector<Entry> screenshots_;
    std::vector<std::string> reservedNames_;
    float loadingProgress_ = 0.0f;
    bool loadStarted_ = false;
    int savesRunning_ = 0;
    int readsPending_ = 0;
    int fullRequest_ = 0;
    std::shared_ptr<Engine::RenderTexture> fullScreenRT_;
};

}  // namespace Project::App

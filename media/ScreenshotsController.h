#pragma once
// The photo service: photo and preview folders and the preview pictures.
#include "core/Singletons.h"

namespace Project::App {

class ScreenshotsController : public Core::DontDestroyMonoSingleton<ScreenshotsController> {
public:
    static std::string ScreenshotsFolder();
    static std::string PreviewsFolder();
    // Creates the folders and starts loading the previews in the background.
    void Load();
    // Share of the saved previews loaded so far; 1 once all are in (also when there are none).
    float LoadingProgress() const { return loadingProgress_; }
    bool IsFreeSpace() const { return previewCount_ < 100; }

private:
    static Engine::Routine LoadPreviews(Engine::Ref<ScreenshotsController> self);
    float loadingProgress_ = 0.0f;
    int previewCount_ = 0;
};

}  // namespace Project::App

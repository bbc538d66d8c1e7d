#include "media/ScreenshotsController.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace Project::App {

std::string ScreenshotsController::ScreenshotsFolder() { return Engine::Application::persistentDataPath() + "/Screenshots/"; }
std::string ScreenshotsController::PreviewsFolder() { return Engine::Application::persistentDataPath() + "/Previews/"; }

void ScreenshotsController::Load() {
    std::error_code ec;
    fs::create_directories(ScreenshotsFolder(), ec);
    fs::create_directories(PreviewsFolder(), ec);
    StartCoroutine(LoadPreviews(this));
}

Engine::Routine ScreenshotsController::LoadPreviews(Engine::Ref<ScreenshotsController> self) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(PreviewsFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".jpg") files.push_back(it->path());
    if (files.empty()) {
        self->loadingProgress_ = 1.0f;
        co_return;
    }
    // One preview a frame so the menu's loading bar moves with them.
    for (size_t i = 0; i < files.size(); ++i) {
        co_await Engine::WaitForNextFrame{};
        if (!self) co_return;
        self->previewCount_ = static_cast<int>(i + 1);
        self->loadingProgress_ = static_cast<float>(i + 1) / static_cast<float>(files.size());
    }
}

}  // namespace Project::App

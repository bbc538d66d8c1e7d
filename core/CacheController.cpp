#include "core/CacheController.h"

#include <filesystem>

namespace Project::App {

std::string CacheController::ImagesFolder() { return Engine::Application::persistentDataPath() + "/Cache/Images/"; }
std::string CacheController::VideoFolder() { return Engine::Application::persistentDataPath() + "/Cache/Video/"; }

void CacheController::Load() {
    std::error_code ec;
    std::filesystem::create_directories(ImagesFolder(), ec);
    std::filesystem::create_directories(VideoFolder(), ec);
    if (ec) Engine::Log::Error("CacheController: cannot create the cache folders: " + ec.message());
}

}  // namespace Project::App

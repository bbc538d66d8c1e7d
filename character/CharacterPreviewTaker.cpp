#include "character/CharacterPreviewTaker.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace Project::App {

namespace fs = std::filesystem;

std::string CharacterPreviewTaker::PathToPreviews() {
    return Engine::Application::persistentDataPath() + "/CharacterPreviews/";
}

void CharacterPreviewTaker::Awake() {
    std::error_code ec;
    fs::create_directories(PathToPreviews(), ec);
}

void CharacterPreviewTaker::TakeScreenshot(std::function<void(std::shared_ptr<Engine::Texture2D>)> callback) {
    StartCoroutine(CaptureRoutine(Engine::Ref<CharacterPreviewTaker>(this), std::move(callback)));
}

Engine::Routine CharacterPreviewTaker::CaptureRoutine(Engine::Ref<CharacterPreviewTaker> self,
                                                      std::function<void(std::shared_ptr<Engine::Texture2D>)> callback) {
    co_await Engine::WaitForEndOfFrame{};
    if (!self) co_return;
    auto picture = self->Capture(Engine::Screen::width(), Engine::Screen::height());
    if (callback) callback(picture);
}

std::shared_ptr<Engine::Texture2D> CharacterPreviewTaker::Capture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const Engine::Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    if (!fullscreenRT || screenSize.x != size.x || screenSize.y != size.y) {
        fullscreenRT = std::make_shared<Engine::RenderTexture>(width, height, 32);
        screenSize = size;
    }
    fullscreenRT->DiscardContents();
    if (Engine::Camera* cam = renderCamera.get()) {
        Engine::GameObject* go = cam->gameObject();
        go->SetActive(true);
        if (!cam->targetTexture) {
            cam->targetTexture = fullscreenRT;
            cam->Render();
            cam->targetTexture = nullptr;
        }
        go->SetActive(false);
    }
    const int h = height;
    auto square = std::make_shared<Engine::Texture2D>(h, h);
    Engine::RenderTexture::active = fullscreenRT.get();
    square->ReadPixels(Engine::Rect(static_cast<float>((width - h) / 2), 0, static_cast<float>(h), static_cast<float>(h)),
                       0, 0);
    square->Apply();
    auto half = Engine::Texture2D::Scaled(*square, h / 2, h / 2);
    Engine::RenderTexture::active = nullptr;
    return half;
}

std::string CharacterPreviewTaker::SaveScreenshot(const Engine::Texture2D& texture) {
    const auto bytes = texture.EncodeToPNG();
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d-%02d-%02d-%02d-%03d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, ms);
    const std::string folder = PathToPreviews();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string base = folder + "/Screenshot " + stamp;
    std::string path = base + ".png";
    // Two pictures in one millisecond must not share a file: the first one's look still points at it.
    for (int n = 1; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    std::string error;
    if (bytes.empty() || !Engine::Files::WriteAllBytes(path, bytes, &error)) {
        Engine::Log::Error("Preview not saved at " + path + (error.empty() ? std::string() : ": " + error));
        return "";
    }
    Engine::Log::Info("Saved preview at " + path);
    return path;
}

}  // namespace Project::App

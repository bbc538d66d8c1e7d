/*
 * Renders one camera view into a small square picture and stores pictures as PNG files. A request
 * waits in a coroutine for the end of the frame; the capture then draws the camera into a
 * screen-sized target, a shader cuts and halves it on the GPU, and the callback gets the result.
 * The screen-sized target and the shader material are kept between captures. Saving is a separate
 * static step that a capture never runs, so a picture nobody saves leaves no file.
 */
#include "character/CharacterPreviewTaker.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Project::App {

namespace fs = std::filesystem;

namespace {

// Cuts the centred square out of the captured screen and scales it to the
// target's size on the GPU, weighing the four nearest pixels exactly as
// Texture2D::Scaled does on the CPU (pixel centres on pixel centres, rows
// counted from the top, edges repeated), so only the small picture is read back.
// _Crop: x of the square's left edge, the square's side, the screen's height.
constexpr const char* kSquareShader = "Hidden/LumoraPreviewSquare";
// The fourth part of _Crop is the side of the output picture. On a 1920x1080 screen the crop is x
// 420 and side 1080, the output side is 540 and the scale is 2. Output pixel 0 then reads at 0.5 *
// 2 - 0.5 = 0.5, halfway between source pixels 0 and 1, so both weigh the same. gl_FragCoord
// counts rows from the bottom, hence the flips.
const char* const kSquarePass = R"(
uniform sampler2D _MainTex;
uniform vec4 _Crop;
out vec4 fragColor;
vec4 At(int x, int yFromTop) {
    int side = int(_Crop.y);
    int sx = int(_Crop.x) + clamp(x, 0, side - 1);
    // A screen narrower than it is high leaves the square's sides white.
    if (sx < 0 || sx >= textureSize(_MainTex, 0).x) return vec4(255.0);
    return texelFetch(_MainTex, ivec2(sx, int(_Crop.z) - 1 - clamp(yFromTop, 0, side - 1)), 0) * 255.0;
}
void main() {
    int outX = int(gl_FragCoord.x);
    int outY = int(_Crop.w) - 1 - int(gl_FragCoord.y);
    float scale = _Crop.y / _Crop.w;
    float fx = (float(outX) + 0.5) * scale - 0.5;
    float fy = (float(outY) + 0.5) * scale - 0.5;
    int x0 = int(floor(fx)), y0 = int(floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    vec4 v = (At(x0, y0) * (1.0 - tx) + At(x0 + 1, y0) * tx) * (1.0 - ty) +
             (At(x0, y0 + 1) * (1.0 - tx) + At(x0 + 1, y0 + 1) * tx) * ty;
    fragColor = floor(clamp(v + 0.5, 0.0, 255.0)) / 255.0;
}
)";

}  // namespace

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
    // The component can be destroyed during the wait; the callback is then not called at all.
    if (!self) co_return;
    auto picture = self->Capture(Engine::Screen::width(), Engine::Screen::height());
    if (callback) callback(picture);
}

// Returns null for an empty screen, and CaptureRoutine passes that null on, so callbacks must
// check the picture.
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
        // The camera's object is active just for this one render. Its target is cleared again
        // straight afterwards so that the camera does not stay tied to the shared texture.
        go->SetActive(true);
        if (!cam->targetTexture) {
            cam->targetTexture = fullscreenRT;
            cam->Render();
            cam->targetTexture = nullptr;
        }
        go->SetActive(false);
    }
    // The centred square (x from (width - h) / 2, all of the height), halved.
    const int h = height, side = std::max(1, h / 2);
    // The pass is registered under a global shader name, so the count is checked first to register
    // it once, however many components capture.
    if (Engine::Shader::Find(kSquareShader)->passCount() == 0) Engine::Shader::RegisterPass(kSquareShader, 0, kSquarePass);
    if (!squareMaterial) squareMaterial = std::make_shared<Engine::Material>(kSquareShader);
    // The left edge goes negative on an upright screen: 1080x1920 gives -420, and the shader
    // paints the columns outside the screen white instead of stretching the picture.
    squareMaterial->SetVector("_Crop", {static_cast<float>((width - h) / 2), static_cast<float>(h), static_cast<float>(height),
                                        static_cast<float>(side)});
    auto small = Engine::RenderTexture::GetTemporary(side, side, 0);
    Engine::Graphics::Blit(fullscreenRT.get(), small.get(), squareMaterial.get(), 0);
    auto half = small->ToTexture2D();
    // The temporary target goes back to the pool only after its pixels were read into the texture.
    Engine::RenderTexture::ReleaseTemporary(small);
    return half;
}

std::string CharacterPreviewTaker::SaveScreenshot(const Engine::Texture2D& texture) {
    const auto bytes = texture.EncodeToPNG();
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds come from the same clock reading, so they cannot disagree when a
    // second turns over between two reads.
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
    // A failure here is not reported by itself; it shows up as the failed write below.
    fs::create_directories(folder, ec);
    std::string base = folder + "/Screenshot " + stamp;
    std::string path = base + ".png";
    // Two pictures in one millisecond must not share a file: the first one's look still points at it.
    for (int n = 1; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    std::string error;
    // An empty encoding counts as a failed save and writes nothing, so a returned path means that
    // the write succeeded.
    if (bytes.empty() || !Engine::Files::WriteAllBytes(path, bytes, &error)) {
        Engine::Log::Error("Preview not saved at " + path + (error.empty() ? std::string() : ": " + error));
        return "";
    }
    Engine::Log::Info("Saved preview at " + path);
    return path;
}

}  // namespace Project::App

#include "engine/window/FrameModules.h"

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/window/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"

namespace Engine {

void EnsureFrameModules() {
    // Stage and reset hooks outlive Runtime::Shutdown, so once per process is enough.
    static bool installed = false;
    if (installed) return;
    installed = true;
    RegisterTextureLoaders();
    RegisterFontLoader();
    RegisterMeshLoader();
    Runtime::AddStageHook(FrameStage::Input, [] {
        Input::BeginFrame();
        EventSystem::ProcessFrame();
    });
    Runtime::AddStageHook(FrameStage::Tweens, [] { Tweens::Update(); });
    Runtime::AddStageHook(FrameStage::Render, [] {
        if (Graphics::renderEveryFrame()) Graphics::RenderFrameIfChanged();
    });
    Runtime::AddStageHook(FrameStage::EndOfFrame, [] { GUI::EndFrame(); });
    Runtime::AddResetHook([] {
        GUI::EndFrame();
        Tweens::Reset();
        Input::Reset();
        EventSystem::Reset();
        Graphics::Reset();
        RenderTexture::ClearPool();
        RenderTexture::active = nullptr;
        // A window keeps its size; otherwise the next run starts from the default screen.
        if (!Window::isOpen()) Screen::Reset();
    });
}

}  // namespace Engine

namespace {
// Installed at start-up in any program that links this file.
[[maybe_unused]] const bool kInstalledAtStartup = (Engine::EnsureFrameModules(), true);
}  // namespace

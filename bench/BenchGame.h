#pragma once
// The whole game as the scene benchmarks run it: a fresh data folder, quiet
// logs, fixed 60 Hz steps on a virtual clock, stepped until the menu is up.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "core/SceneLoader.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"

namespace Bench {

inline bool LoaderIdle() {
    return Project::App::SceneLoader::IsAlive() && !Project::App::SceneLoader::Instance()->IsLoading();
}

inline bool MenuIsUp() {
    auto* active = Engine::SceneManager::GetActiveScene();
    return active && active->buildIndex() == Project::App::MenuSceneIndex && LoaderIdle();
}

// Starts the game on an empty data folder of that name, at the given screen
// size if one is given, and steps it to the menu (at most maxFrames frames);
// returns the folder.
inline std::filesystem::path StartGameToMenu(const char* folder, int width = 0, int height = 0, int maxFrames = 2000) {
    const auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.string());
    Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    Project::App::RegisterGame();
    Engine::Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Engine::Runtime::Start(o);
    if (width > 0 && height > 0) Engine::Screen::SetResolution(width, height);
    for (int i = 0; i < maxFrames && !MenuIsUp(); ++i) Engine::Runtime::Step();
    return dir;
}

// Times whole frames: every per-frame hook, then the drawing, finished on the GPU.
inline void TimeDrawnFrames(benchmark::State& state) {
    Engine::Runtime::Step();
    Engine::Graphics::RenderFrame();
    Engine::Gpu::Finish();
    for (auto _ : state) {
        Engine::Runtime::Step();
        Engine::Graphics::RenderFrame();
        Engine::Gpu::Finish();
    }
    state.counters["draws"] = Engine::Graphics::drawCallsLastFrame();
}

// Stops the game and removes its data folder.
inline void StopGame(const std::filesystem::path& dir) {
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace Bench

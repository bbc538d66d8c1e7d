#pragma once
// Shared helpers for tests: a temporary data folder and a headless engine.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

namespace TestSupport {

// A fresh folder under the system's temp folder, removed at the end.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("lumora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the engine headless with a fixed frame time and a temporary data folder.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // No test talks to a real backend: a closed loopback port fails at once.
        ::setenv("LUMORA_BACKEND_URL", "http://127.0.0.1:9", 0);
        Engine::SettingsStore::Close();
        Engine::Application::SetPersistentDataPath(dir_.path());
        Engine::Application::SetResourcesPath(LUMORA_TEST_DATA_DIR "/resources");
        Engine::Runtime::ClearStartupHooks();
        Engine::SceneManager::ClearRegistry();
    }
    void TearDown() override {
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        Engine::Runtime::ClearStartupHooks();
        Engine::SceneManager::ClearRegistry();
    }
    // Starts the engine on a build list of empty scenes with these names.
    void StartWithScenes(std::initializer_list<const char*> names) {
        for (const char* n : names) Engine::SceneManager::RegisterScene(n, nullptr);
        Start();
    }
    void Start() {
        Engine::Runtime::Options o;
        o.fixedDeltaTime = kFrame;
        o.virtualRealtime = true;
        Engine::Runtime::Start(o);
    }
    TempDir dir_;
};

}  // namespace TestSupport

#include "core/CoreScenes.h"

#include <cstdio>

#include "core/DontDestroyPreloader.h"
#include "core/MusicController.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/RTManager.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/menus/EmptySceneScreen.h"
#include "core/menus/MenuScene.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplates.h"
#include "core/popups/RequestPopups.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"

namespace Project::App {

using Engine::GameObject;

namespace {

void BuildFirstScene(Engine::Scene&) {
    GameObject* controller = GameObject::Create("FirstSceneController");
    controller->AddComponent<FirstSceneController>();
    // The start-up scene shows the loading screen from its first frame, so a
    // launch never starts on a black window; the menu's own loading screen
    // takes over from the same picture.
    GameObject* canvas = MenuUi::MakeCanvas("StartCanvas", 0);
    GameObject* root = MenuUi::FullNode("UILoading", canvas);
    const MenuUi::LoadingScreen screen = MenuUi::MakeLoadingScreen(root);
    screen.bar->fillAmount = 0;
    screen.text->text = " \u2022 0%";
}

void BuildPlaceholderScene(Engine::Scene& scene) { EmptySceneScreen::BuildScene(scene); }

// The loading screen between scenes: it looks like the menu's (backdrop, bar
// and percentage), with a start button for the scenes that wait for a tap.
void BuildSceneLoaderCanvas(GameObject& root) {
    MenuUi::MakeScaledCanvas(&root, 100);
    GameObject* panel = MenuUi::FullNode("UILoading", &root);
    const MenuUi::LoadingScreen screen = MenuUi::MakeLoadingScreen(panel);
    Engine::Button* start = MenuUi::MakeButton("Start", panel, {0, -90}, {300, 80}, MenuUi::kGreen, "menu_play");
    start->gameObject()->SetActive(false);

    auto* loader = root.AddComponent<SceneLoader>();
    loader->LoadingProgressRoot = screen.progressRoot;
    loader->LoadingProgressBar = screen.bar;
    loader->LoadingProgressText = screen.text;
    loader->Start = start;
}

}  // namespace

void RegisterPlaceholderScene(const char* name) { Engine::SceneManager::RegisterScene(name, BuildPlaceholderScene); }

void RegisterCoreScenes() {
    Engine::SceneManager::RegisterScene("Init", BuildFirstScene);
    Engine::SceneManager::RegisterScene("Start", BuildMenuScene);
    Engine::SceneManager::RegisterScene("Lumora1Menu", BuildLumora1MenuScene);

    Engine::Resources::RegisterPrefab("Prefabs/SceneLoaderCanvas", BuildSceneLoaderCanvas);
    Engine::Resources::RegisterPrefab("Prefabs/RTManager", RTManager::BuildTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Sounds", SoundController::BuildTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Music", MusicController::BuildTemplate);
    RegisterPopupTemplates();
    RegisterMenuTemplates();
    RequestPopups::InstallDownloadHooks();

    Engine::Runtime::AddBeforeFirstSceneLoad([] {
        // Other cores read and decode what the loading screen, the menu and
        // the presets need while this thread sets up the services.
        Engine::Resources::ReadAheadAll<Engine::Sprite>("Sprites/UI");
        Engine::Resources::ReadAheadAll<Engine::Sprite>("Sprites/Icons");
        PresetsData::ReadAhead();
        PrefsData::ReadAhead();
        Engine::SceneManager::activeSceneChanged().Add([](Engine::Scene*, Engine::Scene* now) {
            if (now) {
                char when[32];
                std::snprintf(when, sizeof when, "%.2f", Engine::Time::time());
                Engine::Log::Info("Active scene: " + now->name() + " (game time " + when + " s)");
            }
        });
        Engine::SceneManager::sceneLoaded().Add([](Engine::Scene* scene, Engine::LoadSceneMode mode) {
            if (mode == Engine::LoadSceneMode::Additive) Engine::Log::Info("Scene added: " + scene->name());
        });
    });
    Engine::Runtime::AddAfterFirstSceneLoad([] { DontDestroyPreloader::Load(); });
}

}  // namespace Project::App

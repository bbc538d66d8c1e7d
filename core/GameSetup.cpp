#include "core/GameSetup.h"

#include "core/DontDestroyPreloader.h"
#include "core/MusicController.h"
#include "core/RTManager.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <cstdio>
#include "online/ContestStateManager.h"
#include "world/RestoreObjectsByEvent.h"

namespace Project::App {

using Engine::GameObject;

namespace {

void BuildFirstScene(Engine::Scene&) {
    GameObject* controller = GameObject::Create("FirstSceneController");
    controller->AddComponent<FirstSceneController>();
}

void BuildMenuScene(Engine::Scene&) { GameObject::Create("MainMenu"); }

// Templates whose component is switched on by start-up once it exists.
template <class T>
void DisabledComponentTemplate(GameObject& root) {
    root.AddComponent<T>()->set_enabled(false);
}

void RegisterTemplates() {
    Engine::Resources::RegisterPrefab("Prefabs/SceneLoaderCanvas", [](GameObject& root) {
        GameObject* canvas = GameObject::Create("Canvas", &root);
        GameObject::Create("ProgressBar", canvas);
        root.AddComponent<SceneLoader>();
    });
    Engine::Resources::RegisterPrefab("Prefabs/RTManager", DisabledComponentTemplate<RTManager>);
    Engine::Resources::RegisterPrefab("Prefabs/Sounds", SoundController::BuildTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Music", MusicController::BuildTemplate);
    Engine::Resources::RegisterPrefab("RestoreObjectsVeiewPositionsForEvents",
                                      DisabledComponentTemplate<RestoreObjectsByEvent>);
}

}  // namespace

void RegisterGame() {
    Engine::SceneManager::ClearRegistry();
    Engine::SceneManager::RegisterScene("Init", BuildFirstScene);
    Engine::SceneManager::RegisterScene("Start", BuildMenuScene);
    RegisterTemplates();

    Engine::Runtime::ClearStartupHooks();
    Engine::Runtime::AddBeforeFirstSceneLoad([] {
        Engine::SceneManager::activeSceneChanged().Add([](Engine::Scene*, Engine::Scene* now) {
            if (now) {
                char when[32];
                std::snprintf(when, sizeof when, "%.2f", Engine::Time::time());
                Engine::Log::Info("Active scene: " + now->name() + " (game time " + when + " s)");
            }
        });
        ContestStateManager::Init();
    });
    Engine::Runtime::AddAfterFirstSceneLoad([] {
        DontDestroyPreloader::Load();
        ContestSequenceValidator::Init();
    });
}

}  // namespace Project::App

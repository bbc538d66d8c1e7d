/*
 * Start-up in two halves that end in the menu. Load() hangs the services on one object that
 * outlives scene changes, loads or initialises some of them in a fixed order, then instantiates
 * the persistent templates and switches their components on. FirstSceneController waits in the
 * first scene and then asks for scene 1. Services are reached through Instance(), so the
 * AddService calls come before the first use.
 */
#include "core/DontDestroyPreloader.h"

#include "backend/CheckInternetService.h"
#include "backend/LumoraWebRequest.h"
#include "backend/SaveWebUserData.h"
#include "core/AppData.h"
#include "core/CacheController.h"
#include "core/MusicController.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/RTManager.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/TextureLoader.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "media/ScreenshotsController.h"
#include "minigames/PuzzleMatchManager.h"
#include "online/FacebookController.h"
#include "online/SignInWithAppleController.h"
#include "online/URLSchemesController.h"
#include "world/RestoreObjectsByEvent.h"

namespace Project::App {

using Engine::GameObject;

namespace {
// The name is logged after the component is added, so if start-up stops inside AddComponent, the
// last name in the log is the service before it.
template <class T>
void AddService(GameObject* root) {
    root->AddComponent<T>();
    Engine::Log::Info("DontDestroyPreloader AddComponent " + Engine::TypeName<T>());
}
}  // namespace

// When Instantiate gives null, that null goes back to the caller.
GameObject* DontDestroyPreloader::CreateDontDestroyPrefab(const std::string& path) {
    GameObject* obj = Engine::Resources::Instantiate(path);
    if (obj) GameObject::DontDestroyOnLoad(obj);
    return obj;
}

void DontDestroyPreloader::Load() {
    GameObject* root = GameObject::Create(ObjectName);
    GameObject::DontDestroyOnLoad(root);
    AddService<AppData>(root);
    AddService<PresetsData>(root);
    AddService<PrefsData>(root);
    AddService<ScreenshotsController>(root);
    AddService<CacheController>(root);
    AddService<TextureLoader>(root);
    AddService<Utils::LumoraWebRequest>(root);
    AddService<Utils::CheckInternetService>(root);
    AddService<FacebookController>(root);
    AddService<SignInWithAppleController>(root);
    AddService<URLSchemesController>(root);
    AddService<PuzzleMatchManager>(root);
    AddService<Utils::SaveWebUserData>(root);
    AddService<NotificationManager>(root);

    // Saved state reads its defaults from the presets, so presets come first.
    PresetsData::Instance()->Load();
    PrefsData::Instance()->Load();
    ScreenshotsController::Instance()->Load();
    CacheController::Instance()->Load();
    SignInWithAppleController::Instance()->Init();
    FacebookController::Instance()->Init();
    NotificationManager::Instance()->Init();
    AppData::Instance()->EnableUpdate();

    CreateDontDestroyPrefab("Prefabs/SceneLoaderCanvas");
    // Switching off the whole object, not only the component, keeps the full-screen canvas from
    // covering the game.
    SceneLoader::Instance()->gameObject()->SetActive(false);
    CreateDontDestroyPrefab("Prefabs/RTManager");
    RTManager::Instance()->set_enabled(true);
    CreateDontDestroyPrefab("Prefabs/Sounds");
    SoundController::Instance()->set_enabled(true);
    CreateDontDestroyPrefab("Prefabs/Music");
    MusicController::Instance()->set_enabled(true);
    CreateDontDestroyPrefab("RestoreObjectsVeiewPositionsForEvents");
    // RegisterCoreScenes has no template under this name; the null check lets start-up go on
    // without the object.
    if (auto* restore = RestoreObjectsByEvent::Instance()) restore->set_enabled(true);
    URLSchemesController::Instance()->Init();
}

void FirstSceneController::Start() { StartCoroutine(LoadStartScene(this)); }

Engine::Routine FirstSceneController::LoadStartScene(Engine::Ref<FirstSceneController> self) {
    co_await Engine::WaitForSeconds(0.5f);
    // The component may be destroyed during the wait; self then tests false and the menu is not
    // loaded.
    if (!self) co_return;
    // Straight to the engine: no loading screen for the menu's first showing.
    Engine::SceneManager::LoadSceneAsync(1, Engine::LoadSceneMode::Single);
}

}  // namespace Project::App

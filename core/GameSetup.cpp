/*
 * Tells the engine what the game consists of before it runs: which builder makes each scene, which
 * builder stands behind each template path, and what happens around the first scene load.
 * RegisterGame() is the entry point and only registers; the builders and hooks run later, when the
 * engine asks for them. The hook after the first scene load calls DontDestroyPreloader::Load(),
 * which instantiates templates registered here, so paths and scene order must agree with that
 * code.
 */
#include "core/GameSetup.h"

#include <cstdio>

#include "core/DontDestroyPreloader.h"
#include "core/MusicController.h"
#include "core/RTManager.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/menus/EmptySceneScreen.h"
#include "core/menus/MenuScene.h"
#include "core/popups/PopupTemplates.h"
#include "core/popups/RequestPopups.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "online/ContestStateManager.h"
#include "world/PopupTaskView.h"
#include "world/RestoreObjectsByEvent.h"
#include "world/RoomHud.h"
#include "world/WorldTemplates.h"

namespace Project::App {

using Engine::GameObject;

namespace {

// Draws nothing: the one object exists to run FirstSceneController::Start(), which loads the menu
// half a second later.
void BuildFirstScene(Engine::Scene&) {
    GameObject* controller = GameObject::Create("FirstSceneController");
    controller->AddComponent<FirstSceneController>();
}

// Scenes whose content comes with their screens: one root named after the
// scene, and until then a title and a way back to the menu.
void BuildPlaceholderScene(Engine::Scene& scene) { EmptySceneScreen::BuildScene(scene); }

// Every scene of the game in build order; 0 is the first scene, 1 the menu.
constexpr const char* kPlaceholderScenes[] = {
    "Temp", "Room", "RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle",
    "Computer", "VirtualViewport_v_0_0_1", "BeautySaloon_v_0_0_1", "MinigameDifferences", "MinigameDobble",
    "MinigameGomoku", "MinigameMatch3", "MinigameMatch3d", "MinigameMemo", "MinigamePuzzle", "Wardrobe",
    "LookAndFind", "Music", "MultiplayerLobby", "MultiplayerRoom", "FashionContest", "Lumora1Menu",
    "PhotoStudio", "Chat"};

// Templates whose component is switched on by start-up once it exists.
template <class T>
void DisabledComponentTemplate(GameObject& root) {
    // Only the component is off, the object stays active; DontDestroyPreloader::Load() therefore
    // turns it on with set_enabled(true), not SetActive.
    root.AddComponent<T>()->set_enabled(false);
}

// The RectTransform is added here because callers fetch it with GetComponent and use the pointer
// unchecked.
GameObject* UIChild(const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<Engine::RectTransform>();
    return g;
}

// The loading screen: a full-screen backdrop, the bar with its percentage and a start button.
void BuildSceneLoaderCanvas(GameObject& root) {
    root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    // Canvases with a lower order, such as 0, lie beneath the loading screen.
    canvas->sortingOrder = 100;
    GameObject* backdrop = UIChild("Backdrop", &root);
    backdrop->GetComponent<Engine::RectTransform>()->StretchToParent();
    backdrop->AddComponent<Engine::Image>()->color = Engine::Color(0.36f, 0.22f, 0.55f, 1.0f);

    GameObject* progressRoot = UIChild("LoadingProgressRoot", &root);
    auto* rootRect = progressRoot->GetComponent<Engine::RectTransform>();
    // With both anchors on one point, sizeDelta is the real size: a bar 600 wide and 40 high,
    // placed a fifth of the way up the screen.
    rootRect->anchorMin = rootRect->anchorMax = {0.5f, 0.2f};
    rootRect->sizeDelta = {600, 40};
    GameObject* back = UIChild("BarBack", progressRoot);
    back->GetComponent<Engine::RectTransform>()->StretchToParent();
    back->AddComponent<Engine::Image>()->color = Engine::Color(0.15f, 0.1f, 0.25f, 1.0f);
    GameObject* bar = UIChild("Bar", progressRoot);
    bar->GetComponent<Engine::RectTransform>()->StretchToParent();
    auto* barImage = bar->AddComponent<Engine::Image>();
    barImage->color = Engine::Color(1.0f, 0.78f, 0.3f, 1.0f);
    // A filled image draws just a share of itself, so progress changes the visible width while the
    // rect keeps covering BarBack.
    barImage->type = Engine::Image::Type::Filled;
    barImage->fillMethod = Engine::Image::FillMethod::Horizontal;
    GameObject* text = UIChild("Text", progressRoot);
    auto* textRect = text->GetComponent<Engine::RectTransform>();
    textRect->anchorMin = textRect->anchorMax = {0.5f, 1.0f};
    // Measured from the middle of the bar's top edge, so the percentage sits above the bar, not on
    // it.
    textRect->anchoredPosition = {0, 30};
    textRect->sizeDelta = {600, 40};
    auto* label = text->AddComponent<Engine::Text>();
    label->fontSize = 28;
    label->alignment = Engine::TextAnchor::MiddleCenter;

    GameObject* start = UIChild("Start", &root);
    auto* startRect = start->GetComponent<Engine::RectTransform>();
    startRect->anchorMin = startRect->anchorMax = {0.5f, 0.35f};
    startRect->sizeDelta = {260, 80};
    start->AddComponent<Engine::Image>()->color = Engine::Color(0.3f, 0.75f, 0.4f, 1.0f);
    auto* button = start->AddComponent<Engine::Button>();
    // Hidden from the start, since the button is meant just for scenes that wait for a tap.
    start->SetActive(false);

    auto* loader = root.AddComponent<SceneLoader>();
    // The loader does not search for its parts; a widget replaced above must be handed over here
    // as well.
    loader->LoadingProgressRoot = progressRoot;
    loader->LoadingProgressBar = barImage;
    loader->LoadingProgressText = label;
    loader->Start = button;
}

void RegisterTemplates() {
    Engine::Resources::RegisterPrefab("Prefabs/SceneLoaderCanvas", BuildSceneLoaderCanvas);
    Engine::Resources::RegisterPrefab("Prefabs/RTManager", RTManager::BuildTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Sounds", SoundController::BuildTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Music", MusicController::BuildTemplate);
    // DontDestroyPreloader::Load() instantiates this path letter for letter, so the spelling can
    // change only in both places together.
    Engine::Resources::RegisterPrefab("RestoreObjectsVeiewPositionsForEvents",
                                      DisabledComponentTemplate<RestoreObjectsByEvent>);
    RegisterPopupTemplates();
    RegisterTaskPopupTemplates();
    RegisterMenuTemplates();
    RegisterWorldTemplates();
}

}  // namespace

// Clearing the scene registry and the start-up hooks first lets a second call start afresh;
// otherwise the hooks would pile up and each scene change would be logged twice.
void RegisterGame() {
    Engine::SceneManager::ClearRegistry();
    // Registration order gives the build index: Init is 0, Start 1, and the list below goes on
    // with Temp as 2. FirstSceneController loads the menu by the number 1, so nothing may be put
    // between these two.
    Engine::SceneManager::RegisterScene("Init", BuildFirstScene);
    Engine::SceneManager::RegisterScene("Start", BuildMenuScene);
    for (const char* name : kPlaceholderScenes)
        Engine::SceneManager::RegisterScene(name, IsRoomSceneName(name) ? BuildRoomScene : BuildPlaceholderScene);
    // This name is in the list too, which fixes its place in the order; the call must follow the
    // loop so that the menu's builder is registered last, not the placeholder.
    Engine::SceneManager::RegisterScene("Lumora1Menu", BuildLumora1MenuScene);
    RegisterTemplates();
    RequestPopups::InstallDownloadHooks();

    Engine::Runtime::ClearStartupHooks();
    Engine::Runtime::AddBeforeFirstSceneLoad([] {
        Engine::SceneManager::activeSceneChanged().Add([](Engine::Scene*, Engine::Scene* now) {
            // There may be no new active scene, and now is then null.
            if (now) {
                char when[32];
                // Two decimals, so 0.5 is written as 0.50; snprintf cuts off whatever exceeds the
                // buffer.
                std::snprintf(when, sizeof when, "%.2f", Engine::Time::time());
                Engine::Log::Info("Active scene: " + now->name() + " (game time " + when + " s)");
            }
        });
        Engine::SceneManager::sceneLoaded().Add([](Engine::Scene* scene, Engine::LoadSceneMode mode) {
            // An additive load can leave the active scene as it is, and the hook above would then
            // log nothing.
            if (mode == Engine::LoadSceneMode::Additive) Engine::Log::Info("Scene added: " + scene->name());
        });
        // Runs before the first scene and so before Load() creates the services; it cannot count
        // on them.
        ContestStateManager::Init();
    });
    Engine::Runtime::AddAfterFirstSceneLoad([] {
        // The services are created first, so they exist by the time the validator is initialised.
        DontDestroyPreloader::Load();
        ContestSequenceValidator::Init();
    });
}

}  // namespace Project::App

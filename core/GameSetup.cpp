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
#include "engine/audio/AudioMixer.h"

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

// The audio services' objects: a source routed to its mixer group, the clips,
// and the service itself switched off until start-up turns it on.
Engine::AudioSource* RoutedSource(GameObject& root, const char* group) {
    auto* source = root.AddComponent<Engine::AudioSource>();
    if (auto mixer = Engine::Resources::Load<Engine::AudioMixer>(SoundController::MixerPath))
        source->set_outputAudioMixerGroup(mixer->group(group));
    return source;
}

std::vector<std::shared_ptr<Engine::AudioClip>> Clips(std::initializer_list<const char*> paths) {
    std::vector<std::shared_ptr<Engine::AudioClip>> out;
    for (const char* p : paths)
        if (auto clip = Engine::Resources::Load<Engine::AudioClip>(p)) out.push_back(clip);
    return out;
}

void BuildSoundsTemplate(GameObject& root) {
    RoutedSource(root, "Sound");
    auto* sounds = root.AddComponent<SoundController>();
    sounds->defaultClips = Clips({"Sounds/Tap1", "Sounds/Tap2"});
    sounds->set_enabled(false);
}

void BuildMusicTemplate(GameObject& root) {
    RoutedSource(root, "Music");
    auto* music = root.AddComponent<MusicController>();
    music->menuClips = Clips({"Music/MenuTheme1", "Music/MenuTheme2"});
    music->set_enabled(false);
}

void RegisterTemplates() {
    Engine::Resources::RegisterPrefab("Prefabs/SceneLoaderCanvas", [](GameObject& root) {
        GameObject* canvas = GameObject::Create("Canvas", &root);
        GameObject::Create("ProgressBar", canvas);
        root.AddComponent<SceneLoader>();
    });
    Engine::Resources::RegisterPrefab("Prefabs/RTManager", DisabledComponentTemplate<RTManager>);
    Engine::Resources::RegisterPrefab("Prefabs/Sounds", BuildSoundsTemplate);
    Engine::Resources::RegisterPrefab("Prefabs/Music", BuildMusicTemplate);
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

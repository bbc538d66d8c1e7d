#include "minigames/PuzzleMatchManager.h"

#include "engine/Resources.h"
#include "engine/SettingsStore.h"

namespace Project::App {

void PuzzleMatchManager::OnCreate() {
    if (live_.get() && live_.get() != this) {
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    live_ = this;
    Engine::GameObject::DontDestroyOnLoad(gameObject());
    if (auto cfg = Engine::Resources::Load<Engine::TextAsset>("game_configuration")) {
        std::string error;
        if (auto read = Mosslight::Game::Common::ReadGameConfiguration(cfg->text, error)) {
            gameConfig = *read;
            MaxLives = gameConfig.maxLives;
            InitialCoins = gameConfig.initialCoins;
        } else {
            Engine::Log::Error("game_configuration: " + error);
        }
    }
    using Engine::SettingsStore;
    // The defaults go in once, on the first start, handed to the store's
    // thread at once; later starts find them and write nothing.
    bool added = false;
    for (auto [key, value] : {std::pair<const char*, int>{"num_lives", MaxLives}, {"num_coins", InitialCoins},
                              {"sound_enabled", 1}, {"music_enabled", 1}})
        if (!SettingsStore::HasKey(key)) {
            SettingsStore::SetInt(key, value);
            added = true;
        }
    if (added) SettingsStore::Commit();
}

}  // namespace Project::App

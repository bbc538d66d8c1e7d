#include "minigames/PuzzleMatchManager.h"

#include <nlohmann/json.hpp>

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
        auto j = nlohmann::json::parse(cfg->text, nullptr, false);
        try {
            if (!j.is_object()) throw std::runtime_error("not an object");
            MaxLives = j.value("maxLives", MaxLives);
            InitialCoins = j.value("initialCoins", InitialCoins);
        } catch (const std::exception&) {
            Engine::Log::Error("game_configuration is not valid JSON");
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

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
    if (!SettingsStore::HasKey("num_lives")) SettingsStore::SetInt("num_lives", MaxLives);
    if (!SettingsStore::HasKey("num_coins")) SettingsStore::SetInt("num_coins", InitialCoins);
    if (!SettingsStore::HasKey("sound_enabled")) SettingsStore::SetInt("sound_enabled", 1);
    if (!SettingsStore::HasKey("music_enabled")) SettingsStore::SetInt("music_enabled", 1);
    SettingsStore::Save();
}

}  // namespace Project::App

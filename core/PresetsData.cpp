#include "core/PresetsData.h"

#include "backend/Json.h"
#include "engine/Resources.h"

namespace Project::App {

namespace {
// A preset asset from its JSON file; null (and logged with the path) when the
// file is missing or cannot be read.
template <class T>
std::shared_ptr<T> LoadPreset(const std::string& path) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) return nullptr;
    try {
        return std::make_shared<T>(Utils::JSON::Read<T>(asset->text));
    } catch (const std::exception& e) {
        Engine::Log::Error("Preset " + path + " cannot be read: " + e.what());
        return nullptr;
    }
}
}  // namespace

void PresetsData::Load() {
    DefaultSettings = LoadPreset<DefaultSettingsPreset>(DefaultSettingsPath);
    IsLoaded = true;
}

}  // namespace Project::App

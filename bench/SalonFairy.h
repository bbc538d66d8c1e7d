#pragma once
// A packed salon fairy in a fresh data folder, on the benchmark engine: what
// the salon and photo benchmarks draw.
#include <filesystem>
#include <string>

#include "BenchEngine.h"
#include "character/CharacterModel.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/model/Model.h"

namespace Bench {

inline Engine::GameObject* StartSalonFairy(const std::string& dataFolderName) {
    const auto data = std::filesystem::temp_directory_path() / dataFolderName;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    StartEngine();
    Engine::RegisterModelLoaders();
    Project::App::CharacterModel::RegisterFactories();
    Project::App::PresetsData::Instance()->Load();
    Project::App::PrefsData::Instance()->Load();
    return Engine::Resources::Instantiate("Prefabs/Salon/Quilla");
}

}  // namespace Bench

#pragma once
// Starts the engine on the packed resources with the presets and the saved
// state loaded, as the fairy models expect when they are made.
#include "TestSupport.h"
#include "character/CharacterModel.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/model/Model.h"

namespace TestSupport {

class PackedFairiesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        Engine::Resources::Reset();
        Engine::RegisterModelLoaders();
        Project::App::CharacterModel::RegisterFactories();
        StartWithScenes({"Init"});
        Project::App::PresetsData::Instance()->Load();
        Project::App::PrefsData::Instance()->Load();
    }
};

}  // namespace TestSupport

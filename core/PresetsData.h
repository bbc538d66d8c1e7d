#pragma once
// The preset assets loaded at start-up.
#include <memory>

#include "core/Singletons.h"
#include "core/presets/DefaultSettingsPreset.h"

namespace Project::App {

class PresetsData : public Core::DontDestroyMonoSingleton<PresetsData> {
public:
    static constexpr const char* DefaultSettingsPath = "Presets/DefaultSettings";

    void Load();
    bool IsLoaded = false;

    // Null when the asset is missing or unreadable.
    std::shared_ptr<DefaultSettingsPreset> DefaultSettings;
};

}  // namespace Project::App

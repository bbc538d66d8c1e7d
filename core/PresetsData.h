#pragma once
// The preset assets loaded at start-up.
#include "core/Singletons.h"

namespace Project::App {

class PresetsData : public Core::DontDestroyMonoSingleton<PresetsData> {
public:
    void Load();
    bool IsLoaded = false;
};

}  // namespace Project::App

#pragma once
// Scene navigation with the loading screen. Made from "Prefabs/SceneLoaderCanvas".
#include "core/Singletons.h"

namespace Project::App {

class SceneLoader : public Core::DontDestroyMonoSingleton<SceneLoader> {
public:
    // Build index of the scene that was active when the loader was created.
    int CreatedInSceneIndex = -1;

protected:
    void OnCreate() override;
};

}  // namespace Project::App

#pragma once
// Scene navigation with the loading screen. Made from "Prefabs/SceneLoaderCanvas".
#include <memory>
#include <set>

#include "core/IDisposable.h"
#include "core/Singletons.h"

namespace Project::App {

class SceneLoader : public Core::DontDestroyMonoSingleton<SceneLoader> {
public:
    // Build index of the scene that was active when the loader was created.
    int CreatedInSceneIndex = -1;

    // Asset references loaded since the last scene change; a second
    // registration of the same reference adds nothing.
    void RegisterCache(std::shared_ptr<IDisposable> disposable);
    // Disposes every registered reference and empties the set; the scene
    // change runs it once the transit scene has loaded.
    void ReleaseCache();
    size_t CacheCount() const { return disposables.size(); }

protected:
    void OnCreate() override;

private:
    std::set<std::shared_ptr<IDisposable>> disposables;
};

}  // namespace Project::App

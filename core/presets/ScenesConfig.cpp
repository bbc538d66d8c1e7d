/*
 * Searches the scene rows in list order in both directions, from name to type and from type to
 * name. No index is kept, so an edited row counts from the next call on.
 */
#include "core/presets/ScenesConfig.h"

#include "engine/Scene.h"

namespace Project::App {

SceneType ScenesConfig::GetSceneType(const Engine::Scene& scene) const { return GetSceneType(scene.name()); }

SceneType ScenesConfig::GetSceneType(const std::string& sceneName) const {
    for (auto& row : scenes)
        if (row.Scene.SceneName() == sceneName) return row.Type;
    return SceneType::None;
}

bool ScenesConfig::TryGetSceneName(SceneType type, std::string& sceneName) const {
    for (auto& row : scenes)
        if (row.Type == type) {
            sceneName = row.Scene.SceneName();
            return true;
        }
    sceneName.clear();
    return false;
}

}  // namespace Project::App

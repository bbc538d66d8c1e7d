#pragma once
// The scene table: which scene asset serves each scene kind.
#include <string>
#include <vector>

#include "core/SceneReference.h"
#include "core/SceneType.h"
#include "core/presets/PresetAsset.h"

namespace Engine {
class Scene;
}

namespace Project::App {

struct SceneData {
    SceneReference Scene;
    SceneType Type = SceneType::None;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Scene", &SceneData::Scene);
        v.Member("Type", &SceneData::Type);
    }
};

class ScenesConfig : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<SceneData> scenes;

    // The type of the first row naming that scene; None when no row does.
    SceneType GetSceneType(const Engine::Scene& scene) const;
    SceneType GetSceneType(const std::string& sceneName) const;
    // The scene name of the first row of that type; false (and "") when there is none.
    bool TryGetSceneName(SceneType type, std::string& sceneName) const;

    static bool IsRoomType(SceneType type) {
        return static_cast<int>(type) >= 2 && static_cast<int>(type) <= 7;
    }
    static bool IsFairyRoomType(SceneType type) {
        return static_cast<int>(type) >= 3 && static_cast<int>(type) <= 7;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("scenes", &ScenesConfig::scenes);
    }
};

}  // namespace Project::App

#pragma once
// Level loading of the room-based networking service: every player of a room
// loads the same scene. Until the multiplayer service is connected, the local
// implementation loads through the scene manager with the same progress, held
// activation and modes.
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Scene.h"

namespace Engine {

class NetworkLevelLoader {
public:
    virtual ~NetworkLevelLoader() = default;
    virtual AsyncOperationPtr LoadLevelAsync(const std::string& sceneName, LoadSceneMode mode) = 0;

    static NetworkLevelLoader& Current();
    // Tests and the multiplayer service put their own in; null restores the local one.
    static void Set(std::shared_ptr<NetworkLevelLoader> loader);
};

class LocalNetworkLevelLoader : public NetworkLevelLoader {
public:
    AsyncOperationPtr LoadLevelAsync(const std::string& sceneName, LoadSceneMode mode) override {
        return SceneManager::LoadSceneAsync(sceneName, mode);
    }
};

}  // namespace Engine

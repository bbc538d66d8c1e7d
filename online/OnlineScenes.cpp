#include "online/OnlineScenes.h"

#include "engine/Runtime.h"
#include "online/ContestStateManager.h"

namespace Project::App {

void RegisterOnlineScenes() {
    Engine::Runtime::AddBeforeFirstSceneLoad([] { ContestStateManager::Init(); });
    Engine::Runtime::AddAfterFirstSceneLoad([] { ContestSequenceValidator::Init(); });
}

}  // namespace Project::App

#include "core/SceneLoader.h"

namespace Project::App {

void SceneLoader::OnCreate() {
    auto* s = Engine::SceneManager::GetActiveScene();
    CreatedInSceneIndex = s ? s->buildIndex() : -1;
}

}  // namespace Project::App

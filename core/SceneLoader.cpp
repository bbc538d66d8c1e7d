#include "core/SceneLoader.h"

namespace Project::App {

void SceneLoader::OnCreate() {
    auto* s = Engine::SceneManager::GetActiveScene();
    CreatedInSceneIndex = s ? s->buildIndex() : -1;
}

void SceneLoader::RegisterCache(std::shared_ptr<IDisposable> disposable) {
    if (disposable) disposables.insert(std::move(disposable));
}

void SceneLoader::ReleaseCache() {
    auto all = std::move(disposables);
    disposables.clear();
    for (auto& d : all) d->Dispose();
}

}  // namespace Project::App

/*
 * Loads a list of sprites in a coroutine, caches them by path and reports each through
 * OnTextureLoad. Cached sprites are reported back to back without waiting a frame. Requests that
 * overlap share the cache and LoadingProgress, which then shows whichever wrote last.
 */
#include "core/TextureLoader.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Project::App {

Engine::Coroutine TextureLoader::GetSpritesByPath(std::vector<std::string> paths) {
    return StartCoroutine(LoadRoutine(this, std::move(paths)));
}

// The paths come by value because the routine outlives the call that started it and needs its own
// copy.
Engine::Routine TextureLoader::LoadRoutine(Engine::Ref<TextureLoader> self, std::vector<std::string> paths) {
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count; ++i) {
        // The loader may go away while the routine waits or inside an event handler, so self is
        // tested again after both.
        if (!self) co_return;
        const std::string path = paths[i];
        auto it = self->PiecesSprites.find(path);
        if (it == self->PiecesSprites.end()) {
            auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
            if (!sprite) {
                Engine::Log::Error(path + " Loading Sprite Error");
            } else {
                self->PiecesSprites[path] = sprite;
                self->OnTextureLoad.Invoke(path, i, sprite);
            }
            if (!self) co_return;
            // A sprite that failed counts as well, so the bar still reaches its end: after the
            // second of four paths it is 0.5.
            self->LoadingProgress = static_cast<float>(i + 1) / count;
            // One new sprite per frame keeps the frame short.
            co_await Engine::WaitForNextFrame();
        } else {
            // This copy keeps the sprite alive even if a handler unloads it from the cache during
            // the call.
            auto sprite = it->second;
            self->OnTextureLoad.Invoke(path, i, sprite);
            if (!self) co_return;
            self->LoadingProgress = static_cast<float>(i + 1) / count;
        }
    }
    if (self) self->LoadingProgress = 1;
}

void TextureLoader::UnLoadSpritesByPath(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Tested before each erase: with 5 cached and 4 of them listed, two are removed and the
        // loop stops at 3.
        if (static_cast<int>(PiecesSprites.size()) <= limitSprites) break;
        PiecesSprites.erase(path);
    }
    Engine::Resources::UnloadUnusedAssets();
}

void TextureLoader::UnLoadAllSprites() {
    PiecesSprites.clear();
    Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Project::App

#pragma once
// Loads sprites for the screens, one missing sprite per frame, and keeps them
// cached by path until unloaded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/render/Texture.h"

namespace Project::App {

class TextureLoader : public Core::DontDestroyMonoSingleton<TextureLoader> {
public:
    // Unloading by path keeps at least this many sprites cached.
    static constexpr int limitSprites = 3;

    std::map<std::string, std::shared_ptr<Engine::Sprite>> PiecesSprites;
    float LoadingProgress = 0;
    // (path, index, sprite) for every path, cached or newly loaded.
    Engine::Event<const std::string&, int, const std::shared_ptr<Engine::Sprite>&> OnTextureLoad;

    Engine::Coroutine GetSpritesByPath(std::vector<std::string> paths);
    void UnLoadSpritesByPath(const std::vector<std::string>& paths);
    void UnLoadAllSprites();

private:
    static Engine::Routine LoadRoutine(Engine::Ref<TextureLoader> self, std::vector<std::string> paths);
};

}  // namespace Project::App

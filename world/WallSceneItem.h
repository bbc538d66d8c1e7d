#pragma once
// One picture frame of the room's photo wall: it shows an entry's thumbnail
// in place of its own picture, and a tap on it (once a thumbnail shows) opens
// the picture large. It acts at once, without the phone.
#include <memory>
#include <string>

#include "backend/BackendRecords.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/MiniGameTrigger.h"

namespace Engine {
class Renderer;
class Sprite;
class Texture;
}  // namespace Engine

namespace Project::App {

class WallController;

class WallSceneItem : public MiniGameInSceneTrigger {
public:
    Engine::Ref<WallController> Controller;
    std::string Title, Text, Author;
    std::shared_ptr<Utils::GamesImageItem> ImageItem;
    // The frame's picture; its own when unset.
    Engine::Ref<Engine::Renderer> Renderer;
    std::shared_ptr<Engine::Sprite> imageSprite;
    std::shared_ptr<Engine::Texture> curTexture;
    std::shared_ptr<Engine::Texture> defaultTexture;
    bool Horizontal = true;
    bool CanView = false;
    bool Filled = false;
    int Index = -1;

    void Fill(WallController* controller, const Utils::GamesItem& item, int index);
    void ShowThumbnail(std::shared_ptr<Engine::Texture> texture);
    void RemoveThumbnail();
    // The tap: the picture large, and the room ignores taps until it closes.
    void StartMiniGame() override;
    void OnImageDownloaded(std::shared_ptr<Engine::Sprite> picture, const std::string& url);

protected:
    void Awake() override;
};

}  // namespace Project::App

#pragma once
// The room's photo wall: ten seconds after it shows, and again after every
// language change, it asks for the "zone_wall" pictures and puts the
// thumbnails of the room's ones ("showroom") into frames of their shape.
#include <vector>

#include "backend/BackendRecords.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "world/WallSceneItem.h"
#include "world/WallSectionType.h"

namespace Engine {
class GameObject;
}

namespace Project::App {

class WallView : public UIView {
public:
    std::vector<Engine::Ref<WallSceneItem>> WallHSceneItems, WallVSceneItems;

    // The frames among the direct children, landscape and portrait apart in
    // child order, each keeping its picture as the default.
    void CollectFrames();
};

class WallController : public UIController<WallView> {
public:
    static constexpr float LoadDelay = 10.0f;
    static constexpr const char* ContentId = "zone_wall";

    std::vector<Utils::GamesItem> HItems, VItems;

    void onSuccess(std::vector<Utils::GamesItem> items);
    void onError(const std::string& error);
    void OnChangeLanguage(const std::string& locale);
    void DownloadThumbnails(WallSectionType type, const std::vector<Utils::GamesItem>& items);
    std::vector<WallSceneItem*> GetWallItemsByType(WallSectionType type) const;
    void ClearAllImages();

    // Makes the photo wall of a room from its "PhotoWall" node, when it has one.
    static WallController* WireRoom(Engine::GameObject* room);

protected:
    void _OnEnable() override;
    void _OnDisable() override;

private:
    static Engine::Routine LoadLater(Engine::Ref<WallController> self);
    void Request(bool force);
    int languageListener_ = 0;
};

}  // namespace Project::App

/*
 * Keeps one backend entry per frame and swaps the renderer's texture between the thumbnail and the
 * frame's default. The controller calls Fill first and ShowThumbnail once the download arrives;
 * only then does a tap open the popup, which hands the large picture back for later taps.
 */
#include "world/WallSceneItem.h"

#include "core/AppData.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "media/PhotoPopups.h"
#include "world/WallController.h"

namespace Project::App {

void WallSceneItem::Awake() {
    if (!Renderer) Renderer = Engine::Ref<Engine::Renderer>(GetComponent<Engine::Renderer>());
}

void WallSceneItem::Fill(WallController* controller, const Utils::GamesItem& item, int index) {
    Controller = Engine::Ref<WallController>(controller);
    // An entry without images still gets an empty record, so ImageItem is never null after Fill
    // and its fields can be read unchecked.
    ImageItem = std::make_shared<Utils::GamesImageItem>(item.imagesList.empty() ? Utils::GamesImageItem{} : item.imagesList[0]);
    Title = item.title;
    Text = item.text;
    Author = item.author;
    Index = index;
    Filled = true;
}

void WallSceneItem::ShowThumbnail(std::shared_ptr<Engine::Texture> texture) {
    Engine::Renderer* r = Renderer.get();
    if (!r) return;
    CanView = true;
    if (auto material = r->material()) material->set_mainTexture(texture);
    curTexture = std::move(texture);
}

void WallSceneItem::RemoveThumbnail() {
    if (Engine::Renderer* r = Renderer.get())
        if (auto material = r->material()) material->set_mainTexture(defaultTexture);
    curTexture = nullptr;
    Filled = false;
}

void WallSceneItem::StartMiniGame() {
    if (!CanView) return;
    auto* manager = PopupManager::Existing();
    auto* popup = manager ? manager->GetRegisteredPopup<PopupWallPhotoView>() : nullptr;
    // Leaving before the flag below is set matters: with no popup to close, the room would go on
    // ignoring taps.
    if (!popup) return;
    Engine::Ref<WallSceneItem> self(this);
    popup->Show(Title, Text, Author, Horizontal, ImageItem, imageSprite,
                [self](std::shared_ptr<Engine::Sprite> picture, const std::string& url) {
                    if (auto* s = self.get()) s->OnImageDownloaded(std::move(picture), url);
                });
    AppData::Instance()->IsMiniGameActive = true;
}

void WallSceneItem::OnImageDownloaded(std::shared_ptr<Engine::Sprite> picture, const std::string& url) {
    if (ImageItem) ImageItem->imageUrl = url;
    // Kept so that the next tap passes the loaded picture to Show.
    imageSprite = std::move(picture);
}

}  // namespace Project::App

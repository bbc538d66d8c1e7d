#pragma once
// The photo gallery panel: a grid of the saved photos' previews, a full view
// with previous and next buttons and swipes, sharing behind the parental gate
// and deleting after a confirmation. The menu opens it by showing its object.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class AspectRatioFitter;
class Button;
class Texture;
}  // namespace Engine

namespace Project::App {

class MainMenuController;

// One tile of the grid.
class GaleryItem : public Engine::Component {
public:
    Engine::Ref<Engine::RawImage> Preview;
    Engine::Ref<Engine::AspectRatioFitter> aspectRatioFitter;
    float currentAspectRation = 0;
    std::string Path;  // the preview path; "" while the tile is free
    std::function<void()> OnClick;

    void Show(std::shared_ptr<Engine::Texture> texture);

protected:
    void OnEnable() override;
};

class GalleryView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
    Engine::Ref<GaleryItem> ItemTemplate;
    Engine::Ref<Engine::GameObject> EmtyRoot;
    Engine::Ref<Engine::GameObject> FullRoot;
    Engine::Ref<Engine::GameObject> PreviewRoot;
    Engine::Ref<Engine::AspectRatioFitter> PreviewAspectRation;
    Engine::Ref<Engine::RawImage> PreviewImg;
    Engine::Ref<Engine::Button> PreviewNext;
    Engine::Ref<Engine::Button> PreviewPrev;
    Engine::Ref<Engine::GameObject> PreviewMenu;
};

class GalleryController : public UIController<GalleryView> {
public:
    // Beyond this a drag over the full view turns the page.
    static constexpr float SwipeCentimetres = 0.7f;
    // The popups the gallery opens, for the scenes that show it.
    static const std::vector<const char*>& PopupTemplates();
    // Fills the gallery's card (the grid, the empty note, the full view).
    static void BuildContent(GalleryController* gallery, Engine::GameObject* card, Engine::GameObject* panelRoot);

    void OnBtnBack();
    void NextPreview();
    void PrevPreview();
    void ClosePreview();
    void TogglePreviewMenu();
    void SharePreview();
    void DeletePreview();
    void OnPreviewStartDrag(const Engine::PointerEventData& e);
    void OnPreviewEndDrag(const Engine::PointerEventData& e);

    const std::vector<Engine::Ref<GaleryItem>>& Tiles() const { return occupiedItems; }
    GaleryItem* CurrentItem() const { return currertPreviewItem.get(); }
    bool IsSwiping() const { return isPreviewSwiping; }

protected:
    void OnCreate() override;
    void _OnEnable() override;
    void _OnDisable() override;

private:
    void AddItem(const std::string& path, std::shared_ptr<Engine::Texture> texture);
    void ShowFull(GaleryItem* item);
    void UpdateRoots();
    int IndexOf(const GaleryItem* item) const;

    std::vector<std::string> uploadedFiles;
    std::deque<Engine::Ref<GaleryItem>> freeItems;
    std::vector<Engine::Ref<GaleryItem>> occupiedItems;
    Engine::Ref<GaleryItem> currertPreviewItem, nextPreviewItem, prevPreviewItem;
    bool isPreviewSwiping = false;
    int loadSubscription_ = 0;
};

// The full view's surface: taps toggle its menu, drags turn the page.
class GalleryPreviewSurface : public Engine::Component,
                              public Engine::IPointerClickHandler,
                              public Engine::IBeginDragHandler,
                              public Engine::IDragHandler,
                              public Engine::IEndDragHandler {
public:
    Engine::Ref<GalleryController> gallery;
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData& e) override;
};

}  // namespace Project::App

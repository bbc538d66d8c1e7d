/*
 * Shows the saved photos as a grid of tiles and opens one of them in a full view to swipe through,
 * share or delete. BuildContent makes the nodes and fills the view that the other methods read.
 * Photos arrive from ScreenshotsController through AddItem, which takes a tile from freeItems or
 * clones the template and appends it to occupiedItems; deleting sends the tile back. The order of
 * occupiedItems decides the neighbours in the full view. Callbacks that may run later hold a Ref
 * and check it first, since the gallery or tile may be gone by then.
 */
#include "media/GalleryController.h"

#include <algorithm>

#include "core/menus/MainMenuController.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "online/PopupParentalControlView.h"

namespace Project::App {

using namespace MenuUi;

namespace {

// With five columns the grid is 5 * (150 + 14) + 14 = 834 wide, the last 14 being the second outer
// margin.
constexpr float kCell = 150, kSpacing = 14;
constexpr int kColumns = 5;

}  // namespace

// --- tile ---

void GaleryItem::Show(std::shared_ptr<Engine::Texture> texture) {
    if (Preview) Preview->texture = std::move(texture);
    gameObject()->SetActive(true);
    // Called directly as well, because a tile that was already active need not get an enable from
    // SetActive. A second call costs little: the aspect is unchanged by then.
    OnEnable();
}

// Refits only when the aspect differs from the one last applied. Without a fitter nothing is
// remembered, so one set later still gets its first fit.
void GaleryItem::OnEnable() {
    const float aspect = TextureAspect(Preview ? Preview->texture.get() : nullptr);
    if (aspect == currentAspectRation || !aspectRatioFitter) return;
    currentAspectRation = aspect;
    aspectRatioFitter->aspectRatio = aspect;
    aspectRatioFitter->Apply();
}

// --- gallery ---

const std::vector<const char*>& GalleryController::PopupTemplates() {
    static const std::vector<const char*> paths = {PopupParentalControlView::TemplatePath, PopupPhotoDeleteView::TemplatePath,
                                                   PopupPhotoJustTakenView::TemplatePath, PopupScreenLimitView::TemplatePath};
    return paths;
}

void GalleryController::OnCreate() {
    // Tiles placed in the scene beforehand are free to use.
    auto* v = View();
    if (!v || !v->ItemTemplate) return;
    Engine::GameObject* parent = v->ItemTemplate->gameObject()->parent();
    if (!parent) return;
    // The template is left out because AddItem clones it and DeletePreview takes its blank
    // picture. Children that are switched off are passed over too.
    for (const auto& child : parent->children())
        if (auto* item = child->GetComponent<GaleryItem>(); item && item != v->ItemTemplate.get() && child->activeSelf())
            freeItems.emplace_back(item);
}

void GalleryController::_OnEnable() {
    auto* service = ScreenshotsController::Instance();
    Engine::Ref<GalleryController> self(this);
    loadSubscription_ = service->OnScreenLoad.Add([self](const std::string& path, ScreenshotsController::TexturePtr t) {
        if (auto* g = self.get()) g->AddItem(path, t);
    });
    // Runs at each enable over all previews, so photos that came while the gallery was closed are
    // picked up; AddItem drops the paths it already has.
    for (const auto& [path, texture] : service->Previews()) AddItem(path, texture);
    // Needed for an empty gallery, where no AddItem gets as far as updating the roots.
    UpdateRoots();
}

void GalleryController::_OnDisable() {
    // The service may be destroyed before the gallery, so it is reached only while alive. The id
    // is cleared in either case, which makes a second disable do nothing.
    if (loadSubscription_ && ScreenshotsController::IsAlive())
        ScreenshotsController::Instance()->OnScreenLoad.Remove(loadSubscription_);
    loadSubscription_ = 0;
}

void GalleryController::AddItem(const std::string& path, std::shared_ptr<Engine::Texture> texture) {
    if (std::find(uploadedFiles.begin(), uploadedFiles.end(), path) != uploadedFiles.end()) return;
    auto* v = View();
    // Checked before the path is recorded, so a photo that could not be shown yet is not taken for
    // a known one later.
    if (!v || !v->ItemTemplate) return;
    uploadedFiles.push_back(path);
    GaleryItem* item = nullptr;
    // Tiles in the queue may have been destroyed meanwhile. Dead entries are dropped until a live
    // one turns up; if none does, the template is cloned.
    while (!freeItems.empty() && !item) {
        item = freeItems.front().get();
        freeItems.pop_front();
    }
    if (!item) {
        Engine::GameObject* templ = v->ItemTemplate->gameObject();
        Engine::GameObject* copy = Engine::GameObject::Instantiate(templ, templ->parent());
        item = copy->GetComponent<GaleryItem>();
    }
    item->Path = path;
    item->Show(std::move(texture));
    occupiedItems.emplace_back(item);
    Engine::Ref<GalleryController> self(this);
    Engine::Ref<GaleryItem> tile(item);
    // Captures the tile and not its index, since indices shift when an earlier photo is deleted.
    item->OnClick = [self, tile] {
        if (auto* g = self.get())
            if (auto* t = tile.get()) g->ShowFull(t);
    };
    UpdateRoots();
}

void GalleryController::UpdateRoots() {
    auto* v = View();
    if (!v) return;
    const bool any = !occupiedItems.empty();
    if (v->FullRoot) v->FullRoot->SetActive(any);
    if (v->EmtyRoot) v->EmtyRoot->SetActive(!any);
    // The grid grows downwards with its rows, so the scroll view reaches them all.
    if (v->ItemTemplate)
        if (auto* content = v->ItemTemplate->gameObject()->parent()) {
            auto* rt = content->GetComponent<Engine::RectTransform>();
            // Rounds up to whole rows: 6 photos make (6 + 4) / 5 = 2 rows and a height of 2 * 164
            // - 14 + 28 = 342. With no photos the max keeps the row part at 0 and only the
            // margins, 28, remain.
            const int rows = (static_cast<int>(occupiedItems.size()) + kColumns - 1) / kColumns;
            if (rt) rt->sizeDelta = {rt->sizeDelta.x, std::max(0.0f, rows * (kCell + kSpacing) - kSpacing) + 2 * kSpacing};
        }
}

int GalleryController::IndexOf(const GaleryItem* item) const {
    for (size_t i = 0; i < occupiedItems.size(); ++i)
        if (occupiedItems[i].get() == item) return static_cast<int>(i);
    return -1;
}

void GalleryController::OnBtnBack() {
    // Closed first, so the gallery opens on the grid next time and not on the old photo.
    ClosePreview();
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowLobby();
}

void GalleryController::ShowFull(GaleryItem* item) {
    auto* v = View();
    // A tile that is not in use gives -1 and is ignored.
    const int index = IndexOf(item);
    if (!v || index < 0) return;
    isPreviewSwiping = false;
    // The small picture is shown at once and stands in until the full one has loaded.
    auto texture = item->Preview ? item->Preview->texture : nullptr;
    if (v->PreviewAspectRation) {
        v->PreviewAspectRation->aspectRatio = TextureAspect(texture.get());
        v->PreviewAspectRation->Apply();
    }
    currertPreviewItem = item;
    // There is no wrapping round: the first photo has no previous and the last no next, and the
    // matching button goes dead. The neighbours are taken here and stay as they are until the next
    // ShowFull or ClosePreview.
    prevPreviewItem = index > 0 ? occupiedItems[index - 1] : Engine::Ref<GaleryItem>();
    nextPreviewItem = index + 1 < static_cast<int>(occupiedItems.size()) ? occupiedItems[index + 1] : Engine::Ref<GaleryItem>();
    if (v->PreviewPrev) v->PreviewPrev->interactable = static_cast<bool>(prevPreviewItem.get());
    if (v->PreviewNext) v->PreviewNext->interactable = static_cast<bool>(nextPreviewItem.get());
    if (v->PreviewImg) v->PreviewImg->texture = texture;
    if (v->PreviewRoot) v->PreviewRoot->SetActive(true);
    Engine::Ref<GalleryController> self(this);
    Engine::Ref<GaleryItem> shown(item);
    // If the full picture cannot be had and comes back null, the small one stays.
    ScreenshotsController::Instance()->GetFullScreenByPreviewPath(item->Path, [self, shown](ScreenshotsController::TexturePtr full) {
        auto* g = self.get();
        // Only for the photo still on show.
        if (!g || !full || g->currertPreviewItem.get() != shown.get()) return;
        if (auto* view = g->View(); view && view->PreviewImg) view->PreviewImg->texture = full;
    });
}

void GalleryController::NextPreview() {
    if (auto* next = nextPreviewItem.get()) ShowFull(next);
}

void GalleryController::PrevPreview() {
    if (auto* prev = prevPreviewItem.get()) ShowFull(prev);
}

void GalleryController::ClosePreview() {
    // With no current item, a full picture that arrives late is discarded, and sharing and
    // deleting do nothing.
    currertPreviewItem = prevPreviewItem = nextPreviewItem = Engine::Ref<GaleryItem>();
    auto* v = View();
    if (!v) return;
    if (v->PreviewRoot) v->PreviewRoot->SetActive(false);
    if (v->PreviewMenu) v->PreviewMenu->SetActive(false);
    // Lets go of the full-size picture, which need not stay in memory behind the grid.
    if (v->PreviewImg) v->PreviewImg->texture.reset();
}

void GalleryController::TogglePreviewMenu() {
    auto* v = View();
    // A click reported while a drag is under way must not flip the menu.
    if (isPreviewSwiping || !v || !v->PreviewMenu) return;
    v->PreviewMenu->SetActive(!v->PreviewMenu->activeSelf());
}

void GalleryController::OnPreviewStartDrag(const Engine::PointerEventData&) { isPreviewSwiping = true; }

void GalleryController::OnPreviewEndDrag(const Engine::PointerEventData& e) {
    isPreviewSwiping = false;
    // Measured in centimetres so that a swipe takes the same finger travel on coarse and dense
    // screens. When the density is unknown 96 is assumed: 192 pixels are then 5.08 cm.
    const float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96.0f;
    const float cm = (e.position.x - e.pressPosition.x) / dpi * 2.54f;
    // Dragging to the right brings the previous photo, to the left the next. Only the sideways
    // distance counts, and at or below the threshold the photo stays.
    if (cm > SwipeCentimetres)
        PrevPreview();
    else if (cm < -SwipeCentimetres)
        NextPreview();
}

void GalleryController::SharePreview() {
    GaleryItem* item = currertPreviewItem.get();
    auto* manager = PopupManager::Existing();
    auto* gate = item && manager ? manager->GetRegisteredPopup<PopupParentalControlView>() : nullptr;
    if (!gate) return;
    // Copied now, because the gate answers later and the current photo may have changed or closed
    // by then.
    const std::string path = item->Path;
    Engine::Ref<PopupParentalControlView> gateRef(gate);
    gate->Show([path, gateRef] {
        ScreenshotsController::Instance()->ShareScreenshotWithText("", path);
        Engine::Log::Info("ShareScreenshot = " + path);
        if (auto* g = gateRef.get()) g->Close();
    });
}

void GalleryController::DeletePreview() {
    GaleryItem* item = currertPreviewItem.get();
    auto* manager = PopupManager::Existing();
    auto* popup = item && manager ? manager->GetRegisteredPopup<PopupPhotoDeleteView>() : nullptr;
    if (!popup) return;
    Engine::Ref<GalleryController> self(this);
    Engine::Ref<GaleryItem> tile(item);
    // Runs only when the popup calls back, so both the gallery and the tile are checked again.
    popup->Show(item->Preview ? item->Preview->texture : nullptr, [self, tile] {
        auto* g = self.get();
        auto* t = tile.get();
        if (!g || !t) return;
        // Must come before the path is cleared below, as the service finds the photo by it.
        ScreenshotsController::Instance()->RemoveScreenshot(t->Path);
        const int index = g->IndexOf(t);
        // Forgetting the path lets a later photo with the same path be added again.
        g->uploadedFiles.erase(std::remove(g->uploadedFiles.begin(), g->uploadedFiles.end(), t->Path), g->uploadedFiles.end());
        t->Path.clear();
        auto* v = g->View();
        // Back to the template's blank picture, so the free tile neither shows nor holds the
        // deleted one.
        if (t->Preview) t->Preview->texture = v && v->ItemTemplate && v->ItemTemplate->Preview ? v->ItemTemplate->Preview->texture : nullptr;
        // Forces a refit at the next use, even if the next photo has the same aspect.
        t->currentAspectRation = 0;
        // A reused tile is appended to occupiedItems, so it has to stand last among its siblings
        // too, or the grid and the swipe order would differ.
        t->gameObject()->transform().SetAsLastSibling();
        // The followers move down by one, so the old index now names the next photo. Deleting
        // index 1 of three shows the former index 2; deleting index 2 finds nothing there and
        // shows index 1.
        g->occupiedItems.erase(g->occupiedItems.begin() + index);
        g->freeItems.emplace_back(t);
        t->gameObject()->SetActive(false);
        t->OnClick = nullptr;
        // On to the next photo, else the previous one, else back to the grid.
        if (index < static_cast<int>(g->occupiedItems.size()))
            g->ShowFull(g->occupiedItems[index].get());
        else if (index > 0)
            g->ShowFull(g->occupiedItems[index - 1].get());
        else
            g->ClosePreview();
        // Comes after the erase, so the grid shrinks by the freed tile, or the empty notice
        // appears when that was the last photo.
        g->UpdateRoots();
    });
}

// --- the full view's surface ---

void GalleryPreviewSurface::OnPointerClick(Engine::PointerEventData&) {
    if (auto* g = gallery.get()) g->TogglePreviewMenu();
}
void GalleryPreviewSurface::OnBeginDrag(Engine::PointerEventData& e) {
    if (auto* g = gallery.get()) g->OnPreviewStartDrag(e);
}
void GalleryPreviewSurface::OnEndDrag(Engine::PointerEventData& e) {
    if (auto* g = gallery.get()) g->OnPreviewEndDrag(e);
}

// --- layout ---

void GalleryController::BuildContent(GalleryController* gallery, Engine::GameObject* card, Engine::GameObject* panelRoot) {
    // The gallery's view must exist before the call, since its fields are filled here without a
    // check. The grid goes into the card, the full view into the panel root so that it covers the
    // card.
    GalleryView* v = gallery->View();
    Engine::Ref<GalleryController> self(gallery);

    Engine::GameObject* empty = Node("EmtyRoot", card, {0, 20}, {800, 300});
    if (auto* icon = Box("Icon", empty, {0, 70}, {120, 120}, Engine::Color::White())) ShowIcon(icon, "Star");
    LocalizedLabel("Empty", empty, {0, -40}, {800, 100}, "menu_gallery_empty", 30);
    v->EmtyRoot = empty;

    // The grid: a scroll view over rows of tiles.
    Engine::GameObject* full = Node("FullRoot", card, {0, 0}, {kColumns * (kCell + kSpacing) + kSpacing, 400});
    full->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0.35f);
    full->AddComponent<Engine::RectMask2D>();
    auto* scroll = full->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    Engine::GameObject* content = Node("Content", full, {0, 0}, {kColumns * (kCell + kSpacing) + kSpacing, 400});
    auto* contentRt = content->GetComponent<Engine::RectTransform>();
    // Hung from the top edge with its pivot there, so the height set in UpdateRoots extends it
    // downwards and the first row stays put.
    contentRt->anchorMin = contentRt->anchorMax = {0.5f, 1};
    contentRt->pivot = {0.5f, 1};
    contentRt->anchoredPosition = {0, 0};
    scroll->content = contentRt;
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {kCell, kCell};
    grid->spacing = {kSpacing, kSpacing};
    grid->padding = {static_cast<int>(kSpacing), static_cast<int>(kSpacing), static_cast<int>(kSpacing), static_cast<int>(kSpacing)};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = kColumns;
    Engine::GameObject* tile = Engine::GameObject::Build(
        "GaleryItem",
        [](Engine::GameObject& go) {
            Engine::EnsureRectTransform(&go)->sizeDelta = {kCell, kCell};
            auto* back = go.AddComponent<Engine::Image>();
            back->color = Engine::Color(0.93f, 0.87f, 0.98f, 1.0f);
            auto* item = go.AddComponent<GaleryItem>();
            Engine::GameObject* pic = Node("Preview", &go, {0, 0}, {kCell - 12, kCell - 12});
            item->Preview = pic->AddComponent<Engine::RawImage>();
            // Presses pass through the picture to the tile's background, which is the button's
            // graphic.
            item->Preview->raycastTarget = false;
            item->aspectRatioFitter = pic->AddComponent<Engine::AspectRatioFitter>();
            item->aspectRatioFitter->aspectMode = Engine::AspectRatioFitter::AspectMode::FitInParent;
            auto* button = go.AddComponent<Engine::Button>();
            button->targetGraphic = back;
            go.AddComponent<SoundButton>();
            Engine::Ref<GaleryItem> self(item);
            // Reads OnClick at the moment of the press, so AddItem can give a reused tile a new
            // handler without touching the button.
            button->onClick.Add([self] {
                if (auto* i = self.get(); i && i->OnClick) i->OnClick();
            });
        },
        content);
    tile->SetActive(false);
    v->ItemTemplate = tile->GetComponent<GaleryItem>();
    v->FullRoot = full;
    // Hidden until UpdateRoots knows whether there are photos.
    full->SetActive(false);

    // The full view, over the whole panel.
    Engine::GameObject* preview = FullNode("PreviewRoot", panelRoot);
    auto* back = preview->AddComponent<Engine::Image>();
    back->color = Engine::Color(0.16f, 0.1f, 0.24f, 0.96f);
    preview->AddComponent<GalleryPreviewSurface>()->gallery = gallery;
    // Sets the largest size a photo can take. A 4:3 picture is bound by the height and becomes
    // about 773 by 580.
    Engine::GameObject* box = Node("PictureBox", preview, {0, 20}, {1040, 580});
    Engine::GameObject* pic = Node("PreviewImg", box, {0, 0}, {1040, 580});
    v->PreviewImg = pic->AddComponent<Engine::RawImage>();
    // Clicks and drags over the photo have to reach the GalleryPreviewSurface on the backdrop,
    // which handles the menu and swiping.
    v->PreviewImg->raycastTarget = false;
    v->PreviewAspectRation = pic->AddComponent<Engine::AspectRatioFitter>();
    v->PreviewAspectRation->aspectMode = Engine::AspectRatioFitter::AspectMode::FitInParent;
    v->PreviewPrev = MakeButton("PreviewPrev", preview, {-580, 20}, {90, 130}, kButton, "", [self] {
        if (auto* g = self.get()) g->PrevPreview();
    });
    Label("Arrow", v->PreviewPrev->gameObject(), {0, 0}, {80, 100}, "<", 56, Engine::Color::White());
    v->PreviewNext = MakeButton("PreviewNext", preview, {580, 20}, {90, 130}, kButton, "", [self] {
        if (auto* g = self.get()) g->NextPreview();
    });
    Label("Arrow", v->PreviewNext->gameObject(), {0, 0}, {80, 100}, ">", 56, Engine::Color::White());
    Engine::Button* close = MakeButton("BtnClosePreview", preview, {580, 310}, {70, 70}, kAccent, "", [self] {
        if (auto* g = self.get()) g->ClosePreview();
    });
    // The letter is only for a button that got no skin.
    if (!SkinCloseButton(close)) Label("X", close->gameObject(), {0, 0}, {60, 60}, "X", 32);
    Engine::GameObject* menu = Node("PreviewMenu", preview, {0, -310}, {600, 90});
    MakeButton("BtnShare", menu, {-150, 0}, {250, 80}, kButton, "photo_share", [self] {
        if (auto* g = self.get()) g->SharePreview();
    });
    MakeButton("BtnDelete", menu, {150, 0}, {250, 80}, {0.85f, 0.35f, 0.4f, 1.0f}, "photo_delete", [self] {
        if (auto* g = self.get()) g->DeletePreview();
    });
    // Starts hidden; a click on the surface brings it up through TogglePreviewMenu.
    menu->SetActive(false);
    v->PreviewMenu = menu;
    preview->SetActive(false);
    v->PreviewRoot = preview;
}

}  // namespace Project::App

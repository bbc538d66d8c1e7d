/*
 * Builds and drives four popups: keep or discard a new photo, confirm a deletion, report that
 * storage is full, and show a wall picture large. A static BuildTemplate per view assembles the
 * nodes, wires the buttons and leaves the root inactive; Show then fills in the state and
 * activates it. Close deactivates the object, and the two popups that hold a photo or a pending
 * deletion tidy up in OnDisable, so hiding them by another route ends the same way. A wall picture
 * that comes without a sprite has its address looked up first and its texture downloaded after
 * that.
 */
#include "media/PhotoPopups.h"

#include "backend/LumoraWebRequest.h"
#include "backend/WWWUtils.h"
#include "core/AppData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "media/ScreenshotsController.h"
#include "online/PopupParentalControlView.h"

namespace Project::App {

using namespace MenuUi;

// The flag picks a matching pair: thumbnailID with thumbnailUrl, or imageID with imageUrl. A known
// address runs `then` inside this very call, otherwise it runs from the backend's answer, so
// callers must cope with both. A null entry runs neither callback.
void WithImageUrl(std::shared_ptr<Utils::GamesImageItem> entry, bool thumbnail, std::function<void()> then,
                  std::function<void()> failed) {
    if (!entry) return;
    const std::string& known = thumbnail ? entry->thumbnailUrl : entry->imageUrl;
    if (!known.empty()) {
        if (then) then();
        return;
    }
    Utils::LumoraWebRequest::Instance()->GetImageUrl(
        thumbnail ? entry->thumbnailID : entry->imageID,
        [entry, thumbnail, then](std::string url) {
            (thumbnail ? entry->thumbnailUrl : entry->imageUrl) = std::move(url);
            // The address is stored in the entry before this runs, because callers read it from
            // there. The next call for the same entry then needs no request.
            if (then) then();
        },
        [failed](const std::string&) {
            Engine::Log::Warning("error Get Image Url");
            if (failed) failed();
        });
}

// A 1024 by 768 texture gives 1.33. The height test also keeps a texture of height 0 from causing
// a division by zero.
float TextureAspect(const Engine::Texture* t) {
    return t && t->height() > 0 ? static_cast<float>(t->width()) / static_cast<float>(t->height()) : 1.0f;
}

namespace {

void Fit(Engine::AspectRatioFitter* fitter, float aspect) {
    if (!fitter) return;
    fitter->aspectRatio = aspect;
    fitter->Apply();
}

// A framed picture that keeps its shape inside its box.
Engine::RawImage* Picture(Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                          Engine::AspectRatioFitter*& fitter) {
    // The white frame is 16 units larger than the picture on both axes, which leaves a border of 8
    // on each side: a 400 by 400 picture gets a 416 by 416 frame.
    Engine::GameObject* frame = Box("Frame", parent, pos, {size.x + 16, size.y + 16}, Engine::Color::White())->gameObject();
    Engine::GameObject* box = Node("PictureBox", frame, {0, 0}, size);
    Engine::GameObject* go = Node("Preview", box, {0, 0}, size);
    auto* image = go->AddComponent<Engine::RawImage>();
    image->raycastTarget = false;
    // The fitter sizes the picture against its parent, so PictureBox has to stay a separate node
    // of fixed size. In a 400 by 400 box an aspect of 2 gives a picture of 400 by 200.
    fitter = go->AddComponent<Engine::AspectRatioFitter>();
    fitter->aspectMode = Engine::AspectRatioFitter::AspectMode::FitInParent;
    return image;
}

}  // namespace

// --- just taken ---

void PopupPhotoJustTakenView::Show(const std::string& path, std::shared_ptr<Engine::Texture2D> screenshot) {
    // Measured before the texture is moved into the preview below. After the move the pointer is
    // null and the aspect would come out as 1.
    Fit(aspectRatioFitter.get(), TextureAspect(screenshot.get()));
    // A photo counts as unsaved until OnBtnSave says otherwise. The flag may still be set from the
    // photo shown before, so it is reset here.
    isSave = false;
    pathToScreenshot = path;
    if (preview) preview->texture = std::move(screenshot);
    // The mask stays off while the popup is being activated, and RevealAtEndOfFrame switches it on
    // once the frame is over.
    if (mask) mask->SetActive(false);
    gameObject()->SetActive(true);
    StartCoroutine(RevealAtEndOfFrame(this));
}

// Static and given a Ref, so a view destroyed before the frame ends is noticed on resuming and not
// reached through a dangling `this`.
Engine::Routine PopupPhotoJustTakenView::RevealAtEndOfFrame(Engine::Ref<PopupPhotoJustTakenView> self) {
    co_await Engine::WaitForEndOfFrame{};
    if (auto* s = self.get(); s && s->mask) s->mask->SetActive(true);
}

void PopupPhotoJustTakenView::OnBtnSave() {
    // Must be set before Close, which deletes the file of a photo that is not marked as saved.
    isSave = true;
    Close();
}

void PopupPhotoJustTakenView::OnBtnShare() {
    if (pathToScreenshot.empty()) return;
    auto* manager = PopupManager::Existing();
    auto* gate = manager ? manager->GetRegisteredPopup<PopupParentalControlView>() : nullptr;
    if (!gate) return;
    // The gate may answer after Close has cleared pathToScreenshot, so the callback carries its
    // own copy of the path.
    const std::string path = pathToScreenshot;
    Engine::Ref<PopupParentalControlView> gateRef(gate);
    gate->Show([path, gateRef] {
        ScreenshotsController::Instance()->ShareScreenshotWithText("", path);
        if (auto* g = gateRef.get()) g->Close();
    });
}

void PopupPhotoJustTakenView::Close() {
    if (!isSave && !pathToScreenshot.empty()) ScreenshotsController::Instance()->RemoveScreenshot(pathToScreenshot);
    // Cleared before the object is deactivated, so OnDisable sees an empty path and does not
    // remove the photo a second time.
    pathToScreenshot.clear();
    gameObject()->SetActive(false);
}

void PopupPhotoJustTakenView::OnDisable() {
    LumoraPopupView::OnDisable();
    // Hidden some other way (a scene change): the photo goes as Close would have it.
    if (!isSave && !pathToScreenshot.empty() && ScreenshotsController::IsAlive())
        ScreenshotsController::Instance()->RemoveScreenshot(pathToScreenshot);
    pathToScreenshot.clear();
    // Lets go of the full-size image, so a hidden popup does not keep it in memory.
    if (preview) preview->texture.reset();
}

void PopupPhotoJustTakenView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {620, 640}, kPanel)->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    auto* view = root.AddComponent<PopupPhotoJustTakenView>();
    LocalizedLabel("Title", panel, {0, 270}, {560, 50}, "photo_just_taken", 32);
    Engine::AspectRatioFitter* fitter = nullptr;
    view->preview = Picture(panel, {0, 20}, {400, 400}, fitter);
    view->aspectRatioFitter = fitter;
    view->mask = Node("Mask", panel, {0, 0}, {0, 0});
    // The button callbacks hold this Ref and not the raw pointer, so a press that comes after the
    // view is destroyed does nothing.
    Engine::Ref<PopupPhotoJustTakenView> self(view);
    MakeButton("BtnSave", panel, {-130, -265}, {230, 76}, kGreen, "photo_save", [self] {
        if (auto* v = self.get()) v->OnBtnSave();
    });
    MakeButton("BtnShare", panel, {130, -265}, {230, 76}, kButton, "photo_share", [self] {
        if (auto* v = self.get()) v->OnBtnShare();
    });
    Engine::Button* close = MakeButton("BtnClose", panel, {280, 290}, {64, 64}, kAccent, "", [self] {
        if (auto* v = self.get()) v->Close();
    });
    // The letter is drawn only when SkinCloseButton reports that it did not skin the button.
    if (!SkinCloseButton(close)) Label("X", close->gameObject(), {0, 0}, {60, 60}, "X", 30);
    root.SetActive(false);
}

// --- delete confirmation ---

void PopupPhotoDeleteView::Start() {
    // The height is raised to at least 1 so that a screen without a size cannot cause a division
    // by zero. The width is cast first, so 1920 by 1080 gives 1.78 and not 1.
    Fit(aspectRatioFitter.get(), static_cast<float>(Engine::Screen::width()) / std::max(1, Engine::Screen::height()));
}

void PopupPhotoDeleteView::Show(std::shared_ptr<Engine::Texture> texture, std::function<void()> action) {
    if (preview) {
        // The aspect has to be taken before the next line moves the texture away.
        Fit(aspectRatioFitter.get(), TextureAspect(texture.get()));
        preview->texture = std::move(texture);
    }
    onDelete = std::move(action);
    gameObject()->SetActive(true);
}

void PopupPhotoDeleteView::OnBtnYes() {
    // The action is moved out and the member emptied before it runs. Hiding the popup from inside
    // the action then clears only an empty member, not the function being executed.
    auto action = std::move(onDelete);
    onDelete = nullptr;
    if (action) action();
    Close();
}

void PopupPhotoDeleteView::OnBtnNo() { Close(); }

void PopupPhotoDeleteView::Close() { gameObject()->SetActive(false); }

// Answering No, or hiding the popup by another route, drops the action here, so neither the
// deletion nor whatever it captured outlives the question.
void PopupPhotoDeleteView::OnDisable() {
    LumoraPopupView::OnDisable();
    onDelete = nullptr;
}

void PopupPhotoDeleteView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {600, 560}, kPanel)->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    auto* view = root.AddComponent<PopupPhotoDeleteView>();
    LocalizedLabel("Title", panel, {0, 225}, {540, 50}, "photo_delete_question", 32);
    Engine::AspectRatioFitter* fitter = nullptr;
    view->preview = Picture(panel, {0, 30}, {300, 300}, fitter);
    view->aspectRatioFitter = fitter;
    Engine::Ref<PopupPhotoDeleteView> self(view);
    MakeButton("BtnYes", panel, {-130, -205}, {220, 76}, {0.85f, 0.35f, 0.4f, 1.0f}, "photo_delete", [self] {
        if (auto* v = self.get()) v->OnBtnYes();
    });
    MakeButton("BtnNo", panel, {130, -205}, {220, 76}, kGreen, "menu_back", [self] {
        if (auto* v = self.get()) v->OnBtnNo();
    });
    root.SetActive(false);
}

// --- storage full ---

void PopupScreenLimitView::Show() { gameObject()->SetActive(true); }

// Closed first, so the action runs with this notice already hidden. OnYesAction is not cleared,
// unlike the delete popup's action, and serves the next showing too.
void PopupScreenLimitView::OnBtnYes() {
    Close();
    if (OnYesAction) OnYesAction();
}

void PopupScreenLimitView::OnBtnNo() { Close(); }

void PopupScreenLimitView::Close() { gameObject()->SetActive(false); }

void PopupScreenLimitView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {640, 400}, kPanel)->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    auto* view = root.AddComponent<PopupScreenLimitView>();
    LocalizedLabel("Title", panel, {0, 130}, {580, 56}, "photo_limit_title", 36);
    LocalizedLabel("Text", panel, {0, 30}, {560, 120}, "photo_limit_text", 26);
    Engine::Ref<PopupScreenLimitView> self(view);
    MakeButton("BtnYes", panel, {-130, -120}, {220, 76}, kGreen, "gallery_open_photos", [self] {
        if (auto* v = self.get()) v->OnBtnYes();
    });
    MakeButton("BtnNo", panel, {130, -120}, {220, 76}, kButton, "menu_back", [self] {
        if (auto* v = self.get()) v->OnBtnNo();
    });
    root.SetActive(false);
}

// --- a wall picture ---

void PopupWallPhotoView::Show(const std::string&, const std::string& text, const std::string& author, bool horizontal,
                              std::shared_ptr<Utils::GamesImageItem> imageItem, SpritePtr sprite,
                              DownloadCallback downloaded) {
    // Set before Download is called, since Download takes the entry from this member and later
    // compares the two.
    curImageItem = std::move(imageItem);
    if (auto* t = Title.get()) t->text = "\"" + text + "\", ";
    if (auto* t = Text.get()) t->text = text;
    if (auto* t = Author.get()) t->text = author;
    // The shape comes from the flag and not from the texture: 4:3 for a horizontal picture, 3:4
    // for an upright one. The layout is therefore settled before a download has finished.
    Fit(Aspect.get(), horizontal ? 1.3333334f : 0.75f);
    if (sprite) {
        if (auto* image = Image.get()) image->sprite = std::move(sprite);
        if (auto* go = ImageRoot.get()) go->SetActive(true);
        if (auto* go = LoadingRoot.get()) go->SetActive(false);
    } else {
        // Without a sprite the loading dots take the picture's place until OnTexture swaps the two
        // roots back.
        if (auto* image = Image.get()) image->sprite = nullptr;
        if (auto* go = LoadingRoot.get()) go->SetActive(true);
        if (auto* go = ImageRoot.get()) go->SetActive(false);
        Download();
    }
    onDownload = std::move(downloaded);
    gameObject()->SetActive(true);
}

// Works in two steps: WithImageUrl makes sure the entry has an address, then the texture is
// fetched from it. If either step fails, a warning is logged and the dots stay up.
void PopupWallPhotoView::Download() {
    if (!curImageItem) return;
    Engine::Ref<PopupWallPhotoView> self(this);
    // This second owner keeps the entry alive after Close, so an address that arrives late is
    // still stored in it.
    std::shared_ptr<Utils::GamesImageItem> entry = curImageItem;
    auto fetch = [self, entry] {
        Utils::WWWUtils::Instance()->InitializeTextureDowload(
            entry->imageUrl, std::to_string(entry->imageID),
            [self, entry](std::shared_ptr<Engine::Texture2D> texture, const std::string&) {
                // Null once the view is destroyed. Close resets curImageItem, so a picture
                // arriving after it fails the test below, as does one for an entry that a later
                // Show has replaced.
                auto* popup = self.get();
                // Only the picture of the entry still shown.
                if (popup && popup->curImageItem == entry) popup->OnTexture(std::move(texture));
            },
            [] { Engine::Log::Warning("Error Image Download"); });
    };
    WithImageUrl(entry, false, fetch);
}

void PopupWallPhotoView::OnTexture(std::shared_ptr<Engine::Texture2D> texture) {
    if (!texture) return;
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // The rectangle spans the whole texture and the pivot sits at its centre.
    SpritePtr sprite = Engine::Sprite::Create(texture, Engine::Rect{0, 0, w, h}, {0.5f, 0.5f});
    if (auto* image = Image.get()) image->sprite = sprite;
    if (auto* go = LoadingRoot.get()) go->SetActive(false);
    if (auto* go = ImageRoot.get()) go->SetActive(true);
    // Hands back the finished sprite with its address. A caller that keeps the sprite can pass it
    // to the next Show, which then downloads nothing.
    if (onDownload) onDownload(sprite, curImageItem ? curImageItem->imageUrl : std::string());
}

void PopupWallPhotoView::OnBtnOk() { Close(); }

void PopupWallPhotoView::Close() {
    if (auto* image = Image.get()) image->sprite = nullptr;
    gameObject()->SetActive(false);
    onDownload = nullptr;
    curImageItem.reset();
    if (AppData::IsAlive()) AppData::Instance()->IsMiniGameActive = false;
}

void PopupWallPhotoView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {760, 660}, kPanel)->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    auto* view = root.AddComponent<PopupWallPhotoView>();
    Engine::GameObject* frame = Box("Frame", panel, {0, 50}, {560, 440}, Engine::Color::White())->gameObject();
    Engine::GameObject* box = Node("PictureBox", frame, {0, 0}, {540, 420});
    // ImageRoot and LoadingRoot fill the same box, and Show and OnTexture keep just one of them
    // active. The fitter sits on ImageRoot, so the dots are not reshaped with the picture.
    Engine::GameObject* imageRoot = Node("ImageRoot", box, {0, 0}, {540, 420});
    auto* fitter = imageRoot->AddComponent<Engine::AspectRatioFitter>();
    fitter->aspectMode = Engine::AspectRatioFitter::AspectMode::FitInParent;
    view->Aspect = fitter;
    auto* image = imageRoot->AddComponent<Engine::Image>();
    image->raycastTarget = false;
    view->Image = image;
    view->ImageRoot = imageRoot;
    Engine::GameObject* loading = Node("LoadingRoot", box, {0, 0}, {540, 420});
    Label("Dots", loading, {0, 0}, {300, 100}, "...", 64, kInk)->raycastTarget = false;
    view->LoadingRoot = loading;
    auto* title = Label("Title", panel, {0, -200}, {700, 48}, "", 30, kSkinInk);
    title->alignment = Engine::TextAnchor::MiddleCenter;
    title->bestFit = true;
    view->Title = title;
    auto* author = Label("Author", panel, {0, -240}, {700, 36}, "", 24, kButton);
    author->alignment = Engine::TextAnchor::MiddleCenter;
    view->Author = author;
    Engine::Ref<PopupWallPhotoView> self(view);
    MakeButton("BtnOk", panel, {0, -288}, {200, 68}, kGreen, "popup_btn_ok", [self] {
        if (auto* v = self.get()) v->OnBtnOk();
    });
    Engine::Button* close = MakeButton("BtnClose", panel, {350, 300}, {64, 64}, kAccent, "", [self] {
        if (auto* v = self.get()) v->Close();
    });
    if (!SkinCloseButton(close)) Label("X", close->gameObject(), {0, 0}, {60, 60}, "X", 30);
    root.SetActive(false);
}

}  // namespace Project::App

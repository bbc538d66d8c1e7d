#pragma once
// The photo popups: the one that decides whether a new photo stays, the
// delete confirmation and the storage-full notice.
#include <functional>
#include <memory>
#include <string>

#include "backend/BackendRecords.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class AspectRatioFitter;
class Animator;
class Texture;
class Sprite;
class Text;
class Texture2D;
}  // namespace Engine

namespace Project::App {

// Runs `then` once the entry knows the address of its picture (or of its
// thumbnail), asking the backend for it first when it is not known yet; a
// failed ask logs "error Get Image Url" and runs `failed` instead.
void WithImageUrl(std::shared_ptr<Utils::GamesImageItem> entry, bool thumbnail, std::function<void()> then,
                  std::function<void()> failed = nullptr);

// Width / height of a picture (1 without one), for the aspect fitters that frame it.
float TextureAspect(const Engine::Texture* texture);

// A photo just taken: it stays only when the player keeps it.
class PopupPhotoJustTakenView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPhotoJustTakenView";

    Engine::Ref<Engine::RawImage> preview;
    Engine::Ref<Engine::AspectRatioFitter> aspectRatioFitter;
    Engine::Ref<Engine::GameObject> mask;
    std::string pathToScreenshot;
    bool isSave = false;

    // The popup owns the full image from here on.
    void Show(const std::string& path, std::shared_ptr<Engine::Texture2D> screenshot);
    void OnBtnSave();
    // Behind the parental gate.
    void OnBtnShare();
    // Any way out but Save removes the photo.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnDisable() override;

private:
    static Engine::Routine RevealAtEndOfFrame(Engine::Ref<PopupPhotoJustTakenView> self);
};

class PopupPhotoDeleteView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPhotoDeleteView";

    Engine::Ref<Engine::RawImage> preview;
    Engine::Ref<Engine::AspectRatioFitter> aspectRatioFitter;

    void Show(std::shared_ptr<Engine::Texture> texture, std::function<void()> onDelete);
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::function<void()> onDelete;
};

// No room for another photo (or the disk is full).
class PopupScreenLimitView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupScreenLimitView";

    std::function<void()> OnYesAction;

    void Show();
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
};

// A wall picture large, with its text and author: the fan-art wall's and the
// room's photo wall's. Closing it lets the room take taps again.
class PopupWallPhotoView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupWallPhotoView";
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using DownloadCallback = std::function<void(SpritePtr, const std::string& url)>;

    Engine::Ref<Engine::Text> Title, Text, Author;
    Engine::Ref<Engine::AspectRatioFitter> Aspect;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::GameObject> ImageRoot, LoadingRoot;
    // The entry shown; the popup writes its imageUrl once it knows it.
    std::shared_ptr<Utils::GamesImageItem> curImageItem;
    DownloadCallback onDownload;

    // `title` is not shown: the caption is the quoted text.
    void Show(const std::string& title, const std::string& text, const std::string& author, bool horizontal,
              std::shared_ptr<Utils::GamesImageItem> imageItem, SpritePtr sprite, DownloadCallback onDownload);
    void OnBtnOk();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    void Download();
    void OnTexture(std::shared_ptr<Engine::Texture2D> texture);
};

}  // namespace Project::App

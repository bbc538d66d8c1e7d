#pragma once
// The photo popups: the one that decides whether a new photo stays, the
// delete confirmation and the storage-full notice.
#include <functional>
#include <memory>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class AspectRatioFitter;
class Animator;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Project::App {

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

}  // namespace Project::App

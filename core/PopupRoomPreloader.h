#pragma once
// Makes the room's event and parental-control popups from their templates
// before the room is shown, and registers them hidden.
#include "core/AssetRef.h"
#include "core/DownloadableList.h"
#include "core/Preloader.h"
#include "engine/GameObject.h"

namespace Project::App {

class PopupRoomPreloader : public Preloader {
public:
    PrefabRef popupEventStart;
    PrefabRef popupParentalControl;
    PrefabRef popupParentalControlEmpty;
    PrefabRef popupColorRestorationEventEnd;
    PrefabRef popupYselleHouseEventEnd;
    Engine::Ref<Engine::GameObject> popupEventStartRoot;
    Engine::Ref<Engine::GameObject> popupParentalControlRoot;
    Engine::Ref<Engine::GameObject> popupEventEndRoot;
    DownloadableList<PrefabRef> downloadableList;

    // Short of 1 until the popups have been made, so the bar never shows done too early.
    float Progress() const override;
    std::any ResultBase() const override { return {}; }

protected:
    void Load() override;
    void LoadComplete(DownloadStatus s) override;

private:
    // The end popup this room added: the Yselle house one or the colour-restoration one.
    PrefabRef* eventEnd_ = nullptr;
};

}  // namespace Project::App

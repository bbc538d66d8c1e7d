#pragma once
// The idle advice: one banner at a time.
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "world/AdviceBannerItem.h"

namespace Project::App {

class PopupAdviceBannerView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupAdviceBannerView";

    std::vector<Engine::Ref<AdviceBannerItem>> banners;  // collected once

    void Init();
    // A banner picked among those that can show; nothing opens when none can.
    void Show();
    // The first banner with an action for the scene.
    void Show(SceneType sceneType);
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    void ShowOnly(AdviceBannerItem* banner);
    bool collected_ = false;
};

}  // namespace Project::App

#pragma once
// What the room scenes show of the economy until the full room screen is
// built: the wallet with its shop and energy buttons, the economy popups,
// the idle advice, and the daily reward after the loading screen closes.
#include "engine/Component.h"
#include "engine/Scene.h"

namespace Project::App {

class RoomHud : public Engine::Component {
public:
    // The coin counter: the shop on its bonus tab.
    void OnBtnShop();
    // The energy bar: with no energy left, the refill popup.
    void ShowPopupMoreEnergy();
    // The first of the start popups: the daily reward when one is due.
    void ShowStartPopups();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int loaderCloseId_ = 0;
};

// A room scene: the placeholder root named after the scene plus the HUD.
void BuildRoomScene(Engine::Scene& scene);
bool IsRoomSceneName(const std::string& name);

}  // namespace Project::App

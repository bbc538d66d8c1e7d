#pragma once
// Out of energy: the time until the refill, and a refill for coins.
#include <functional>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"


namespace Project::App {

class PopupNeedMoreEnergyView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupNeedMoreEnergyView";
    static constexpr int price = 15;
    static constexpr const char* TimerFormat = "{0:D2}:{1:D2}:{2:D2}";

    Engine::Ref<Engine::Text> timer;
    // Set by Show: told whether energy was bought, once, then cleared.
    std::function<void(bool)> OnEnergyClosed;

    void Show(std::function<void(bool)> onClose = nullptr);
    void Buy();
    void Close(bool success);
    // The close button: no purchase.
    void Close() override { Close(false); }

    // The remaining time as the timer writes it, in whole hours (a day and
    // more shows "25:00:00").
    static std::string FormatRemaining(long long seconds);

    static void BuildTemplate(Engine::GameObject& root);

private:
    static Engine::Routine Countdown(Engine::Ref<PopupNeedMoreEnergyView> self);
};

}  // namespace Project::App

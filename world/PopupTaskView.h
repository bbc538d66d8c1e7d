#pragma once
// The tasks popup: the current task of each world event on a tab of its own.
// Registered with the popup manager of the room scenes.
#include <vector>

#include "core/popups/CustomEventWithAutoUnsibscribe.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "world/GameEventType.h"
#include "world/PopupTaskEventTab.h"

namespace Project::App {

class PopupTaskView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupTaskView";

    Engine::Ref<Engine::GameObject> tabPanel;
    // Colour restoration first, then the Yselle house.
    std::vector<Engine::Ref<PopupTaskEventTab>> tabs;
    // Raised when the close button closed the popup (not when Apply did).
    CustomEventWithAutoUnsibscribe OnBtnCloseClicked;

    // Opens on the event's tab; on the first tab with a task for None, or when
    // the event has no task to show. With no task at all it stays closed.
    void Show(GameEventType eventType);
    // A tab button: that tab on, every other off.
    void ShowEvent(PopupTaskEventTab* tab);
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnCreate() override;
};

// Registers "Popups/PopupTaskView".
void RegisterTaskPopupTemplates();

}  // namespace Project::App

#pragma once
// The small popups every mini-game shares: the wrong-tap lock with its
// countdown, the exit confirmation and the pause.
#include <functional>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

// "0 : 05": whole minutes and seconds, one blank on each side of the colon.
std::string FormatMinutesSeconds(float seconds);

class PopupAntiTappingView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupAntiTappingView";

    Engine::Ref<Engine::Text> timerText;

    // Opens and counts down; closes by itself one second after "0 : 01".
    void Show(float time);
    void Close() override;
    float Remaining() const { return remaining_; }

    static void BuildTemplate(Engine::GameObject& root);

private:
    static Engine::Routine Countdown(Engine::Ref<PopupAntiTappingView> self);
    float remaining_ = 0;
    Engine::Coroutine countdown_;
};

class PopupMiniGameExitView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupMiniGameExitView";

    // Kept after an answer: the same popup asks again with the same callback.
    std::function<void(bool)> callback;

    void Show(std::function<void(bool)> callback);
    void OnBtnYes();
    void OnBtnNo();
    // The back key: hides without an answer, the game goes on.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
};

class PopupPauseView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPauseView";

    std::function<void()> onClose;  // run at every close, kept

    void Show(std::function<void()> onClose);
    // Hides and ends the pause.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App

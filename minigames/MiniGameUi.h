#pragma once
// What every mini-game screen is built from: its canvas with the backdrop,
// the top bar (back button, title, the status bar with the timer, the bonus
// panel) and the popup canvas with the popups the games open.
#include <functional>
#include <string>
#include <vector>

#include "core/screens/UIGameView.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Project::App::MiniGameUi {

struct Screen {
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* root = nullptr;  // named after the scene; the game's panels go here
    Engine::Button* back = nullptr;
};

// The game canvas with its backdrop and the root for the game's controller.
Screen MakeScreen(const std::string& sceneName);
// The back button, the title, the status bar and the bonus panel; fills the
// view's StatusBarRoot, TimerText and BonusesWallet.
void MakeTopBar(Screen& screen, const std::string& titleKey, UIGameView* view);
struct ResultButton {
    const char* name;
    std::string key;  // its label
    std::function<void()> onTap;
};
// A result panel: a title, a friendly picture and two buttons below, which
// wait in itemsForHide while a reward popup is open.
Engine::GameObject* MakeResultPanel(const char* name, Engine::GameObject* parent, const std::string& titleKey,
                                    bool isWin, ResultButton left, ResultButton right,
                                    std::vector<Engine::Ref<Engine::GameObject>>& itemsForHide);
// A tap handler that calls the member while the target still exists.
template <class T>
std::function<void()> Call(T* target, void (T::*handler)()) {
    Engine::Ref<T> self(target);
    return [self, handler] {
        if (T* t = self.get()) (t->*handler)();
    };
}
// A big choice button (250 x 240): room for pictures above its label.
Engine::Button* MakeChoiceButton(const char* name, Engine::GameObject* parent, Engine::Vector2 pos,
                                 const std::string& skin, const std::string& labelKey);
// A choice panel: its question on top, the buttons in a row below (placed by the caller).
Engine::GameObject* MakeChoicePanel(const char* name, Engine::GameObject* parent, const std::string& questionKey);
// The computer's strength: Easy, Medium and Hard with their stars, hidden at first.
Engine::GameObject* MakeStrengthChoice(const char* name, Engine::GameObject* parent, const std::string& questionKey,
                                       std::function<void()> easy, std::function<void()> medium,
                                       std::function<void()> hard);
// The popup canvas of a mini-game scene with its registry and popups.
void MakePopups();
// Registers the popup templates the mini-games share.
void RegisterPopupTemplates();

}  // namespace Project::App::MiniGameUi

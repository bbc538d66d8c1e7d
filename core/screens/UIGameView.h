#pragma once
// View base of the mini-game screens: the widgets every mini-game has. The
// mini-game controller reads these; the view has no logic of its own.
#include <vector>

#include "core/LocalizationText.h"
#include "core/screens/UIView.h"
#include "engine/GameObject.h"

namespace Project::App {

class BonusesWalletController;

class UIGameView : public UIView {
public:
    Engine::Ref<Engine::GameObject> StatusBarRoot;
    // Its format parameters carry the remaining time.
    Engine::Ref<LocalizationText> TimerText;
    Engine::Ref<BonusesWalletController> BonusesWallet;
    std::vector<Engine::Ref<Engine::GameObject>> WinPanelItemsForHide;
    std::vector<Engine::Ref<Engine::GameObject>> LoosePanelItemsForHide;
};

}  // namespace Project::App

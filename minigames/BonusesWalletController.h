#pragma once
// The bonus panel of every mini-game: the player spends the hints, extra
// time, extra moves and Starglee help she owns. The game decides what a spent
// bonus does; the panel only spends it and tells the game through its events.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "world/ImprovementType.h"

namespace Engine {
class Animator;
}

namespace Project::App {

class BonusesWalletController : public Engine::Component {
public:
    static constexpr float ExtraTimeLockSeconds = 10;

    // The open/close animation ("SwitchToOpened", "SwitchToClosed"); optional.
    Engine::Ref<Engine::Animator> animator;
    // What opening shows: the bonus buttons' tray.
    Engine::Ref<Engine::GameObject> panel;
    // In the tray, and outside it beside the open button.
    Engine::Ref<Engine::Button> hint, hintMenu;
    Engine::Ref<Engine::Text> hintCount, hintCountMenu;
    Engine::Ref<Engine::Button> extraTime;
    Engine::Ref<Engine::Text> extraTimeCount;
    Engine::Ref<Engine::Button> extraMove;
    Engine::Ref<Engine::Text> extraMoveCount;
    Engine::Ref<Engine::Button> stargleeHelp;
    Engine::Ref<Engine::Text> stargleeHelpCount;
    Engine::Ref<Engine::Button> open;
    // The idle prompt's glow.
    Engine::Ref<Engine::GameObject> ButtonEffect;

    bool isActiveMatch3Bosts = false;
    bool IsOpen = false;

    Engine::Event<> OnOpen, OnHint, OnExtraTime, OnExtraMove, OnStargleeHelp;

    // Which in-tray buttons show; the outside hint button is left as it is.
    void Init(bool isActiveHint, bool isActiveExtraTime, bool isActiveExtraMove, bool isActiveStargleeHelp,
              bool isActiveMatch3Bosts);
    void UpdateState(bool isActiveHint, bool isActiveExtraTime, bool isActiveExtraMove, bool isActiveStargleeHelp,
                     bool isActiveMatch3Bosts) {
        Init(isActiveHint, isActiveExtraTime, isActiveExtraMove, isActiveStargleeHelp, isActiveMatch3Bosts);
    }
    void UpdateCount();
    void DisableClick();
    void EnableClick();
    bool IsLockUseHint() const { return isLockUseHint; }
    void IsLockUseHint(bool value);
    void ShowAfk();
    void HideAfk();
    bool IsAfkShown() const { return ButtonEffect && ButtonEffect->activeSelf(); }

    void OnBtnOpen();
    void OnBtnClose();
    void OnBtnHint();
    void OnBtnExtraTime();
    void OnBtnExtraMove();
    void OnBtnStargleeHelp();
    // The bonus shop for the kinds this panel shows.
    void OnBtnMore();

    // Builds the panel under a game screen's canvas, in the top right corner.
    static BonusesWalletController* Build(Engine::GameObject* canvas);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Spends one of the kind; false (and the bonus shop) when none is owned.
    bool Spend(ImprovementType type);
    static bool Shown(const Engine::Ref<Engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
    static Engine::Routine LockExtraTime(Engine::Ref<BonusesWalletController> self, float seconds);

    bool isLockUseHint = false;
    int currencySubscription_ = 0;
    Engine::Coroutine extraTimeLock_;
};

}  // namespace Project::App

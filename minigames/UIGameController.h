#pragma once
// Base of every mini-game screen controller (T is the game's view, a
// UIGameView). A game decides when a game starts, what counts as a win, a
// loss or a mistake and what its hint shows; this base does everything that
// follows: the countdown, the idle prompt, the mistake count, the bonus
// panel, the continue offers, the task goal, the energy, the reward popup,
// the end and the reset.
//
// How a game plugs in:
//  1. Return its offer flags from IsShowHints / IsShowExtraTime / IsShowExtraMove
//     (read once, when the screen is created).
//  2. At each game start make a new TaskGoalConstraintsState for its goal
//     kind, fill Difficulty and FairyType (see NewConstraints), start the
//     idle timer, start the countdown when it has one, and offer a random
//     bonus (ShowRandomPopupYouNeed) on starts that are neither the screen's
//     first nor a replay.
//  3. During play: ResetAfkTimer on every action, Mistake / ResetMistake on
//     wrong / right moves, keep movesCount when moves are limited, ApplyHint
//     once its hint is used up.
//  4. Report every result through TryEndGame(isWin, isForce); isForce when
//     the result is final (no continue offer).
//  5. Show the result in EndGame and, as needed, override
//     OnClosePopupGetReward, ShowHint, AddMoves, ResetGame (calling the base).
//
// Virtual slots, in order after the UIController<T> hooks: IsShowHints,
// IsShowExtraTime, IsShowExtraMove, EndGame (the four a game must give),
// CanUseHint, UpdateWallet, DisableWallet, EnableWallet, ShowHint, AddMoves,
// OnClosePopupGetReward, GetCurrencySoftReward, GetCurrencyHardReward,
// ExtendTimer, ResetGame.
#include <functional>
#include <memory>
#include <vector>

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/popups/PopupManager.h"
#include "core/screens/UIController.h"
#include "core/screens/UIGameView.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "minigames/BonusesWalletController.h"
#include "minigames/MiniGamePopups.h"
#include "minigames/PopupBonusToContinueView.h"
#include "minigames/PopupBonusYouNeedView.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupGetRewardsView.h"
#include "world/TaskGoalConstraintsState.h"

namespace Project::App {

template <class T>
class UIGameController : public UIController<T> {
public:
    static constexpr float ExtraTimeSeconds = 60;

    float time = 0;             // seconds left on the countdown
    float afkTime = 0;          // seconds left until the idle prompt lights
    float afkTimeDelaySec = 5;  // the idle delay of the running game
    int movesCount = 0;         // moves left, for games that limit them
    int mistakeCount = 0;       // mistakes since the last reset (0 or 1 between calls)
    // How the running game is played and for which goal; null between games.
    std::shared_ptr<TaskGoalConstraintsState> TaskGoalConstraints;
    bool IsShowHint = false;
    bool isPause = false;

    // Fetched once from the popup registry and held.
    Engine::Ref<PopupAddBonusesView> popupAddBonuses;
    Engine::Ref<PopupBonusToContinueView> popupBonusToContinue;
    Engine::Ref<PopupBonusYouNeedView> popupBonusYouNeed;
    Engine::Ref<PopupGetRewardsView> popupGetReward;
    // The kinds this game offers, in the order the random offer draws from.
    std::vector<ImprovementType> availableHints;

    bool IsShowPopupBonusYouNeed() const { return popupBonusYouNeed && popupBonusYouNeed->IsShow; }
    bool IsShowPopupBonusToContinue() const { return popupBonusToContinue && popupBonusToContinue->IsShow; }
    bool IsTimerRunning() const { return !timerRoutine_.IsDone(); }
    bool IsAfkTimerRunning() const { return !afkRoutine_.IsDone(); }
    static BonusesPrefs& Bonuses() { return PrefsData::Instance()->Bonuses(); }

    // --- the offers and the result: every game gives these ---
    virtual bool IsShowHints() const = 0;
    virtual bool IsShowExtraTime() const = 0;
    virtual bool IsShowExtraMove() const = 0;
    // Shows the game's win or loss state.
    virtual void EndGame(bool isWin) = 0;

    // --- what a game may change ---
    virtual bool CanUseHint() const { return !IsShowHint; }
    // Re-applies the offered kinds to the panel (a game whose kinds change per level).
    virtual void UpdateWallet(bool isActiveMatch3Bosts) {
        if (auto* w = Wallet())
            w->UpdateState(IsShowHints(), IsShowExtraTime(), IsShowExtraMove(), false, isActiveMatch3Bosts);
    }
    virtual void DisableWallet() {
        if (auto* w = Wallet()) w->DisableClick();
    }
    virtual void EnableWallet() {
        if (auto* w = Wallet()) w->EnableClick();
    }
    // A game shows its hint after calling this.
    virtual void ShowHint() {
        IsShowHint = true;
        if (TaskGoalConstraints) TaskGoalConstraints->IsUseHint = true;
    }
    // A game that counts moves adds them after calling this.
    virtual void AddMoves() {
        if (TaskGoalConstraints) TaskGoalConstraints->IsUseExtraMoves = true;
    }
    // Run when the reward popup of a won game closes.
    virtual void OnClosePopupGetReward() {}
    // The win reward of the played difficulty; 0 on a loss or without constraints.
    virtual int GetCurrencySoftReward(bool isWin) {
        if (!TaskGoalConstraints || !isWin) return 0;
        auto& table = PresetsData::Instance()->RewardForWin;
        return table ? table->GetReward(TaskGoalConstraints->Difficulty) : 0;
    }
    // The goal's reward once the goal is complete, whatever the result.
    virtual int GetCurrencyHardReward(bool /*isWin*/) {
        if (!TaskGoalConstraints || !TaskGoalConstraints->TaskGoal) return 0;
        return TaskGoalConstraints->TaskGoal->IsComplete() ? TaskGoalConstraints->TaskGoal->Reward : 0;
    }
    virtual void ExtendTimer() {
        if (TaskGoalConstraints) TaskGoalConstraints->IsUseOvertime = true;
        time += ExtraTimeSeconds;
    }
    virtual void ResetGame() {
        TaskGoalConstraints.reset();
        IsShowHint = false;
        isPause = false;
        time = 0;
        StopTimer();
        StopAfkTimer();
        mistakeCount = 0;
    }

    // --- the countdown and the idle timer ---
    void StartTimer(float seconds) {
        StopTimer();
        time = seconds;
        timerRoutine_ = this->StartCoroutine(UpdateTimer(Self()));
    }
    void StopTimer() {
        this->StopCoroutine(timerRoutine_);
        timerRoutine_ = {};
    }
    void ContinueTimer() {
        if (timerRoutine_.IsDone()) timerRoutine_ = this->StartCoroutine(UpdateTimer(Self()));
    }
    void StartAfkTimer(float seconds) {
        Engine::Log::Info("===StartAfkTimer===");
        this->StopCoroutine(afkRoutine_);
        afkTime = afkTimeDelaySec = seconds;
        afkRoutine_ = this->StartCoroutine(UpdateAfkTimer(Self()));
    }
    void ResetAfkTimer() {
        Engine::Log::Info("===ResetAfkTimer===");
        afkTime = afkTimeDelaySec;
        if (auto* w = Wallet()) w->HideAfk();
    }
    void StopAfkTimer() {
        Engine::Log::Info("===StopAfkTimer===");
        this->StopCoroutine(afkRoutine_);
        afkRoutine_ = {};
    }

    // --- mistakes and hints ---
    // Every second mistake lights the idle prompt.
    void Mistake() {
        if (++mistakeCount < 2) return;
        if (auto* w = Wallet()) w->ShowAfk();
        mistakeCount = 0;
    }
    void ResetMistake() { mistakeCount = 0; }
    void ApplyHint() { IsShowHint = false; }
    void UpdateLockHints() {
        if (!IsShowHints()) return;
        auto* w = Wallet();
        if (w && w->IsLockUseHint() != !CanUseHint()) w->IsLockUseHint(!CanUseHint());
    }

    // --- the end of a game ---
    // In this order: a continue offer before a loss that is not final, then
    // the goal count, the energy of a lost goal game, the reward popup, the
    // game's end panel and the reset.
    void TryEndGame(bool isWin, bool isForce) {
        if (IsShowPopupBonusToContinue()) return;
        if (!isWin && !isForce) {
            Engine::Ref<UIGameController> self = Self();
            auto answer = [self, isWin](bool yes, ImprovementType kind) {
                auto* c = self.get();
                if (!c) return;
                if (!yes) {
                    c->TryEndGame(isWin, true);
                } else if (kind == ImprovementType::EXTRA_TIME) {
                    c->ExtendTimer();
                    c->StartTimer(c->time);
                } else {
                    c->AddMoves();
                }
            };
            // An offer that cannot open (no popup, no shop item) ends the game
            // as a loss rather than leaving it stopped for good.
            if (IsShowExtraTime() && time == 0) {
                if (ShowPopupBonusToContinue(ImprovementType::EXTRA_TIME,
                                             [answer](bool yes) { answer(yes, ImprovementType::EXTRA_TIME); }))
                    return;
            } else if (IsShowExtraMove() && movesCount == 0) {
                if (ShowPopupBonusToContinue(ImprovementType::EXTRA_MOVE,
                                             [answer](bool yes) { answer(yes, ImprovementType::EXTRA_MOVE); }))
                    return;
            }
        }
        if (TaskGoalConstraints) TaskGoalConstraints->TryIncreseGoalCount(isWin);
        if (!isWin) TakeEnergyForGoal();
        ShowPopupGetReward(isWin);
        EndGame(isWin);
        ResetGame();
    }
    // The player leaves a running game: a loss without continue offers and
    // without the end panel.
    void Leave() {
        if (TaskGoalConstraints) TaskGoalConstraints->TryIncreseGoalCount(false);
        TakeEnergyForGoal();
        ShowPopupGetReward(false);
        ResetGame();
    }

    // --- the bonus offers ---
    // One of the offered kinds at random; a yes adds one bonus of it.
    void ShowRandomPopupYouNeed(std::function<void(bool)> callback) {
        if (availableHints.empty()) {
            if (callback) callback(false);
            return;
        }
        const ImprovementType kind =
            availableHints[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(availableHints.size())))];
        ShowPopupBonusYouNeed(kind, [kind, callback](bool success) {
            if (success) Bonuses().AddCount(kind, 1);
            if (callback) callback(success);
        });
    }
    void ShowPopupBonusYouNeed(ImprovementType kind, std::function<void(bool)> callback) {
        if (!popupBonusYouNeed) popupBonusYouNeed = Registered<PopupBonusYouNeedView>();
        if (!popupBonusYouNeed) {
            if (callback) callback(false);
            return;
        }
        popupBonusYouNeed->Show(kind, std::move(callback));
    }
    // False when the popup could not open.
    bool ShowPopupBonusToContinue(ImprovementType kind, std::function<void(bool)> callback) {
        if (!popupBonusToContinue) popupBonusToContinue = Registered<PopupBonusToContinueView>();
        return popupBonusToContinue && popupBonusToContinue->Show(kind, std::move(callback));
    }
    void ShowPopupBonuses() { ShowPopupBonuses(IsShowHints(), IsShowExtraTime(), IsShowExtraMove(), false); }
    void ShowPopupBonuses(bool hint, bool extraTime, bool extraMove, bool match3Bosts) {
        if (!popupAddBonuses) popupAddBonuses = Registered<PopupAddBonusesView>();
        if (popupAddBonuses) popupAddBonuses->Show(hint, extraTime, extraMove, match3Bosts);
    }
    void ShowPopupPause() {
        auto* pause = Registered<PopupPauseView>();
        if (!pause) return;
        isPause = true;
        Engine::Ref<UIGameController> self = Self();
        pause->Show([self] {
            if (auto* c = self.get()) c->isPause = false;
        });
    }
    void SetActiveEndGamePanelItems(bool isWin, bool value) {
        T* view = this->View();
        if (!view) return;
        for (auto& item : isWin ? view->WinPanelItemsForHide : view->LoosePanelItemsForHide)
            if (item) item->SetActive(value);
    }

protected:
    void OnCreate() override {
        UIController<T>::OnCreate();
        if (auto* w = Wallet()) {
            w->Init(IsShowHints(), IsShowExtraTime(), IsShowExtraMove(), false, false);
            Engine::Ref<UIGameController> self = Self();
            w->OnOpen.Add([self] {
                if (auto* c = self.get()) c->UpdateLockHints();
            });
            w->OnHint.Add([self] {
                if (auto* c = self.get()) c->ShowHint();
            });
            w->OnExtraMove.Add([self] {
                if (auto* c = self.get()) c->AddMoves();
            });
            w->OnExtraTime.Add([self] {
                if (auto* c = self.get()) c->ExtendTimer();
            });
        }
        if (IsShowHints()) availableHints.push_back(ImprovementType::HINT);
        if (IsShowExtraMove()) availableHints.push_back(ImprovementType::EXTRA_MOVE);
        if (IsShowExtraTime()) availableHints.push_back(ImprovementType::EXTRA_TIME);
    }
    // Hiding a running game leaves it; games that leave only from their exit
    // confirmation override this without calling Leave.
    void _OnDisable() override {
        UIController<T>::_OnDisable();
        Leave();
    }

    // A new report for this game kind, with the current fairy.
    std::shared_ptr<TaskGoalConstraintsState> NewConstraints(TaskGoalType type, MiniGameDifficulty difficulty) {
        auto constraints = std::make_shared<TaskGoalConstraintsState>(type);
        constraints->Difficulty = difficulty;
        if (auto& preset = PresetsData::Instance()->CurrentPreset()) constraints->FairyType = preset->Type;
        TaskGoalConstraints = constraints;
        return constraints;
    }
    BonusesWalletController* Wallet() const {
        T* view = this->View();
        return view ? view->BonusesWallet.get() : nullptr;
    }
    // The countdown's text: "2 : 05" for 125 s, handed to the localized template.
    void ShowTime() {
        T* view = this->View();
        if (view && view->TimerText) view->TimerText->SetParameters({FormatMinutesSeconds(time)});
    }
    bool IsFrozen() const { return isPause || IsShowPopupBonusYouNeed(); }

private:
    Engine::Ref<UIGameController> Self() { return Engine::Ref<UIGameController>(this); }
    template <class P>
    static P* Registered() {
        return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<P>() : nullptr;
    }
    void TakeEnergyForGoal() {
        if (!TaskGoalConstraints || !TaskGoalConstraints->TaskGoal) return;
        AppData* app = AppData::Instance();
        app->Energy(app->Energy() - PresetsData::Instance()->DefaultSettings->EnergyPerDefeat);
    }
    void ShowPopupGetReward(bool isWin) {
        if (!popupGetReward) popupGetReward = Registered<PopupGetRewardsView>();
        if (popupGetReward && popupGetReward->IsShow) return;
        const int soft = GetCurrencySoftReward(isWin);
        const int hard = GetCurrencyHardReward(isWin);
        const GameEventType eventType = TaskGoalConstraints && TaskGoalConstraints->TaskGoal
                                            ? TaskGoalConstraints->TaskGoal->EventType
                                            : GameEventType::None;
        if (popupGetReward && (soft > 0 || hard > 0)) {
            Engine::Ref<UIGameController> self = Self();
            popupGetReward->OnRewardsClosed = [self, isWin] {
                auto* c = self.get();
                if (!c) return;
                if (isWin) c->OnClosePopupGetReward();
                c->SetActiveEndGamePanelItems(isWin, true);
            };
            popupGetReward->Show(soft, hard, eventType);
        }
        SetActiveEndGamePanelItems(isWin, soft <= 0 && hard <= 0);
    }

    // Shows the time left before each second passes, so a 60 s game shows
    // 1 : 00 first and 0 : 01 last, and ends a second later without 0 : 00.
    static Engine::Routine UpdateTimer(Engine::Ref<UIGameController> self) {
        while (self) {
            if (self->time <= 0) {
                self->timerRoutine_ = {};
                self->TryEndGame(false, false);
                co_return;
            }
            while (self && self->IsFrozen()) co_await Engine::WaitForNextFrame();
            if (!self) co_return;
            self->ShowTime();
            co_await Engine::WaitForSeconds(1);
            if (!self) co_return;
            // Whole seconds down to 0, never below: the extra-time offer asks for exactly 0.
            self->time = self->time > 1 ? self->time - 1 : 0;
        }
    }
    static Engine::Routine UpdateAfkTimer(Engine::Ref<UIGameController> self) {
        while (self) {
            if (self->afkTime <= 0) {
                if (auto* w = self->Wallet()) w->ShowAfk();
                self->afkTime = self->afkTimeDelaySec;
                // A zero delay lights it every frame instead of spinning.
                if (self->afkTime <= 0) co_await Engine::WaitForNextFrame();
                continue;
            }
            while (self && self->IsFrozen()) co_await Engine::WaitForNextFrame();
            if (!self) co_return;
            co_await Engine::WaitForSeconds(1);
            if (!self) co_return;
            self->afkTime = self->afkTime > 1 ? self->afkTime - 1 : 0;
        }
    }

    Engine::Coroutine timerRoutine_, afkRoutine_;
};

}  // namespace Project::App

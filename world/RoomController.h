#pragma once
// The screen controller of every room scene (the base room and the five
// houses): the camera's start point, the start-popup chain after the loading
// screen, the task buttons and counters, the buttons of the room, the camera
// glide to move points, quick play and the tutorial hand.
#include <functional>
#include <memory>
#include <vector>

#include "core/screens/UIController.h"
#include "engine/Math.h"
#include "world/GameEventType.h"
#include "world/RoomView.h"

namespace Project::App {

class TaskState;

class RoomController : public UIController<RoomView> {
public:
    // Set once the start chain has reached its tasks step; lives for the run.
    static inline bool isShowTasksAfterStart = false;
    // Chain steps that later parts fill in: each opens its popup and returns
    // true when it may show, calling the continuation when the popup closes
    // (the wardrobe tutorial ends the chain and gets none).
    static inline std::function<bool(std::function<void()> next)> ContestInvitationStep;
    static inline std::function<bool()> WardrobeTutorialStep;
    // Whether the wardrobe tutorial may show (the button's pulse waits for it).
    static inline std::function<bool()> WardrobeTutorialCanShow;
    // The multiplayer start of the room and leaving the network room, set by the multiplayer code.
    static inline std::function<void(RoomController&)> MultiplayerStart;
    static inline std::function<void()> LeaveNetworkRoom;
    // The colour-restoration event's start popup: opens the continuation once it closes
    // (set by the event's code).
    static inline std::function<void(std::function<void()> onClose)> ColorRestorationStartPopup;

    // The current task of each event that has one, colour restoration first.
    std::vector<std::shared_ptr<TaskState>> CurrentTasks() const;

    void OnSceneLoaderClose();
    void ShowStartPopups();
    void ShowTasks(GameEventType eventType);
    void ShowTasks() { ShowTasks(GameEventType::None); }
    void ShowHazelleHouseTasks() { ShowTasks(GameEventType::YselleHouse); }
    void ShowTasksWithDelay(GameEventType eventType, float delay);
    void StopShowTasksWithDelay();
    void UpdateTask();
    void OnCloseTaskPopup();
    bool TryUnlockContent(GameEventType eventType);
    void OnObjectRestored(GameEventType eventType) {
        if (HasCurrentTask(eventType)) ShowTasksWithDelay(eventType, 2);
    }
    void OnCutSceneStart();
    void OnCutSceneEnd();
    void CheckPush();

    // Buttons.
    void OnBtnCameraMoveToPos(int posId);
    void OnBtnCameraMoveToPos(int posId, bool isCheckPointerOverUI);
    void CameraMoveToPos(Engine::Vector3 position, Engine::Quaternion rotation);
    void OnBtnResetPosition();
    void OnBtnBack(bool isShowPopup = false);
    void OnBtnWardrobe();
    void OnBtnShop();
    void OnBtnShopCurrency() { OnBtnShop(); }
    void OnBtnCinema();
    void ShowPopupMoreEnergy();
    void QuickPlay();

    bool IsMoving() const { return isMoving; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnReleaseResource() override;

private:
    bool HasCurrentTask(GameEventType eventType) const;
    void GlideStep();
    void TutorHandStep();
    void EndGlide();
    static Engine::Routine DelayedShow(Engine::Ref<RoomController> self, GameEventType eventType, float delay);

    bool isMoving = false;
    float movingTime = 0;
    Engine::Vector3 nextPos;
    Engine::Quaternion nextRot;
    Engine::Coroutine showTaskWithDelay;
    bool subscribed_ = false;
    int taskChangeId_ = 0, cutStartId_ = 0, cutEndId_ = 0, energyId_ = 0, loaderCloseId_ = 0, languageId_ = 0;
    int colorRestoredId_ = 0, yselleRestoredId_ = 0;
    bool taskPopupListener_ = false;
};

}  // namespace Project::App

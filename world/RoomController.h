#pragma once
// The screen controller of every room scene (the base room and the five
// houses): the camera's start point, the start-popup chain after the loading
// screen, the task buttons and counters, the buttons of the room, the camera
// glide to move points, quick play and the tutorial hand.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/screens/UIController.h"
#include "engine/Math.h"
#include "world/GameEventType.h"
#include "world/RoomView.h"

namespace Project::App {

class TaskState;
class PopupContestStartView;
struct FashionContestRewardItem;

class RoomController : public UIController<RoomView> {
public:
    // Set once the start chain has reached its tasks step; lives for the run.
    static inline bool isShowTasksAfterStart = false;
    // Chain steps that later parts fill in: each opens its popup and returns
    // true when it may show (the wardrobe tutorial ends the chain).
    static inline std::function<bool()> WardrobeTutorialStep;
    // The scripted first contest entry's start, set by its own code; unset, the wardrobe opens.
    static inline std::function<void()> ContestFirstStart;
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

    // The fashion contest (world/RoomContest.cpp).
    void UpdateFashionContestButton();
    void CheckReward();
    void OnRewardSuccess(const FashionContestRewardItem& item);
    void OnRewardError(const std::string& error);
    void GetReward(bool isBtnYes);
    void OnBtnFashionContest();
    bool TryShowPopupContestStart(PopupContestStartView*& popup, bool isForce);
    // The start chain's invitation step: true when the invitation opened (`next` runs when it is closed).
    bool ShowContestInvitation(std::function<void()> next);
    void ValidateNickname(std::function<void()> onSuccess);
    void LoadFashionContest();

    bool IsMoving() const { return isMoving; }

    // --- multiplayer mode (RoomMultiplayer.cpp) ---
    static constexpr uint8_t MaxMultiPlayers = 5;
    // The nickname popup before the lobby (the sign-in code's, which the room cannot name).
    static inline std::function<void(const std::string& nick, bool isBtnNoActive, std::function<void(bool)>)>
        ShowNickNamePopup;
    void StartMultiplayer();
    void CreateRoom(const std::string& name);
    void SetCameraActive();
    void UpdatePlayerList();
    void RemovePlayerFromNickNamesList(const std::string&) {}
    Engine::GameObject* GetCharacter() const;
    void ShowChatMessage(const std::string& playerNick, const std::string& text, bool isMine);
    bool HasForbiddenWords(const std::string& text) const;
    void OnChatShowHide(bool state);
    void UpdateChatInput();
    void OnChatShow();
    void OnChatHide();
    void ShowHideTauntsWheel();
    void LoadMultiplayerLobby();
    void LoadMultiplayer();
    void PopupNickNameMultiClose(bool state);
    // The chat, the player list, the gestures and the lobby button of the room screen.
    static void BuildMultiplayerUi(Engine::GameObject* canvas, RoomController* controller, RoomView* view);
    // Longest chat line shown, in characters.
    static constexpr size_t MaxChatCharacters = 120;
    // The gesture buttons hand their action id here (the multiplayer code sends it).
    static inline std::function<void(int actionId)> OnGesture;
    static inline std::function<void(const std::string& text)> OnChatSend;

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
    static Engine::Routine ScrollChatToEnd(Engine::Ref<RoomController> self);

    bool isMoving = false;
    float movingTime = 0;
    Engine::Vector3 nextPos;
    Engine::Quaternion nextRot;
    Engine::Coroutine showTaskWithDelay;
    bool subscribed_ = false;
    int taskChangeId_ = 0, cutStartId_ = 0, cutEndId_ = 0, energyId_ = 0, loaderCloseId_ = 0, languageId_ = 0;
    int colorRestoredId_ = 0, yselleRestoredId_ = 0;
    bool taskPopupListener_ = false;
    // The prizes being claimed, once the player confirmed the announcement.
    std::shared_ptr<FashionContestRewardItem> rewardItem;
};

}  // namespace Project::App

/*
 * Sets up a room scene, reacts to its events and buttons, and moves its camera until the
 * controller is released. OnStart places the camera and, outside the LookAndFind and Multiplayer
 * modes, subscribes to task, energy, cut scene, loader and language events. Task data lives in
 * PrefsData and is read again on each refresh, so the handlers mainly call UpdateTask or open the
 * task popup. When the loader closes, ShowStartPopups walks a chain of popups, where a closed
 * popup starts the chain again from the top. Camera buttons only store a target, and OnUpdate does
 * the gliding frame by frame.
 */
#include "world/RoomController.h"

#include "core/menus/BackKey.h"

#include <algorithm>
#include <cmath>

#include "backend/LumoraWebRequest.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/MyExtensions.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/PulseAnimation.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "online/ContestStateManager.h"
#include "world/ColorRestorationEventController.h"
#include "world/MiniGameTrigger.h"
#include "world/MovePoints.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupShopView.h"
#include "world/PopupTaskView.h"
#include "world/RestoreObjectsByEvent.h"
#include "world/SceneCameraMove.h"
#include "world/TaskPrefs.h"
#include "world/TaskState.h"
#include "world/WispcallController.h"
#include "world/WorldMath.h"
#include "world/YselleHouseEventController.h"

namespace Project::App {

using Engine::Quaternion;
using Engine::Ref;
using Engine::Vector3;

namespace {

// Null means either no popup manager or no such popup registered, so callers test the result and
// otherwise skip the step.
template <class T>
T* Registered() {
    return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<T>() : nullptr;
}

// Accepts null, so optional view fields need no check at the call site. SetActive is called only
// on a real change, which matters for TutorHandStep, as it comes through here each frame.
void SetShown(Engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Null while the prefs are not alive. Callers treat that as a tutorial that has not ended.
TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }

SceneType CurrentScene() { return SceneLoader::IsAlive() ? SceneLoader::Instance()->CurrentSceneType : SceneType::None; }

// The points of the room's content scene, loaded beside the shared room scene.
void FindRoomPoints(RoomView& view) {
    // Only empty fields are looked up, so a reference already set in the view wins over the search
    // by name.
    if (!view.StartCameraPoint) view.StartCameraPoint = Engine::GameObject::Find("CameraStart");
    if (!view.MovePoints) view.MovePoints = Engine::FindObjectOfType<App::MovePoints>();
    // Climbs two levels from Match3Trigger and takes the child named Marker. If a link is missing
    // the field stays empty, and TutorHandStep then keeps the hand hidden.
    if (!view.TutorMoveZone)
        if (Engine::GameObject* game = Engine::GameObject::Find("Match3Trigger"))
            if (Engine::GameObject* sub = game->parent(); sub && sub->parent())
                if (Engine::Transform* marker = sub->parent()->transform().Find("Marker"))
                    view.TutorMoveZone = marker->gameObject();
    // The room's in-scene boards hide the joysticks while their game is open.
    for (auto* board : Engine::FindObjectsOfType<PointsTrigger>(true)) board->JoystickCanvas = view.JoystickCanvas;
    // The rig offset and the capsule need the rig, the start point and the spawn point together.
    // With one of them absent both keep the values they already had.
    SceneCameraMove* rig = view.CameraMove.get();
    Engine::GameObject* start = view.StartCameraPoint.get();
    Engine::GameObject* spawn = Engine::GameObject::Find("SpawnPoint");
    if (!rig || !start || !spawn) return;
    // Where she stands as seen from the start point, turned with the view only.
    float yaw = WorldMath::EulerOf(start->transform().rotation()).y;
    // Undoing only the yaw turns the offset about the vertical axis, so the height difference
    // stays in y even when the start point is tilted up or down.
    Vector3 offset = Quaternion::AngleAxis(-yaw, Vector3::Up()) * (spawn->transform().position() - start->transform().position());
    rig->characterOffset = offset;
    // The capsule behind her reaches from her to just before the camera, at head height.
    if (Engine::GameObject* anchor = rig->CharacterAnchor.get())
        if (auto* capsule = anchor->GetComponent<Engine::CapsuleCollider>()) {
            Vector3 flat{offset.x, 0, offset.z};
            float length = flat.Magnitude();
            float near = 0.5f;
            // For an offset of (0, -1.5, 2) the centre is y 0.2 and z (2 + 0.5) / 2 = 1.25. The
            // straight part is 2 - 0.5 = 1.5 long, so it spans z 0.5 to 2. The sign test keeps the
            // 0.5 gap on the camera's side when z is negative.
            capsule->center = {offset.x * 0.5f, offset.y + 1.7f, (offset.z + (offset.z > 0 ? near : -near)) * 0.5f};
            // The two radii add the round ends. When she stands closer than 0.5 the straight part
            // is held at zero, leaving a height of twice the radius instead of a smaller one.
            capsule->height = std::max(0.0f, length - near) + 2 * capsule->radius;
        }
}

}  // namespace

// Builds a new list of shared pointers on each call, so a task stays valid for the caller even if
// its event moves on meanwhile. The order is that of Tasks(), and it matters: ShowStartPopups and
// QuickPlay both act on the first match.
std::vector<std::shared_ptr<TaskState>> RoomController::CurrentTasks() const {
    std::vector<std::shared_ptr<TaskState>> out;
    if (!PrefsData::IsAlive()) return out;
    for (auto& [type, prefs] : PrefsData::Instance()->Tasks())
        if (prefs)
            if (auto task = prefs->CurrentTask()) out.push_back(task);
    return out;
}

// Uses find, so asking about an event without an entry does not create one. OnObjectRestored
// relies on this check to avoid scheduling the popup for an event that has no task.
bool RoomController::HasCurrentTask(GameEventType eventType) const {
    if (!PrefsData::IsAlive()) return false;
    auto& tasks = PrefsData::Instance()->Tasks();
    auto it = tasks.find(eventType);
    return it != tasks.end() && it->second && it->second->CurrentTask();
}

void RoomController::OnStart() {
    RoomView* view = View();
    if (!view) return;
    // Must come before the start point is read below, because it may be what fills
    // StartCameraPoint.
    FindRoomPoints(*view);
    // The camera (and with it the rig) starts at the room's own point.
    Engine::GameObject* start = view->StartCameraPoint.get();
    // A house uses its own start point if the view has one. Other scenes, and houses without one,
    // keep the general start point.
    switch (CurrentScene()) {
        case SceneType::RoomLinnet:
            if (view->LinnetHouseStartCameraPoint) start = view->LinnetHouseStartCameraPoint.get();
            break;
        case SceneType::RoomYselle:
            if (view->YselleHouseStartCameraPoint) start = view->YselleHouseStartCameraPoint.get();
            break;
        case SceneType::RoomHazelle:
            if (view->HazelleHouseStartCameraPoint) start = view->HazelleHouseStartCameraPoint.get();
            break;
        default: break;
    }
    if (auto* cam = view->MainCamera.get(); cam && start) {
        cam->transform().set_position(start->transform().position());
        cam->transform().set_rotation(start->transform().rotation());
    }
    RoomModeType mode = AppData::Instance()->RoomMode;
    // The camera is already placed here, but nothing is subscribed. subscribed_ stays false in
    // this mode and in multiplayer, which makes OnReleaseResource return at once.
    if (mode == RoomModeType::LookAndFind) return;
    if (mode == RoomModeType::Multiplayer) {
        // The rig is shown once the network room is joined.
        StartMultiplayer();
        return;
    }
    if (view->CameraMove) view->CameraMove->gameObject()->SetActive(true);
    SetShown(view->RevertPositionButton.get(), true);

    // Handlers hold this Ref instead of a plain this and test it on each call, because the static
    // events and the app-wide objects can outlive the controller.
    Ref<RoomController> self(this);
    taskChangeId_ = TaskPrefs::OnTaskChange.Add([self](GameEventType, int, std::shared_ptr<TaskState>) {
        if (auto* c = self.get()) {
            c->UpdateTask();
            c->UpdateFashionContestButton();
        }
    });
    auto restored = [self](GameEventType e) {
        if (auto* c = self.get()) c->OnObjectRestored(e);
    };
    colorRestoredId_ = ColorRestorationEventController::OnObjectRestored.Add(restored);
    yselleRestoredId_ = YselleHouseEventController::OnObjectRestored.Add(restored);
    auto* app = AppData::Instance();
    cutStartId_ = app->OnCutSceneStart.Add([self] {
        if (auto* c = self.get()) c->OnCutSceneStart();
    });
    energyId_ = app->OnEnergyChange.Add([self] {
        if (auto* c = self.get()) c->CheckPush();
    });
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
    // Captures no controller, since the result goes only into PrefsData. That is checked again
    // inside the callback because the answer can come after the prefs are gone. The list is stored
    // in the reverse of the order received.
    languageId_ = Localization::Instance()->OnChangeLanguage.Add([](std::string) {
        if (!Utils::LumoraWebRequest::IsAlive()) return;
        Utils::LumoraWebRequest::Instance()->GetMoviesContentById(
            "songs",
            [](std::vector<Utils::MoviesContentItem> items) {
                if (!PrefsData::IsAlive()) return;
                std::reverse(items.begin(), items.end());
                PrefsData::Instance()->MovesImages().LastSongsItems = std::move(items);
                PrefsData::Instance()->MovesImages().Save();
            },
            [](const std::string& error) { Engine::Log::Warning("error = " + error); });
    });
    // Set only after the subscriptions above, so release removes ids that were really handed out.
    subscribed_ = true;

    CheckPush();
    if (PrefsData::IsAlive())
        for (auto& [type, prefs] : PrefsData::Instance()->Tasks())
            if (prefs)
                if (auto task = prefs->CurrentTask(); task && task->IsUnlockContent) prefs->NextTask();
    UpdateFashionContestButton();
    CheckReward();
    UpdateTask();
    if (auto* tasks = Registered<PopupTaskView>()) {
        tasks->OnClose.AddListener([self] {
            if (auto* c = self.get()) c->OnCloseTaskPopup();
        });
        taskPopupListener_ = true;
    }
}

void RoomController::OnReleaseResource() {
    if (!subscribed_) return;
    TaskPrefs::OnTaskChange.Remove(taskChangeId_);
    ColorRestorationEventController::OnObjectRestored.Remove(colorRestoredId_);
    YselleHouseEventController::OnObjectRestored.Remove(yselleRestoredId_);
    if (AppData::IsAlive()) {
        AppData::Instance()->OnCutSceneStart.Remove(cutStartId_);
        // Covers a room released in the middle of a cut scene, when OnCutSceneEnd has not yet
        // removed this handler itself.
        AppData::Instance()->OnCutSceneEnd.Remove(cutEndId_);
        AppData::Instance()->OnEnergyChange.Remove(energyId_);
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    if (Localization::IsAlive()) Localization::Instance()->OnChangeLanguage.Remove(languageId_);
    subscribed_ = false;
}

void RoomController::OnSceneLoaderClose() {
    RoomView* view = View();
    if (!view) return;
    if (auto* image = view->FairyImage.get(); image && PresetsData::IsAlive())
        if (auto preset = PresetsData::Instance()->CurrentPreset()) {
            SpriteRef sprite = preset->RoomSprite;
            image->sprite = sprite.GetAsset();
        }
    ShowStartPopups();
    // An unset hook counts as false, so without the tutorial code the button can pulse as soon as
    // something is unwatched.
    bool tutorialMayShow = WardrobeTutorialCanShow && WardrobeTutorialCanShow();
    if (!tutorialMayShow && ManagerMT::Current && ManagerMT::Current->model && PrefsData::IsAlive()) {
        CharacterPrefsData* prefs = nullptr;
        if (ManagerMT::Current->model->TryGetCharacterPrefs(prefs) && prefs && prefs->HasAnyUnwatched())
            if (auto* pulse = view->DressingButtonAnimation.get()) pulse->PlayAnimation();
    }
}

// Each step either returns, ending this pass, or falls through to the next. The closing callback
// runs the whole method again instead of resuming, so a step has to stop reporting that it can
// show once it has been handled, or it would open again.
void RoomController::ShowStartPopups() {
    Ref<RoomController> self(this);
    auto again = [self] {
        if (auto* c = self.get()) c->ShowStartPopups();
    };
    if (PopupDailyRewards::CanShow())
        if (auto* daily = Registered<PopupDailyRewards>()) {
            // The listener goes on before Show, so a close cannot be missed. If the popup can show
            // but is not registered, the chain simply goes on to the invitation.
            daily->OnClose.AddListener(again, true);
            daily->Show();
            return;
        }
    if (ShowContestInvitation(again)) return;
    if (WardrobeTutorialStep && WardrobeTutorialStep()) return;
    // Holds the tasks back while a contest is running that was not entered in this session.
    // isShowTasksAfterStart is left alone, so a later pass can still do the first automatic
    // opening.
    if (ContestStateManager::CurrentState == ContestStateType::InProgress &&
        !ContestStateManager::IsEnteredContestInCurrentSession)
        return;
    auto tasks = CurrentTasks();
    if (!tasks.empty()) {
        std::shared_ptr<TaskState> waiting;
        for (auto& task : tasks) {
            // A finished task counts as something to collect unless it is an unlock step. A single
            // finished goal with its reward untaken is enough, even if the task's other goals are
            // still open.
            bool collect = task->IsComplete() && !task->IsUnlockContent;
            for (auto& goal : task->Goals)
                if (goal && goal->IsComplete() && !goal->IsGetReward) collect = true;
            if (collect) {
                waiting = task;
                break;
            }
        }
        // Something to collect opens the popup on each pass, on that task's event. Otherwise it
        // opens only while the flag is false. The flag is static and is set even when there are no
        // tasks, so entering another room does not open the popup again.
        if (waiting || !isShowTasksAfterStart) ShowTasks(waiting ? waiting->EventType : GameEventType::None);
    }
    isShowTasksAfterStart = true;
}

void RoomController::ShowTasks(GameEventType eventType) {
    // Drops a pending delayed show, so the popup is not opened a second time when that delay runs
    // out.
    StopShowTasksWithDelay();
    if (auto* popup = Registered<PopupTaskView>()) popup->Show(eventType);
}

void RoomController::ShowTasksWithDelay(GameEventType eventType, float delay) {
    // A new request replaces the waiting one and restarts the delay. With a delay of 2, requests
    // at seconds 0 and 1 give one popup at second 3, for the later event.
    StopShowTasksWithDelay();
    showTaskWithDelay = StartCoroutine(DelayedShow(this, eventType, delay));
}

void RoomController::StopShowTasksWithDelay() {
    if (!showTaskWithDelay.IsDone()) StopCoroutine(showTaskWithDelay);
    showTaskWithDelay = Engine::Coroutine();
}

Engine::Routine RoomController::DelayedShow(Ref<RoomController> self, GameEventType eventType, float delay) {
    co_await Engine::WaitForSeconds(delay);
    // The controller can be destroyed during the wait. The method is static and takes the Ref by
    // value, so this test does not touch a dead object.
    if (!self) co_return;
    // Clears the handle before ShowTasks, which would otherwise find it unfinished and stop the
    // very coroutine that is running.
    self->showTaskWithDelay = Engine::Coroutine();
    self->ShowTasks(eventType);
}

void RoomController::UpdateTask() {
    RoomView* view = View();
    if (!view || !PrefsData::IsAlive()) return;
    auto& tasks = PrefsData::Instance()->Tasks();
    // An id below zero means the event has not begun; OnCutSceneStart tests for the same -1. The
    // counters therefore show only between an event's first task and its completion.
    auto running = [&](GameEventType type) {
        auto it = tasks.find(type);
        return it != tasks.end() && it->second && it->second->CurrentTaskId >= 0 && !it->second->IsComplete();
    };
    SetShown(view->CurrencyHard1.get(), running(GameEventType::ColorRestoration));
    SetShown(view->CurrencyHard2.get(), running(GameEventType::YselleHouse));
    SetShown(view->QuickPlay.get(), false);
    auto current = CurrentTasks();
    SetShown(view->Tasks.get(), !current.empty());
    bool notify = false;
    // Unlock steps alone do not light the notificator, though they still keep the task button
    // visible.
    for (auto& t : current)
        if (!t->IsUnlockContent) notify = true;
    SetShown(view->TaskNotificator.get(), notify);
}

void RoomController::OnCloseTaskPopup() {
    if (!PrefsData::IsAlive()) return;
    // Stops at the first event that starts a teleport, since both would use the same camera rig.
    // The other event gets its turn the next time the popup closes.
    for (GameEventType type : {GameEventType::ColorRestoration, GameEventType::YselleHouse})
        if (TryUnlockContent(type)) break;
    UpdateTask();
}

// Returns true only once the teleport has been requested; each earlier exit leaves the task and
// camera as they were. The caller must have checked that PrefsData is alive, as OnCloseTaskPopup
// does.
bool RoomController::TryUnlockContent(GameEventType eventType) {
    auto& tasks = PrefsData::Instance()->Tasks();
    auto it = tasks.find(eventType);
    if (it == tasks.end() || !it->second) return false;
    TaskPrefs* prefs = it->second.get();
    auto task = prefs->CurrentTask();
    if (!task || !task->IsUnlockContent) return false;
    int index = prefs->CurrentTaskId;
    auto* points = RestoreObjectsByEvent::Instance();
    Engine::GameObject* point = points ? points->PointAt(eventType, index) : nullptr;
    if (!point) return false;
    RoomView* view = View();
    SceneCameraMove* rig = view ? view->CameraMove.get() : nullptr;
    if (!rig) return false;
    Ref<RoomController> self(this);
    SceneType target = eventType == GameEventType::ColorRestoration ? SceneType::RoomBase : SceneType::RoomYselle;
    // The task advances in the callback, not here, so a teleport that never starts does not use up
    // the step. NextTask does not depend on the controller, so progress is kept even if the room
    // is gone by then; only the button refresh needs it.
    rig->Teleport(point->transform().position(), point->transform().rotation(), target, [self, eventType] {
        if (PrefsData::IsAlive()) PrefsData::Instance()->Tasks(eventType).NextTask();
        if (auto* c = self.get()) c->UpdateTask();
    });
    return true;
}

void RoomController::OnCutSceneStart() {
    // The start popup is offered only while the colour event has not begun, and the tasks open
    // when it closes. With the hook unset the cut scene just goes ahead.
    if (PrefsData::IsAlive() && PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId == -1)
        if (ColorRestorationStartPopup) {
            Ref<RoomController> self(this);
            ColorRestorationStartPopup([self] {
                if (auto* c = self.get()) c->ShowTasks();
            });
        }
    Ref<RoomController> self(this);
    cutEndId_ = AppData::Instance()->OnCutSceneEnd.Add([self] {
        if (auto* c = self.get()) c->OnCutSceneEnd();
    });
    // Hides the room for the length of the cut scene. The end handler is a plain callback, so it
    // can still reach the inactive object and switch it back on.
    gameObject()->SetActive(false);
}

void RoomController::OnCutSceneEnd() {
    if (AppData::IsAlive()) AppData::Instance()->OnCutSceneEnd.Remove(cutEndId_);
    cutEndId_ = 0;
    gameObject()->SetActive(true);
}

// Runs at room start and on each energy change, so the notification is updated with the current
// recovery time.
void RoomController::CheckPush() {
    if (!NotificationManager::IsAlive() || !PrefsData::IsAlive()) return;
    std::string key = "local_push_task_is_ready_text_" + std::to_string(Engine::Random::Range(1, 3));
    NotificationManager::Instance()->UpdateNotifications(key, PrefsData::Instance()->Currency().EnergyRecoveryTime,
                                                         "_notification_01");
}

// ---- buttons and the camera glide -------------------------------------------------------------

void RoomController::OnBtnCameraMoveToPos(int posId) {
    auto* t = Tutorial();
    // Move point 0 stays locked until the tutorial has ended. OnBtnResetPosition calls the other
    // overload directly and is not held back by this.
    if (posId == 0 && (!t || !t->IsTutorEnded)) return;
    OnBtnCameraMoveToPos(posId, true);
}

void RoomController::OnBtnCameraMoveToPos(int posId, bool isCheckPointerOverUI) {
    if (isCheckPointerOverUI && MyExtensions::IsPointerOverUIBesidesJoystick(Engine::EventSystem::current())) return;
    RoomView* view = View();
    MovePoint* point = view && view->MovePoints ? view->MovePoints->At(posId) : nullptr;
    if (!point) return;
    // In the fairy room the camera jumps straight to the point. No glide starts, so the joysticks
    // are not hidden.
    if (AppData::Instance()->InFairyRoom()) {
        if (auto* cam = view->MainCamera.get()) {
            cam->transform().set_position(point->transform().position());
            cam->transform().set_rotation(point->transform().rotation());
        }
        return;
    }
    CameraMoveToPos(point->transform().position(), point->transform().rotation());
}

void RoomController::CameraMoveToPos(Vector3 position, Quaternion rotation) {
    // Restarting the clock gives each glide its full time. Calling this during a glide just
    // changes the target, and the camera carries on from where it is. The joysticks stay hidden
    // until EndGlide.
    movingTime = 0;
    isMoving = true;
    nextPos = position;
    nextRot = rotation;
    if (RoomView* view = View()) SetShown(view->JoystickCanvas.get(), false);
    if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
}

void RoomController::OnBtnResetPosition() {
    if (!AppData::Instance()->InFairyRoom()) {
        OnBtnCameraMoveToPos(0, false);
        return;
    }
    auto* app = AppData::Instance();
    if (RoomView* view = View(); view && view->MainCamera) {
        view->MainCamera->transform().set_position(app->LastCameraPosition);
        view->MainCamera->transform().set_rotation(app->LastCameraRotation);
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadRoom();
}

void RoomController::OnBtnBack(bool) {
    if (!SceneLoader::IsAlive()) return;
    if (AppData::Instance()->RoomMode != RoomModeType::Multiplayer) {
        SceneLoader::Instance()->LoadScene("Start", 0);
        return;
    }
    if (LeaveNetworkRoom) LeaveNetworkRoom();
    // The mode has to change before the load, because OnStart of the next room reads it and would
    // otherwise start multiplayer again.
    AppData::Instance()->RoomMode = RoomModeType::Default;
    SceneLoader::Instance()->LoadRoom();
}

void RoomController::OnBtnWardrobe() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::Wardrobe, 0, ActionAfterLoadSceneType::None);
}

void RoomController::OnBtnShop() {
    // The shop opens on its bonuses, the tab the room's coins lead to.
    if (auto* shop = Registered<PopupShopView>()) {
        shop->Show();
        shop->OnBtnBonuses();
    }
}

void RoomController::OnBtnCinema() {
    auto* app = AppData::Instance();
    // Both flags are set before the load, so they are in place by the time the next scene starts.
    app->CinemaShow = true;
    app->CinemaNewItem = true;
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::Computer, 0, ActionAfterLoadSceneType::None);
}

void RoomController::ShowPopupMoreEnergy() {
    if (AppData::Instance()->Energy() != 0) return;
    if (auto* popup = Registered<PopupNeedMoreEnergyView>()) popup->Show();
}

void RoomController::QuickPlay() {
    auto tasks = CurrentTasks();
    if (tasks.empty()) return;
    // Energy is checked before a goal is chosen. After a purchase the whole method runs again with
    // a fresh task list, and if energy is still zero it asks again.
    if (AppData::Instance()->Energy() == 0) {
        if (auto* popup = Registered<PopupNeedMoreEnergyView>()) {
            Ref<RoomController> self(this);
            popup->Show([self](bool bought) {
                if (auto* c = self.get(); c && bought) c->QuickPlay();
            });
        }
        return;
    }
    // Starts the first unfinished goal in task order. Tasks whose goals are all done are passed
    // over, and if none is left nothing happens.
    for (auto& task : tasks)
        for (auto& goal : task->Goals)
            if (goal && !goal->IsComplete()) {
                if (SceneLoader::IsAlive()) SceneLoader::Instance()->TaskGoalQuickPlay(goal);
                return;
            }
}

void RoomController::OnUpdate() {
    // The back key closes the newest popup; with none open it is the Back button.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack(false);
    GlideStep();
    if (AppData::Instance()->RoomMode == RoomModeType::Default) TutorHandStep();
}

void RoomController::GlideStep() {
    if (!isMoving) return;
    RoomView* view = View();
    Engine::Camera* cam = view ? view->MainCamera.get() : nullptr;
    // Without a camera the glide could never arrive, so it is ended here to bring the joysticks
    // back.
    if (!cam) {
        EndGlide();
        return;
    }
    float dt = Engine::Time::deltaTime();
    movingTime += dt;
    float speed = view->cameraSpeed;
    // Each frame covers a share of the remaining distance, so the camera slows as it nears the
    // target. At speed 5 and a 0.02 second frame the share is 0.1, and 10 units left become 9,
    // then 8.1. The clamp stops a long frame from overshooting: 5 * 0.5 = 2.5 becomes 1 and lands
    // on the target.
    float t = std::clamp(speed * dt, 0.0f, 1.0f);
    auto& tr = cam->transform();
    Vector3 p = tr.position();
    tr.set_position(p + (nextPos - p) * t);
    tr.set_rotation(Quaternion::LerpUnclamped(tr.rotation(), nextRot, std::clamp(speed * dt, 0.0f, 1.0f)));
    Vector3 a = WorldMath::EulerOf(tr.rotation()), b = WorldMath::EulerOf(nextRot);
    // Angles near 0 and 360 are the same turn.
    auto diff = [](float x, float y) {
        // For 359 and 1 the plain difference is 358, and the shorter way round gives 2. Without
        // this a glide that had already arrived could run on until the time limit.
        float d = std::fabs(x - y);
        return std::min(d, 360.0f - d);
    };
    Vector3 angle{diff(a.x, b.x), diff(a.y, b.y), diff(a.z, b.z)};
    // Ends when both position and angle are close, or after one second at the latest, so the
    // joysticks cannot stay hidden by a slow approach. There is no final snap; the camera stays
    // where this step left it.
    if (movingTime > 1 || ((tr.position() - nextPos).Magnitude() < 0.3f && angle.Magnitude() < 1)) EndGlide();
}

void RoomController::EndGlide() {
    // Cleared before the view check, so the glide stops even if the view is gone.
    isMoving = false;
    RoomView* view = View();
    if (!view) return;
    SetShown(view->JoystickCanvas.get(), true);
    for (auto& image : view->JoystickImages)
        if (auto* i = image.get()) i->set_enabled(false);
}

void RoomController::TutorHandStep() {
    RoomView* view = View();
    Engine::GameObject* hand = view ? view->TutorHand.get() : nullptr;
    if (!hand) return;
    auto* t = Tutorial();
    bool phoneOpen = view->Wispcall && view->Wispcall->IsShowBigWispcall();
    // Evaluated each frame, so the hand disappears as soon as one condition fails, for example
    // when the phone is opened or the player has moved to the zone.
    bool show = t && !t->IsTutorEnded && t->IsControlEnded() && !t->IsMoveToZone && !phoneOpen && view->TutorMoveZone &&
                view->MainCamera;
    if (!show) {
        SetShown(hand, false);
        return;
    }
    Vector3 screen = view->MainCamera->WorldToScreenPoint(view->TutorMoveZone->transform().position());
    float scale = 1;
    // Converts screen pixels to canvas units. With a screen 1920 wide and a canvas 960 wide the
    // scale is 0.5, so pixel 800 becomes 400. The width ratio serves y as well, and a screen width
    // of zero leaves the scale at 1 instead of dividing by it.
    if (auto* canvas = view->CanvasRectTransform.get(); canvas && Engine::Screen::width() > 0)
        scale = canvas->rect().width / static_cast<float>(Engine::Screen::width());
    if (auto* rt = hand->GetComponent<Engine::RectTransform>()) rt->anchoredPosition = {screen.x * scale, screen.y * scale};
    // Shown only after it has been placed, so it does not appear for a moment at its old position.
    SetShown(hand, true);
}

}  // namespace Project::App

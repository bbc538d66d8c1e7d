/*
 * Runs the salon scene from loading to leaving. Start builds the fairy from a preset and dresses
 * her, and GameMode then decides which tables and camera are active. A tap goes from SalonTapInput
 * through a raycast to a trigger, which records itself in AppData's CurSelectID and asks ManagerMT
 * for a chooser; closing the chooser unselects the trigger. A mode change closes open choosers and
 * is announced through OnGameModeChange, which the screen's buttons and the triggers listen to.
 * The screen's controller reaches the salon through SalonGame::Current, which may be empty.
 */
#include "character/SalonGame.h"

#include <cmath>

#include "character/CharacterController.h"
#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "character/SalonLists.h"
#include "core/AppData.h"
#include "core/BlockableData.h"
#include "core/Localization.h"
#include "engine/render/Texture.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "online/ContestStateManager.h"
#include "world/TaskGoalConstraintsState.h"

namespace Project::App {

using Engine::GameObject;

// --- SalonGame ---

void SalonGame::Awake() {
    // Current has to be set before the hook is useful: the lambda looks it up on each call instead
    // of capturing this, so it returns null rather than a dangling set once the salon is gone.
    Current = this;
    BlockableDataExt::RunningSalonUnlockedItemsForAds = [] {
        return Current ? &Current->UnlockedItemsForAds : nullptr;
    };
}

void SalonGame::OnDestroy() {
    // Only the registered salon clears the shared state. If another salon has already taken over
    // Current, its pointer and its hook stay in place.
    if (Current.get() == this) {
        Current.reset();
        BlockableDataExt::RunningSalonUnlockedItemsForAds = nullptr;
    }
}

// Static and handed a Ref, so the routine can outlive the salon: the loop ends when self empties.
// The flag is shared because the contest's answer may arrive after the routine has finished.
Engine::Routine SalonGame::WaitContest(Engine::Ref<SalonGame> self) {
    auto done = std::make_shared<bool>(false);
    // Errors included: the contest's state never keeps the salon closed.
    ContestStateManager::UpdateState([done](ContestStateType) { *done = true; });
    while (!*done && self) co_await Engine::WaitForNextFrame{};
    if (self) self->progress = 1;
}

Engine::Routine SalonGame::LoadIternal() { return WaitContest(Engine::Ref<SalonGame>(this)); }

void SalonGame::Start() {
    auto* presets = PresetsData::Instance();
    // The current preset wins, then the first model in the list. With neither there is nobody to
    // show, and Start ends before any table is set up.
    std::shared_ptr<ModelPreset> preset = presets ? presets->CurrentPreset() : nullptr;
    if (!preset && presets && !presets->Models.empty()) preset = presets->Models.front();
    if (!preset) {
        Engine::Log::Error("Salon: no fairy preset");
        return;
    }
    GameObject* made = Engine::Resources::Instantiate(ManagerMT::SalonPrefabPath(*preset), ModelRoot.get());
    if (!made) {
        Engine::Log::Error("Salon: no salon model at " + ManagerMT::SalonPrefabPath(*preset));
        return;
    }
    made->transform().set_position(preset->SpawnPosition);
    made->transform().set_rotation(Engine::Quaternion::Euler(preset->SpawnRotation));
    made->AddComponent<CharacterController>();
    auto* mt = made->GetComponent<ManagerMT>();
    if (!mt) return;
    managerMT = mt;
    mt->Init();
    // She comes in wearing her saved look: starting from the preset makeup
    // would make the next save throw away what she wore.
    mt->ResetModel(true, nullptr);
    // Picks out the renderers that belong to one of the model's hair entries and loads saved
    // colours for just those. The null checks matter, as either side may hold an empty reference.
    if (CharacterModel* model = mt->model.get()) {
        std::vector<Engine::Renderer*> hairs;
        for (auto& r : model->MeshRenders())
            for (auto& h : model->Hairs)
                if (r && h.Renderer && r.get() == h.Renderer.get()) hairs.push_back(r.get());
        model->LoadRendersColor(&hairs, nullptr);
    }
    mt->set_enabled(true);
    // Remembered once, before anything moves the camera; ResetManicureCamera returns to this
    // point.
    if (ManicureCamera) ManicureCameraSpawnPostion = ManicureCamera->transform().position();
    if (AppData::Instance()->IsContestSequence) {
        // The likes held before this visit are the fixed base. OnFairyChanged stores base plus the
        // current look's count, so nothing piles up: with a base of 10, a look worth 3 stores 13,
        // and a later look worth 5 stores 15, not 18. The direct call counts the look she arrives
        // in.
        likes = AppData::Instance()->LikesForLook();
        Engine::Ref<SalonGame> self(this);
        mt->OnFairyChanged += [self] {
            if (self) self->OnFairyChanged();
        };
        OnFairyChanged();
    }
    ApplyTables();
}

// Sets the two work tables and the manicure camera from GameMode. In Foto mode all three go off;
// the photo table is handled by SwitchMode(mode).
void SalonGame::ApplyTables() {
    if (MakeUpTable) MakeUpTable->SetActive(GameMode == SalonGameMode::MakeUp);
    if (ManicureTable) ManicureTable->SetActive(GameMode == SalonGameMode::Manicure);
    if (ManicureCamera) ManicureCamera->gameObject()->SetActive(GameMode == SalonGameMode::Manicure);
}

// Closes through Close rather than just hiding, because Close also runs the callback that
// unselects the trigger behind the chooser. Choosers already hidden are skipped. The static casts
// rely on the manicure chooser being a kind of PopupJewelriesView.
void SalonGame::CloseChoosers() {
    auto* popups = PopupManager::Existing();
    if (!popups) return;
    if (auto* p = static_cast<PopupJewelriesView*>(popups->GetRegisteredPopup(typeid(PopupJewelriesView))))
        if (p->gameObject()->activeSelf()) p->Close();
    if (auto* p = static_cast<PopupJewelriesView*>(popups->GetRegisteredPopup(typeid(PopupManicureJewelriesView))))
        if (p->gameObject()->activeSelf()) p->Close();
}

// Flips between makeup and manicure; any mode other than MakeUp leads to MakeUp. GameMode changes
// before the event fires, so listeners that read it see the new mode.
void SalonGame::SwitchMode() {
    GameMode = GameMode == SalonGameMode::MakeUp ? SalonGameMode::Manicure : SalonGameMode::MakeUp;
    if (MakeUpTable) MakeUpTable->SetActive(GameMode == SalonGameMode::MakeUp);
    if (ManicureTable) ManicureTable->SetActive(GameMode == SalonGameMode::Manicure);
    if (ManicureCamera) ManicureCamera->gameObject()->SetActive(GameMode == SalonGameMode::Manicure);
    CloseChoosers();
    if (GameMode == SalonGameMode::Manicure) ResetManicureCamera();
    OnGameModeChange.Invoke(GameMode);
}

void SalonGame::SwitchMode(SalonGameMode mode) {
    GameMode = mode;
    ApplyTables();
    if (FotoTable) FotoTable->SetActive(mode == SalonGameMode::Foto);
    CloseChoosers();
    OnGameModeChange.Invoke(GameMode);
}

void SalonGame::ResetManicureCamera() {
    if (!ManicureCamera) return;
    ManicureCamera->transform().set_position(ManicureCameraSpawnPostion);
    auto* presets = PresetsData::Instance();
    // Falls back to 27 when there are no presets or no default settings, so the zoom is reset in
    // either case.
    ManicureCamera->fieldOfView = presets && presets->DefaultSettings ? presets->DefaultSettings->ManicureMaxFov : 27;
}

void SalonGame::OnFairyChanged() {
    if (managerMT) AppData::Instance()->LikesForLook(likes + managerMT->GetLikesCount());
}

// The salon's own choosers do not count, so another object can be tapped while one is open; a
// single popup of another kind is enough to block the tables.
bool SalonGame::IsWorldBlocked() {
    auto* popups = PopupManager::Existing();
    if (!popups) return false;
    for (auto& p : popups->OpenPopups())
        if (p && !dynamic_cast<PopupJewelriesView*>(p.get())) return true;
    return false;
}

// --- SalonView, SalonController ---

ManagerMT* SalonView::GetManagerMT() const { return ManagerMT::Current.get(); }

void SalonController::OnCreate() {
    // Read once at creation and kept, because OnBtnMenu needs to know how the visit began,
    // whatever the loader holds by then.
    isStartWithTaskGoal = SceneLoader::IsAlive() && SceneLoader::Instance()->QuickTaskGoal != nullptr;
    if (SalonGame::IsAlive()) {
        Engine::Ref<SalonController> self(this);
        modeListener_ = SalonGame::Current->OnGameModeChange.Add([self](SalonGameMode mode) {
            if (self) self->ShowButtons(mode);
        });
    }
    // No mode event has fired yet, so the buttons are set by hand for the mode the salon opens in.
    ShowButtons(SalonGameMode::MakeUp);
}

void SalonController::OnReleaseResource() {
    // The salon may be destroyed before its screen, and its event goes with it. A zero id means
    // nothing was registered.
    if (modeListener_ && SalonGame::IsAlive()) SalonGame::Current->OnGameModeChange.Remove(modeListener_);
    modeListener_ = 0;
}

// In a contest the look is meant to be posted, so the way back appears only outside makeup, where
// it leads to the makeup table, and revert and photo are hidden. Outside a contest only the post
// button is hidden.
void SalonController::ShowButtons(SalonGameMode mode) {
    SalonView* v = View();
    if (!v) return;
    const bool contest = AppData::Instance()->IsContestSequence;
    if (v->BackButton) v->BackButton->SetActive(!contest || mode != SalonGameMode::MakeUp);
    if (v->PostLookButton) v->PostLookButton->SetActive(contest);
    if (v->RevertButton) v->RevertButton->SetActive(!contest);
    if (v->ScreenButton) v->ScreenButton->SetActive(!contest);
}

// Goes back one step at a time: photo or manicure mode returns to makeup, and only makeup leaves
// the salon. The flag is ignored.
void SalonController::OnBtnMenu(bool) {
    SalonGame* salon = SalonGame::Current.get();
    if (!salon) return;
    if (salon->GameMode == SalonGameMode::Foto) {
        // The explicit overload is needed here because it also switches the photo table off; the
        // flipping one leaves that table alone.
        salon->SwitchMode(SalonGameMode::MakeUp);
        return;
    }
    if (salon->GameMode == SalonGameMode::Manicure) {
        salon->SwitchMode();
        return;
    }
    // Saved before any way out is chosen, so the look is kept whether or not the save popup
    // appears.
    if (ManagerMT::Current) ManagerMT::Current->SaveProgress();
    // A visit for a task goal goes straight back; any other offers to keep the look first.
    auto* popups = PopupManager::Existing();
    auto* save = popups && !isStartWithTaskGoal ? popups->GetRegisteredPopup<PopupLookSaveView>() : nullptr;
    if (!save || !ManagerMT::Current || !ManagerMT::Current->model) {
        Exit();
        return;
    }
    Engine::Ref<SalonController> self(this);
    // Leaving hangs on the popup's close, so the listener is attached before the popup is shown.
    save->OnClose.AddListener([self] {
        if (self) self->Exit();
    }, true);
    save->Show(ManagerMT::Current->model.get());
}

// Reports to the task goal first, while the fairy and her constraints still exist, then picks the
// destination. A disabled controller does nothing.
void SalonController::Exit() {
    if (!enabled()) return;
    if (ManagerMT::Current && ManagerMT::Current->TaskGoalConstraints)
        ManagerMT::Current->TaskGoalConstraints->TryIncreseGoalCount(false);
    // Opened from the menus rather than from a room: back to where she came from.
    SceneLoader* loader = SceneLoader::Instance();
    if (loader->OldRoomSceneType != SceneType::None)
        loader->LoadOldRoomScene();
    else if (loader->OldSceneType != SceneType::None && loader->OldSceneType != SceneType::Salon)
        loader->LoadOldScene();
    else
        loader->LoadScene(SceneType::Menu, 0, ActionAfterLoadSceneType::None);
}

void SalonController::OnBtnPostLook() {
    if (ManagerMT::Current) ManagerMT::Current->SaveProgress();
    SceneLoader::Instance()->LoadScene(SceneType::FashionContest, 0, ActionAfterLoadSceneType::None);
}

// With true it asks first, and the confirming answer calls this method again with false, which
// reverts. If the question popup is not registered, the revert happens at once.
void SalonController::OnBtnReset(bool isShowPopup) {
    if (isShowPopup) {
        auto* popups = PopupManager::Existing();
        if (auto* ask = popups ? popups->GetRegisteredPopup<PopupYesNoView>() : nullptr) {
            Engine::Ref<SalonController> self(this);
            ask->Show([self] {
                if (self) self->OnBtnReset(false);
            }, nullptr, "salon_reset_title", "salon_reset_desc");
            return;
        }
    }
    if (ManagerMT::Current) ManagerMT::Current->Revert();
}

void SalonController::OnBtnTakeScreenShot() {
    SalonGame* salon = SalonGame::Current.get();
    if (!salon) return;
    // The first press only enters photo mode; the picture is taken by a press made while already
    // in it.
    if (salon->GameMode != SalonGameMode::Foto) {
        salon->SwitchMode(SalonGameMode::Foto);
        return;
    }
    auto* photos = ScreenshotsController::Instance();
    if (!photos->IsFreeSpace()) {
        ShowScreenLimit();
        return;
    }
    SalonView* v = View();
    if (!v) return;
    if (v->ScreenshotCanvas) v->ScreenshotCanvas->SetActive(true);
    std::vector<Engine::Camera*> cams;
    for (auto& cam : v->ScrenshotCameras)
        if (cam) cams.push_back(cam.get());
    Engine::Ref<SalonController> self(this);
    // Shared by both callbacks and WatchPhoto. Each callback sets it before checking self, so the
    // watcher never reports a failure for a photo that was answered.
    auto answered = std::make_shared<bool>(false);
    photos->TakeScreenshot(
        cams, true, true,
        [self, answered](const std::string& path, ScreenshotsController::TexturePtr full, ScreenshotsController::TexturePtr) {
            *answered = true;
            if (self) self->OnPhotoTaken(path, std::move(full));
        },
        [self, answered] {
            *answered = true;
            if (!self) return;
            if (SalonView* view = self->View(); view && view->ScreenshotCanvas) view->ScreenshotCanvas->SetActive(false);
            self->ShowScreenLimit();
        });
    StartCoroutine(WatchPhoto(self, answered));
}

// Hides the screenshot canvas first, whatever happens next. With a popup, OnPhoto runs when that
// popup closes; it looks up the current fairy then, as she may have gone in the meantime.
void SalonController::OnPhotoTaken(const std::string& path, std::shared_ptr<Engine::Texture2D> picture) {
    if (SalonView* v = View(); v && v->ScreenshotCanvas) v->ScreenshotCanvas->SetActive(false);
    Engine::Log::Info("Salon photo taken");
    auto* popups = PopupManager::Existing();
    auto* popup = popups ? popups->GetRegisteredPopup<PopupPhotoJustTakenView>() : nullptr;
    if (!popup) {
        // Nobody to ask: the photo stays, and counts.
        if (ManagerMT::Current) ManagerMT::Current->OnPhoto();
        return;
    }
    popup->OnClose.AddListener(Action([] {
                                   if (ManagerMT::Current) ManagerMT::Current->OnPhoto();
                               }),
                               true);
    popup->Show(path, std::move(picture));
}

void SalonController::ShowScreenLimit() {
    auto* popups = PopupManager::Existing();
    if (auto* limit = popups ? popups->GetRegisteredPopup<PopupScreenLimitView>() : nullptr)
        limit->Show();
    else
        ShowMessage("salon_photo_failed");
}

Engine::Routine SalonController::WatchPhoto(Engine::Ref<SalonController> self, std::shared_ptr<bool> answered) {
    // The service works at the end of this frame and then on a worker.
    co_await Engine::WaitForNextFrame{};
    co_await Engine::WaitForNextFrame{};
    std::function<bool()> idle = [answered] { return *answered || !ScreenshotsController::Instance()->IsSaving(); };
    co_await Engine::WaitUntil(idle);
    // Its answer comes a frame after it is done.
    co_await Engine::WaitForNextFrame{};
    co_await Engine::WaitForNextFrame{};
    // Reaching past this point means the service went idle without calling either callback, so the
    // canvas is still on and has to be hidden here.
    if (!self || *answered) co_return;
    if (SalonView* v = self->View(); v && v->ScreenshotCanvas) v->ScreenshotCanvas->SetActive(false);
    Engine::Log::Error("Salon photo was not taken");
    self->ShowMessage("salon_photo_failed");
}

void SalonController::ShowMessage(const std::string& key) {
    auto* popups = PopupManager::Existing();
    // The key doubles as the fallback value passed to the lookup.
    if (auto* message = popups ? popups->GetRegisteredPopup<PopupDefaultView>() : nullptr)
        message->Show("", Localization::Instance()->GetValueByKey(key, key), false, nullptr);
}

// --- BaseSelectTrigger ---

void BaseSelectTrigger::Awake() {
    if (!render) render = GetComponent<Engine::MeshRenderer>();
}

void BaseSelectTrigger::Start() {
    // Selection is a comparison of this ID with CurSelectID, so it must differ between triggers
    // and from -1, which stands for nothing selected.
    ID = AppData::Instance()->GetNextCounter();
    if (SalonGame::IsAlive()) {
        Engine::Ref<BaseSelectTrigger> self(this);
        // Every trigger drops its selection on a mode change, so nothing stays selected on a table
        // that has just been hidden.
        modeListener_ = SalonGame::Current->OnGameModeChange.Add([self](SalonGameMode) {
            if (self) self->Unselect();
        });
    }
}

void BaseSelectTrigger::OnDestroy() {
    if (modeListener_ && SalonGame::IsAlive()) SalonGame::Current->OnGameModeChange.Remove(modeListener_);
    modeListener_ = 0;
}

void BaseSelectTrigger::Update() {
    // One UI ray a frame serves every object on the tables.
    static int frame = -1;
    static bool overUi = false;
    if (frame != Engine::Time::frameCount()) {
        frame = Engine::Time::frameCount();
        overUi = IsPointerOverUi();
    }
    // Pushes the lock forward for as long as the pointer is over the UI. If it leaves at 10.0 s,
    // taps are refused until 10.7 s, so the tap that closes a popup does not also pick the object
    // beneath it.
    if (overUi) lockSelectObjectTime = Engine::Time::time() + TapLockSeconds;
}

bool BaseSelectTrigger::IsSelected() const { return AppData::Instance()->CurSelectID == ID; }

// The guarded way in, used for taps. Select below skips the lock and the already-selected test. In
// both, listeners hear of the selection after SelectIternal, so an override's chooser has been
// requested by then.
void BaseSelectTrigger::CheckCanSelect() {
    if (!enabled() || Engine::Time::time() < lockSelectObjectTime || IsSelected()) return;
    SelectIternal();
    OnSelected.Invoke(this);
}

void BaseSelectTrigger::Select() {
    SelectIternal();
    OnSelected.Invoke(this);
}

void BaseSelectTrigger::SelectIternal() {
    // Must come before a chooser opens, which is why the overrides call this base method first.
    // Opening one chooser over another runs the earlier trigger's Unselect, and that leaves
    // CurSelectID alone only because it already names the new trigger.
    AppData::Instance()->CurSelectID = ID;
    if (SelectVfx) {
        SelectVfx->gameObject()->SetActive(true);
        SelectVfx->shape.meshRenderer = render;
        SelectVfx->Play();
    }
}

void BaseSelectTrigger::Unselect() {
    if (SelectVfx) SelectVfx->Stop();
    // Clears the shared selection only when it is this trigger's own; otherwise a late callback
    // would wipe out another object's selection.
    if (IsSelected()) AppData::Instance()->CurSelectID = -1;
}

std::function<void()> BaseSelectTrigger::UnselectCallback() {
    Engine::Ref<BaseSelectTrigger> self(this);
    return [self] {
        if (self) self->Unselect();
    };
}

// SwitchMode fires the mode event, which unselects every listening trigger, this one included. It
// is therefore free to be tapped again straight away.
void GameModeTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (SalonGame::IsAlive()) SalonGame::Current->SwitchMode();
}

void MakeupPartTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowPopupJewelries(static_cast<PartType>(Part), UnselectCallback());
}

void MakeupHairsTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowSelectHairs(UnselectCallback());
}

void MakeupJewelriesTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowHairsJewelries(UnselectCallback());
}

void ManicureNailsTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowManicureNails(UnselectCallback());
}

void ManicureNailStickersTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowManicureNailStikers(UnselectCallback());
}

void ManicureJewelriesTrigger::SelectIternal() {
    BaseSelectTrigger::SelectIternal();
    if (ManagerMT::Current) ManagerMT::Current->ShowManicureJewelries(UnselectCallback());
}

// --- SalonTapInput ---

void SalonTapInput::Update() {
    Engine::Vector2 at;
    bool down = false, up = false;
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch t = Engine::Input::GetTouch(0);
        at = t.position;
        down = t.phase == Engine::TouchPhase::Began;
        up = t.phase == Engine::TouchPhase::Ended;
    } else {
        at = Engine::Input::mousePosition();
        down = Engine::Input::GetMouseButtonDown(0);
        up = Engine::Input::GetMouseButtonUp(0);
    }
    if (down) {
        pressed_ = true;
        pressAt_ = at;
        // Where the press began is remembered, so a drag that starts on a button and ends over a
        // table is not taken for a tap.
        pressOnUi_ = IsPointerOverUi();
    }
    if (!up || !pressed_) return;
    pressed_ = false;
    // Pixels become centimetres through the screen's dpi, with 96 assumed when it is unknown. At
    // 96 dpi a move of 11 pixels is about 0.29 cm and counts as a tap; 12 pixels is about 0.32 cm
    // and does not.
    const float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96.0f;
    if (pressOnUi_ || Engine::Vector2::Distance(pressAt_, at) / dpi * 2.54f > 0.3f) return;
    if (IsPointerOverUi() || SalonGame::IsWorldBlocked()) return;
    // The ray must come from the camera the player is looking through, or the tap would land on
    // something else.
    Engine::Camera* cam = SalonGame::IsIn(SalonGameMode::Manicure) && SalonGame::Current->ManicureCamera
                              ? SalonGame::Current->ManicureCamera.get()
                              : Engine::Camera::main();
    if (!cam) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(cam->ScreenPointToRay(at), hit)) return;
    GameObject* go = hit.gameObject();
    // The collider may sit on a child of the trigger's object, so the parents are searched when
    // the hit object has no trigger.
    auto* trigger = go ? go->GetComponent<BaseSelectTrigger>() : nullptr;
    if (!trigger && go) trigger = go->GetComponentInParent<BaseSelectTrigger>();
    if (trigger) trigger->CheckCanSelect();
}

}  // namespace Project::App

/*
 * Runs a timed hidden-object search inside a room: the player taps items in the 3D scene, and a
 * hint can show markers over the ones still hidden. BuildScene lays out the screen once; OnCreate
 * subscribes to the loader and to item taps, and either OnStart or the loader's closing leads to
 * the difficulty choice or straight into StartGame. During a game, items and hints are parallel
 * lists: marker i belongs to item i, so whatever removes an entry from one must remove it from the
 * other. Taps shrink both lists, while the hint coroutine walks them each frame to place the
 * markers.
 */
#include "picturegames/lookandfind/LookAndFindController.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/LocalizationText.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/presets/PresetAsset.h"
#include "core/widgets/PulseAnimation.h"
#include "backend/Json.h"
#include "engine/Find.h"
#include "engine/physics/Collider.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGameUi.h"
#include "picturegames/lookandfind/LookAndFindHintController.h"
#include "picturegames/lookandfind/LookAndFindPopups.h"
#include "picturegames/lookandfind/LookAndFindRoom.h"
#include "world/RoomController.h"
#include "world/RoomScenes.h"
#include "world/RoomView.h"
#include "world/SceneCameraMove.h"
#include "world/TaskGoalPreset.h"
#include "world/Wallet.h"
#include "world/WispcallController.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {

// The result is a raw pointer into the preset that `keep` owns, so the caller must hold `keep` for
// as long as it reads the goal. Null comes back for no loader, no quick goal, or a preset of
// another kind, which the dynamic_cast filters out.
const TaskGoalMiniGamePreset* QuickGoalPreset(std::shared_ptr<const TaskGoalPreset>& keep) {
    if (!SceneLoader::IsAlive() || !SceneLoader::Instance()->QuickTaskGoal) return nullptr;
    keep = SceneLoader::Instance()->QuickTaskGoal->GetPreset();
    return dynamic_cast<const TaskGoalMiniGamePreset*>(keep.get());
}

// The hint countdown with its plate.
Engine::GameObject* HintPlate(LookAndFindView* view) {
    // Switching only the text would leave its background on screen, so the parent is returned when
    // it is the plate. The test goes by the object's name, which has to match the one BuildScene
    // gives the plate; otherwise the text itself is switched.
    if (!view || !view->HintLeftTime) return nullptr;
    Engine::GameObject* text = view->HintLeftTime->gameObject();
    return text->parent() && text->parent()->name() == "HintLeftTime" ? text->parent() : text;
}

SceneType CurrentRoom() { return SceneLoader::IsAlive() ? SceneLoader::Instance()->CurrentSceneType : SceneType::None; }

// Reads PrefsData without checking it, so code that can run during shutdown has to test
// PrefsData::IsAlive() first, as OnReleaseResource does.
LookAndFindTutorialPrefs& Tutorial() { return PrefsData::Instance()->Tutorial().LookAndFind; }

}  // namespace

// ---- entering ---------------------------------------------------------------------------------

void LookAndFindController::OnCreate() {
    UIGameController::OnCreate();
    if (!Preset) Preset = PresetAssets::Load<LookAndFindPreset>(LookAndFindPreset::Path);
    // A preset that fails to load is replaced by a default-constructed one, so the controller
    // still has difficulty data to play with.
    if (!Preset) Preset = std::make_shared<LookAndFindPreset>();
    AppData::Instance()->RoomMode = RoomModeType::LookAndFind;
    // The callbacks hold a Ref instead of `this` and look it up on each call, so an event that
    // arrives after the controller is gone does nothing.
    Engine::Ref<LookAndFindController> self(this);
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* c = self.get()) c->OnSceneLoaderClose();
        });
    clickId_ = LookAndFindEvents::OnClickOnTrigger.Add([self](LookAndFindItemTrigger* item) {
        if (auto* c = self.get()) c->OnClickOnTrigger(item);
    });
    subscribed_ = true;
}

// When the player came from another scene, nothing is shown yet: OnSceneLoaderClose picks the
// first screen once the loader closes. Only without a loader or a previous scene does the
// difficulty choice open right here.
void LookAndFindController::OnStart() {
    UIGameController::OnStart();
    // The room keeps its rig off in this mode; the search walks with it, without the fairy.
    if (auto* view = View())
        if (auto* room = view->RoomController.get())
            if (auto* roomView = room->View())
                if (auto* rig = roomView->CameraMove.get()) rig->gameObject()->SetActive(true);
    if (!SceneLoader::IsAlive() || SceneLoader::Instance()->OldSceneType == SceneType::None) ShowDifficulty();
}

void LookAndFindController::OnReleaseResource() {
    // The flag makes the release run once and only after OnCreate, so the handlers are not removed
    // twice and the tutorial's hint is not taken back twice.
    if (!subscribed_) return;
    subscribed_ = false;
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    LookAndFindEvents::OnClickOnTrigger.Remove(clickId_);
    // The tutorial's free hint goes back when it was not used.
    if (tutorialHintGranted_ && PrefsData::IsAlive() && !Tutorial().IsClickToHint)
        Bonuses().AddCount(ImprovementType::HINT, -1);
}

// A quick goal takes precedence over the other ways in: its difficulty starts the game at once.
// With a quick goal of another kind the method still returns without opening the difficulty
// choice. Without a quick goal, StartInYselleHouse decides between an Easy game and the choice.
void LookAndFindController::OnSceneLoaderClose() {
    std::shared_ptr<const TaskGoalPreset> keep;
    if (SceneLoader::IsAlive() && SceneLoader::Instance()->QuickTaskGoal) {
        if (const TaskGoalMiniGamePreset* goal = QuickGoalPreset(keep)) {
            switch (goal->Difficulty) {
                case MiniGameDifficulty::Easy: StartGame(GameDifficulty::Easy); break;
                case MiniGameDifficulty::Medium: StartGame(GameDifficulty::Medium); break;
                case MiniGameDifficulty::Hard: StartGame(GameDifficulty::Hard); break;
                default: break;  // no such game: the screen stays as it is
            }
        }
        return;
    }
    if (StartInYselleHouse())
        StartGame(GameDifficulty::Easy);
    else
        ShowDifficulty();
}

bool LookAndFindController::StartInYselleHouse() {
    return CurrentRoom() == SceneType::RoomYselle && PrefsData::IsAlive() &&
           PrefsData::Instance()->Tasks(GameEventType::YselleHouse).CurrentTaskId == -1;
}

const LookAndFindPreset::DifficultyData& LookAndFindController::Data() const {
    // The method returns a reference, so the stand-by preset is static; a local one would be gone
    // by the time the caller read it. The result follows _difficulty, which StartGame therefore
    // sets before its first call of Data().
    static const LookAndFindPreset fallback;
    return (Preset ? *Preset : fallback).For(_difficulty);
}

// ---- a game -----------------------------------------------------------------------------------

void LookAndFindController::StartGame(GameDifficulty difficulty) {
    LookAndFindView* view = View();
    if (!view) return;
    // A hint still running from the previous game is ended before the difficulty and the item list
    // change under it.
    HideHints();
    _difficulty = difficulty;
    if (view->Root) view->Root->SetActive(true);
    if (view->DifficultyRoot) view->DifficultyRoot->SetActive(false);
    StartAfkTimer(15);

    // The difficulty is cast by value, so GameDifficulty and MiniGameDifficulty must keep the same
    // numbering. LevelId stays 0 when the game was not started by a quick mini-game goal.
    auto constraints = NewConstraints(TaskGoalType::LookAndFind, static_cast<MiniGameDifficulty>(difficulty));
    std::shared_ptr<const TaskGoalPreset> keep;
    const TaskGoalMiniGamePreset* goal = QuickGoalPreset(keep);
    constraints->LevelId = goal ? goal->LevelId : 0;

    if (view->WinPanel) view->WinPanel->SetActive(false);
    if (view->LosePanel) view->LosePanel->SetActive(false);

    const auto& data = Data();
    items = LookAndFindPointsController::Instance ? LookAndFindPointsController::Instance->GetItems(data.MaxFindCount)
                                                  : std::vector<Engine::Ref<LookAndFindItemTrigger>>{};
    itemsFoundCount = 0;
    if (auto* templ = view->HintTemplate.get()) {
        // Markers are topped up, not rebuilt, because those of items left unfound survive the
        // previous game. After a game of 5 items with 3 found, 2 markers remain, and a new game of
        // 5 copies 3 more.
        while (hints.size() < items.size()) {
            Engine::GameObject* copy = Engine::GameObject::Instantiate(templ->gameObject(), templ->gameObject()->parent());
            auto* marker = copy ? copy->GetComponent<LookAndFindHintController>() : nullptr;
            // Without this break a template that can't be copied would loop forever, since hints
            // would never grow. Fewer markers than items is allowed for: the code that pairs them
            // checks both sizes.
            if (!marker) break;
            copy->SetActive(false);
            hints.emplace_back(marker);
        }
    }
    UpdateCountText();
    StartTimer(data.Time);
    ShowPopupStart();

    // Until the first hint has been used, each game start shows the pointing hand and moves the
    // camera to the room's tutorial pose. A replay repeats both but does not grant another hint,
    // because tutorialHintGranted_ is still set.
    if (!Tutorial().IsClickToHint) {
        // One free hint to learn with, granted once per visit.
        if (!tutorialHintGranted_) {
            Bonuses().AddCount(ImprovementType::HINT, 1);
            tutorialHintGranted_ = true;
        }
        if (auto* w = Wallet()) w->UpdateCount();
        const SceneType room = CurrentRoom();
        // The first entry for this room that has a point wins; a room without one leaves the
        // camera where it is.
        for (auto& point : view->TutorialStartPoint)
            if (point.SceneType == room && point.Point) {
                if (auto* rc = view->RoomController.get())
                    rc->CameraMoveToPos(point.Point->transform().position(), point.Point->transform().rotation());
                break;
            }
        if (view->TutorialHand) view->TutorialHand->SetActive(true);
    }
}

// The game is paused until the popup calls back. When the popup isn't registered, the pause is
// never set, as nothing would be there to lift it.
void LookAndFindController::ShowPopupStart() {
    auto* popup = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupLookAndFindStartView>() : nullptr;
    if (!popup) return;
    isPause = true;
    Engine::Ref<LookAndFindController> self(this);
    popup->Show(Data().MaxFindCount, [self] {
        if (auto* c = self.get()) c->isPause = false;
    });
}

void LookAndFindController::UpdateCountText() {
    if (auto* view = View(); view && view->CountText)
        view->CountText->text = Localization::Format(
            "{0}/{1}", {std::to_string(static_cast<int>(itemsFoundCount)), std::to_string(Data().MaxFindCount)});
}

// Any tap counts as activity for the AFK timer, even one that is then ignored. Taps are dropped
// while IsShowHint is set, and so are triggers that are not in this game's list, which includes
// every trigger once EndGame has cleared it.
void LookAndFindController::OnClickOnTrigger(LookAndFindItemTrigger* trigger) {
    ResetAfkTimer();
    if (IsShowHint || !trigger) return;
    auto it = std::find_if(items.begin(), items.end(), [trigger](auto& r) { return r.get() == trigger; });
    if (it == items.end()) return;
    // The index is taken before the erase, which invalidates the iterator. Erasing the same index
    // from hints keeps the remaining pairs aligned: finding item 1 of 4 moves items 2 and 3 to 1
    // and 2, and their markers with them.
    const size_t i = static_cast<size_t>(it - items.begin());
    items.erase(it);
    if (i < hints.size()) {
        if (auto* marker = hints[i].get()) Engine::GameObject::Destroy(marker->gameObject());
        hints.erase(hints.begin() + static_cast<long>(i));
    }
    trigger->Destroy();
    itemsFoundCount += 1;
    // The win is tested by equality after adding one, so it is reached exactly once, on the find
    // that brings the count to MaxFindCount.
    if (static_cast<int>(itemsFoundCount) == Data().MaxFindCount) TryEndGame(true, false);
    UpdateCountText();
}

// The root stays active behind the result panel, which is why Back has to look at the panels
// first. The markers of unfound items are kept in hints for StartGame to reuse.
void LookAndFindController::EndGame(bool isWin) {
    HideHints();
    // What is still hidden waits for the next game, not for taps after this one.
    items.clear();
    if (auto* view = View()) {
        if (view->WinPanel) view->WinPanel->SetActive(isWin);
        if (view->LosePanel) view->LosePanel->SetActive(!isWin);
        if (view->TutorialHand) view->TutorialHand->SetActive(false);
    }
}

// ---- the hint ---------------------------------------------------------------------------------

void LookAndFindController::ShowHint() {
    ResetAfkTimer();
    // A second press during a running hint only resets the AFK timer; it neither restarts the
    // countdown nor starts a second coroutine.
    if (IsHintRunning()) return;
    UIGameController::ShowHint();
    hintTimeLeft = Data().HintTime;
    hintRoutine_ = StartCoroutine(HintRoutine(Engine::Ref<LookAndFindController>(this), hintTimeLeft));
}

// Gives minutes and two-digit seconds: 75 reads "1 : 15" and 5 reads "0 : 05". The small amount
// subtracted before rounding up keeps float noise such as 30.00005 from showing as 31, and
// negative time is held at 0.
std::string LookAndFindController::FormatHintTime(float seconds) {
    // Rounded up as a whole, so 59.5 s reads "1 : 00" and never "0 : 60".
    const int whole = std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
    return Localization::Format("{0:D1} : {1:D2}", {std::to_string(whole / 60), std::to_string(whole % 60)});
}

// Turns a viewport point, 0..1 from the lower left corner, into an offset from the canvas centre.
// On a 1280 x 720 canvas (0.75, 0.5) becomes (960 - 640, 360 - 360) = (320, 0). This fits markers
// anchored at the centre of their parent.
Engine::Vector2 LookAndFindController::MarkerPosition(Engine::Vector3 v, Engine::Vector2 size) {
    return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2};
}

// Runs each frame of a hint, because the player can move the camera while the markers are up. Only
// indices present in both lists are used, and entries whose item or marker has been destroyed are
// skipped.
void LookAndFindController::PlaceMarkers() {
    LookAndFindView* view = View();
    Engine::Camera* cam = view ? view->MainCamera.get() : nullptr;
    if (!cam) return;
    const Engine::Vector2 size = view->CanvasRectTransform ? view->CanvasRectTransform->size() : Engine::Vector2{1280, 720};
    const Engine::Vector3 eye = cam->transform().position(), forward = cam->transform().forward();
    for (size_t i = 0; i < items.size() && i < hints.size(); ++i) {
        LookAndFindItemTrigger* item = items[i].get();
        LookAndFindHintController* marker = hints[i].get();
        if (!item || !marker) continue;
        Engine::Vector3 d = item->transform().position() - eye;
        const float len = d.Magnitude();
        // An item exactly at the camera gets a zero direction instead of a division by zero; its
        // dot product is then 0, so it counts as out of view.
        d = len > 1e-5f ? d * (1.0f / len) : Engine::Vector3{};
        // Only the half-space in front of the camera is tested, not the screen's edges. Points
        // behind the camera must be left out because projecting them can still give coordinates
        // that land on the screen. An item far to the side passes, and its marker simply falls
        // outside the canvas.
        const bool inView = Engine::Vector3::Dot(d, forward) > 0;
        // While paused, markers are neither shown nor hidden, though those in view still get their
        // position. The comparison avoids switching an object that is already in the right state.
        if (!isPause && marker->gameObject()->activeSelf() != inView) marker->gameObject()->SetActive(inView);
        if (!inView) continue;
        // The collider's centre is preferred because a model's origin may lie at its base or
        // outside its visible shape.
        const Engine::Vector3 centre = item->Collider ? item->Collider->bounds().center : item->transform().position();
        if (auto* rt = marker->RectTransform.get()) rt->anchoredPosition = MarkerPosition(cam->WorldToViewportPoint(centre), size);
    }
}

// The coroutine holds a Ref and tests it on every pass, so it ends by itself if the controller is
// destroyed while it waits for a frame.
Engine::Routine LookAndFindController::HintRoutine(Engine::Ref<LookAndFindController> self, float seconds) {
    if (!self) co_return;
    self->hintTimeLeft = seconds;
    // The first hint ever used ends the tutorial. Setting IsClickToHint and clearing
    // tutorialHintGranted_ here keeps OnReleaseResource from taking the granted hint back, and one
    // more is added to the count.
    if (!Tutorial().IsClickToHint) {
        Tutorial().IsClickToHint = true;
        self->tutorialHintGranted_ = false;
        Bonuses().AddCount(ImprovementType::HINT, 1);
        if (auto* view = self->View(); view && view->TutorialHand) view->TutorialHand->SetActive(false);
    }
    if (Engine::GameObject* plate = HintPlate(self->View())) plate->SetActive(true);
    for (bool first = true; self; first = false) {
        // The first pass takes no time off, so the label opens on the full duration. A pause stops
        // the countdown but not the loop, which goes on refreshing the label, the markers and the
        // AFK timer.
        if (!first && !self->isPause) self->hintTimeLeft -= Engine::Time::deltaTime();
        if (self->hintTimeLeft <= 0) {
            self->FinishHint();
            co_return;
        }
        self->ResetAfkTimer();
        if (auto* view = self->View(); view && view->HintLeftTime)
            view->HintLeftTime->SetParameters({FormatHintTime(self->hintTimeLeft)});
        self->PlaceMarkers();
        co_await Engine::WaitForNextFrame();
    }
}

// The common end of a hint that ran out and one that was cut short by HideHints, so both go
// through ApplyHint. The handle is cleared last.
void LookAndFindController::FinishHint() {
    if (Engine::GameObject* plate = HintPlate(View())) plate->SetActive(false);
    for (auto& marker : hints)
        if (marker) marker->gameObject()->SetActive(false);
    ApplyHint();
    hintRoutine_ = {};
}

void LookAndFindController::HideHints() {
    // Does nothing without a running hint, so callers may use it freely; without this check each
    // game start or end would call ApplyHint for a hint nobody asked for.
    if (!IsHintRunning()) return;
    StopCoroutine(hintRoutine_);
    FinishHint();
}

// ---- leaving ----------------------------------------------------------------------------------

void LookAndFindController::ShowDifficulty() {
    if (auto* view = View()) {
        if (view->WinPanel) view->WinPanel->SetActive(false);
        if (view->LosePanel) view->LosePanel->SetActive(false);
        if (view->Root) view->Root->SetActive(false);
        if (view->DifficultyRoot) view->DifficultyRoot->SetActive(true);
    }
}

void LookAndFindController::LeaveRunningGame() {
    HideHints();
    // With the list empty, the items left in the room no longer react to taps while the difficulty
    // choice is open.
    items.clear();
    Leave();
    ShowDifficulty();
}

// Goes back one level at a time: from a result to the difficulty choice, from the choice out of
// the mode, and from a running game to the choice, after a confirmation if isShowPopup is set. If
// the confirmation popup isn't available, the game just goes on.
void LookAndFindController::Back(bool isShowPopup) {
    LookAndFindView* view = View();
    if (!view) return;
    const bool endPanel = (view->WinPanel && view->WinPanel->activeSelf()) || (view->LosePanel && view->LosePanel->activeSelf());
    if (endPanel) {
        ShowDifficulty();
        return;
    }
    if (!view->Root || !view->Root->activeSelf()) {
        Exit();
        return;
    }
    if (!isShowPopup) {
        LeaveRunningGame();
        return;
    }
    auto* popup = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupMiniGameExitView>() : nullptr;
    if (!popup) return;
    Engine::Ref<LookAndFindController> self(this);
    popup->Show([self](bool yes) {
        if (auto* c = self.get(); c && yes) c->LeaveRunningGame();
    });
}

void LookAndFindController::Exit() {
    if (auto* view = View())
        if (auto* room = view->RoomController.get()) room->gameObject()->SetActive(false);
    Leave();
    // RoomMode outlives this scene, so the value set in OnCreate is put back before the old scene
    // loads; otherwise the next room would start up in search mode.
    AppData::Instance()->RoomMode = RoomModeType::Default;
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
}

// ---- the scene --------------------------------------------------------------------------------

void LookAndFindController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    using Engine::GameObject;
    // The room's own rig, joysticks and popups, without its buttons and phone.
    BuildSharedRoomScene(scene);
    // The shared room has to be built before this lookup. The room may still be absent, so the
    // uses of room and roomView below allow for null.
    RoomController* room = Engine::FindObjectOfType<RoomController>(true);
    RoomView* roomView = room ? room->View() : nullptr;
    if (roomView) {
        if (auto* single = roomView->SingleplayerRoot.get()) single->SetActive(false);
        if (auto* phone = roomView->Wispcall.get()) phone->gameObject()->SetActive(false);
    }
    // The room's popup canvas takes the mini-game's popups and the start popup too.
    GameObject* popupCanvas = nullptr;
    for (GameObject* go : scene.GetRootGameObjects())
        if (go->name() == "PopupCanvas") popupCanvas = go;
    if (popupCanvas)
        for (const char* path : {PopupBonusToContinueView::TemplatePath, PopupBonusYouNeedView::TemplatePath,
                                 PopupMiniGameExitView::TemplatePath, PopupPauseView::TemplatePath})
            Engine::Resources::Instantiate(path, popupCanvas);
    // The search keeps the screen's top for its own bar.
    if (roomView && roomView->CanvasRectTransform)
        for (auto* wallet : roomView->CanvasRectTransform->gameObject()->GetComponentsInChildren<::Project::App::Wallet>(true))
            wallet->gameObject()->SetActive(false);

    GameObject* canvas = MakeCanvas("LookAndFindCanvas", 12);
    GameObject* rootObject = FullNode("LookAndFind", canvas);
    // Kept inactive until the last line of this method, so that the controller and view have their
    // references filled in before the screen goes live.
    rootObject->SetActive(false);
    auto* view = rootObject->AddComponent<LookAndFindView>();
    auto* controller = rootObject->AddComponent<LookAndFindController>();
    controller->_view = view;
    view->RoomController = room;
    view->CanvasRectTransform = canvas->GetComponent<Engine::RectTransform>();
    if (roomView) view->MainCamera = roomView->MainCamera;

    // The top bar: back, the timer, the count and the bonus panel (its hint button).
    MiniGameUi::Screen screen{canvas, rootObject, nullptr};
    // MakeTopBar fills in screen.back, so the button's handler can only be added after it.
    MiniGameUi::MakeTopBar(screen, "lbl_look_and_find_title", view);
    Engine::Ref<LookAndFindController> self(controller);
    screen.back->onClick.Add([self] {
        if (auto* c = self.get()) c->Back(true);
    });

    // The game: the count and the hint's countdown; the markers over the room.
    GameObject* game = FullNode("Root", rootObject);
    GameObject* markers = FullNode("Hints", game);
    Engine::Image* plate = Box("CountPlate", game, {330, 312}, {200, 64}, kPanel);
    ApplySkin(plate, "Panel");
    view->CountText = Label("Count", plate->gameObject(), {0, 0}, {190, 60}, "0/0", 34);
    view->CountText->alignment = Engine::TextAnchor::MiddleCenter;
    // HintPlate finds this object by its name; renaming it here would make a hint switch only the
    // text inside.
    Engine::Image* hintPlate = Box("HintLeftTime", game, {0, 235}, {330, 60}, Engine::Color(1, 0.93f, 0.6f, 0.95f));
    ApplySkin(hintPlate, "Panel");
    view->HintLeftTime = LocalizedLabel("Text", hintPlate->gameObject(), {0, 0}, {320, 56}, "lbl_look_and_find_hint", 28);
    hintPlate->gameObject()->SetActive(false);
    GameObject* marker = GameObject::Build(
        "Hint",
        [](GameObject& go) {
            Engine::Image* ring = Box("Ring", &go, {0, 0}, {58, 58}, Engine::Color::White());
            ShowIcon(ring, "Star");
            // The marker lies right over the item it points at, so it must not catch the tap meant
            // for that item.
            ring->raycastTarget = false;
            auto* rt = Engine::EnsureRectTransform(&go);
            rt->sizeDelta = {58, 58};
            auto* hint = go.AddComponent<LookAndFindHintController>();
            hint->icon = ring;
            hint->RectTransform = rt;
        },
        markers);
    // The template itself is never shown: StartGame copies it under the same parent, and
    // PlaceMarkers turns the copies on.
    marker->SetActive(false);
    view->HintTemplate = marker->GetComponent<LookAndFindHintController>();
    // Under the bonus panel's hint button, pointing up at it.
    Engine::Image* hand = Box("TutorialHand", game, {440, 200}, {72, 72}, Engine::Color::White());
    ShowIcon(hand, "Star Pink");
    hand->raycastTarget = false;
    LocalizedLabel("Text", hand->gameObject(), {-70, -62}, {360, 50}, "lbl_look_and_find_tutorial", 26);
    hand->gameObject()->AddComponent<PulseAnimation>()->image = hand;
    hand->gameObject()->SetActive(false);
    view->TutorialHand = hand->gameObject();
    view->Root = game;
    game->SetActive(false);

    // The difficulty choice on a soft card, so that it reads over the room.
    Engine::Image* card = Box("DifficultyRoot", rootObject, {0, -10}, {1000, 440}, Engine::Color(1, 1, 1, 0.9f));
    ApplySkin(card, "Panel");
    GameObject* choice = MiniGameUi::MakeStrengthChoice(
        "Choice", card->gameObject(), "lbl_look_and_find_difficulty", MiniGameUi::Call(controller, &LookAndFindController::SelectEasyDifficulty),
        MiniGameUi::Call(controller, &LookAndFindController::SelectMediumDifficulty),
        MiniGameUi::Call(controller, &LookAndFindController::SelectHardDifficulty));
    // The choice stays on for good inside its card; showing and hiding is done on the card through
    // DifficultyRoot.
    choice->SetActive(true);
    view->DifficultyRoot = card->gameObject();
    card->gameObject()->SetActive(false);

    view->WinPanel = MiniGameUi::MakeResultPanel(
        "WinPanel", rootObject, "lbl_win_title", true,
        {"BtnRevert", "lbl_btn_replay", MiniGameUi::Call(controller, &LookAndFindController::Revert)},
        {"BtnExit", "lbl_btn_menu", MiniGameUi::Call(controller, &LookAndFindController::Exit)}, view->WinPanelItemsForHide);
    view->LosePanel = MiniGameUi::MakeResultPanel(
        "LosePanel", rootObject, "lbl_loose_title", false,
        {"BtnRevert", "lbl_btn_replay", MiniGameUi::Call(controller, &LookAndFindController::Revert)},
        {"BtnExit", "lbl_btn_menu", MiniGameUi::Call(controller, &LookAndFindController::Exit)}, view->LoosePanelItemsForHide);

    // Where the tutorial puts the camera: a look over each room that has a game.
    GameObject* points = GameObject::Create("TutorialStartPoints");
    struct Pose {
        SceneType room;
        Engine::Vector3 at;
        float pitch;
    } poses[] = {{SceneType::RoomBase, {0, 3.0f, 5.6f}, 18}, {SceneType::RoomHazelle, {0, 2.5f, 3.9f}, 16},
                 {SceneType::RoomYselle, {0, 2.5f, 3.9f}, 16}};
    for (const Pose& p : poses) {
        GameObject* point = GameObject::Create(Utils::EnumToString(p.room), points);
        point->transform().set_position(p.at);
        // The right factor applies first: the view is tilted by the pitch, then turned half round
        // about the vertical. In the other order the tilt would act on a camera already facing
        // back, and a pose meant to look down would look up, or the reverse.
        point->transform().set_rotation(Engine::Quaternion::AngleAxis(180, Engine::Vector3::Up()) *
                                        Engine::Quaternion::AngleAxis(p.pitch, Engine::Vector3::Right()));
        view->TutorialStartPoint.push_back({p.room, point});
    }

    // The start popup, made from the room's template before the room shows.
    GameObject* preloaderObject = GameObject::Create("LookAndFindPopupPreloader");
    auto* preloader = preloaderObject->AddComponent<LookAndFindPopupPreloader>();
    // One template for each of the three rooms is registered, with the popup canvas as their
    // parent. ShowPopupStart later asks PopupManager for the popup by type and needs no knowledge
    // of the room.
    preloader->baseStartPopup = LookAndFindPopupPreloader::RefOfPath(PopupLookAndFindStartView::BaseTemplatePath);
    preloader->hazelleStartPopup = LookAndFindPopupPreloader::RefOfPath(PopupLookAndFindStartView::HazelleTemplatePath);
    preloader->yselleStartPopup = LookAndFindPopupPreloader::RefOfPath(PopupLookAndFindStartView::YselleTemplatePath);
    preloader->startPopupRoot = popupCanvas;
    rootObject->SetActive(true);
}

}  // namespace Project::App

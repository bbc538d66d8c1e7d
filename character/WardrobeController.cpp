/*
 * Loads the chosen fairy into the wardrobe scene, opens the wardrobe popup over her and decides
 * where the player goes on leaving. Run builds and poses the model, then waits for the contest
 * state's answer, whose callback calls PopupWardrobeView::Show with her. The popup passes the
 * model to the skins and storage controllers and forwards its buttons to the one whose tab is
 * open. CurrentTab and the IsContestSequence flag are shared between the popup and the exit logic
 * in OnBtnMenu.
 */
#include "character/WardrobeController.h"

#include "character/CharacterController.h"
#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/PopupWardrobeTutorialView.h"
#include "character/PopupWardrobeView.h"
#include "character/WardrobeSkinsController.h"
#include "character/WardrobeStorageController.h"
#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "online/ContestStateManager.h"

namespace Project::App {

namespace {

// Back to the room she came from; the shared room when she came from elsewhere.
void LeaveWardrobe() {
    if (!SceneLoader::IsAlive()) return;
    SceneLoader* loader = SceneLoader::Instance();
    if (loader->OldRoomSceneType != SceneType::None)
        loader->LoadOldRoomScene();
    else
        loader->LoadRoom();
}

// Null when there is no popup manager; callers then go ahead without asking.
PopupYesNoView* Ask() {
    auto* popups = PopupManager::Existing();
    return popups ? popups->GetRegisteredPopup<PopupYesNoView>() : nullptr;
}

}  // namespace

// --- WardrobeController ---

void WardrobeController::Awake() { Current = this; }

void WardrobeController::OnDestroy() {
    // Cleared only while it still points here: if another wardrobe's Awake has already run,
    // Current belongs to that one and must stay.
    if (Current.get() == this) Current.reset();
}

Engine::Routine WardrobeController::LoadIternal() { return Run(Engine::Ref<WardrobeController>(this)); }

// Takes a reference to the controller instead of using this, because the controller may be
// destroyed while the routine is suspended; self is checked again after each wait.
Engine::Routine WardrobeController::Run(Engine::Ref<WardrobeController> self) {
    auto* presets = PresetsData::Instance();
    std::shared_ptr<ModelPreset> preset = presets ? presets->CurrentPreset() : nullptr;
    // With no fairy chosen yet, the first of the models stands in.
    if (!preset && presets && !presets->Models.empty()) preset = presets->Models.front();
    if (!preset) {
        Engine::Log::Error("Wardrobe: no fairy preset");
        co_return;
    }
    PrefabRef prefab = preset->Prefab;
    const std::string path = "Prefabs/" + prefab.GetName();
    Engine::GameObject* made = Engine::Resources::Instantiate(path, self->characterRoot.get());
    CharacterModel* fairy = made ? made->GetComponent<CharacterModel>() : nullptr;
    // The model component may sit on a child of the prefab, so the children are searched when the
    // root has none.
    if (!fairy && made) fairy = made->GetComponentInChildren<CharacterModel>(true);
    if (!fairy) {
        Engine::Log::Error("Wardrobe: no fairy model at " + path);
        co_return;
    }
    self->model = fairy;
    if (Engine::Animator* animator = fairy->Animator.get()) {
        animator->SetInteger("PaintPose_ID", static_cast<int>(preset->Pose));
        animator->SetBool("IsFly", false);
        animator->SetBool("IsSalon", false);
        // The pose parameters are set before this step, so the animator already works with them
        // here.
        animator->Update(Engine::Time::deltaTime());
    }
    if (auto* mt = fairy->GetComponent<ManagerMT>()) {
        mt->Init();
        mt->ResetModel(true, nullptr);
    }
    // Added to the instantiated root, which need not be the object that holds the CharacterModel.
    auto* touch = made->AddComponent<WardrobeCharacterController>();
    touch->camera = self->camera;

    // The flag is shared with the callback, which may run after this routine has ended; a local
    // variable would be gone by then. For the same reason the callback checks self, the popup and
    // the fairy before using them.
    auto done = std::make_shared<bool>(false);
    Engine::Ref<CharacterModel> fairyRef(fairy);
    // Any answer, errors included, opens the wardrobe.
    ContestStateManager::UpdateState([self, preset, fairyRef, done](ContestStateType) {
        *done = true;
        if (self && self->popup && fairyRef) self->popup->Show(*preset, fairyRef.get());
    });
    // An answer that arrives during the UpdateState call has already set the flag, and the loop is
    // skipped.
    while (!*done) {
        co_await Engine::WaitForNextFrame{};
        if (!self) co_return;
    }
    self->progress = 1;
    // Started as a coroutine of its own, so this routine can finish while the tutorial still waits
    // for the scene loader.
    if (PopupWardrobeTutorialView::CanShow()) self->StartCoroutine(ShowTutorial(self));
}

Engine::Routine WardrobeController::ShowTutorial(Engine::Ref<WardrobeController> self) {
    while (self && SceneLoader::IsAlive() && SceneLoader::Instance()->IsLoading()) co_await Engine::WaitForNextFrame{};
    // Asked again because the wait may have lasted many frames, in which the answer can change.
    if (!self || !PopupWardrobeTutorialView::CanShow()) co_return;
    auto* popups = PopupManager::Existing();
    if (auto* tutorial = popups ? popups->GetRegisteredPopup<PopupWardrobeTutorialView>() : nullptr) tutorial->Show();
}

// --- WardrobeUIController ---

void WardrobeUIController::OnUpdate() {
    if (!BackKey::Pressed()) return;
    auto* popups = PopupManager::Existing();
    PopupView* upper = popups ? popups->GetUpper() : nullptr;
    // The wardrobe is itself a popup, so it is excluded here; otherwise the back key would close
    // it and leave the player in the scene instead of going through OnBtnMenu.
    if (upper && !dynamic_cast<PopupWardrobeView*>(upper)) {
        upper->Close();
        return;
    }
    OnBtnMenu();
}

// The checks run in order of priority. A contest in progress asks whether to break it off, and
// agreeing clears the flag before leaving. Otherwise the storage tab leaves at once, while the
// skins tab first offers the salon, through ShowSalonNext when it is set or else through the
// yes/no popup. Where no popup can be had, the player leaves without being asked.
void WardrobeUIController::OnBtnMenu() {
    if (AppData::Instance()->IsContestSequence) {
        if (PopupYesNoView* ask = Ask()) {
            ask->Show([] {
                AppData::Instance()->IsContestSequence = false;
                LeaveWardrobe();
            }, nullptr, "title_fashion_contest_break", "desc_fashion_contest_break");
            return;
        }
        AppData::Instance()->IsContestSequence = false;
        LeaveWardrobe();
        return;
    }
    if (PopupWardrobeView::CurrentTab == TabType::Storage) {
        LeaveWardrobe();
        return;
    }
    if (ShowSalonNext) {
        ShowSalonNext([] { LeaveWardrobe(); });
        return;
    }
    if (PopupYesNoView* ask = Ask()) {
        // Here both answers leave the wardrobe: yes to the salon, no to the room.
        ask->Show([] {
            if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::Salon, 0, ActionAfterLoadSceneType::None);
        }, [] { LeaveWardrobe(); }, "wardrobe_salon_next_title", "wardrobe_salon_next_desc");
        return;
    }
    LeaveWardrobe();
}

// --- PopupWardrobeView ---

void PopupWardrobeView::OnStart() {
    // CurrentTab is static and outlives the popup, so without this a new visit would begin with
    // the tab of the last one.
    CurrentTab = TabType::Skins;
    if (tabsRoot) tabsRoot->SetActive(!AppData::Instance()->IsContestSequence);
}

void PopupWardrobeView::OnSkinsSelectedChanged(bool isOn) {
    if (isOn) CurrentTab = TabType::Skins;
    WardrobeSkinsController* skins = skinsController.get();
    if (!skins) return;
    // A fairy with one set has no clothes tab content.
    skins->gameObject()->SetActive(isOn && skins->isInit);
    if (isOn && skins->isInit) skins->OnShownAgain();
}

void PopupWardrobeView::OnStorageSelectedChanged(bool isOn) {
    if (isOn) CurrentTab = TabType::Storage;
    WardrobeStorageController* storage = storageController.get();
    if (!storage) return;
    // Read before SetActive so that a repeated toggle event with the same value calls neither
    // OnTabShown nor OnTabHidden.
    const bool was = storage->gameObject()->activeSelf();
    storage->gameObject()->SetActive(isOn);
    if (isOn && !was) storage->OnTabShown();
    if (!isOn && was) storage->OnTabHidden();
}

void PopupWardrobeView::Show(const ModelPreset& preset, CharacterModel* model) {
    gameObject()->SetActive(true);
    shown_ = true;
    if (skinsController) {
        // Init runs before isInit is read, since that flag decides whether the clothes tab has
        // anything to show.
        skinsController->Init(preset, model);
        skinsController->gameObject()->SetActive(CurrentTab == TabType::Skins && skinsController->isInit);
    }
    if (storageController) {
        storageController->Init(model);
        storageController->gameObject()->SetActive(CurrentTab == TabType::Storage);
    }
}

// The tab picks the receiver, so the hidden controller does not react to a button that both tabs
// share.
void PopupWardrobeView::OnApply() {
    if (CurrentTab == TabType::Skins && skinsController) skinsController->OnApply();
    if (CurrentTab == TabType::Storage && storageController) storageController->OnApply();
}

void PopupWardrobeView::OnBuy() {
    if (CurrentTab == TabType::Skins && skinsController) skinsController->OnBuy();
    if (CurrentTab == TabType::Storage && storageController) storageController->OnBuy();
}

// The skins tab has no delete action; there the call does nothing.
void PopupWardrobeView::OnDelete() {
    if (CurrentTab == TabType::Storage && storageController) storageController->OnDelete();
}

void PopupWardrobeView::Close() {
    shown_ = false;
    gameObject()->SetActive(false);
}

}  // namespace Project::App

/*
 * Runs the screen on which a fairy is painted, and builds its scene and its two confirmation
 * popups in code. Taps go to the controller, which passes colour and layer choices to the viewport
 * and shows or hides the parts of the view to match. Colours are stored by SaveProgress, reached
 * from the menu button, from closing the screen and from finishing a contest painting. The flag
 * left_ marks that the player is on her way out, so that leaving is handled once.
 * RegisterTemplates must run before BuildScene, which skips popups that have no template.
 */
#include "picturegames/PaintingController.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/CharactersPrefs.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "character/PopupLookSaveView.h"
#include "core/AppData.h"
#include "core/AssetRef.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MainMenuController.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "core/widgets/PulseAnimation.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "world/PopupGetRewardsView.h"
#include "world/TaskGoalConstraintsState.h"
#include "world/WorldUi.h"

namespace Project::App {

namespace {

template <class P>
P* Registered() {
    // Null when the manager has gone or the popup is not registered, so the result must be tested
    // before use.
    return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<P>() : nullptr;
}

// An unset reference is ignored, which lets a view leave out parts it does not have.
void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// Null while the view or its CharacterModel is missing; the callers test it on each use instead of
// keeping it.
VV* PaintingController::Viewport() const { return View() ? View()->CharacterModel.get() : nullptr; }

// Looks at the whole hierarchy: a palette left switched on inside a hidden screen counts as
// closed.
bool PaintingController::IsPaletteOpen() const {
    auto* v = View();
    return v && v->Palette && v->Palette->activeInHierarchy();
}

void PaintingController::OnCreate() {
    // Remembered from the start, because OnBtnMenu uses it to skip the save-look popup when the
    // screen was opened for a task.
    isStartWithTaskGoal = SceneLoader::IsAlive() && SceneLoader::Instance()->QuickTaskGoal != nullptr;
    auto* v = View();
    if (!v) return;
    for (auto& icon : v->IconsCamRotate) SetShown(icon.Icon, icon.Mode == CamRotateMode);
    if (VV* vv = Viewport()) vv->ChangeCameraMode(CamRotateMode);
    const bool walk = AppData::Instance()->IsContestSequence;
    // The likes gathered before this screen. SetColor adds the painting's count to this fixed
    // base.
    if (walk) likes = AppData::Instance()->LikesForLook();
    SetShown(v->RevertButton, !walk);
    SetShown(v->ScreenButton, !walk);
    HideLayerButtons();
}

// True when there is a main menu and no stage of the screen's own. The scene from BuildScene sets
// RootObject, so there the answer is no and the back button leaves through OnBtnMenu.
bool PaintingController::IsMenuPanel() const {
    VV* vv = Viewport();
    return View() && View()->UIMainMenuController && (!vv || !vv->RootObject);
}

void PaintingController::OnBtnBack() {
    if (IsMenuPanel()) {
        gameObject()->SetActive(false);
        if (auto* menu = View()->UIMainMenuController.get()) menu->ShowLobby();
        return;
    }
    OnBtnMenu(false);
}

void PaintingController::_OnEnable() {
    auto* v = View();
    VV* vv = Viewport();
    // Worked out anew at each opening, since the fairy may have been changed or reset while the
    // screen was hidden.
    if (v) SetShown(v->ButtonEndAnim, vv && vv->IsPaintingComplete() && vv->CurentCharacter);
    CloseTime = Engine::Time::time();
}

void PaintingController::OnUpdate() {
    auto* v = View();
    VV* vv = Viewport();
    // Only switches the button on; _OnEnable and OnBtnReset switch it off. The button's own state
    // is tested first, so the painting is not queried again once the button shows.
    if (v && v->ButtonEndAnim && !v->ButtonEndAnim->activeSelf() && vv && vv->CurentCharacter && vv->IsPaintingComplete())
        v->ButtonEndAnim->SetActive(true);
}

// Catches a screen that is closed without the menu button, for example by a scene change.
void PaintingController::OnReleaseResource() { KeepColoursOnClose(); }

void PaintingController::KeepColoursOnClose() {
    // Already set when the player left through OnBtnMenu or Exit, where saving has had its turn.
    if (left_) return;
    VV* vv = Viewport();
    // An untouched painting is not written, so merely looking at a fairy does not store an entry
    // for her.
    if (!vv || !vv->CurentCharacter || !vv->IsChangePainting()) return;
    left_ = true;
    SaveProgress();
}

// ---- palette ----------------------------------------------------------------------------------

void PaintingController::HideLayerButtons() {
    auto* v = View();
    if (!v) return;
    for (auto& b : v->PresetToggle) SetShown(b, false);
    // Moves just the marker back to the first button; the viewport's own layer is not changed
    // here.
    ShowLayerSelected(0);
}

// Lights the "On" child of the button whose index equals layer and darkens the others. An index
// outside the row, such as -1, leaves them all dark. Buttons without such a child are skipped.
void PaintingController::ShowLayerSelected(int layer) {
    auto* v = View();
    if (!v) return;
    for (size_t i = 0; i < v->PresetToggle.size(); ++i)
        if (auto& b = v->PresetToggle[i])
            if (Engine::Transform* on = b->transform().Find("On")) on->gameObject()->SetActive(static_cast<int>(i) == layer);
}

void PaintingController::OnBtnOpenPalette(bool isPaintingPart) {
    auto* v = View();
    if (!v) return;
    SetShown(v->Palette, true);
    SetShown(v->TapHint, false);
    // The cross and the tick share one place, so exactly one of them is shown. Both lead to
    // OnBtnClosePalette.
    SetShown(v->PalletCloseState, !isPaintingPart);
    SetShown(v->PalleteConfirmState, isPaintingPart);
    const int n = Viewport() ? Viewport()->GetLayerCount() : 0;
    if (n > 0) {
        // The row shows one button more than the layer count: with n = 2, buttons 0, 1 and 2
        // appear. With n = 0 this block is skipped and the row stays as it was.
        for (size_t i = 0; i < v->PresetToggle.size(); ++i) SetShown(v->PresetToggle[i], static_cast<int>(i) <= n);
        SetShown(v->PresetRoot, true);
    }
    ShowLayerSelected(0);
}

void PaintingController::SetColor(const Engine::Image* image) {
    auto* v = View();
    if (!v) return;
    // Once a colour is picked the cross gives way to the tick, even if the palette was opened
    // without a part.
    SetShown(v->PalletCloseState, false);
    SetShown(v->PalleteConfirmState, true);
    VV* vv = Viewport();
    if (!vv) return;
    vv->SetColor(image);
    // The sum starts from the base each time, so changing one's mind does not add up. With a base
    // of 10, counts of 3 and then 5 give 13 and then 15, not 18.
    AppData::Instance()->LikesForLook(likes + vv->GetLikesCount());
}

void PaintingController::SetLayer(int layer) {
    if (VV* vv = Viewport()) vv->SetLayer(layer);
    ShowLayerSelected(layer);
}

void PaintingController::OnBtnClosePalette() {
    auto* v = View();
    if (!v) return;
    VV* vv = Viewport();
    if (vv) vv->ResetSelectedObject();
    SetShown(v->Palette, false);
    SetShown(v->PresetRoot, false);
    SetShown(v->TapHint, true);
    HideLayerButtons();
    // Comes after the hiding above, so that whatever this selection opens on the screen is not
    // closed again by the same tap.
    if (vv) vv->SelectNextPart();
    CloseTime = Engine::Time::time();
}

// ---- buttons ----------------------------------------------------------------------------------

void PaintingController::OnBtnChangeCameraMode() {
    // The field changes first, because both the icons and the viewport below are set from it.
    CamRotateMode = CamRotateMode == CameraRotateMode::Orbital ? CameraRotateMode::Plane : CameraRotateMode::Orbital;
    if (auto* v = View())
        for (auto& icon : v->IconsCamRotate) SetShown(icon.Icon, icon.Mode == CamRotateMode);
    if (VV* vv = Viewport()) vv->ChangeCameraMode(CamRotateMode);
}

void PaintingController::OnBtnChangeBack() {
    if (VV* vv = Viewport()) vv->ChangeBackground();
}

void PaintingController::OnBtnPlayWinAnim() {
    if (VV* vv = Viewport()) vv->StartCoroutine(vv->PlayWinAnim());
}

void PaintingController::OnBtnTakeScreenShot() {
    auto* v = View();
    if (!v) return;
    auto* photos = ScreenshotsController::Instance();
    // Storage is checked before the frame is shown; without room for a photo the limit popup
    // appears at once.
    if (photos && photos->IsFreeSpace()) {
        // Shown before the picture is taken. Both callbacks hide it again, so a new way out of the
        // capture has to do so too.
        SetShown(v->ScreenshotCanvas, true);
        std::vector<Engine::Camera*> cams;
        for (auto& c : v->ScrenshotCameras)
            if (c) cams.push_back(c.get());
        // The callbacks may run after the screen has closed, so they hold this reference and test
        // it instead of using this.
        Engine::Ref<PaintingController> self(this);
        photos->TakeScreenshot(
            cams, true, true,
            [self](const std::string& path, std::shared_ptr<Engine::Texture2D> picture, std::shared_ptr<Engine::Texture2D>) {
                auto* s = self.get();
                if (!s) return;
                if (auto* popup = Registered<PopupPhotoJustTakenView>()) popup->Show(path, picture);
                // The flash is lit in the callback that delivers the picture, so it does not
                // brighten the photo itself.
                if (VV* vv = s->Viewport(); vv && vv->Flash) vv->Flash->gameObject()->SetActive(true);
                if (auto* view = s->View()) SetShown(view->ScreenshotCanvas, false);
            },
            [self] {
                // Needs no screen, so the popup comes up even if the player has left meanwhile;
                // only the frame below depends on it.
                if (auto* popup = Registered<PopupScreenLimitView>()) popup->Show();
                if (auto* s = self.get(); s && s->View()) SetShown(s->View()->ScreenshotCanvas, false);
            });
    } else if (auto* popup = Registered<PopupScreenLimitView>()) {
        popup->Show();
    }
    // Stops after a refused photo as well, since the tap shows that the hint was noticed.
    if (v->ScreenButtonPulse) v->ScreenButtonPulse->StopAnimation();
}

// Works in two rounds: with true it only asks, and the popup's yes button calls it again with
// false to do the work.
void PaintingController::OnBtnReset(bool isShowPopup) {
    if (isShowPopup) {
        if (auto* popup = Registered<PopupPaintingRevertView>()) popup->Show();
        return;
    }
    auto* v = View();
    VV* vv = Viewport();
    if (vv) {
        vv->ResetSelectedObject();
        vv->ResetColors(false);
    }
    if (!v) return;
    SetShown(v->Palette, false);
    SetShown(v->PresetRoot, false);
    HideLayerButtons();
    // Hidden by hand, because OnUpdate does not switch the button off. It returns once the
    // painting is complete again.
    SetShown(v->ButtonEndAnim, false);
}

// In the contest the colours are stored straight away and the photo button is hidden. Elsewhere
// that button pulses as an invitation, unless a goal has just been completed.
void PaintingController::OnPaintingComplete(bool goalCompleted) {
    if (AppData::Instance()->IsContestSequence) {
        SaveProgress();
        return;
    }
    if (!goalCompleted)
        if (auto* v = View(); v && v->ScreenButtonPulse) v->ScreenButtonPulse->PlayAnimation();
}

// ---- storing and leaving ----------------------------------------------------------------------

bool PaintingController::SaveProgress() {
    VV* vv = Viewport();
    if (!vv || !vv->CurentCharacter || !PrefsData::IsAlive()) return false;
    const std::string key = vv->PrefsKey();
    std::vector<Engine::Renderer*> renderers;
    // Parts without a renderer have no colour to store and are left out.
    for (auto& o : vv->Objects)
        if (o.Render) renderers.push_back(o.Render.get());
    auto& prefs = PrefsData::Instance()->Characters();
    auto it = prefs.ByCharacterName.find(key);
    if (it != prefs.ByCharacterName.end()) {
        // An existing entry is changed in place, so the other things stored for this fairy
        // survive.
        it->second.CurrentAppearance.Set(renderers, nullptr);
    } else {
        CharacterPrefsData entry;
        entry.CurrentAppearance.Set(renderers, nullptr);
        prefs.ByCharacterName.emplace(key, std::move(entry));
    }
    prefs.Save();
    // A read-only store counts as a failure even when Save reports success, since the colours
    // would be gone after a restart.
    const bool saved = Engine::SettingsStore::Save() && !Engine::SettingsStore::IsReadOnly();
    if (!saved) {
        Engine::Log::Warning("PaintingController: the colours could not be stored");
        if (auto* popup = Registered<PopupDefaultView>())
            popup->Show(Localization::GetValue("alert_painting_save_failed_title", "Colours not saved"),
                        Localization::GetValue("alert_painting_save_failed_body",
                                               "Your colours could not be kept on this device right now."),
                        false, nullptr);
    }
    return saved;
}

void PaintingController::OnBtnMenu(bool /*isShowPopup*/) {
    // A second tap while the popup is open, or while the room is loading, ends here.
    if (left_) return;
    SaveProgress();
    if (AppData::Instance()->IsContestSequence) {
        // The contest walk's own way out belongs to its screens; leaving goes back to the room.
        Exit();
        return;
    }
    // Set before the popup opens, so neither another tap nor the screen's closing stores the
    // colours a second time. The contest branch above leaves this to Exit.
    left_ = true;
    VV* vv = Viewport();
    // Switched off so that the viewport component does not go on working behind the popup.
    if (vv) vv->set_enabled(false);
    auto* popup = Registered<PopupLookSaveView>();
    // A visit that began with a task, or one without a popup or a preset to copy, leaves directly.
    if (isStartWithTaskGoal || !popup || !vv || !vv->CurrentModelPreset) {
        Exit();
        return;
    }
    // A fresh copy of her in the colours just stored, for the save-look slots.
    Engine::GameObject* copy = InstantiateTemplate(vv->CurrentModelPreset->Prefab.GetAsset(), vv->RootObject.get());
    // Without a usable copy the player must still get out, so the popup is skipped.
    auto* model = copy ? copy->GetComponent<CharacterModel>() : nullptr;
    if (!model) {
        Exit();
        return;
    }
    // The copy takes the painted fairy's name before its preferences are looked up below.
    copy->set_name(vv->CurentCharacter->gameObject()->name());
    // Both stand under the same root, so the painted one is hidden to keep them from overlapping.
    if (vv->CurentCharacter->Model) vv->CurentCharacter->gameObject()->SetActive(false);
    if (CharacterPrefsData* prefs = model->GetCharactersPrefs())
        if (auto* salon = copy->GetComponent<ManagerMT>()) salon->ResetModel(true, &prefs->CurrentAppearance);
    // The painted colours go on after the makeup reset, which would otherwise have the last word.
    if (CharacterPrefsData* prefs = model->GetCharactersPrefs()) model->LoadRendersColor(nullptr, prefs);
    Engine::Ref<PaintingController> self(this);
    // Leaving waits for the popup to close. The listener is added before Show, so even an
    // immediate close is noticed.
    popup->OnClose.AddListener([self] {
        if (auto* s = self.get()) s->Exit();
    }, true);
    popup->Show(model);
}

void PaintingController::LoadRoom() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadRoom();
}

void PaintingController::Exit() {
    // Set here for the paths that do not come through OnBtnMenu's own assignment; without it the
    // scene change would make KeepColoursOnClose store everything again.
    left_ = true;
    // The goal is handled before a scene load begins, while the viewport and its constraints still
    // exist.
    if (VV* vv = Viewport(); vv && vv->TaskGoalConstraints) vv->TaskGoalConstraints->TryIncreseGoalCount(false);
    if (!SceneLoader::IsAlive()) return;
    // Opened from the menu there is no room to go back to: the shared room then.
    SceneLoader* loader = SceneLoader::Instance();
    if (loader->OldRoomSceneType != SceneType::None)
        loader->LoadOldRoomScene();
    else
        loader->LoadRoom();
}

// ---- popups -----------------------------------------------------------------------------------

void PopupPaintingRevertView::Show() { gameObject()->SetActive(true); }
void PopupPaintingRevertView::Close() { gameObject()->SetActive(false); }
void PopupPaintingRevertView::OnBtnNo() { Close(); }
void PopupPaintingRevertView::OnBtnYes() {
    // Closed first, so the question is out of the way whichever action follows.
    Close();
    // SalonRevert takes precedence when it is set, which lets another screen reuse this popup with
    // its own action.
    if (SalonRevert)
        SalonRevert();
    else if (auto* p = PaintingController.get())
        p->OnBtnReset(false);
}

void PopupPaintingExitView::Show() { gameObject()->SetActive(true); }
void PopupPaintingExitView::Close() { gameObject()->SetActive(false); }
void PopupPaintingExitView::OnBtnNo() { Close(); }
void PopupPaintingExitView::OnBtnYes() {
    auto* p = PaintingController.get();
    if (VV* vv = SceneController.get(); p && vv && vv->IsChangePainting()) p->SaveProgress();
    // Closes before OnBtnMenu, which may open the save-look popup, so the two do not lie on top of
    // each other.
    Close();
    if (p) p->OnBtnMenu(false);
}

namespace {

// A question with its answer buttons, for both confirmations of the screen.
template <class Popup>
void BuildQuestion(Engine::GameObject& root, const char* titleKey, const char* descriptionKey) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 380}, kPanel);
    // The popup component is added before the buttons are made, because MakeYesNoButtons takes it
    // as the target for the answers.
    auto* view = root.AddComponent<Popup>();
    LocalizedLabel("Title", panel, {0, 110}, {560, 70}, titleKey, 38);
    LocalizedLabel("Description", panel, {0, 20}, {560, 90}, descriptionKey, 28);
    PopupParts::MakeYesNoButtons(panel, view);
    // The template stays inactive, so its instances begin hidden and appear through Show.
    root.SetActive(false);
}

}  // namespace

void PopupPaintingRevertView::BuildTemplate(Engine::GameObject& root) {
    BuildQuestion<PopupPaintingRevertView>(root, "popup_painting_revert_title", "popup_painting_revert_description");
}

void PopupPaintingExitView::BuildTemplate(Engine::GameObject& root) {
    BuildQuestion<PopupPaintingExitView>(root, "popup_painting_exit_title", "popup_painting_exit_description");
}

// Makes both confirmations available by path. BuildScene asks for them with HasPrefab and leaves
// out what is not registered by then.
void PaintingController::RegisterTemplates() {
    Engine::Resources::RegisterPrefab(PopupPaintingRevertView::TemplatePath, PopupPaintingRevertView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPaintingExitView::TemplatePath, PopupPaintingExitView::BuildTemplate);
}

// ---- the scene --------------------------------------------------------------------------------

namespace {

// These are layer indices, not masks; BuildScene shifts them into bits for the viewport.
constexpr int kCharacterLayer = 13, kSelectPartLayer = 14;

// A backdrop tints the sky behind her while it shows: cheaper than a wall
// that covers the screen.
class BackdropTint : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> camera;
    Engine::Color sky;

protected:
    void OnEnable() override {
        // Runs on each enabling, so the backdrop switched on last decides the sky. The test covers
        // an enabling that comes before Stage has filled in the camera.
        if (camera) camera->backgroundColor = sky;
    }
};

// Builds one backdrop: a floor disc and seven bubbles as objects, while the wall colour is only
// handed to the tint and becomes the camera's background.
Engine::GameObject* Stage(const char* name, Engine::GameObject* parent, Engine::Camera* camera, Engine::Color floor,
                          Engine::Color wall, Engine::Color dots) {
    Engine::GameObject* stage = Engine::GameObject::Create(name, parent);
    auto* tint = stage->AddComponent<BackdropTint>();
    tint->camera = camera;
    tint->sky = wall;
    auto paint = [](Engine::GameObject* go, Engine::Color c) {
        auto* r = go->GetComponent<Engine::Renderer>();
        if (!r) return;
        // A new material per object, so colouring one does not recolour the others.
        auto m = std::make_shared<Engine::Material>("Standard");
        m->SetColor("_Color", c);
        r->set_sharedMaterial(m);
        // The scenery loses its collider, so physics rays aimed at the fairy do not hit it.
        if (auto* col = go->GetComponent<Engine::Collider>()) Engine::GameObject::Destroy(col);
    };
    Engine::GameObject* disc = Engine::CreatePrimitive(Engine::PrimitiveType::Cylinder, "Floor", stage);
    disc->transform().set_localScale({2.6f, 0.04f, 2.6f});
    disc->transform().set_localPosition({0, -0.04f, 0});
    paint(disc, floor);
    // Even numbers go left and odd ones right, moving outwards in pairs. For k = 3 the size is
    // 0.18, x is 1.3 + 0.35 = 1.65 and y is 0.35 + 0.32 * 3 = 1.31. For k = 4 they are 0.25, -2.0
    // and 0.35.
    for (int k = 0; k < 7; ++k) {
        Engine::GameObject* dot = Engine::CreatePrimitive(Engine::PrimitiveType::Sphere, "Bubble", stage);
        const float s = 0.18f + 0.07f * static_cast<float>(k % 3);
        dot->transform().set_localScale({s, s, s});
        const float x = (k % 2 ? 1.0f : -1.0f) * (1.3f + 0.35f * static_cast<float>(k / 2));
        dot->transform().set_localPosition({x, 0.35f + 0.32f * static_cast<float>((k * 5) % 4), 2.0f});
        paint(dot, dots);
    }
    return stage;
}

}  // namespace

// Order matters here: the stage comes first, then the viewport that refers to it, then the screen,
// then the menu and the popups that point at both. The viewport and the screen hold references to
// each other, set as soon as both exist.
void PaintingController::BuildScene(Engine::Scene&) {
    using namespace MenuUi;
    using Engine::GameObject;
    Engine::LayerMask::SetLayerName(kCharacterLayer, "Character");
    Engine::LayerMask::SetLayerName(kSelectPartLayer, "SelectPart");
    Engine::RenderSettings::ambientLight = {0.62f, 0.6f, 0.66f, 1};

    // The stage: her root, three backdrops, a sun and the photo flash.
    GameObject* world = GameObject::Create("VirtualViewport");
    GameObject* rootObject = GameObject::Create("RootObject", world);
    // She looks towards the camera, which stands in front of her.
    rootObject->transform().set_rotation(Engine::Quaternion::Euler(0, 180, 0));
    GameObject* sun = GameObject::Create("Directional Light", world);
    sun->transform().set_rotation(Engine::Quaternion::Euler(35, 20, 0));
    sun->AddComponent<Engine::Light>()->intensity = 0.85f;
    GameObject* flashObject = GameObject::Create("Flash", world);
    flashObject->transform().set_rotation(Engine::Quaternion::Euler(10, 0, 0));
    auto* flashLight = flashObject->AddComponent<Engine::Light>();
    flashLight->intensity = 0;
    auto* flash = flashObject->AddComponent<Flash>();
    flash->light = flashLight;
    // Left inactive until OnBtnTakeScreenShot switches it on after a photo.
    flashObject->SetActive(false);

    // The camera on its pivot, and the invisible copy the focus measures with.
    GameObject* pivot = GameObject::Create("CameraPivot", world);
    pivot->transform().set_position({0, 0.65f, 0});
    GameObject* camObject = GameObject::Create("Main Camera", pivot);
    camObject->tag = "MainCamera";
    // Set back from the pivot along z, so turning the pivot carries the camera round the fairy at
    // a constant distance.
    camObject->transform().set_localPosition({0, 0, -3.3f});
    auto* cam = camObject->AddComponent<Engine::Camera>();
    cam->fieldOfView = 40;
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.97f, 0.93f, 1.0f, 1};
    GameObject* backs = GameObject::Create("Backgrounds", world);
    std::vector<Engine::Ref<GameObject>> backgrounds = {
        Stage("Pink", backs, cam, {1, 0.86f, 0.92f, 1}, {1, 0.93f, 0.96f, 1}, {1, 0.7f, 0.82f, 1}),
        Stage("Lilac", backs, cam, {0.88f, 0.84f, 1, 1}, {0.94f, 0.92f, 1, 1}, {0.78f, 0.7f, 1, 1}),
        Stage("Mint", backs, cam, {0.82f, 0.95f, 0.88f, 1}, {0.92f, 0.99f, 0.95f, 1}, {0.6f, 0.88f, 0.75f, 1})};
    GameObject* focusPivot = GameObject::Create("FocusCameraPivot", world);
    GameObject* ghost = GameObject::Create("FocusCamera", focusPivot);
    // The same offset as the real camera, so measurements start from an equal distance.
    ghost->transform().set_localPosition({0, 0, -3.3f});

    GameObject* viewportObject = GameObject::Create("VV", world);
    // Inactive while its fields are filled in, so that the component starts working with a
    // complete set of references when it is switched on below.
    viewportObject->SetActive(false);
    auto* vv = viewportObject->AddComponent<VV>();
    vv->CameraPivot = pivot;
    vv->CameraTransform = camObject;
    vv->camera = cam;
    vv->FocusCameraPivot = focusPivot;
    vv->FocusCamera = ghost;
    vv->focusCameraController = viewportObject->AddComponent<FocusCameraController>();
    vv->Backgrounds = backgrounds;
    vv->Flash = flash;
    // Turns the index into a bit mask: 1 << 13 is 8192, and the next line gives 16384 for layer
    // 14.
    vv->CharacterLayer = 1 << kCharacterLayer;
    vv->SelectPart = 1 << kSelectPartLayer;
    vv->RootObject = rootObject;
    vv->selectPartSound = Engine::Resources::Load<Engine::AudioClip>("Sounds/Tap2");
    viewportObject->SetActive(true);

    // The screen.
    GameObject* canvas = MakeCanvas("PaintingCanvas", 10);
    GameObject* screenObject = FullNode("UIPainting", canvas);
    // Stays inactive at the end of this function too; the menu built below is what opens the
    // screen.
    screenObject->SetActive(false);
    auto* view = screenObject->AddComponent<PaintingView>();
    auto* screen = screenObject->AddComponent<PaintingController>();
    screen->_view = view;
    view->CharacterModel = vv;
    vv->UIPaintingController = screen;
    // Captured by the button handlers below that need an argument. They test it on each tap, as
    // the screen may have gone.
    Engine::Ref<PaintingController> self(screen);
    // For handlers without arguments: connects the button and gives it the tap sound. Buttons
    // wired with a lambda add their SoundButton themselves.
    auto tap = [&](Engine::Button* b, void (PaintingController::*handler)()) {
        WorldUi::OnTap(b, screen, handler);
        b->gameObject()->AddComponent<SoundButton>();
        return b;
    };

    Engine::Button* back = MakeButton("BtnMenu", screenObject, {-560, 300}, {110, 80}, kButton, "");
    Label("Arrow", back->gameObject(), {0, 0}, {110, 80}, "<", 46, Engine::Color::White())->raycastTarget = false;
    tap(back, &PaintingController::OnBtnBack);
    Engine::Image* plate = Box("TitlePlate", screenObject, {0, 312}, {420, 70}, kPanel);
    ApplySkin(plate, "Panel");
    LocalizedLabel("Title", plate->gameObject(), {0, 0}, {400, 64}, "lbl_painting_title", 36)->Text()->alignment =
        Engine::TextAnchor::MiddleCenter;
    Engine::Image* frame = Box("PhotoFrame", screenObject, {-440, 300}, {96, 96}, Engine::Color::White());
    frame->preserveAspect = true;
    frame->raycastTarget = false;
    vv->PhotoFrame = frame;
    vv->NameText = Label("Name", screenObject, {-440, 232}, {200, 40}, "", 26, kSkinInk);
    view->TapHint = LocalizedLabel("TapHint", screenObject, {0, -318}, {900, 50}, "lbl_painting_tap_part", 28, kSkinInk)->gameObject();

    // The column of round buttons on the right.
    auto round = [&](const char* name, float y, Engine::Color color, const char* icon) {
        // The callers place the buttons 120 apart, from 230 down to -250. At 96 high that leaves a
        // gap of 24.
        Engine::Button* b = MakeButton(name, screenObject, {560, y}, {96, 96}, color, "");
        ShowIcon(Box("Icon", b->gameObject(), {0, 0}, {60, 60}, Engine::Color::White()), icon)->raycastTarget = false;
        return b;
    };
    Engine::Button* mode = round("BtnCameraMode", 230, Engine::Color(0.6f, 0.75f, 1, 1), "Star Blue");
    tap(mode, &PaintingController::OnBtnChangeCameraMode);
    Engine::Text* orbit = Label("Orbit", mode->gameObject(), {0, -60}, {140, 30}, "360°", 22, kSkinInk);
    Engine::Text* plane = Label("Plane", mode->gameObject(), {0, -60}, {140, 30}, "↔", 26, kSkinInk);
    // Both labels lie in the same spot under the button; the one whose mode matches CamRotateMode
    // is shown, by OnCreate and after each change.
    view->IconsCamRotate = {{orbit->gameObject(), CameraRotateMode::Orbital}, {plane->gameObject(), CameraRotateMode::Plane}};
    tap(round("BtnBackground", 110, Engine::Color(0.75f, 0.9f, 0.7f, 1), "Star"), &PaintingController::OnBtnChangeBack);
    Engine::Button* photo = round("BtnPhoto", -10, Engine::Color(1, 0.75f, 0.5f, 1), "Heart");
    tap(photo, &PaintingController::OnBtnTakeScreenShot);
    view->ScreenButton = photo->gameObject();
    auto* pulse = photo->gameObject()->AddComponent<PulseAnimation>();
    pulse->image = photo->GetComponent<Engine::Image>();
    // Started by OnPaintingComplete and stopped by the next tap on the photo button.
    view->ScreenButtonPulse = pulse;
    Engine::Button* revert = round("BtnRevert", -130, Engine::Color(1, 0.6f, 0.7f, 1), "Star Pink");
    // Wired by hand because OnBtnReset takes an argument; true makes it ask before the colours are
    // removed.
    revert->onClick.Add([self] {
        if (auto* s = self.get()) s->OnBtnReset(true);
    });
    revert->gameObject()->AddComponent<SoundButton>();
    view->RevertButton = revert->gameObject();
    Engine::Button* replay = round("ButtonEndAnim", -250, kGreen, "Star");
    tap(replay, &PaintingController::OnBtnPlayWinAnim);
    view->ButtonEndAnim = replay->gameObject();
    replay->gameObject()->SetActive(false);

    // The palette: its colours, the layer buttons above them, close or confirm.
    Engine::Image* palette = Box("Palette", screenObject, {-40, -255}, {1040, 150}, Engine::Color(1, 1, 1, 0.92f));
    ApplySkin(palette, "Panel");
    view->Palette = palette->gameObject();
    const Engine::Color colours[] = {{1, 0.45f, 0.6f, 1},  {1, 0.65f, 0.8f, 1},  {0.85f, 0.5f, 1, 1},  {0.6f, 0.55f, 1, 1},
                                     {0.45f, 0.7f, 1, 1},  {0.45f, 0.88f, 0.95f, 1}, {0.45f, 0.85f, 0.6f, 1}, {0.8f, 0.92f, 0.4f, 1},
                                     {1, 0.88f, 0.35f, 1}, {1, 0.65f, 0.35f, 1}, {0.96f, 0.96f, 0.98f, 1}, {0.55f, 0.42f, 0.38f, 1}};
    // The count must match the number of colours above. Positions run from -440 to 330, which
    // leaves the right end of the palette free for the cross and the tick at 450.
    for (int i = 0; i < 12; ++i) {
        Engine::Button* c = MakeButton(("Colour" + std::to_string(i)).c_str(), palette->gameObject(),
                                       {-440.0f + 70.0f * static_cast<float>(i), -10}, {60, 60}, colours[i], "");
        Engine::Image* swatch = c->GetComponent<Engine::Image>();
        swatch->sprite = SkinSprite("Slider Handle");
        swatch->color = colours[i];
        // SetColor receives the swatch image itself, so the colour shown on the button is also the
        // one handed on.
        Engine::Ref<Engine::Image> picture(swatch);
        c->onClick.Add([self, picture] {
            if (auto* s = self.get()) s->SetColor(picture.get());
        });
        c->gameObject()->AddComponent<SoundButton>();
    }
    Engine::Button* close = MakeButton("PalletCloseState", palette->gameObject(), {450, -10}, {90, 90}, Engine::Color(0.9f, 0.55f, 0.6f, 1), "");
    Label("X", close->gameObject(), {0, 0}, {90, 90}, "X", 44, Engine::Color::White())->raycastTarget = false;
    tap(close, &PaintingController::OnBtnClosePalette);
    view->PalletCloseState = close->gameObject();
    // Lies exactly over the cross, so OnBtnOpenPalette and SetColor have to keep one of the two
    // hidden.
    Engine::Button* confirm = MakeButton("PalleteConfirmState", palette->gameObject(), {450, -10}, {90, 90}, kGreen, "");
    LocalizedLabel("Tick", confirm->gameObject(), {0, 0}, {90, 90}, "lbl_btn_ok", 32, Engine::Color::White())->Text()->raycastTarget = false;
    tap(confirm, &PaintingController::OnBtnClosePalette);
    view->PalleteConfirmState = confirm->gameObject();
    GameObject* layers = Node("PresetRoot", palette->gameObject(), {-130, 110}, {560, 70});
    view->PresetRoot = layers;
    // Five buttons centred on the row, from -200 to 200. The labels count from 1 and the layers
    // from 0, so the button marked 3 calls SetLayer(2).
    for (int i = 0; i < 5; ++i) {
        Engine::Button* b = MakeButton(("Layer" + std::to_string(i)).c_str(), layers, {-200.0f + 100.0f * static_cast<float>(i), 0},
                                       {84, 60}, kButton, "");
        Label("Number", b->gameObject(), {0, 0}, {84, 60}, std::to_string(i + 1), 30, Engine::Color::White())->raycastTarget = false;
        // ShowLayerSelected finds this marker by the name "On"; renaming it would leave the
        // selection without a sign.
        Engine::Image* on = Box("On", b->gameObject(), {0, -36}, {60, 10}, Engine::Color(1, 0.85f, 0.3f, 1));
        on->raycastTarget = false;
        b->onClick.Add([self, i] {
            if (auto* s = self.get()) s->SetLayer(i);
        });
        b->gameObject()->AddComponent<SoundButton>();
        view->PresetToggle.emplace_back(b->gameObject());
    }
    // Hidden apart from the palette, since OnBtnOpenPalette shows the row only for fairies that
    // have layers.
    layers->SetActive(false);
    palette->gameObject()->SetActive(false);

    // The photo's frame, shown while it is taken.
    GameObject* shot = MakeCanvas("ScreenshotCanvas", 30);
    Engine::Image* shotFrame = Box("Frame", shot, {0, 0}, {700, 700}, Engine::Color(1, 1, 1, 0));
    shotFrame->raycastTarget = false;
    // OnBtnTakeScreenShot shows this frame and its callbacks hide it again.
    shot->SetActive(false);
    view->ScreenshotCanvas = shot;
    view->ScrenshotCameras = {cam};

    // The demo menu puts the current fairy in and opens the screen.
    GameObject* menuObject = GameObject::Create("PaintingMenu");
    auto* menuView = menuObject->AddComponent<MainMenuView>();
    auto* menu = menuObject->AddComponent<MainMenuController>();
    menu->_view = menuView;
    menu->MaxFakeLoadTimeSec = 1;
    menuView->DemoMenu = true;
    menuView->CharacterModel = vv;
    menuView->UIPaintingController = screen;
    // With no presets loaded the default stays unset, and front() is not called on an empty list.
    if (!PresetsData::Instance()->Models.empty()) menuView->DefaultPreset = PresetsData::Instance()->Models.front();
    view->UIMainMenuController = menu;

    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    // A path without a registered template is skipped, so the scene still opens without that
    // popup.
    for (const char* path : {PopupDefaultView::TemplatePath, PopupGetRewardsView::TemplatePath, PopupLookSaveView::TemplatePath,
                             PopupPaintingRevertView::TemplatePath, PopupPaintingExitView::TemplatePath,
                             PopupPhotoJustTakenView::TemplatePath, PopupScreenLimitView::TemplatePath})
        if (Engine::Resources::HasPrefab(path)) Engine::Resources::Instantiate(path, popups);
    // The argument true includes inactive objects; both confirmations start hidden and would not
    // be found without it.
    for (PopupPaintingRevertView* p : popups->GetComponentsInChildren<PopupPaintingRevertView>(true)) p->PaintingController = screen;
    for (PopupPaintingExitView* p : popups->GetComponentsInChildren<PopupPaintingExitView>(true)) {
        p->PaintingController = screen;
        // The exit question needs the viewport as well, to ask whether anything was painted before
        // it saves.
        p->SceneController = vv;
    }
}

}  // namespace Project::App

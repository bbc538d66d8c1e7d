/*
 * Runs the stage where a fairy is painted. ShowCharacterByPreset makes her model and fills
 * Objects, the list of parts that selection, colouring and framing all index into. A short tap
 * found by TouchCamera goes through PickPart to SelectObject, which opens the palette and sets
 * camera targets; Update eases the camera toward them every frame. Colours are held in the parts'
 * materials, and a part counts as painted once one of its layers leaves ColorDefault. When every
 * part counts and the palette is closed, Update starts Completion, which plays the win animation,
 * counts the goal and shows the reward.
 */
#include "picturegames/VV.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "character/CharacterModel.h"
#include "character/CharactersPrefs.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/AssetRef.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "backend/Json.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "picturegames/PaintingController.h"
#include "world/PopupGetRewardsView.h"
#include "world/TaskGoalConstraintsState.h"

namespace Project::App {

// The position in this array is the layer number. SetColor builds the same names from LayerSelect,
// so the order and the spelling have to stay in step with it.
const std::array<std::string, 5> VV::ColorProperties = {"_Color", "_Color1", "_Color2", "_Color3", "_Color4"};

namespace {

// Returns a reference that is good even before the presets are loaded: the static fallback holds
// the type's default values.
const DefaultSettingsPreset& Settings() {
    static const DefaultSettingsPreset fallback;
    if (PresetsData::IsAlive() && PresetsData::Instance()->DefaultSettings) return *PresetsData::Instance()->DefaultSettings;
    return fallback;
}

// Turns a layer mask into the index of its lowest set bit, since an object's layer is an index
// while raycasts take a mask. A mask of 0x300 gives 8; an empty mask gives 0.
int FirstLayer(int mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1 << i)) return i;
    return 0;
}

// The angle in degrees; a vector of nearly no length gives 0 instead of a division by zero. The
// clamp matters because rounding can push the cosine just past 1, where acos returns NaN.
float AngleBetween(Engine::Vector3 a, Engine::Vector3 b) {
    const float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) return 0;
    const float c = std::clamp(Engine::Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

// Reads a piecewise linear curve whose keys must be sorted by rising x; outside the keys the end
// values hold. With keys (10, 0.002) and (30, 0.006), x = 25 gives t = 0.75 and so 0.005.
float Curve(const std::vector<Engine::Vector2>& keys, float x) {
    if (keys.empty()) return 0.004f;
    if (x <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (x <= keys[i].x) {
            const float t = (x - keys[i - 1].x) / std::max(keys[i].x - keys[i - 1].x, 1e-6f);
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * t;
        }
    return keys.back().y;
}

// Maps the player's 0 to 100 sensitivity onto the range: Min 2 and Max 6 with a setting of 25 give
// 3. Without prefs the middle of the range is used.
float SpeedOf(const DefaultSettingsPreset::SensivityValueData& range) {
    const int sensitivity = PrefsData::IsAlive() ? PrefsData::Instance()->Settings().SensitivityPainting : 50;
    return range.Min + (range.Max - range.Min) * std::clamp(sensitivity / 100.0f, 0.0f, 1.0f);
}

bool PointerOverUI() {
    auto* events = Engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

}  // namespace

// ---- small parts ------------------------------------------------------------------------------

void Flash::OnEnable() {
    if (light) light->intensity = 0;
    // Fade switches the object off when it is done, so activating the object again is what fires
    // the next flash.
    StartCoroutine(Fade(Engine::Ref<Flash>(this)));
}

Engine::Routine Flash::Fade(Engine::Ref<Flash> self) {
    if (!self) co_return;
    float t = 0;
    // A dark light is the loop's signal to stop, so the intensity has to be raised before the
    // loop: OnEnable has just set it to 0.
    if (self->light) self->light->intensity = self->SplashLightIntensity;
    while (self) {
        Engine::Light* l = self->light.get();
        if (!l || l->intensity <= 0) {
            self->gameObject()->SetActive(false);
            co_return;
        }
        // Falls in a straight line: with a time of 0.5 s, a quarter of the light is gone after
        // 0.125 s. The lower bound on time keeps a zero duration from dividing by zero.
        l->intensity = self->SplashLightIntensity * (1 - std::clamp(t / std::max(self->time, 1e-3f), 0.0f, 1.0f));
        t += Engine::Time::deltaTime();
        co_await Engine::WaitForNextFrame();
    }
}

// Publishes the ripple as global shader values. The fourth component of the origin is not a
// coordinate but the ripple's progress from 0 to 1.
void RippleState::SetUpdate() const {
    if (!VV::Current) return;
    Engine::Shader::SetGlobalVector("_RippleOrigin", {RippleOrigin[0], RippleOrigin[1], RippleOrigin[2], RippleOrigin[3]});
    Engine::Shader::SetGlobalVector("_RippleRadiusWidth", {RippleRadius, RippleWight, 0, 0});
}

// Takes the ripple back to its start and holds it there for waitTime seconds, which Advance counts
// down before it moves anything.
void RippleState::ResetState(float waitTime) {
    WeitTimer = waitTime;
    RippleOpenValue = 0;
    RippleOrigin[3] = 0;
    SetUpdate();
}

void RippleState::Advance(float dt, float speed, float width, float radius, Engine::Vector3 origin) {
    if (WeitTimer > 0) {
        WeitTimer -= dt;
        return;
    }
    // Origin, width and radius are taken over only when a finished ripple starts again, so a
    // moving camera does not drag a running one along. At speed 2 one ripple lasts half a second.
    if (RippleOpenValue >= 1) {
        RippleOpenValue = 0;
        WeitTimer = 0;
        RippleWight = width;
        RippleRadius = radius;
        RippleOrigin = {origin.x, origin.y, origin.z, 0};
    }
    RippleOpenValue = std::min(1.0f, RippleOpenValue + dt * speed);
    RippleOrigin[3] = RippleOpenValue;
    SetUpdate();
}

// ---- set-up -----------------------------------------------------------------------------------

void VV::Awake() { Current = this; }

void VV::OnDisable() {
    // Switched off with her parts still there: the screen keeps what was painted.
    if (auto* screen = UIPaintingController.get()) screen->KeepColoursOnClose();
}

void VV::OnDestroy() {
    // A newer stage may have put itself into Current before this one is destroyed, and its entry
    // must survive.
    if (Current.get() == this) Current = nullptr;
}

void VV::Init() {
    // ShowCharacterByPreset calls this for every fairy, but globals, camera start values and layer
    // indices are set up only the first time.
    if (isInit) return;
    isInit = true;
    if (!camera) camera = Engine::Camera::main();
    ScreenRatio = 1;  // the screen's height over itself: the focus measure keeps its sample angles as they are
    angle.fill(0);
    for (auto& b : Backgrounds)
        if (b) b->SetActive(false);
    const auto& s = Settings();
    Engine::Shader::SetGlobalColor("_RimColor", s.RimLightColor);
    Engine::Shader::SetGlobalColor("_BlinkColor", s.BlinkColor);
    Engine::Shader::SetGlobalFloat("_outlineNoiseSpeed", s.OutlineNoiseSpeed);
    Engine::Shader::SetGlobalFloat("_outlineNoiseTiling", s.OutlineNoiseTiling);
    Engine::Shader::SetGlobalFloat("_outlineNoisePower", s.OutlineNoisePower);
    Engine::Shader::SetGlobalFloat("_outlineFresnelPower", s.OutlineFresnelPower);
    CharacterLayerID = FirstLayer(CharacterLayer);
    SelectPartLayerID = FirstLayer(SelectPart);
    outlineColor = s.OutlineColor;
    if (CameraPivot) {
        // The current, starting and wanted angles begin equal, so Update has no pitch to ease
        // until something changes nextRotationShip.
        rotationShip = startRotationShip = nextRotationShip = CameraPivot->transform().localEulerAngles();
        selectCenterPosition = nextSelectCenterPosition = CameraPivot->transform().position();
        heightTarget_ = selectCenterPosition.y;
    }
    if (CameraTransform) selectCenterPositionOffset = CameraTransform->transform().localPosition();
    // The parts come first: ResetColors walks Objects, which this call fills.
    SetCurCharacterSettings();
    ResetColors(false);
    RippleStates = RippleState();
    RippleStates.RippleWight = s.RippleWight;
    RippleStates.RippleRadius = s.RippleRadius;
    if (camera) {
        const Engine::Vector3 p = camera->transform().position();
        RippleStates.RippleOrigin = {p.x, p.y, p.z, 0};
    }
}

void VV::ShowCharacterByPreset(std::shared_ptr<ModelPreset> preset) {
    if (NameText && preset) NameText->text = Localization::GetValue(preset->Name, preset->Name);
    if (!RootObject) {  // a view without a stage only names her
        CurrentModelPreset = std::move(preset);
        return;
    }
    Init();
    // Has to run while Objects still describes the previous fairy, because selectOldIndex points
    // into that list.
    ResetSelectedObject();
    for (auto& [name, model] : CharactersByName)
        if (model && model->Model) model->Model->SetActive(false);
    for (auto& b : Backgrounds)
        if (b) b->SetActive(false);
    // Cleared before the new model is made, so any early return below leaves no fairy on stage;
    // Update and TrySelectObject both stop on that.
    CurentCharacter = nullptr;
    selectIndex = -1;
    selectOldIndex = -2;
    if (!preset) return;
    if (PhotoFrame) PhotoFrame->sprite = preset->PhotoFrame.GetAsset();

    Engine::GameObject* model = InstantiateTemplate(preset->Prefab.GetAsset(), RootObject.get());
    auto* character = model ? model->GetComponent<CharacterModel>() : nullptr;
    if (!character) {
        Engine::Log::Error("VV: the fairy's model could not be made");
        return;
    }
    model->set_name(preset->Prefab.GetName());
    CharactersByName.emplace(model->name(), character);
    CurentCharacter = character;
    CurrentModelPreset = preset;
    if (character->Model) character->Model->SetActive(true);
    if (auto* animator = character->Animator.get()) {
        animator->SetInteger("PaintPose_ID", static_cast<int>(preset->Pose));
        animator->SetBool("IsFly", false);
        // Steps the animator by hand so that the pose set above is in effect before
        // SetCurCharacterSettings bakes the colliders. A frame time of zero would not move it,
        // hence the 1/60 s in its place.
        animator->Update(Engine::Time::deltaTime() > 0 ? Engine::Time::deltaTime() : 1.0f / 60);
    }
    if (auto* salon = model->GetComponent<ManagerMT>()) salon->ResetModel(true, nullptr);
    rotationShip = startRotationShip;
    if (CameraPivot) CameraPivot->transform().set_localEulerAngles(startRotationShip);
    if (FocusCameraPivot) FocusCameraPivot->transform().set_localEulerAngles(startRotationShip);
    SetCurCharacterSettings();
    ResetColors(false);
    ShowBackground(0);
    // FrameCharacter measures the renderers' bounds, so it waits one frame, until the changes of
    // pose and parts made here are behind it.
    StartCoroutine(FrameNextFrame(Engine::Ref<VV>(this)));
    TaskGoalConstraints = std::make_shared<TaskGoalConstraintsState>(TaskGoalType::Painting);
    if (auto& current = PresetsData::Instance()->CurrentPreset()) TaskGoalConstraints->FairyType = current->Type;
}

// Rebuilds Objects from the renderers under RootObject, so an index taken before this call no
// longer holds. The old colliders are destroyed first, or each run would add one more to a mesh
// that stays.
void VV::SetCurCharacterSettings() {
    isAnimationPlaying = false;
    for (auto& o : Objects)
        if (o.Collider) Engine::GameObject::Destroy(o.Collider.get());
    Objects.clear();
    if (!RootObject) return;
    // Inactive children are asked for too, so the hidden models of earlier fairies are listed as
    // well; ResetColors marks those as painted.
    for (Engine::SkinnedMeshRenderer* r : RootObject->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        PaintingObjectData part;
        part.Render = r;
        part.IsUnSelectRender = r->GetComponent<UnSelectRender>() != nullptr;
        // A renderer with UnSelectRender gets neither baked mesh nor collider, so no tap can hit
        // it. It still has an entry in Objects, and loops over the list have to allow for its
        // missing Material and Collider.
        if (!part.IsUnSelectRender) {
            part.Mesh = std::make_shared<Engine::Mesh>();
            r->BakeMesh(*part.Mesh);
            auto* collider = r->gameObject()->AddComponent<Engine::MeshCollider>();
            collider->sharedMesh = part.Mesh;
            part.Collider = collider;
            r->gameObject()->layer = CharacterLayerID;
        }
        Objects.push_back(std::move(part));
    }
}

// A baked mesh is a snapshot and does not follow the animation, so PickPart calls this before
// casting its rays. Each collider is switched off, given the new shape and switched on again, so
// every rebaked one ends enabled whatever it was before.
void VV::RebakeColliders() {
    for (auto& o : Objects) {
        if (!o.Collider || !o.Render || !o.Mesh) continue;
        o.Collider->set_enabled(false);
        o.Render->BakeMesh(*o.Mesh);
        o.Collider->sharedMesh = o.Mesh;
        o.Collider->set_enabled(true);
    }
}

// Model name and pose name joined, so one model in two poses has two sets of stored colours.
// Without a fairy or preset the key is empty.
std::string VV::PrefsKey() const {
    if (!CurentCharacter || !CurrentModelPreset) return "";
    return CurentCharacter->gameObject()->name() + Utils::EnumToString(CurrentModelPreset->Pose);
}

// ---- colours ----------------------------------------------------------------------------------

bool VV::DiffersFromDefault(Engine::Color c) {
    // Squared distance over all four channels, which spares the root: the limit of 1e-10 stands
    // for a distance of 0.00001. One channel off by 1/255 already gives about 0.000015 squared and
    // counts as different.
    const float dr = c.r - ColorDefault.r, dg = c.g - ColorDefault.g, db = c.b - ColorDefault.b, da = c.a - ColorDefault.a;
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

bool VV::IsPainted(const Engine::Material& m) {
    // _LayerColor is the index of the last layer, not a count: 1 means that _Color and _Color1 are
    // looked at. A value outside the five properties makes the part unpainted. One changed layer
    // is enough.
    const int n = m.GetInt("_LayerColor");
    if (n < 0 || n >= static_cast<int>(ColorProperties.size())) return false;
    for (int j = 0; j <= n; ++j)
        if (DiffersFromDefault(m.GetColor(ColorProperties[static_cast<size_t>(j)]))) return true;
    return false;
}

// Counts the different colours on one material, leaving out the default. Four layers of red, red,
// blue and the default are worth 2.
int VV::LikesOf(const Engine::Material& m) {
    const int n = m.GetInt("_LayerColor");
    if (n < 0 || n >= static_cast<int>(ColorProperties.size())) return 0;
    std::vector<Engine::Color> distinct;
    for (int j = 0; j <= n; ++j) {
        const Engine::Color c = m.GetColor(ColorProperties[static_cast<size_t>(j)]);
        if (!DiffersFromDefault(c)) continue;
        if (std::none_of(distinct.begin(), distinct.end(), [&](Engine::Color d) { return d == c; })) distinct.push_back(c);
    }
    return static_cast<int>(distinct.size());
}

// IsPaintingPart means that the part has been painted, not that it is being painted now;
// IsPaintingComplete waits for it on every part.
void VV::SetPaintingPart(PaintingObjectData& part) { part.IsPaintingPart = part.Material && IsPainted(*part.Material); }

// Fills every material either with the colours stored under PrefsKey (true) or with the default
// (false). Where nothing is stored, true ends in the default as well.
void VV::ResetColors(bool isResetToSave) {
    isAnimationPlaying = false;
    // A finish already under way belongs to the colours being replaced, so it is stopped before it
    // can go on to count the goal and show a reward.
    StopCoroutine(completion_);
    completion_ = {};
    const CharacterPrefsData* stored = nullptr;
    if (isResetToSave && PrefsData::IsAlive()) {
        auto& byName = PrefsData::Instance()->Characters().ByCharacterName;
        if (auto it = byName.find(PrefsKey()); it != byName.end()) stored = &it->second;
    }
    for (auto& part : Objects) {
        Engine::SkinnedMeshRenderer* r = part.Render.get();
        if (!r || !r->gameObject()->activeInHierarchy() || part.IsUnSelectRender) {
            // Hidden and unselectable parts cannot be tapped, so they count as painted; otherwise
            // they would hold back completion for good.
            part.IsPaintingPart = true;
            continue;
        }
        part.Material = r->material();
        const App::ObjectsColors* colors = stored ? &stored->CurrentAppearance.ObjectsColors : nullptr;
        auto byMesh = colors ? colors->find(r->gameObject()->name()) : App::ObjectsColors::const_iterator{};
        for (const std::string& property : ColorProperties) {
            // Starts from the default, and only a stored value for this mesh and this property
            // replaces it. All five properties are written each time, so nothing of the earlier
            // painting is left on a layer.
            Engine::Color c = ColorDefault;
            if (colors && byMesh != colors->end())
                if (auto p = byMesh->second.ByProperty.find(property); p != byMesh->second.ByProperty.end()) c = p->second;
            part.Material->SetColor(property, c);
        }
        SetPaintingPart(part);
    }
}

bool VV::IsPaintingComplete() const {
    // An empty list also gives true, which is why Update gets here only with a fairy on stage.
    return std::all_of(Objects.begin(), Objects.end(), [](const PaintingObjectData& o) { return o.IsPaintingPart; });
}

// Sums the likes part by part, so the same red on two parts is worth 2, while on two layers of one
// part it is worth 1.
int VV::GetLikesCount() const {
    int likes = 0;
    for (const auto& o : Objects) {
        if (o.IsUnSelectRender || !o.Render) continue;
        std::shared_ptr<Engine::Material> m = o.Material ? o.Material : o.Render->sharedMaterial();
        if (m) likes += LikesOf(*m);
    }
    return likes;
}

bool VV::IsChangePainting() const {
    const CharacterPrefsData* stored = nullptr;
    if (PrefsData::IsAlive()) {
        auto& byName = PrefsData::Instance()->Characters().ByCharacterName;
        if (auto it = byName.find(PrefsKey()); it != byName.end()) stored = &it->second;
    }
    // With nothing stored there is nothing to compare with, so a painted, selectable part is
    // itself the change.
    if (!stored)
        return std::any_of(Objects.begin(), Objects.end(),
                           [](const PaintingObjectData& o) { return o.IsPaintingPart && !o.IsUnSelectRender; });
    const auto& colors = stored->CurrentAppearance.ObjectsColors;
    for (const auto& o : Objects) {
        if (!o.Render || !o.Material) continue;
        auto byMesh = colors.find(o.Render->gameObject()->name());
        for (const std::string& property : ColorProperties) {
            if (!o.Material->HasProperty(property)) continue;
            // A mesh or property absent from the stored look counts as changed, even if its colour
            // is still the default. The comparison below is exact, without the tolerance of
            // DiffersFromDefault.
            if (byMesh == colors.end()) return true;
            auto p = byMesh->second.ByProperty.find(property);
            if (p == byMesh->second.ByProperty.end() || !(p->second == o.Material->GetColor(property))) return true;
        }
    }
    return false;
}

void VV::SetColor(const Engine::Image* image) {
    if (image) SetColor(image->color);
}

// Paints the chosen layer of the selected part; without a selection or a material nothing happens.
// Layer 0 is plain "_Color" and layer 3 is "_Color3", as in ColorProperties.
void VV::SetColor(Engine::Color color) {
    if (selectIndex < 0 || selectIndex >= static_cast<int>(Objects.size())) return;
    PaintingObjectData& part = Objects[static_cast<size_t>(selectIndex)];
    if (!part.Material) return;
    paintColor = color;
    part.Material->SetColor(LayerSelect == 0 ? "_Color" : "_Color" + std::to_string(LayerSelect), color);
    SetPaintingPart(part);
    // MagicPaint serves as a pool: the first system that is idle plays the burst, and when all are
    // busy the colour changes without one.
    for (auto& ps : MagicPaint) {
        Engine::ParticleSystem* p = ps.get();
        if (!p || p->isPlaying()) continue;
        p->main.startColor = color;
        const float half = part.Render ? part.Render->bounds().extents.y : 0.1f;
        // The burst grows with the part: a half height of 0.5 gives 20 particles, while 0.05 would
        // give 2 and is raised to 3.
        if (!p->emission.bursts.empty()) p->emission.bursts[0].count = static_cast<int>(std::max(half * 40, 3.0f));
        if (part.Render) p->transform().set_position(part.Render->bounds().center);
        p->Play();
        break;
    }
}

// ---- selection --------------------------------------------------------------------------------

int VV::GetLayerCount() const {
    // The result is the index of the last layer: 2 stands for layers 0 to 2. A 0 means either a
    // single layer or no selection.
    if (selectIndex < 0 || selectIndex >= static_cast<int>(Objects.size())) return 0;
    const auto& part = Objects[static_cast<size_t>(selectIndex)];
    return part.Material ? part.Material->GetInt("_LayerColor") : 0;
}

// Switches the selected part's material to the keyword of the current layer. The keywords are
// alternatives, so all are turned off before one is turned on; with clear none is left on.
void VV::SetLayerKeywords(bool clear) {
    if (selectIndex < 0 || selectIndex >= static_cast<int>(Objects.size())) return;
    auto& m = Objects[static_cast<size_t>(selectIndex)].Material;
    if (!m) return;
    for (const char* k : {"_LAYERSELECT_NONE", "_LAYERSELECT_LAYER1", "_LAYERSELECT_LAYER2", "_LAYERSELECT_LAYER3",
                          "_LAYERSELECT_LAYER4"})
        m->DisableKeyword(k);
    if (clear) return;
    m->EnableKeyword(LayerSelect == 0 ? std::string("_LAYERSELECT_NONE") : "_LAYERSELECT_LAYER" + std::to_string(LayerSelect));
}

void VV::SetLayer(int layer) {
    // Choosing the same layer again must not restart the ripple.
    if (layer == LayerSelect) return;
    LayerSelect = layer;
    RippleStates.ResetState(0.025f);
    SetLayerKeywords(false);
}

bool VV::IsPaletteOpen() const {
    auto* screen = UIPaintingController.get();
    return screen && screen->IsPaletteOpen();
}

// Selects a part, or lets it go when it is the one already selected. The object must be the one
// carrying the part's renderer; for anything else the sound plays, layer and ripple are reset, and
// the method ends without a selection.
void VV::SelectObject(Engine::GameObject* go) {
    if (selectPartSound && SoundController::IsAlive()) SoundController::Instance()->PlayClip(selectPartSound);
    LayerSelect = 0;
    RippleStates.ResetState(0.25f);
    SelectObjects = nullptr;
    int index = -1;
    for (size_t i = 0; i < Objects.size(); ++i)
        if (Objects[i].Render && go && Objects[i].Render->gameObject() == go) index = static_cast<int>(i);
    if (index < 0) return;
    // selectOldIndex still holds the previous selection here, or -2 for none, which no index can
    // equal.
    const bool again = index == selectOldIndex;
    PaintingObjectData& part = Objects[static_cast<size_t>(index)];
    selectIndex = index;
    auto* element = go->GetComponent<ElementType>();
    selectType = element ? element->Type : OverviewType::None;
    if (focusCameraController) focusCameraController->SetOverviewByType(selectType);
    const Engine::Bounds b = part.Render->bounds();
    selectCenterPosition.y = b.center.y;
    heightTarget_ = nextSelectCenterPosition.y = b.center.y;
    if (CameraTransform) {
        selectCenterPositionOffset = CameraTransform->transform().localPosition();
        // Lowers the camera in proportion to the part: a half height of 0.5 gives an offset of
        // -0.3.
        selectCenterPositionOffset.y = -0.6f * b.extents.y;
    }
    if (camera) {
        const Engine::Vector3 p = camera->transform().position();
        RippleStates.RippleOrigin = {p.x, p.y, p.z, 0};
    }
    // Both fields get the same value on purpose: as long as they are equal, Update keeps measuring
    // the focus anew.
    cameraFov = maxFov = GetFocusFov(index, 2.5f, true);
    autoFocus = true;
    if (auto* screen = UIPaintingController.get(); screen && !again) screen->OnBtnOpenPalette(part.IsPaintingPart);
    for (size_t i = 0; i < Objects.size(); ++i) {
        auto& o = Objects[i];
        if (!o.Material) continue;
        // With one part chosen the others get _Saturate 1; on a second tap every part goes back to
        // 0.
        if (saturateAllObjectIsOneSelect) o.Material->SetFloat("_Saturate", (static_cast<int>(i) == index || again) ? 0 : 1);
        o.Material->SetFloat("_Outline", 0);
        Engine::Color oc = outlineColor;
        oc.a = 0;
        o.Material->SetColor("_OutlineColor", oc);
        // Only the chosen part keeps its collider. ResetSelectedObject gives the others theirs
        // back.
        if (o.Collider) o.Collider->set_enabled(enabled() && (static_cast<int>(i) == index || again));
    }
    // The second tap is handled only after the loop above, which has by then put saturation,
    // outline and colliders back for all parts.
    if (again) {
        ResetSelectedObject();
        if (auto* screen = UIPaintingController.get()) screen->OnBtnClosePalette();
        return;
    }
    SelectObjects = part.Render;
    outlineColor = Settings().OutlineColor;
    if (part.Material) {
        part.Material->SetColor("_OutlineColor", outlineColor);
        part.Material->EnableKeyword("_OUTLINE_USE");
    }
    SetLayerKeywords(false);
    go->layer = SelectPartLayerID;
    // Recorded last, because the next call compares with it to recognise a second tap.
    selectOldIndex = selectIndex;
}

void VV::ResetSelectedObject() {
    // Nothing is selected, so the camera targets stay as they are too.
    if (selectOldIndex < 0) return;
    SelectObjects = nullptr;
    if (selectOldIndex < static_cast<int>(Objects.size())) {
        auto& part = Objects[static_cast<size_t>(selectOldIndex)];
        if (part.Material) {
            part.Material->SetFloat("_Outline", 0);
            part.Material->DisableKeyword("_OUTLINE_USE");
            Engine::Color oc = outlineColor;
            oc.a = 0;
            part.Material->SetColor("_OutlineColor", oc);
        }
        const int keep = selectIndex;
        // SetLayerKeywords works on selectIndex, so the old index is lent to it for this one call
        // and then taken back.
        selectIndex = selectOldIndex;
        SetLayerKeywords(true);
        selectIndex = keep;
        if (part.Render) part.Render->gameObject()->layer = CharacterLayerID;
    }
    // Every part can be tapped again.
    for (auto& o : Objects)
        if (o.Collider) o.Collider->set_enabled(true);
    selectIndex = -1;
    selectOldIndex = -2;
    if (focusCameraController) focusCameraController->SetOverviewDefault();
    if (CameraTransform) {
        const Engine::Vector3 local = CameraTransform->transform().localPosition();
        // Only the lowering done for the part is removed; x and z keep the camera's present place.
        selectCenterPositionOffset = {local.x, 0, local.z};
    }
    // Aims at half her height: a top at 1.6 gives 0.8. All three values are set together, so no
    // leftover height target pulls the camera away.
    heightTarget_ = nextSelectCenterPosition.y = selectCenterPosition.y = GetCameraMaxY() * 0.5f;
    cameraFov = defaultFovCharacter;
    RippleStates.ResetState(0);
}

void VV::SelectNextPart() {
    if (IsPaintingComplete()) return;
    // Takes the first unpainted part in list order, which is the order in which the renderers were
    // found.
    for (auto& o : Objects)
        if (o.Render && o.Render->gameObject()->activeInHierarchy() && !o.IsUnSelectRender && !o.IsPaintingPart) {
            SelectObject(o.Render->gameObject());
            return;
        }
}

Engine::GameObject* VV::PickPart(Engine::Vector2 screenPosition) {
    if (!camera) return nullptr;
    // The parts may have moved with the animation since the last bake.
    RebakeColliders();
    // A sphere of radius 0.05 swept from the camera: the centre ray and four
    // rays on the sphere's rim, the nearest hit wins.
    const Engine::Ray ray = camera->ScreenPointToRay(screenPosition);
    const Engine::Vector3 dir = ray.direction.Normalized();
    Engine::Vector3 side = Engine::Vector3::Cross(dir, Engine::Vector3::Up());
    // Looking straight up or down makes the cross product vanish, and normalising it would give no
    // usable direction.
    if (side.Magnitude() < 1e-4f) side = Engine::Vector3::Right();
    side = side.Normalized();
    const Engine::Vector3 up = Engine::Vector3::Cross(side, dir).Normalized();
    constexpr float radius = 0.05f;
    const Engine::Vector3 offsets[] = {{}, side * radius, side * -radius, up * radius, up * -radius};
    Engine::RaycastHit best;
    bool found = false;
    for (const Engine::Vector3& o : offsets) {
        Engine::RaycastHit hit;
        // Both layers are needed, because SelectObject moves the chosen part from the character
        // layer to the other. The colliders sit on the renderers' own objects, so the object hit
        // is the one SelectObject looks for.
        if (Engine::Physics::Raycast(Engine::Ray(ray.origin + o, dir), hit, 100, CharacterLayer | SelectPart) &&
            (!found || hit.distance < best.distance)) {
            best = hit;
            found = true;
        }
    }
    return found ? best.gameObject() : nullptr;
}

bool VV::TrySelectObject(Engine::Vector2 screenPosition) {
    // The time lock outlasts an open palette, a popup or a pointer over the UI by a moment, so the
    // tap that closes one of them does not also pick the part behind it.
    if (!CurentCharacter || Engine::Time::time() < lockSelectObjectTime || PointerOverUI() || IsPaletteOpen()) return false;
    Engine::GameObject* go = PickPart(screenPosition);
    if (!go) return false;
    SelectObject(go);
    return true;
}

// ---- camera -----------------------------------------------------------------------------------

float VV::GetCameraMaxY() const {
    // Starts from 0, so the result is never below the ground plane, even when no part counts.
    float top = 0;
    for (const auto& o : Objects)
        if (o.Render && !o.Render->GetComponent<IgnoreAutoFocus>()) top = std::max(top, o.Render->bounds().max().y);
    return top;
}

float VV::GetCameraMinY() const {
    if (Objects.empty() || !Objects.front().Render) return 0;
    float bottom = Objects.front().Render->bounds().min().y;
    for (const auto& o : Objects)
        if (o.Render && !o.Render->GetComponent<IgnoreAutoFocus>()) bottom = std::min(bottom, o.Render->bounds().min().y);
    return bottom;
}

// Gives the field of view that takes in one part, in degrees within MinFov and MaxFov. It also
// moves the focus rig and overwrites angle, and for a bad index it returns the present cameraFov.
float VV::GetFocusFov(int index, float factor, bool widthMatch) {
    if (index < 0 || index >= static_cast<int>(Objects.size()) || !Objects[static_cast<size_t>(index)].Render) return cameraFov;
    Engine::GameObject* pivot = FocusCameraPivot ? FocusCameraPivot.get() : nullptr;
    Engine::GameObject* ghost = FocusCamera ? FocusCamera.get() : nullptr;
    Engine::Vector3 f{0, 0, 1}, p{};
    if (pivot && ghost) {
        // The focus rig is set where the camera will be once its easing ends, so the angle fits
        // the final view and not the way there.
        pivot->transform().set_position(selectCenterPosition);
        ghost->transform().set_localPosition(selectCenterPositionOffset);
        f = ghost->transform().forward();
        p = ghost->transform().position();
    } else if (camera) {
        f = camera->transform().forward();
        p = camera->transform().position();
    }
    // With widthMatch and a ScreenRatio of 1 the eight corners count half: a corner at 20 degrees
    // weighs 10, so a face centre at 12 decides, and a factor of 2.5 makes that 30 before the
    // clamp.
    const float w = widthMatch ? ScreenRatio : 1, h = widthMatch ? ScreenRatio * 0.5f : 1;
    const Engine::Bounds b = Objects[static_cast<size_t>(index)].Render->bounds();
    const Engine::Vector3 C = b.center, E = b.extents;
    const Engine::Vector3 U{0, 1, 0}, R{1, 0, 0}, L{-1, 0, 0}, F{0, 0, 1}, B{0, 0, -1};
    // Six face centres, the middles of the four upright edges, then the eight corners of the
    // bounds; factors below follows the same order.
    const Engine::Vector3 points[18] = {
        C + U * E.y, C + R * E.x, C - U * E.y, C + L * E.x, C + F * E.z, C + B * E.z,
        C + F * E.z + L * E.x, C + F * E.z + R * E.x, C + B * E.z + L * E.x, C + B * E.z + R * E.x,
        C - U * E.y + F * E.z + L * E.x, C - U * E.y + F * E.z + R * E.x, C - U * E.y + B * E.z + L * E.x,
        C - U * E.y + B * E.z + R * E.x, C + U * E.y + F * E.z + L * E.x, C + U * E.y + F * E.z + R * E.x,
        C + U * E.y + B * E.z + L * E.x, C + U * E.y + B * E.z + R * E.x};
    const float factors[18] = {1, w, 1, w, w, w, w, w, w, w, h, h, h, h, h, h, h, h};
    float largest = 0;
    for (int i = 0; i < 18; ++i) {
        angle[static_cast<size_t>(i)] = AngleBetween(f, points[i] - p) * factors[i];
        largest = std::max(largest, angle[static_cast<size_t>(i)]);
    }
    const auto& s = Settings();
    return std::clamp(largest * factor, s.MinFov, s.MaxFov);
}

Engine::Routine VV::FrameNextFrame(Engine::Ref<VV> self) {
    co_await Engine::WaitForNextFrame();
    // The stage can be gone after the wait, so the reference is tested before use.
    if (self) self->FrameCharacter();
}

void VV::FrameCharacter() {
    const float height = GetCameraMaxY() * 0.5f;
    heightTarget_ = nextSelectCenterPosition.y = selectCenterPosition.y = height;
    // Position and field of view are set at once here, not eased, so a new fairy appears already
    // framed.
    if (CameraPivot) CameraPivot->transform().set_position(selectCenterPosition);
    float fov = 0;
    // The widest need among the parts wins. The factor 2 turns the angle from the view axis into a
    // full opening, and without widthMatch all 18 points count fully.
    for (size_t i = 0; i < Objects.size(); ++i)
        if (Objects[i].Render && !Objects[i].Render->GetComponent<IgnoreAutoFocus>())
            fov = std::max(fov, GetFocusFov(static_cast<int>(i), 2, false));
    if (fov <= 0) fov = Settings().MaxFov;
    cameraFov = defaultFovCharacter = maxFov = fov;
    if (camera) camera->fieldOfView = fov;
    if (CameraPivot) {
        // Tilts the view down more for a taller fairy: a height of 0.9 gives about (0, -0.3, 2)
        // before normalising, which is a pitch of about 8.5 degrees down and a yaw of 0.
        const Engine::Vector3 look = (Engine::Vector3{0, 0, 1} * 2 - Engine::Vector3{0, 1, 0} * (0.333f * height)).Normalized();
        // Looking along `look`: pitch down by its drop, yaw by its heading.
        CameraPivot->transform().set_localEulerAngles(
            {-std::asin(std::clamp(look.y, -1.0f, 1.0f)) * Engine::Rad2Deg, std::atan2(look.x, look.z) * Engine::Rad2Deg, 0});
        // This becomes the pitch that Plane mode returns to.
        startRotationShip = rotationShip = nextRotationShip = CameraPivot->transform().localEulerAngles();
        if (FocusCameraPivot) FocusCameraPivot->transform().set_localEulerAngles(rotationShip);
    }
}

void VV::ChangeCameraMode(CameraRotateMode mode) {
    CamRotateMode = mode;
    if (mode == CameraRotateMode::Plane) {
        // Only the wanted pitch is set; Update eases the view back to it over the next frames.
        // Orbital mode keeps the angle as it is.
        nextRotationShip.x = startRotationShip.x;
        if (CameraPivot) CameraPivot->transform().set_localEulerAngles(rotationShip);
    }
}

// A negative index picks at random, and one past the end starts over: after the last of three,
// index 2, comes 3, which becomes 0. It only switches on, so the caller has to switch the others
// off first.
void VV::ShowBackground(int forceIndex) {
    if (Backgrounds.empty()) return;
    const int count = static_cast<int>(Backgrounds.size());
    int i = forceIndex < 0 ? Engine::Random::Range(0, count) : forceIndex;
    if (i >= count) i = 0;
    curentBackground = i;
    if (auto& b = Backgrounds[static_cast<size_t>(i)]) b->SetActive(true);
}

void VV::ChangeBackground() {
    for (auto& b : Backgrounds)
        if (b) b->SetActive(false);
    ShowBackground(curentBackground + 1);
}

// ---- per frame --------------------------------------------------------------------------------

void VV::TouchCamera() {
    const auto& s = Settings();
    const float pitchSpeed = SpeedOf(s.SensivityRangeMobile.X);
    const float yawSpeed = SpeedOf(s.SensivityRangeMobile.Y);
    const float zoomSpeed = SpeedOf(s.SensivityRangeMobile.PerspectiveZoom);
    const float orthoSpeed = SpeedOf(s.SensivityRangeMobile.OrthoZoom);
    // Finger travel is divided by this to get inches, so the same movement has the same effect on
    // a coarse and a fine screen.
    const float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96;
    const float dt = Engine::Time::deltaTime();

    // One pointer: the first touch, else the mouse.
    struct Finger {
        bool began = false, moved = false, ended = false;
        Engine::Vector2 position, delta;
    } one;
    int count = Engine::Input::touchCount();
    if (count >= 2) {
        const Engine::Touch a = Engine::Input::GetTouch(0), b = Engine::Input::GetTouch(1);
        const float now = (a.position - b.position).Magnitude();
        // The earlier distance is rebuilt from the deltas. Fingers closing from 400 to 300 pixels
        // at 100 dpi give z = 1, which widens the view.
        const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Magnitude();
        const float z = (before - now) / dpi;
        if (camera && !camera->orthographic) {
            camera->fieldOfView = std::clamp(camera->fieldOfView + z * zoomSpeed, s.MinFov, s.MaxFov);
            // The target follows the pinch, or Update would ease the zoom away again. It usually
            // stops matching maxFov as well, and that ends the automatic refocusing.
            cameraFov = camera->fieldOfView;
        } else if (camera) {
            camera->orthographicSize = std::max(0.1f, camera->orthographicSize + z * orthoSpeed);
        }
        return;
    }
    if (count == 1) {
        const Engine::Touch t = Engine::Input::GetTouch(0);
        one.position = t.position;
        one.delta = t.deltaPosition;
        one.began = t.phase == Engine::TouchPhase::Began;
        one.moved = t.phase == Engine::TouchPhase::Moved;
        one.ended = t.phase == Engine::TouchPhase::Ended;
    } else {
        one.position = Engine::Input::mousePosition();
        one.began = Engine::Input::GetMouseButtonDown(0);
        // A release counts only when its press was seen here.
        one.ended = Engine::Input::GetMouseButtonUp(0) && touching_;
        if (one.began) touching_ = true;
        // No movement on the frame of the press, so a drag is measured from where it began.
        if (touching_ && !one.began) {
            one.delta = one.position - lastTouchPos_;
            one.moved = one.delta.Magnitude() > 0;
        }
        if (one.ended) touching_ = false;
        lastTouchPos_ = one.position;
    }
    // A release while this is still running counts as a tap, so a press has to be shorter than
    // about 0.2 s to select a part.
    if (one.began) timerTouch = 0.2f;
    if (timerTouch >= 0) timerTouch -= dt;
    if (one.ended) {
        if (!IsPaletteOpen() && timerTouch > 0) TrySelectObject(one.position);
        centerPositionMoveSpeed = 0;
    } else if (one.moved && !one.began) {
        const float dx = one.delta.x / dpi, dy = one.delta.y / dpi;
        if (CamRotateMode == CameraRotateMode::Orbital) {
            // Orbital mode turns on both axes, with the pitch held between -10 and 90 degrees. For
            // the yaw, 0.1 inch at a speed of 2 makes 12 degrees. Copying the result to
            // nextRotationShip keeps Update from easing the pitch elsewhere.
            rotationShip.x = std::clamp(rotationShip.x - dy * pitchSpeed * 60, -10.0f, 90.0f);
            rotationShip.y += dx * yawSpeed * 60;
            nextRotationShip = rotationShip;
        } else if (std::abs(dx) > std::abs(dy)) {
            rotationShip.y += dx * yawSpeed * 60;
            nextRotationShip = rotationShip;
        } else if (std::abs(dx) < std::abs(dy) && std::abs(dy * yawSpeed * 60) > 1) {
            // In Plane mode a mostly vertical drag moves the view along her height, toward her top
            // or her bottom by the sign of dy. The scaled travel must exceed 1; at a speed of 2
            // that is just over 1/120 inch.
            heightTarget_ = dy > 0 ? GetCameraMaxY() : GetCameraMinY();
            centerPositionMoveSpeed = std::abs(dy * yawSpeed * 60) * s.CameraUpDownSpeedMobile;
        } else {
            centerPositionMoveSpeed = 0;
        }
        if (CameraPivot) CameraPivot->transform().set_localEulerAngles(rotationShip);
        if (FocusCameraPivot) FocusCameraPivot->transform().set_localEulerAngles(rotationShip);
    }
}

void VV::Update() {
    if (!CurrentModelPreset || !RootObject) return;
    const float now = Engine::Time::time();
    const bool popup = PopupManager::IsAlive() && PopupManager::Instance()->IsShowing();
    // Renewed every frame while something covers the stage, so the lock ends 0.1 s after the last
    // such frame.
    if (IsPaletteOpen() || popup || PointerOverUI()) lockSelectObjectTime = now + 0.1f;
    if (!CurentCharacter) return;
    const auto& s = Settings();
    const float dt = Engine::Time::deltaTime();
    if (selectIndex >= 0 && selectIndex < static_cast<int>(Objects.size())) {
        if (autoFocus) {
            // Equal values mean that nobody has zoomed since the selection, so the focus is
            // measured again as the part moves. Once they differ the player's zoom stands.
            if (cameraFov == maxFov)
                cameraFov = maxFov = GetFocusFov(selectIndex, 2.5f, true);
            else
                autoFocus = false;
        }
        auto& part = Objects[static_cast<size_t>(selectIndex)];
        // The width follows the live field of view, which changes while the camera eases, so it is
        // set every frame.
        if (part.Material && camera) part.Material->SetFloat("_Outline", Curve(s.OutlineOffsetFromFov, camera->fieldOfView));
        Engine::Vector3 origin = camera ? camera->transform().position() : Engine::Vector3{};
        RippleStates.Advance(Engine::Time::deltaTime(), s.Speed, s.RippleWight, s.RippleRadius, origin);
    }
    if (camera) {
        const Engine::Vector3 p = camera->transform().position();
        Engine::Shader::SetGlobalVector("_PaintCameraPosition", {p.x, p.y, p.z, 1});
    }
    // Waiting for the palette to close lets the player go on changing the last part.
    // StartCompletion raises isAnimationPlaying, which keeps the next frame from starting a second
    // finish.
    if (UIPaintingController && !IsPaletteOpen() && !isAnimationPlaying && IsPaintingComplete()) StartCompletion();
    if (CameraPivot) {
        const Engine::Vector3 at = CameraPivot->transform().position();
        // Covers a share of the remaining way each frame: a speed of 5 at 0.02 s is a tenth. The
        // clamp keeps a long frame from shooting past the target.
        CameraPivot->transform().set_position(Engine::Vector3::Lerp(at, selectCenterPosition, std::clamp(dt * s.CameraFocusSpeed, 0.0f, 1.0f)));
    }
    if (CameraTransform) {
        const Engine::Vector3 at = CameraTransform->transform().localPosition();
        CameraTransform->transform().set_localPosition(
            Engine::Vector3::Lerp(at, selectCenterPositionOffset, std::clamp(dt * s.CameraLocalSpeed, 0.0f, 1.0f)));
    }
    if (camera) camera->fieldOfView += (cameraFov - camera->fieldOfView) * std::clamp(dt * s.CameraFovSpeed, 0.0f, 1.0f);

    // Comes after the easing, so a pinch has the last word on this frame's field of view.
    TouchCamera();
    if (heightTarget_ != selectCenterPosition.y && centerPositionMoveSpeed > 0) {
        // The drag's speed is the share of the way covered per frame; TouchCamera sets it to 0 on
        // release, which stops the ride wherever it is.
        selectCenterPosition.y += (heightTarget_ - selectCenterPosition.y) * std::clamp(centerPositionMoveSpeed, 0.0f, 1.0f);
        if (CameraPivot) CameraPivot->transform().set_position(selectCenterPosition);
    }
    if (nextRotationShip.x != rotationShip.x) {
        // A fifth of the difference per frame: 10 degrees off becomes 8, then 6.4.
        rotationShip.x += (nextRotationShip.x - rotationShip.x) * 0.2f;
        if (CameraPivot) CameraPivot->transform().set_localEulerAngles(rotationShip);
    }
    // The last part left: chosen by itself after 15 s with the palette closed.
    if (auto* screen = UIPaintingController.get(); screen && !IsPaletteOpen() && now - screen->CloseTime >= 15) {
        int left = 0, last = -1;
        for (size_t i = 0; i < Objects.size(); ++i)
            if (!Objects[i].IsPaintingPart) ++left, last = static_cast<int>(i);
        if (left == 1 && Objects[static_cast<size_t>(last)].Render) SelectObject(Objects[static_cast<size_t>(last)].Render->gameObject());
    }
}

// ---- completion -------------------------------------------------------------------------------

void VV::StartCompletion() {
    isAnimationPlaying = true;
    completion_ = StartCoroutine(Completion(Engine::Ref<VV>(this)));
}

Engine::Routine VV::PlayWinAnim() {
    Engine::Ref<VV> self(this);
    Engine::Animator* animator = CurentCharacter ? CurentCharacter->Animator.get() : nullptr;
    if (animator) animator->SetTrigger("isPaintComplete");
    // The trigger needs a frame to take the animator into the win state; read at once, the length
    // would still be that of the old one.
    co_await Engine::WaitForNextFrame();
    if (!self) co_return;
    // Looked up again, because the fairy may have been replaced during the wait.
    animator = self->CurentCharacter ? self->CurentCharacter->Animator.get() : nullptr;
    const float length = animator ? animator->GetCurrentAnimatorStateInfo().length : 0;
    // Rounds the length to whole milliseconds: 2.0004 s is waited for as 2 s. Without an animator
    // the length is 0.
    const double ms = std::nearbyint(static_cast<double>(length) * 1000.0);  // halves to even
    co_await Engine::WaitForSeconds(static_cast<float>(ms / 1000.0));
}

Engine::Routine VV::Completion(Engine::Ref<VV> self) {
    if (!self) co_return;
    co_await self->PlayWinAnim();
    if (!self) co_return;
    auto constraints = self->TaskGoalConstraints;
    // Counted before IsComplete is asked, so the painting just finished is included in the answer.
    if (constraints) constraints->TryIncreseGoalCount(true);
    const bool goalDone = constraints && constraints->TaskGoal && constraints->TaskGoal->IsComplete();
    if (auto* popup = PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<PopupGetRewardsView>() : nullptr)
        popup->Show(0, goalDone ? constraints->TaskGoal->Reward : 0,
                    goalDone ? constraints->TaskGoal->EventType : GameEventType::None);
    if (auto* screen = self->UIPaintingController.get()) screen->OnPaintingComplete(goalDone);
    // isAnimationPlaying stays raised: she is still fully painted, and Update would otherwise
    // start the finish again. ResetColors or a rebuild of the parts lowers it.
    self->completion_ = {};
}

}  // namespace Project::App

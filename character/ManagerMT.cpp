/*
 * Keeps the look of the fairy in the salon while it is edited: makeup layers are composed into one
 * body texture, while hair, nails and jewels go to the model's own renderers. ResetModel must run
 * before parts are edited, because it fills MakeupByType with pointers to the live states in
 * Makeups and nailStickers. The setters then change a state or a renderer, recompose through Merge
 * where the body texture is concerned, and end in Changed, whose flag decides whether a photo
 * counts towards the salon goal. SaveProgress copies the look into the prefs, and Revert replaces
 * the whole model with a new instance.
 */
#include "character/ManagerMT.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterController.h"
#include "character/SalonGame.h"
#include "character/SalonLists.h"
#include "core/PresetsData.h"
#include "core/popups/PopupManager.h"
#include "world/PopupGetRewardsView.h"
#include "world/TaskGoalConstraintsState.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/model/Model.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace Project::App {

using Engine::Color;
using Engine::Color32;

// --- MergeTextures ---

void MergeTextures::Merge(Engine::CustomRenderTexture& rt, int count,
                          const std::vector<std::shared_ptr<Engine::Texture>>& textures,
                          const std::vector<Color32>& colors) {
    // The material is made once per texture and kept, so later calls only overwrite its
    // properties.
    if (!rt.material) rt.material = std::make_shared<Engine::Material>("CustomRenderTexture/Blend2Textures");
    auto& m = *rt.material;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Lists shorter than count are allowed: a missing colour falls back to the default one and
        // a missing texture to null, which also clears what an earlier call left in that slot.
        const Color32 c = at < colors.size() ? colors[at] : Color32{};
        m.SetColor("_BaseColor" + std::to_string(i), {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
        m.SetTexture("_BaseColorMap" + std::to_string(i), at < textures.size() ? textures[at] : nullptr);
    }
    // The shader variant that samples only the layers with a texture, and
    // those of the body texture's size texel for texel.
    int layers = 0, exact = 0;
    // Both masks hold one bit per slot. With textures in slots 0 and 2, of which only slot 2 has
    // the body texture's size, layers is 1 + 4 = 5 and exact is 4. The material is asked rather
    // than the argument list, so a slot beyond count that still holds a texture keeps its bit;
    // slots from 8 up get none.
    for (int i = 0; i < 8; ++i)
        if (auto t = m.GetTexture("_BaseColorMap" + std::to_string(i)); t && t->width() > 0 && t->height() > 0) {
            layers |= 1 << i;
            if (t->width() == rt.width() && t->height() == rt.height()) exact |= 1 << i;
        }
    m.SetNumberKeyword("BLEND_LAYERS", layers);
    m.SetNumberKeyword("BLEND_EXACT", exact);
    // Comes last, so that the update sees the new colours, textures and keywords.
    rt.Update();
}

// Adds one texture per call to what rt already holds; a FirstFrame of 1 selects the variant for
// the first layer. The texture is bound to its own material through a shared_ptr without an owner,
// since an owning one would make a cycle: rt keeps the material and the material would keep rt.
void MergeTextures::Merge(Engine::CustomRenderTexture& rt, std::shared_ptr<Engine::Texture> additive, float FirstFrame) {
    if (!rt.material) rt.material = std::make_shared<Engine::Material>("CustomRenderTexture/BlendTextures");
    auto& m = *rt.material;
    // The two keywords exclude each other, so the opposite one is switched off each time; the
    // material is reused and still carries the keyword of the previous call.
    if (FirstFrame == 1) {
        m.DisableKeyword("_ONLYADDITIVE_OFF");
        m.EnableKeyword("_ONLYADDITIVE_ON");
    } else {
        m.DisableKeyword("_ONLYADDITIVE_ON");
        m.EnableKeyword("_ONLYADDITIVE_OFF");
    }
    // The texture reads itself: the engine hands the shader a copy of its previous content.
    m.SetTexture("_BaseColorMap0", std::shared_ptr<Engine::Texture>(std::shared_ptr<Engine::Texture>{}, &rt));
    m.SetTexture("_BaseColorMap1", std::move(additive));
    rt.Update();
}

// --- ManagerMT ---

Color32 ManagerMT::Quantize(Color c) {
    // Values outside 0 to 1 are clamped before the cast, which could not hold them: 1.2 gives 255
    // and -0.1 gives 0, while 0.5 becomes 127.5 and rounds to 128.
    auto q = [](float v) {
        return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));  // halves to even
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// GetName is called on a copy of the ref, so the const preset stays untouched.
std::string ManagerMT::SalonPrefabPath(const ModelPreset& preset) {
    PrefabRef ref = preset.Prefab;
    return "Prefabs/Salon/" + ref.GetName();
}

void ManagerMT::Awake() {
    if (m_customRenderTexture) {
        // The model draws into its own clone, so OnDestroy can release it without touching the
        // texture the clone was made from. This has to happen before ResetModel binds the texture
        // to the body material.
        auto clone = m_customRenderTexture->Clone();
        clone->material = nullptr;  // each model composes with its own material
        m_customRenderTexture = clone;
    }
    Init();
}

void ManagerMT::Start() {
    TaskGoalConstraints = std::make_shared<TaskGoalConstraintsState>(TaskGoalType::Salon);
    auto* presets = PresetsData::Instance();
    // Without a current preset the goal is tied to the fairy type with value 0.
    TaskGoalConstraints->FairyType =
        presets && presets->CurrentPreset() ? presets->CurrentPreset()->Type : static_cast<FeyType>(0);
    if (!model || !model->Animator) return;
    Engine::Animator& animator = *model->Animator;
    animator.SetInteger("PaintPose_ID", model->Preset ? static_cast<int>(model->Preset->Pose) : 0);
    animator.SetBool("IsFly", false);
    animator.SetBool("IsSalon", true);
    // Steps the animator at once, so the salon parameters set above take effect without waiting
    // for its next regular update.
    animator.Update(Engine::Time::deltaTime());
}

void ManagerMT::OnDestroy() {
    // Current is cleared only while it still names this object. After Revert the new manager may
    // already have claimed it in Init, and the old one must not wipe that.
    if (Current.get() == this) Current.reset();
    if (m_customRenderTexture) m_customRenderTexture->Release();
    m_customRenderTexture.reset();
}

// May be called repeatedly, as Revert does: it claims Current each time but looks up only the
// references that are still null.
void ManagerMT::Init() {
    Current = this;
    if (!model) model = GetComponent<CharacterModel>();
    if (!controller) controller = GetComponent<CharacterController>();
}

void ManagerMT::ResetController() {
    if (!controller) controller = GetComponent<CharacterController>();
    if (controller) controller->ResetPositionAndScale();
}

// An id of -1 means the part has no action. A zoom of exactly 0.8 is still too far out.
void ManagerMT::PlayPartAction(int animationId) {
    // Only with the manicure camera zoomed in close on the hand.
    if (animationId == -1 || !controller || controller->ManicureZoom <= 0.8f || !model || !model->Animator) return;
    // The id goes in before the trigger, so the transition that the trigger starts finds the right
    // action.
    model->Animator->SetInteger("ActionID", animationId);
    model->Animator->SetTrigger("UseAction");
}

namespace {

// Gives null when there is no popup manager or the popup is not registered. The Show methods then
// open nothing, and closeCallback is dropped without being called.
template <class T>
T* Chooser() {
    auto* popups = PopupManager::Existing();
    return popups ? popups->GetRegisteredPopup<T>() : nullptr;
}

}  // namespace

void ManagerMT::ShowPopupJewelries(PartType type, std::function<void()> closeCallback) {
    ResetController();
    // Opens only for a part that has an entry in MakeupByType; for others just the position and
    // scale are reset.
    MakeupState* state = StateOf(type);
    if (!state) return;
    if (auto* popup = Chooser<PopupJewelriesView>()) popup->Show(*state, std::move(closeCallback));
}

void ManagerMT::ShowSelectHairs(std::function<void()> closeCallback) {
    ResetController();
    if (!model) return;
    if (auto* popup = Chooser<PopupJewelriesView>()) popup->Show(model->Hairs, hairsIndex, std::move(closeCallback));
}

void ManagerMT::ShowHairsJewelries(std::function<void()> closeCallback) {
    ResetController();
    // The hair jewels belong to the worn style, so the index has to name an existing one. A style
    // without jewels of its own opens nothing, even when necklaces are at hand.
    if (!model || hairsIndex < 0 || hairsIndex >= static_cast<int>(model->Hairs.size())) return;
    auto hairJewels = model->Hairs[static_cast<size_t>(hairsIndex)].JewelriesPreset;
    if (!hairJewels) return;
    std::vector<std::shared_ptr<JewelriesPreset>> presets{hairJewels};
    if (model->JewelriesNecklace.JewelriesPreset) presets.push_back(model->JewelriesNecklace.JewelriesPreset);
    if (auto* popup = Chooser<PopupJewelriesView>()) popup->Show(presets, model->CurrentJewelries, std::move(closeCallback));
}

void ManagerMT::ShowManicureJewelries(std::function<void()> closeCallback) {
    ResetController();
    if (!model) return;
    // Rings come before bracelets. Either may be missing, and with neither the popup is still
    // shown, with an empty list.
    std::vector<std::shared_ptr<JewelriesPreset>> presets;
    if (model->JewelriesRing.JewelriesPreset) presets.push_back(model->JewelriesRing.JewelriesPreset);
    if (model->JewelriesBracelet.JewelriesPreset) presets.push_back(model->JewelriesBracelet.JewelriesPreset);
    if (auto* popup = Chooser<PopupManicureJewelriesView>())
        popup->Show(presets, model->CurrentJewelries, std::move(closeCallback));
}

void ManagerMT::ShowManicureNails(std::function<void()> closeCallback) {
    ResetController();
    if (!model) return;
    if (auto* popup = Chooser<PopupManicureJewelriesView>()) popup->Show(model->Nails, std::move(closeCallback));
}

void ManagerMT::ShowManicureNailStikers(std::function<void()> closeCallback) {
    ResetController();
    if (!model) return;
    // Stickers and nail decorations share one popup: the stickers with their current state, the
    // decorations with the jewels now worn.
    if (auto* popup = Chooser<PopupManicureJewelriesView>())
        popup->Show(model->NailStickers, nailStickers, model->NailDecor.JewelriesPreset, model->CurrentJewelries,
                    std::move(closeCallback));
}

// A photo of an unchanged fairy does not count. The flag is not cleared here; a second photo is
// stopped by the constraints that TaskGoalComplete has used up.
void ManagerMT::OnPhoto() {
    if (isFairyChange) TaskGoalComplete();
}

void ManagerMT::TaskGoalComplete() {
    // The constraints are taken out of the member before anything else runs, so a further call,
    // even from within this one, finds null and returns. The goal is therefore counted at most
    // once for each set of constraints.
    auto constraints = std::move(TaskGoalConstraints);
    TaskGoalConstraints.reset();
    if (!constraints) return;
    constraints->TryIncreseGoalCount(true);
    auto goal = constraints->TaskGoal;
    // Read after the count was raised, so the photo that fulfils the goal already shows its
    // reward. With no goal, or an unfinished one, the popup opens with zero reward and no event.
    const bool complete = goal && goal->IsComplete();
    if (auto* rewards = Chooser<PopupGetRewardsView>()) {
        if (complete)
            rewards->Show(0, goal->Reward, goal->EventType);
        else
            rewards->Show(0, 0, GameEventType::None);
    }
}

// The pointer leads into Makeups or to nailStickers, not to a copy. Makeups must keep its elements
// in place while the map is in use, or the pointers dangle.
MakeupState* ManagerMT::StateOf(PartType type) {
    auto it = MakeupByType.find(type);
    return it == MakeupByType.end() ? nullptr : it->second;
}

// Call it after the new value is in place, since listeners run at once and may read it.
void ManagerMT::Changed() {
    isFairyChange = true;
    OnFairyChanged.Invoke();
}

std::shared_ptr<Engine::Mesh> ManagerMT::NailMesh(int id) {
    if (!model || !model->Nails.ManicuresPreset) return nullptr;
    auto& meshes = model->Nails.ManicuresPreset->Meshes;
    if (id < 0 || id >= static_cast<int>(meshes.size())) return nullptr;  // saved or outside data out of range
    auto& ref = meshes[static_cast<size_t>(id)].Mesh;
    const std::string* path = AssetRefBase::ResolvePath(ref.Guid);
    // A GUID that resolves to no path gives null, like a bad index; callers then keep the current
    // shape.
    if (!path) return nullptr;
    // Nail shapes are packed as models on the shared skeleton.
    auto shape = Engine::Model::Load(*path);
    return shape && !shape->meshes.empty() ? shape->meshes[0] : nullptr;
}

// Puts the model into the given look, the saved one or the preset defaults. With no look given,
// the prefs are read only if isResetToSave is set; if they are not found, the defaults apply. A
// given look with isResetToSave false leaves makeup at the defaults but still supplies the hair
// style, because hairsIndex depends on appearanceData alone.
void ManagerMT::ResetModel(bool isResetToSave, const CharacterAppearanceData* appearanceData) {
    if (!model) Init();
    if (!model) return;
    CharacterPrefsData* prefs = nullptr;
    if (!appearanceData) {
        isResetToSave = isResetToSave && model->TryGetCharacterPrefs(prefs);
        appearanceData = prefs ? &prefs->CurrentAppearance : nullptr;
    }
    const bool fromLook = isResetToSave && appearanceData;
    MakeupByType.clear();
    // Each state first gets its preset's default colour and first texture, then a saved entry of
    // the same type replaces it. The loop has to run by reference, since the addresses of the
    // elements go into the map.
    for (auto& state : Makeups) {
        if (state.Preset) {
            state.Type = state.Preset->Type;
            state.Color = state.Preset->DefaultColor;
            if (!state.Preset->Textures.empty()) state.TextureData = state.Preset->Textures[0];
        }
        if (fromLook)
            if (auto saved = appearanceData->MakeupByType.find(state.Type); saved != appearanceData->MakeupByType.end()) {
                // The saved state overwrites the whole struct, including Preset, so the model's
                // own preset is set aside and put back. The type follows it, which keeps the map
                // key in step with the preset.
                auto preset = state.Preset;
                state = saved->second;
                state.Preset = preset;
                if (preset) state.Type = preset->Type;
            }
        MakeupByType[state.Type] = &state;
    }
    // Nail stickers are no layer of the body texture but sit on their own renderer. They are
    // therefore kept outside Makeups and filled separately, by the same order of default first and
    // saved entry second.
    nailStickers = MakeupState();
    nailStickers.Preset = model->NailStickers.MakeupPresets;
    nailStickers.Type = PartType::Nail;
    if (nailStickers.Preset) {
        nailStickers.Color = nailStickers.Preset->DefaultColor;
        if (!nailStickers.Preset->Textures.empty()) nailStickers.TextureData = nailStickers.Preset->Textures[0];
    }
    if (fromLook)
        if (auto saved = appearanceData->MakeupByType.find(PartType::Nail); saved != appearanceData->MakeupByType.end()) {
            nailStickers = saved->second;
            nailStickers.Preset = model->NailStickers.MakeupPresets;
            nailStickers.Type = PartType::Nail;
            if (auto* r = model->NailStickers.Renderer.get())
                if (auto m = r->material()) m->set_mainTexture(nailStickers.TextureData.Texture.GetAsset());
            model->Nails.CurrentMeshColor = appearanceData->NailsMeshColor;
            if (auto* r = model->Nails.Renderer.get())
                if (auto m = r->material()) m->set_color(appearanceData->NailsMeshColor);
            // An id without a usable mesh leaves both the shape and CurrentMeshId as they are, so
            // SaveProgress does not write the bad id back.
            if (auto mesh = NailMesh(appearanceData->NailsMeshId)) {
                model->Nails.CurrentMeshId = appearanceData->NailsMeshId;
                UpdateNailMesh(model->Nails, mesh);
            }
        }
    // Set after the loop, so the stickers win over an entry of type Nail in Makeups.
    MakeupByType[PartType::Nail] = &nailStickers;

    // Bound once here: Merge redraws this same texture object, so later edits show without binding
    // it again.
    if (model->Render && m_customRenderTexture)
        if (auto m = model->Render->material())
            m->set_mainTexture(std::shared_ptr<Engine::Texture>(m_customRenderTexture, m_customRenderTexture.get()));
    colorAdditive.assign(Makeups.size(), Color32{});
    textureAdditive.assign(Makeups.size(), nullptr);
    Merge();

    hairsIndex = appearanceData ? appearanceData->HairsIndex : 0;
    // An index out of range falls back to style 0. A model without any hair also ends at 0, which
    // is why the later accesses check the index against Hairs again.
    if (hairsIndex < 0 || hairsIndex >= static_cast<int>(model->Hairs.size())) hairsIndex = 0;
    model->SetHair(hairsIndex, false);
    // Emptied so that GetLayerCount reads the colours afresh from the material of the style now
    // worn.
    hairsColors.clear();
    if (fromLook) {
        model->ResetMeshRenders();
        std::vector<Engine::Renderer*> none;
        model->LoadRendersColor(*appearanceData, &none, false);
        model->SetJewelries(&appearanceData->JewelryItems);
    }
}

// Redraws the body texture from the present states; without a texture it does nothing. The two
// lists stay parallel to Makeups, entry i of each describing layer i.
void ManagerMT::Merge() {
    if (!m_customRenderTexture) return;
    textureAdditive.resize(Makeups.size());
    colorAdditive.resize(Makeups.size());
    for (size_t i = 0; i < Makeups.size(); ++i) {
        textureAdditive[i] = Makeups[i].TextureData.Texture.GetAsset();  // a missing asset: no texture
        colorAdditive[i] = Quantize(Makeups[i].Color);
    }
    auto& rt = *m_customRenderTexture;
    if (!Test) {
        MergeTextures::Merge(rt, static_cast<int>(Makeups.size()), textureAdditive, colorAdditive);
        return;
    }
    // In test mode each layer is a pass of its own, drawn over the result of the one before, and
    // the quantized colours are not used. The first pass needs no previous content; from the
    // second on, double buffering lets the shader read what it is about to overwrite. Three layers
    // give three updates with FirstFrame 1, 0 and 0.
    rt.doubleBuffered = false;
    for (size_t i = 0; i < textureAdditive.size(); ++i) {
        if (i > 0) rt.doubleBuffered = true;
        MergeTextures::Merge(rt, textureAdditive[i], i == 0 ? 1.0f : 0.0f);
    }
    rt.doubleBuffered = false;
}

void ManagerMT::SetPartColor(PartType type, Color color) {
    MakeupState* state = StateOf(type);
    // Picking the colour already worn neither recomposes the texture nor marks the fairy as
    // changed.
    if (!state || SameColor(state->Color, color)) return;
    state->Color = color;
    Merge();
    Changed();
}

// Expects the new texture to be in the state already and only makes it visible.
void ManagerMT::UpdatePartTexture(MakeupState& state) {
    if (state.Preset) PlayPartAction(state.Preset->AnimationId);
    // Stickers go straight to their renderer. This branch reads nailStickers instead of the
    // argument, so a state of type Nail has to be that member.
    if (state.Type == PartType::Nail) {
        if (model && model->NailStickers.Renderer)
            if (auto m = model->NailStickers.Renderer->material())
                m->set_mainTexture(nailStickers.TextureData.Texture.GetAsset());
    } else {
        Merge();
    }
    Changed();
}

// Changes only what is drawn: CurrentMeshId is left to the caller, as in ResetModel. A null mesh
// keeps the old shape, yet the hand action may still play.
void ManagerMT::UpdateNailMesh(NailData& nail, std::shared_ptr<Engine::Mesh> newMesh) {
    if (nail.Renderer && newMesh) nail.Renderer->set_sharedMesh(std::move(newMesh));
    if (nail.ManicuresPreset) PlayPartAction(nail.ManicuresPreset->AnimationId);
}

// Null when there is no model, the index names no style or the style has no renderer; callers
// check it before they touch the material.
Engine::Renderer* ManagerMT::HairRenderer() {
    if (!model || hairsIndex < 0 || hairsIndex >= static_cast<int>(model->Hairs.size())) return nullptr;
    return model->Hairs[static_cast<size_t>(hairsIndex)].Renderer.get();
}

// Gives the highest layer index, not the number of layers, and fills hairsColors on the way. It
// gives 0 both for hair with a single colour and when there is no hair renderer.
int ManagerMT::GetLayerCount() {
    Engine::Renderer* r = HairRenderer();
    if (!r || !r->sharedMaterial()) return 0;
    const int n = std::max(0, static_cast<int>(r->sharedMaterial()->GetFloat("_LayerColor")));
    auto m = r->material();
    // Starts behind the colours already listed, so picked ones are not read again. With an empty
    // list and n = 2 it reads "_Color", "_Color1" and "_Color2", three entries in all.
    for (int i = static_cast<int>(hairsColors.size()); i <= n; ++i)
        hairsColors.push_back(m->GetColor(i == 0 ? "_Color" : "_Color" + std::to_string(i)));
    return n;
}

void ManagerMT::SetHairs(int index) {
    if (!model) return;
    // Tapping the worn style or passing an invalid index changes nothing, but the palette below is
    // still set up for the current hair.
    if (index != hairsIndex && index >= 0 && index < static_cast<int>(model->Hairs.size())) {
        hairsIndex = index;
        // The old style's jewels go before the new hair is put on.
        model->RemoveAllHairsJewelries();
        model->SetHair(index, false);
        hairsColors.clear();
        Changed();
    }
    auto* popup = Chooser<PopupJewelriesView>();
    if (!popup || !popup->PaletteScrollController) return;
    auto* palette = popup->PaletteScrollController.get();
    auto* presets = PresetsData::Instance();
    palette->SetColors(presets ? presets->GetPaletteByType(PartType::Hair) : nullptr);
    const int layers = GetLayerCount();
    // The palette can outlast this model, which Revert destroys, so the callback holds Refs and
    // tests both. The layer is read from the list when a colour is picked, so it is the one
    // selected at that moment.
    Engine::Ref<ManagerMT> self(this);
    Engine::Ref<SalonPaletteScrollController> list(palette);
    palette->Show(layers, hairsColors, [self, list](Color c) {
        if (self && list) self->SetHairColor(list->Layer, c);
    }, nullptr);
}

void ManagerMT::SetHairColor(int layer, Color color) {
    Engine::Renderer* r = HairRenderer();
    if (!r || layer < 0) return;
    r->material()->SetColor(layer == 0 ? "_Color" : "_Color" + std::to_string(layer), color);
    // An empty list stays empty: GetLayerCount will read all layers from the material, this new
    // colour included. Starting it here would make GetLayerCount skip the lower layers. A list
    // that is too short is padded with the new colour up to the layer.
    if (!hairsColors.empty()) {
        if (static_cast<int>(hairsColors.size()) <= layer) hairsColors.resize(static_cast<size_t>(layer) + 1, color);
        hairsColors[static_cast<size_t>(layer)] = color;
    }
    Changed();
}

// There is no check for an equal item, so choosing a worn jewel again also marks the fairy as
// changed.
void ManagerMT::SetJewelries(JewelryType type, const JewelriesPreset::JewelryItem& item) {
    if (!model) return;
    model->SetJewelries(type, item, true);
    Changed();
}

void ManagerMT::SaveProgress() {
    if (!model) return;
    // Runs before the prefs are looked up, so the renderer colours are handed over even if no
    // prefs entry is found.
    model->SaveRendersColor();
    CharacterPrefsData* prefs = nullptr;
    if (!model->TryGetCharacterPrefs(prefs)) return;
    // Copies: the worn look must outlive this model (Revert destroys it).
    App::MakeupByType makeup;
    // Null entries are left out. The type is written as App::MakeupByType because the member of
    // the same name hides it here.
    for (auto& [type, state] : MakeupByType)
        if (state) makeup[type] = *state;
    auto& look = prefs->CurrentAppearance;
    look.MakeupByType = std::move(makeup);
    look.HairsIndex = hairsIndex;
    look.JewelryItems = model->CurrentJewelryItems;
    look.NailsMeshId = model->Nails.CurrentMeshId;
    look.NailsMeshColor = model->Nails.CurrentMeshColor;
    // Saved only once all fields are filled in, so makeup, hair, jewels and nails are stored
    // together.
    PrefsData::Instance()->Characters().Save();
}

// Adds up the likes of the worn colours, textures, jewels, nail shape and hair style; a part
// without a palette adds none for its colour. The sum changes nothing in the look, though
// GetLayerCount may fill hairsColors.
int ManagerMT::GetLikesCount() {
    auto* presets = PresetsData::Instance();
    auto likesOf = [&](PartType type, const Color& c) {
        auto palette = presets ? presets->GetPaletteByType(type) : nullptr;
        return palette ? palette->GetLikesCount(c) : 0;
    };
    int likes = 0;
    for (auto& [type, state] : MakeupByType)
        if (state) likes += likesOf(type, state->Color) + state->TextureData.Likes();
    if (!model) return likes;
    for (auto& [type, item] : model->CurrentJewelryItems) likes += item.Likes();
    // The nail palette can count twice: for the sticker colour in the loop above and for the
    // colour of the nails here.
    likes += likesOf(PartType::Nail, model->Nails.CurrentMeshColor) + model->Nails.Likes();
    if (hairsIndex >= 0 && hairsIndex < static_cast<int>(model->Hairs.size())) {
        likes += model->Hairs[static_cast<size_t>(hairsIndex)].Likes();
        const int n = GetLayerCount();
        std::vector<Color> counted;
        // Runs up to and including n, since n is the highest layer index; the size check covers
        // hair without a renderer, where the list may be empty. A colour used on several layers
        // counts once: red, red and blue add the likes of red and of blue.
        for (int i = 0; i <= n && i < static_cast<int>(hairsColors.size()); ++i) {
            const Color& c = hairsColors[static_cast<size_t>(i)];
            if (std::any_of(counted.begin(), counted.end(), [&](const Color& o) { return SameColor(o, c); })) continue;
            counted.push_back(c);
            likes += likesOf(PartType::Hair, c);
        }
    }
    return likes;
}

void ManagerMT::Revert() {
    if (!model || !model->Preset) return;
    // All that the callback needs is copied out first, because this object is destroyed below and
    // the prefab may arrive later. For the same reason the lambda does not capture this.
    auto preset = model->Preset;
    const bool colorsLoaded = model->IsModelColorsLoaded;
    const std::string path = SalonPrefabPath(*preset);
    Engine::GameObject* old = gameObject();
    Engine::GameObject* parent = old->parent();
    auto* loader = SceneLoader::Instance();
    Engine::Ref<Engine::GameObject> parentRef(parent);
    loader->LoadPrefab<Engine::Prefab>(
        path,
        [preset, colorsLoaded, parentRef, path](std::shared_ptr<Engine::Prefab> prefab) {
            Engine::GameObject* made = InstantiateTemplate(prefab, parentRef.get());
            if (!made) {
                Engine::Log::Error("Revert: no salon model at " + path);
                return;
            }
            made->transform().set_position(preset->SpawnPosition);
            made->transform().set_rotation(Engine::Quaternion::Euler(preset->SpawnRotation));
            auto* manager = made->GetComponent<ManagerMT>();
            if (!manager) return;
            manager->set_enabled(true);
            // Called directly, so that model and controller are set even if Awake has not run on
            // the new object yet.
            manager->Init();
            // With false and null nothing is read from the prefs: makeup, stickers and hair start
            // from the preset defaults.
            manager->ResetModel(false, nullptr);
            // Colours are loaded again only if the old model had them loaded; the hair renderers
            // are passed as a list of their own.
            if (colorsLoaded && manager->model) {
                std::vector<Engine::Renderer*> hairs;
                for (auto& h : manager->model->Hairs)
                    if (h.Renderer) hairs.push_back(h.Renderer.get());
                manager->model->LoadRendersColor(&hairs, nullptr);
            }
            manager->Init();
        },
        0.5f);
    Engine::GameObject::Destroy(old);
    Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Project::App

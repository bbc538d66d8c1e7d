/*
 * Dresses, paints and turns a fairy model, and keeps her look in step with the stored character
 * record. On Awake the model puts on the stored or default clothes, notes the original colours of
 * its renderers and, if it has no record yet, may create one. Clothes, hair and jewels are built
 * from templates under the model or its bones, and clothes and hair are then bound to her skeleton
 * by bone name. Colours are stored and restored by renderer object name, so those names must stay
 * stable. The original colours have to be noted before any painting, because resetting relies on
 * them.
 */
#include "character/CharacterModel.h"

#include <algorithm>
#include <cmath>

#include "character/SalonGame.h"
#include "core/PrefsData.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "core/presets/ClothesSetPreset.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/model/Template.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"

namespace Project::App {

using Engine::GameObject;
using Engine::SkinnedMeshRenderer;

namespace {

const char* kClone = "(Clone)";

// Strips each "(Clone)" mark, so "Ring(Clone)(Clone)" becomes "Ring". Record keys depend on this:
// an instance must find the same entry whether or not its name carries the mark.
std::string WithoutClone(std::string name) {
    for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, std::char_traits<char>::length(kClone));
    return name;
}

}  // namespace

// --- SkinnedCharacterPart ---

void SkinnedCharacterPart::Awake() {
    if (!skin) skin = GetComponent<SkinnedMeshRenderer>();
}

// Binds the part to the skeleton it now hangs under, so it has to be parented first. Sub parts are
// bound before the part's own renderer is checked, and therefore also when that one is missing.
// SubPart links must not form a loop, as the call recurses through them.
void SkinnedCharacterPart::Apply() {
    for (auto& sub : SubPart)
        if (sub) sub->Apply();
    if (!skin) skin = GetComponent<SkinnedMeshRenderer>();
    SkinnedMeshRenderer* renderer = skin.get();
    if (!renderer) {
        Engine::Log::Warning("Apply: skin is not found, please check your prefab " + gameObject()->name());
        return;
    }
    GameObject* root = gameObject()->parent();
    // A parent with a skinned renderer is itself a part, not the skeleton's holder, so the bone
    // search starts one level higher.
    if (root && root->GetComponent<SkinnedMeshRenderer>()) root = root->parent();
    if (!root) return;
    // Skin weights refer to bones by index, so the order of boneNames matters and must match the
    // mesh.
    renderer->set_bones(SkinnedMeshRenderer::FindBonesByName(root->transform(), boneNames));
    auto rootBone = SkinnedMeshRenderer::FindBonesByName(root->transform(), {rootBoneName});
    renderer->set_rootBone(rootBone.empty() ? nullptr : rootBone[0]);
}

// --- NailData ---

int NailData::Likes() const {
    // CurrentMeshId is an index into Meshes. With three meshes 0 to 2 are valid; -1, 3 or a
    // missing preset give 0 likes.
    if (!ManicuresPreset || CurrentMeshId < 0 || CurrentMeshId >= static_cast<int>(ManicuresPreset->Meshes.size()))
        return 0;
    return ManicuresPreset->Meshes[static_cast<size_t>(CurrentMeshId)].Likes();
}

// --- CharacterModel ---

CharactersPrefs* CharacterModel::Prefs() const {
    auto* data = PrefsData::Instance();
    return data ? &data->Characters() : nullptr;
}

void CharacterModel::Awake() {
    // emplace keeps the first entry of a type, so a second JewelriesBones entry of the same type
    // has no effect.
    for (auto& b : JewelriesBones) JewelryBonesByType.emplace(b.Type, b);
    for (JewelryType t : {JewelryType::Earrings, JewelryType::Necklace, JewelryType::Barrettes, JewelryType::NailDecor,
                          JewelryType::Rings, JewelryType::Bracelet})
        CurrentJewelries[t];
    // Clothes go on before the colours are noted: the renderer list is built on first use, and
    // this way it takes in the parts just added.
    SetClothesSet(nullptr);
    RecordDefaultColors();
    CharacterPrefsData* prefs = nullptr;
    if (!TryGetCharacterPrefs(prefs) && !IsNetworked()) SaveRendersColor();
}

std::string CharacterModel::CharacterNameForPrefs() const {
    std::string key = WithoutClone(gameObject()->name());
    // The pose is part of the key, so the same model has a separate record for each pose. Renaming
    // the object or changing its pose makes it look up another record.
    if (Preset) key += Utils::EnumToString(Preset->Pose);
    return key;
}

// The mark counts anywhere in the name, "Fairy_m(Clone)" for example. Such a model gets no record
// created for it, so the names of local models must not contain it.
bool CharacterModel::IsNetworked() const { return gameObject()->name().find("_m") != std::string::npos; }

// On success prefs points at the stored record itself, so writing through it changes the stored
// data. On failure it is null.
bool CharacterModel::TryGetCharacterPrefs(CharacterPrefsData*& prefs) const {
    prefs = nullptr;
    auto* all = Prefs();
    if (!all) return false;
    auto it = all->ByCharacterName.find(CharacterNameForPrefs());
    if (it == all->ByCharacterName.end()) return false;
    prefs = &it->second;
    return true;
}

// Creates the missing record from the present renderers and the noted defaults, but does not save
// it; that is left to the caller. Null means there is no store, or a networked model without a
// record.
CharacterPrefsData* CharacterModel::GetCharactersPrefs() {
    CharacterPrefsData* prefs = nullptr;
    if (TryGetCharacterPrefs(prefs)) return prefs;
    auto* all = Prefs();
    if (!all || IsNetworked()) return nullptr;
    CharacterPrefsData fresh;
    auto live = LiveRenderers();
    fresh.CurrentAppearance.Set(live, &defaultRendersColor);
    return &(all->ByCharacterName[CharacterNameForPrefs()] = std::move(fresh));
}

void CharacterModel::SaveRendersColor() {
    CharacterPrefsData* prefs = GetCharactersPrefs();
    if (!prefs) return;
    prefs->CurrentAppearance.Set(LiveRenderers(), &defaultRendersColor);
    // Prefs() needs no check here, because a record can only have come from an existing store.
    Prefs()->Save();
}

const std::vector<Engine::Ref<SkinnedMeshRenderer>>& CharacterModel::MeshRenders() {
    // A flag is used instead of testing for an empty list, so a model without renderers is not
    // searched again on each call.
    if (!meshRendersBuilt_) ResetMeshRenders();
    return _meshRenders;
}

void CharacterModel::ResetMeshRenders() {
    _meshRenders.clear();
    GameObject* from = Model ? Model.get() : gameObject();
    // Hidden objects are included, so hair styles that are switched off also take part in colour
    // changes.
    for (auto* r : from->GetComponentsInChildren<SkinnedMeshRenderer>(true)) _meshRenders.emplace_back(r);
    meshRendersBuilt_ = true;
}

std::vector<Engine::Renderer*> CharacterModel::LiveRenderers() {
    std::vector<Engine::Renderer*> out;
    for (auto& r : MeshRenders())
        if (r) out.push_back(r.get());
    return out;
}

std::map<std::string, Engine::Color> CharacterModel::DefaultColorsOf(const Engine::Renderer& renderer) {
    std::map<std::string, Engine::Color> out;
    auto material = renderer.sharedMaterial();
    if (!material || !material->HasProperty("_LayerColor")) return out;
    // _LayerColor holds the highest layer number, not a count: 2 gives _Color, _Color1 and
    // _Color2, and 0 gives just _Color.
    const int n = static_cast<int>(material->GetFloat("_LayerColor"));
    for (int a = 0; a <= n; ++a) {
        const std::string name = a == 0 ? "_Color" : "_Color" + std::to_string(a);
        if (material->HasProperty(name)) out[name] = material->GetColor(name);
    }
    return out;
}

void CharacterModel::RecordDefaultColors() {
    for (auto* r : LiveRenderers()) {
        const std::string& name = r->gameObject()->name();
        // The first note for a name wins. SetHair calls this again for new styles, and overwriting
        // would turn colours painted since then into defaults. Renderers with the same name share
        // one entry.
        if (!defaultRendersColor.count(name)) defaultRendersColor[name] = DefaultColorsOf(*r);
    }
}

// Looks for a set in this order: the given appearance, the stored one when none is given, then the
// first default set of the preset. If none is found the model is left without a set.
void CharacterModel::SetClothesSet(const CharacterAppearanceData* appearanceData) {
    CharacterPrefsData* prefs = nullptr;
    const bool hasRecord = TryGetCharacterPrefs(prefs);
    if (!appearanceData && hasRecord) appearanceData = &prefs->CurrentAppearance;
    if (appearanceData && Preset) {
        const std::string wanted = appearanceData->ClothesSetProductId.value_or("");
        for (auto& link : Preset->Clothes)
            if (link && link->ProductId() == wanted) {
                // Saving is off because this only restores a choice; with it on, the stored
                // colours of the clothes worn so far would be erased.
                SetClothesSet(link.shared(), false);
                return;
            }
    }
    std::shared_ptr<ClothesSetPreset> fallback;
    if (Preset)
        for (auto& link : Preset->Clothes)
            if (link && link->IsDefault()) {
                fallback = link.shared();
                break;
            }
    SetClothesSet(fallback, false);
    // The stored id matched no set of this model, so it is cleared and the next load goes straight
    // to the default. An appearance passed in by the caller never changes the record.
    if (hasRecord && appearanceData == &prefs->CurrentAppearance && !IsNetworked() &&
        !prefs->CurrentAppearance.ClothesSetProductId.value_or("").empty()) {
        prefs->CurrentAppearance.ClothesSetProductId = "";
        Prefs()->Save();
    }
}

void CharacterModel::SetClothesSet(std::shared_ptr<ClothesSetPreset> preset, bool needSave) {
    CurrentClothesSet = preset;
    for (auto& part : currentClothesPrefabs)
        if (part) GameObject::Destroy(part.get());
    currentClothesPrefabs.clear();
    CharacterPrefsData* prefs = needSave ? GetCharactersPrefs() : nullptr;
    if (prefs) {
        // The painted colours belong to the clothes just removed. They must go before the new
        // parts add their names below, or those names would be lost with them. Names gathered by
        // calls without saving stay until a saving call clears them.
        for (auto& name : cacheClothesColorPrefabsName) prefs->CurrentAppearance.ObjectsColors.erase(name);
        cacheClothesColorPrefabsName.clear();
        Prefs()->Save();
    }
    GameObject* holder = Model ? Model.get() : gameObject();
    if (preset) {
        for (PrefabRef ref : preset->Prefabs()) {
            GameObject* part = InstantiateTemplate(ref.GetAsset(), holder);
            if (!part) continue;
            // Apply searches from the part's parent, so it can run only after the part was created
            // under the holder.
            if (auto* skinned = part->GetComponent<SkinnedCharacterPart>()) skinned->Apply();
            currentClothesPrefabs.emplace_back(part);
            // Looks key painted colours by renderer name: remember those of the part too.
            cacheClothesColorPrefabsName.insert(part->name());
            for (auto* r : part->GetComponentsInChildren<SkinnedMeshRenderer>(true))
                cacheClothesColorPrefabsName.insert(r->gameObject()->name());
        }
        if (prefs) prefs->CurrentAppearance.ClothesSetProductId = preset->ProductId();
    } else if (prefs) {
        prefs->CurrentAppearance.ClothesSetProductId = "";
    }
    if (prefs) Prefs()->Save();
}

// An index out of range changes nothing. Styles already built are switched on or off, so returning
// to one needs no new instance; with isForceInstantiate the chosen style is built anew.
void CharacterModel::SetHair(int index, bool isForceInstantiate) {
    if (index < 0 || index >= static_cast<int>(Hairs.size())) return;
    GameObject* holder = Model ? Model.get() : gameObject();
    for (int i = 0; i < static_cast<int>(Hairs.size()); ++i) {
        HairsData& hair = Hairs[static_cast<size_t>(i)];
        const bool instantiated = hair.IsInstantiated();
        if (instantiated && !isForceInstantiate) {
            if (hair.Renderer) hair.Renderer->gameObject()->SetActive(i == index);
            continue;
        }
        if (i != index) continue;
        if (instantiated && hair.Renderer) GameObject::Destroy(hair.Renderer->gameObject());
        GameObject* style = InstantiateTemplate(hair.Ref.GetAsset(), holder);
        if (!style) continue;
        auto* part = style->GetComponent<SkinnedCharacterPart>();
        // The part's own skin has priority; otherwise the first skinned renderer below the style
        // is taken, hidden ones included.
        SkinnedMeshRenderer* renderer = part && part->skin ? part->skin.get() : style->GetComponentInChildren<SkinnedMeshRenderer>(true);
        hair.Renderer = renderer;
        style->SetActive(true);
        if (part) part->Apply();
        if (renderer) {
            MeshRenders();
            // A list that is already built does not notice new children. Without this entry,
            // saving, loading and resetting colours would pass over the new hair.
            _meshRenders.emplace_back(renderer);
        }
    }
    RecordDefaultColors();
}

void CharacterModel::SetJewelries(const App::JewelryItems* items) {
    if (!items) return;
    // Types not named in items keep the jewels they have, and she does not turn.
    for (auto& [type, item] : *items) SetJewelries(type, item, false);
}

void CharacterModel::SetJewelries(JewelryType type, const JewelriesPreset::JewelryItem& item, bool isRotateToJewelry) {
    auto& placed = CurrentJewelries[type];
    for (auto& j : placed)
        if (j) GameObject::Destroy(j.get());
    placed.clear();
    // The item is remembered before the bones are checked, so it is noted even for a type that has
    // nowhere to hang it.
    CurrentJewelryItems[type] = item;
    auto bones = JewelryBonesByType.find(type);
    if (bones == JewelryBonesByType.end() || bones->second.Bones.empty()) return;
    JewelriesPreset::JewelryItem copy = item;
    auto prefab = copy.Item.GetAsset();
    // Each bone of the type gets its own copy: two bones listed for earrings give two jewels.
    for (auto& bone : bones->second.Bones) {
        if (!bone) continue;
        GameObject* jewel = InstantiateTemplate(prefab, bone.get());
        if (!jewel) continue;
        jewel->transform().set_localScale({1, 1, 1});
        jewel->transform().set_localPosition(item.SpawnLocalPosition);
        jewel->transform().set_localEulerAngles(item.SpawnLocalRotation);
        jewel->set_name(WithoutClone(jewel->name()));
        placed.emplace_back(jewel);
    }
    if (!isRotateToJewelry || placed.empty() || !placed[0] || !SalonGame::IsIn(SalonGameMode::MakeUp)) return;
    // Turn her so that the new jewel faces the camera.
    GameObject* pivot = type == JewelryType::Earrings || !headBack ? gameObject() : headBack.get();
    const float angle = AngleToJewel(placed[0]->transform().position(), pivot->transform().position());
    // Within 5.5 degrees of straight ahead she stays as she is.
    if (std::abs(angle) <= 5.5f) return;
    const float yaw = YawOfRotation(transform().rotation());
    // The angle is measured in world space, so it is subtracted from her yaw. At yaw 180 with the
    // jewel at 90 the target is 90: turning by -90 brings the jewel to 0, the world's forward
    // direction.
    StartCoroutine(TurnTo(Engine::Ref<CharacterModel>(this), Engine::Quaternion::Euler(0, yaw - angle, 0)));
}

float CharacterModel::YawOfRotation(Engine::Quaternion q) {
    const Engine::Vector3 f = q * Engine::Vector3::Forward();
    float yaw = std::atan2(f.x, f.z) * Engine::Rad2Deg;
    // atan2 gives -180 to 180; a forward vector along -x gives -90, which becomes 270.
    if (yaw < 0) yaw += 360;
    return yaw;
}

// Signed angle on the ground plane from world forward to the jewel, positive towards +x: an offset
// of (1, 0, 0) gives 90 and (-1, 0, 0) gives -90. Height is ignored, and a jewel straight above or
// below the pivot gives 0, so no turn follows.
float CharacterModel::AngleToJewel(Engine::Vector3 jewel, Engine::Vector3 pivot) {
    Engine::Vector3 d = jewel - pivot;
    d.y = 0;
    const float len = d.Magnitude();
    d = len > 1e-5f ? d * (1.0f / len) : Engine::Vector3::Zero();
    const Engine::Vector3 forward = Engine::Vector3::Forward();
    const float lengths = d.Magnitude() * forward.Magnitude();
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(Engine::Vector3::Dot(forward, d) / lengths, -1.0f, 1.0f);
    const float size = std::acos(cosine) * Engine::Rad2Deg;
    return Engine::Vector3::Dot(Engine::Vector3::Up(), Engine::Vector3::Cross(forward, d)) >= 0 ? size : -size;
}

Engine::Routine CharacterModel::TurnTo(Engine::Ref<CharacterModel> self, Engine::Quaternion target) {
    const Engine::Quaternion from = self->transform().rotation();
    for (float k = 0; k < 1;) {
        // The turn takes 0.1 seconds. With frames of 0.016 s, k grows by 0.16 and passes 1 on the
        // seventh step; the clamp makes that step end exactly on the target.
        k += Engine::Time::deltaTime() / 0.1f;
        self->transform().set_rotation(Engine::Quaternion::Slerp(from, target, std::min(k, 1.0f)));
        co_await Engine::WaitForNextFrame{};
        // The model may be destroyed during the wait, so the reference is tested before it is used
        // again.
        if (!self) co_return;
    }
}

void CharacterModel::RemoveAllJewelries() {
    for (auto& [type, list] : CurrentJewelries) {
        for (auto& j : list)
            if (j) GameObject::Destroy(j.get());
        list.clear();
    }
}

// Clears only the types worn on the head, leaving necklace, rings, bracelet and nail decor in
// place.
void CharacterModel::RemoveAllHairsJewelries() {
    for (JewelryType t : {JewelryType::Earrings, JewelryType::Barrettes}) {
        for (auto& j : CurrentJewelries[t])
            if (j) GameObject::Destroy(j.get());
        CurrentJewelries[t].clear();
    }
}

void CharacterModel::LoadRendersColor(const std::vector<Engine::Renderer*>* ignoreRenders, CharacterPrefsData* prefs) {
    // Without a record nothing is painted and IsModelColorsLoaded keeps its value.
    if (!prefs && !TryGetCharacterPrefs(prefs)) return;
    LoadRendersColor(prefs->CurrentAppearance, ignoreRenders, false);
}

void CharacterModel::LoadRendersColor(const CharacterAppearanceData& appearanceData,
                                      const std::vector<Engine::Renderer*>* ignoreRenders, bool isOverrideDefaultColor) {
    for (auto* r : LiveRenderers()) {
        auto it = appearanceData.ObjectsColors.find(r->gameObject()->name());
        if (it == appearanceData.ObjectsColors.end()) continue;
        if (ignoreRenders && std::find(ignoreRenders->begin(), ignoreRenders->end(), r) != ignoreRenders->end()) continue;
        for (const std::string& property : ColorPropertyList()) {
            auto c = it->second.ByProperty.find(property);
            if (c == it->second.ByProperty.end()) continue;
            // A stored DefaultColorMarker is normally skipped, leaving the material's present
            // colour. With isOverrideDefaultColor the marker's own value is written too.
            if (!isOverrideDefaultColor && SameColor(c->second, DefaultColorMarker)) continue;
            if (auto m = r->material()) m->SetColor(property, c->second);
        }
    }
    IsModelColorsLoaded = true;
}

// Repaints from the noted defaults only. The stored record keeps the painted colours until
// SaveRendersColor is called.
void CharacterModel::ResetRenderColors() {
    for (auto* r : LiveRenderers()) {
        auto it = defaultRendersColor.find(r->gameObject()->name());
        if (it == defaultRendersColor.end()) continue;
        for (const std::string& property : ColorPropertyList())
            if (auto c = it->second.find(property); c != it->second.end())
                if (auto m = r->material()) m->SetColor(property, c->second);
    }
}

float CharacterModel::HeadY(const Engine::Ref<GameObject>& point) const {
    return point ? point->transform().position().y : transform().position().y;
}

void CharacterModel::SetHeadY(const Engine::Ref<GameObject>& point, float y) {
    Engine::Vector3 p = transform().position();
    // Moves the whole model by the point's distance from y. With the model at 0.2, the point at
    // 1.2 and y = 1.0, the model goes to 0.0. Without a point HeadY gives the model's own height,
    // so the model itself lands on y.
    p.y += y - HeadY(point);
    transform().set_position(p);
}

void CharacterModel::SetNickName(const std::string& text) {
    Engine::Log::Info("SetNickName text = " + text);
    if (NickName) NickName->text = text;
}

}  // namespace Project::App

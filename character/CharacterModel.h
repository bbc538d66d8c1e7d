#pragma once
// The fairy model component: her skeleton points, renderers, hair styles,
// nails, stickers and jewellery slots. It dresses the model (clothes sets
// bound to the skeleton, one hair style, jewels on their bones), paints and
// restores renderer colours and keeps her looks in CharactersPrefs.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "character/CharacterAppearanceData.h"
#include "character/CharactersPrefs.h"
#include "character/JewelriesPreset.h"
#include "character/MakeupPreset.h"
#include "character/ModelPreset.h"
#include "core/AssetRef.h"
#include "core/BlockableData.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Object.h"
#include "engine/model/SkinnedMeshRenderer.h"

namespace Engine {
class Animator;
class TextMesh;
}

namespace Project::App {

class ClothesSetPreset;

// Markers the model templates carry; they do nothing themselves.
class CharacterClothesController : public Engine::Component {};
class BoneVisualiser : public Engine::Component {};

// Binds a clothes part or hair style to the skeleton of the model it was put under.
class SkinnedCharacterPart : public Engine::Component {
public:
    std::vector<Engine::Ref<SkinnedCharacterPart>> SubPart;  // bound before the part itself
    std::vector<std::string> boneNames;                      // in the renderer's bone order
    std::string rootBoneName;
    Engine::Ref<Engine::SkinnedMeshRenderer> skin;

    void Apply();

protected:
    void Awake() override;
};

class HairsData : public BlockableDataWithDemo {
public:
    SpriteRef Preview;
    PrefabRef Ref;  // the hair style, instantiated on demand
    Engine::Ref<Engine::SkinnedMeshRenderer> Renderer;
    std::shared_ptr<App::JewelriesPreset> JewelriesPreset;

    // Whether the style's template was loaded and put on the model.
    bool IsInstantiated() const { return Ref.Result() != nullptr; }
};

class JewelriesData {
public:
    SpriteRef Preview;
    std::shared_ptr<App::JewelriesPreset> JewelriesPreset;
};

class NailData {
public:
    SpriteRef Preview;
    Engine::Ref<Engine::SkinnedMeshRenderer> Renderer;
    std::shared_ptr<ManicurePreset> ManicuresPreset;
    int CurrentMeshId = 0;
    Engine::Color CurrentMeshColor{0, 0, 0, 0};

    // Likes of the worn nail shape; 0 for a shape the preset lacks.
    int Likes() const;
};

class NailStickersData {
public:
    SpriteRef Preview;
    Engine::Ref<Engine::SkinnedMeshRenderer> Renderer;
    std::shared_ptr<MakeupPreset> MakeupPresets;
};

class CharacterModel : public Engine::Component {
public:
    struct JewelriesBone {
        JewelryType Type = JewelryType::Earrings;
        std::vector<Engine::Ref<Engine::GameObject>> Bones;
    };

    Engine::Ref<Engine::GameObject> Model;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<Engine::Renderer> Render;
    std::vector<HairsData> Hairs;
    NailData Nails;
    NailStickersData NailStickers;
    JewelriesData JewelriesRing, JewelriesNecklace, JewelriesBracelet, NailDecor;
    std::vector<JewelriesBone> JewelriesBones;
    std::map<JewelryType, JewelriesBone> JewelryBonesByType;
    std::map<JewelryType, std::vector<Engine::Ref<Engine::GameObject>>> CurrentJewelries;
    App::JewelryItems CurrentJewelryItems;
    std::vector<Engine::Ref<Engine::GameObject>> currentClothesPrefabs;
    std::set<std::string> cacheClothesColorPrefabsName;
    std::shared_ptr<ClothesSetPreset> CurrentClothesSet;
    Engine::Ref<Engine::TextMesh> NickName;
    Engine::Ref<Engine::GameObject> headTop, headBottom, headCenter, headBack;
    Engine::Ref<Engine::GameObject> RightHandCameraTarget, LeftHandCameraTarget;
    std::shared_ptr<ModelPreset> Preset;
    RendersColors defaultRendersColor;
    bool IsModelColorsLoaded = false;

    // Every skinned renderer under the model, inactive ones included.
    const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& MeshRenders();
    void ResetMeshRenders();

    // The object name without "(Clone)" followed by the preset's pose name.
    std::string CharacterNameForPrefs() const;
    // Networked copies ("_m" in the name) show other looks and keep no records.
    bool IsNetworked() const;
    bool TryGetCharacterPrefs(CharacterPrefsData*& prefs) const;
    // The record, created (with the current colours, unsaved) when missing.
    // Null for a networked model.
    CharacterPrefsData* GetCharactersPrefs();
    void SaveRendersColor();

    void SetClothesSet(const CharacterAppearanceData* appearanceData);
    void SetClothesSet(std::shared_ptr<ClothesSetPreset> preset, bool needSave);
    void SetHair(int index, bool isForceInstantiate);
    void SetJewelries(const App::JewelryItems* items);
    void SetJewelries(JewelryType type, const JewelriesPreset::JewelryItem& item, bool isRotateToJewelry);
    void RemoveAllJewelries();
    void RemoveAllHairsJewelries();

    void LoadRendersColor(const std::vector<Engine::Renderer*>* ignoreRenders, CharacterPrefsData* prefs);
    void LoadRendersColor(const CharacterAppearanceData& appearanceData,
                          const std::vector<Engine::Renderer*>* ignoreRenders, bool isOverrideDefaultColor);
    void ResetRenderColors();

    float HeadTopPositionY() const { return HeadY(headTop); }
    void SetHeadTopPositionY(float y) { SetHeadY(headTop, y); }
    float HeadBottomPositionY() const { return HeadY(headBottom); }
    void SetHeadBottomPositionY(float y) { SetHeadY(headBottom, y); }
    float HeadCenterPositionY() const { return HeadY(headCenter); }
    void SetHeadCenterPositionY(float y) { SetHeadY(headCenter, y); }

    void SetNickName(const std::string& text);

    // The colours a material records as its defaults: "_Color".."_Color"+N for "_LayerColor" N.
    static std::map<std::string, Engine::Color> DefaultColorsOf(const Engine::Renderer& renderer);

    // World yaw in degrees, 0..360.
    static float YawOfRotation(Engine::Quaternion q);
    // Signed angle about up from world forward to the jewel as seen from the pivot, level.
    static float AngleToJewel(Engine::Vector3 jewel, Engine::Vector3 pivot);

    // Registers the template factories of the fairy model's components.
    static void RegisterFactories();

protected:
    void Awake() override;

private:
    static Engine::Routine TurnTo(Engine::Ref<CharacterModel> self, Engine::Quaternion target);
    float HeadY(const Engine::Ref<Engine::GameObject>& point) const;
    void SetHeadY(const Engine::Ref<Engine::GameObject>& point, float y);
    void RecordDefaultColors();
    std::vector<Engine::Renderer*> LiveRenderers();
    CharactersPrefs* Prefs() const;

    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> _meshRenders;
    bool meshRendersBuilt_ = false;
};

}  // namespace Project::App

#pragma once
// The salon's makeup engine on every fairy model: one MakeupState per body
// layer composed into the body texture on the GPU, hair styles and hair
// colour layers, nails, stickers and jewels, the likes a look is worth and
// the salon's save into the worn look.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "character/CharacterAppearanceData.h"
#include "character/CharacterModel.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace Engine {
class CustomRenderTexture;
class Mesh;
class Texture;
}  // namespace Engine

namespace Project::App {

class CharacterController;
class TaskGoalConstraintsState;

// Feeds the blend shaders of the body texture.
class MergeTextures {
public:
    // All layers at once ("CustomRenderTexture/Blend2Textures").
    static void Merge(Engine::CustomRenderTexture& renderTexture, int count,
                      const std::vector<std::shared_ptr<Engine::Texture>>& textures,
                      const std::vector<Engine::Color32>& colors);
    // One layer over the texture's own content ("CustomRenderTexture/BlendTextures");
    // FirstFrame 1 writes the layer alone.
    static void Merge(Engine::CustomRenderTexture& renderTexture, std::shared_ptr<Engine::Texture> additive,
                      float FirstFrame);
};

class ManagerMT : public Engine::Component {
public:
    static inline Engine::Ref<ManagerMT> Current;
    static bool IsAlive() { return static_cast<bool>(Current); }

    std::vector<MakeupState> Makeups;  // one per body layer, in layer order
    std::map<PartType, MakeupState*> MakeupByType;
    std::vector<std::shared_ptr<Engine::Texture>> textureAdditive;
    std::vector<Engine::Color32> colorAdditive;
    std::shared_ptr<Engine::CustomRenderTexture> m_customRenderTexture;  // the template until created
    bool Test = false;
    int hairsIndex = 0;
    std::vector<Engine::Color> hairsColors;
    Engine::Ref<CharacterModel> model;
    Engine::Ref<CharacterController> controller;  // only in the salon
    MakeupState nailStickers;
    bool isFairyChange = false;
    Engine::Event<> OnFairyChanged;
    // The salon goal attempt of this visit; credited once, by a photo after a change.
    std::shared_ptr<TaskGoalConstraintsState> TaskGoalConstraints;

    void Init();
    void ResetModel(bool isResetToSave, const CharacterAppearanceData* appearanceData);
    void Merge();
    void SetPartColor(PartType type, Engine::Color color);
    void UpdatePartTexture(MakeupState& state);
    void UpdateNailMesh(NailData& nail, std::shared_ptr<Engine::Mesh> newMesh);
    // The nail shape of that index of the nails' manicure preset.
    void UpdateNailMeshById(NailData& nail, int id) { UpdateNailMesh(nail, NailMesh(id)); }
    void SetHairs(int index);
    void SetHairColor(int layer, Engine::Color color);
    int GetLayerCount();
    void SetJewelries(JewelryType type, const JewelriesPreset::JewelryItem& item);
    // The salon's choosers; each first returns the model to her place and scale.
    void ShowPopupJewelries(PartType type, std::function<void()> closeCallback);
    void ShowSelectHairs(std::function<void()> closeCallback);
    void ShowHairsJewelries(std::function<void()> closeCallback);
    void ShowManicureJewelries(std::function<void()> closeCallback);
    void ShowManicureNails(std::function<void()> closeCallback);
    void ShowManicureNailStikers(std::function<void()> closeCallback);
    // Reports a look change made by the salon's lists.
    void ReportChange() { Changed(); }
    void SaveProgress();
    // After a salon photo: credits the salon goal when the look was changed.
    void OnPhoto();
    void TaskGoalComplete();
    // Reloads the salon model ("Prefabs/Salon/" + her model's name) behind the loading screen.
    void Revert();
    int GetLikesCount();

    // 8 bits per channel, halves rounded to even.
    static Engine::Color32 Quantize(Engine::Color c);
    // The salon's copy of a fairy's model.
    static std::string SalonPrefabPath(const ModelPreset& preset);

protected:
    void Awake() override;
    // Only where the component is enabled (the salon): the salon pose.
    void Start() override;
    void OnDestroy() override;

private:
    void Changed();
    void ResetController();
    void PlayPartAction(int animationId);
    MakeupState* StateOf(PartType type);
    std::shared_ptr<Engine::Mesh> NailMesh(int id);
    Engine::Renderer* HairRenderer();
};

}  // namespace Project::App

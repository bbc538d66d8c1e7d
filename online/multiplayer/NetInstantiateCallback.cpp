/*
 * Finishes a networked fairy right after her creation and then animates the copies of other
 * players. The player's own fairy gets just her label, since SpawnNetworked has already dressed
 * her. For a remote copy the creation data is unpacked into a look and a nickname, the preset is
 * found again from the prefab path, and clothes and makeup are applied in that order. The remote_
 * flag set there is what lets Update run the walking animation.
 */
#include "online/multiplayer/NetInstantiateCallback.h"

#include "backend/SaveWebUserData.h"
#include "character/CharacterAppearanceData.h"
#include "character/CharacterModel.h"
#include "character/LookCatalogue.h"
#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/PresetsData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include <algorithm>
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"

namespace Project::App {

// The path is what identifies the preset here. Each preset's asset id is resolved to a path and
// compared; the first match wins, and null means no match or no preset data.
std::shared_ptr<ModelPreset> NetInstantiateCallback::PresetForPath(const std::string& prefabPath) {
    if (!PresetsData::IsAlive()) return nullptr;
    for (auto& preset : PresetsData::Instance()->Models) {
        if (!preset) continue;
        const std::string* path = AssetRefBase::ResolvePath(preset->MultiplayerPrefab.Guid);
        if (path && *path == prefabPath) return preset;
    }
    return nullptr;
}

void NetInstantiateCallback::ShowNickName(Engine::GameObject& fairy, const std::string& nick) {
    auto* model = fairy.GetComponentInChildren<CharacterModel>(true);
    // The label is made once; later calls just change its text.
    if (model && !model->NickName) {
        // Above her head, in the game's pink ink with a readable size.
        Engine::GameObject* label = Engine::GameObject::Create("NickName", model->gameObject());
        label->transform().set_localPosition({0, 1.6f, 0});
        auto* text = label->AddComponent<Engine::TextMesh>();
        text->anchor = Engine::TextAnchor::MiddleCenter;
        text->alignment = Engine::TextAlignment::Center;
        text->fontSize = 26;
        text->characterSize = 0.11f;
        text->color = Engine::Color(0.55f, 0.2f, 0.5f, 1);
        model->NickName = text;
    }
    if (model) model->SetNickName(nick);
}

void NetInstantiateCallback::OnNetInstantiate(const Engine::Net::NetInstantiateInfo& info) {
    Engine::GameObject* fairy = gameObject();
    if (info.IsMine) {
        ShowNickName(*fairy, AppData::IsAlive() ? AppData::Instance()->PlayerNickName : "");
        return;
    }
    remote_ = true;
    int layer = Engine::LayerMask::NameToLayer("Collision");
    // A negative index means the layer name is unknown, and the fairy then keeps the layer she
    // has.
    if (layer >= 0) fairy->layer = layer;
    if (!info.InstantiationData) {
        // Made without creation data: her model's own look, and no name.
        return;
    }
    const auto& data = *info.InstantiationData;
    Engine::Log::Info("instantiationData count " + std::to_string(data.size()));
    std::string nick;
    CharacterAppearanceData look =
        Utils::SaveWebUserData::DeserializeAppearance(data, LookCatalogue::FromPresets(), &nick);
    // A nickname is shown as text only, and never longer than the popup allows.
    if (nick.size() > 40) nick.resize(40);
    // Comes before the makeup test, so the name shows even on a model without a ManagerMT.
    ShowNickName(*fairy, nick);
    auto* makeup = fairy->GetComponentInChildren<ManagerMT>(true);
    if (!makeup) return;
    // Without a preset the clothes step is skipped, but the makeup below is still applied.
    std::shared_ptr<ModelPreset> preset = info.View ? PresetForPath(info.View->PrefabPath) : nullptr;
    if (auto* model = fairy->GetComponentInChildren<CharacterModel>(true); model && preset) {
        std::shared_ptr<ClothesSetPreset> set;
        for (auto& link : preset->Clothes)
            if (link.get() && look.ClothesSetProductId && link->ProductId() == *look.ClothesSetProductId) set = link.shared();
        // A set id that this preset does not know ends here as well, so she wears the first
        // default set.
        if (!set)
            for (auto& link : preset->Clothes)
                if (link.get() && link->IsDefault()) {
                    set = link.shared();
                    break;
                }
        // Only on the model: nothing of another player's look is saved here.
        if (set) model->SetClothesSet(set, false);
    }
    makeup->ResetModel(true, &look);
}

// Runs for remote copies; the player's own fairy returns at once and keeps her VectorZ untouched.
void NetInstantiateCallback::Update() {
    if (!remote_) return;
    // Her steps follow how fast her copy glides.
    Engine::Vector3 p = transform().position();
    // The first call has no earlier position to compare with, and a zero frame time would divide
    // by zero.
    if (hasLast_ && Engine::Time::deltaTime() > 0) {
        Engine::Vector3 d = (p - last_) * (1.0f / Engine::Time::deltaTime());
        if (auto* animator = gameObject()->GetComponentInChildren<Engine::Animator>()) {
            // Two units per second count as full speed: 1 unit gives 0.5, and 3 units are capped
            // at 1. The length has no sign, so moving backwards gives the same value as moving
            // forwards.
            float speed = std::min(1.0f, d.Magnitude() / 2.0f);
            animator->SetFloat("VectorZ", speed);
        }
    }
    // Stored even when no speed was worked out, so the next step is measured from the latest
    // position and not from an old one.
    last_ = p;
    hasLast_ = true;
}

}  // namespace Project::App

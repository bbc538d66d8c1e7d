#pragma once
// One playable fairy ("Presets/Models/Group1").
#include <string>
#include <vector>

#include "character/FeyType.h"
#include "core/AssetRef.h"
#include "core/presets/ClothesSetPreset.h"
#include "core/presets/PresetAsset.h"
#include "engine/Math.h"

namespace Project::App {

class ModelPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::string Name;          // localization key of her name
    std::string Description;   // localization key of her description
    std::string Description2;  // localization key of her second description (quiz result)
    int Id = -1;
    SpriteRef Sprite;          // choice menu
    SpriteRef PhotoFrame;      // 3D colouring
    SpriteRef HexSprite;       // quiz winner panel
    SpriteRef LocationSprite;  // quiz winner panel
    SpriteRef GomokuIcon;
    PrefabRef Prefab;             // her model
    PrefabRef MultiplayerPrefab;  // her networked model
    SpriteRef RoomSprite;         // room HUD and fairy image widgets
    PoseType Pose{};
    FeyType Type = FeyType::QUILLA;
    Engine::Vector3 CharacterRootPosition{};
    Engine::Vector3 MainColliderPosition{};
    float Radius = 0.22f;
    float Height = 1.25f;
    Engine::Vector3 SpawnPosition{-0.026f, -0.233f, -0.007f};  // salon
    Engine::Vector3 SpawnRotation{};                           // salon, Euler degrees
    Engine::Vector3 ManicureSpawnPosition{};
    float MinZoom = 1;
    float MaxZoom = 2;
    std::vector<PresetLink<ClothesSetPreset>> Clothes;

    template <class V>
    static void JsonMembers(V& v) {
        using P = ModelPreset;
        v.Member("Name", &P::Name);
        v.Member("Description", &P::Description);
        v.Member("Description2", &P::Description2);
        v.Member("Id", &P::Id);
        v.Member("Sprite", &P::Sprite);
        v.Member("PhotoFrame", &P::PhotoFrame);
        v.Member("HexSprite", &P::HexSprite);
        v.Member("LocationSprite", &P::LocationSprite);
        v.Member("GomokuIcon", &P::GomokuIcon);
        v.Member("Prefab", &P::Prefab);
        v.Member("MultiplayerPrefab", &P::MultiplayerPrefab);
        v.Member("RoomSprite", &P::RoomSprite);
        v.Member("Pose", &P::Pose);
        v.Member("Type", &P::Type);
        v.Member("CharacterRootPosition", &P::CharacterRootPosition);
        v.Member("MainColliderPosition", &P::MainColliderPosition);
        v.Member("Radius", &P::Radius);
        v.Member("Height", &P::Height);
        v.Member("SpawnPosition", &P::SpawnPosition);
        v.Member("SpawnRotation", &P::SpawnRotation);
        v.Member("ManicureSpawnPosition", &P::ManicureSpawnPosition);
        v.Member("MinZoom", &P::MinZoom);
        v.Member("MaxZoom", &P::MaxZoom);
        v.Member("Clothes", &P::Clothes);
    }
};

// The fairies of the menu ("Presets/ModelsMenuPreset"); loaded, read by nothing
// (the choice screens take theirs from the carousel and PresetsData::Models).
class ModelsMenuPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<PresetLink<ModelPreset>> Models;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Models", &ModelsMenuPreset::Models);
    }
};

}  // namespace Project::App

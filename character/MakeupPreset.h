#pragma once
// The makeup parts with their layer textures, and the nail shapes. The fairy
// model assets refer to them; the salon offers their items.
#include <memory>
#include <string>
#include <vector>

#include "character/ColorsPreset.h"
#include "core/AssetRef.h"
#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace Project::App {

// One layer texture of a makeup part.
class MakeupTextureData : public BlockableDataWithDemo {
public:
    static constexpr const char* ItemIdPrefix = "MakeupTexture ";

    TextureRef Texture;  // the layer
    SpriteRef Preview;

    template <class V>
    static void JsonMembers(V& v) {
        BlockableDataWithDemo::JsonMembers(v);
        v.Member("Texture", &MakeupTextureData::Texture);
        v.Member("Preview", &MakeupTextureData::Preview);
    }

protected:
    std::string GetItemIDIternal() const override { return ItemIdPrefix + Texture.Guid; }
};

// One makeup part; the first texture is the one a reset puts back.
class MakeupPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    PartType Type = PartType::Lip;
    Engine::Color DefaultColor = Engine::Color::White();
    int AnimationId = -1;  // -1: none
    std::vector<MakeupTextureData> Textures;

    // The texture whose layer GUID this is, or null.
    const MakeupTextureData* FindTexture(const std::string& guid) const {
        for (auto& t : Textures)
            if (t.Texture.Guid == guid) return &t;
        return nullptr;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &MakeupPreset::Type);
        v.Member("DefaultColor", &MakeupPreset::DefaultColor);
        v.Member("AnimationId", &MakeupPreset::AnimationId);
        v.Member("Textures", &MakeupPreset::Textures);
    }
};

using MeshRef = AssetRef<Engine::Mesh>;

// One nail shape.
class ManicureMeshData : public BlockableDataWithDemo {
public:
    std::string EditorName;  // the authoring tools copy the mesh's name here
    MeshRef Mesh;
    SpriteRef Preview;

    template <class V>
    static void JsonMembers(V& v) {
        BlockableDataWithDemo::JsonMembers(v);
        v.Member("EditorName", &ManicureMeshData::EditorName);
        v.Member("Mesh", &ManicureMeshData::Mesh);
        v.Member("Preview", &ManicureMeshData::Preview);
    }
};

// The nail shapes; a look's "NailsMeshId" indexes Meshes.
class ManicurePreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    PartType Type = PartType::Nail;
    int AnimationId = -1;  // -1: none
    std::vector<ManicureMeshData> Meshes;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &ManicurePreset::Type);
        v.Member("AnimationId", &ManicurePreset::AnimationId);
        v.Member("Meshes", &ManicurePreset::Meshes);
    }
};

}  // namespace Project::App

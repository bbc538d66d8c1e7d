#pragma once
// 3D models from glTF 2.0 files (.glb, or .gltf with its files beside it):
// the node tree, meshes with several materials, textures, skins and clips.
//
// glTF is right-handed, the engine left-handed: x is mirrored on load
// (positions, normals, rotations, bind matrices, keys) and triangles turn
// round, so a model facing +z in the file faces +z here too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    int mesh = -1;
    int skin = -1;
    std::string extras;  // the node's extras as JSON text, "" when none
};

struct ModelSkin {
    std::vector<int> joints;  // node indices, in the mesh's bone order
    int skeleton = -1;        // node index of the root bone, or -1
};

class Model : public Asset, public std::enable_shared_from_this<Model> {
public:
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes of the file's scene, in order
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::vector<int>> meshMaterials;  // per mesh, the material of each sub-mesh (-1: default)
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<ModelSkin> skins;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimatorController> animatorController;  // from the scene's extras or a file beside
    std::string sceneExtras;

    // Null (reason in error) when the file is not a readable glTF model.
    static std::shared_ptr<Model> LoadFile(const std::string& file, std::string* error = nullptr);
    static std::shared_ptr<Model> LoadBinary(const std::vector<uint8_t>& glb, std::string* error = nullptr);
    // A packed model by resource path (cached like every resource).
    static std::shared_ptr<Model> Load(const std::string& resourcePath);

    // With one root node the instance is that node; otherwise a new object
    // holds the roots. Animation paths count from the instance.
    bool SingleRoot() const { return roots.size() == 1; }
    // Path of names from the instance to the node ("" for the instance itself).
    std::string NodePath(int node) const;
    std::shared_ptr<AnimationClip> FindClip(const std::string& name) const;

    // Builds the node tree into root (which becomes the single root node, or
    // the holder of the roots): objects, mesh renderers, skinned renderers
    // with their bones, and an animator when the model has clips. nodeObjects
    // gets the object of each node.
    void BuildInto(GameObject& root, std::vector<GameObject*>* nodeObjects = nullptr) const;
    // A new object built from the model, named name (the root node's name
    // when empty); copies of it (GameObject::Instantiate) build the same way.
    GameObject* Instantiate(const std::string& name = "", GameObject* parent = nullptr) const;
    std::string RootName() const;
};

// Registers the .glb/.gltf loader with Resources (once).
void RegisterModelLoaders();

}  // namespace Engine

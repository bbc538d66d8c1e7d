#pragma once
// Resources packed with the app (the resources/ folder), by path without
// extension, plus object templates registered by path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"

namespace Engine {

// A loaded resource. Shared: it lives while anyone holds it.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  // file name without extension
    std::string path;  // resource path without extension
};

class TextAsset : public Asset {
public:
    std::string text;
};

// An object template: what Instantiate copies.
class Prefab : public Asset {
public:
    GameObject::Builder builder;
};

struct ResourceRequest : AsyncOperation {
    std::shared_ptr<Asset> asset;
};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& file)>;

    // The loader for a kind of asset, by file extension (".json", ".png").
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }

    static void RegisterPrefab(const std::string& path, GameObject::Builder builder);
    static bool HasPrefab(const std::string& path);
    // Where templates not registered by code come from (data files); the
    // source fills the builder and answers true when it has the path.
    using PrefabSource = std::function<bool(const std::string& path, GameObject::Builder& out)>;
    static void SetPrefabSource(PrefabSource source);

    // Loads (or returns the cached) asset of that kind at the path; null when missing.
    static std::shared_ptr<Asset> Load(const std::string& path, std::type_index type);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path, std::type_index(typeid(T))));
    }
    // Every asset of that kind directly in the folder, ordered by file name.
    static std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& folder, std::type_index type);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAll(folder, std::type_index(typeid(T))))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    // Names (without extension) of the files directly in the folder, ordered.
    static std::vector<std::string> List(const std::string& folder);
    // Completes in a later frame, with progress on the way.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, std::type_index type);
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return LoadAsync(path, std::type_index(typeid(T)));
    }
    // Instantiates a registered template as a root (or under the parent); null when missing.
    static GameObject* Instantiate(const std::string& prefabPath, GameObject* parent = nullptr);

    // Drops cached assets that nobody else holds; completes next frame.
    static AsyncOperationPtr UnloadUnusedAssets();
    static size_t CachedCount();
    // Full file path of a resource with one of the extensions, or "".
    static std::string FindFile(const std::string& path, const std::vector<std::string>& extensions);

    static void Tick();  // advances background loads
    static void Reset();
};

}  // namespace Engine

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

    // A loader in two steps, so that files can be read on other cores:
    // `read` gets the file and may run on any thread (it touches nothing
    // shared and logs nothing); `make` gets what it returned, on the thread
    // that loads, and makes the asset (null when there is none).
    using Reader = std::function<std::shared_ptr<void>(const std::string& file)>;
    using Maker = std::function<std::shared_ptr<Asset>(const std::string& file, std::shared_ptr<void> read)>;
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Reader read, Maker make);
    template <class T, class Read>
    static void RegisterTwoStepLoader(std::vector<std::string> extensions,
                                      std::function<std::shared_ptr<Read>(const std::string& file)> read,
                                      std::function<std::shared_ptr<Asset>(const std::string& file, Read* read)> make) {
        RegisterLoader(
            std::type_index(typeid(T)), std::move(extensions),
            Reader([read = std::move(read)](const std::string& file) -> std::shared_ptr<void> { return read(file); }),
            Maker([make = std::move(make)](const std::string& file, std::shared_ptr<void> done) {
                return make(file, static_cast<Read*>(done.get()));
            }));
    }

    // Starts reading the assets at these paths on other cores (for kinds
    // with a two-step loader; others are left to Load). A later Load or
    // LoadAll of them finds them read, or waits for them. Reads nobody asked
    // for are dropped by UnloadUnusedAssets and Reset.
    static void ReadAhead(const std::vector<std::string>& paths, std::type_index type);
    template <class T>
    static void ReadAhead(const std::vector<std::string>& paths) {
        ReadAhead(paths, std::type_index(typeid(T)));
    }
    // The same for every asset of that kind in the folder and its subfolders.
    static void ReadAheadAll(const std::string& folder, std::type_index type);
    template <class T>
    static void ReadAheadAll(const std::string& folder) {
        ReadAheadAll(folder, std::type_index(typeid(T)));
    }
    // How many reads ahead wait to be asked for.
    static size_t ReadAheadCount();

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
    // Every asset of that kind in the folder and its subfolders, ordered by
    // path; a two-step kind reads them on several cores.
    static std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& folder, std::type_index type);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAll(folder, std::type_index(typeid(T))))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    // Paths (without extension) of the files in the folder and its
    // subfolders, relative to it and ordered.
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

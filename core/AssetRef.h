#pragma once
// References to packed resources by a stable asset id (a GUID string). The id
// resolves to a resource path through PresetsData::ResourcesPath; the asset is
// loaded on demand and, once loaded, registered with the scene loader so that
// the next scene change releases it.
//
// Copies of a reference share its loaded state, like handles to one reference.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/Downloadable.h"
#include "core/IDisposable.h"
#include "core/Singletons.h"
#include "engine/Resources.h"

namespace Engine {
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class CharacterModel;
class TaskGoalPreset;

// How a reference loads its kind of asset. Kinds with a complete engine type
// go straight to the engine's resources; the others are specialised in
// AssetRef.cpp.
template <class T>
struct AssetRefKind {
    static std::shared_ptr<T> Load(const std::string& path) { return Engine::Resources::Load<T>(path); }
    static std::shared_ptr<Engine::ResourceRequest> LoadAsync(const std::string& path) {
        return Engine::Resources::LoadAsync<T>(path);
    }
    static std::shared_ptr<T> FromRequest(const Engine::ResourceRequest& request) {
        return std::dynamic_pointer_cast<T>(request.asset);
    }
};
#define LUMORA_DECLARE_ASSET_REF_KIND(T)                                                       \
    template <>                                                                                \
    struct AssetRefKind<T> {                                                                   \
        static std::shared_ptr<T> Load(const std::string& path);                               \
        static std::shared_ptr<Engine::ResourceRequest> LoadAsync(const std::string& path);    \
        static std::shared_ptr<T> FromRequest(const Engine::ResourceRequest& request);         \
    };
LUMORA_DECLARE_ASSET_REF_KIND(Engine::Sprite)
LUMORA_DECLARE_ASSET_REF_KIND(Engine::Texture2D)
LUMORA_DECLARE_ASSET_REF_KIND(CharacterModel)
#undef LUMORA_DECLARE_ASSET_REF_KIND

// What a reference has loaded; shared by its copies and held by the scene
// loader until the next scene change.
class AssetRefState : public IDisposable {
public:
    std::shared_ptr<void> asset;  // of the reference's kind, or null
    std::shared_ptr<Engine::ResourceRequest> resourceRequest;
    DownloadStatus status = DownloadStatus::None;

    // Forgets the asset (the engine frees it in its next unload of unused assets).
    void Dispose() override;
};

class AssetRefBase {
public:
    std::string Guid;

    // The file name part of the resolved path; "" for an unknown id.
    std::string GetName() const;
    // The resource path of an id, or null when the path table does not know it.
    static const std::string* ResolvePath(const std::string& guid);

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Guid", &AssetRefBase::Guid);
    }

protected:
    float BaseProgress() const;
    // Registers a freshly loaded reference with the scene loader, when there is one.
    static void Register(const std::shared_ptr<AssetRefState>& state);

    std::shared_ptr<AssetRefState> state_ = std::make_shared<AssetRefState>();
};

template <class T>
class AssetRef : public AssetRefBase, public IDownloadableOf<std::shared_ptr<T>>, public IDisposable {
public:
    using Asset = std::shared_ptr<T>;
    using typename IDownloadableOf<Asset>::Callback;

    AssetRef() = default;
    explicit AssetRef(std::string guid) { Guid = std::move(guid); }

    // Synchronous load; null for an unknown id (status unchanged) or when the
    // path holds no asset of this kind (status Success).
    Asset GetAsset() {
        if (state_->asset) return Result();
        const std::string* path = ResolvePath(Guid);
        if (!path) return nullptr;
        state_->asset = AssetRefKind<T>::Load(*path);
        Register(state_);
        state_->status = DownloadStatus::Success;
        return Result();
    }
    // Background load; the callback runs in a later frame (at once when loaded already).
    void GetAssetAsync(std::function<void(Asset)> callback) {
        if (callback)
            Start([callback](DownloadStatus, Asset asset) { callback(std::move(asset)); });
        else
            Start(nullptr);
    }

    // GetAssetAsync whose callback also gets the status at that moment.
    void Load(Callback onComplete) override { Start(std::move(onComplete)); }
    void LoadBase(IDownloadable::BaseCallback onComplete) override {
        if (onComplete)
            Start([onComplete](DownloadStatus s, Asset asset) { onComplete(s, std::any(std::move(asset))); });
        else
            Start(nullptr);
    }
    Asset Result() const override { return std::static_pointer_cast<T>(state_->asset); }
    std::any ResultBase() const override { return Result(); }
    DownloadStatus Status() const override { return state_->status; }
    float Progress() const override { return BaseProgress(); }
    void Dispose() override { state_->Dispose(); }

private:
    void Start(Callback callback) {
        auto& s = *state_;
        s.status = DownloadStatus::InProgress;
        if (s.asset) {
            s.status = DownloadStatus::Success;
            if (callback) callback(s.status, Result());
            return;
        }
        const std::string* path = ResolvePath(Guid);
        if (!path) {
            s.status = DownloadStatus::Error;
            if (callback) callback(s.status, nullptr);
            return;
        }
        auto request = AssetRefKind<T>::LoadAsync(*path);
        s.resourceRequest = request;
        // Weak: the request must not keep a forgotten reference alive.
        std::weak_ptr<AssetRefState> weak = state_;
        request->OnCompleted([weak, callback](Engine::AsyncOperation& op) {
            auto state = weak.lock();
            if (!state) return;
            Asset loaded = AssetRefKind<T>::FromRequest(static_cast<Engine::ResourceRequest&>(op));
            state->asset = loaded;
            Register(state);
            state->status = DownloadStatus::Success;
            state->resourceRequest = nullptr;
            if (callback) callback(state->status, loaded);
        });
    }
};

class SpriteRef : public AssetRef<Engine::Sprite> {
public:
    using AssetRef::AssetRef;
};
class PrefabRef : public AssetRef<Engine::Prefab> {
public:
    using AssetRef::AssetRef;
};
class TextureRef : public AssetRef<Engine::Texture2D> {
public:
    using AssetRef::AssetRef;
};
class CharacterModelRef : public AssetRef<CharacterModel> {
public:
    using AssetRef::AssetRef;
};

// Makes a copy of a loaded object template; a missing template (a PrefabRef
// whose path held none) makes nothing and returns null.
Engine::GameObject* InstantiateTemplate(const std::shared_ptr<Engine::Prefab>& prefab,
                                        Engine::GameObject* parent = nullptr);

// Releases the engine's unused assets at most once a frame, however many
// references were disposed in it.
class AssetRefLoader : public Core::DontDestroyMonoSingleton<AssetRefLoader> {
public:
    void UnloadUnusedAssets() { isClear = true; }
    // Engine-wide unloads started so far.
    int UnloadCount() const { return unloadCount; }

protected:
    void OnUpdate() override;

private:
    bool isClear = false;
    int unloadCount = 0;
};

// A preset by integer id among the presets loaded at start-up.
class PresetRef {
public:
    int ID = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("ID", &PresetRef::ID);
    }
};

class TaskGoalPresetRef : public PresetRef {
public:
    // The goal in PresetsData::TaskGoalByID under ID, or null.
    std::shared_ptr<TaskGoalPreset> GetAsset() const;
};

}  // namespace Project::App

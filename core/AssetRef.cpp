/*
 * Holds the parts of asset references that do not depend on the asset's type. A GUID is turned
 * into a resource path through the table in PresetsData, the matching AssetRefKind loads that
 * path, and Register hands the loaded state to the scene loader. Disposing a state drops its asset
 * and raises a flag in AssetRefLoader, whose next update asks the engine to free what is no longer
 * used.
 */
#include "core/AssetRef.h"

#include "engine/render/Texture.h"

#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "world/TaskGoalPreset.h"

namespace Project::App {

// Every copy of the reference shares this state, so all of them lose the asset together. A later
// GetAsset loads it again.
void AssetRefState::Dispose() {
    status = DownloadStatus::None;
    asset = nullptr;
    if (AssetRefLoader::IsAlive()) AssetRefLoader::Instance()->UnloadUnusedAssets();
}

// The result points into the table itself, so use it at once and do not keep it across a reload of
// the presets.
const std::string* AssetRefBase::ResolvePath(const std::string& guid) {
    if (!PresetsData::IsAlive()) return nullptr;
    const auto& table = PresetsData::Instance()->ResourcesPath;
    if (!table) return nullptr;
    auto it = table->ByGuid.find(guid);
    return it == table->ByGuid.end() ? nullptr : &it->second;
}

std::string AssetRefBase::GetName() const {
    const std::string* path = ResolvePath(Guid);
    if (!path) return "";
    // For example "ui/icons/bow" gives "bow", and a path without a slash is returned whole.
    size_t slash = path->rfind('/');
    return slash == std::string::npos ? *path : path->substr(slash + 1);
}

float AssetRefBase::BaseProgress() const {
    const auto& s = *state_;
    // A failed load also reports 1, so a wait for full progress does not hang on it.
    if (s.status == DownloadStatus::Success || s.status == DownloadStatus::Error) return 1;
    // Scaled so that 1 is left for a settled status: a request at 0.5 shows 0.495, and a finished
    // one shows 0.99 until its completion handler has stored the asset.
    if (s.resourceRequest) return s.resourceRequest->progress * 0.99f;
    return 0;
}

void AssetRefBase::Register(const std::shared_ptr<AssetRefState>& state) {
    AssetRefLoader::Instance();  // made on first use, so that disposals can unload
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->RegisterCache(state);
}

// Pictures load through the engine's picture loaders; the fairy model has no
// engine asset kind yet: its paths resolve, but the load finds nothing of the
// kind (Success with null), as for any path that holds no such asset.
namespace {
std::shared_ptr<Engine::ResourceRequest> NothingOfThisKind(const std::string& path) {
    // A background request that finishes in a later frame like any other;
    // FromRequest below ignores what it finds.
    return Engine::Resources::LoadAsync<Engine::TextAsset>(path);
}
}  // namespace

std::shared_ptr<Engine::Sprite> AssetRefKind<Engine::Sprite>::Load(const std::string& path) {
    return Engine::Resources::Load<Engine::Sprite>(path);
}
std::shared_ptr<Engine::ResourceRequest> AssetRefKind<Engine::Sprite>::LoadAsync(const std::string& path) {
    return Engine::Resources::LoadAsync<Engine::Sprite>(path);
}
std::shared_ptr<Engine::Sprite> AssetRefKind<Engine::Sprite>::FromRequest(const Engine::ResourceRequest& request) {
    // The cast gives null when the path holds another kind of asset, which the reference then
    // reports as Success with no asset.
    return std::dynamic_pointer_cast<Engine::Sprite>(request.asset);
}

std::shared_ptr<Engine::Texture2D> AssetRefKind<Engine::Texture2D>::Load(const std::string& path) {
    return Engine::Resources::Load<Engine::Texture2D>(path);
}
std::shared_ptr<Engine::ResourceRequest> AssetRefKind<Engine::Texture2D>::LoadAsync(const std::string& path) {
    return Engine::Resources::LoadAsync<Engine::Texture2D>(path);
}
std::shared_ptr<Engine::Texture2D> AssetRefKind<Engine::Texture2D>::FromRequest(const Engine::ResourceRequest& request) {
    return std::dynamic_pointer_cast<Engine::Texture2D>(request.asset);
}

std::shared_ptr<CharacterModel> AssetRefKind<CharacterModel>::Load(const std::string&) { return nullptr; }
// AssetRef attaches its completion handler to the returned request without a null test, so even a
// kind that cannot load must return a real one.
std::shared_ptr<Engine::ResourceRequest> AssetRefKind<CharacterModel>::LoadAsync(const std::string& path) {
    return NothingOfThisKind(path);
}
std::shared_ptr<CharacterModel> AssetRefKind<CharacterModel>::FromRequest(const Engine::ResourceRequest&) {
    return nullptr;
}

Engine::GameObject* InstantiateTemplate(const std::shared_ptr<Engine::Prefab>& prefab, Engine::GameObject* parent) {
    if (!prefab || !prefab->builder) return nullptr;
    return Engine::GameObject::Build(prefab->name + "(Clone)", prefab->builder, parent);
}

void AssetRefLoader::OnUpdate() {
    if (!isClear) return;
    // Lowered before the unload, so that a disposal made during it is kept for the next frame.
    isClear = false;
    ++unloadCount;
    Engine::Resources::UnloadUnusedAssets();
}

std::shared_ptr<TaskGoalPreset> TaskGoalPresetRef::GetAsset() const {
    if (!PresetsData::IsAlive()) return nullptr;
    const auto& table = PresetsData::Instance()->TaskGoalByID;
    auto it = table.find(ID);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace Project::App

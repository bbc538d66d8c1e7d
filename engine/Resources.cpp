#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

struct PendingRequest {
    std::shared_ptr<ResourceRequest> request;
    std::string path;
    std::type_index type;
    int frames = 0;
};

struct ResState {
    std::map<std::type_index, LoaderEntry> loaders;
    std::map<std::string, GameObject::Builder> prefabs;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
    std::vector<PendingRequest> pending;
    std::vector<AsyncOperationPtr> unloads;
    Resources::PrefabSource prefabSource;
    std::map<std::string, GameObject::Builder> dataPrefabs;  // made by the source; forgotten on Reset
    bool defaultsRegistered = false;
};

ResState& S() {
    static ResState s;
    return s;
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void RegisterDefaults() {
    auto& s = S();
    if (s.defaultsRegistered) return;
    s.defaultsRegistered = true;
    LoaderEntry text;
    text.extensions = {".json", ".txt", ".csv", ".bytes", ".xml", ".tsv"};
    text.loader = [](const std::string& file) -> std::shared_ptr<Asset> {
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        auto a = std::make_shared<TextAsset>();
        a->text = ReadFile(file);
        return a;
    };
    s.loaders.emplace(std::type_index(typeid(TextAsset)), std::move(text));
    RegisterAudioAssetKinds();
}

// Path inside the resources folder only: no "..", no absolute paths.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    fs::path p(path);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

// A registered template, or one the data source can make (kept until Reset).
const GameObject::Builder* FindPrefab(const std::string& path) {
    auto& s = S();
    if (auto it = s.prefabs.find(path); it != s.prefabs.end()) return &it->second;
    if (auto it = s.dataPrefabs.find(path); it != s.dataPrefabs.end()) return &it->second;
    if (!s.prefabSource || !SafeRelative(path)) return nullptr;
    GameObject::Builder b;
    if (!s.prefabSource(path, b) || !b) return nullptr;
    return &(s.dataPrefabs[path] = std::move(b));
}

}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    RegisterDefaults();
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

void Resources::RegisterPrefab(const std::string& path, GameObject::Builder builder) {
    S().prefabs[path] = std::move(builder);
}

bool Resources::HasPrefab(const std::string& path) { return FindPrefab(path) != nullptr; }

void Resources::SetPrefabSource(PrefabSource source) { S().prefabSource = std::move(source); }

std::string Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return "";
    fs::path base = fs::path(Application::resourcesPath()) / path;
    for (auto& ext : extensions) {
        fs::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

std::shared_ptr<Asset> Resources::Load(const std::string& path, std::type_index type) {
    RegisterDefaults();
    auto& s = S();
    auto key = std::make_pair(path, type);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (type == std::type_index(typeid(Prefab))) {
        const GameObject::Builder* b = FindPrefab(path);
        if (!b) return nullptr;
        auto p = std::make_shared<Prefab>();
        p->builder = *b;
        p->name = StemOf(path);
        p->path = path;
        s.cache[key] = p;
        return p;
    }
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) {
        Log::Error("No loader for the kind of resource asked at " + path);
        return nullptr;
    }
    std::string file = FindFile(path, lit->second.extensions);
    if (file.empty()) return nullptr;
    std::shared_ptr<Asset> a;
    try {
        a = lit->second.loader(file);
    } catch (const std::exception& e) {
        Log::Error("Cannot load resource " + path + ": " + e.what());
        return nullptr;
    }
    if (!a) return nullptr;
    a->name = StemOf(path);
    a->path = path;
    s.cache[key] = a;
    return a;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !SafeRelative(folder)) return out;
    fs::path dir = fs::path(Application::resourcesPath()) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        if (it->path().filename().string().rfind('.', 0) == 0) continue;  // hidden files
        fs::path rel = fs::relative(it->path(), dir);
        rel.replace_extension();
        files.push_back(rel.generic_string());
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(const std::string& folder, std::type_index type) {
    std::vector<std::shared_ptr<Asset>> out;
    for (auto& rel : List(folder)) {
        std::string path = folder.empty() ? rel : folder + "/" + rel;
        if (auto a = Load(path, type)) out.push_back(a);
    }
    return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path, std::type_index type) {
    auto req = std::make_shared<ResourceRequest>();
    S().pending.push_back({req, path, type, 0});
    return req;
}

GameObject* Resources::Instantiate(const std::string& prefabPath, GameObject* parent) {
    const GameObject::Builder* b = FindPrefab(prefabPath);
    if (!b) {
        Log::Error("No object template at " + prefabPath);
        return nullptr;
    }
    // A copy: the builder may be replaced while it runs.
    GameObject::Builder builder = *b;
    return GameObject::Build(StemOf(prefabPath) + "(Clone)", builder, parent);
}

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    S().unloads.push_back(op);
    return op;
}

size_t Resources::CachedCount() { return S().cache.size(); }

void Resources::Tick() {
    auto& s = S();
    if (!s.unloads.empty()) {
        // Only the cache holds these: nothing shows or uses them any more.
        for (auto it = s.cache.begin(); it != s.cache.end();) {
            if (it->second.use_count() == 1) it = s.cache.erase(it);
            else ++it;
        }
        auto ops = std::move(s.unloads);
        s.unloads.clear();
        for (auto& op : ops) op->Complete();
    }
    // Background loads: half way on their first frame, done on the second.
    auto pending = std::move(s.pending);
    s.pending.clear();
    for (auto& p : pending) {
        p.frames++;
        if (p.frames < 2) {
            p.request->progress = 0.5f;
            s.pending.push_back(p);
            continue;
        }
        p.request->asset = Load(p.path, p.type);
        p.request->Complete();
    }
}

void Resources::Reset() {
    auto& s = S();
    s.cache.clear();
    s.dataPrefabs.clear();
    s.pending.clear();
    s.unloads.clear();
}

}  // namespace Engine

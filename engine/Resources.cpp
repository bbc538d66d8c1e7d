#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Workers.h"
#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;  // one step, or
    Resources::Reader reader;  // two
    Resources::Maker maker;
    uint64_t generation = 0;  // tells a read ahead by a replaced loader
};

// What a read on another core gives; written by its job only.
struct ReadResult {
    std::shared_ptr<void> value;
    std::exception_ptr error;
};

// A file being read (or read) on another core for a later Load.
struct AheadRead {
    std::string file;
    uint64_t generation = 0;
    Workers::JobPtr job;
    std::shared_ptr<ReadResult> result;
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
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<AheadRead>> ahead;
    uint64_t loaderGenerations = 0;
    bool defaultsRegistered = false;
};

ResState& S() {
    static ResState s;
    return s;
}

// The whole file, or nothing when it cannot be opened; one open and one read.
std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string text;
    auto size = in.tellg();
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    }
    return text;
}

void RegisterDefaults() {
    auto& s = S();
    if (s.defaultsRegistered) return;
    s.defaultsRegistered = true;
    LoaderEntry text;
    text.extensions = {".json", ".txt", ".csv", ".bytes", ".xml", ".tsv"};
    text.loader = [](const std::string& file) -> std::shared_ptr<Asset> {
        auto content = ReadFile(file);
        if (!content) return nullptr;
        auto a = std::make_shared<TextAsset>();
        a->text = std::move(*content);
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
    auto& s = S();
    LoaderEntry entry;
    entry.extensions = std::move(extensions);
    entry.loader = std::move(loader);
    entry.generation = ++s.loaderGenerations;
    s.loaders[type] = std::move(entry);
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Reader read, Maker make) {
    RegisterDefaults();
    auto& s = S();
    LoaderEntry entry;
    entry.extensions = std::move(extensions);
    entry.reader = std::move(read);
    entry.maker = std::move(make);
    entry.generation = ++s.loaderGenerations;
    s.loaders[type] = std::move(entry);
}

void Resources::ReadAhead(const std::vector<std::string>& paths, std::type_index type) {
    RegisterDefaults();
    auto& s = S();
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end() || !lit->second.reader) return;
    for (const auto& path : paths) {
        auto key = std::make_pair(path, type);
        if (s.cache.count(key) || s.ahead.count(key)) continue;
        std::string file = FindFile(path, lit->second.extensions);
        if (file.empty()) continue;
        auto read = std::make_shared<AheadRead>();
        read->file = file;
        read->generation = lit->second.generation;
        read->result = std::make_shared<ReadResult>();
        // The job holds its own copies: the entry may be dropped, or the
        // loader replaced, while it runs.
        read->job = Workers::Run([result = read->result, file, reader = lit->second.reader] {
            try {
                result->value = reader(file);
            } catch (...) {
                result->error = std::current_exception();
            }
        });
        s.ahead.emplace(std::move(key), std::move(read));
    }
}

void Resources::ReadAheadAll(const std::string& folder, std::type_index type) {
    std::vector<std::string> paths;
    for (auto& rel : List(folder)) paths.push_back(folder.empty() ? rel : folder + "/" + rel);
    ReadAhead(paths, type);
}

size_t Resources::ReadAheadCount() { return S().ahead.size(); }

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
    const LoaderEntry& entry = lit->second;
    std::shared_ptr<AheadRead> read;
    if (auto ait = s.ahead.find(key); ait != s.ahead.end()) {
        read = std::move(ait->second);
        s.ahead.erase(ait);
        Workers::Wait(read->job);
        if (read->generation != entry.generation) read.reset();  // read by a loader replaced since
    }
    std::string file = read ? read->file : FindFile(path, entry.extensions);
    if (file.empty()) return nullptr;
    std::shared_ptr<Asset> a;
    try {
        if (read) {
            if (read->result->error) std::rethrow_exception(read->result->error);
            a = entry.maker(file, std::move(read->result->value));
        } else if (entry.reader) {
            a = entry.maker(file, entry.reader(file));
        } else {
            a = entry.loader(file);
        }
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
        // The iterator's paths begin with dir itself: a lexical cut is exact
        // and, unlike fs::relative, asks the disk nothing.
        fs::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        files.push_back(rel.generic_string());
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(const std::string& folder, std::type_index type) {
    std::vector<std::string> paths;
    for (auto& rel : List(folder)) paths.push_back(folder.empty() ? rel : folder + "/" + rel);
    // Read on other cores while this thread makes the assets in order.
    ReadAhead(paths, type);
    std::vector<std::shared_ptr<Asset>> out;
    for (auto& path : paths)
        if (auto a = Load(path, type)) out.push_back(a);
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
        s.ahead.clear();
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
    s.ahead.clear();
    s.pending.clear();
    s.unloads.clear();
}

}  // namespace Engine

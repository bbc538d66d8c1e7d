#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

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

// Where the last part of the path begins, and where its extension does
// (the size when it has none), as std::filesystem cuts them: a leading dot
// starts no extension. Cut as strings: they are asked for hundreds of files.
struct NameCut {
    size_t name, extension;
};
NameCut CutName(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > name;
    return {name, hasExtension ? dot : path.size()};
}

// A file of the resources folder: its resource path and its file.
struct ListedFile {
    std::string path;
    std::string file;
    std::string_view extension() const { return std::string_view(file).substr(CutName(file).extension); }
};

// A folder being listed and read on other cores: its job lists the folder
// and queues a read for each file.
struct FolderRead {
    std::vector<ListedFile> listed;
    std::vector<std::pair<std::string, std::shared_ptr<AheadRead>>> reads;  // by resource path
};
struct AheadFolder {
    uint64_t generation = 0;
    Workers::JobPtr job;
    std::shared_ptr<FolderRead> result;  // written by the job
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
    std::map<std::pair<std::string, std::type_index>, AheadFolder> aheadFolders;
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

// The last part of the path without its extension, as std::filesystem's
// stem() gives it (cut as a string: it is asked for every asset loaded).
std::string StemOf(const std::string& path) {
    const NameCut cut = CutName(path);
    const std::string name = path.substr(cut.name);
    if (name == "." || name == "..") return name;
    return path.substr(cut.name, cut.extension - cut.name);
}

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

namespace {
// Registers (or replaces) the loader of a kind; a new generation each time.
void StoreLoader(std::type_index type, LoaderEntry entry) {
    RegisterDefaults();
    auto& s = S();
    entry.generation = ++s.loaderGenerations;
    s.loaders[type] = std::move(entry);
}
}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    StoreLoader(type, LoaderEntry{std::move(extensions), std::move(loader), nullptr, nullptr});
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Reader read, Maker make) {
    StoreLoader(type, LoaderEntry{std::move(extensions), nullptr, std::move(read), std::move(make)});
}

namespace {
// Every file in the folder and its subfolders (hidden ones aside), ordered
// by path; nothing for an unsafe or missing folder. Asks the disk only for
// the folders' listings, and cuts names as strings: there are hundreds.
// Runs on any thread: `root` is the resources folder.
std::vector<ListedFile> ListFiles(const std::string& root, const std::string& folder) {
    std::vector<ListedFile> out;
    if (!folder.empty() && !SafeRelative(folder)) return out;
    const fs::path dir = fs::path(root) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    const std::string prefix = folder.empty() ? "" : folder + "/";
    // The iterator's paths begin with dir itself and a separator.
    const std::string& base = dir.native();
    const size_t start = base.size() + (base.empty() || base.back() == '/' ? 0 : 1);
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string& file = it->path().native();
        if (file.size() <= start) continue;
        const NameCut cut = CutName(file);
        if (file[cut.name] == '.') continue;  // hidden files
        out.push_back({prefix + file.substr(start, cut.extension - start), file});
    }
    std::sort(out.begin(), out.end(), [](const ListedFile& a, const ListedFile& b) { return a.path < b.path; });
    return out;
}

// The files of the listing a loader with these extensions reads: for each
// path the file with the first of them, as FindFile picks it.
std::vector<std::pair<std::string, std::string>> FilesFor(const std::vector<ListedFile>& listed,
                                                          const std::vector<std::string>& extensions) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < listed.size();) {
        size_t end = i;
        while (end < listed.size() && listed[end].path == listed[i].path) ++end;
        for (const auto& ext : extensions) {
            auto it = std::find_if(listed.begin() + static_cast<std::ptrdiff_t>(i),
                                   listed.begin() + static_cast<std::ptrdiff_t>(end),
                                   [&](const ListedFile& f) { return f.extension() == ext; });
            if (it != listed.begin() + static_cast<std::ptrdiff_t>(end)) {
                out.emplace_back(it->path, it->file);
                break;
            }
        }
        i = end;
    }
    return out;
}

// Reads of the files (resource path, file) on other cores. Any thread: it
// touches no shared state.
std::vector<std::pair<std::string, std::shared_ptr<AheadRead>>> StartReads(
    const std::vector<std::pair<std::string, std::string>>& files, const Resources::Reader& reader,
    uint64_t generation) {
    std::vector<std::pair<std::string, std::shared_ptr<AheadRead>>> reads;
    std::vector<std::function<void()>> work;
    for (const auto& [path, file] : files) {
        auto read = std::make_shared<AheadRead>();
        read->file = file;
        read->generation = generation;
        read->result = std::make_shared<ReadResult>();
        // The job holds its own copies: the entry may be dropped, or the
        // loader replaced, while it runs.
        work.push_back([result = read->result, file = file, reader] {
            try {
                result->value = reader(file);
            } catch (...) {
                result->error = std::current_exception();
            }
        });
        reads.emplace_back(path, std::move(read));
    }
    auto jobs = Workers::RunAll(std::move(work));
    for (size_t i = 0; i < reads.size(); ++i) reads[i].second->job = std::move(jobs[i]);
    return reads;
}

void KeepReads(std::vector<std::pair<std::string, std::shared_ptr<AheadRead>>>& reads, std::type_index type) {
    auto& s = S();
    for (auto& [path, read] : reads) {
        auto key = std::make_pair(path, type);
        if (!s.cache.count(key)) s.ahead.emplace(std::move(key), std::move(read));
    }
}

bool LoadedOrRead(const std::string& path, std::type_index type) {
    auto& s = S();
    auto key = std::make_pair(path, type);
    return s.cache.count(key) || s.ahead.count(key);
}

// Starts reading those of the files (resource path, file) whose assets are
// neither loaded nor being read.
void ReadUnread(std::vector<std::pair<std::string, std::string>> files, std::type_index type, const LoaderEntry& loader) {
    std::erase_if(files, [&](const auto& f) { return LoadedOrRead(f.first, type); });
    auto reads = StartReads(files, loader.reader, loader.generation);
    KeepReads(reads, type);
}

const LoaderEntry* TwoStepLoader(std::type_index type) {
    RegisterDefaults();
    auto& s = S();
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end() || !lit->second.reader) return nullptr;
    return &lit->second;
}

// Takes over the reads of a folder read ahead (waiting for its listing);
// null when the folder was not read ahead for that kind.
std::shared_ptr<FolderRead> ClaimFolder(std::map<std::pair<std::string, std::type_index>, AheadFolder>::iterator it) {
    auto& s = S();
    AheadFolder folder = std::move(it->second);
    const std::type_index type = it->first.second;
    s.aheadFolders.erase(it);
    Workers::Wait(folder.job);
    const LoaderEntry* loader = TwoStepLoader(type);
    if (!loader || loader->generation != folder.generation) return nullptr;  // replaced since
    KeepReads(folder.result->reads, type);
    return folder.result;
}

// Claims every folder read ahead for the kind that holds the path.
void ClaimFoldersHolding(const std::string& path, std::type_index type) {
    auto& s = S();
    for (auto it = s.aheadFolders.begin(); it != s.aheadFolders.end();) {
        const std::string& folder = it->first.first;
        const bool holds = it->first.second == type &&
                           (folder.empty() || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                                               path[folder.size()] == '/'));
        if (!holds) {
            ++it;
            continue;
        }
        auto next = std::next(it);
        ClaimFolder(it);
        it = next;
    }
}
}  // namespace

void Resources::ReadAhead(const std::vector<std::string>& paths, std::type_index type) {
    const LoaderEntry* loader = TwoStepLoader(type);
    if (!loader) return;
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& path : paths) {
        if (LoadedOrRead(path, type)) continue;  // not even looked for
        std::string file = FindFile(path, loader->extensions);
        if (!file.empty()) files.emplace_back(path, std::move(file));
    }
    ReadUnread(std::move(files), type, *loader);
}

void Resources::ReadAheadAll(const std::string& folder, std::type_index type) {
    const LoaderEntry* loader = TwoStepLoader(type);
    if (!loader) return;
    auto key = std::make_pair(folder, type);
    auto& s = S();
    if (s.aheadFolders.count(key)) return;
    // Even the listing happens on another core; the first Load or LoadAll
    // inside the folder waits for it.
    AheadFolder ahead;
    ahead.generation = loader->generation;
    ahead.result = std::make_shared<FolderRead>();
    ahead.job = Workers::Run([result = ahead.result, root = Application::resourcesPath(), folder,
                              extensions = loader->extensions, reader = loader->reader,
                              generation = loader->generation] {
        result->listed = ListFiles(root, folder);
        result->reads = StartReads(FilesFor(result->listed, extensions), reader, generation);
    });
    s.aheadFolders.emplace(std::move(key), std::move(ahead));
}

size_t Resources::ReadAheadCount() {
    auto& s = S();
    while (!s.aheadFolders.empty()) ClaimFolder(s.aheadFolders.begin());
    return s.ahead.size();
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
    const LoaderEntry& entry = lit->second;
    std::shared_ptr<AheadRead> read;
    if (!s.aheadFolders.empty() && !s.ahead.count(key)) ClaimFoldersHolding(path, type);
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
    const size_t prefix = folder.empty() ? 0 : folder.size() + 1;
    for (auto& f : ListFiles(Application::resourcesPath(), folder)) {
        std::string rel = f.path.substr(prefix);
        if (out.empty() || out.back() != rel) out.push_back(std::move(rel));
    }
    return out;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(const std::string& folder, std::type_index type) {
    auto& s = S();
    std::shared_ptr<FolderRead> ahead;
    if (auto it = s.aheadFolders.find(std::make_pair(folder, type)); it != s.aheadFolders.end()) ahead = ClaimFolder(it);
    std::vector<ListedFile> listed = ahead ? std::move(ahead->listed) : ListFiles(Application::resourcesPath(), folder);
    // Read on other cores while this thread makes the assets in order.
    if (!ahead)
        if (const LoaderEntry* loader = TwoStepLoader(type)) ReadUnread(FilesFor(listed, loader->extensions), type, *loader);
    std::vector<std::shared_ptr<Asset>> out;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0 && listed[i].path == listed[i - 1].path) continue;
        if (auto a = Load(listed[i].path, type)) out.push_back(a);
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
        s.ahead.clear();
        s.aheadFolders.clear();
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
    s.aheadFolders.clear();
    s.pending.clear();
    s.unloads.clear();
}

}  // namespace Engine

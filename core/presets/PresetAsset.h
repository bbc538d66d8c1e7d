#pragma once
// Preset assets: JSON files under resources/Presets/..., one asset per file,
// the file name (without extension) being the asset name. A preset class
// derives from Engine::Asset, declares its JSON members (backend/Json.h) and
// `static constexpr bool JsonAsset = true;`, and is loaded through
// PresetAssets::Load/LoadAll, which parse each file once and share the object.
//
// A preset that refers to another preset asset holds a PresetLink<T>, written
// in the file as the other asset's resource path ("Presets/Clothes/Quilla 1").
#include <memory>
#include <string>
#include <vector>

#include "backend/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Project::App {

// Makes the object a preset file describes; specialise for class families
// whose files name their class.
template <class T>
struct PresetFactory {
    static std::shared_ptr<T> Create(const Utils::JsonValue& document) {
        auto preset = std::make_shared<T>();
        Utils::JSON::PopulateFromValue(document, *preset);
        return preset;
    }
};

namespace PresetAssets {

// The preset file being read (empty outside a read), for messages about what it refers to.
const std::string& CurrentFile();

namespace detail {
class FileScope {
public:
    // `file` must outlive the scope.
    explicit FileScope(const std::string& file);
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

private:
    const std::string* previous_;
};
void LogUnopened(const std::string& file);
void LogUnreadable(const std::string& file, const std::string& reason);
}  // namespace detail

namespace detail {
// A preset file read and parsed, on any thread; made into its preset by Make.
struct ParsedFile {
    bool opened = false;
    std::string error;  // why the text is not JSON; empty when it is
    Utils::JsonValue document;
};
std::shared_ptr<ParsedFile> ReadAndParse(const std::string& file);
}  // namespace detail

// Makes the preset a parsed file describes; a file that could not be read,
// or is not valid JSON for T, is logged with its path.
template <class T>
std::shared_ptr<Engine::Asset> Make(const std::string& file, detail::ParsedFile* parsed) {
    detail::FileScope scope(file);
    if (!parsed || !parsed->opened) {
        detail::LogUnopened(file);
        return nullptr;
    }
    if (!parsed->error.empty()) {
        detail::LogUnreadable(file, parsed->error);
        return nullptr;
    }
    try {
        return PresetFactory<T>::Create(parsed->document);
    } catch (const std::exception& e) {
        detail::LogUnreadable(file, e.what());
        return nullptr;
    }
}

template <class T>
void EnsureLoader() {
    static const bool registered = [] {
        // Two steps: LoadAll and ReadAhead read and parse the files on other cores.
        Engine::Resources::RegisterTwoStepLoader<T, detail::ParsedFile>({".json"}, &detail::ReadAndParse, &Make<T>);
        return true;
    }();
    (void)registered;
}

// Starts reading these presets on other cores (see Engine::Resources::ReadAhead).
template <class T>
void ReadAhead(const std::vector<std::string>& paths) {
    EnsureLoader<T>();
    Engine::Resources::ReadAhead<T>(paths);
}

// Starts reading every preset of the folder on other cores (see
// Engine::Resources::ReadAhead); LoadAll then finds them parsed.
template <class T>
void ReadAheadAll(const std::string& folder) {
    EnsureLoader<T>();
    Engine::Resources::ReadAheadAll<T>(folder);
}

// The preset at the path, or null when there is none (or it cannot be read).
template <class T>
std::shared_ptr<T> Load(const std::string& path) {
    EnsureLoader<T>();
    return Engine::Resources::Load<T>(path);
}

// The same, logged as an error when missing: for assets the app needs.
template <class T>
std::shared_ptr<T> Require(const std::string& path) {
    auto preset = Load<T>(path);
    if (!preset) Engine::Log::Error("Preset asset " + path + " is missing or unreadable");
    return preset;
}

// Every preset in the folder and its subfolders, ordered by path.
template <class T>
std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    EnsureLoader<T>();
    return Engine::Resources::LoadAll<T>(folder);
}

// A plain JSON class (not an Engine::Asset) read from a packed text resource.
template <class T>
std::shared_ptr<T> LoadPlain(const std::string& path) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) return nullptr;
    try {
        return std::make_shared<T>(Utils::JSON::Read<T>(asset->text));
    } catch (const std::exception& e) {
        detail::LogUnreadable(Engine::Resources::FindFile(path, {".json"}), e.what());
        return nullptr;
    }
}

}  // namespace PresetAssets

// A preset's reference to another preset asset, by resource path.
template <class T>
class PresetLink {
public:
    PresetLink() = default;
    PresetLink(std::string path, std::shared_ptr<T> preset) : path_(std::move(path)), preset_(std::move(preset)) {}

    T* get() const { return preset_.get(); }
    T* operator->() const { return preset_.get(); }
    T& operator*() const { return *preset_; }
    explicit operator bool() const { return preset_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return preset_; }
    const std::string& Path() const { return path_; }

    // Loads the preset at the path; a path with no preset is logged against
    // the file being read and leaves the link empty.
    static PresetLink Resolve(std::string path) {
        auto preset = PresetAssets::Load<T>(path);
        if (!preset) {
            const std::string& from = PresetAssets::CurrentFile();
            Engine::Log::Error("Preset " + (from.empty() ? std::string("data") : from) + " refers to " + path +
                               ", which is missing or unreadable");
        }
        return PresetLink(std::move(path), std::move(preset));
    }

private:
    std::string path_;
    std::shared_ptr<T> preset_;
};

}  // namespace Project::App

template <class T>
struct Project::Utils::JsonAdapter<Project::App::PresetLink<T>> {
    static void Write(const Project::App::PresetLink<T>& link, JsonValue& out) {
        if (link.Path().empty())
            out = nullptr;
        else
            out = link.Path();
    }
    static void Read(const JsonValue& in, Project::App::PresetLink<T>& link) {
        if (in.is_null()) {
            link = {};
            return;
        }
        std::string path;
        detail::ReadString(in, path);
        link = Project::App::PresetLink<T>::Resolve(std::move(path));
    }
};

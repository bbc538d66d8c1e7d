#pragma once
// A scene asset by its path: folders separated by "/", then the scene's name
// and the scene-file extension. The loader and the scene table match scenes
// by the name alone.
#include <string>

#include "backend/Json.h"

namespace Project::App {

class SceneReference {
public:
    static constexpr const char* Extension = ".scene";

    SceneReference() = default;
    explicit SceneReference(std::string path) : scenePath(std::move(path)) {}

    const std::string& ScenePath() const { return scenePath; }
    // The last part of the path with every occurrence of the extension removed.
    std::string SceneName() const {
        size_t slash = scenePath.rfind('/');
        std::string name = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
        const std::string ext = Extension;
        std::string out;
        size_t from = 0;
        for (size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, from)) {
            out.append(name, from, at - from);
            from = at + ext.size();
        }
        out.append(name, from, std::string::npos);
        return out;
    }

private:
    friend struct Utils::JsonAdapter<SceneReference>;
    std::string scenePath;
};

}  // namespace Project::App

// In a preset the reference is just its path.
template <>
struct Project::Utils::JsonAdapter<Project::App::SceneReference> {
    static void Write(const Project::App::SceneReference& r, JsonValue& out) { out = r.scenePath; }
    static void Read(const JsonValue& in, Project::App::SceneReference& r) { detail::ReadString(in, r.scenePath); }
};

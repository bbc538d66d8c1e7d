#pragma once
// One downloaded find-the-differences level, as kept for offline play.
// Until the game's own level fields are declared, the stored level is carried
// whole, so that loading and saving never drop any of it.
#include "backend/Json.h"

namespace Project::App {

class FindDifferencesWebPreset {
public:
    Utils::JsonValue Document = Utils::JsonValue::object();

    // Rebuilds the level's downloadable pictures after it has been read back;
    // the pictures come with the web images of the game.
    void FillDownloadableList() {}
};

}  // namespace Project::App

template <>
struct Project::Utils::JsonAdapter<Project::App::FindDifferencesWebPreset> {
    static void Write(const Project::App::FindDifferencesWebPreset& level, JsonValue& out) { out = level.Document; }
    static void Read(const JsonValue& in, Project::App::FindDifferencesWebPreset& level) {
        if (!in.is_object()) detail::FailKind("an object", in);
        level.Document = in;
    }
};

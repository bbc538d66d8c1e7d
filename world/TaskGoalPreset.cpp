#include "world/TaskGoalPreset.h"

namespace Project::App {

namespace {
template <class T>
std::shared_ptr<TaskGoalPreset> Make(const Utils::JsonValue& document) {
    auto preset = std::make_shared<T>();
    Utils::JSON::PopulateFromValue(document, *preset);
    return preset;
}
}  // namespace

std::shared_ptr<TaskGoalPreset> PresetFactory<TaskGoalPreset>::Create(const Utils::JsonValue& document) {
    std::string kind;
    if (document.is_object())
        if (auto it = document.find("Class"); it != document.end()) {
            if (!it->is_string()) throw Utils::JsonError("Class: expected the name of a goal class");
            kind = it->get<std::string>();
        }
    if (kind.empty() || kind == "TaskGoalPreset") return Make<TaskGoalPreset>(document);
    if (kind == "TaskGoalMiniGamePreset") return Make<TaskGoalMiniGamePreset>(document);
    if (kind == "TaskGoalDobblePreset") return Make<TaskGoalDobblePreset>(document);
    if (kind == "TaskGoalFairyGamePreset") return Make<TaskGoalFairyGamePreset>(document);
    throw Utils::JsonError("Class: \"" + kind + "\" is not a goal class");
}

}  // namespace Project::App

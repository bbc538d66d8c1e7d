#pragma once
// The table from asset ids (GUIDs) to packed resource paths (without extension).
#include <string>
#include <unordered_map>
#include <vector>

#include "core/presets/PresetAsset.h"

namespace Project::App {

struct ResourcesPathData {
    std::string Guid;
    std::string Path;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Guid", &ResourcesPathData::Guid);
        v.Member("Path", &ResourcesPathData::Path);
    }
};

class ResourcesPathPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<ResourcesPathData> All;
    // Built by Init().
    std::unordered_map<std::string, std::string> ByGuid;

    // Builds ByGuid in list order; of two rows with one GUID the first wins.
    void Init() {
        ByGuid.clear();
        for (auto& row : All)
            if (!ByGuid.emplace(row.Guid, row.Path).second)
                Engine::Log::Warning("ResourcesPathPreset: GUID " + row.Guid + " is listed twice; " + row.Path +
                                     " is ignored");
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("All", &ResourcesPathPreset::All);
    }
};

}  // namespace Project::App

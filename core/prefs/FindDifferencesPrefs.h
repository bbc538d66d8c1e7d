#pragma once
// Downloaded find-the-differences levels kept for offline play. The key has
// a leading blank; stored data uses exactly that key.
#include <vector>

#include "core/prefs/BasePrefs.h"
#include "picturegames/finddifferences/FindDifferencesWebPreset.h"

namespace Project::App {

class FindDifferencesPrefs : public Prefs<FindDifferencesPrefs> {
public:
    PREFS_DESTRUCTOR(FindDifferencesPrefs);
    std::vector<std::shared_ptr<FindDifferencesWebPreset>> Presets;

    std::string PREFS_KEY() const override { return " FindDifferences"; }
    // Reads the levels, then makes each loadable again, in list order.
    void Load() override {
        BasePrefs::Load();
        for (auto& level : Presets)
            if (level) level->FillDownloadableList();
    }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("Presets", &FindDifferencesPrefs::Presets);
    }
};

}  // namespace Project::App

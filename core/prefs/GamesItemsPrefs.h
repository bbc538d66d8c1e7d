#pragma once
// The last games-content lists of the jigsaw puzzle and the encyclopedia
// ("GamesItems").
#include <vector>

#include "backend/BackendRecords.h"
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class GamesItemsPrefs : public Prefs<GamesItemsPrefs> {
public:
    PREFS_DESTRUCTOR(GamesItemsPrefs);
    std::vector<Utils::GamesItem> PuzzleItems;
    std::vector<Utils::GamesItem> LorebookItems;

    std::string PREFS_KEY() const override { return "GamesItems"; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("PuzzleItems", &GamesItemsPrefs::PuzzleItems);
        v.Member("LorebookItems", &GamesItemsPrefs::LorebookItems);
    }
};

}  // namespace Project::App

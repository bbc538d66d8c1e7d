#pragma once
// Product ids of the clothes sets the player owns ("Clothes").
#include <string>
#include <vector>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class ClothesPrefs : public Prefs<ClothesPrefs> {
public:
    PREFS_DESTRUCTOR(ClothesPrefs);
    std::vector<std::string> Sets;

    std::string PREFS_KEY() const override { return "Clothes"; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("Sets", &ClothesPrefs::Sets);
    }
};

}  // namespace Project::App

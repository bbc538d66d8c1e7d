#pragma once
// Full paths of the image files the image cache wrote completely
// ("CacheController"); held by CacheController.
#include <set>
#include <string>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class CacheControllerPrefs : public Prefs<CacheControllerPrefs> {
public:
    PREFS_DESTRUCTOR(CacheControllerPrefs);
    std::set<std::string> SavedFiles;

    std::string PREFS_KEY() const override { return "CacheController"; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("SavedFiles", &CacheControllerPrefs::SavedFiles);
    }
};

}  // namespace Project::App

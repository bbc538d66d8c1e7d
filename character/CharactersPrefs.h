#pragma once
// Every fairy model's looks ("Characters"). The looks are carried as stored
// until the look records are declared with the fairy's look data.
#include <map>
#include <string>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class CharactersPrefs : public Prefs<CharactersPrefs> {
public:
    // Looks of every fairy model, by fairy-model key.
    std::map<std::string, Utils::JsonValue> ByCharacterName;

    std::string PREFS_KEY() const override { return "Characters"; }
    void Load() override;
    void Save() override;

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Marked("OldVersion", &CharactersPrefs::oldVersion);
        v.Marked("ByName", &CharactersPrefs::byName);
        v.Member("ByCharacterName", &CharactersPrefs::ByCharacterName);
    }

private:
    int oldVersion = 1;  // format version of the document
    // Looks in the first format; read by the migration only.
    std::map<std::string, Utils::JsonValue> byName;
};

}  // namespace Project::App

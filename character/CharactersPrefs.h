#pragma once
// Every fairy model's looks ("Characters"), by fairy-model key: the model
// object's name without "(Clone)" followed by its preset's pose name.
#include <map>
#include <string>

#include "character/CharacterAppearanceData.h"
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class CharactersPrefs : public Prefs<CharactersPrefs> {
public:
    PREFS_DESTRUCTOR(CharactersPrefs);
    static constexpr int CurrentVersion = 2;

    std::map<std::string, CharacterPrefsData> ByCharacterName;

    static constexpr const char* Key = "Characters";
    std::string PREFS_KEY() const override { return Key; }
    // After reading: moves first-format looks over, empties saved looks whose
    // picture is gone, and saves when that changed anything (or the format).
    void Load() override;
    void Save() override;

    int OldVersion() const { return oldVersion; }
    // The first-format looks as stored; only the migration reads them.
    const std::map<std::string, Utils::JsonValue>& ByName() const { return byName; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Marked("OldVersion", &CharactersPrefs::oldVersion);
        v.Marked("ByName", &CharactersPrefs::byName);
        v.Member("ByCharacterName", &CharactersPrefs::ByCharacterName);
    }

private:
    int oldVersion = 1;  // format version of the document
    // Kept as stored and written back unchanged: nothing but the migration needs them.
    std::map<std::string, Utils::JsonValue> byName;
};

}  // namespace Project::App

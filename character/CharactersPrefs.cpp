/*
 * Reads the stored looks and repairs them before anyone uses them: first-format looks are
 * converted, then saved looks whose picture file is gone are emptied. Load writes the document
 * back at most once, after both steps, and not at all when nothing changed.
 */
#include "character/CharactersPrefs.h"

#include <exception>

#include "engine/Log.h"

namespace Project::App {

void CharactersPrefs::Load() {
    Engine::Log::Info("LoadCharactersPrefs");
    BasePrefs::Load();

    bool changed = false;
    if (oldVersion < CurrentVersion) {
        for (const auto& [name, stored] : byName) {
            // A look already in the new format wins; converting again would overwrite newer
            // changes.
            if (ByCharacterName.count(name)) continue;
            Obsolete::CharacterPrefsData old;
            try {
                Utils::JSON::PopulateFromValue(stored, old);
            } catch (const std::exception& e) {
                // One unreadable old look must not cost the others; it stays in "ByName".
                Engine::Log::Error("CharactersPrefs: the old look of " + name + " cannot be read: " + e.what());
                continue;
            }
            CharacterPrefsData prefs;
            prefs.CurrentAppearance.Copy(old);
            ByCharacterName.emplace(name, std::move(prefs));
            changed = true;
        }
    }

    for (auto& [name, prefs] : ByCharacterName) {
        auto& saved = prefs.SavedAppearances;
        for (size_t i = saved.size(); i-- > 0;) {
            if (saved[i].Preview && !saved[i].Preview->HasFile()) {
                // The slot is reset in place, not erased, so the other saved looks keep their
                // indexes.
                saved[i] = CharacterAppearanceData();
                changed = true;
            }
        }
    }

    if (oldVersion != CurrentVersion) {
        oldVersion = CurrentVersion;
        Save();
    } else if (changed) {
        Save();
    }
}

void CharactersPrefs::Save() {
    Engine::Log::Info("SaveCharactersPrefs");
    BasePrefs::Save();
}

}  // namespace Project::App

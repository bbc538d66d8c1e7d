#include "character/CharactersPrefs.h"

#include "engine/Log.h"

namespace Project::App {

void CharactersPrefs::Load() {
    Engine::Log::Info("LoadCharactersPrefs");
    BasePrefs::Load();
}

void CharactersPrefs::Save() {
    Engine::Log::Info("SaveCharactersPrefs");
    BasePrefs::Save();
}

}  // namespace Project::App

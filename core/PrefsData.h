#pragma once
// Holds every saved-state object and loads them at start-up.
#include "core/Singletons.h"
#include "engine/Event.h"

namespace Project::App {

class PrefsData : public Core::DontDestroyMonoSingleton<PrefsData> {
public:
    void Load();
    bool IsLoaded = false;
    static inline Engine::Event<> OnLoaded;
};

}  // namespace Project::App

#pragma once
// The match-3 board kit's persistent manager.
#include "core/Singletons.h"
#include "minigames/match3/model/Level.h"

namespace Project::App {

class PuzzleMatchManager : public Core::DontDestroyMonoSingleton<PuzzleMatchManager> {
public:
    static PuzzleMatchManager* Live() { return live_.get(); }
    static bool IsAlive() { return live_.get() != nullptr; }
    Mosslight::Game::Common::GameConfiguration gameConfig;
    int MaxLives = 5;
    int InitialCoins = 0;
    // The level the board loads when asked for level -1.
    int lastSelectedLevel = 1;
    bool unlockedNextLevel = false;

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<PuzzleMatchManager> live_;
};

}  // namespace Project::App

#pragma once
// A goal's frozen copy of its preset, taken when the goal's task became
// current. While the app runs it is the loaded preset itself; read back from a
// save it is an object of its own, so the goal keeps the values it was given
// even after the preset changed or left the game.
#include <memory>

#include "backend/Json.h"
#include "world/TaskGoalPreset.h"

namespace Project::App {

class CachedTaskGoalPreset {
public:
    CachedTaskGoalPreset() = default;
    // Held by the member of the preset's class; a plain TaskGoalPreset is held by none.
    explicit CachedTaskGoalPreset(const std::shared_ptr<TaskGoalPreset>& preset) {
        if (auto d = std::dynamic_pointer_cast<TaskGoalDobblePreset>(preset))
            dobble = d;
        else if (auto f = std::dynamic_pointer_cast<TaskGoalFairyGamePreset>(preset))
            fairyGame = f;
        else if (auto m = std::dynamic_pointer_cast<TaskGoalMiniGamePreset>(preset))
            miniGame = m;
    }

    std::shared_ptr<TaskGoalPreset> GetPreset() const {
        if (dobble) return dobble;
        if (fairyGame) return fairyGame;
        if (miniGame) return miniGame;
        return nullptr;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Marked("Dobble", &CachedTaskGoalPreset::dobble);
        v.Marked("FairyGame", &CachedTaskGoalPreset::fairyGame);
        v.Marked("MiniGame", &CachedTaskGoalPreset::miniGame);
    }

private:
    std::shared_ptr<TaskGoalDobblePreset> dobble;
    std::shared_ptr<TaskGoalFairyGamePreset> fairyGame;
    std::shared_ptr<TaskGoalMiniGamePreset> miniGame;
};

}  // namespace Project::App

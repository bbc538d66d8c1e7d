#pragma once
// The room's dobble table: the phone card's Play opens the dobble game.
#include "minigames/dobble/DobbleController.h"
#include "world/MiniGameTrigger.h"

namespace Project::App {

class DobbleTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override { StartDobbleMiniGame(); }
};

}  // namespace Project::App

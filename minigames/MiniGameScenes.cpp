#include "minigames/MiniGameScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "minigames/MiniGameUi.h"
#include "engine/model/Template.h"
#include "minigames/dobble/DobbleController.h"
#include "minigames/dobble/DobbleTrigger.h"
#include "minigames/gomoku/GomokuController.h"
#include "minigames/match3/Match3Scene.h"
#include "minigames/match3d/Match3dController.h"
#include "minigames/memo/MemoController.h"

namespace Project::App {

void RegisterMiniGameScenes() {
    MiniGameUi::RegisterPopupTemplates();
    Engine::Resources::RegisterPrefab("Prefabs/MiniGames/MemoItem", MemoController::BuildItemTemplate);
    Engine::SceneManager::RegisterScene("MinigameMemo", MemoController::BuildScene);
    Engine::SceneManager::RegisterScene("MinigameDobble", DobbleController::BuildScene);
    Engine::ComponentFactories::Register<DobbleTrigger>("DobbleTrigger");
    Engine::SceneManager::RegisterScene("MinigameGomoku", GomokuController::BuildScene);
    RegisterMatch3Scene();
    Engine::SceneManager::RegisterScene("MinigameMatch3d", Match3dController::BuildScene);
}

}  // namespace Project::App

/*
 * Registers the memo, dobble and gomoku scenes, the memo item prefab and the shared popup
 * templates under their names. It stores the builder functions without calling them, so it must
 * run before one of these names is loaded.
 */
#include "minigames/MiniGameScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "minigames/MiniGameUi.h"
#include "minigames/dobble/DobbleController.h"
#include "minigames/gomoku/GomokuController.h"
#include "minigames/memo/MemoController.h"

namespace Project::App {

void RegisterMiniGameScenes() {
    MiniGameUi::RegisterPopupTemplates();
    Engine::Resources::RegisterPrefab("Prefabs/MiniGames/MemoItem", MemoController::BuildItemTemplate);
    Engine::SceneManager::RegisterScene("MinigameMemo", MemoController::BuildScene);
    Engine::SceneManager::RegisterScene("MinigameDobble", DobbleController::BuildScene);
    Engine::SceneManager::RegisterScene("MinigameGomoku", GomokuController::BuildScene);
}

}  // namespace Project::App

#include "picturegames/PictureGameScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "picturegames/finddifferences/FindDifferencesController.h"
#include "picturegames/jigsaw/PuzzleController.h"

namespace Project::App {

void RegisterPictureGameScenes() {
    Engine::Resources::RegisterPrefab("Prefabs/MiniGames/FindDifferencesLoupe", FindDifferencesController::BuildLoupeTemplate);
    Engine::SceneManager::RegisterScene("MinigameDifferences", FindDifferencesController::BuildScene);
    Engine::SceneManager::RegisterScene("MinigamePuzzle", PuzzleController::BuildScene);
}

}  // namespace Project::App

/*
 * Ties scene and prefab names to the functions that build them, and gives the Yselle house a hook
 * for opening in look-and-find mode. The builders are only handed over here, so this has to run
 * before any of these names is loaded.
 */
#include "picturegames/PictureGameScenes.h"

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "picturegames/finddifferences/FindDifferencesController.h"
#include "picturegames/PaintingController.h"
#include "picturegames/jigsaw/PuzzleController.h"
#include "picturegames/lookandfind/LookAndFindController.h"
#include "picturegames/lookandfind/LookAndFindPopups.h"
#include "picturegames/lookandfind/LookAndFindRoom.h"
#include "world/YselleHouseHooks.h"

namespace Project::App {

void RegisterPictureGameScenes() {
    Engine::Resources::RegisterPrefab("Prefabs/MiniGames/FindDifferencesLoupe", FindDifferencesController::BuildLoupeTemplate);
    Engine::SceneManager::RegisterScene("MinigameDifferences", FindDifferencesController::BuildScene);
    Engine::SceneManager::RegisterScene("MinigamePuzzle", PuzzleController::BuildScene);

    PaintingController::RegisterTemplates();
    Engine::SceneManager::RegisterScene("VirtualViewport_v_0_0_1", PaintingController::BuildScene);

    RegisterLookAndFindFactories();
    PopupLookAndFindStartView::RegisterTemplates();
    Engine::SceneManager::RegisterScene("LookAndFind", LookAndFindController::BuildScene);
    // The Yselle house's first visit: the house opens in look-and-find mode.
    YselleHouseHooks::startLookAndFind = [] {
        // False means nothing was started, and RoomMode is left as it was.
        if (!SceneLoader::IsAlive()) return false;
        // The mode is set before the load is asked for, so the room finds it in AppData however
        // early it looks during loading.
        AppData::Instance()->RoomMode = RoomModeType::LookAndFind;
        SceneLoader::Instance()->LoadScene(SceneType::RoomYselle, 0, ActionAfterLoadSceneType::None);
        return true;
    };
}

}  // namespace Project::App

#include "app/GameSetup.h"

#include "character/CharacterScenes.h"
#include "core/CoreScenes.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "media/MediaScenes.h"
#include "minigames/MiniGameScenes.h"
#include "online/OnlineScenes.h"
#include "picturegames/PictureGameScenes.h"
#include "world/WorldScenes.h"

namespace Project::App {

namespace {

// Every scene of the game in build order; 0 is the first scene, 1 the menu.
// Each starts as the "still being built" card; the subsystems then register
// the builders of the scenes they have, which keeps the build indices.
constexpr const char* kBuildList[] = {
    "Init", "Start", "Temp", "Room", "RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie",
    "RoomYselle", "Computer", "VirtualViewport_v_0_0_1", "BeautySaloon_v_0_0_1", "MinigameDifferences",
    "MinigameDobble", "MinigameGomoku", "MinigameMatch3", "MinigameMatch3d", "MinigameMemo", "MinigamePuzzle",
    "Wardrobe", "LookAndFind", "Music", "MultiplayerLobby", "MultiplayerRoom", "FashionContest", "Lumora1Menu",
    "PhotoStudio", "Chat"};

}  // namespace

void RegisterGame() {
    Engine::SceneManager::ClearRegistry();
    Engine::Runtime::ClearStartupHooks();
    for (const char* name : kBuildList) RegisterPlaceholderScene(name);

    // In subsystem order: a later subsystem may use what an earlier one registered.
    RegisterCoreScenes();
    RegisterCharacterScenes();
    RegisterWorldScenes();
    RegisterMiniGameScenes();
    RegisterPictureGameScenes();
    RegisterOnlineScenes();
    RegisterMediaScenes();
}

}  // namespace Project::App

/*
 * Registers six room names with one content builder and "Room" with the shared one, then adds the
 * popup and world templates and the trigger and event factories, all in a single call.
 */
#include "world/WorldScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupTaskView.h"
#include "world/EventFactories.h"
#include "world/RoomScenes.h"
#include "world/WorldTemplates.h"

namespace Project::App {

void RegisterWorldScenes() {
    for (const char* room : {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle"})
        Engine::SceneManager::RegisterScene(room, BuildRoomContentScene);
    Engine::SceneManager::RegisterScene("Room", BuildSharedRoomScene);
    RegisterTaskPopupTemplates();
    RegisterWorldTemplates();
    RegisterTriggerFactories();
    RegisterEventFactories();
}

}  // namespace Project::App

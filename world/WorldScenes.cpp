#include "world/WorldScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupTaskView.h"
#include "world/RestoreObjectsByEvent.h"
#include "world/RoomScenes.h"
#include "world/WorldTemplates.h"

namespace Project::App {

namespace {

// Templates whose component is switched on by start-up once it exists.
template <class T>
void DisabledComponentTemplate(Engine::GameObject& root) {
    root.AddComponent<T>()->set_enabled(false);
}

}  // namespace

void RegisterWorldScenes() {
    for (const char* room : {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle"})
        Engine::SceneManager::RegisterScene(room, BuildRoomContentScene);
    Engine::SceneManager::RegisterScene("Room", BuildSharedRoomScene);
    Engine::Resources::RegisterPrefab("RestoreObjectsVeiewPositionsForEvents",
                                      DisabledComponentTemplate<RestoreObjectsByEvent>);
    RegisterTaskPopupTemplates();
    RegisterWorldTemplates();
    RegisterTriggerFactories();
}

}  // namespace Project::App

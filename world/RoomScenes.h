#pragma once
// The room scenes: each room's content scene (its template: furniture, doors,
// zones, move points, start and spawn points) and the shared "Room" scene
// loaded beside it (the camera with the walking rig, the joysticks, the
// room's buttons, the wallet and the popups).
#include <string>

#include "engine/Scene.h"

namespace Project::App {

void BuildRoomContentScene(Engine::Scene& scene);
void BuildSharedRoomScene(Engine::Scene& scene);
bool IsRoomSceneName(const std::string& name);

}  // namespace Project::App

#pragma once
// The world events.
#include "backend/Json.h"

namespace Project::App {

enum class GameEventType { None = 0, ColorRestoration = 1, YselleHouse = 2 };
LUMORA_ENUM_NAMES(GameEventType, None, ColorRestoration, YselleHouse)

}  // namespace Project::App

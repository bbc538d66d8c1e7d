#pragma once
// Full-screen captures for blurred backdrops. Made from "Prefabs/RTManager".
#include "core/Singletons.h"

namespace Project::App {

class RTManager : public Core::DontDestroyMonoSingleton<RTManager> {};

}  // namespace Project::App

#pragma once
// Sound effects. Made from "Prefabs/Sounds".
#include "core/Singletons.h"

namespace Project::App {

class SoundController : public Core::DontDestroyMonoSingleton<SoundController> {};

}  // namespace Project::App

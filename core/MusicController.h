#pragma once
// Background music. Made from "Prefabs/Music".
#include "core/Singletons.h"

namespace Project::App {

class MusicController : public Core::DontDestroyMonoSingleton<MusicController> {};

}  // namespace Project::App

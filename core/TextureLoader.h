#pragma once
// Loads sprites and textures for the screens.
#include "core/Singletons.h"

namespace Project::App {

class TextureLoader : public Core::DontDestroyMonoSingleton<TextureLoader> {};

}  // namespace Project::App

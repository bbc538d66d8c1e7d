#pragma once
// SDL2 (window, input, audio device, GL context) is opened when the first of
// its functions is called: a headless run that draws nothing never loads it.
#include "engine/platform/LazyLibrary.h"

namespace Engine {

// The file is libSDL2-2.0.so.0; LUMORA_SDL2_LIBRARY names another.
LazyLibrary& SdlLibrary();

}  // namespace Engine

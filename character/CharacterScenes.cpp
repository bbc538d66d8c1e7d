#include "character/CharacterScenes.h"

namespace Project::App {

// Until a scene of this folder has a builder of its own, the build list's
// placeholder stands for it.
void RegisterCharacterScenes() {}

}  // namespace Project::App

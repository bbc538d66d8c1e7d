#include "character/CharacterScenes.h"

#include "character/SalonGame.h"

namespace Project::App {

void RegisterCharacterScenes() { RegisterSalonScene(); }

}  // namespace Project::App

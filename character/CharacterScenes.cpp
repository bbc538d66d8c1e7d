#include "character/CharacterScenes.h"

#include "character/PopupWardrobeTutorialView.h"
#include "character/SalonGame.h"
#include "character/WardrobeController.h"
#include "world/RoomController.h"

namespace Project::App {

void RegisterCharacterScenes() {
    RegisterSalonScene();
    RegisterWardrobeScene();
    // The room's start chain ends with the wardrobe tutorial when it may show.
    RoomController::WardrobeTutorialStep = [] { return PopupWardrobeTutorialView::ShowInRoom(); };
    RoomController::WardrobeTutorialCanShow = [] { return PopupWardrobeTutorialView::CanShow(); };
}

}  // namespace Project::App

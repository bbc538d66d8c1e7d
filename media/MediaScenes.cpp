#include "media/MediaScenes.h"

#include "engine/Resources.h"
#include "media/PhotoPopups.h"

namespace Project::App {

// The scenes of this folder still stand as the build list's placeholders;
// the photo popups are templates that the menus and the salon place.
void RegisterMediaScenes() {
    Engine::Resources::RegisterPrefab(PopupPhotoJustTakenView::TemplatePath, PopupPhotoJustTakenView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPhotoDeleteView::TemplatePath, PopupPhotoDeleteView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupScreenLimitView::TemplatePath, PopupScreenLimitView::BuildTemplate);
}

}  // namespace Project::App

/*
 * Copies the current preset's room sprite into an image on enable, and leaves the image as it was
 * when the service, the preset or the image is missing.
 */
#include "core/menus/FairyImageChecker.h"

#include "core/PresetsData.h"
#include "engine/GameObject.h"

namespace Project::App {

void FairyImageChecker::OnEnable() {
    if (!PresetsData::IsAlive() || !fairyImage) return;
    const auto& preset = PresetsData::Instance()->CurrentPreset();
    if (!preset) return;
    fairyImage->sprite = preset->RoomSprite.GetAsset();
}

}  // namespace Project::App

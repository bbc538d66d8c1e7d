/*
 * Looks up a resource path in the text table and puts the sprite loaded from it on the object's
 * image.
 */
#include "core/LocalizationImage.h"

#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace Project::App {

Engine::Image* LocalizationImage::Image() {
    if (!lookedUp_ || !img) {
        lookedUp_ = true;
        img = GetComponent<Engine::Image>();
    }
    return img.get();
}

void LocalizationImage::ReLocalize() {
    Image();
    Refresh();
}

void LocalizationImage::Refresh() {
    Engine::Image* image = Image();
    if (!image) return;
    Localization* table = Localization::Instance();
    // The key is its own default, so a key without a translation is itself tried as the path.
    std::string path = table ? table->GetValueByKey(localizationKey, localizationKey) : localizationKey;
    // No sprite at that path shows none.
    image->sprite = path.empty() ? nullptr : Engine::Resources::Load<Engine::Sprite>(path);
}

}  // namespace Project::App

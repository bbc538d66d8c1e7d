#pragma once
// Shows the sprite whose resource path is the translation of its key, so a
// picture with words on it can change with the language.
#include <string>

#include "core/Localization.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class LocalizationImage : public LocalizedComponent {
public:
    LocalizationImage() : LocalizedComponent(Kind::Image) {}

    std::string localizationKey;

    // The UI image on this object, found on first use.
    Engine::Image* Image();
    void ReLocalize();
    void Refresh() override;

private:
    Engine::Ref<Engine::Image> img;
    bool lookedUp_ = false;
};

}  // namespace Project::App

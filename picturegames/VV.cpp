#include "picturegames/VV.h"

#include "character/ModelPreset.h"
#include "core/Localization.h"

namespace Project::App {

void VV::ShowCharacterByPreset(std::shared_ptr<ModelPreset> preset) {
    shown_ = std::move(preset);
    if (NameText && shown_) NameText->text = Localization::GetValue(shown_->Name, shown_->Name);
}

}  // namespace Project::App
